/*
 * Runs modal Qt boxes for a message and for a one-line question, each owned by the window active
 * at the time. Show splits the style number into an icon and a list of buttons paired with
 * answers, runs the box, then looks the clicked button up in that same list. Closing the box
 * without a choice must still give an answer, so a refusal is searched for. Ask hands back the
 * typed text, or nothing when the dialog was not accepted.
 */
#include "QtMessageBox.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "SystemServices.h"

namespace mivo {

namespace {

QWidget* ActiveWindow() {
    return QApplication::activeWindow();
}

QString FromCore(const std::string& s) {
    // Core texts break lines with "\r" (and "\r\n"); Qt wants "\n".
    QString q = QString::fromStdString(s);
    // The pair goes first: with the single "\r" replaced before it, "a\r\nb" would come out as
    // "a\n\nb", with an empty line between.
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    q.replace(QChar('\r'), QChar('\n'));
    return q;
}

}  // namespace

int16_t QtMessageBox::Show(const std::string& text, int32_t style, const std::string& title,
                           const std::string& helpFile, int32_t context) {
    QMessageBox box(ActiveWindow());
    box.setWindowTitle(QString::fromStdString(title).trimmed());
    box.setText(FromCore(text));
    // The style is read in bit groups: 0x34 gives 0x30 here for the icon and 0x4 below for the
    // buttons.
    switch (style & 0x70) {
        case vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    struct B {
        QMessageBox::StandardButton qt;
        int16_t answer;
    };
    // Order matters: the first entry becomes the default button and is also the answer of last
    // resort.
    std::vector<B> buttons;
    switch (style & 0xF) {
        case vbOKCancel:
            buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbAbortRetryIgnore:
            buttons = {{QMessageBox::Abort, vbAbort},
                       {QMessageBox::Retry, vbRetry},
                       {QMessageBox::Ignore, vbIgnore}};
            break;
        case vbYesNoCancel:
            buttons = {{QMessageBox::Yes, vbYes},
                       {QMessageBox::No, vbNo},
                       {QMessageBox::Cancel, vbCancel}};
            break;
        case vbYesNo:
            buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
            break;
        case vbRetryCancel:
            buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
            break;
        default:
            buttons = {{QMessageBox::Ok, vbOK}};
            break;
    }
    for (const B& b : buttons) box.addButton(b.qt);
    // The first button is the default, as it was.
    box.setDefaultButton(buttons.front().qt);
    QPushButton* help = nullptr;
    if ((style & vbMsgBoxHelpButton) && !helpFile.empty()) {
        help = box.addButton(QObject::tr("Help"), QMessageBox::HelpRole);
        // The Help button opens help and leaves the box open.
        help->disconnect();
        QObject::connect(help, &QPushButton::clicked,
                         [helpFile, context] { Services::Help().ShowHelp(helpFile, context); });
        // Beside Help, Qt finds no button for Escape and the close button
        // when OK is the only answer, and would keep the box open.
        if (buttons.size() == 1) box.setEscapeButton(box.button(buttons.front().qt));
    }
    box.exec();
    // A button that is not a standard one gives NoButton, which matches no entry and leads on to
    // the refusals.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const B& b : buttons)
        if (b.qt == clicked) return b.answer;
    // Closed with the window's button: Cancel where there is one, else No, never Yes.
    for (const int16_t refusal : {vbCancel, vbNo})
        for (const B& b : buttons)
            if (b.answer == refusal) return refusal;
    // Reached when the list has neither Cancel nor No: OK alone answers vbOK, and Abort, Retry,
    // Ignore answers vbAbort.
    return buttons.front().answer;
}

std::optional<std::string> QtInputBox::Ask(const std::string& prompt, const std::string& title,
                                           const std::string& defaultText, int32_t maxLength) {
    QInputDialog dialog(ActiveWindow());
    dialog.setWindowTitle(QString::fromStdString(title));
    dialog.setLabelText(FromCore(prompt));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(QString::fromStdString(defaultText));
    // Zero or less means no limit. The line edit cuts a default text that is already longer.
    if (maxLength > 0)
        if (auto* edit = dialog.findChild<QLineEdit*>()) edit->setMaxLength(maxLength);
    // Cancelling gives nullopt, while accepting an empty field gives an empty string, so the
    // caller can tell them apart.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

}  // namespace mivo
