/*
 * A line edit that reports focus and keys to its owner before acting on them. A key raises KeyDown
 * first; the five owner keys then stop, and a printable character goes through KeyPress before it
 * reaches the text.
 */
#include "QtGridEditBox.h"

#include <QKeyEvent>

#include "QtGrid.h"

namespace mivo {

QtGridEditBox::QtGridEditBox(QWidget* parent) : QLineEdit(parent) {
    setFrame(true);
    hide();
}

void QtGridEditBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit GotFocus();
}

void QtGridEditBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    emit LostFocus();
}

void QtGridEditBox::keyPressEvent(QKeyEvent* event) {
    const int16_t code = QtGrid::KeyCode(event);
    if (code) emit KeyDown(code, QtGrid::ShiftMask(event->modifiers()));
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Up:
        case Qt::Key_Down:
            event->accept();
            return;
        default:
            break;
    }
    const QString text = event->text();
    // Control characters such as Backspace, and characters from 256 up, skip KeyPress and go
    // straight to the base class.
    if (text.size() == 1 && text.at(0).unicode() < 256 && text.at(0).isPrint()) {
        int16_t ascii = static_cast<int16_t>(text.at(0).unicode());
        // The handler writes through the reference, so it must be connected directly to have run
        // before the checks below.
        emit KeyPress(ascii);
        if (ascii == 0) {
            event->accept();
            return;
        }
        if (ascii != text.at(0).unicode()) {
            // With 'a' (97) changed to 'A' (65), the event still carries 'a', so the new character
            // is inserted here and the base class is bypassed.
            insert(QString(QChar(ascii)));
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace mivo
