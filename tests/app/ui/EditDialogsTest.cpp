// The editing dialogs' windows bound to their models, offscreen.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "ScriptedServices.h"
#include "TwoListPanel.h"
#include "frmNewFile.h"
#include "frmNumberFormat.h"

namespace {

// The first OK is clicked with no column chosen, so it must leave one message and OK false; the
// same window then takes good fields and a column, and its second OK succeeds.
TEST(NewFileWindow, OkHandsBackTheFieldsAndRefusalsKeepItOpen) {
    mivo::ScriptedServices services;
    frmNewFile w;
    EXPECT_EQ(w.windowTitle(), "New Data Set");
    EXPECT_EQ(w.TxtTimeP[0]->text(), "1");
    EXPECT_EQ(w.TxtTimeP[1]->text(), "10");
    EXPECT_EQ(w.txtFileDesc->text(), "NewDataSet");
    EXPECT_EQ(w.txtFileDesc->maxLength(), 40);

    w.cmdOK->click();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "You must select at least one data column");
    EXPECT_FALSE(w.OK);

    w.TxtTimeP[0]->setText("1990");
    w.TxtTimeP[1]->setText("1999");
    w.txtFileDesc->setText("Plaice");
    // Row 3 counts from 0, so it is the fourth entry, Effort; colChosen counts from 1, so the same
    // column is checked at index 4 below.
    w.lists->lstUnSelected->setCurrentRow(3);
    w.lists->cmdSelectOne->click();
    EXPECT_EQ(w.lists->lstSelected->item(0)->text(), "Effort");
    w.cmdOK->click();
    EXPECT_TRUE(w.OK);
    const mivo::NewDataSetAnswer a = w.form.Answer();
    EXPECT_EQ(a.description, "Plaice");
    EXPECT_EQ(a.minTimeP, 1990);
    EXPECT_EQ(a.maxTimeP, 1999);
    EXPECT_TRUE(a.colChosen[4]);
}

TEST(NewFileWindow, CancelChecksNothing) {
    mivo::ScriptedServices services;
    frmNewFile w;
    w.show();
    w.TxtTimeP[0]->setFocus();
    w.TxtTimeP[0]->setText("abc");
    // A mouse click sends press and release as a user's would, while the period box still holds a
    // text that is no period; any check that ran would leave a message.
    QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.OK);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(services.messages.empty());
}

TEST(NumberFormatWindow, ListsFollowTheModel) {
    frmNumberFormat w(2, 2, 1234.5f);
    EXPECT_EQ(w.lstDecPlaces->currentItem()->text(), "2");
    EXPECT_EQ(w.lstFormat->currentItem()->text(), "Standard");
    EXPECT_EQ(w.lblSample->text(), "1,234.50");
    w.lstFormat->setCurrentRow(2);
    // The decimals run downwards from 15 in row 0, so row 15 means none, and format row 2 is
    // category 3: together "0E+".
    w.lstDecPlaces->setCurrentRow(15);
    EXPECT_EQ(w.form.NumFormat(), "0E+");
    QTest::keyClick(w.lstDecPlaces, Qt::Key_Return);
    EXPECT_TRUE(w.OK);

    frmNumberFormat clamped(30, 1, 0.0f);
    EXPECT_EQ(clamped.lstDecPlaces->currentItem()->text(), "15");
}

}  // namespace
