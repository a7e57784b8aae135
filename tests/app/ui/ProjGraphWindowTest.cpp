// The projection graph window on its own: which points each series shows
// with and without the fit's trajectory, the band's bars (only when the
// graph has one), the edited title, and closing.
#include <gtest/gtest.h>

#include <QPointF>
#include <QSignalSpy>
#include <QTest>
#include <QXYSeries>
#include <algorithm>
#include <memory>
#include <vector>

#include "QtGraph.h"
#include "ScriptedServices.h"
#include "frmProjGraph.h"
#include "modMIVOGlobals.h"

namespace {

constexpr double kNone = mivo::ModelGraph::InvalidData;

// Five points from 2001; the fitted period ends at point 3. Two scenarios
// (values from point 3), and the fit's trajectory when withFit.
mivo::ProjectionGraph Graph(bool withFit, bool withError) {
    mivo::ProjectionGraph g;
    g.Title = "Projection #1";
    g.XTitle = "Time";
    g.YTitle = "Population";
    g.NumProjs = 2;
    g.NumPoints = 5;
    g.FitPoints = 3;
    g.WithFit = withFit;
    g.WithError = withError;
    g.LegendText = {"Low effort", "High effort"};
    g.XData.Resize(5);
    g.ProjData.Resize(withFit ? 3 : 2, 5, kNone);
    g.ErrorMinus.Resize(5);
    g.ErrorPlus.Resize(5);
    for (int32_t p = 1; p <= 5; ++p) {
        g.XData(p) = 2000 + p;
        // The band's lower end lies above the value at point 5.
        g.ErrorMinus(p) = p == 5 ? 60.0 : 5.0;
        g.ErrorPlus(p) = 100.0;
        if (p >= 3) {
            g.ProjData(1, p) = 50.0 + p;
            g.ProjData(2, p) = 50.0 - p;
        }
    }
    if (withFit) {
        g.LegendText.push_back("Fit");
        for (int32_t p = 1; p <= 3; ++p) g.ProjData(3, p) = 50.0 + p;
    }
    return g;
}

class ProjGraphWindowTest : public ::testing::Test {
  protected:
    ProjGraphWindowTest() { InitGlobals(); }

    frmProjGraph& Shown(mivo::ProjectionGraph g) {
        window = std::make_unique<frmProjGraph>(std::move(g));
        window->ShowWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }

    mivo::ScriptedServices services;
    std::unique_ptr<frmProjGraph> window;
};

TEST_F(ProjGraphWindowTest, SeriesShowTheirOwnStretchAndMeetWhereTheFitEnds) {
    const std::vector<int32_t> projected{3, 4, 5};
    {
        frmProjGraph& w = Shown(Graph(false, false));
        mivo::QtGraph& gr = w.gphProj();
        ASSERT_EQ(gr.NumSets(), 2);
        EXPECT_EQ(gr.DrawnPoints(1), projected);
        EXPECT_EQ(gr.DrawnPoints(2), projected);
        EXPECT_EQ(gr.LegendEntry(2), "High effort");
        // The band's arrays are filled, but the graph has no band.
        EXPECT_TRUE(gr.ErrorBarSeries().empty());
    }
    frmProjGraph& w = Shown(Graph(true, false));
    mivo::QtGraph& gr = w.gphProj();
    ASSERT_EQ(gr.NumSets(), 3);
    EXPECT_EQ(gr.DrawnPoints(1), projected);
    EXPECT_EQ(gr.DrawnPoints(3), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(gr.LegendEntry(3), "Fit");
    EXPECT_EQ(w.windowTitle(), "Projection #1");
}

TEST_F(ProjGraphWindowTest, BarsRunBetweenTheBandsEndsAtEveryShownPoint) {
    frmProjGraph& w = Shown(Graph(true, true));
    // Scenario 1 at points 3..5, scenario 2 likewise, the fit at 1..3.
    const std::vector<QXYSeries*> bars = w.gphProj().ErrorBarSeries();
    ASSERT_EQ(bars.size(), 9u);
    auto ends = [](const QXYSeries* s) {
        double lo = s->at(0).y(), hi = lo;
        for (const QPointF& q : s->points()) {
            lo = std::min(lo, q.y());
            hi = std::max(hi, q.y());
        }
        return std::pair{lo, hi};
    };
    // Point 5 of scenario 2 (value 45): the band's ends, the lower one above
    // the value, as they are.
    EXPECT_EQ(ends(bars[5]), (std::pair{60.0, 100.0}));
    EXPECT_EQ(ends(bars[0]), (std::pair{5.0, 100.0}));
}

TEST_F(ProjGraphWindowTest, TheEditedTitleIsListedAndClosingOnlyHides) {
    frmProjGraph& w = Shown(Graph(true, false));
    QSignalSpy menus(&w, &frmProjGraph::MenusChanged);
    w.gphProj().EditWith([&](mivo::QtGraphEditor&) {
        w.gphProj().GraphTitle("Effort cut");
        return false;
    });
    w.tlbUtils_ButtonClick("EditGraph");
    EXPECT_EQ(w.UserTitle(), "Effort cut");
    EXPECT_EQ(w.Title(), "Projection #1");
    EXPECT_EQ(menus.count(), 1);
    EXPECT_FALSE(w.IsModelGraph());

    w.close();
    EXPECT_FALSE(w.isVisible());
    w.ShowWindow();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.gphProj().DrawnPoints(3), (std::vector<int32_t>{1, 2, 3}));
}

}  // namespace
