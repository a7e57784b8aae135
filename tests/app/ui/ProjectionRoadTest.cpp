// Projections from the real main window: the yellowfin series fitted with
// the Schaefer model from the Fit menu, two scenarios put into the data set,
// Projections > Project draws both with the fit's trajectory, 200 bootstraps
// later Project With Conf. Ints draws one scenario with its band, and Copy
// Data puts every series on the clipboard.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QXYSeries>
#include <algorithm>
#include <memory>

#include "MainGraphs.h"
#include "ModelTypes.h"
#include "ProjGraphData.h"
#include "QtFitServices.h"
#include "QtGraph.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "clsProjScenario.h"
#include "frmMIVO3.h"
#include "frmProjGraph.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

using namespace uitest;

constexpr int32_t kSteps = 10;

class ProjectionRoad : public MainWindowTest {
  protected:
    ProjectionRoad() {
        saved_ = gSettings;
        mivo::ServiceTable t = mivo::Services::Current();
        t.mainWindow = &fit_;
        previous_ = mivo::Services::Install(t);
    }
    ~ProjectionRoad() override {
        mivo::Services::Install(previous_);
        gSettings = saved_;
    }

    void Trigger(const char* name) {
        QAction* a = Window().Action(name);
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }

    frmProjGraph* Projection(const std::string& title) {
        return dynamic_cast<frmProjGraph*>(Window().Graphs().Windows().Find(title));
    }

    // A scenario holding one value over every projection step.
    void AddScenario(const std::string& title, int32_t vecType, double value) {
        clsMIVOData& d = Window().objData();
        auto s = std::make_unique<clsProjScenario>();
        s->Title(title);
        s->VecType(vecType);
        for (int32_t t = d.NAPoints() + 1; t <= d.NAPoints() + kSteps; ++t) s->Vector(t, value);
        d.AddProjScenario(std::move(s), title);
    }

    QtFitServices fit_;
    mivo::ServiceTable previous_;
    MinimiserSettings saved_;
};

TEST_F(ProjectionRoad, ProjectsScenariosWithTheFitThenOneWithItsBootstrapBand) {
    frmMIVO3& w = Window();
    const fs::path file = fs::path(MIVO_EXAMPLES_DIR) / "yellowfin.txt";
    services.textImportAnswers.push_back(
        mivo::test::WizardAnswer(1934, 1955, {0, Tot_Catch_wt, Effort_}));
    Open(file);
    ASSERT_TRUE(w.FileOpen());

    services.optionsAnswers.push_back(
        mivo::MinimiserOptions{500, 200, DEFAULT_FTOL, DEFAULT_XTOL, 3});
    Trigger("mnuSettings");
    services.pickAnswers.push_back(gModelNames(mtSchaefer));
    services.inputParamsAsShown = 1;
    Trigger("mnuNewModel");
    ASSERT_TRUE(w.objMeth().MethDefined()) << (Shown().empty() ? "" : Shown().back());
    EXPECT_FALSE(w.Action("mnuProject")->isEnabled());  // no scenario yet

    // The scenario editor is another window's business: the data set's own.
    clsMIVOData& d = w.objData();
    const int32_t periods = d.NAPoints();
    ASSERT_EQ(periods, 22);
    d.NumPts(kSteps);
    AddScenario("Last effort", 0, d.Effort(periods));
    AddScenario("Catch 50000", 1, 50000.0);
    w.EnableControls();
    EXPECT_TRUE(w.Action("mnuProject")->isEnabled());
    EXPECT_FALSE(w.Action("mnuProjWithCI")->isEnabled());  // no bootstraps yet

    // Project both scenarios with the fit.
    services.multiPickAnswers.push_back(std::vector<bool>{true, true});
    Trigger("mnuProject");
    frmProjGraph* both = Projection("Projection #1");
    ASSERT_NE(both, nullptr);
    EXPECT_TRUE(both->isVisible());
    EXPECT_EQ(d.NAPoints(), periods);  // the data set is its old size again
    const int32_t points = periods + kSteps + 1, fitEnd = periods + 1;
    mivo::QtGraph& gr = both->gphProj();
    ASSERT_EQ(gr.NumSets(), 3);
    EXPECT_EQ(gr.LegendEntry(1), "Last effort");
    EXPECT_EQ(gr.LegendEntry(2), "Catch 50000");
    EXPECT_EQ(gr.LegendEntry(3), "Fit");
    std::vector<int32_t> projected, fitted;
    for (int32_t p = fitEnd; p <= points; ++p) projected.push_back(p);
    for (int32_t p = 1; p <= fitEnd; ++p) fitted.push_back(p);
    EXPECT_EQ(gr.DrawnPoints(1), projected);
    EXPECT_EQ(gr.DrawnPoints(2), projected);
    EXPECT_EQ(gr.DrawnPoints(3), fitted);
    EXPECT_TRUE(gr.ErrorBarSeries().empty());
    const QList<QAction*> graphMenu = w.Menu("mnuWindow")->actions();
    EXPECT_TRUE(std::any_of(graphMenu.begin(), graphMenu.end(),
                            [](QAction* a) { return a->text() == "Projection #1"; }));

    // Copy Data: every series, the fit's up to where the projections begin.
    QApplication::clipboard()->clear();
    both->tlbUtils().findChild<QAction*>(QStringLiteral("CopyData"))->trigger();
    const std::string copied = QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(copied, ProjGraphDataText(both->Graph()).value_or("?"));
    EXPECT_EQ(copied.substr(0, copied.find('\r')), "Time\tLast effort\tCatch 50000\tFit");
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), points + 1);
    EXPECT_EQ(Shown().back(), "Data Copied to Clipboard");
    EXPECT_EQ(services.messages.back().style, mivo::vbExclamation);

    // 200 bootstraps (the levels of the histograms are not asked for here).
    Trigger("mnuGenerateConfInts");
    ASSERT_TRUE(w.objMeth().IsBSDone());
    ASSERT_EQ(w.objMeth().Model()->NumBootStraps(), 200);
    EXPECT_TRUE(w.Action("mnuProjWithCI")->isEnabled());

    services.pickAnswers.push_back("Last effort");
    services.rangeAnswers.push_back(mivo::RangeAnswer{0.05f, 0.95f});
    Trigger("mnuProjWithCI");
    frmProjGraph* band = Projection("Projection #2");
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->isVisible());
    EXPECT_EQ(d.NAPoints(), periods);
    const mivo::ProjectionGraph& g = band->Graph();
    // A bar at every point, two where the fit's series meets the scenario's;
    // the scenario's bars come first, its last spanning the last point's band.
    const std::vector<QXYSeries*> bars = band->gphProj().ErrorBarSeries();
    ASSERT_EQ(static_cast<int32_t>(bars.size()), points + 1);
    const QXYSeries* last = bars[static_cast<size_t>(points - fitEnd)];
    double lo = last->at(0).y(), hi = lo;
    for (const QPointF& q : last->points()) {
        lo = std::min(lo, q.y());
        hi = std::max(hi, q.y());
    }
    constexpr double kSingle = 1e-6;  // the bar's ends pass through Singles
    EXPECT_NEAR(lo, g.ErrorMinus(points), kSingle * g.ErrorMinus(points));
    EXPECT_NEAR(hi, g.ErrorPlus(points), kSingle * g.ErrorPlus(points));
    EXPECT_LT(g.ErrorMinus(points), g.ErrorPlus(points));

    band->tlbUtils().findChild<QAction*>(QStringLiteral("CopyData"))->trigger();
    const std::string withBand = QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(withBand.substr(0, withBand.find('\r')), "Time\tLast effort\tFit\tCI Low\tCI High");
    EXPECT_EQ(std::count(withBand.begin(), withBand.end(), '\n'), points + 1);

    // Closed by the user, it stays listed and comes back from the Graph menu.
    band->close();
    EXPECT_FALSE(band->isVisible());
    for (QAction* a : w.Menu("mnuWindow")->actions())
        if (a->text() == "Projection #2") a->trigger();
    EXPECT_TRUE(band->isVisible());

    // Print: the window without its toolbar; a printer that fails is told.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("projection.pdf");
    bool toolbarWhilePrinting = true;
    band->PrintWith([&](QPrinter& printer) {
        toolbarWhilePrinting = band->tlbUtils().isVisible();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    band->tlbUtils_ButtonClick("PrintGraph");
    EXPECT_FALSE(toolbarWhilePrinting);
    EXPECT_TRUE(band->tlbUtils().isVisible());
    EXPECT_GT(QFile(pdf).size(), 0);
    band->PrintWith([](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName("/nonexistent-folder/projection.pdf");
        return true;
    });
    band->tlbUtils_ButtonClick("PrintGraph");
    EXPECT_TRUE(band->tlbUtils().isVisible());
    EXPECT_EQ(Shown().back().rfind("Error 482", 0), 0u) << Shown().back();
}

}  // namespace
