// The fit dialogs bound to their forms: a refused value is told once, with
// the focus back in its box, whether the box is left by Enter, by Tab or by
// pressing OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ModelCatalogue.h"
#include "ScriptedServices.h"
#include "frmContourRange.h"
#include "frmInputParams.h"
#include "frmStartVals.h"
#include "modMIVOGlobals.h"

namespace {

mivo::InputParamsRequest Schaefer() {
    // Runs before each dialog is built, because the tests call this helper in the constructor's
    // argument; fields other than the model type keep their defaults.
    InitGlobals();
    mivo::InputParamsRequest r;
    r.modelType = mtSchaefer;
    return r;
}

TEST(FitDialogs, ARefusedValueIsToldOnceAndTheDialogStaysOpen) {
    enum class Leave { Enter, Tab, OkButton };
    for (Leave how : {Leave::Enter, Leave::Tab, Leave::OkButton}) {
        // A fresh recorder for each way of leaving, so the message count starts at zero on every
        // pass.
        mivo::ScriptedServices s;
        frmInputParams d(Schaefer());
        d.show();
        QApplication::setActiveWindow(&d);
        // Keyboard focus only follows the active window, so the focus check further down would
        // mean nothing without this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QLineEdit* box = d.Box(InputParamsForm::InitProp);
        box->setFocus();
        // With the old text selected, typing replaces it; otherwise 1.5 would be added to what the
        // box already holds.
        box->selectAll();
        QTest::keyClicks(box, "1.5");
        if (how == Leave::Enter) QTest::keyClick(box, Qt::Key_Return);
        if (how == Leave::Tab) QTest::keyClick(box, Qt::Key_Tab);
        if (how == Leave::OkButton)
            QTest::mouseClick(d.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        // Gives queued events 20 ms to run, so a second message raised late would still be
        // counted.
        QTest::qWait(20);
        ASSERT_EQ(s.messages.size(), 1u) << static_cast<int>(how);
        // rfind from position 0 returns 0 only when the text starts with this string, so wording
        // after the typed value is left open.
        EXPECT_EQ(
            s.messages[0].text.rfind(
                "Initial Proportion must lie in the range 0 <= I.P <= 1\r\rYou typed 1.5. ", 0),
            0u)
            << s.messages[0].text;
        EXPECT_EQ(s.messages[0].style, 48);
        EXPECT_EQ(s.messages[0].title, "MIVO 3.0");
        EXPECT_FALSE(d.blnOK());
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), box);

        // Corrected, Enter accepts with the value typed.
        box->selectAll();
        QTest::keyClicks(box, "0.5");
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_TRUE(d.blnOK());
        EXPECT_FLOAT_EQ(d.Values().initialProportion, 0.5f);
        // Still the one refusal from 1.5: accepting 0.5 adds no message.
        EXPECT_EQ(s.messages.size(), 1u);
    }
}

TEST(FitDialogs, StartingValuesLeaveWithCancelWithoutAMessage) {
    mivo::ScriptedServices s;
    mivo::StartValsRequest r;
    r.param1Name = "K";
    r.param2Name = "r";
    r.param1 = 300;
    r.param2 = 0.3;
    frmStartVals d(r);
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.txtParam(2)->setFocus();
    // The box has the focus and holds -1 when Cancel is clicked, so a complaint raised on leaving
    // it would show up in the messages.
    d.txtParam(2)->setText("-1");
    QTest::mouseClick(d.findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    EXPECT_TRUE(s.messages.empty());
    EXPECT_FALSE(d.OK());
}

}  // namespace
