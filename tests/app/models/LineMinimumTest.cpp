// The line search of the valley follower: a minimum next to a cliff of
// penalties is found from either side, never by leaving the lowest point,
// and a function that keeps falling ends the walk.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "LineMinimum.h"

namespace {

using mivo::minimum::LineMinimum;
using mivo::minimum::LinePoint;
using mivo::minimum::LineSearch;

constexpr double kPenalty = 1e20;
// A narrow floor 1E-5 above a cliff at 1, as the valley along the crash edge.
constexpr double kCliff = 1.0, kFloor = 1.0 + 1e-5;

double NextToCliff(double x) {
    if (x < kCliff) return kPenalty;
    const double d = (x - kFloor) / 1e-5;
    return 1.0 + d * d;
}

struct Case {
    std::string name;
    double x0;
    double step;
    std::function<double(double)> f;
    double expected;  // NaN: none, the walk must end
};

class LineMinimumTable : public ::testing::TestWithParam<Case> {};

TEST_P(LineMinimumTable, FindsTheFloorAndNeverGoesUp) {
    const Case& c = GetParam();
    const LineSearch how{c.step, 1e-9, 60, kPenalty};
    const double f0 = c.f(c.x0);
    int evaluations = 0;
    const LinePoint p = LineMinimum(c.f, c.x0, f0, how, &evaluations);
    EXPECT_EQ(p.value, c.f(p.x)) << "the value belongs to the point";
    if (f0 < kPenalty) {
        EXPECT_LE(p.value, f0);
    }
    EXPECT_LE(evaluations, 2 * how.maxWalk + 200);
    if (std::isnan(c.expected)) {
        EXPECT_LT(p.value, f0);
    } else {
        EXPECT_NEAR(p.x, c.expected, 1e-8);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineMinimumTable,
    ::testing::Values(Case{"AboveTheFloor", 1.3, 1e-4, NextToCliff, kFloor},
                      Case{"OnTheCliffsFarSide", 0.7, 1e-4, NextToCliff, kFloor},
                      Case{"OnTheWallNextToTheFloor", kFloor + 3e-6, 1e-4, NextToCliff, kFloor},
                      Case{"StepWiderThanTheFloor", 1.05, 0.2, NextToCliff, kFloor},
                      Case{"BracketedAboutTheStart", 2.0, 0.1,
                           [](double x) { return (x - 2.0) * (x - 2.0); }, 2.0},
                      Case{"DownhillToTheLeft", 5.0, 0.01,
                           [](double x) { return std::fabs(x + 3.0); }, -3.0},
                      Case{"FallsForever", 0.0, 1e-3, [](double x) { return -x; },
                           std::numeric_limits<double>::quiet_NaN()}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(LineMinimum, AStartWithNoValueAnywhereIsReturnedAsItIs) {
    const LineSearch how{1e-3, 1e-9, 20, kPenalty};
    const LinePoint p = LineMinimum([](double) { return kPenalty; }, 3.0, kPenalty, how);
    EXPECT_EQ(p.x, 3.0);
    EXPECT_EQ(p.value, kPenalty);
}

}  // namespace
