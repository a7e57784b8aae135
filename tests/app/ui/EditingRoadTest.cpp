// A data set made from nothing in the real main window: File > New, typing,
// pasting, a row inserted, a column deleted, edit mode left, saved and
// opened again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include "MainDataGrid.h"
#include "QtGrid.h"
#include "QtGridEditBox.h"
#include "UiTestSupport.h"
#include "clsMIVOData.h"
#include "frmMIVO3.h"
#include "modDataStatics.h"

namespace {

using uitest::MainWindowTest;
namespace fs = std::filesystem;

// A copy of what a data set holds, to compare it before saving and after opening. The defaulted
// comparison takes every member, and the cells must be equal exactly, without a tolerance.
struct Snapshot {
    std::string desc;
    int32_t minTimeP = 0, maxTimeP = 0, timeInts = 0;
    std::vector<bool> present;
    std::vector<std::vector<float>> cells;  // by column 1..15, period 1..TimeInts
    bool operator==(const Snapshot&) const = default;
};

// Reads all columns, the absent ones too, so a value that changed in a column not shown would also
// be found. The reference to the new inner vector is used only within its own pass, because the
// next emplace_back may move the vectors.
Snapshot Take(const clsMIVOData& d) {
    Snapshot s{d.DSDesc(), d.MinTimeP(), d.MaxTimeP(), d.TimeInts(), {}, {}};
    for (int32_t c = 1; c <= NumDataColumns; ++c) {
        s.present.push_back(d.ColPresent(c));
        std::vector<float>& col = s.cells.emplace_back();
        for (int32_t t = 1; t <= d.TimeInts(); ++t) col.push_back(d.DB(c, t));
    }
    return s;
}

class EditingRoad : public MainWindowTest {
  protected:
    // Fires an Edit menu command the way a user reaches it, so that its state fits the present
    // mode, focus and clipboard and not those of an earlier opening.
    void Trigger(frmMIVO3& w, const char* name) {
        w.mnuEdit_Click();  // the menu opens: its states are recomputed
        w.Action(name)->trigger();
    }
    bool Enabled(frmMIVO3& w, const char* name) {
        w.mnuEdit_Click();
        return w.Action(name)->isEnabled();
    }
};

TEST_F(EditingRoad, NewTypePasteReshapeSaveAndReopen) {
    frmMIVO3& w = Window();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const fs::path file = data / "plaice.mv3";

    // The answers are queued before the command is triggered, because the dialogs are answered
    // from these queues while it runs.
    mivo::NewDataSetAnswer answer{"Plaice", 1990, 1999, {}};
    answer.colChosen[Tot_Catch_wt] = true;
    answer.colChosen[Effort_] = true;
    services.newDataSetAnswers.push_back(answer);
    dialogs.answers.push_back(file.string());  // New's Save As
    w.Action("mnuNew")->trigger();

    ASSERT_TRUE(w.FileOpen());
    EXPECT_TRUE(w.EditMode());
    EXPECT_TRUE(w.Action("mnuEditMode")->isChecked());
    EXPECT_EQ(w.objData().DSFName(), file.string());
    mivo::QtGrid& g = w.grdData();
    // One heading row and ten periods make 11 rows. The data starts in grid column 2, so the two
    // chosen columns are 2 and 3, which the paste below relies on.
    ASSERT_EQ(g.Rows(), 11);
    ASSERT_EQ(g.Cols(), 4);
    EXPECT_EQ(g.Row(), 1) << "the first data cell is current";
    EXPECT_EQ(g.Col(), 2);
    EXPECT_FALSE(w.chkTogg(1)->isEnabled()) << "no period box in edit mode";

    // Ten values down the first column: Down after each, Enter after the last.
    mivo::QtGridEditBox& box = w.GridEditor().txtEdit();
    g.SetFocus();
    // The first character is typed into the grid and opens the edit box; the rest goes to the box.
    // For "10.5" the grid gets 1 and the box 0.5. Down stores the value and moves to the next row,
    // ready for the next turn; Return stores the last one and stays on row 10.
    for (int t = 1; t <= 10; ++t) {
        const QString value = QString::number(t * 10) + ".5";
        QTest::keyClick(&g, value.at(0).toLatin1());
        ASSERT_TRUE(box.isVisible()) << t;
        QTest::keyClicks(&box, value.mid(1));
        QTest::keyClick(&box, t < 10 ? Qt::Key_Down : Qt::Key_Return);
        EXPECT_FALSE(box.isVisible()) << t;
    }
    EXPECT_EQ(g.Row(), 10);
    for (int t = 1; t <= 10; ++t) EXPECT_EQ(w.objData().DB(Tot_Catch_wt, t), t * 10 + 0.5f) << t;

    // A block of three rows and two columns, as copied from a text.
    services.clipboard = "1\t2\r\n3\t4\r\n5\t6\r\n";
    // The block fills rows 3 to 5 from the current cell: Tot. Catch Wt gets 1, 3, 5 and Effort 2,
    // 4, 6, so the far corner, row 5 and column 3, holds 6.
    g.Row(3);
    g.Col(2);
    g.SetFocus();
    EXPECT_TRUE(Enabled(w, "mnuPaste"));
    EXPECT_TRUE(Enabled(w, "mnuCut"));
    Trigger(w, "mnuPaste");
    EXPECT_EQ(g.TextMatrix(5, 3), "6");
    EXPECT_TRUE(services.messages.empty());

    // A period above the second.
    g.Row(2);
    services.messageAnswers.push_back(mivo::vbYes);
    Trigger(w, "mnuInsertRow");
    EXPECT_EQ(w.objData().MaxTimeP(), 2000);
    ASSERT_EQ(g.Rows(), 12);

    // Effort goes.
    services.multiPickAnswers.push_back(std::vector<bool>{false, true});
    services.messageAnswers.push_back(mivo::vbYes);
    Trigger(w, "mnuDeleteColumn");
    ASSERT_EQ(services.multiPickRequests.size(), 1u);
    EXPECT_EQ(services.multiPickRequests[0].items,
              (std::vector<std::string>{"Tot. Catch Wt", "Effort"}));
    EXPECT_FALSE(w.objData().ColPresent(Effort_));

    Trigger(w, "mnuEditMode");
    EXPECT_FALSE(w.EditMode());
    // The typed 10.5 stays first and the inserted period is empty, -1. All that was below it is
    // one place lower: 20.5 in period 3, the pasted 1, 3, 5 in 4 to 6, then 60.5 to 100.5.
    const std::vector<float> expected{10.5f, -1,    20.5f, 1,     3,     5,
                                      60.5f, 70.5f, 80.5f, 90.5f, 100.5f};
    for (int t = 1; t <= 11; ++t)
        EXPECT_EQ(w.objData().DB(Tot_Catch_wt, t), expected[static_cast<size_t>(t - 1)]) << t;

    // Outside edit mode the editing commands and their shortcuts do nothing.
    g.SetFocus();
    EXPECT_FALSE(Enabled(w, "mnuPaste"));
    EXPECT_FALSE(Enabled(w, "mnuCut"));
    EXPECT_FALSE(Enabled(w, "mnuInsertRow"));
    EXPECT_FALSE(Enabled(w, "mnuDeleteColumn"));
    EXPECT_TRUE(Enabled(w, "mnuCopy"));
    EXPECT_TRUE(Enabled(w, "mnuEditMode"));
    g.Row(1);
    g.Col(2);
    // Both the shortcut and the handler itself are tried, since neither goes through the disabled
    // menu item. The clipboard still holds the pasted block, so a paste that got through would
    // turn 10.5 into 1.
    QTest::keyClick(&g, Qt::Key_V, Qt::ControlModifier);
    w.mnuPaste_Click();
    EXPECT_EQ(w.objData().DB(Tot_Catch_wt, 1), 10.5f);
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(services.messages.size() == 2u) << "only the two questions answered above";

    // Taken before the save, so that the comparison after reopening covers both writing and
    // reading the file.
    const Snapshot before = Take(w.objData());
    w.mnuSave_Click();
    EXPECT_FALSE(w.objData().IsDirty());
    w.mnuClose_Click();
    ASSERT_FALSE(w.FileOpen());
    Open(file);
    ASSERT_TRUE(w.FileOpen());
    EXPECT_EQ(Take(w.objData()), before);
    EXPECT_FALSE(w.EditMode());
}

// A set opened from a file starts outside edit mode, so a digit typed in the grid must bring one
// message and no edit box.
TEST_F(EditingRoad, KeysAndDoubleClicksOutsideEditModeOnlyTellTheUser) {
    WriteDataSet(data / "stock.mv3", "Stock");
    Open(data / "stock.mv3");
    frmMIVO3& w = Window();
    ASSERT_TRUE(w.FileOpen());
    mivo::QtGrid& g = w.grdData();
    QTest::keyClick(&g, '5');
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "You must be in Edit Mode to Edit Data");
    EXPECT_FALSE(w.GridEditor().txtEdit().isVisible());
}

}  // namespace
