// Set Up Scenarios: offered once a fit is defined, and not while a long run
// stretches the data set's periods for a projection.
#include <gtest/gtest.h>

#include "MenuState.h"

namespace {

TEST(MenuStateScenarios, SetUpScenariosNeedsAFitAndNoLongRun) {
    struct Row {
        const char* state;
        bool open, fitted, busy, editing, enabled;
    } rows[] = {
        {"no data", false, false, false, false, false},
        {"data, no fit", true, false, false, false, false},
        {"fit", true, true, false, false, true},
        {"fit, busy", true, true, true, false, false},
        {"edit mode", true, true, false, true, false},
    };
    for (const Row& r : rows) {
        MenuState s;
        s.fileOpen = r.open;
        s.methDefined = r.fitted;
        s.busy = r.busy;
        s.editMode = r.editing;
        s.currMethType = 2;  // scenarios are set up even where they cannot be projected
        EXPECT_EQ(MenuEnabled("mnuViewProj", s), r.enabled) << r.state;
    }
}

}  // namespace
