// The data grid's selection and paste in the real main window, in edit
// mode: a click on a period's label selects that period, and Delete Row(s)
// asks about, and deletes, the periods it names; a paste stopped by a bad
// value says which cells it filled.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include "Convert.h"
#include "QtGrid.h"
#include "UiTestSupport.h"
#include "clsMIVOData.h"
#include "frmMIVO3.h"
#include "modDataStatics.h"

namespace {

using uitest::MainWindowTest;
namespace fs = std::filesystem;

class GridSelectionRoad : public MainWindowTest {
  protected:
    // The five-period set (1990 to 1994, effort 10·t, catch 1000 + t) open
    // in edit mode.
    frmMIVO3& OpenInEditMode() {
        frmMIVO3& w = Window();
        QApplication::setActiveWindow(&w);
        const fs::path file = tmp / "five.mv3";
        WriteDataSet(file, "five periods");
        Open(file);
        EXPECT_TRUE(w.FileOpen());
        w.Action("mnuEditMode")->trigger();
        EXPECT_TRUE(w.EditMode());
        return w;
    }
    void Trigger(frmMIVO3& w, const char* name) {
        w.mnuEdit_Click();
        w.Action(name)->trigger();
    }
    // A press of the mouse on the label of grid row `row` (with shift held
    // to extend the selection).
    static void ClickLabel(mivo::QtGrid& g, int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QHeaderView* pane = g.verticalHeader();
        const int y = pane->sectionViewportPosition(row) + pane->sectionSize(row) / 2;
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, mods, QPoint(4, y));
    }
    static std::vector<float> Catches(const clsMIVOData& d) {
        std::vector<float> c;
        for (int32_t t = 1; t <= d.TimeInts(); ++t) c.push_back(d.DB(Catch_Wt, t));
        return c;
    }
};

// Before, a label click selected nothing: the current cell stayed in
// period 1, and Yes deleted period 1 instead of the period clicked. The
// question also says what becomes of the later periods, whose times follow
// their places; before, it did not, and they were relabelled without a word.
TEST_F(GridSelectionRoad, AClickOnAPeriodsLabelSelectsItAndDeleteNamesAndDeletesIt) {
    const struct {
        int first, last;  // grid rows of the labels clicked (the second with shift)
        const char* named;
        std::vector<float> left;
    } cases[] = {
        {4,
         4,
         "Period 4 (1993) will be deleted. The period after it moves up one place: 1994 becomes "
         "1993.",
         {1001, 1002, 1003, 1005}},
        {2,
         4,
         "The 3 periods from 2 (1991) to 4 (1993) will be deleted. The period after them moves up "
         "3 places: 1994 becomes 1991.",
         {1001, 1005}},
        {2,
         2,
         "Period 2 (1991) will be deleted. The later periods move up one place: 1992 becomes "
         "1991, \u2026, 1994 becomes 1993.",
         {1001, 1003, 1004, 1005}},
        {3,
         3,
         "Period 3 (1992) will be deleted. The later periods move up one place: 1993 becomes 1992 "
         "and 1994 becomes 1993.",
         {1001, 1002, 1004, 1005}},
        {1,
         2,
         "The 2 periods from 1 (1990) to 2 (1991) will be deleted. The later periods move up 2 "
         "places: 1992 becomes 1990, \u2026, 1994 becomes 1992.",
         {1003, 1004, 1005}},
        // The last period: no later period moves.
        {5, 5, "Period 5 (1994) will be deleted.", {1001, 1002, 1003, 1004}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        frmMIVO3& w = OpenInEditMode();
        mivo::QtGrid& g = w.grdData();
        g.Row(1);
        g.Col(2);
        ClickLabel(g, c.first);
        if (c.last != c.first) ClickLabel(g, c.last, Qt::ShiftModifier);
        EXPECT_EQ(std::min(g.Row(), g.RowSel()), c.first);
        EXPECT_EQ(std::max(g.Row(), g.RowSel()), c.last);
        EXPECT_EQ(std::min(g.Col(), g.ColSel()), g.FixedCols()) << "the whole period";
        EXPECT_EQ(std::max(g.Col(), g.ColSel()), g.Cols() - 1);

        services.messages.clear();
        services.messageAnswers.push_back(mivo::vbYes);
        Trigger(w, "mnuDeleteRow");
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text,
                  std::string("Are you sure you wish to delete the selected Time Periods?\r\r") +
                      c.named);
        EXPECT_EQ(Catches(w.objData()), c.left);
        // Out of edit mode, and the changes dropped when the next case opens its set.
        Trigger(w, "mnuEditMode");
        EXPECT_FALSE(w.EditMode());
        services.messageAnswers.push_back(mivo::vbNo);
    }
}

// Insert Row(s) says, as Delete Row(s) does, which times change: the
// selected period and every later one move down. Before, its question said
// nothing of it, and after Yes the values of 1972 were labelled 1973, and so
// on to the last period.
TEST_F(GridSelectionRoad, InsertRowsNamesThePeriodsItRelabelsAndRelabelsThem) {
    // albacore: 1967 to 1989 (periods 1 to 23), one fixed row.
    const struct {
        int first, last;  // grid rows of the labels clicked (the second with shift)
        const char* named;
    } cases[] = {
        {6, 6,
         "An empty period will be inserted above period 6 (1972). It and the later periods move "
         "down one place: 1972 becomes 1973, \u2026, 1989 becomes 1990."},
        {6, 8,
         "3 empty periods will be inserted above period 6 (1972). It and the later periods move "
         "down 3 places: 1972 becomes 1975, \u2026, 1989 becomes 1992."},
        {23, 23,
         "An empty period will be inserted above period 23 (1989). It moves down one place: 1989 "
         "becomes 1990."},
    };
    const auto rows = uitest::TextFileRows(fs::path(MIVO_EXAMPLES_DIR) / "albacore.txt");
    frmMIVO3& w = Window();
    QApplication::setActiveWindow(&w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        OpenAlbacore();
        ASSERT_TRUE(w.FileOpen());
        Trigger(w, "mnuEditMode");
        ASSERT_TRUE(w.EditMode());
        mivo::QtGrid& g = w.grdData();
        g.scrollTo(g.model()->index(c.last, g.FixedCols()));
        ClickLabel(g, c.first);
        if (c.last != c.first) ClickLabel(g, c.last, Qt::ShiftModifier);
        ASSERT_EQ(std::min(g.Row(), g.RowSel()), c.first);
        ASSERT_EQ(std::max(g.Row(), g.RowSel()), c.last);

        services.messages.clear();
        services.messageAnswers.push_back(mivo::vbYes);
        Trigger(w, "mnuInsertRow");
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text,
                  std::string("Are you sure you wish to insert Time Periods above the selected "
                              "area ?\r\r") +
                      c.named);

        // Each year's catch and index under its new time: shifted by the
        // inserted count from the first selected year on; the new periods empty.
        const clsMIVOData& d = w.objData();
        const int inserted = c.last - c.first + 1;
        const int firstYear = static_cast<int>(rows.front()[0]) + c.first - 1;
        ASSERT_EQ(d.TimeInts(), static_cast<int32_t>(rows.size()) + inserted);
        EXPECT_EQ(d.MaxTimeP(), static_cast<int32_t>(rows.back()[0]) + inserted);
        for (const auto& row : rows) {
            const int year = static_cast<int>(row[0]);
            const int32_t t = year + (year >= firstYear ? inserted : 0) - d.MinTimeP() + 1;
            EXPECT_EQ(d.DB(Tot_Catch_wt, t), static_cast<float>(row[1])) << year;
            EXPECT_EQ(d.DB(Abund_Index, t), static_cast<float>(row[2])) << year;
        }
        for (int32_t t = c.first; t < c.first + inserted; ++t) {
            EXPECT_EQ(d.DB(Tot_Catch_wt, t), -1.0f) << t;
            EXPECT_EQ(d.DB(Abund_Index, t), -1.0f) << t;
        }
        // Out of edit mode, and the changes dropped when the next case opens its set.
        Trigger(w, "mnuEditMode");
        EXPECT_FALSE(w.EditMode());
        services.messageAnswers.push_back(mivo::vbNo);
    }
}

// The cells before a bad value keep what was pasted; the message's second
// line says which they are and where the paste stopped. Before, it said
// only "Cannot paste non numeric data".
TEST_F(GridSelectionRoad, APasteStoppedByABadValueSaysWhichCellsItFilled) {
    frmMIVO3& w = OpenInEditMode();
    mivo::QtGrid& g = w.grdData();
    const int effort = g.FixedCols(), catchCol = g.FixedCols() + 1;
    ASSERT_EQ(g.TextMatrix(0, effort), "Effort");
    services.clipboard = "7\t70\r\n8\tx\r\n9\t90\r\n";
    g.Row(2);
    g.Col(effort);
    g.SetFocus();
    Trigger(w, "mnuPaste");
    const clsMIVOData& d = w.objData();
    EXPECT_EQ(d.DB(Effort_, 2), 7.0f);
    EXPECT_EQ(d.DB(Catch_Wt, 2), 70.0f);
    EXPECT_EQ(d.DB(Effort_, 3), 8.0f);
    EXPECT_EQ(d.DB(Catch_Wt, 3), 1003.0f) << "the bad value stores nothing";
    EXPECT_EQ(d.DB(Effort_, 4), 40.0f) << "nothing after it is pasted";
    ASSERT_EQ(services.messages.size(), 1u);
    const std::string heading = mivo::Trim(g.TextMatrix(0, catchCol).toStdString());
    EXPECT_EQ(services.messages[0].text,
              "Cannot paste non numeric data\r\r3 cells were pasted, from Effort of 1991 to "
              "Effort of 1992; the paste stopped at " +
                  heading + " of 1992, where it met \"x\".");
}

}  // namespace
