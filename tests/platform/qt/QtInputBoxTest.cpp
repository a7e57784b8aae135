// The input box stops typing at its limit and cuts a longer default.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "QtMessageBox.h"

namespace {

// Types `text` into the box once it is up, then presses Enter.
void TypeWhenShown(const QString& text) {
    QTimer::singleShot(0, [text] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no input box";
            return;
        }
        auto* edit = dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

TEST(QtInputBox, AMaximumLengthStopsTheTextWhereItIsTyped) {
    mivo::QtInputBox qtBox;
    mivo::IInputBox& box = qtBox;  // as the program calls it
    TypeWhenShown(QString(50, QLatin1Char('d')));
    EXPECT_EQ(box.Ask("Description", "MIVO 3.0", "old", 40), std::string(40, 'd'));

    TypeWhenShown(QString(50, QLatin1Char('d')));
    EXPECT_EQ(box.Ask("Description", "MIVO 3.0", "old"), std::string(50, 'd'));

    // Enter alone keeps the default, cut to the limit.
    TypeWhenShown(QString());
    EXPECT_EQ(box.Ask("Description", "MIVO 3.0", std::string(45, 'o'), 40), std::string(40, 'o'));
}

// Closes the box with the window's own button once it is up, as a user may.
void CloseWhenShown() {
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr) {
            ADD_FAILURE() << "no message box";
            return;
        }
        box->close();
    });
}

// Closing a question is never taken as its default answer: a closed "save changes?" or
// "delete?" must not do what Yes does.
TEST(QtMessageBox, ClosedWithTheWindowButtonAnswersCancelOrNo) {
    mivo::QtMessageBox qtBox;
    mivo::IMessageBox& box = qtBox;
    const struct {
        int32_t style;
        int16_t answer;
    } cases[] = {
        {mivo::vbYesNo, mivo::vbNo},
        {mivo::vbYesNoCancel, mivo::vbCancel},
        {mivo::vbOKCancel, mivo::vbCancel},
        {mivo::vbOKOnly, mivo::vbOK},
    };
    for (const auto& c : cases) {
        CloseWhenShown();
        EXPECT_EQ(box.Show("Save changes?", c.style, "MIVO 3.0", "", 0), c.answer) << c.style;
    }
}

}  // namespace
