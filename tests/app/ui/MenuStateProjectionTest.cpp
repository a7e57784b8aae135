// The Projections menu's rules: Project needs a fit and scenarios, Project
// With Conf. Ints bootstraps and scenarios; neither serves the
// recruitment-index model (type 2) or runs while a long run holds the fit.
#include <gtest/gtest.h>

#include "MenuState.h"

namespace {

TEST(MenuStateProjection, ProjectNeedsAFitAndScenariosAndBandsNeedBootstraps) {
    struct Row {
        const char* state;
        int32_t type, scenarios;
        bool fitted, bootstraps, busy, editing;
        bool project, withCI;
    };
    const Row rows[] = {
        {"no fit", 0, 2, false, false, false, false, false, false},
        {"fit without scenarios", 5, 0, true, true, false, false, false, false},
        {"fit", 5, 2, true, false, false, false, true, false},
        {"fit and bootstraps", 5, 1, true, true, false, false, true, true},
        {"depletion model", 1, 1, true, true, false, false, true, true},
        {"recruitment index", 2, 3, true, true, false, false, false, false},
        {"busy", 5, 2, true, true, true, false, false, false},
        {"edit mode", 5, 2, true, true, false, true, false, false},
    };
    for (const Row& r : rows) {
        MenuState s;
        s.fileOpen = true;
        s.currMethType = r.type;
        s.numProjScenarios = r.scenarios;
        s.methDefined = r.fitted;
        s.isBSDone = r.bootstraps;
        s.busy = r.busy;
        s.editMode = r.editing;
        EXPECT_EQ(MenuEnabled("mnuProject", s), r.project) << r.state;
        EXPECT_EQ(MenuEnabled("mnuProjWithCI", s), r.withCI) << r.state;
    }
}

}  // namespace
