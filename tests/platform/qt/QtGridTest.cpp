/*
 * Drives a live QtGrid through its setters, mouse and key events, and compares its answers, its
 * signals and Qt's own geometry with the values expected. Most tests run on a fixture that builds
 * a fresh grid in an active window, because focus, key and position checks need a shown widget.
 * Cells are addressed by grid numbers that count the fixed rows and columns, while measurements
 * are in twips at 15 to a pixel. Tests that check the order of signals first move to their
 * starting cell if they need one, then begin recording, then act.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppError.h"
#include "FontFamily.h"
#include "QtGrid.h"

using mivo::QtGrid;

namespace {

// Turns a thrown AppError into its number, and gives 0 when the call returns normally, so a call
// that wrongly succeeds shows up as a mismatch in the tables below. An exception of another type
// passes through to the test framework.
int32_t ErrorNumberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const mivo::AppError& e) {
        return e.Number();
    }
    return 0;
}

// A grid laid out like the main data grid: one heading row, a label and an
// include column, then data columns; shown offscreen inside a window at a
// known offset.
class GridTest : public ::testing::Test {
  protected:
    // 201 rows numbered 0 to 200, with row 0 as the heading, and 5 columns numbered 0 to 4, with 0
    // and 1 fixed. The first scrolling cell is therefore (1, 2).
    static constexpr int kRows = 1 + 200;
    static constexpr int kCols = 2 + 3;

    void SetUp() override {
        window.resize(500, 300);
        // The window is the grid's parent and deletes it, so the raw pointer needs no delete of
        // its own.
        grid = new QtGrid(&window);
        // In twips: 450, 675, 6000 and 3000 give a grid at pixel (30, 45), 400 wide and 200 high.
        // The offset is not zero so that a mix-up of grid and window coordinates would show.
        grid->Move(30 * 15, 45 * 15, 400 * 15, 200 * 15);
        // A new grid has 2 columns, which is just enough for 2 fixed ones; the full column count
        // follows below.
        grid->FixedCols(2);
        grid->Rows(kRows);
        grid->Cols(kCols);
        window.show();
        window.activateWindow();
        // Focus and key tests depend on an active window. A failed assertion here also keeps the
        // test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Where a scrolling cell is drawn, in the window's pixels.
    QRect CellInWindow(int row, int col) const {
        // visualRect answers in the viewport's coordinates, so the corner is mapped up to the
        // window while the size stays as it is. Fixed cells are drawn by the header views, so this
        // does not serve for them.
        const QRect r = grid->visualRect(grid->model()->index(row, col));
        return QRect(grid->viewport()->mapTo(&window, r.topLeft()), r.size());
    }

    // The centre of a scrolling cell, in the viewport's pixels.
    QPoint CellCentre(int row, int col) const {
        return grid->visualRect(grid->model()->index(row, col)).center();
    }

    // Records the grid's cell and focus events in order.
    void Record() {
        // The lambdas hold the log by shared pointer because the fixture's members are destroyed
        // in reverse order: log_ goes before the window and its grid, and a late signal must still
        // find a live vector.
        auto log = std::make_shared<std::vector<std::string>>();
        log_ = log;
        QObject::connect(grid, &QtGrid::LeaveCell, [log] { log->push_back("Leave"); });
        QObject::connect(grid, &QtGrid::EnterCell, [log] { log->push_back("Enter"); });
        QObject::connect(grid, &QtGrid::RowColChange, [log] { log->push_back("RowColChange"); });
        QObject::connect(grid, &QtGrid::GotFocus, [log] { log->push_back("GotFocus"); });
        QObject::connect(grid, &QtGrid::MouseDown, [log](int16_t b, int16_t, float, float) {
            log->push_back("MouseDown " + std::to_string(b));
        });
    }
    // Returns a copy, which is empty when Record has not been called.
    std::vector<std::string> Log() const { return log_ ? *log_ : std::vector<std::string>{}; }

    QWidget window;
    QtGrid* grid = nullptr;
    std::shared_ptr<std::vector<std::string>> log_;
};

}  // namespace

// The current cell starts at (0, 0), which is a fixed cell, so tests that need a scrolling cell
// have to move there first.
TEST(Grid, StartsWithTwoRowsAndColumnsOneOfEachFixed) {
    QtGrid g;
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.Row(), 0);
    EXPECT_EQ(g.Col(), 0);
}

// With 5 columns, index 3 * 5 + 4 = 19 is row 3, column 4, and index 1 is row 0, column 1. Text()
// reads and writes the current cell, so all three ways of access must meet in the same storage.
TEST_F(GridTest, TextArrayIndexIsRowTimesColsPlusCol) {
    grid->TextArray(3 * kCols + 4, "x");
    grid->TextMatrix(0, 1, "Include");
    EXPECT_EQ(grid->TextMatrix(3, 4), "x");
    EXPECT_EQ(grid->TextArray(1), "Include");
    grid->Row(3);
    grid->Col(4);
    EXPECT_EQ(grid->Text(), "x");
    grid->Text("y");
    EXPECT_EQ(grid->TextArray(3 * kCols + 4), "y");
}

// Indices run from 0 to count - 1: the last text index is 201 * 5 - 1 = 1004, so 1005 already
// fails. Getters and setters are both covered, and so are the current cell and the selection end.
TEST_F(GridTest, CellsOutsideTheGridAreSubscriptErrors) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"row past the end", [&] { grid->TextMatrix(kRows, 0); }},
        {"negative column", [&] { grid->TextMatrix(0, -1, "x"); }},
        {"index past the end", [&] { grid->TextArray(kRows * kCols, "x"); }},
        {"negative index", [&] { grid->TextArray(-1); }},
        {"current row", [&] { grid->Row(kRows); }},
        {"selection column", [&] { grid->ColSel(kCols); }},
        {"column width", [&] { grid->ColWidth(kCols); }},
        {"row position", [&] { grid->RowPos(-1); }},
    };
    for (const auto& [name, f] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorNumberOf(f), mivo::rt::SubscriptOutOfRange);
    }
}

// These arguments name a place that exists but carry a value the grid refuses. Width -2 is the
// first bad one, since 0 hides a column and -1 restores its default width.
TEST_F(GridTest, InvalidSizesAndCodesAreInvalidCallErrors) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"fewer rows than fixed", [&] { grid->Rows(0); }},
        {"fewer columns than fixed", [&] { grid->Cols(1); }},
        {"more fixed rows than rows", [&] { grid->FixedRows(kRows + 1); }},
        {"alignment code 10", [&] { grid->ColAlignment(2, 10); }},
        {"cell alignment -1", [&] { grid->CellAlignment(-1); }},
        {"fill style 2", [&] { grid->FillStyle(2); }},
        {"width -2", [&] { grid->ColWidth(2, -2); }},
    };
    for (const auto& [name, f] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorNumberOf(f), mivo::rt::InvalidCall);
    }
    // A refused size must leave the old one in force, not a half-applied change.
    EXPECT_EQ(grid->Rows(), kRows);
    EXPECT_EQ(grid->Cols(), kCols);
}

TEST_F(GridTest, ShrinkingKeepsTheCurrentCellInsideAndClearKeepsTheShape) {
    grid->Row(150);
    grid->Col(4);
    grid->TextMatrix(2, 2, "kept?");
    grid->Text("leaving");
    // A window reads the cell it leaves; that cell must still be there.
    std::vector<QString> left;
    QObject::connect(grid, &QtGrid::LeaveCell, [&] { left.push_back(grid->Text()); });
    QSignalSpy entered(grid, &QtGrid::EnterCell);
    // Row 150 no longer exists, so the current cell moves from (150, 4) to (10, 4). Cutting the
    // columns to 3 then moves it to (10, 2), which makes two moves in all.
    grid->Rows(11);
    grid->Cols(3);
    EXPECT_EQ(grid->Row(), 10);
    EXPECT_EQ(grid->Col(), 2);
    // The first text comes from (150, 4), read before its row is removed; the second is from (10,
    // 4), which was never filled.
    EXPECT_EQ(left, (std::vector<QString>{"leaving", ""}));
    EXPECT_EQ(entered.count(), 2);
    EXPECT_EQ(grid->TextMatrix(2, 2), "kept?");
    grid->CellBackColor(Qt::red);
    grid->Clear();
    EXPECT_EQ(grid->TextMatrix(2, 2), "");
    EXPECT_NE(grid->CellBackColor(), QColor(Qt::red));
    EXPECT_EQ(grid->Rows(), 11);
    EXPECT_EQ(grid->Cols(), 3);
}

// Setting Row or Col brings both selection ends back to the current cell, so Col(2) undoes
// RowSel(200) as well. Code that wants a range must therefore set the current cell first and the
// selection ends after it.
TEST_F(GridTest, SettingRowOrColCollapsesTheSelectionAndSelSettersExtendIt) {
    grid->Row(0);
    grid->Col(0);
    grid->RowSel(200);
    EXPECT_EQ(grid->RowSel(), 200);
    EXPECT_EQ(grid->ColSel(), 0);
    grid->Col(2);
    EXPECT_EQ(grid->RowSel(), 0);
    EXPECT_EQ(grid->ColSel(), 2);
    grid->Row(5);
    grid->ColSel(4);
    EXPECT_EQ(grid->RowSel(), 5);
    EXPECT_EQ(grid->ColSel(), 4);
    // Only scrolling cells show as selected.
    const QModelIndexList shown = grid->selectionModel()->selectedIndexes();
    // Row 5, columns 2 to 4: three cells, none of them fixed.
    EXPECT_EQ(shown.size(), 3);
}

TEST_F(GridTest, EnterCellIsRaisedWheneverAnotherCellBecomesCurrent) {
    Record();
    grid->Row(3);
    grid->Col(2);
    grid->Row(3);  // the same cell: nothing
    grid->RowSel(9);
    // Two moves give two groups of three: (0, 0) to (3, 0), then (3, 0) to (3, 2). RowSel(9)
    // stretches the selection but leaves the current cell alone, so it adds nothing.
    EXPECT_EQ(Log(), (std::vector<std::string>{"Leave", "Enter", "RowColChange", "Leave", "Enter",
                                               "RowColChange"}));
}

TEST_F(GridTest, FillStyleRepeatFormatsEverySelectedCellButTextStaysInOne) {
    for (const int16_t fill : {QtGrid::FillSingle, QtGrid::FillRepeat}) {
        SCOPED_TRACE(fill);
        // Removes what the previous pass left behind, so the second fill style starts on plain
        // cells.
        grid->Clear();
        grid->FillStyle(fill);
        grid->Row(0);  // a fixed cell may be current: the heading row
        grid->Col(0);
        grid->RowSel(3);
        grid->CellAlignment(QtGrid::AlignCenterCenter);
        grid->CellBackColor(Qt::yellow);
        grid->CellFontBold(true);
        grid->Text("T");
        for (int r = 0; r <= 3; ++r) {
            // Moving the current cell also collapses the selection, so the getters below report on
            // row r alone.
            grid->Row(r);
            // With FillSingle just the current cell, row 0, takes the format; with FillRepeat rows
            // 0 to 3 all do. The text goes to row 0 in both passes.
            const bool formatted = r == 0 || fill == QtGrid::FillRepeat;
            EXPECT_EQ(grid->CellAlignment() == QtGrid::AlignCenterCenter, formatted) << r;
            EXPECT_EQ(grid->CellBackColor() == QColor(Qt::yellow), formatted) << r;
            EXPECT_EQ(grid->CellFontBold(), formatted) << r;
            EXPECT_EQ(grid->Text(), r == 0 ? "T" : "") << r;
        }
    }
}

// A cell without an alignment of its own takes FixedAlignment in a fixed row and ColAlignment in a
// scrolling one. Setting it on (4, 3) changes neither the column's value nor the neighbour at (5,
// 3).
TEST_F(GridTest, ACellsOwnAlignmentOverridesItsColumns) {
    grid->ColAlignment(3, QtGrid::AlignLeftCenter);
    grid->FixedAlignment(3, QtGrid::AlignCenterTop);
    grid->Row(4);
    grid->Col(3);
    EXPECT_EQ(grid->CellAlignment(), QtGrid::AlignLeftCenter);
    grid->Row(0);
    EXPECT_EQ(grid->CellAlignment(), QtGrid::AlignCenterTop);  // the heading is a fixed cell
    grid->Row(4);
    grid->CellAlignment(QtGrid::AlignRightCenter);
    EXPECT_EQ(grid->CellAlignment(), QtGrid::AlignRightCenter);
    EXPECT_EQ(grid->ColAlignment(3), QtGrid::AlignLeftCenter);
    grid->Row(5);
    EXPECT_EQ(grid->CellAlignment(), QtGrid::AlignLeftCenter);
}

TEST_F(GridTest, CellFontsWithAMissingFamilyUseTheSystemSans) {
    grid->Row(1);
    grid->Col(2);
    grid->CellFontName("MS Sans Serif");
    grid->CellFontSize(8.25f);
    grid->CellFontItalic(true);
    // A condition on the machine running the test: were this family installed, the substitution
    // would not be exercised.
    EXPECT_FALSE(QFontDatabase::hasFamily("MS Sans Serif"));
    // The getter reports the family actually used, not the name that was asked for.
    EXPECT_EQ(grid->CellFontName(), mivo::FontFamilyOrSans("MS Sans Serif"));
    EXPECT_TRUE(QFontDatabase::hasFamily(grid->CellFontName()));
    EXPECT_FLOAT_EQ(grid->CellFontSize(), 8.25f);
    EXPECT_TRUE(grid->CellFontItalic());
    EXPECT_FALSE(grid->CellFontBold());

    // value(0) gives an empty string when the list is empty, and the assertion below then stops
    // the test.
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    grid->CellFontName(installed);
    EXPECT_EQ(grid->CellFontName(), installed);
    EXPECT_FLOAT_EQ(grid->CellFontSize(), 8.25f);  // the other attributes stay
}

TEST_F(GridTest, ColumnWidthsInTwipsHideRestoreAndSetAll) {
    const int32_t defaultWidth = grid->ColWidth(3);
    grid->ColWidth(3, 1200);
    EXPECT_EQ(grid->ColWidth(3), 1200);
    // 1200 / 15 = 80 pixels.
    EXPECT_EQ(grid->columnWidth(3), 80);  // 15 twips a pixel
    grid->ColWidth(3, 0);
    // A hidden column takes no space, so the next one starts at the same position.
    EXPECT_EQ(grid->ColPos(4), grid->ColPos(3));
    grid->ColWidth(3, -1);
    EXPECT_EQ(grid->ColWidth(3), defaultWidth);
    // Column -1 stands for all columns, the fixed ones included, though just when a width is being
    // set: reading ColWidth with a column outside the grid is an error.
    grid->ColWidth(-1, 960);
    for (int c = 0; c < kCols; ++c) EXPECT_EQ(grid->ColWidth(c), 960) << c;
    grid->RowHeight(0, 2 * grid->RowHeight(1));
    EXPECT_EQ(grid->RowHeight(0), 2 * grid->RowHeight(1));
}

// Positions are the grid's own: adding its Left and Top gives where the
// cell lies in the window, for fixed and scrolling cells alike.
TEST_F(GridTest, CellPositionsPlusTheGridsPlaceAreWindowPositions) {
    // 60 and 40 pixels: the two fixed columns differ in width, so swapping them would shift a
    // position.
    grid->ColWidth(0, 900);
    grid->ColWidth(1, 600);
    grid->RowHeight(0, 2 * grid->RowHeight(1));
    // Lets pending layout work finish, so the rectangles read from the views below are up to date.
    QApplication::processEvents();
    for (const auto& [row, col] : {std::pair{1, 2}, std::pair{7, 4}, std::pair{3, 3}}) {
        SCOPED_TRACE(testing::Message() << row << "," << col);
        grid->Row(row);
        grid->Col(col);
        const QRect cell = CellInWindow(row, col);
        EXPECT_EQ(grid->Left() + grid->CellLeft(), cell.left() * 15);
        EXPECT_EQ(grid->Top() + grid->CellTop(), cell.top() * 15);
        // The table leaves each cell's last pixel to the grid line.
        EXPECT_EQ(grid->CellWidth(), (cell.width() + 1) * 15);
        EXPECT_EQ(grid->CellHeight(), (cell.height() + 1) * 15);
    }
    // The fixed cells lie just above and left of the first scrolling cell.
    EXPECT_EQ(grid->ColPos(1) + grid->ColWidth(1), grid->ColPos(2));
    EXPECT_EQ(grid->ColPos(0) + grid->ColWidth(0), grid->ColPos(1));
    EXPECT_EQ(grid->RowPos(0) + grid->RowHeight(0), grid->RowPos(1));
    // Row 0 is drawn by the horizontal header directly above the viewport, so its top is the
    // viewport's y less the header's height, turned into twips.
    EXPECT_EQ(grid->RowPos(0), (grid->viewport()->y() - grid->horizontalHeader()->height()) * 15);
}

TEST_F(GridTest, ScrollingMovesRowsOutOfViewButNotTheFixedOnes) {
    QSignalSpy scrolled(grid, &QtGrid::Scroll);
    const int32_t headingTop = grid->RowPos(0);
    const int32_t firstTop = grid->RowPos(1);
    EXPECT_TRUE(grid->RowIsVisible(1));
    EXPECT_FALSE(grid->RowIsVisible(150));

    // The scroll bar counts rows, not pixels. At 0 row 1 is on top, so 140 puts row 141 there.
    grid->verticalScrollBar()->setValue(140);
    EXPECT_GE(scrolled.count(), 1);
    EXPECT_FALSE(grid->RowIsVisible(1));
    EXPECT_TRUE(grid->RowIsVisible(150));
    EXPECT_TRUE(grid->RowIsVisible(0));
    EXPECT_EQ(grid->RowPos(0), headingTop);
    EXPECT_EQ(grid->RowPos(141), firstTop);  // the first row in view sits under the heading
    // A row scrolled out of view still has a position, now above the place where scrolling rows
    // begin.
    EXPECT_LT(grid->RowPos(1), firstTop);

    const int before = scrolled.count();
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    // There is something to scroll only when the columns are wider than the viewport; with a
    // maximum of 0 the value cannot change and no signal is due.
    if (grid->horizontalScrollBar()->maximum() > 0) {
        EXPECT_GT(scrolled.count(), before);
    }
}

TEST_F(GridTest, NothingIsPaintedWhileRedrawIsOff) {
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            // Counts the paint and returns false, so the widget still receives the event and draws
            // as usual.
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    grid->viewport()->installEventFilter(&counter);
    // The heading row is painted by a separate widget, so both viewports have to be watched.
    grid->horizontalHeader()->viewport()->installEventFilter(&counter);
    QApplication::processEvents();
    // Paints left over from showing the window were flushed just above and must not count.
    counter.paints = 0;

    grid->Redraw(false);
    EXPECT_FALSE(grid->Redraw());
    for (int r = 0; r < 50; ++r) grid->TextMatrix(r, 2, QString::number(r));
    grid->TextMatrix(0, 3, "heading");
    grid->verticalScrollBar()->setValue(10);
    QApplication::processEvents();
    // Gives delayed updates time to arrive, since a paint that came a little late would otherwise
    // go unnoticed.
    QTest::qWait(20);
    EXPECT_EQ(counter.paints, 0);

    grid->Redraw(true);
    QApplication::processEvents();
    QTest::qWait(20);
    // Switching redraw on must bring the held-back changes to the screen by itself, as nothing
    // else touches the grid here.
    EXPECT_GT(counter.paints, 0);
}

// A window's edit box holds the focus while a cell is edited; a press on
// the grid reports MouseDown while the box still has it.
TEST_F(GridTest, ALeftPressMakesItsCellCurrentBeforeMouseDownThenTakesTheFocus) {
    QLineEdit editBox(&window);
    editBox.show();
    editBox.setFocus();
    ASSERT_TRUE(editBox.hasFocus());
    grid->Row(1);
    grid->Col(2);
    // Recording starts after the current cell is placed, so the log holds just what the press
    // causes.
    Record();
    QSignalSpy down(grid, &QtGrid::MouseDown);
    const QPoint at = CellCentre(4, 3);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Col(), 3);
    // The order is the point: a MouseDown handler already sees (4, 3) as the current cell, and the
    // edit box loses the focus only after that handler has run.
    EXPECT_EQ(Log(), (std::vector<std::string>{"Leave", "Enter", "RowColChange", "MouseDown 1",
                                               "GotFocus"}));
    EXPECT_TRUE(grid->hasFocus());
    ASSERT_EQ(down.count(), 1);
    // The press was made in viewport coordinates, but the signal reports the point relative to the
    // whole grid, headings included, in twips.
    const QPoint inGrid = grid->viewport()->mapTo(grid, at);
    EXPECT_FLOAT_EQ(down.at(0).at(2).toFloat(), inGrid.x() * 15.0f);
    EXPECT_FLOAT_EQ(down.at(0).at(3).toFloat(), inGrid.y() * 15.0f);
}

TEST_F(GridTest, RightPressesAndFixedCellsDoNotMoveTheCurrentCell) {
    grid->Row(2);
    grid->Col(2);
    QSignalSpy down(grid, &QtGrid::MouseDown);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier, CellCentre(6, 4));
    QHeaderView* headings = grid->horizontalHeader();
    QTest::mouseClick(headings->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 2);
    ASSERT_EQ(down.count(), 2);
    // Button 2 is the right one and 1 the left. The heading is a separate widget, yet its press
    // arrives through the same signal.
    EXPECT_EQ(down.at(0).at(0).toInt(), 2);
    EXPECT_EQ(down.at(1).at(0).toInt(), 1);
}

// A row's label stands for the row, as in any grid: a click selects the
// whole row from its first scrolling cell, shift and a drag extend it by
// rows.
TEST_F(GridTest, AClickOnARowsLabelSelectsTheRow) {
    grid->Row(2);
    grid->Col(2);
    QHeaderView* labels = grid->verticalHeader();
    // Sections are numbered like grid rows; the point lies halfway down the label, in the header
    // viewport's coordinates.
    auto labelOf = [&](int row) {
        return QPoint(5, labels->sectionViewportPosition(row) + labels->sectionSize(row) / 2);
    };
    QTest::mouseClick(labels->viewport(), Qt::LeftButton, Qt::NoModifier, labelOf(4));
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Col(), grid->FixedCols());
    EXPECT_EQ(grid->RowSel(), 4);
    // Row 4 is selected from column 2, the first scrolling one, to column 4, the last.
    EXPECT_EQ(grid->ColSel(), grid->Cols() - 1);
    QTest::mouseClick(labels->viewport(), Qt::LeftButton, Qt::ShiftModifier, labelOf(6));
    EXPECT_EQ(grid->Row(), 4);
    // With Shift the current cell stays at (4, 2) as the anchor and only the far end moves, giving
    // rows 4 to 6.
    EXPECT_EQ(grid->RowSel(), 6);
    EXPECT_EQ(grid->ColSel(), grid->Cols() - 1);
}

TEST_F(GridTest, DraggingExtendsTheSelection) {
    const QPoint from = CellCentre(2, 2), to = CellCentre(5, 4);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    // A move event names no button as its cause but lists the left one as held down, which is what
    // marks it as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), grid->viewport()->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    // The pressed cell stays current as the anchor, and the cell under the pointer becomes the
    // selection's other end.
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->RowSel(), 5);
    EXPECT_EQ(grid->ColSel(), 4);
}

TEST_F(GridTest, KeysAreReportedWithTheirClassicCodes) {
    QSignalSpy keyDown(grid, &QtGrid::KeyDown);
    QSignalSpy keyPress(grid, &QtGrid::KeyPress);
    // The shift column is 1 for Shift, 2 for Ctrl and 4 for Alt. Code names the key and ascii the
    // character typed, so the A key gives 65 and 'a'.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int code, shift, ascii;  // ascii -1: no KeyPress
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 13, 0, 13},
        {Qt::Key_Escape, Qt::NoModifier, 27, 0, 27},
        {Qt::Key_7, Qt::NoModifier, 55, 0, '7'},
        {Qt::Key_A, Qt::NoModifier, 65, 0, 'a'},
        {Qt::Key_Down, Qt::ShiftModifier, 40, 1, -1},
        {Qt::Key_F4, Qt::NoModifier, 115, 0, -1},
        {Qt::Key_Delete, Qt::ControlModifier, 46, 2, -1},
        // A chord with Ctrl or Alt types nothing, even when no shortcut takes it.
        {Qt::Key_X, Qt::ControlModifier, 88, 2, -1},
        {Qt::Key_P, Qt::AltModifier, 80, 4, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        keyDown.clear();
        keyPress.clear();
        QTest::keyClick(grid, c.key, c.modifiers);
        // A modifier held comes first as a key of its own (16 Shift, 17 Ctrl).
        ASSERT_EQ(keyDown.count(), c.modifiers == Qt::NoModifier ? 1 : 2);
        // The last signal belongs to the key itself; with a modifier, the one before it reported
        // the modifier.
        EXPECT_EQ(keyDown.last().at(0).toInt(), c.code);
        EXPECT_EQ(keyDown.last().at(1).toInt(), c.shift);
        if (c.ascii < 0) {
            EXPECT_EQ(keyPress.count(), 0);
        } else {
            ASSERT_EQ(keyPress.count(), 1);
            EXPECT_EQ(keyPress.at(0).at(0).toInt(), c.ascii);
        }
    }
}

TEST_F(GridTest, ArrowKeysMoveAmongTheScrollingCellsOnly) {
    grid->Row(1);
    grid->Col(2);
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Left);
    // (1, 2) is the first scrolling cell, so Up and Left must not carry the current cell into the
    // headings or labels.
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 2);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 3);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->RowSel(), 3);
    // Moving down past the visible rows scrolls the grid.
    for (int i = 0; i < 60; ++i) QTest::keyClick(grid, Qt::Key_Down);
    // 2 + 60 = 62: the first plain Down starts from the current row 2, not from the selection's
    // end at row 3, which would have led to 63.
    EXPECT_EQ(grid->Row(), 62);
    EXPECT_TRUE(grid->RowIsVisible(62));
}

TEST_F(GridTest, PlacementIsInTwipsAndZOrderOnePutsTheGridBehind) {
    grid->Move(0, 150, 3000, 1500);
    EXPECT_EQ(grid->Left(), 0);
    EXPECT_EQ(grid->Top(), 150);
    EXPECT_EQ(grid->Width(), 3000);
    EXPECT_EQ(grid->Height(), 1500);
    // 150 / 15 = 10, 3000 / 15 = 200 and 1500 / 15 = 100 pixels.
    EXPECT_EQ(grid->geometry(), QRect(0, 10, 200, 100));

    QWidget box(&window);
    // The box covers (20, 30) to (29, 39), wholly within the grid's area, so the widget found at
    // (25, 35) tells which of the two is in front.
    box.setGeometry(20, 30, 10, 10);
    box.show();
    grid->ZOrder(0);
    EXPECT_EQ(window.childAt(25, 35)->window(), &window);
    // childAt returns the innermost widget, which may be a part of the grid, so the check is that
    // the box is not hit instead of that the grid itself is.
    EXPECT_NE(window.childAt(25, 35), &box);
    grid->ZOrder(1);
    EXPECT_EQ(window.childAt(25, 35), &box);
    grid->Visible(false);
    EXPECT_FALSE(grid->Visible());
}
