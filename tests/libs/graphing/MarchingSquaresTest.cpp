// Contours traced on fields whose contours are known in closed form: a cone
// (circles), a plane (straight lines), saddles; and the even levels.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "ContourLevels.h"
#include "GridFixtures.h"
#include "MarchingSquares.h"

namespace {

using graphing::Segment;
using graphing_test::SampleGrid;

constexpr double kExact = 1e-12;  // linear interpolation of a linear field is exact

// How often each endpoint occurs: a closed contour uses every one twice.
std::map<std::pair<double, double>, int> EndpointUse(const std::vector<Segment>& s) {
    std::map<std::pair<double, double>, int> use;
    for (const Segment& g : s) {
        ++use[{g.x1, g.y1}];
        ++use[{g.x2, g.y2}];
    }
    return use;
}

// Chains of segments joined at shared endpoints.
std::vector<std::vector<Segment>> Chains(const std::vector<Segment>& s) {
    std::vector<int> parent(s.size());
    for (size_t i = 0; i < s.size(); ++i) parent[i] = static_cast<int>(i);
    auto find = [&](int i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    std::map<std::pair<double, double>, int> firstAt;
    for (size_t i = 0; i < s.size(); ++i)
        for (auto p : {std::pair{s[i].x1, s[i].y1}, std::pair{s[i].x2, s[i].y2}}) {
            auto [it, fresh] = firstAt.emplace(p, static_cast<int>(i));
            if (!fresh) parent[find(static_cast<int>(i))] = find(it->second);
        }
    std::map<int, std::vector<Segment>> byRoot;
    for (size_t i = 0; i < s.size(); ++i) byRoot[find(static_cast<int>(i))].push_back(s[i]);
    std::vector<std::vector<Segment>> out;
    for (auto& [root, chain] : byRoot) out.push_back(chain);
    return out;
}

TEST(MarchingSquares, ConeGivesClosedCirclesOnTheirRadius) {
    // f = sqrt(x^2 + y^2) on [-1, 1]^2, spacing h = 0.05.
    constexpr double h = 0.05;
    const graphing::ContourGrid g =
        SampleGrid(-1, 1, 41, -1, 1, 41, [](double x, double y) { return std::hypot(x, y); });
    for (double r : {0.3, 0.5, 0.8}) {
        SCOPED_TRACE(r);
        // Error bounds: an endpoint interpolates f linearly along an edge
        // whose distance from the centre is at least r - h, so it is off by
        // at most h^2 / (8 (r - h)); a chord of length up to h sqrt(2) bows
        // h^2 / (4 r) away from the circle at its middle.
        const double endTol = h * h / (8 * (r - h));
        const double midTol = endTol + h * h / (4 * r);
        const std::vector<Segment> s = graphing::TraceContour(g, r);
        ASSERT_FALSE(s.empty());
        double length = 0;
        std::set<int> sectors;  // 10-degree sectors reached by segment middles
        for (const Segment& seg : s) {
            EXPECT_NEAR(std::hypot(seg.x1, seg.y1), r, endTol);
            EXPECT_NEAR(std::hypot(seg.x2, seg.y2), r, endTol);
            const double mx = (seg.x1 + seg.x2) / 2, my = (seg.y1 + seg.y2) / 2;
            EXPECT_NEAR(std::hypot(mx, my), r, midTol);
            length += std::hypot(seg.x2 - seg.x1, seg.y2 - seg.y1);
            sectors.insert(static_cast<int>(
                std::floor((std::atan2(my, mx) + std::numbers::pi) / (std::numbers::pi / 18))));
        }
        for (const auto& [point, uses] : EndpointUse(s)) EXPECT_EQ(uses, 2);
        EXPECT_EQ(Chains(s).size(), 1u);
        EXPECT_EQ(sectors.size(), 36u);
        // An inscribed polygon falls short of the circumference 2 pi r by far less than 1%.
        EXPECT_NEAR(length, 2 * std::numbers::pi * r, 0.01 * 2 * std::numbers::pi * r);
    }
}

TEST(MarchingSquares, PlaneGivesOneStraightLineFromEdgeToEdge) {
    // f = 2x + 3y - 1 on [0, 1] x [0, 2]; the level 2 is the line 2x + 3y = 3.
    const graphing::ContourGrid g =
        SampleGrid(0, 1, 11, 0, 2, 7, [](double x, double y) { return 2 * x + 3 * y - 1; });
    const std::vector<Segment> s = graphing::TraceContour(g, 2.0);
    ASSERT_FALSE(s.empty());
    for (const Segment& seg : s) {
        EXPECT_NEAR(2 * seg.x1 + 3 * seg.y1, 3.0, kExact);
        EXPECT_NEAR(2 * seg.x2 + 3 * seg.y2, 3.0, kExact);
    }
    ASSERT_EQ(Chains(s).size(), 1u);
    int ends = 0;
    for (const auto& [point, uses] : EndpointUse(s)) {
        EXPECT_LE(uses, 2);
        if (uses == 1) {
            ++ends;
            // The ends lie on the border: x = 0 at y = 1, and y = 1/3 at x = 1.
            const bool onBorder =
                std::fabs(point.first) < kExact || std::fabs(point.first - 1) < kExact;
            EXPECT_TRUE(onBorder) << point.first << "," << point.second;
        }
    }
    EXPECT_EQ(ends, 2);
}

TEST(MarchingSquares, GridOrientationIsZOfXiYj) {
    // Only x varies: z(i, j) = x(i). On 5 x-points by 3 y-points the level 2.5
    // is the vertical line x = 2.5 from y = 10 to 12; read the other way round
    // the grid would not even have the shape.
    const graphing::ContourGrid g =
        SampleGrid(0, 4, 5, 10, 12, 3, [](double x, double) { return x; });
    const std::vector<Segment> s = graphing::TraceContour(g, 2.5);
    ASSERT_EQ(s.size(), 2u);
    for (const Segment& seg : s) {
        EXPECT_NEAR(seg.x1, 2.5, kExact);
        EXPECT_NEAR(seg.x2, 2.5, kExact);
    }
    // A square grid of an asymmetric plane, where a transposed read would fit:
    // f = x + 10y, level 7, points on x + 10y = 7.
    const graphing::ContourGrid sq =
        SampleGrid(0, 4, 5, 0, 1, 5, [](double x, double y) { return x + 10 * y; });
    const std::vector<Segment> t = graphing::TraceContour(sq, 7.0);
    ASSERT_FALSE(t.empty());
    for (const Segment& seg : t) {
        EXPECT_NEAR(seg.x1 + 10 * seg.y1, 7.0, kExact);
        EXPECT_NEAR(seg.x2 + 10 * seg.y2, 7.0, kExact);
    }
}

TEST(MarchingSquares, SaddleCellFollowsTheMeanOfItsCorners) {
    // Corners 1 at lower left and upper right, -1 at the other two; mean 0.
    mivo::Array1<double> x(2), y(2);
    x(1) = 0, x(2) = 1, y(1) = 0, y(2) = 1;
    mivo::Array2<double> z(2, 2);
    z(1, 1) = 1, z(2, 2) = 1, z(2, 1) = -1, z(1, 2) = -1;
    const graphing::ContourGrid g = graphing::MakeContourGrid(x, y, z);

    // Each segment cuts off one corner: both its ends lie on the two edges
    // at that corner, a quarter of the way along (interpolating 1 to -1 at +-0.5).
    auto cutsOff = [](const Segment& s, double cx, double cy) {
        auto near = [&](double px, double py) {
            return std::fabs(px - cx) <= 0.5 + kExact && std::fabs(py - cy) <= 0.5 + kExact;
        };
        return near(s.x1, s.y1) && near(s.x2, s.y2);
    };
    // Level -0.5: the mean is above, so the corners at 1 stay joined and the
    // two at -1 (lower right, upper left) are cut off.
    const std::vector<Segment> below = graphing::TraceContour(g, -0.5);
    ASSERT_EQ(below.size(), 2u);
    EXPECT_TRUE(cutsOff(below[0], 1, 0) || cutsOff(below[0], 0, 1));
    EXPECT_TRUE(cutsOff(below[1], 1, 0) || cutsOff(below[1], 0, 1));
    EXPECT_FALSE(cutsOff(below[0], 1, 0) && cutsOff(below[1], 1, 0));
    // Level 0.5: the mean is below, so the corners at 1 are cut off.
    const std::vector<Segment> above = graphing::TraceContour(g, 0.5);
    ASSERT_EQ(above.size(), 2u);
    EXPECT_TRUE(cutsOff(above[0], 0, 0) || cutsOff(above[0], 1, 1));
    EXPECT_TRUE(cutsOff(above[1], 0, 0) || cutsOff(above[1], 1, 1));
    EXPECT_FALSE(cutsOff(above[0], 0, 0) && cutsOff(above[1], 0, 0));
}

TEST(MarchingSquares, SaddleFieldKeepsTheTwoBranchesApart) {
    // f = xy on [-1, 1]^2 with 10 points a side, so the origin is the middle
    // of a cell whose corners are +-h^2/4 (h = 2/9): a saddle at the level
    // 0.005. xy = 0.005 has one branch in the first quadrant and one in the
    // third; f is linear along every grid edge, so the crossings are exact.
    const graphing::ContourGrid g =
        SampleGrid(-1, 1, 10, -1, 1, 10, [](double x, double y) { return x * y; });
    const std::vector<Segment> s = graphing::TraceContour(g, 0.005);
    const auto chains = Chains(s);
    ASSERT_EQ(chains.size(), 2u);
    for (const auto& chain : chains) {
        const double sign = chain.front().x1 > 0 ? 1 : -1;
        for (const Segment& seg : chain) {
            EXPECT_GT(sign * seg.x1, 0);
            EXPECT_GT(sign * seg.y1, 0);
            EXPECT_GT(sign * seg.x2, 0);
            EXPECT_GT(sign * seg.y2, 0);
            EXPECT_NEAR(seg.x1 * seg.y1, 0.005, kExact);
            EXPECT_NEAR(seg.x2 * seg.y2, 0.005, kExact);
        }
    }
    for (const auto& [point, uses] : EndpointUse(s)) EXPECT_LE(uses, 2);
}

TEST(MarchingSquares, GranularitySplitsCellsAndStaysOnALinearField) {
    const graphing::ContourGrid g =
        SampleGrid(0, 1, 11, 0, 2, 7, [](double x, double y) { return 2 * x + 3 * y - 1; });
    const size_t plain = graphing::TraceContour(g, 2.0, 1).size();
    const std::vector<Segment> fine = graphing::TraceContour(g, 2.0, 3);
    EXPECT_GT(fine.size(), 2 * plain);
    for (const Segment& seg : fine) EXPECT_NEAR(2 * seg.x1 + 3 * seg.y1, 3.0, kExact);
    EXPECT_EQ(Chains(fine).size(), 1u);
    // Out-of-range values are taken to the nearest allowed one.
    EXPECT_EQ(graphing::TraceContour(g, 2.0, 0).size(), plain);
    EXPECT_EQ(graphing::TraceContour(g, 2.0, 1000).size(),
              graphing::TraceContour(g, 2.0, graphing::kMaxGranularity).size());
}

TEST(MarchingSquares, NothingAtTheLowestValueOrOutsideTheRange) {
    const graphing::ContourGrid g =
        SampleGrid(-1, 1, 11, -1, 1, 11, [](double x, double y) { return x * x + y * y; });
    EXPECT_TRUE(graphing::TraceContour(g, 0.0).empty());  // the minimum, level 1 of a drawing
    EXPECT_TRUE(graphing::TraceContour(g, -1.0).empty());
    EXPECT_TRUE(graphing::TraceContour(g, 3.0).empty());
    const graphing::ContourGrid flat =
        SampleGrid(0, 1, 3, 0, 1, 3, [](double, double) { return 4; });
    EXPECT_TRUE(graphing::TraceContour(flat, 4.0).empty());
}

TEST(ContourLevels, EvenlySpacedFromTheLowestValue) {
    const std::vector<double> l = graphing::EvenLevels({0, 100}, 10);
    ASSERT_EQ(l.size(), 10u);
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(l[k], 10.0 * k, kExact);
    EXPECT_TRUE(graphing::EvenLevels({0, 100}, 0).empty());
    const std::vector<double> flat = graphing::EvenLevels({5, 5}, 3);
    EXPECT_EQ(flat, (std::vector<double>{5, 5, 5}));
}

TEST(ContourLevels, RaisedRangeMovesTheLowestHalfwayUp) {
    const graphing::ContourGrid g =
        SampleGrid(0, 1, 3, 0, 1, 3, [](double x, double y) { return 3 + 2 * x + 2 * y; });
    const graphing::ZRange plain = graphing::NextLevelRange(std::nullopt, false, g);
    EXPECT_EQ(plain.zMin, 3);
    EXPECT_EQ(plain.zMax, 7);
    // A previous drawing's range, raised: (20 + 100) / 2.
    const graphing::ZRange raised = graphing::NextLevelRange(graphing::ZRange{20, 100}, true, g);
    EXPECT_EQ(raised.zMin, 60);
    EXPECT_EQ(raised.zMax, 100);
    // Raised with none before: the grid's range, raised.
    const graphing::ZRange first = graphing::NextLevelRange(std::nullopt, true, g);
    EXPECT_EQ(first.zMin, 5);
    EXPECT_EQ(first.zMax, 7);
    // Without the raise the previous range is not used.
    EXPECT_EQ(graphing::NextLevelRange(graphing::ZRange{20, 100}, false, g).zMin, 3);
}

}  // namespace
