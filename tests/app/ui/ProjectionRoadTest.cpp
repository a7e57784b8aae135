// Projections from the real main window: the yellowfin series opened and
// fitted with the Schaefer model, two scenarios typed into the scenario
// editor, Projections > Project draws both with the fit's trajectory, 200
// bootstraps later Project With Conf. Ints draws one scenario with its band,
// Copy Data puts every series on the clipboard, and the set closed with its
// save question answered Yes opens again with the scenarios as they were typed.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QXYSeries>
#include <algorithm>

#include "MainGraphs.h"
#include "ProjGraphData.h"
#include "ProjScenarioEditor.h"
#include "ProjectionSteps.h"
#include "QtGraph.h"
#include "QtGrid.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "clsProjScenario.h"
#include "clsSetRange.h"
#include "frmMIVO3.h"
#include "frmProjGraph.h"
#include "frmProjections.h"
#include "frmSetRange.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

using namespace uitest;

class ProjectionRoad : public MainWindowTest {
  protected:
    ProjectionRoad() { saved_ = gSettings; }
    ~ProjectionRoad() override { gSettings = saved_; }

    void Trigger(const char* name) {
        QAction* a = Window().Action(name);
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }

    frmProjGraph* Projection(const std::string& title) {
        return dynamic_cast<frmProjGraph*>(Window().Graphs().Windows().Find(title));
    }

    static int32_t Value(const clsMIVOData& d, const std::string& title, int32_t k) {
        auto& data = const_cast<clsMIVOData&>(d);
        return static_cast<int32_t>(data.ProjScenario(title)->Vector(d.NAPoints() + k).ToDouble());
    }

    ProgramFitWindows fitWindows_;
    MinimiserSettings saved_;
};

TEST_F(ProjectionRoad, ScenariosTypedInTheEditorProjectedWithTheFitAndABandThenSavedAndReopened) {
    frmMIVO3& w = Window();
    QApplication::setActiveWindow(&w);
    const fs::path text = fs::path(MIVO_EXAMPLES_DIR) / "yellowfin.txt";
    const fs::path file = data / "yellowfin.mv3";
    const auto rows = TextFileRows(text);
    services.textImportAnswers.push_back(
        mivo::test::WizardAnswer(static_cast<int16_t>(rows.front()[0]),
                                 static_cast<int16_t>(rows.back()[0]), {0, Tot_Catch_wt, Effort_}));
    dialogs.answers.push_back(text.string());
    dialogs.answers.push_back(file.string());  // the Save As after the import
    Trigger("mnuOpen");
    ASSERT_TRUE(w.FileOpen());
    ASSERT_EQ(w.objData().DSFName(), file.string());

    services.optionsAnswers.push_back(
        mivo::MinimiserOptions{500, 200, DEFAULT_FTOL, DEFAULT_XTOL, 3});
    Trigger("mnuSettings");
    EXPECT_FALSE(w.Action("mnuViewProj")->isEnabled()) << "no fit yet";
    FitSchaefer();
    w.EnableControls();
    EXPECT_FALSE(w.Action("mnuProject")->isEnabled()) << "no scenario yet";

    // Projections > Set Up Scenarios.
    Trigger("mnuViewProj");
    frmProjections* p = w.ProjEditor();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->isVisible());
    mivo::QtGrid& g = p->grdProj();
    // The first showing makes Scenario1 with one step, the year after the data.
    EXPECT_EQ(g.TextMatrix(0, 1).toStdString(), "Scenario1");
    EXPECT_EQ(g.TextMatrix(1, 1).toStdString(), "Effort");
    EXPECT_EQ(g.TextMatrix(2, 0).toStdString(), "1956");

    ASSERT_EQ(TypeTwoScenarios(*p), "");
    EXPECT_EQ(g.TextMatrix(3, 0).toStdString(), "1957");
    EXPECT_EQ(g.TextMatrix(1, 2).toStdString(), "Total Catch Weight");
    EXPECT_EQ(g.TextMatrix(3, 2).toStdString(), "85000");
    EXPECT_EQ(g.TextMatrix(0, 2).toStdString(), "Quota");
    EXPECT_EQ(p->ProjName(), "Quota");
    EXPECT_TRUE(Shown().empty()) << (Shown().empty() ? "" : Shown().back());

    // The close box only hides the editor.
    p->close();
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(w.ProjEditor(), p);

    clsMIVOData& d = w.objData();
    const int32_t periods = d.NAPoints(), steps = d.NumPts();
    ASSERT_EQ(periods, 22);
    ASSERT_EQ(steps, 2);
    w.EnableControls();
    EXPECT_TRUE(w.Action("mnuProject")->isEnabled());
    EXPECT_FALSE(w.Action("mnuProjWithCI")->isEnabled()) << "no bootstraps yet";

    // Project both scenarios with the fit.
    services.multiPickAnswers.push_back(std::vector<bool>{true, true});
    Trigger("mnuProject");
    frmProjGraph* both = Projection("Projection #1");
    ASSERT_NE(both, nullptr);
    EXPECT_TRUE(both->isVisible());
    EXPECT_EQ(d.NAPoints(), periods);  // the data set is its old size again
    const int32_t points = periods + steps + 1, fitEnd = periods + 1;
    mivo::QtGraph& gr = both->gphProj();
    ASSERT_EQ(gr.NumSets(), 3);
    EXPECT_EQ(gr.LegendEntry(1), "Scenario1");
    EXPECT_EQ(gr.LegendEntry(2), "Quota");
    EXPECT_EQ(gr.LegendEntry(3), "Fit");
    std::vector<int32_t> projected, fitted;
    for (int32_t t = fitEnd; t <= points; ++t) projected.push_back(t);
    for (int32_t t = 1; t <= fitEnd; ++t) fitted.push_back(t);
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
    EXPECT_EQ(copied.substr(0, copied.find('\r')), "Time\tScenario1\tQuota\tFit");
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), points + 1);
    EXPECT_EQ(Shown().back(), "Data Copied to Clipboard");
    EXPECT_EQ(services.messages.back().style, mivo::vbExclamation);

    // 200 bootstraps (the levels of the histograms are not asked for here).
    Trigger("mnuGenerateConfInts");
    ASSERT_TRUE(w.objMeth().IsBSDone());
    ASSERT_EQ(w.objMeth().Model()->NumBootStraps(), 200);
    EXPECT_TRUE(w.Action("mnuProjWithCI")->isEnabled());

    // The band's levels in the program's range dialog: High below Low is
    // refused with the reason, and the dialog stays open to mend them.
    services.pickAnswers.push_back("Scenario1");
    QtRangeDialog range;
    mivo::ServiceTable withRange = mivo::Services::Current();
    withRange.rangeDialog = &range;
    const mivo::ServiceTable scripted = mivo::Services::Install(withRange);
    bool keptOpen = false;
    size_t refusals = 0;
    DialogDriver driver;
    driver.Drive({[&](QWidget* d) {
        auto* r = qobject_cast<frmSetRange*>(d);
        ASSERT_NE(r, nullptr) << d->metaObject()->className();
        r->txtHigh->setText("0.05");
        r->txtLow->setText("0.95");
        const size_t before = services.messages.size();
        r->cmdOK->click();
        refusals = services.messages.size() - before;
        keptOpen = r->isVisible();
        r->txtHigh->setText("0.95");
        r->txtLow->setText("0.05");
        r->cmdOK->click();
    }});
    Trigger("mnuProjWithCI");
    mivo::Services::Install(scripted);
    EXPECT_TRUE(keptOpen);
    ASSERT_EQ(refusals, 1u);
    EXPECT_EQ(Shown().back(),
              "Invalid Range SpecifiedHigh (0.05) must be greater than Low (0.95). Enter a number "
              "in each box, High greater than Low.");
    frmProjGraph* band = Projection("Projection #2");
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->isVisible());
    EXPECT_EQ(d.NAPoints(), periods);
    const mivo::ProjectionGraph& bg = band->Graph();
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
    EXPECT_NEAR(lo, bg.ErrorMinus(points), kSingle * bg.ErrorMinus(points));
    EXPECT_NEAR(hi, bg.ErrorPlus(points), kSingle * bg.ErrorPlus(points));
    EXPECT_LT(bg.ErrorMinus(points), bg.ErrorPlus(points));

    band->tlbUtils().findChild<QAction*>(QStringLiteral("CopyData"))->trigger();
    const std::string withBand = QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(withBand.substr(0, withBand.find('\r')), "Time\tScenario1\tFit\tCI Low\tCI High");
    EXPECT_EQ(std::count(withBand.begin(), withBand.end(), '\n'), points + 1);

    // Closed by the user, it stays listed and comes back from the Graph menu.
    band->close();
    EXPECT_FALSE(band->isVisible());
    for (QAction* a : w.Menu("mnuWindow")->actions())
        if (a->text() == "Projection #2") a->trigger();
    EXPECT_TRUE(band->isVisible());

    // Print: the window without its toolbar; a printer that fails is told.
    QTemporaryDir dir;
    {
        ProgramPrinter qt(dir.path().toStdString(), ProgramPrinter::Output::Printer);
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
        EXPECT_EQ(Shown().back().rfind("Error ", 0), 0u) << Shown().back();
        EXPECT_NE(Shown().back().find("The graph was not printed"), std::string::npos);
    }
    // With no printer installed it goes into a PDF file named after it, and
    // the user is told where.
    {
        ProgramPrinter qt(dir.path().toStdString());
        band->tlbUtils_ButtonClick("PrintGraph");
        const std::string pdf = dir.filePath("Projection #2.pdf").toStdString();
        EXPECT_GT(QFile(QString::fromStdString(pdf)).size(), 0);
        EXPECT_EQ(services.messages.back().text,
                  "No printer is installed, so the graph \"Projection #2\" was saved as a PDF "
                  "file:\r" +
                      pdf);
        EXPECT_EQ(services.messages.back().title, mivo::kProgramTitle);
    }

    // The edits changed the set: closing it asks, and Yes saves.
    ASSERT_TRUE(d.IsDirty());
    const size_t shownBefore = services.messages.size();
    services.messageAnswers.push_back(mivo::vbYes);
    Trigger("mnuClose");
    ASSERT_FALSE(w.FileOpen());
    ASSERT_EQ(services.messages.size(), shownBefore + 1);
    EXPECT_EQ(services.messages.back().text, ResText(1926));
    EXPECT_EQ(w.ProjEditor(), nullptr) << "the editor goes with its data set";

    dialogs.answers.push_back(file.string());
    Trigger("mnuOpen");
    ASSERT_TRUE(w.FileOpen());
    const clsMIVOData& reopened = w.objData();
    ASSERT_EQ(reopened.NumProjScenarios(), 2);
    EXPECT_EQ(reopened.NumPts(), 2);
    auto& set = const_cast<clsMIVOData&>(reopened);
    EXPECT_EQ(set.ProjScenario(1)->Title(), "Scenario1");
    EXPECT_EQ(set.ProjScenario(1)->VecType(), 0);
    EXPECT_EQ(set.ProjScenario(2)->Title(), "Quota");
    EXPECT_EQ(set.ProjScenario(2)->VecType(), 1);
    EXPECT_EQ(Value(reopened, "Scenario1", 1), 6000);
    EXPECT_EQ(Value(reopened, "Scenario1", 2), 6500);
    EXPECT_EQ(Value(reopened, "Quota", 1), 90000);
    EXPECT_EQ(Value(reopened, "Quota", 2), 85000);

    // And the editor shows them again.
    FitSchaefer();
    w.EnableControls();
    Trigger("mnuViewProj");
    ASSERT_NE(w.ProjEditor(), nullptr);
    mivo::QtGrid& again = w.ProjEditor()->grdProj();
    EXPECT_EQ(again.TextMatrix(0, 2).toStdString(), "Quota");
    EXPECT_EQ(again.TextMatrix(1, 2).toStdString(), "Total Catch Weight");
    EXPECT_EQ(again.TextMatrix(3, 1).toStdString(), "6500");
    EXPECT_EQ(again.TextMatrix(2, 2).toStdString(), "90000");
    EXPECT_EQ(again.TextMatrix(3, 0).toStdString(), "1957");
    EXPECT_FALSE(w.objData().IsDirty()) << "showing the scenarios changes nothing";
}

}  // namespace
