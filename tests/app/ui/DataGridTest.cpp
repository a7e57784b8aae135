// The main data grid rebuilt from a data set: which grid column shows which
// data column, the headings, the period labels, the displayed formats, the
// column widths and the period boxes over the include column.
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <cmath>

#include "QtGrid.h"
#include "Twips.h"
#include "UiTestSupport.h"
#include "clsMIVOData.h"
#include "frmMIVO3.h"

namespace {

using namespace uitest;

class DataGrid : public MainWindowTest {
  protected:
    // A data set of `periods` periods from `first`, with the given columns
    // present and empty (-1).
    clsMIVOData& Fill(int32_t first, int32_t periods, std::initializer_list<int32_t> columns) {
        clsMIVOData& d = Window().objData();
        d.DSFName("/data/set.mv3");
        d.DSDesc(" Test set ");
        d.MinTimeP(first);
        d.MaxTimeP(first + periods - 1);
        d.TimeInts(periods);
        for (int32_t c : columns) d.AddColumn(c);
        for (int32_t t = 1; t <= periods; ++t) {
            d.Included(t, true);
            d.ToggledIn(t, true);
        }
        return d;
    }
};

// Present columns fill the grid from column 2 in column order, computed
// columns after the data columns; absent ones have no grid column.
TEST_F(DataGrid, PresentColumnsTakeTheGridColumnsInOrder) {
    struct Case {
        std::vector<int32_t> present;
        std::vector<std::string> headings;  // grid row 0, from grid column 0
    } cases[] = {
        {{}, {"Time", "Include"}},
        {{4, 5, 1}, {"Time", "Include", "Tot. Catch Wt", "Effort", "Catch Wt"}},
        {{2, 4, 6, 9},
         {"Time", "Include", "Tot. Catch Nums", "Effort", "Catch Nums", "Recruit. Index"}},
        {{15, 7, 10, 8, 3},
         {"Time", "Include", "Mean Wt", "Abundance Index", "Var. Abund. Index", "Exp CPUE",
          "Pop Nums"}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         {"Time", "Include", "Tot. Catch Wt", "Tot. Catch Nums", "Mean Wt", "Effort", "Catch Wt",
          "Catch Nums", "Abundance Index", "Var. Abund. Index", "Recruit. Index", "Exp CPUE",
          "Obs CPUE", "Exp Catch Wt", "Exp Catch Nums", "Pop Wt", "Pop Nums"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headings.size());
        clsMIVOData& d = Window().objData();
        for (int32_t col = 1; col <= 15; ++col) d.ColPresent(col, false);
        Fill(1990, 3, {});
        for (int32_t col : c.present) d.AddColumn(col);
        Window().SetUpDataGrid();

        const mivo::QtGrid& g = Window().grdData();
        ASSERT_EQ(g.Cols(), static_cast<int32_t>(c.headings.size()));
        EXPECT_EQ(g.Rows(), 4);
        for (size_t i = 0; i < c.headings.size(); ++i)
            EXPECT_EQ(g.TextMatrix(0, static_cast<int32_t>(i)).toStdString(), c.headings[i]) << i;
        int16_t expected = 2;
        for (int32_t col = 1; col <= 15; ++col) {
            const bool present =
                std::find(c.present.begin(), c.present.end(), col) != c.present.end();
            EXPECT_EQ(Window().GridColOfCol(col), present ? expected++ : 0) << "column " << col;
        }
    }
}

TEST_F(DataGrid, ShowsLabelsAndFormattedValues) {
    clsMIVOData& d = Fill(1965, 4, {Tot_Catch_wt, Effort_, Abund_Index});
    const float catches[] = {94.0f, 212.5f, 1234567.0f, MissingValue};
    const float effort[] = {1.5f, 0.125f, 2.0f, 30.0f};
    for (int32_t t = 1; t <= 4; ++t) {
        d.DB(Tot_Catch_wt, t, catches[t - 1]);
        d.DB(Effort_, t, effort[t - 1]);
        d.DB(Abund_Index, t, 0.000123f * static_cast<float>(t));
    }
    d.ColFormat(Tot_Catch_wt, "#,0.0");
    d.ColFormat(Effort_, "0.00");
    d.ColFormat(Abund_Index, "0.00E+");
    frmMIVO3& w = Window();
    w.SetUpDataGrid();

    const mivo::QtGrid& g = w.grdData();
    const char* expected[4][4] = {
        {"1965", "94.0", "1.50", "1.23E-4"},
        {"1966", "212.5", "0.13", "2.46E-4"},
        {"1967", "1,234,567", "2.00", "3.69E-4"},  // a Single's seven digits leave no tenth
        {"1968", "-1.0", "30.00", "4.92E-4"},
    };
    for (int32_t t = 1; t <= 4; ++t) {
        EXPECT_EQ(g.TextMatrix(t, 0), expected[t - 1][0]);
        EXPECT_EQ(g.TextMatrix(t, 1), "") << "the include column holds no text";
        for (int32_t k = 1; k <= 3; ++k)
            EXPECT_EQ(g.TextMatrix(t, k + 1), expected[t - 1][k]) << t << "," << k;
    }
    EXPECT_EQ(w.windowTitle(), "MIVO 3.0 - set.mv3 - Test set");
    EXPECT_TRUE(w.FileOpen());
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ(g.EffectiveAlignment(1, 2), mivo::QtGrid::AlignRightCenter);
    EXPECT_EQ(g.EffectiveAlignment(1, 0), mivo::QtGrid::AlignCenterCenter);
    EXPECT_EQ(g.RowHeight(0), 2 * g.RowHeight(1));

    // Entering a data cell shows its value in the number panel; a label
    // cell leaves the panel alone.
    const_cast<mivo::QtGrid&>(g).Row(3);
    const_cast<mivo::QtGrid&>(g).Col(2);
    EXPECT_EQ(w.NumberPanel(), "1234567");
}

// A column is 1.2 times its widest text, measured in the window's font, and
// never narrower than 960 twips.
TEST_F(DataGrid, ColumnsAreWideEnoughForTheirValues) {
    clsMIVOData& d = Fill(2000, 2, {Effort_, Catch_Wt});
    d.DB(Effort_, 1, 1.0f);
    d.DB(Catch_Wt, 2, 123456789.0f);
    d.ColFormat(Catch_Wt, "#,0.000");
    frmMIVO3& w = Window();
    w.SetUpDataGrid();
    const mivo::QtGrid& g = w.grdData();
    EXPECT_EQ(g.ColWidth(w.GridColOfCol(Effort_)), 960);
    const QFontMetrics metrics(w.font());
    const double widest =
        mivo::PixelsToTwips(metrics.horizontalAdvance(QStringLiteral("123,456,800")));
    const int32_t wide = std::max<int32_t>(960, static_cast<int32_t>(std::lround(1.2 * widest)));
    // The grid keeps widths in whole pixels.
    EXPECT_NEAR(g.ColWidth(w.GridColOfCol(Catch_Wt)), wide, 15);
}

TEST_F(DataGrid, PeriodBoxesLieOverTheIncludeColumnOfTheirRows) {
    clsMIVOData& d = Fill(1900, 120, {Effort_});
    d.ToggledIn(3, false);
    d.Included(5, false);
    frmMIVO3& w = Window();
    w.resize(700, 400);
    w.SetUpDataGrid();
    const mivo::QtGrid& g = w.grdData();

    EXPECT_TRUE(w.chkTogg(1)->isVisible());
    EXPECT_TRUE(w.chkTogg(1)->isChecked());
    EXPECT_FALSE(w.chkTogg(3)->isChecked());
    EXPECT_TRUE(w.chkTogg(3)->isEnabled());
    EXPECT_FALSE(w.chkTogg(5)->isEnabled()) << "a period outside the data range";
    for (int t = 121; t <= 200; ++t) ASSERT_FALSE(w.chkTogg(t)->isVisible()) << t;

    // Box t sits 60 twips below its row's top, at 1/2.2 of the include
    // column's width; rows out of view hide their boxes, and so does the
    // last row when it is cut off.
    int shown = 0, cutOff = 0;
    for (int32_t t = 1; t <= 120; ++t) {
        QCheckBox* box = w.chkTogg(t);
        if (box->isVisible()) {
            EXPECT_TRUE(g.RowIsVisible(t)) << t;
        }
        if (!g.RowIsVisible(t)) continue;
        if (!box->isVisible()) {
            ++cutOff;
            EXPECT_FALSE(g.RowIsVisible(t + 1)) << "only the last row shown may be cut off";
            continue;
        }
        ++shown;
        EXPECT_EQ(box->y(), g.y() + mivo::TwipsToPixels(g.RowPos(t) + 60)) << t;
        EXPECT_EQ(box->x(), g.x() + mivo::TwipsToPixels(g.ColPos(1) + g.ColWidth(1) / 2.2)) << t;
    }
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 120);
    EXPECT_LE(cutOff, 1);

    // Scrolling down shows the last boxes and hides the first.
    const_cast<mivo::QtGrid&>(g).scrollToBottom();
    EXPECT_TRUE(w.chkTogg(120)->isVisible());
    EXPECT_FALSE(w.chkTogg(1)->isVisible());

    // The include column is put back to 960 twips when the mouse moves.
    const_cast<mivo::QtGrid&>(g).ColWidth(1, 300);
    emit const_cast<mivo::QtGrid&>(g).MouseMove(0, 0, 0.0f, 0.0f);
    EXPECT_EQ(g.ColWidth(1), 960);
}

// In a window too narrow for the columns the grid gets a horizontal scroll
// bar; no period box may be drawn over it (or below the rows at all), at any
// height and scroll position.
TEST_F(DataGrid, PeriodBoxesStayOffTheScrollBars) {
    Fill(1900, 120, {Effort_, Catch_Wt, Mean_Wt, Abund_Index, Tot_Catch_wt});
    frmMIVO3& w = Window();
    w.SetUpDataGrid();
    mivo::QtGrid& g = w.grdData();
    for (const int height : {300, 317, 333, 350, 371}) {
        for (const bool bottom : {false, true}) {
            SCOPED_TRACE(std::to_string(height) + (bottom ? ", scrolled to the bottom" : ""));
            w.resize(w.minimumWidth(), height);
            QCoreApplication::processEvents();
            if (bottom) g.scrollToBottom();
            QCoreApplication::processEvents();
            ASSERT_TRUE(g.horizontalScrollBar()->isVisible());
            const QRect bar(g.horizontalScrollBar()->mapTo(&w, QPoint(0, 0)),
                            g.horizontalScrollBar()->size());
            const int rowsBottom = g.viewport()->mapTo(&w, QPoint(0, g.viewport()->height())).y();
            int shown = 0;
            for (int t = 1; t <= 120; ++t) {
                QCheckBox* box = w.chkTogg(t);
                if (!box->isVisible()) continue;
                ++shown;
                const QRect r(box->mapTo(&w, QPoint(0, 0)), box->size());
                EXPECT_FALSE(r.intersects(bar)) << t;
                EXPECT_LE(r.bottom(), rowsBottom) << t;
            }
            EXPECT_GT(shown, 0);
        }
    }
}

}  // namespace
