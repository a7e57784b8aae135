#include <gtest/gtest.h>

#include "BarLabels.h"

TEST(BarLabelsTest, LabelsAreSpacedSoThatEachFitsInTheRoomOfItsBars) {
    const struct {
        int32_t bars;
        double barPx, labelPx;
        int32_t step;
    } cases[] = {
        {50, 60.0, 55.0, 1},  // wide bars: every label
        {50, 26.0, 55.0, 5},  // 1300 px across 50 bars: 2 bars hold 52 px, too few
        {50, 8.0, 55.0, 10},  // the window's opening size
        {50, 8.0, 80.0, 10},  // exactly the room of ten bars
        {50, 8.0, 81.0, 20},    {50, 1.0, 55.0, 50},  // no room anywhere: the first label alone
        {50, 0.0, 55.0, 50},    {1, 1.0, 55.0, 1},    // a single bar keeps its label
        {3, 10.0, 25.0, 3},                           // a step never passes the last bar
        {200, 1.0, 150.0, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.bars << " bars of " << c.barPx << " px, label " << c.labelPx << " px");
        EXPECT_EQ(mivo::BarLabelStep(c.bars, c.barPx, c.labelPx), c.step);
    }
}
