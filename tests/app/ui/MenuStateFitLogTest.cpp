// The menu rule for the interval commands, the saved-fits window and the
// settings.
#include <gtest/gtest.h>

#include "MenuState.h"

namespace {

TEST(MenuStateFitLog, IntervalsNeedAFitAndNoLongRunSettingsNoLongRun) {
    struct Case {
        bool fileOpen, editMode, methDefined, busy;
        bool intervals, fitManager, settings;
    } cases[] = {
        {true, false, true, false, true, true, true},      // a fit: all offered
        {true, false, false, false, false, true, true},    // no fit: no intervals
        {true, false, true, true, false, true, false},     // a long run holds the program
        {false, false, false, false, false, false, true},  // no data set: no Fit menu
        {true, true, true, false, false, false, false},    // edit mode
    };
    for (const Case& c : cases) {
        MenuState s;
        s.fileOpen = c.fileOpen;
        s.editMode = c.editMode;
        s.methDefined = c.methDefined;
        s.busy = c.busy;
        SCOPED_TRACE(testing::Message() << c.fileOpen << c.editMode << c.methDefined << c.busy);
        EXPECT_EQ(MenuEnabled("mnuGenerateConfInts", s), c.intervals);
        EXPECT_EQ(MenuEnabled("mnuDisplayConfInts", s), c.intervals);
        EXPECT_EQ(MenuEnabled("mnuFitManager", s), c.fitManager);
        EXPECT_EQ(MenuEnabled("mnuSettings", s), c.settings);
    }
}

}  // namespace
