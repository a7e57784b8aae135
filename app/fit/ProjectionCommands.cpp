/*
 * Both commands ask first and change nothing when no scenario was chosen; ProjWithFit must be set
 * before Project, which draws by that flag.
 */
#include "ProjectionCommands.h"

#include <string>
#include <vector>

#include "FitSeams.h"
#include "clsMethManager.h"

void ProjectScenarios(clsMethManager& meth) {
    std::vector<std::string> titles;
    if (!meth.SelectProjections(titles)) return;
    meth.ProjWithFit(true);
    meth.Project(titles);
    mivo::Services::MainWindow().EnableControls();
}

void ProjectWithConfInts(clsMethManager& meth) {
    const std::string title = meth.SelectProjection();
    if (!title.empty()) meth.DoProjCI(title);
}
