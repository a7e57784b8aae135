// Bootstraps, intervals and the fit log driven through the real main window:
// Schaefer fitted to the albacore series, 200 bootstraps from the Fit menu,
// the report's interval rows and the histograms, the fit logged as "base
// case" from the saved-fits window, the file closed and opened again, the fit
// loaded back with the same estimates, then deleted for good. And a
// bootstrap with rejected refits (scripted partner draws): the report tells
// how many were rejected and shows the limits that fall on them as not
// determined; the histogram windows hold no marker.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <numeric>

#include "../fit/RejectedRefitsCase.h"
#include "MainGraphs.h"
#include "QtFitServices.h"
#include "QtGrid.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "frmFitManager.h"
#include "frmMIVO3.h"
#include "frmModelGraph.h"
#include "frmParams.h"
#include "modMIVOGlobals.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = MIVO_EXAMPLES_DIR;

class FitLogWindowTest : public uitest::MainWindowTest {
  protected:
    FitLogWindowTest() {
        saved_ = gSettings;
        gFitReloaded = false;
        // The real report and saved-fits windows; every question scripted.
        mivo::ServiceTable t = mivo::Services::Current();
        t.fitWindows = &windows_;
        t.mainWindow = &windows_;
        before_ = mivo::Services::Install(t);
    }
    ~FitLogWindowTest() override {
        mivo::Services::Install(before_);
        gSettings = saved_;
        gFitReloaded = false;
    }

    void Trigger(const char* name) {
        QAction* a = Window().Action(name);
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }

    // The model rows of the report, by name.
    std::vector<QString> Estimates() {
        std::vector<QString> v;
        for (const char* name : {"K", "q", "r", "M.S.Y.", "R. Yield", "Final Biomass"})
            v.push_back(windows_.ParamsWindow()->ValueOf(1, name));
        return v;
    }

    frmFitManager& SavedFits() {
        Trigger("mnuFitManager");
        frmFitManager* f = windows_.SavedFitsWindow();
        EXPECT_NE(f, nullptr);
        EXPECT_TRUE(f->isVisible());
        return *f;
    }

    // The model graph window of that title among the main window's graphs.
    const mivo::ModelGraph* Histogram(const std::string& title) {
        auto* w = dynamic_cast<frmModelGraph*>(Window().Graphs().Windows().Find(title));
        return w ? &w->Graph() : nullptr;
    }

    QtFitServices windows_;
    mivo::ServiceTable before_;
    MinimiserSettings saved_;
};

TEST_F(FitLogWindowTest, BootstrapLogCloseReloadAndDeleteAFit) {
    frmMIVO3& w = Window();
    const fs::path file = data / "albacore.mv3";

    // Import the series; the Save As that follows names its data-set file.
    services.textImportAnswers.push_back(
        mivo::test::WizardAnswer(1967, 1989, {0, Tot_Catch_wt, Abund_Index}));
    dialogs.answers.push_back((kExamples / "albacore.txt").string());
    dialogs.answers.push_back(file.string());
    w.mnuOpen_Click();
    ASSERT_TRUE(w.FileOpen());
    ASSERT_TRUE(fs::exists(file));

    // 200 bootstraps from Options > Settings.
    services.optionsAnswers.push_back(
        mivo::MinimiserOptions{500, 200, DEFAULT_FTOL, DEFAULT_XTOL, 3});
    Trigger("mnuSettings");
    EXPECT_EQ(gNumBootStraps, 200);

    // Schaefer under the log error model.
    services.pickAnswers.push_back(gModelNames(5));
    mivo::InputParams log;
    log.errorModel = 2;
    services.inputParamsAnswers.push_back(log);
    Trigger("mnuNewModel");
    ASSERT_TRUE(w.objMeth().MethDefined());

    // Generate Conf. Ints: the run, then the levels, then the histograms
    // and the report with its interval rows.
    const int32_t graphsBefore = w.Graphs().Count();
    services.rangeAnswers.push_back(mivo::RangeAnswer{0.025f, 0.975f});
    Trigger("mnuGenerateConfInts");
    ASSERT_TRUE(w.objMeth().IsBSDone());
    frmParams* report = windows_.ParamsWindow();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    for (const char* name : {"K", "q", "R. Yield", "r", "M.S.Y."})
        EXPECT_TRUE(report->ValueOf(2, name).contains(" - ")) << name;
    // One histogram window per bootstrapped parameter joins the fit's graphs.
    EXPECT_EQ(w.Graphs().Count() - graphsBefore, 5);
    const std::vector<QString> estimates = Estimates();
    ASSERT_FALSE(estimates[0].isEmpty());

    // Log it as "base case" from the saved-fits window.
    frmFitManager& fits = SavedFits();
    EXPECT_FALSE(fits.cmdLoad->isEnabled());
    ASSERT_TRUE(fits.cmdAdd->isEnabled());
    services.inputAnswers.push_back("base case");
    fits.cmdAdd->click();
    ASSERT_EQ(fits.grdFits->Rows(), 2);
    EXPECT_EQ(fits.grdFits->TextMatrix(1, 0), "base case");
    EXPECT_FALSE(fits.cmdAdd->isEnabled()) << "the current fit is logged";

    // Close, open the file again, load "base case": the same estimates.
    services.messages.clear();
    w.mnuClose_Click();  // nothing is left unsaved: no question
    EXPECT_TRUE(services.messages.empty());
    ASSERT_FALSE(w.FileOpen());
    Open(file);
    ASSERT_TRUE(w.FileOpen());
    EXPECT_FALSE(w.objMeth().MethDefined());
    frmFitManager& reopened = SavedFits();
    ASSERT_EQ(reopened.grdFits->Rows(), 2);
    reopened.grdFits->Row(1);
    reopened.cmdLoad->click();
    ASSERT_TRUE(w.objMeth().MethDefined());
    EXPECT_TRUE(w.objMeth().IsBSDone());
    EXPECT_EQ(gNumBootStraps, 200);
    EXPECT_EQ(Estimates(), estimates);
    EXPECT_TRUE(gFitReloaded);
    EXPECT_TRUE(w.Action("mnuNewParams")->isEnabled());

    // Delete it; opened again, the file has no logged fit.
    reopened.grdFits->Row(1);
    services.messageAnswers.push_back(mivo::vbYes);
    services.messages.clear();
    reopened.cmdDelete->click();
    ASSERT_EQ(services.messages.size(), 1u) << "the question alone";
    EXPECT_EQ(reopened.grdFits->Rows(), 1);
    w.mnuClose_Click();
    Open(file);
    frmFitManager& last = SavedFits();
    EXPECT_EQ(last.grdFits->Rows(), 1);
    EXPECT_FALSE(last.cmdLoad->isEnabled());
    EXPECT_EQ(last.lblMsg->text(), "Currently there are 0 saved fits.");
}

TEST_F(FitLogWindowTest, RejectedRefitsAreCountedGiveNoLimitAndStayOutOfTheHistograms) {
    frmMIVO3& w = Window();
    const fs::path file = data / "cohort.mv3";
    WriteDataSet(file, "Steady cohort", rejectedrefits::Fill);
    Open(file);
    ASSERT_TRUE(w.FileOpen());

    services.optionsAnswers.push_back(mivo::MinimiserOptions{
        500, static_cast<int16_t>(rejectedrefits::kReplicates), DEFAULT_FTOL, DEFAULT_XTOL, 3});
    Trigger("mnuSettings");
    ASSERT_EQ(gNumBootStraps, rejectedrefits::kReplicates);

    services.pickAnswers.push_back(gModelNames(mtNoRecruitment));
    mivo::InputParams lsq;
    lsq.errorModel = emLeastSquares;
    services.inputParamsAnswers.push_back(lsq);
    Trigger("mnuNewModel");
    ASSERT_TRUE(w.objMeth().MethDefined());

    for (float u : rejectedrefits::Draws()) services.randomValues.push_back(u);
    services.rangeAnswers.push_back(mivo::RangeAnswer{0.025f, 0.975f});
    Trigger("mnuGenerateConfInts");
    ASSERT_TRUE(w.objMeth().IsBSDone());
    EXPECT_TRUE(services.randomValues.empty()) << "every scripted draw taken";

    // The report: N1's upper and q's lower limit fall on rejected refits.
    frmParams* report = windows_.ParamsWindow();
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(report->isVisible());
    const QString n1 = report->ValueOf(2, QStringLiteral("N1"));
    const QString q = report->ValueOf(2, QStringLiteral("q"));
    EXPECT_TRUE(n1.endsWith(QStringLiteral(" - not determined"))) << n1.toStdString();
    EXPECT_FALSE(n1.startsWith(QStringLiteral("not"))) << n1.toStdString();
    EXPECT_TRUE(q.startsWith(QStringLiteral("not determined - "))) << q.toStdString();
    auto* note = report->findChild<QLabel*>(QStringLiteral("lblCINote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text().toStdString(),
              "2 of the 10 bootstrap refits were rejected; a limit that falls on one is not "
              "determined.");

    // The histograms: the estimates between the levels, no marker.
    const struct {
        const char* title;
        double counted;
    } histos[] = {{"N(0.025..0.975), n = 10", 8.0}, {"q(0.025..0.975), n = 10", 7.0}};
    for (const auto& h : histos) {
        SCOPED_TRACE(h.title);
        const mivo::ModelGraph* g = Histogram(h.title);
        ASSERT_NE(g, nullptr);
        for (double edge : g->XData.Values()) EXPECT_LT(edge, 1e19);
        EXPECT_GT(g->XData(1), 0.0) << "the zeros of rejected refits are left out too";
        EXPECT_EQ(std::accumulate(g->YData.Values().begin(), g->YData.Values().end(), 0.0),
                  h.counted);
    }

    // The store keeps the markers as the refits left them.
    EXPECT_EQ(w.objMeth().Model()->BootStrap(4, 10), 1e20f);
}

}  // namespace
