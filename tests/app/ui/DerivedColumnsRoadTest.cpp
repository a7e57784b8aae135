// Columns worked out from the Abundance Index in the real main window: in a
// data set with an index, Effort and Catch Wt are made afresh from it each
// time edit mode is left, so they take no typed, pasted or cut value, and
// the user is told which cells kept their values and why. Before, 222 and
// 333 pasted into 1971 of the albacore set were shown, saved, and then
// replaced by 1 and 56.89 without a word when edit mode was left.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>

#include "MainDataGrid.h"
#include "QtGrid.h"
#include "QtGridEditBox.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "clsMIVOData.h"
#include "frmMIVO3.h"
#include "modDataStatics.h"

namespace {

using uitest::MainWindowTest;
namespace fs = std::filesystem;

constexpr int32_t k1971 = 5, k1972 = 6;  // albacore's periods (1967 is 1)

const std::string kWhy =
    "While the data set has an Abundance Index, Effort and Catch Wt are worked out from it each "
    "time edit mode is left: Effort is 1 and Catch Wt the index in every period that has one, so "
    "that the catch per unit effort is the index. A value entered in them would be replaced. "
    "Enter the index in the Abundance Index column, or delete that column (Edit, Delete Column) "
    "to enter an effort and a catch of your own.";

class DerivedColumnsRoad : public MainWindowTest {
  protected:
    // examples/albacore.txt through the text import (Tot. Catch Wt and the
    // Abundance Index), saved as albacore.mv3, in edit mode.
    frmMIVO3& OpenAlbacoreInEditMode() {
        frmMIVO3& w = Window();
        QApplication::setActiveWindow(&w);
        const fs::path text = fs::path(MIVO_EXAMPLES_DIR) / "albacore.txt";
        const auto rows = uitest::TextFileRows(text);
        services.textImportAnswers.push_back(mivo::test::WizardAnswer(
            static_cast<int16_t>(rows.front()[0]), static_cast<int16_t>(rows.back()[0]),
            {0, Tot_Catch_wt, Abund_Index}));
        dialogs.answers.push_back(text.string());
        dialogs.answers.push_back(file.string());  // the Save As after the import
        w.mnuOpen_Click();
        EXPECT_TRUE(w.FileOpen());
        EXPECT_EQ(w.objData().DSFName(), file.string());
        Trigger(w, "mnuEditMode");
        EXPECT_TRUE(w.EditMode());
        return w;
    }
    void Trigger(frmMIVO3& w, const char* name) {
        w.mnuEdit_Click();
        w.Action(name)->trigger();
    }
    // The grid column of a data column.
    static int Col(frmMIVO3& w, int32_t c) { return w.GridColOfCol(c); }
    static int Row(frmMIVO3& w, int32_t t) { return w.FixedRows() + t - 1; }
    // Pastes the clipboard text with the cell of data column c, period t, current.
    void PasteAt(frmMIVO3& w, int32_t c, int32_t t, const std::string& text) {
        services.clipboard = text;
        mivo::QtGrid& g = w.grdData();
        g.Row(Row(w, t));
        g.Col(Col(w, c));
        g.SetFocus();
        Trigger(w, "mnuPaste");
    }
    std::vector<float> Period(frmMIVO3& w, int32_t t) {
        const clsMIVOData& d = w.objData();
        return {d.DB(Tot_Catch_wt, t), d.DB(Effort_, t), d.DB(Catch_Wt, t), d.DB(Abund_Index, t)};
    }

    fs::path file = data / "albacore.mv3";
};

TEST_F(DerivedColumnsRoad, EffortAndCatchFromTheIndexTakeNoEditAndTheUserIsToldWhy) {
    frmMIVO3& w = OpenAlbacoreInEditMode();
    mivo::QtGrid& g = w.grdData();
    ASSERT_EQ(Period(w, k1971), (std::vector<float>{25.0f, 1.0f, 56.89f, 56.89f}));

    // Only the cells that keep what was pasted count as pasted.
    const struct {
        const char* what;
        int32_t column, period;  // where the paste starts
        const char* clipboard;
        std::string told;          // before the reason
        std::vector<float> after;  // the period's Tot. Catch Wt, Effort, Catch Wt and index
    } pastes[] = {
        {"the example: 222 and 333 into Effort and Catch Wt",
         Effort_,
         k1971,
         "222\t333\r\n",
         "Effort and Catch Wt cannot be edited.\r\rNothing was pasted; the 2 cells of Effort and "
         "Catch Wt kept their values.",
         {25.0f, 1.0f, 56.89f, 56.89f}},
        {"a row across all four columns",
         Tot_Catch_wt,
         k1971,
         "30\t222\t333\t40\r\n",
         "Effort and Catch Wt cannot be edited.\r\r2 cells were pasted, from Tot. Catch Wt of 1971 "
         "to Abundance Index of 1971; the 2 cells of Effort and Catch Wt kept their values.",
         {30.0f, 1.0f, 56.89f, 40.0f}},
        {"a paste a bad value stops",
         Tot_Catch_wt,
         k1972,
         "31\t222\tx\r\n",
         "Cannot paste non numeric data\r\r1 cell was pasted (Tot. Catch Wt of 1972); the 1 cell "
         "of "
         "Effort kept its value; the paste stopped at Catch Wt of 1972, where it met \"x\".",
         {31.0f, 1.0f, 38.27f, 38.27f}},
    };
    for (const auto& p : pastes) {
        SCOPED_TRACE(p.what);
        services.messages.clear();
        PasteAt(w, p.column, p.period, p.clipboard);
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, p.told + "\r\r" + kWhy);
        EXPECT_EQ(Period(w, p.period), p.after);
        EXPECT_EQ(g.TextMatrix(Row(w, p.period), Col(w, Effort_)).toStdString(), "1");
    }

    // Typing or a double click opens no edit on them.
    mivo::QtGridEditBox& box = w.GridEditor().txtEdit();
    for (const bool doubleClick : {false, true}) {
        services.messages.clear();
        g.Row(Row(w, k1971));
        g.Col(Col(w, Catch_Wt));
        g.SetFocus();
        if (doubleClick) {
            QTest::mouseDClick(g.viewport(), Qt::LeftButton, {},
                               g.visualRect(g.model()->index(g.Row(), g.Col())).center());
        } else {
            QTest::keyClick(&g, '5');
        }
        ASSERT_EQ(services.messages.size(), 1u) << doubleClick;
        EXPECT_EQ(services.messages[0].text, "Catch Wt of 1971 cannot be edited.\r\r" + kWhy);
        EXPECT_FALSE(box.isVisible());
    }

    // A cut leaves them too, and says so; the clipboard has the whole block.
    services.messages.clear();
    g.Row(Row(w, k1972));
    g.Col(Col(w, Tot_Catch_wt));
    g.ColSel(Col(w, Catch_Wt));
    g.SetFocus();
    const std::string block =
        g.TextMatrix(Row(w, k1972), Col(w, Tot_Catch_wt)).toStdString() + "\t1\t38.27\r\n";
    Trigger(w, "mnuCut");
    EXPECT_EQ(services.clipboard, block);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              "Effort and Catch Wt cannot be edited.\r\r1 cell was cut (Tot. Catch Wt of 1972); "
              "the 2 cells of Effort and Catch Wt kept their values.\r\r" +
                  kWhy);
    EXPECT_EQ(Period(w, k1972), (std::vector<float>{-1.0f, 1.0f, 38.27f, 38.27f}));

    // Leaving edit mode changes only what the index makes, and nothing
    // changes again when the file is saved and opened.
    Trigger(w, "mnuEditMode");
    EXPECT_EQ(Period(w, k1971), (std::vector<float>{30.0f, 1.0f, 40.0f, 40.0f}));
    const std::vector<float> kept = Period(w, k1971);
    w.mnuSave_Click();
    w.mnuClose_Click();
    Open(file);
    ASSERT_TRUE(w.FileOpen());
    EXPECT_EQ(Period(w, k1971), kept);

    // Without the index the columns are the user's to edit, as the message says.
    Trigger(w, "mnuEditMode");
    services.multiPickAnswers.push_back(std::vector<bool>{false, false, false, true});
    services.messageAnswers.push_back(mivo::vbYes);
    Trigger(w, "mnuDeleteColumn");
    ASSERT_FALSE(w.objData().ColPresent(Abund_Index));
    services.messages.clear();
    g.Row(Row(w, k1971));
    g.Col(Col(w, Effort_));
    g.SetFocus();
    QTest::keyClick(&g, '7');
    ASSERT_TRUE(box.isVisible());
    QTest::keyClick(&box, Qt::Key_Return);
    Trigger(w, "mnuEditMode");
    EXPECT_TRUE(services.messages.empty()) << services.messages[0].text;
    EXPECT_EQ(w.objData().DB(Effort_, k1971), 7.0f);
}

// An Abundance Index added to a set with effort and catches of its own
// replaces them when edit mode is left: the question says so. Before, it
// asked "OK to add Columns?" alone.
TEST_F(DerivedColumnsRoad, AddingAnIndexOverEffortAndCatchesSaysTheyWillBeReplaced) {
    WriteDataSet(file, "stock");
    Open(file);
    frmMIVO3& w = Window();
    ASSERT_TRUE(w.FileOpen());
    Trigger(w, "mnuEditMode");
    // Offered: Tot. Catch Wt, Tot. Catch Nums, Mean Wt, Catch Nums,
    // Abundance Index, Var. Abund. Index, Recruit. Index.
    services.multiPickAnswers.push_back(
        std::vector<bool>{false, false, false, false, true, false, false});
    services.messageAnswers.push_back(mivo::vbNo);
    Trigger(w, "mnuInsertColumn");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              "OK to add Columns?\r\rWith an Abundance Index, Effort and Catch Wt are worked out "
              "from it each time edit mode is left (Effort 1, Catch Wt the index): the values "
              "Effort and Catch Wt hold now will be replaced.");
    EXPECT_FALSE(w.objData().ColPresent(Abund_Index));
    EXPECT_EQ(w.objData().DB(Effort_, 1), 10.0f);

    // Any other column: the question as it was.
    services.messages.clear();
    services.multiPickAnswers.push_back(
        std::vector<bool>{false, false, true, false, false, false, false});
    services.messageAnswers.push_back(mivo::vbNo);
    Trigger(w, "mnuInsertColumn");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "OK to add Columns?");
}

}  // namespace
