// Rounding, order of magnitude, the contour axes' tick and label rules and
// the floating-bar graph's tick spacing. Expected values are worked by hand
// from the rules: RoundTo(x, n) = Int(x * 10^n + 0.5) / 10^n; labels take 0
// decimals over a range above 10, else |OrderOfMagnitude(range)| + 1.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "AxisScale.h"
#include "ContourPageLayout.h"
#include "GridFixtures.h"
#include "TicksAndScales.h"
#include "modMaths.h"

namespace {

constexpr double kExact = 1e-12;  // room for the last bit of a decimal fraction

TEST(RoundTo, RoundsHalfUpAtTheGivenDecimal) {
    struct Row {
        double x;
        int n;
        double expected;
    };
    const Row rows[] = {
        {1.234564, 5, 1.23456},  // 123456.4 + 0.5 rounds down
        {1.0000012, 5, 1.0},     // a sixth decimal is lost
        {0.125, 2, 0.13},        // 12.5 + 0.5 = 13
        {-1.25, 1, -1.2},        // Int rounds down: -12.5 + 0.5 = -12
        {0.004, 2, 0.0},         // the tick of a range of 0.04
        {0.95, 2, 0.95},
    };
    for (const Row& r : rows) EXPECT_NEAR(modMaths::RoundTo(r.x, r.n), r.expected, kExact) << r.x;
}

TEST(RoundTo, LeavesValuesWithoutSuchDecimalsAloneInsteadOfOverflowing) {
    EXPECT_EQ(modMaths::RoundTo(1e300, 5), 1e300);
    EXPECT_EQ(modMaths::RoundTo(-1.7e308, 5), -1.7e308);
    EXPECT_EQ(modMaths::RoundTo(12345678901234567.0, 2), 12345678901234567.0);
}

TEST(OrderOfMagnitude, ExponentAndScaledValue) {
    struct Row {
        double x;
        int16_t e;
        double scaled;
    };
    const Row rows[] = {
        {5, 0, 5},
        {9.5, 1, 0.95},
        {95, 2, 0.95},
        {0.5, -1, 5},
        {0.05, -2, 5},
        {9, 0, 9},
        {10, 1, 1},
        {1, 0, 1},
        // The plain loop never ends on these two.
        {0, 0, 0},
        {-95, 2, -0.95},
        {-0.5, -1, -5},
    };
    for (const Row& r : rows) {
        double x = r.x;
        EXPECT_EQ(modMaths::OrderOfMagnitude(x), r.e) << r.x;
        EXPECT_NEAR(x, r.scaled, kExact) << r.x;
    }
}

TEST(OrderOfMagnitude, EndsOnTheExtremesAndRefusesInfinity) {
    double tiny = std::numeric_limits<double>::denorm_min();
    EXPECT_EQ(modMaths::OrderOfMagnitude(tiny), -324);
    double huge = std::numeric_limits<double>::max();
    EXPECT_EQ(modMaths::OrderOfMagnitude(huge), 308);
    double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(graphing_test::ErrorNumberOf([&] { modMaths::OrderOfMagnitude(inf); }),
              mivo::rt::Overflow);
}

TEST(ContourAxisScale, LimitsTicksAndLabelFormat) {
    struct Row {
        const char* what;
        double dataMin, dataMax;
        double min, max, tick;
        int decimals;
        bool scientific;
    };
    const Row rows[] = {
        {"range 2", 0, 2, 0, 2, 0.2, 1, false},
        {"range 9.5", 0, 9.5, 0, 9.5, 0.95, 2, false},
        {"range 10 is not above 10", 0, 10, 0, 10, 1, 2, false},
        {"range 50", 0, 50, 0, 50, 5, 0, false},
        {"range 0.05", 0, 0.05, 0, 0.05, 0.01, 3, false},
        {"reversed ends", 5, 2, 2, 5, 0.3, 1, false},
        // Ticks at 1.23456 + k / 10 need four decimals to read as themselves.
        {"six decimals rounded to five", 1.234564, 2.234564, 1.23456, 2.23456, 0.1, 4, false},
        // One decimal: 12000 is no 1E+04.
        {"reaches 20000", 0, 20000, 0, 20000, 2000, 1, true},
        {"only |max| decides", -20000, 5, -20000, 5, 2000.5, 0, false},
        // A tick rounding to 0 becomes the unrounded tenth: 0.04 / 10.
        {"tick rounds to 0", 1, 1.04, 1, 1.04, 0.004, 3, false},
        // Equal limits are spread by max(1, |v| / 10) to each side.
        {"zero range at 3", 3, 3, 2, 4, 0.2, 1, false},
        {"zero range at 0", 0, 0, -1, 1, 0.2, 1, false},
        {"zero range at -50", -50, -50, -55, -45, 1, 2, false},
        {"limits that round together", 1e-7, 3e-7, -1, 1, 0.2, 1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const graphing::AxisScale a = graphing::ContourAxisScale(r.dataMin, r.dataMax);
        EXPECT_NEAR(a.min, r.min, kExact);
        EXPECT_NEAR(a.max, r.max, kExact);
        EXPECT_NEAR(a.tick, r.tick, kExact);
        EXPECT_EQ(a.decimals, r.decimals);
        EXPECT_EQ(a.scientific, r.scientific);
        EXPECT_GT(a.tick, 0.0);
        EXPECT_GE(a.Ticks().size(), 2u);
    }
}

TEST(ContourAxisScale, TickMarksAndLabels) {
    const graphing::AxisScale a = graphing::ContourAxisScale(0, 2);
    const std::vector<double> t = a.Ticks();
    ASSERT_EQ(t.size(), 11u);
    EXPECT_NEAR(t.back(), 2.0, kExact);
    EXPECT_EQ(a.Label(t[0]), "0.0");
    EXPECT_EQ(a.Label(t[3]), "0.6");
    EXPECT_EQ(a.Label(t[10]), "2.0");

    // The fallback tick of 0.004 over 1..1.04 gives 11 marks as well.
    const graphing::AxisScale f = graphing::ContourAxisScale(1, 1.04);
    ASSERT_EQ(f.Ticks().size(), 11u);
    EXPECT_EQ(f.Label(f.Ticks()[1]), "1.004");

    const graphing::AxisScale s = graphing::ContourAxisScale(0, 20000);
    EXPECT_EQ(s.Label(20000), "2.0E+04");
    EXPECT_EQ(s.Label(0), "0.0E+00");
}

// Every tick's label reads as the tick's value, to a thousandth of the
// spacing, and the axis's end has its tick. Ticks by hand: min + k x tick,
// with the tick a tenth of the range rounded to two decimals.
TEST(ContourAxisScale, EveryTickLabelReadsAsItsValueAndTheEndHasItsTick) {
    struct Row {
        const char* what;
        double dataMin, dataMax;
        size_t ticks;
        const char *first, *second, *last;
    };
    const Row rows[] = {
        // Range 1.45: steps of 0.14 from 0.05 ended at 1.45, so ticks at
        // the tenths instead.
        {"r from 0.05 to 1.5", 0.05, 1.5, 15, "0.1", "0.2", "1.5"},
        // Ticks 990000 apart from 1e5; no decimals showed 1E+06.
        {"K from 1e5 to 1e7", 1e5, 1e7, 11, "1.00E+05", "1.09E+06", "1.00E+07"},
        // The grid's end reached in Single steps of 521052.625 (19 of them):
        // the tick, 989999.99, steps a hair past it and was left out.
        {"K to the grid's end", 1e5, 1e5 + 19 * 521052.625, 11, "1.00E+05", "1.09E+06", "1.00E+07"},
        // Labels that read right keep their form.
        {"range 2", 0, 2, 11, "0.0", "0.2", "2.0"},
        // 12000 showed as 1E+04.
        {"reaches 20000", 0, 20000, 11, "0.0E+00", "2.0E+03", "2.0E+04"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const graphing::AxisScale a = graphing::ContourAxisScale(r.dataMin, r.dataMax);
        const std::vector<double> t = a.Ticks();
        ASSERT_EQ(t.size(), r.ticks);
        EXPECT_EQ(a.Label(t[0]), r.first);
        EXPECT_EQ(a.Label(t[1]), r.second);
        EXPECT_EQ(a.Label(t.back()), r.last);
        EXPECT_LE(t.back(), a.max);
        for (double v : t) EXPECT_NEAR(std::stod(a.Label(v)), v, a.tick / 1000) << a.Label(v);
    }
}

// Where steps of the rounded tenth from min miss max, the ticks sit at the
// multiples of 1, 2 or 5 times a power of ten (5 to 20 of them over the
// range), of which max is one where it can be, else min, else the nearest
// to ten steps. Ticks by hand.
TEST(ContourAxisScale, TheEndOfTheAxisHasItsLabelWhereTheTenthMissesIt) {
    struct Row {
        const char* what;
        double dataMin, dataMax;
        size_t ticks;
        const char *first, *last;
    };
    const Row rows[] = {
        // 0.14 from 0.05 ends at 1.45; by 0.1 from 0.1 to 1.5.
        {"r from 0.05 to 1.5", 0.05, 1.5, 15, "0.1", "1.5"},
        // 0.11 from 0.45 ends at 1.44; 1.5 is a multiple of 0.1, not of 0.2.
        {"r from 0.45 to 1.5", 0.45, 1.5, 11, "0.5", "1.5"},
        // 0.14 from -1.5 ends at -0.1; only min is a multiple of 0.1.
        {"r from -1.5 to -0.05", -1.5, -0.05, 15, "-1.5", "-0.1"},
        // An end that is no such multiple: 0.2 is nearest to ten steps.
        {"r from 0.05 to 1.4537", 0.05, 1.4537, 7, "0.2", "1.4"},
        // Steps of the rounded tenth that reach max stay as they were.
        {"K from 100 to 650", 100, 650, 11, "100", "650"},
        {"r from 0.02 to 0.35 in 11 steps of 0.03", 0.02, 0.35, 12, "0.02", "0.35"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const graphing::AxisScale a = graphing::ContourAxisScale(r.dataMin, r.dataMax);
        const std::vector<double> t = a.Ticks();
        ASSERT_EQ(t.size(), r.ticks);
        EXPECT_EQ(a.Label(t.front()), r.first);
        EXPECT_EQ(a.Label(t.back()), r.last);
        EXPECT_GE(t.front(), a.min);
        EXPECT_LE(t.back(), a.max);
    }
}

// Labels too long for the room between ticks are thinned out, 1, 2, 5 or
// 10 ticks apart counted back from the end tick, which keeps its label.
TEST(LabelledTicks, LabelsStandApartAndTheEndKeepsItsLabel) {
    struct Row {
        size_t ticks;
        double labelPx;  // ticks 45 px apart
        const char* labelled;
    };
    const Row rows[] = {
        {11, 40, "xxxxxxxxxxx"},
        {11, 60, "x-x-x-x-x-x"},   // 8-character labels such as 1.09E+06
        {11, 120, "x----x----x"},  // 2 x 45 is still too little
        {12, 60, "-x-x-x-x-x-x"},  // the end, not the start, keeps its label
        {1, 500, "x"},
        {0, 60, ""},
    };
    for (const Row& r : rows) {
        std::vector<graphing::TickMark> ticks;
        for (size_t k = 0; k < r.ticks; ++k) ticks.push_back({45.0 * static_cast<double>(k), ""});
        std::string shown;
        for (bool b : graphing::LabelledTicks(ticks, r.labelPx)) shown += b ? 'x' : '-';
        EXPECT_EQ(shown, r.labelled) << r.ticks << " ticks, labels of " << r.labelPx << " px";
    }
}

TEST(FormatAxisNumber, NoNegativeZeroAndAPointWhateverTheLocale) {
    EXPECT_EQ(graphing::FormatAxisNumber(-1e-17, 2, false), "0.00");
    EXPECT_EQ(graphing::FormatAxisNumber(-0.0, 0, false), "0");
    EXPECT_EQ(graphing::FormatAxisNumber(-1.5, 1, false), "-1.5");
    EXPECT_EQ(graphing::FormatAxisNumber(123456, 0, true), "1E+05");
}

TEST(NiceTicks, SpacingNearestFiveTicks) {
    struct Row {
        double range, tick;
    };
    // Candidate counts by hand, e.g. 7: 70, 35, 14, 7, 4 (3.5 to even), 1 -> 2 wins.
    const Row rows[] = {
        {7, 2},   {0.3, 0.1}, {1234, 200},
        {14, 2},                        // 2 and 5 both miss 5 ticks by 2: the smaller stays
        {42, 10}, {0, 0},     {-7, 2},  // the size of the range counts
    };
    for (const Row& r : rows)
        EXPECT_NEAR(TicksAndScales::NiceTickSpacing(r.range), r.tick, kExact) << r.range;
}

TEST(NiceTicks, WideningToWholeTicks) {
    struct Row {
        double min, max, tick, lo, hi;
    };
    const Row rows[] = {
        {3, 17, 5, 0, 20},
        {-3, 7, 2, -4, 8},  // Fix(-1.5) = -1, so -2 is still above -3
        {0, 12, 2, 0, 12},  // already on ticks
        {3, 17, 0, 3, 17},  // a tick of 0 changes nothing
    };
    for (const Row& r : rows) {
        double lo = r.min, hi = r.max;
        TicksAndScales::WidenToTicks(lo, hi, r.tick);
        EXPECT_NEAR(lo, r.lo, kExact) << r.min;
        EXPECT_NEAR(hi, r.hi, kExact) << r.max;
    }

    double lo = 3, hi = 17, tick = -1;
    TicksAndScales::NiceTicks(lo, hi, tick, true);
    EXPECT_EQ(tick, 2);
    EXPECT_EQ(lo, 2);
    EXPECT_EQ(hi, 18);
}

TEST(NiceTicks, ATickLostInTheSizeOfTheLimitsStillEnds) {
    double lo = 1e20, hi = 1e20;
    TicksAndScales::WidenToTicks(lo, hi, 1e-3);
    EXPECT_LE(lo, 1e20);
    EXPECT_GE(hi, 1e20);
    EXPECT_TRUE(std::isfinite(lo) && std::isfinite(hi));
}

}  // namespace
