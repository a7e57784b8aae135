#include <gtest/gtest.h>

#include "ConfidenceLimits.h"

namespace {

// Positions worked by hand: level x N in double precision from the Single
// level (0.975f = 0.97500002384..., 0.025f = 0.02500000037...), rounded
// half to even, at least 1.
TEST(CIPosition, PercentilePositionsFromSingleLevels) {
    struct Case {
        float level;
        int32_t n, k;
    } cases[] = {
        {0.975f, 500, 488},  {0.025f, 500, 13},   // just above 487.5 and 12.5
        {0.975f, 1000, 975}, {0.025f, 1000, 25},  //
        {0.975f, 100, 98},   {0.025f, 100, 3},    //
        {0.0f, 500, 1},      {1.0f, 500, 500},    // the smallest and the largest
        {0.0f, 1, 1},        {1.0f, 1, 1},        //
        {0.5f, 5, 2},        {0.5f, 7, 4},        // 2.5 and 3.5 go to the even one
        {0.001f, 200, 1},    {0.9f, 200, 180},    // 0.2 rounds to 0, then 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(CIPosition(c.level, c.n), c.k) << c.level << " of " << c.n;
}

}  // namespace
