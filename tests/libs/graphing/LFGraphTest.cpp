// The line and floating-bar graph: axes from the floating-bar plots, bar
// colours, missing points, the vertical lines, and the errors raised.
#include <gtest/gtest.h>

#include <QPointer>

#include "GrPalette.h"
#include "GridFixtures.h"
#include "LFGraphView.h"
#include "clsMultiLFGraph.h"

namespace {

using graphing_test::ErrorNumberOf;

constexpr double kExact = 1e-12;

mivo::Array1<double> Values(std::initializer_list<double> v) {
    mivo::Array1<double> a(static_cast<int32_t>(v.size()));
    int32_t i = 1;
    for (double x : v) a(i++) = x;
    return a;
}

mivo::Array2<double> Pairs(std::initializer_list<std::pair<double, double>> v) {
    mivo::Array2<double> a(static_cast<int32_t>(v.size()), 2);
    int32_t i = 1;
    for (auto [lo, hi] : v) {
        a(i, 1) = lo;
        a(i, 2) = hi;
        ++i;
    }
    return a;
}

// Bars at x = 10..40 between 1 and 12.
void AddBars(clsMultiLFGraph& g, const std::string& name) {
    g.AddFloatPlot(4, Values({10, 20, 30, 40}), Pairs({{2, 8}, {3, 12}, {1, 5}, {4, 9}}), name);
}

TEST(LFGraph, AxesComeFromTheFloatingBars) {
    // y: 1..12 has tick 2 (counts 11, 6, 2, ...), widened to 0..12, top
    // raised to 13.2. x: 10..40 widened by 6 each side to 4..46, tick 10
    // (counts 42, 21, 8, 4, 2, 1), then to whole ticks 0..50.
    clsMultiLFGraph one;
    AddBars(one, "Catch");
    one.ShowGraph();
    const graphing::LFAxes a = *one.Data().axes;
    EXPECT_NEAR(a.yTick, 2, kExact);
    EXPECT_NEAR(a.yMin, 0, kExact);
    EXPECT_NEAR(a.yMax, 13.2, kExact);
    EXPECT_NEAR(a.xTick, 10, kExact);
    EXPECT_NEAR(a.xMin, 0, kExact);
    EXPECT_NEAR(a.xMax, 50, kExact);
    one.CloseGraph();

    // With exactly two floating-bar plots the x limits are not widened to ticks.
    clsMultiLFGraph two;
    AddBars(two, "Catch");
    AddBars(two, "Survey");
    two.ShowGraph();
    EXPECT_NEAR(two.Data().axes->xMin, 4, kExact);
    EXPECT_NEAR(two.Data().axes->xMax, 46, kExact);
    EXPECT_NEAR(two.Data().axes->xTick, 10, kExact);
    two.CloseGraph();
}

TEST(LFGraph, BarsLinesAndMissingPointsAsLaidOut) {
    clsMultiLFGraph g;
    g.Create(white, BLACK, OffWhite, "Length frequency", "Length", "Number");
    AddBars(g, "Catch");
    AddBars(g, "TROUGH of the year");
    AddBars(g, "troughs");
    g.AddLinePlot(4, Values({10, 20, 30, 40}), Values({1, g.INVALID(), 3, 4}), "Fit");
    g.ShowGraph();
    ASSERT_TRUE(g.Visible());
    EXPECT_EQ(g.View()->windowTitle().toStdString(), "Length Frequency Plot");
    g.View()->resize(1000, 500);
    g.View()->grab();
    const graphing::LFPageLayout& L = g.View()->LastLayout();
    ASSERT_TRUE(L.drawn);
    // Plot area 0.1..0.95 across and 0.15..0.85 down: 100..950 by 75..425.
    EXPECT_NEAR(L.plot.left, 100, kExact);
    EXPECT_NEAR(L.plot.bottom, 425, kExact);

    ASSERT_EQ(L.bars.size(), 12u);
    EXPECT_EQ(L.bars[0].rgb, graphing::PaletteRGB(lightred));
    EXPECT_EQ(L.bars[4].rgb, graphing::PaletteRGB(white));  // "trough" in any letter case
    EXPECT_EQ(L.bars[8].rgb, graphing::PaletteRGB(white));
    // The first bar: x 10 +- 5 on 0..50, 2 to 8 on 0..13.2.
    EXPECT_NEAR(L.bars[0].box.left, 100 + 850 * 5.0 / 50, kExact);
    EXPECT_NEAR(L.bars[0].box.right, 100 + 850 * 15.0 / 50, kExact);
    EXPECT_NEAR(L.bars[0].box.top, 425 - 350 * 8 / 13.2, 1e-9);
    EXPECT_NEAR(L.bars[0].box.bottom, 425 - 350 * 2 / 13.2, 1e-9);

    // One vertical line per floating-bar plot, at x = the low value of its
    // first bar (2), from the bottom of the axis to its top.
    ASSERT_EQ(L.verticalLines.size(), 3u);
    EXPECT_NEAR(L.verticalLines[0].a.x, 100 + 850 * 2.0 / 50, kExact);
    EXPECT_NEAR(L.verticalLines[0].a.y, 425, kExact);
    EXPECT_NEAR(L.verticalLines[0].b.y, 75, kExact);

    // The missing second point splits the line: one point, then two.
    ASSERT_EQ(L.lines.size(), 1u);
    ASSERT_EQ(L.lines[0].pieces.size(), 2u);
    EXPECT_EQ(L.lines[0].pieces[0].size(), 1u);
    EXPECT_EQ(L.lines[0].pieces[1].size(), 2u);
    EXPECT_EQ(L.lines[0].rgb, graphing::PaletteRGB(YELLOW));
    EXPECT_EQ(L.yTicks.front().label, "0");
    EXPECT_EQ(L.xTicks.back().label, "50");

    QPointer<LFGraphView> view = g.View();
    g.CloseGraph();
    EXPECT_TRUE(view.isNull());
    EXPECT_FALSE(g.Visible());
    EXPECT_TRUE(g.Data().floatPlots.empty());
}

TEST(LFGraph, ErrorsReachTheCallerAndAddNothing) {
    clsMultiLFGraph g;
    AddBars(g, "Catch");
    mivo::Array1<double> many(151, 1.0);
    mivo::Array2<double> manyPairs(151, 2, 1.0);
    struct Row {
        const char* what;
        std::function<void()> call;
        int32_t error;
    };
    const Row rows[] = {
        {"151 line points", [&] { g.AddLinePlot(151, many, many, ""); }, 9},
        {"151 bars", [&] { g.AddFloatPlot(151, many, manyPairs, ""); }, 9},
        {"x of one element",
         [&] {
             g.AddFloatPlot(1, Values({5}), Pairs({{1, 2}}), "");
         },
         9},
        {"fewer points than asked",
         [&] {
             g.AddLinePlot(5, Values({1, 2}), Values({1, 2}), "");
         },
         9},
    };
    for (const Row& r : rows) EXPECT_EQ(ErrorNumberOf(r.call), r.error) << r.what;
    EXPECT_EQ(g.Data().floatPlots.size(), 1u);
    EXPECT_TRUE(g.Data().linePlots.empty());
    EXPECT_EQ(g.Data().barWidth, 10);

    for (int k = 2; k <= 52; ++k) AddBars(g, "Catch");
    EXPECT_EQ(ErrorNumberOf([&] { AddBars(g, "one too many"); }), 9);
    EXPECT_EQ(g.Data().floatPlots.size(), 52u);

    clsMultiLFGraph noBars;
    noBars.AddLinePlot(2, Values({1, 2}), Values({1, 2}), "");
    EXPECT_EQ(ErrorNumberOf([&] { noBars.ShowGraph(); }), mivo::rt::InvalidCall);
    EXPECT_FALSE(noBars.Visible());
}

TEST(LFGraph, ASingleBarStillGivesDrawableAxes) {
    clsMultiLFGraph g;
    g.AddFloatPlot(1, Values({5, 6}), Pairs({{0, 0}}), "");
    g.ShowGraph();
    const graphing::LFAxes a = *g.Data().axes;
    EXPECT_LT(a.xMin, a.xMax);
    EXPECT_LT(a.yMin, a.yMax);
    g.View()->grab();
    EXPECT_TRUE(g.View()->LastLayout().drawn);
    g.CloseGraph();
}

}  // namespace
