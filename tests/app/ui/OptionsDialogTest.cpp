// The options dialog's window bound to its form: boxes shown, a refused
// value told on OK with the focus back in its box, Defaults, and the
// convergence options.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ScriptedServices.h"
#include "frmOptions.h"
#include "modMIVOGlobals.h"

namespace {

TEST(OptionsDialog, ShowsTheSettingsAndRefusesABadCountOnOk) {
    InitGlobals();
    mivo::ScriptedServices s;
    frmOptions w(OptionsForm::DefaultOptions());
    w.show();
    // Single-precision tolerances are shown in short form, so 1E-07 keeps its exponent while
    // 0.0001 is written out.
    EXPECT_EQ(w.txtOption[0]->text(), "500");
    EXPECT_EQ(w.txtOption[2]->text(), "1E-07");
    EXPECT_EQ(w.txtOption[3]->text(), "0.0001");
    EXPECT_TRUE(w.optCO[1]->isChecked());
    EXPECT_FALSE(w.cmdDefault->isEnabled());

    w.txtOption[1]->setFocus();
    w.txtOption[1]->setText("2000");
    w.cmdOK_Click();
    EXPECT_FALSE(w.blnOK);
    // This has to stop the test on failure, because the next check indexes the first message.
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0].text,
              "Value must be in the range 0 < NumBootstraps <=1000\r\rYou typed 2000. Number of "
              "Bootstraps is how many bootstrap replicates are refitted: a whole number from 1 "
              "to 1000.");
    EXPECT_EQ(w.focusWidget(), w.txtOption[1]);

    w.optCO[0]->setChecked(true);
    EXPECT_TRUE(w.cmdDefault->isEnabled());
    // The refused window is used again: 1000 is the highest count accepted, and 250.5 is taken as
    // the whole number 250, so OK now succeeds and blnOK turns true.
    w.txtOption[1]->setText("1000");
    w.txtOption[0]->setText("250.5");
    w.cmdOK_Click();
    EXPECT_TRUE(w.blnOK);
    EXPECT_EQ(w.Values().bs, 1000);
    EXPECT_EQ(w.Values().maxIts, 250);
    EXPECT_EQ(w.Values().convergeOn, 0);
}

TEST(OptionsDialog, DefaultsPutsEveryBoxAndTheBothOptionBack) {
    InitGlobals();
    mivo::ScriptedServices s;
    // Each of the five values differs from its default, so a setting that Defaults failed to
    // restore would show up in the closing comparison. That comparison also covers the two
    // tolerances, whose boxes are not read here.
    frmOptions w(mivo::MinimiserOptions{100, 20, 1E-5f, 1E-3f, 0});
    EXPECT_TRUE(w.optCO[0]->isChecked());
    EXPECT_TRUE(w.cmdDefault->isEnabled());
    w.cmdDefault_Click();
    EXPECT_EQ(w.txtOption[0]->text(), "500");
    EXPECT_EQ(w.txtOption[1]->text(), "500");
    EXPECT_TRUE(w.optCO[1]->isChecked());
    EXPECT_FALSE(w.cmdDefault->isEnabled());
    EXPECT_EQ(w.Values(), OptionsForm::DefaultOptions());
}

}  // namespace
