// The contour window's data and steps without a window: loading the grid,
// the drawing, the path store with its cutting at the axes, markers and the
// mapping of data points to page fractions.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "ContourPageLayout.h"
#include "ContourPlotData.h"
#include "GridFixtures.h"

namespace {

using graphing::ContourPlotData;
using graphing_test::ErrorNumberOf;
using graphing_test::Sample;

// Room for the rounding of worked-out values such as 0.15 + 0.75 * 0.2, far below any difference
// these tests look for.
constexpr double kExact = 1e-12;
// Raised when a path line or a marker is passed while there is no drawing yet, that is, before
// Build.
constexpr int32_t kGraphDescNotValid = mivo::vbObjectError + 2941;

// x 0..10 (11 points), y 0..20 (5 points), z = x + y: axes 0..10 and 0..20.
ContourPlotData Loaded(int32_t contours = 10) {
    // Steps are 1 in x and 5 in y. z runs from 0 to 30, so the default of 10 contours puts the
    // levels a whole 3 apart. The plot comes back loaded but not built, and tests of a missing
    // drawing rely on that.
    ContourPlotData d;
    const auto s = Sample(0, 10, 11, 0, 20, 5, [](double x, double y) { return x + y; });
    d.LoadContourPlot(s.x, s.y, s.z, contours, 1, 0, 2, ContourLines, "Contour Plot");
    return d;
}

TEST(ContourPlotData, PageNameIsTheFirstSixAndLastFiveCharacters) {
    ContourPlotData d;
    d.SetTitles("ABCDEFGHIJKL", OffWhite, OffWhite, false, false, "K", "r");
    EXPECT_EQ(d.pageName, "ABCDEFHIJKL");  // characters 1-6 and 8-12
    d.SetTitles("Negative Likelihood Function", OffWhite, OffWhite, false, false, "K", "r");
    // "Negati" and "ction" joined; the characters between them are dropped.
    EXPECT_EQ(d.pageName, "Negatiction");
    d.SetTitles("abc", OffWhite, OffWhite, false, false, "", "");
    // With fewer than five characters both pieces are the whole name, so it appears twice.
    EXPECT_EQ(d.pageName, "abcabc");
}

TEST(ContourPlotData, LoadsTheGridFromTheAxisEndsAndDefaultColours) {
    ContourPlotData d;
    auto s = Sample(1, 3, 5, -2, 2, 3, [](double x, double y) { return x * 10 + y; });
    s.x(2) = 99;  // only the ends are read
    d.LoadContourPlot(s.x, s.y, s.z, 12, 1, 1, 2, ContourLines, "Name");
    EXPECT_EQ(d.grid.nX, 5);
    EXPECT_EQ(d.grid.nY, 3);
    // The steps come from the ends and the counts: (3 - 1) / 4 = 0.5 here and (2 - -2) / 2 = 2 for
    // y. The 99 put inside the x array must not show up in them.
    EXPECT_NEAR(d.grid.dx, 0.5, kExact);
    EXPECT_NEAR(d.grid.dy, 2.0, kExact);
    EXPECT_EQ(d.grid.z(4, 1), s.z(4, 1));  // not transposed
    // x = 1.5 and y = 2 give z = 17. A grid with its indices swapped would hold the value of (3,
    // 2) here, which is 20.
    EXPECT_EQ(d.grid.z(2, 3), s.z(2, 3));
    EXPECT_EQ(d.numContours, 12);
    // The colour table has one entry more than there are contours.
    EXPECT_EQ(d.colours.UBound(), 13);
    // Ten default colours, after which the table starts over: contours 11 and 12 are Blue and Grey
    // again.
    const GrColor expected[] = {Blue,      Grey,     red,   Green, Brown, lightred,
                                palegreen, PaleBlue, BLACK, white, Blue,  Grey};
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(d.colours(k), expected[k - 1]) << k;
    EXPECT_EQ(d.labelFlags(1), 1);
    EXPECT_TRUE(d.labelsOn);
    EXPECT_EQ(d.dataSetName, "Name");
}

TEST(ContourPlotData, LoadErrorsLeaveTheObjectAsItWas) {
    // Starts from a good plot of 11 x points and 10 contours. The arrays below have 3 points or
    // fewer, so a load that fails halfway would show in nX.
    ContourPlotData d = Loaded();
    const auto good = Sample(0, 1, 3, 0, 1, 3, [](double x, double y) { return x + y; });
    const auto one = Sample(0, 1, 3, 0, 1, 3, [](double, double) { return 1.0; });
    mivo::Array1<double> single(1, 5.0), empty;
    mivo::Array2<double> small(2, 3);
    mivo::Array2<double> withNaN = good.z;
    // The NaN sits in the middle of the 3 by 3 grid, so a check of the corners or edges alone
    // would miss it.
    withNaN(2, 2) = std::nan("");

    struct Row {
        const char* what;
        // Each call works on the same d, so every row also starts from what the failed loads
        // before it left behind.
        std::function<void()> load;
        int32_t error;
    };
    // Error 9 is a subscript out of range, for a count of 0 or an array that is too small; 6 is an
    // overflow, for a single point, whose step would be 0 / 0, and for a NaN.
    const Row rows[] = {
        {"no contours",
         [&] { d.LoadContourPlot(good.x, good.y, good.z, 0, 0, 0, 0, ContourLines, ""); }, 9},
        {"one x point",
         [&] { d.LoadContourPlot(single, good.y, one.z, 10, 0, 0, 0, ContourLines, ""); }, 6},
        {"no y points",
         [&] { d.LoadContourPlot(good.x, empty, good.z, 10, 0, 0, 0, ContourLines, ""); }, 9},
        {"z too small",
         [&] { d.LoadContourPlot(good.x, good.y, small, 10, 0, 0, 0, ContourLines, ""); }, 9},
        {"z not finite",
         [&] { d.LoadContourPlot(good.x, good.y, withNaN, 10, 0, 0, 0, ContourLines, ""); }, 6},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ErrorNumberOf(r.load), r.error) << r.what;
        EXPECT_EQ(d.grid.nX, 11) << r.what;
        EXPECT_EQ(d.numContours, 10) << r.what;
    }
}

TEST(ContourPlotData, ColoursOnlyWithinTheTable) {
    ContourPlotData d;
    // A missing table is reported by the return value; nothing is raised.
    EXPECT_FALSE(d.SetColour(1, YELLOW));  // no table yet
    d = Loaded(10);
    EXPECT_TRUE(d.SetColour(1, YELLOW));
    EXPECT_TRUE(d.SetColour(11, YELLOW));  // n + 1
    EXPECT_FALSE(d.SetColour(12, YELLOW));
    EXPECT_FALSE(d.SetColour(0, YELLOW));
    EXPECT_EQ(d.colours(1), YELLOW);
    // A new plot brings the defaults back.
    const auto s = Sample(0, 1, 3, 0, 1, 3, [](double x, double y) { return x + y; });
    d.LoadContourPlot(s.x, s.y, s.z, 10, 1, 0, 2, ContourLines, "");
    EXPECT_EQ(d.colours(1), Blue);
}

TEST(ContourPlotData, LabelsOnlyWhenAskedForOnLevelsWithLines) {
    ContourPlotData plain = Loaded(10);
    // The levels have lines here as well; what keeps the labels away is the 0 that Loaded passes
    // where the load below passes 1.
    plain.Build(true, false);
    EXPECT_TRUE(graphing::LayoutContourPage(plain, 800, 600).contourLabels.empty());

    ContourPlotData d;
    const auto s = Sample(0, 10, 11, 0, 20, 5, [](double x, double y) { return x + y; });
    d.LoadContourPlot(s.x, s.y, s.z, 10, 1, 1, 2, ContourLines, "");
    // The layout is made from the drawing, so Build comes before LayoutContourPage.
    d.Build(true, false);
    const graphing::ContourPageLayout L = graphing::LayoutContourPage(d, 800, 600);
    // Levels 3, 6, ..., 27 have lines; level 0 (the lowest value) has none.
    ASSERT_EQ(L.contourLabels.size(), 9u);
    EXPECT_EQ(L.contourLabels[0].text, "3");
    EXPECT_EQ(L.contourLabels[8].text, "27");
    for (const auto& label : L.contourLabels) EXPECT_TRUE(L.plot.Contains(label.at));
}

TEST(ContourPlotData, DrawingHasEvenLevelsAxesAndColours) {
    ContourPlotData d = Loaded(10);
    // The colour is set before Build, which hands it to the drawing. The table counts from 1 and
    // the contours from 0, so entry 2 colours contours[1].
    d.SetColour(2, Magenta);
    d.Build(true, false);
    ASSERT_TRUE(d.drawing);
    // z = x + y runs from 0 to 30: levels 0, 3, ..., 27.
    ASSERT_EQ(d.drawing->contours.size(), 10u);
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(d.drawing->contours[k].level, 3.0 * k, kExact);
    EXPECT_EQ(d.drawing->contours[1].colour, Magenta);
    // z equals 0 at the corner (0, 0) alone, so there is nothing to join into a line. Level 15
    // crosses the middle of the grid.
    EXPECT_TRUE(d.drawing->contours[0].segments.empty());  // the lowest value itself
    EXPECT_FALSE(d.drawing->contours[5].segments.empty());
    EXPECT_EQ(d.drawing->xAxis.min, 0);
    EXPECT_EQ(d.drawing->xAxis.max, 10);
    EXPECT_EQ(d.drawing->yAxis.max, 20);
    // A raised drawing starts halfway: (0 + 30) / 2 = 15, step 1.5.
    d.Build(false, true);
    EXPECT_NEAR(d.drawing->contours[0].level, 15.0, kExact);
    EXPECT_NEAR(d.drawing->contours[1].level, 16.5, kExact);
}

TEST(ContourPlotData, DrawingWithoutAGridFailsAndChangesNothing) {
    ContourPlotData d;
    EXPECT_NE(ErrorNumberOf([&] { d.Build(true, false); }), 0);
    EXPECT_FALSE(d.drawing);
}

TEST(ContourPlotData, PageFractionsOfThePlotArea) {
    ContourPlotData d = Loaded();
    d.Build(true, false);
    struct Row {
        double x, y, fx, fy;
    };
    // xN = 0.15 + 0.75 (x - 0) / 10, yN = 0.1 + 0.75 (1 - y / 20).
    const Row rows[] = {
        {0, 0, 0.15, 0.85},   {10, 20, 0.9, 0.1},     {5, 10, 0.525, 0.475},
        {2, 15, 0.3, 0.2875}, {-10, 40, -0.6, -0.65},  // outside the axes the mapping runs on
    };
    for (const Row& r : rows) {
        // Page y runs downwards, so y = 0 lies at 0.85 and y = 20 at 0.1. For (2, 15): 0.15 + 0.75
        // * 0.2 = 0.3 and 0.1 + 0.75 * 0.25 = 0.2875.
        const graphing::PagePoint p = d.PageFraction(r.x, r.y);
        EXPECT_NEAR(p.x, r.fx, kExact) << r.x;
        EXPECT_NEAR(p.y, r.fy, kExact) << r.y;
    }
}

TEST(ContourPlotData, PathLinesAreCutAtTheAxesAndKeptAsPassed) {
    ContourPlotData d = Loaded();
    d.EnablePath(10, LightCyan, PenSolid, 1);
    d.Build(true, false);
    struct Row {
        graphing::Segment in;
        bool shown;
        graphing::Segment out;
    };
    // Axes x 0..10, y 0..20 (the cutting itself has its own table).
    const Row rows[] = {
        {{1, 2, 3, 4}, true, {1, 2, 3, 4}},
        // y = 2x + 5: cut where it leaves at the top, not bent into a corner.
        {{5, 15, 15, 35}, true, {5, 15, 7.5, 20}},
        {{12, -1, 11, 30}, false, {}},  // wholly right of the plot
        {{0, 20, 10, 0}, true, {0, 20, 10, 0}},
    };
    int32_t n = 0;
    for (const Row& r : rows) {
        d.AddPathLine(r.in);
        ++n;
        // Lines are numbered from 1 in the order they were added.
        const graphing::PathLine& line = d.lines(n);
        EXPECT_EQ(line.visible, r.shown) << n;
        EXPECT_EQ(line.stored.x2, r.in.x2);  // recorded as passed
        EXPECT_EQ(line.stored.y2, r.in.y2);
        // A line outside the axes has no part to compare.
        if (!r.shown) continue;
        // For the second row, 2x + 5 = 20 gives x = 7.5. Limiting each coordinate by itself would
        // end the line at (10, 20) and change its slope.
        EXPECT_NEAR(line.shown.x1, r.out.x1, kExact) << n;
        EXPECT_NEAR(line.shown.y1, r.out.y1, kExact) << n;
        EXPECT_NEAR(line.shown.x2, r.out.x2, kExact) << n;
        EXPECT_NEAR(line.shown.y2, r.out.y2, kExact) << n;
    }
    // Four lines were added, one of them hidden, so the next place is 5 and not 4.
    EXPECT_EQ(d.nextLine, 5);  // a line outside takes its place as well
    // The page draws the shown parts only.
    const graphing::ContourPageLayout L = graphing::LayoutContourPage(d, 800, 600);
    EXPECT_EQ(L.path.lines.size(), 3u);
}

TEST(ContourPlotData, PathFailures) {
    ContourPlotData d = Loaded();
    // Room for a single line, so that the second good one below overflows the store.
    d.EnablePath(1, LightCyan, PenSolid, 1);
    const graphing::Segment s{1, 2, 3, 4};
    EXPECT_EQ(ErrorNumberOf([&] { d.AddPathLine(s); }), kGraphDescNotValid);
    d.Build(true, false);
    EXPECT_EQ(ErrorNumberOf([&] { d.AddPathLine({std::nan(""), 2, 3, 4}); }), mivo::rt::Overflow);
    // The refused NaN line took no place; otherwise the next line would not fit.
    EXPECT_EQ(d.nextLine, 1);
    d.AddPathLine(s);
    EXPECT_EQ(ErrorNumberOf([&] { d.AddPathLine(s); }), mivo::rt::SubscriptOutOfRange);
}

TEST(ContourPlotData, AFirstDrawingStartsThePathAgainAndARedrawKeepsIt) {
    ContourPlotData d = Loaded();
    d.EnablePath(5, LightCyan, PenSolid, 1);
    d.AddMarker(ShapeCircle, YELLOW, 2);
    d.AddMarker(ShapeSquare, LightMagenta, 2);
    d.Build(true, false);
    d.AddPathLine({-3, 1, 2, 2});
    d.AddPathLine({1, 2, 3, 4});
    double w = 0.02;
    // Marker 1 is never placed, so the redraw has one marker to bring back and one to leave
    // hidden.
    d.PlaceMarker(w, 2, 5, 10);

    // With false as the first argument the path and the placed markers survive, and the lines are
    // cut at the axes again from their stored ends.
    d.Build(false, true);  // a right-click redraw
    EXPECT_EQ(d.nextLine, 3);
    EXPECT_TRUE(d.lines(1).visible);
    EXPECT_EQ(d.lines(1).stored.x1, -3);  // the store keeps what was passed
    EXPECT_EQ(d.lines(1).shown.x1, 0);
    EXPECT_FALSE(d.lines(3).visible);
    EXPECT_FALSE(d.markers[0].visible);
    EXPECT_TRUE(d.markers[1].visible);  // shown again where it was
    EXPECT_EQ(d.markers[1].x, 5);

    d.Build(true, false);  // a new window
    EXPECT_EQ(d.nextLine, 1);
    EXPECT_FALSE(d.lines(1).visible);
    EXPECT_FALSE(d.markers[1].visible);
}

TEST(ContourPlotData, MarkersHalveTheWidthAndCentreOnThePoint) {
    ContourPlotData d = Loaded();
    d.AddMarker(ShapeCircle, YELLOW, 2);
    d.Build(true, false);
    double w = 0.02;
    d.PlaceMarker(w, 1, 2, 15);
    // The width is passed by reference and comes back halved, so a caller reusing the variable for
    // another marker would get a smaller one each time.
    EXPECT_EQ(w, 0.01);  // written back
    EXPECT_EQ(d.markers[0].halfWidth, 0.01);

    const graphing::ContourPageLayout L = graphing::LayoutContourPage(d, 800, 600);
    ASSERT_EQ(L.markers.size(), 1u);
    // (2, 15) is at page fractions (0.3, 0.2875): pixels (240, 172.5); the box
    // reaches 0.01 of the page to each side, 8 by 6 pixels.
    EXPECT_NEAR(L.markers[0].box.Centre().x, 240, kExact);
    EXPECT_NEAR(L.markers[0].box.Centre().y, 172.5, kExact);
    // The half width is a fraction of the page in both directions: 2 * 0.01 * 800 = 16 across and
    // 2 * 0.01 * 600 = 12 down, so the box is not square on this page.
    EXPECT_NEAR(L.markers[0].box.right - L.markers[0].box.left, 16, kExact);
    EXPECT_NEAR(L.markers[0].box.bottom - L.markers[0].box.top, 12, kExact);
}

// A marker is drawn where its point lies within the axes, on them included;
// a start outside the ranges is not drawn over the axes or beyond them.
TEST(ContourPlotData, MarkersOffTheAxesAreNotDrawn) {
    ContourPlotData d = Loaded();
    const double points[][2] = {{5, 10}, {0, 20}, {5, -0.5}, {10.5, 10}, {-1, 25}};
    for (size_t k = 0; k < std::size(points); ++k) d.AddMarker(ShapeCircle, YELLOW, 2);
    d.Build(true, false);
    for (size_t k = 0; k < std::size(points); ++k) {
        // A fresh width for each marker, since PlaceMarker halves the one it is given.
        double w = 0.02;
        // Placing a marker outside the axes raises nothing; the layout leaves it out.
        d.PlaceMarker(w, static_cast<int32_t>(k + 1), points[k][0], points[k][1]);
    }
    const graphing::ContourPageLayout L = graphing::LayoutContourPage(d, 800, 600);
    std::vector<int32_t> drawn;
    for (const auto& m : L.markers) {
        drawn.push_back(m.number);
        // Marker 2 sits exactly on a corner of the plot, where rounding could put its centre a
        // hair outside, hence the tolerance.
        EXPECT_TRUE(L.plot.Contains(m.box.Centre(), kExact)) << m.number;
    }
    // The last three points lie below, to the right, and both left of and above the axes.
    EXPECT_EQ(drawn, (std::vector<int32_t>{1, 2}));
}

TEST(ContourPlotData, MarkerFailuresLeaveTheWidthAlone) {
    ContourPlotData d = Loaded();
    d.AddMarker(ShapeCircle, YELLOW, 2);
    double w = 0.02;
    EXPECT_EQ(ErrorNumberOf([&] { d.PlaceMarker(w, 1, 1, 1); }), kGraphDescNotValid);
    d.Build(true, false);
    d.AddMarker(ShapeSquare, BLACK, 2);  // defined after the drawing: not drawn
    // Numbers start at 1, so 0 is none; 2 was added after Build and has to wait for the next one;
    // 3 was never defined.
    for (int32_t no : {0, 2, 3})
        EXPECT_EQ(ErrorNumberOf([&] { d.PlaceMarker(w, no, 1, 1); }), mivo::rt::SubscriptOutOfRange)
            << no;
    // The width is halved only once the call can succeed, so a caller may try again with the same
    // variable.
    EXPECT_EQ(w, 0.02);
}

TEST(ContourPlotData, DiscardEmptiesGridTableAndPath) {
    ContourPlotData d = Loaded();
    d.EnablePath(5, LightCyan, PenSolid, 1);
    d.AddMarker(ShapeCircle, YELLOW, 2);
    d.Build(true, false);
    d.Discard();
    EXPECT_TRUE(d.grid.Empty());
    EXPECT_FALSE(d.drawing);
    EXPECT_EQ(d.lines.Count(), 0);
    EXPECT_TRUE(d.markers.empty());
    // The colour table is gone too, as in an object that was never loaded.
    EXPECT_FALSE(d.SetColour(1, YELLOW));
}

}  // namespace
