/*
 * Drives the text-entry dialog through a callback given to ShowWith, which acts on the window in
 * the user's place, and compares the returned flag and the stored text for each way of closing.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "clsInputBox.h"
#include "frmInputBox.h"

TEST(InputBox, HandsBackTheTextAfterOkAndAfterCancel) {
    clsInputBox box;
    EXPECT_EQ(box.sInput(), "");
    struct Case {
        const char* typed;  // nullptr: leave the default
        bool ok, escape;
        const char* after;
    } cases[] = {{nullptr, false, false, "default"},
                 {"", true, false, ""},
                 {"typed", false, true, "typed"},
                 {"kept", true, false, "kept"}};
    // One box serves all four rows, and each opens with "default" again whatever the last row
    // left. The Escape row returns false yet still leaves "typed" in sInput.
    for (const Case& c : cases) {
        box.ShowWith([&c](frmInputBox& w) {
            EXPECT_EQ(w.txtInput->text(), "default");
            if (c.typed) w.txtInput->setText(QString::fromLatin1(c.typed));
            if (c.escape) {
                w.show();
                QTest::keyClick(&w, Qt::Key_Escape);
            } else {
                (c.ok ? w.cmdOK : w.cmdCancel)->click();
            }
        });
        EXPECT_EQ(box.InputBox("default"), c.ok) << c.after;
        EXPECT_EQ(box.sInput(), c.after);
    }
}
