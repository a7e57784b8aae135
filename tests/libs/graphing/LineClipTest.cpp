// Cutting a segment to a rectangle. Expected ends worked by hand on the box
// x 0..10, y 0..20 from the line through the two ends.
#include <gtest/gtest.h>

#include <optional>

#include "LineClip.h"

namespace {

using graphing::ClipBox;
using graphing::ClipSegment;
using graphing::Segment;

constexpr double kExact = 1e-12;  // room for the last bit of a cut end

TEST(ClipSegment, KeepsThePartInsideTheBox) {
    const ClipBox box{0, 10, 0, 20};
    struct Row {
        const char* what;
        Segment in;
        std::optional<Segment> out;
    };
    const Row rows[] = {
        {"inside", {1, 2, 3, 4}, Segment{1, 2, 3, 4}},
        {"on the edges", {0, 20, 10, 0}, Segment{0, 20, 10, 0}},
        {"along an edge", {0, 5, 0, 15}, Segment{0, 5, 0, 15}},
        {"a point inside", {4, 4, 4, 4}, Segment{4, 4, 4, 4}},
        // y = 5 + x: leaves at the right edge.
        {"leaving through one edge", {5, 10, 15, 20}, Segment{5, 10, 10, 15}},
        {"entering through one edge", {-5, 0, 5, 10}, Segment{0, 5, 5, 10}},
        // The ends keep their order when cut.
        {"leaving backwards", {15, 20, 5, 10}, Segment{10, 15, 5, 10}},
        // y = 2 + x, through the box from left to right.
        {"both ends outside, crossing", {-2, 0, 12, 14}, Segment{0, 2, 10, 12}},
        // y = 17.5 - 1.5 x: in at the left edge, out at the right.
        {"both ends outside, crossing steeply", {-5, 25, 15, -5}, Segment{0, 17.5, 10, 2.5}},
        {"vertical through", {5, -10, 5, 30}, Segment{5, 0, 5, 20}},
        {"horizontal through", {-10, 7, 30, 7}, Segment{0, 7, 10, 7}},
        // y = x + 25 passes above the top-left corner.
        {"both ends outside, missing past a corner", {-20, 5, 0, 25}, std::nullopt},
        {"both ends outside on one side", {11, 1, 15, 19}, std::nullopt},
        {"both ends below", {-5, -1, 15, -3}, std::nullopt},
        {"parallel outside", {-1, 0, -1, 20}, std::nullopt},
        {"a point outside", {11, 5, 11, 5}, std::nullopt},
        // y = 30 - x touches the box at its top-right corner only.
        {"touching a corner", {5, 25, 15, 15}, Segment{10, 20, 10, 20}},
        {"from a corner outwards", {10, 20, 12, 25}, Segment{10, 20, 10, 20}},
        {"from a corner inwards", {10, 20, 5, 10}, Segment{10, 20, 5, 10}},
        {"corner to corner from outside", {-1, -2, 11, 22}, Segment{0, 0, 10, 20}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::optional<Segment> got = ClipSegment(r.in, box);
        ASSERT_EQ(got.has_value(), r.out.has_value());
        if (!got) continue;
        EXPECT_NEAR(got->x1, r.out->x1, kExact);
        EXPECT_NEAR(got->y1, r.out->y1, kExact);
        EXPECT_NEAR(got->x2, r.out->x2, kExact);
        EXPECT_NEAR(got->y2, r.out->y2, kExact);
        EXPECT_TRUE(box.Contains(got->x1, got->y1) && box.Contains(got->x2, got->y2));
    }
}

TEST(ClipSegment, EndsInsideComeBackExactlyAndCutEndsNeverLeaveTheBox) {
    // A box with ends that are no binary fractions: a cut end's other
    // coordinate, x1 + t·dx, can miss the box by its last bit.
    const ClipBox box{0.05, 1.5, 100, 600};
    const Segment s{0.1 + 1e-9, 123.456789, 7.3, 1e6 / 3};
    const std::optional<Segment> got = ClipSegment(s, box);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->x1, s.x1);
    EXPECT_EQ(got->y1, s.y1);
    EXPECT_TRUE(box.Contains(got->x2, got->y2));
    for (double k = 1; k < 200; ++k) {
        const std::optional<Segment> c = ClipSegment({-k / 7, 350 + k, 3 + k / 3, 90 - k}, box);
        if (c) {
            EXPECT_TRUE(box.Contains(c->x1, c->y1) && box.Contains(c->x2, c->y2)) << k;
        }
    }
}

TEST(ClipSegment, EndsAtTheLimitsOfTheDoubleRange) {
    // Their differences overflow; the cut is the one of the halved segment.
    const ClipBox box{0, 10, 0, 20};
    const std::optional<Segment> across = ClipSegment({-1.5e308, 5, 1.5e308, 5}, box);
    ASSERT_TRUE(across);
    EXPECT_NEAR(across->x1, 0, kExact);
    EXPECT_NEAR(across->x2, 10, kExact);
    EXPECT_EQ(across->y1, 5);
    EXPECT_FALSE(ClipSegment({-1.5e308, -1.5e308, 1.5e308, -1.4e308}, box));
}

}  // namespace
