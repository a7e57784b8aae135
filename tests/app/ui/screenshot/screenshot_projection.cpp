// Fits the Schaefer model to the yellowfin example, types two scenarios into
// Projections, Set Up Scenarios (effort, and a total catch weight renamed
// "Quota") and writes the editor to <folder>/scenarios.png; then, after 200
// bootstraps, Project With Conf. Ints of the first scenario writes its graph
// window with the band to <folder>/projection.png. The dialogs on the way
// answer from a script; the text import answers as in the fit's screenshot.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <cstdio>

#include "MainGraphs.h"
#include "ModelCatalogue.h"
#include "ProjectionSteps.h"
#include "QtServices.h"
#include "ScreenshotExamples.h"
#include "ScreenshotSave.h"
#include "ScriptedServices.h"
#include "WindowPlacer.h"
#include "clsMethManager.h"
#include "frmMIVO3.h"
#include "frmProjGraph.h"
#include "frmProjections.h"
#include "modMIVOGlobals.h"

namespace {

bool Trigger(frmMIVO3& window, const char* name) {
    QAction* a = window.Action(name);
    if (a == nullptr || !a->isEnabled()) {
        std::fprintf(stderr, "%s cannot be chosen.\n", name);
        return false;
    }
    a->trigger();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    mivo::WindowPlacer placer;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

    // The dialogs answer from the script; the main window's services to the
    // fit manager are the program's own.
    QtServices program;
    mivo::ScriptedServices services;
    ExampleImport import;
    mivo::ServiceTable table = mivo::Services::Current();
    table.textImport = &import;
    table.mainWindow = program.Table().mainWindow;
    mivo::Services::Install(table);

    ExampleDialogs dialogs;
    dialogs.answers.push_back(std::string(MIVO_EXAMPLES_DIR) + "/yellowfin.txt");
    dialogs.answers.push_back(std::nullopt);  // the Save As after the import
    frmMIVO3 window(&dialogs);
    window.resize(820, 560);
    window.show();
    QApplication::setActiveWindow(&window);
    if (!Trigger(window, "mnuOpen") || !window.FileOpen()) {
        std::fprintf(stderr, "The example did not open.\n");
        return 1;
    }

    services.optionsAnswers.push_back(
        mivo::MinimiserOptions{500, 200, DEFAULT_FTOL, DEFAULT_XTOL, 3});
    if (!Trigger(window, "mnuSettings")) return 1;
    services.pickAnswers.push_back(gModelNames(mtSchaefer));
    services.inputParamsAsShown = 1;
    if (!Trigger(window, "mnuNewModel") || !window.objMeth().MethDefined()) {
        std::fprintf(stderr, "The fit did not end.\n");
        return 1;
    }
    window.EnableControls();

    if (!Trigger(window, "mnuViewProj") || window.ProjEditor() == nullptr) return 1;
    frmProjections& editor = *window.ProjEditor();
    const std::string fault = uitest::TypeTwoScenarios(editor);
    if (!fault.empty()) {
        std::fprintf(stderr, "Typing the scenarios: %s.\n", fault.c_str());
        return 1;
    }
    if (!SaveShot(editor, folder, "scenarios.png")) return 1;
    editor.close();
    window.EnableControls();

    if (!Trigger(window, "mnuGenerateConfInts") || !window.objMeth().IsBSDone()) {
        std::fprintf(stderr, "The bootstraps did not end.\n");
        return 1;
    }
    window.EnableControls();
    services.pickAnswers.push_back("Scenario1");
    services.rangeAnswers.push_back(mivo::RangeAnswer{0.05f, 0.95f});
    if (!Trigger(window, "mnuProjWithCI")) return 1;
    auto* band = dynamic_cast<frmProjGraph*>(window.Graphs().Windows().Find("Projection #1"));
    if (band == nullptr) {
        std::fprintf(stderr, "No projection window was shown.\n");
        return 1;
    }
    band->resize(640, 480);
    return SaveShot(*band, folder, "projection.png") ? 0 : 1;
}
