// Fits the Schaefer model to the albacore example from the Fit menu, as a
// user would, watching the minimisation on the contour plot, and writes the
// input-parameter dialog, the contour plot and the parameter report to
// <folder>/inputparams.png, contourplot.png and report.png for a person to
// look at; then the fit's graph windows (observed and expected catch,
// residuals, yield curve) to fitgraph.png, residuals.png and yieldcurve.png,
// and a plot of the total catch from Data, Plot Data to dataplot.png; then
// Fit, Generate Conf. Ints: the range dialog to rangedialog.png and the
// histogram of K, opened from the Graph menu at its own size, to
// histogram.png; last Help, About to about.png. The
// file dialogs and the text-import step answer from here as in the main
// window's screenshot.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <deque>

#include "ContourView.h"
#include "MainGraphs.h"
#include "QtFitServices.h"
#include "QtServices.h"
#include "ScreenshotExamples.h"
#include "ScreenshotSave.h"
#include "WindowPlacer.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "clsPickList.h"
#include "frmAbout.h"
#include "frmInputParams.h"
#include "frmMIVO3.h"
#include "frmModelGraph.h"
#include "frmParams.h"
#include "frmPickItem.h"
#include "frmSetRange.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    mivo::WindowPlacer placer;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

    QtServices services;
    QtFitServices& fit = services.Fit();
    ExampleImport import;
    mivo::ServiceTable table = services.Table();
    table.textImport = &import;
    mivo::Services::Install(table);

    ExampleDialogs dialogs;
    dialogs.answers.push_back(std::string(MIVO_EXAMPLES_DIR) + "/albacore.txt");
    dialogs.answers.push_back(std::nullopt);  // the Save As after the import
    frmMIVO3 window(&dialogs);
    window.resize(820, 560);
    window.show();
    window.mnuOpen_Click();
    if (!window.FileOpen()) {
        std::fprintf(stderr, "The example did not open.\n");
        return 1;
    }

    // Answers each dialog of the road as it opens: the Schaefer model (or
    // what `pickText` names), the input parameters with the contour plot
    // (photographed first), the contour ranges as offered.
    bool ok = true;
    std::string pickText = gModelNames(5);
    QTimer driver;
    driver.setInterval(50);
    QWidget* last = nullptr;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == last) return;
        last = w;
        if (auto* pick = qobject_cast<frmPickItem*>(w)) {
            const auto found =
                pick->lstPickList->findItems(QString::fromStdString(pickText), Qt::MatchExactly);
            if (!found.isEmpty()) pick->lstPickList->setCurrentItem(found.front());
            pick->cmdOK_Click();
        } else if (auto* input = qobject_cast<frmInputParams*>(w)) {
            input->chkViewMin()->setChecked(true);
            ok = SaveShot(*input, folder, "inputparams.png") && ok;
            input->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        } else if (auto* range = qobject_cast<frmSetRange*>(w)) {
            ok = SaveShot(*range, folder, "rangedialog.png") && ok;
            range->cmdOK->click();
        } else if (auto* about = qobject_cast<frmAbout*>(w)) {
            ok = SaveShot(*about, folder, "about.png") && ok;
            about->accept();
        } else if (auto* b = w->findChild<QPushButton*>(QStringLiteral("cmdOK"))) {
            b->click();
        }
    });
    driver.start();
    window.Action("mnuNewModel")->trigger();
    driver.stop();
    Settle(300);

    if (fit.ParamsWindow() == nullptr || !window.objMeth().MethDefined()) {
        std::fprintf(stderr, "The fit did not end with a report.\n");
        return 1;
    }
    ok = SaveShot(*fit.ParamsWindow(), folder, "report.png") && ok;
    bool contour = false;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (dynamic_cast<ContourView*>(top) && top->isVisible()) {
            ok = SaveShot(*top, folder, "contourplot.png") && ok;
            contour = true;
        }
    if (!contour) std::fprintf(stderr, "No contour plot was shown.\n");

    // The fit's graph windows; all but the catch graph start hidden, so each
    // is shown as the Graph menu would.
    bool graphs = true;
    const struct {
        std::string title;
        const char* file;
    } shots[] = {{gGraphTitles(2), "fitgraph.png"},
                 {"Residual Catches vs Time", "residuals.png"},
                 {"Equilibrium Yield Curve", "yieldcurve.png"}};
    for (const auto& shot : shots) {
        auto* g = dynamic_cast<frmModelGraph*>(window.Graphs().Windows().Find(shot.title));
        if (g == nullptr) {
            std::fprintf(stderr, "No graph window \"%s\".\n", shot.title.c_str());
            graphs = false;
            continue;
        }
        window.Graphs().ShowChosen(shot.title);
        g->resize(640, 480);
        ok = SaveShot(*g, folder, shot.file) && ok;
    }

    // Data, Plot Data: the total catch weight.
    pickText = gColLongNames(Tot_Catch_wt);
    last = nullptr;
    driver.start();
    window.Action("mnuDataPlots")->trigger();
    driver.stop();
    auto* plot = dynamic_cast<frmModelGraph*>(window.Graphs().Windows().Find(pickText));
    if (plot == nullptr) {
        std::fprintf(stderr, "No data plot was shown.\n");
        graphs = false;
    } else {
        plot->resize(640, 480);
        ok = SaveShot(*plot, folder, "dataplot.png") && ok;
    }

    // Fit, Generate Conf. Ints at the levels offered; the histograms are
    // listed in the Graph menu, from which the first is opened.
    last = nullptr;
    driver.start();
    window.Action("mnuGenerateConfInts")->trigger();
    driver.stop();
    const std::string histogram = "K(0.025..0.975), n = " + std::to_string(gNumBootStraps);
    if (window.Graphs().Windows().Find(histogram) == nullptr) {
        std::fprintf(stderr, "No histogram \"%s\".\n", histogram.c_str());
        graphs = false;
    } else {
        window.Graphs().ShowChosen(histogram);
        auto* h = dynamic_cast<QWidget*>(window.Graphs().Windows().Find(histogram));
        ok = h && SaveShot(*h, folder, "histogram.png") && ok;
    }

    last = nullptr;
    driver.start();
    window.Action("mnuAbout")->trigger();
    driver.stop();
    return ok && contour && graphs ? 0 : 1;
}
