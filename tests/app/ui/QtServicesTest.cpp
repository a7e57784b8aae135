// The program's start-up: every seam that shows something or asks the user
// gets the program's own Qt implementation from one QtServices, and the
// table is as before once it goes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MainGraphs.h"
#include "QtServices.h"
#include "UiTestSupport.h"
#include "frmMIVO3.h"

namespace {

using Entries = std::vector<std::pair<std::string, const void*>>;

// Every entry of the table by name. A seam added to the table must be listed
// here, and so given its Qt implementation or named as kept below.
Entries Listed(const mivo::ServiceTable& t) {
    static_assert(sizeof(mivo::ServiceTable) == 21 * sizeof(void*),
                  "a new seam: list it here and give QtServices its Qt implementation");
    return {{"messageBox", t.messageBox},
            {"inputBox", t.inputBox},
            {"pickList", t.pickList},
            {"rangeDialog", t.rangeDialog},
            {"editDialogs", t.editDialogs},
            {"textImport", t.textImport},
            {"clock", t.clock},
            {"random", t.random},
            {"help", t.help},
            {"busy", t.busy},
            {"events", t.events},
            {"clipboard", t.clipboard},
            {"printer", t.printer},
            {"progress", t.progress},
            {"contour", t.contour},
            {"modelGraphs", t.modelGraphs},
            {"inputParams", t.inputParams},
            {"modelDialogs", t.modelDialogs},
            {"optionsDialog", t.optionsDialog},
            {"fitWindows", t.fitWindows},
            {"mainWindow", t.mainWindow}};
}

using QtServicesStartUp = uitest::MainWindowTest;

// As main() does: the services, then the main window, whose graph collection
// is the model-graph sink. The clock and chance have no Qt implementation:
// what was installed stays.
TEST_F(QtServicesStartUp, EverySeamThatShowsOrAsksIsTheProgramsOwnUntilItGoes) {
    const Entries scripted = Listed(mivo::Services::Current());
    {
        QtServices program;
        frmMIVO3& w = Window();
        const Entries installed = Listed(mivo::Services::Current());
        EXPECT_EQ(mivo::Services::Current().modelGraphs, &w.Graphs());
        for (size_t i = 0; i < installed.size(); ++i) {
            const std::string& name = installed[i].first;
            if (name == "clock" || name == "random")
                EXPECT_EQ(installed[i].second, scripted[i].second) << name;
            else
                EXPECT_NE(installed[i].second, scripted[i].second) << name;
        }
    }
    EXPECT_EQ(Listed(mivo::Services::Current()), scripted);
}

}  // namespace
