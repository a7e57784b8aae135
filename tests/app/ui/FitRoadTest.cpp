// The new-fit road from the real main window: open the albacore series, Fit >
// New Fit, choose the Schaefer model in the pick list, OK the input
// parameters (and the starting values or the contour ranges), and read the
// estimates in the parameter report.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <vector>

#include "../models/SimulatedSeries.h"
#include "BusyScope.h"
#include "ContourPageLayout.h"
#include "ContourView.h"
#include "Convert.h"
#include "ErrorModel.h"
#include "LineClip.h"
#include "MainGraphs.h"
#include "ModelCatalogue.h"
#include "NumberFormat.h"
#include "PeriodBoxes.h"
#include "QtEditDialogs.h"
#include "QtFitServices.h"
#include "QtGrid.h"
#include "QtHelp.h"
#include "QtMessageBox.h"
#include "TestSupport.h"
#include "TwoListPanel.h"
#include "UiTestSupport.h"
#include "WindowPlacer.h"
#include "clsContourFactory.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "clsModelBase.h"
#include "clsProduction.h"
#include "frmAbout.h"
#include "frmContourRange.h"
#include "frmFitManager.h"
#include "frmInputParams.h"
#include "frmMIVO3.h"
#include "frmModelGraph.h"
#include "frmNewFile.h"
#include "frmParams.h"
#include "frmPickItem.h"
#include "frmStartVals.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

using namespace uitest;

void Click(QWidget* dialog, const char* button) {
    auto* b = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Chooses the model in the pick list; offered receives the list's items.
Step PickModel(int32_t type, std::vector<std::string>* offered = nullptr) {
    return [type, offered](QWidget* w) {
        auto* p = qobject_cast<frmPickItem*>(w);
        ASSERT_NE(p, nullptr) << w->objectName().toStdString();
        if (offered)
            for (int i = 0; i < p->lstPickList->count(); ++i)
                offered->push_back(p->lstPickList->item(i)->text().toStdString());
        const auto found =
            p->lstPickList->findItems(QString::fromStdString(gModelNames(type)), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        p->lstPickList->setCurrentItem(found.front());
        QTest::mouseClick(p->cmdOK, Qt::LeftButton);
    };
}

Step PickSchaefer() {
    return PickModel(mtSchaefer);
}

Step InputParams(const char* option = nullptr) {
    return [option](QWidget* w) {
        auto* d = qobject_cast<frmInputParams*>(w);
        ASSERT_NE(d, nullptr) << w->objectName().toStdString();
        EXPECT_EQ(d->windowTitle().toStdString(), mivo::Trim(gModelNames(mtSchaefer)));
        EXPECT_EQ(d->Box(InputParamsForm::InitProp)->text(), "1");
        EXPECT_FALSE(d->Box(InputParamsForm::Mort)->isEnabled());
        if (option) d->findChild<QCheckBox*>(QString::fromLatin1(option))->setChecked(true);
        Click(d, "cmdOK");
    };
}

// The input parameters with the error model's option chosen and the
// minimisation watched on the contour plot.
Step WatchedUnder(const char* errorModel) {
    return [errorModel](QWidget* d) {
        auto* p = qobject_cast<frmInputParams*>(d);
        ASSERT_NE(p, nullptr) << d->objectName().toStdString();
        p->findChild<QRadioButton*>(QString::fromLatin1(errorModel))->click();
        p->findChild<QCheckBox*>(QStringLiteral("chkViewMin"))->setChecked(true);
        Click(p, "cmdOK");
    };
}

class FitRoad : public MainWindowTest {
  protected:
    // The window goes after this fixture's seams: it must not find them.
    ~FitRoad() override {
        if (previous_) mivo::Services::Install(*previous_);
    }

    frmMIVO3& OpenAlbacore() {
        frmMIVO3& w = Window();
        mivo::ServiceTable t = mivo::Services::Current();
        fit_.AddTo(t);
        t.contour = &contours_;
        previous_ = mivo::Services::Install(t);
        MainWindowTest::OpenAlbacore();
        EXPECT_TRUE(w.FileOpen());
        return w;
    }

    // The report shows the fit manager's estimates.
    void ExpectReportOf(frmMIVO3& w) {
        const clsMethManager& m = w.objMeth();
        ASSERT_TRUE(m.MethDefined()) << (Shown().empty() ? "" : Shown().front());
        frmParams* report = fit_.ParamsWindow();
        ASSERT_NE(report, nullptr);
        EXPECT_TRUE(report->isVisible());
        const struct {
            const char* name;
            float value;
        } rows[] = {{"K", m.K()}, {"q", m.Q()}, {"r", m.R()}, {"M.S.Y.", m.MSY()}};
        for (const auto& r : rows)
            EXPECT_EQ(report->ValueOf(1, QString::fromLatin1(r.name)).toStdString(),
                      FormatNumber(r.value, ""))
                << r.name;
        EXPECT_EQ(report->RSquaredText().toStdString(), FormatNumber(m.RSqr(), "##0.000"));
        EXPECT_TRUE(report->RSquaredNote().isEmpty()) << "no remark on a fit better than the mean";
        EXPECT_GT(m.K(), 100.0f);
        EXPECT_EQ(w.StatusPanel(), "Ready...");
    }

    void Drive(std::vector<Step> steps) { driver_.Drive(std::move(steps)); }

    // Opens the series as a data set from 1800: its catches, and its fitted
    // catches with their effort, or (asIndex) the index they make with an
    // effort of 1, as a catch-and-index set keeps it.
    frmMIVO3& OpenSeries(const fs::path& file, const std::string& desc, const series::Series& x,
                         bool asIndex) {
        const auto n = static_cast<int32_t>(x.C.size());
        WriteDataSet(file, desc, [&](clsMIVOData& d) {
            d.MinTimeP(1800);
            d.MaxTimeP(1800 + n - 1);
            d.TimeInts(n);
            d.AddColumn(Tot_Catch_wt);
            for (int32_t t = 1; t <= n; ++t) {
                const auto i = static_cast<size_t>(t - 1);
                d.DB(Tot_Catch_wt, t, static_cast<float>(x.C[i]));
                d.DB(Catch_Wt, t, static_cast<float>(asIndex ? x.Y[i] / x.E[i] : x.Y[i]));
                d.DB(Effort_, t, asIndex ? 1.0f : static_cast<float>(x.E[i]));
                d.Included(t, true);
                d.ToggledIn(t, true);
            }
            d.DoColumnConversions();
        });
        frmMIVO3& w = Window();
        mivo::ServiceTable t = mivo::Services::Current();
        fit_.AddTo(t);
        previous_ = mivo::Services::Install(t);
        Open(file);
        EXPECT_TRUE(w.FileOpen());
        return w;
    }

    QtFitServices fit_;
    clsContourFactory contours_;
    std::optional<mivo::ServiceTable> previous_;
    DialogDriver driver_;
};

TEST_F(FitRoad, FitsSchaeferFromTheMenuAndShowsTheReport) {
    frmMIVO3& w = OpenAlbacore();
    EXPECT_TRUE(w.Action("mnuNewModel")->isEnabled());
    EXPECT_FALSE(w.Action("mnuNewParams")->isEnabled());
    EXPECT_FALSE(w.Action("mnuParameters")->isEnabled());
    Drive({PickSchaefer(), InputParams()});
    w.Action("mnuNewModel")->trigger();
    ExpectReportOf(w);
    EXPECT_TRUE(w.Action("mnuNewParams")->isEnabled());
    EXPECT_TRUE(w.Action("mnuParameters")->isEnabled());

    // OK hides the report; View Parameters brings it back.
    Click(fit_.ParamsWindow(), "cmdClose");
    EXPECT_FALSE(fit_.ParamsWindow()->isVisible());
    w.Action("mnuParameters")->trigger();
    EXPECT_TRUE(fit_.ParamsWindow()->isVisible());
    EXPECT_TRUE(fit_.ParamsWindow()->findChild<QPushButton*>("cmdCIs")->isEnabled());
    EXPECT_TRUE(fit_.ParamsWindow()->findChild<QPushButton*>("cmdPrint")->isEnabled());

    // A New Fit over it asks first; No keeps the fit.
    services.messageAnswers.push_back(mivo::vbNo);
    const float k = w.objMeth().K();
    w.Action("mnuNewModel")->trigger();
    EXPECT_EQ(Shown().back(), "Clear Current Fit");
    EXPECT_TRUE(w.objMeth().MethDefined());
    EXPECT_EQ(w.objMeth().K(), k);
}

// A long series, 199 periods of effort rising to a peak and falling back,
// made from a Schaefer stock: the fit leaves the edge where the stock just
// survives the catches, which is where it starts, and the report shows the
// stock the series was made from, without a word of failure.
TEST_F(FitRoad, ALongSeriesFitsTheStockItWasMadeFrom) {
    const prodtest::Stock stock = series::ProductionStock(mtSchaefer);
    const int n = 199;
    const series::Series x =
        series::ProductionSeries(stock, series::Effort::RisingFalling, n,
                                 series::SeedOf(mtSchaefer, series::Effort::RisingFalling, n));
    const fs::path file = data / "long.mv3";
    frmMIVO3& w = OpenSeries(file, "Long series", x, false);
    ASSERT_TRUE(w.FileOpen());
    Drive({PickSchaefer(), InputParams()});
    w.Action("mnuNewModel")->trigger();
    ExpectReportOf(w);
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    // Before, this fit stopped on the edge at K 244, r 3.0. The series' own
    // noise moves the minimum a few per cent from the stock.
    EXPECT_NEAR(w.objMeth().K(), stock.K, 0.1 * stock.K);
    EXPECT_NEAR(w.objMeth().R(), stock.r, 0.1 * stock.r);
}

TEST_F(FitRoad, FitsWithManualStartingValues) {
    frmMIVO3& w = OpenAlbacore();
    bool shownK = false;
    Drive({PickSchaefer(), InputParams("chkSetMan"), [&shownK](QWidget* d) {
               auto* s = qobject_cast<frmStartVals*>(d);
               ASSERT_NE(s, nullptr) << d->objectName().toStdString();
               shownK = s->findChild<QLabel*>("lblParam1")->text() == "K";
               s->txtParam(1)->setText("300");
               s->txtParam(2)->setText("0.3");
               Click(s, "cmdOK");
           }});
    w.Action("mnuNewModel")->trigger();
    EXPECT_TRUE(shownK);
    ExpectReportOf(w);
}

TEST_F(FitRoad, FitsWithTheContourPlotAndRefusesToCloseMeanwhile) {
    frmMIVO3& w = OpenAlbacore();
    bool closeEnabled = true, stillOpen = false, editModeEnabled = true;
    size_t askedBefore = 0, askedAfter = 0;
    Drive({PickSchaefer(), InputParams("chkViewMin"), [&](QWidget* d) {
               auto* c = qobject_cast<frmContourRange*>(d);
               ASSERT_NE(c, nullptr) << d->objectName().toStdString();
               // The fit is under way: Close is off, and refused if called.
               closeEnabled = w.Action("mnuClose")->isEnabled();
               w.mnuClose_Click();
               stillOpen = w.FileOpen();
               // Entering edit mode would drop the model under the fit.
               w.mnuEdit_Click();  // the menu opens
               editModeEnabled = w.Action("mnuEditMode")->isEnabled();
               askedBefore = Shown().size();
               services.messageAnswers.push_back(mivo::vbYes);
               w.mnuEditMode_Click();
               // So would moving a period out of the fit from its box.
               services.messageAnswers.push_back(mivo::vbYes);
               w.Periods().RequestToggle(3, false);
               askedAfter = Shown().size();
               c->Box(ContourRangeForm::Points)->setText("12");
               Click(c, "cmdOK");
           }});
    w.Action("mnuNewModel")->trigger();
    EXPECT_FALSE(closeEnabled);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(editModeEnabled);
    EXPECT_EQ(askedAfter, askedBefore) << "refused without a question";
    EXPECT_TRUE(w.objData().ToggledIn(3));
    EXPECT_FALSE(w.EditMode());
    EXPECT_FALSE(w.Action("mnuEditMode")->isChecked());
    services.messageAnswers.clear();
    ExpectReportOf(w);
    EXPECT_TRUE(w.Action("mnuClose")->isEnabled());
}

TEST_F(FitRoad, AGammaFitOnTheLargestContourGridIsTheSameOnOneThreadAndOnFour) {
    frmMIVO3& w = OpenAlbacore();
    struct Threads {
        ~Threads() { clsModelBase::WorkerThreads(0); }
    } reset;
    std::vector<float> estimates[2];
    for (int32_t threads : {1, 4}) {
        SCOPED_TRACE(threads);
        clsModelBase::WorkerThreads(threads);
        // The second fit replaces the first.
        if (w.objMeth().MethDefined()) services.messageAnswers.push_back(mivo::vbYes);
        Drive({PickSchaefer(), WatchedUnder("optGamma"), [](QWidget* d) {
                   auto* c = qobject_cast<frmContourRange*>(d);
                   ASSERT_NE(c, nullptr) << d->objectName().toStdString();
                   c->Box(ContourRangeForm::Points)->setText("200");
                   Click(c, "cmdOK");
               }});
        w.Action("mnuNewModel")->trigger();
        ExpectReportOf(w);
        EXPECT_EQ(w.objMeth().ErrorModel(), emGamma);
        bool shown = false;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* v = dynamic_cast<ContourView*>(top); v && v->isVisible()) shown = true;
        EXPECT_TRUE(shown);
        const clsMethManager& m = w.objMeth();
        estimates[threads == 4] = {m.K(), m.Q(), m.R(), m.MSY(), m.RSqr()};
    }
    // Bit for bit: the fit starts from the state the grid leaves.
    EXPECT_EQ(estimates[0], estimates[1]);
}

TEST_F(FitRoad, WithNoPrinterTheGraphTheContourPlotAndTheReportGoIntoPdfsAndTheUserIsToldWhere) {
    frmMIVO3& w = OpenAlbacore();
    Drive({PickSchaefer(), InputParams("chkViewMin"), [](QWidget* d) {
               auto* c = qobject_cast<frmContourRange*>(d);
               ASSERT_NE(c, nullptr) << d->objectName().toStdString();
               c->Box(ContourRangeForm::Points)->setText("12");
               Click(c, "cmdOK");
           }});
    w.Action("mnuNewModel")->trigger();
    ExpectReportOf(w);

    QTemporaryDir dir;
    ProgramPrinter qt(dir.path().toStdString());
    const auto toldOf = [&](const std::string& what, const std::string& file) {
        const std::string pdf = dir.filePath(QString::fromStdString(file)).toStdString();
        EXPECT_GT(QFile(QString::fromStdString(pdf)).size(), 0) << file;
        ASSERT_FALSE(services.messages.empty());
        EXPECT_EQ(services.messages.back().text,
                  "No printer is installed, so " + what + " was saved as a PDF file:\r" + pdf);
        EXPECT_EQ(services.messages.back().title, mivo::kProgramTitle);
    };

    // A model graph, from its toolbar.
    const std::string catches = gGraphTitles(2);
    auto* graph = dynamic_cast<frmModelGraph*>(w.Graphs().Windows().Find(catches));
    ASSERT_NE(graph, nullptr);
    graph->tlbUtils().findChild<QAction*>(QStringLiteral("PrintGraph"))->trigger();
    toldOf("the graph \"" + catches + "\"", catches + ".pdf");

    // The contour plot the fit was watched on prints the same way.
    ContourView* contour = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* v = dynamic_cast<ContourView*>(top); v && v->isVisible()) contour = v;
    ASSERT_NE(contour, nullptr);
    contour->Toolbar().findChild<QAction*>(QStringLiteral("PrintGraph"))->trigger();
    toldOf("the contour plot", "Negative Likelihood Function.pdf");
    EXPECT_TRUE(contour->Toolbar().isVisible());

    // The parameter report names itself.
    Click(fit_.ParamsWindow(), "cmdPrint");
    toldOf("the parameter report",
           fs::path(w.objData().DSFName()).stem().string() + " parameters.pdf");
}

}  // namespace

namespace {

TEST_F(FitRoad, BuildsTheWholeMenuTreeFromTheStringTable) {
    frmMIVO3& w = Window();
    const struct {
        const char* menu;
        const char* title;
    } menus[] = {{"mnuFile", "&File"},
                 {"mnuEdit", "&Edit"},
                 {"mnuData", "&Data"},
                 {"mnuFit", "F&it"},
                 {"mnuProjection", "&Projections"},
                 {"mnuWindow", "&Graph"},
                 {"mnuOptions", "&Options"},
                 {"mnuHelp", "&Help"}};
    for (const auto& m : menus) {
        ASSERT_NE(w.Menu(m.menu), nullptr) << m.menu;
        EXPECT_EQ(w.Menu(m.menu)->title().toStdString(), m.title);
    }
    const struct {
        const char* item;
        const char* text;
        QKeySequence key;
    } items[] = {{"mnuEditMode", "Edit &Mode", QKeySequence(Qt::CTRL | Qt::Key_M)},
                 {"mnuAddRow", "&Add Row(s)", {}},
                 {"mnuCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X)},
                 {"mnuNewModel", "&New Fit", {}},
                 {"mnuNewParams", "New &Input Parameters", {}},
                 {"mnuDisplayConfInts", "&Display Conf. Ints.", {}},
                 {"mnuProjWithCI", "P&roject With Conf. Ints", {}},
                 {"mnuSettings", "&Settings", {}},
                 {"mnuHelpContents", "&Contents and Index", {}},
                 {"mnuAbout", "&About MIVO 3.0", {}}};
    for (const auto& i : items) {
        ASSERT_NE(w.Action(i.item), nullptr) << i.item;
        EXPECT_EQ(w.Action(i.item)->text().toStdString(), i.text);
        EXPECT_EQ(w.Action(i.item)->shortcut(), i.key) << i.item;
    }
    // Commands that come later are there but off.
    EXPECT_FALSE(w.Action("mnuDataPlots")->isEnabled());
    EXPECT_TRUE(w.Action("mnuSettings")->isEnabled());
    EXPECT_TRUE(w.Action("mnuAbout")->isEnabled());
}

TEST_F(FitRoad, ADisabledItemsShortcutDoesNothing) {
    frmMIVO3& w = OpenAlbacore();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    services.messages.clear();
    {
        // While a long operation runs, New is off: Ctrl+N asks nothing.
        mivo::BusyScope busy;
        EXPECT_FALSE(w.Action("mnuNew")->isEnabled());
        QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
        EXPECT_TRUE(services.messages.empty());
        EXPECT_TRUE(w.FileOpen());
    }
    // Afterwards the same key asks whether to save the imported set.
    services.messageAnswers.push_back(mivo::vbCancel);
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    EXPECT_FALSE(services.messages.empty());
    EXPECT_TRUE(w.FileOpen());
}

}  // namespace

namespace {

// A road whose dialogs never came leaves its driver with steps to go; once
// the driver's test is over, a later test's dialog is its own.
TEST(DialogDriver, LeavesNothingTickingOnceItsTestIsOver) {
    {
        DialogDriver driver;
        driver.Drive({[](QWidget* d) {
            ADD_FAILURE() << "a finished test's step ran on " << d->windowTitle().toStdString();
            if (auto* dialog = qobject_cast<QDialog*>(d)) dialog->reject();
        }});
    }
    QDialog later;
    later.setWindowTitle(QStringLiteral("later"));
    QTimer::singleShot(100, &later, &QDialog::accept);
    EXPECT_EQ(later.exec(), QDialog::Accepted);
}

TEST(AboutBox, EnterAndEscapeCloseItAndTheCitationOpensAnyNumberOfTimes) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        frmAbout about;
        EXPECT_EQ(about.windowTitle(), "About MIVO 3.0");
        EXPECT_EQ(about.findChild<QLabel*>("lblVersion")->text(), "MIVO Version 3.0.1");
        int citations = 0;
        QTimer::singleShot(0, [&] {
            for (int i = 0; i < 2; ++i) {
                QTimer::singleShot(0, [&citations] {
                    if (auto* c = qobject_cast<CitationsForm*>(QApplication::activeModalWidget())) {
                        ++citations;
                        c->accept();
                    }
                });
                about.cmdCitation_Click();
            }
            QTest::keyClick(&about, key);
        });
        about.exec();
        EXPECT_EQ(citations, 2);
        EXPECT_FALSE(about.isVisible());
    }
}

}  // namespace

namespace {

// Every model under every error model from the menus, on the two simulated
// depletion series of examples/: cohort.txt (one cohort, no recruits) and
// depletion.txt (constant recruitment, with a recruitment index, a mean
// weight and a variance column, so that all six models and the weighted
// error model are offered). The no-recruitment model cannot carry the
// catches of depletion.txt: that fit is refused with the model's message.
TEST_F(FitRoad, FitsEveryModelUnderEveryErrorModelOnTheExamples) {
    frmMIVO3& w = Window();
    mivo::ServiceTable t = mivo::Services::Current();
    fit_.AddTo(t);
    previous_ = mivo::Services::Install(t);
    const fs::path examples = MIVO_EXAMPLES_DIR;
    const std::vector<std::string> all = {gModelNames(mtNoRecruitment),
                                          gModelNames(mtRecruitIndex),
                                          gModelNames(mtConstantRecruitment),
                                          gModelNames(mtFox),
                                          gModelNames(mtSchaefer),
                                          gModelNames(mtPellaTomlinson)};
    const struct Series {
        const char* file;
        int16_t first, last;
        std::vector<int32_t> columns;
        std::vector<std::string> offered;
        std::vector<int32_t> types;
        std::vector<int32_t> refused;  // types that cannot fit these data
    } series[] = {
        {"cohort.txt",
         2001,
         2012,
         {0, Tot_Catch_Nums, Effort_, Var_Abund_Index},
         {gModelNames(mtNoRecruitment), gModelNames(mtConstantRecruitment)},
         {mtNoRecruitment},
         {}},
        {"depletion.txt",
         2001,
         2020,
         {0, Tot_Catch_Nums, Effort_, Mean_Wt, Recruit_Index, Var_Abund_Index},
         all,
         {mtNoRecruitment, mtRecruitIndex, mtConstantRecruitment, mtFox, mtSchaefer,
          mtPellaTomlinson},
         {mtNoRecruitment}},
    };
    int fits = 0;
    for (const Series& s : series) {
        SCOPED_TRACE(s.file);
        // The set opened before (imported, so unsaved) is dropped.
        if (w.FileOpen()) services.messageAnswers.push_back(mivo::vbNo);
        services.textImportAnswers.push_back(mivo::test::WizardAnswer(s.first, s.last, s.columns));
        Open(examples / s.file);
        ASSERT_TRUE(w.FileOpen());
        for (int32_t type : s.types) {
            const bool refused =
                std::find(s.refused.begin(), s.refused.end(), type) != s.refused.end();
            for (int32_t em = emLeastSquares; em <= emWeightedLeastSquares; ++em) {
                SCOPED_TRACE(gModelNames(type) + " under error model " + std::to_string(em));
                if (w.objMeth().MethDefined()) services.messageAnswers.push_back(mivo::vbYes);
                const size_t shown = Shown().size();
                std::vector<std::string> offered;
                Drive({PickModel(type, &offered), [type, em](QWidget* d) {
                           auto* p = qobject_cast<frmInputParams*>(d);
                           ASSERT_NE(p, nullptr) << d->objectName().toStdString();
                           EXPECT_EQ(p->windowTitle().toStdString(), mivo::Trim(gModelNames(type)));
                           // A refused option leaves the dialog cancelled, not hanging.
                           EXPECT_TRUE(p->Option(em)->isEnabled());
                           p->Option(em)->click();
                           EXPECT_TRUE(p->Option(em)->isChecked());
                           if (!p->Option(em)->isChecked()) return p->reject();
                           Click(p, "cmdOK");
                       }});
                w.Action("mnuNewModel")->trigger();
                EXPECT_EQ(offered, s.offered);
                const clsMethManager& m = w.objMeth();
                EXPECT_EQ(w.StatusPanel(), "Ready...");
                if (refused) {
                    EXPECT_FALSE(m.MethDefined());
                    EXPECT_GT(Shown().size(), shown) << "the model says why";
                    continue;
                }
                ASSERT_TRUE(m.MethDefined()) << (Shown().size() > shown ? Shown().back() : "");
                EXPECT_EQ(m.ErrorModel(), em);
                ++fits;
                frmParams* report = fit_.ParamsWindow();
                ASSERT_NE(report, nullptr);
                ASSERT_TRUE(report->isVisible());
                std::vector<std::pair<std::string, float>> rows;
                if (type == mtNoRecruitment || type == mtRecruitIndex)
                    rows = {{gN1Text, m.N1()}, {gqText, m.Q()}};
                else
                    rows = {{gKText, m.K()}, {gqText, m.Q()}};
                if (type == mtRecruitIndex) rows.push_back({gLambdaText, m.Lambda()});
                if (type >= mtFox) rows.push_back({grText, m.R()});
                for (const auto& [name, value] : rows) {
                    EXPECT_EQ(report->ValueOf(1, QString::fromStdString(name)).toStdString(),
                              FormatNumber(value, ""))
                        << name;
                    EXPECT_GT(value, 0.0f) << name;
                }
                EXPECT_EQ(report->RSquaredText().toStdString(), FormatNumber(m.RSqr(), "##0.000"));
                // The model that made depletion.txt finds its stock again
                // (K = 1000 thousand fish; the headless example test pins it).
                if (type == mtConstantRecruitment && s.offered == all) {
                    EXPECT_NEAR(m.K(), 1000.0f, 150.0f);
                }
            }
        }
    }
    EXPECT_EQ(fits, 4 + 5 * 4);
}

}  // namespace

namespace {

// A shape parameter the model cannot compute with fails at the starting
// estimates, under every error model and option, and says why.
TEST_F(FitRoad, APellaTomlinsonFitWithAHugeShapeParameterSaysWhyItFailed) {
    frmMIVO3& w = OpenAlbacore();
    for (int em = emLeastSquares; em <= emGamma; ++em)
        for (const char* opt : {"", "chkSetMan", "chkViewMin"}) {
            SCOPED_TRACE(std::to_string(em) + opt);
            services.messages.clear();
            Drive({PickModel(mtPellaTomlinson), [em, opt](QWidget* d) {
                       auto* p = qobject_cast<frmInputParams*>(d);
                       ASSERT_NE(p, nullptr) << d->objectName().toStdString();
                       p->Box(InputParamsForm::ZShape)->setText("1000000");
                       p->Option(em)->click();
                       if (*opt)
                           p->findChild<QCheckBox*>(QString::fromLatin1(opt))->setChecked(true);
                       Click(p, "cmdOK");
                   }});
            w.Action("mnuNewModel")->trigger();
            EXPECT_FALSE(w.objMeth().MethDefined());
            ASSERT_EQ(services.messages.size(), 1u);
            const std::string& text = services.messages[0].text;
            EXPECT_EQ(text.rfind("The fit of PROD. MODEL(PELLA TOM) failed while finding the "
                                 "starting estimates: a value grew beyond the range",
                                 0),
                      0u)
                << text;
            EXPECT_NE(text.find("shape parameter z of 1000000"), std::string::npos) << text;
            EXPECT_NE(text.find("enter a z nearer 1"), std::string::npos) << text;
            EXPECT_EQ(services.messages[0].title, mivo::kProgramTitle);
            EXPECT_EQ(w.StatusPanel(), "Ready...");
            EXPECT_TRUE(w.Action("mnuNewModel")->isEnabled());
        }
}

}  // namespace

namespace {

// Starting estimates that give up say why after their fixed text: here an
// initial proportion of 0 typed in the input parameters leaves the biomass
// nothing to take the first catch from. The same box asks for starting
// values; Cancel ends the fit without a word.
TEST_F(FitRoad, StartingEstimatesThatGiveUpSayWhatToChange) {
    frmMIVO3& w = OpenAlbacore();
    bool askedForStarts = false;
    Drive({PickModel(mtFox),
           [](QWidget* d) {
               auto* p = qobject_cast<frmInputParams*>(d);
               ASSERT_NE(p, nullptr) << d->objectName().toStdString();
               p->Box(InputParamsForm::InitProp)->setText("0");
               Click(p, "cmdOK");
           },
           [&askedForStarts](QWidget* d) {
               askedForStarts = qobject_cast<frmStartVals*>(d) != nullptr;
               qobject_cast<QDialog*>(d)->reject();
           }});
    w.Action("mnuNewModel")->trigger();
    EXPECT_TRUE(askedForStarts);
    EXPECT_FALSE(w.objMeth().MethDefined());
    // One box before the starting values, none after their Cancel. Before,
    // the reason and "Please enter starting estimates manually" came in two.
    ASSERT_EQ(services.messages.size(), 1u) << services.messages.back().text;
    EXPECT_EQ(services.messages[0].text,
              "Unable to get starting estimates\r\rWith an initial proportion of 0 the biomass "
              "starts at nothing, so the first catch can never be taken, whatever the carrying "
              "capacity K. Enter an initial proportion above 0 (the share of the unexploited "
              "stock present at the start of the data) and fit again.\r\rPlease enter starting "
              "estimates manually.");
    for (const auto& m : services.messages) EXPECT_EQ(m.title, mivo::kProgramTitle);
    EXPECT_EQ(w.StatusPanel(), "Ready...");
    EXPECT_TRUE(w.Action("mnuNewModel")->isEnabled());
}

}  // namespace

namespace {

// Escape in the contour ranges answers as Cancel: the fit goes on without
// the plot, and a value half typed in a box is not refused on the way out.
TEST_F(FitRoad, EscapeInTheContourRangesCancelsThePlotWithoutAWord) {
    frmMIVO3& w = OpenAlbacore();
    bool stillOpen = false;
    Drive({PickSchaefer(), InputParams("chkViewMin"), [&stillOpen](QWidget* d) {
               auto* c = qobject_cast<frmContourRange*>(d);
               ASSERT_NE(c, nullptr) << d->objectName().toStdString();
               QLineEdit* points = c->Box(ContourRangeForm::Points);
               points->setFocus();
               points->setText("abc");
               QTest::keyClick(points, Qt::Key_Escape);
               stillOpen = c->isVisible();
               if (stillOpen) c->reject();
           }});
    w.Action("mnuNewModel")->trigger();
    QTest::qWait(20);
    EXPECT_FALSE(stillOpen);
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    ExpectReportOf(w);
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(dynamic_cast<ContourView*>(top) && top->isVisible())
            << "no plot was asked for";
}

// Which window asked last to stand in front: the order of the Show and
// raise events of top-level windows. The activation of `activated`, a
// window already on the screen, counts as well: on a desktop it brings the
// window to the front (a window that comes up is activated as it is shown,
// where the offscreen platform activates it later, so only such a one is
// watched).
class FrontOrder : public QObject {
  public:
    explicit FrontOrder(const QWidget* activated = nullptr) : activated_(activated) {
        qApp->installEventFilter(this);
    }
    ~FrontOrder() override { qApp->removeEventFilter(this); }
    std::vector<QWidget*> order;
    // The position of w's last Show or raise, or -1.
    int LastOf(const QWidget* w) const {
        for (size_t i = order.size(); i-- > 0;)
            if (order[i] == w) return static_cast<int>(i);
        return -1;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        const auto t = e->type();
        if ((t == QEvent::Show || t == QEvent::ZOrderChange ||
             (t == QEvent::WindowActivate && activated_ && watched == activated_)) &&
            watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            order.push_back(static_cast<QWidget*>(watched));
        return false;
    }

  private:
    const QWidget* activated_;
};

// A minimised graph window chosen from the Graph menu comes back to its
// size, in front, with the keyboard.
TEST_F(FitRoad, AMinimisedGraphChosenFromTheGraphMenuComesBackInFront) {
    frmMIVO3& w = OpenAlbacore();
    Drive({PickSchaefer(), InputParams()});
    w.Action("mnuNewModel")->trigger();
    ExpectReportOf(w);
    const std::string catches = gGraphTitles(2);
    auto* graph = dynamic_cast<frmModelGraph*>(w.Graphs().Windows().Find(catches));
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->isVisible());
    graph->showMinimized();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(graph->isMinimized());

    FrontOrder front;
    w.EnableControls();
    QAction* item = nullptr;
    for (QAction* a : w.Menu("mnuWindow")->actions())
        if (a->text().toStdString() == catches) item = a;
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_FALSE(graph->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(graph->isVisible());
    EXPECT_GE(front.LastOf(graph), 0) << "not raised";
    EXPECT_TRUE(QTest::qWaitForWindowActive(graph));
}

// After every fit the report comes up in front of the graph windows the fit
// opens, also when the fit before had intervals and its report was closed
// with OK, and it leaves the keyboard where it was.
TEST_F(FitRoad, AfterEveryFitTheReportComesUpInFrontWithoutTakingTheKeyboard) {
    frmMIVO3& w = OpenAlbacore();
    services.optionsAnswers.push_back(
        mivo::MinimiserOptions{500, 50, DEFAULT_FTOL, DEFAULT_XTOL, 3});
    w.Action("mnuSettings")->trigger();
    const std::string catches = gGraphTitles(2);
    int firstHeight = 0;
    for (int fit = 1; fit <= 2; ++fit) {
        SCOPED_TRACE(fit);
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        if (w.objMeth().MethDefined()) services.messageAnswers.push_back(mivo::vbYes);
        FrontOrder front;
        Drive({PickSchaefer(), InputParams()});
        w.Action("mnuNewModel")->trigger();
        ExpectReportOf(w);
        frmParams* report = fit_.ParamsWindow();
        QWidget* graph = dynamic_cast<frmModelGraph*>(w.Graphs().Windows().Find(catches));
        ASSERT_NE(graph, nullptr);
        ASSERT_TRUE(graph->isVisible());
        EXPECT_GT(front.LastOf(report), front.LastOf(graph)) << "the graph stands over the report";
        // Shown without activation (the offscreen platform activates every
        // window it shows, so the window's flag is what can be checked here).
        EXPECT_TRUE(report->testAttribute(Qt::WA_ShowWithoutActivating));
        // Sized for a report without intervals, as the first.
        if (fit == 1) firstHeight = report->height();
        EXPECT_EQ(report->height(), firstHeight) << "the intervals' height with no intervals";

        // Intervals for the next fit to replace, then the report closed with OK.
        services.rangeAnswers.push_back(mivo::RangeAnswer{0.025f, 0.975f});
        w.Action("mnuGenerateConfInts")->trigger();
        ASSERT_TRUE(w.objMeth().IsBSDone());
        ASSERT_TRUE(report->isVisible());
        Click(report, "cmdClose");
        ASSERT_FALSE(report->isVisible());
    }
}

}  // namespace

namespace {

// What the model handed the contour window: the path segments and the
// points the markers were put on. Every call goes on to the program's own
// window.
struct PathLog {
    std::vector<graphing::Segment> segments;
    std::vector<std::pair<double, double>> markers;
};

class RecordingContourWindow final : public mivo::IContourWindow {
  public:
    RecordingContourWindow(std::unique_ptr<mivo::IContourWindow> real, std::shared_ptr<PathLog> log)
        : real_(std::move(real)), log_(std::move(log)) {}
    void Caption(const std::string& text) override { real_->Caption(text); }
    void Create(const std::string& title, GrColor plotArea, GrColor win, bool withGrid,
                bool withAbstract, const std::string& xTitle, const std::string& yTitle) override {
        real_->Create(title, plotArea, win, withGrid, withAbstract, xTitle, yTitle);
    }
    void MinimLine(int32_t n, GrColor color, GrPenStyle pen, int32_t thickness) override {
        real_->MinimLine(n, color, pen, thickness);
    }
    void AddContourPlot(const mivo::Array1<double>& x, const mivo::Array1<double>& y,
                        const mivo::Array2<double>& z, int32_t n, int32_t lineWidth, int32_t labels,
                        int32_t labelPrec, GrContFill type, const std::string& name) override {
        real_->AddContourPlot(x, y, z, n, lineWidth, labels, labelPrec, type, name);
    }
    void AddShape(GrShape shape, GrColor color, int32_t border) override {
        real_->AddShape(shape, color, border);
    }
    void ShowGraph() override { real_->ShowGraph(); }
    bool AddLine(double x1, double y1, double x2, double y2) override {
        log_->segments.push_back({x1, y1, x2, y2});
        return real_->AddLine(x1, y1, x2, y2);
    }
    bool ShowShape(double& w, int32_t shapeNo, double x, double y) override {
        log_->markers.emplace_back(x, y);
        return real_->ShowShape(w, shapeNo, x, y);
    }
    void CloseGraph() override { real_->CloseGraph(); }

  private:
    std::unique_ptr<mivo::IContourWindow> real_;
    std::shared_ptr<PathLog> log_;
};

class RecordingContours final : public mivo::IContourWindowFactory {
  public:
    explicit RecordingContours(mivo::IContourWindowFactory& real) : real_(real) {}
    std::unique_ptr<mivo::IContourWindow> NewContourWindow() override {
        return std::make_unique<RecordingContourWindow>(real_.NewContourWindow(), log);
    }
    std::shared_ptr<PathLog> log = std::make_shared<PathLog>();

  private:
    mivo::IContourWindowFactory& real_;
};

// The albacore fit of the Schaefer model under the log error model, watched
// on K 100 to 600 and r 0.05 to 1.5: the fit's scan along the valley tries
// points far outside those ranges, and starts lie outside them. What the
// window draws of the path are the parts inside the frame of the segments
// the model handed it, never a line pressed along the frame or into its
// corners; the markers drawn sit inside the frame; the r axis ends at a
// labelled 1.5 and the K axis at a labelled 600.
TEST_F(FitRoad, TheContourPlotDrawsThePathAndMarkersInsideItsFrame) {
    frmMIVO3& w = OpenAlbacore();
    RecordingContours recording(contours_);
    mivo::ServiceTable t = mivo::Services::Current();
    t.contour = &recording;
    mivo::Services::Install(t);  // the fixture puts its table back
    Drive({PickSchaefer(), WatchedUnder("optLogT"), [](QWidget* d) {
               auto* c = qobject_cast<frmContourRange*>(d);
               ASSERT_NE(c, nullptr) << d->objectName().toStdString();
               c->Box(ContourRangeForm::P1Lo)->setText("100");
               c->Box(ContourRangeForm::P1Hi)->setText("600");
               c->Box(ContourRangeForm::P2Lo)->setText("0.05");
               c->Box(ContourRangeForm::P2Hi)->setText("1.5");
               Click(c, "cmdOK");
           }});
    w.Action("mnuNewModel")->trigger();
    ExpectReportOf(w);
    EXPECT_EQ(w.objMeth().ErrorModel(), emLogTransform);
    ContourView* view = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* v = dynamic_cast<ContourView*>(top); v && v->isVisible()) view = v;
    ASSERT_NE(view, nullptr);
    view->grab();  // paints offscreen
    const graphing::ContourPageLayout& L = view->LastLayout();
    ASSERT_TRUE(L.drawn);
    const graphing::PxRect& frame = L.plot;

    // Data to pixels over the ranges asked for (the grid's ends are those
    // to a Single's precision, far below a pixel).
    const graphing::ClipBox ranges{100, 600, 0.05, 1.5};
    auto px = [&](double K, double r) {
        return graphing::PxPoint{frame.left + (K - ranges.xMin) / (ranges.xMax - ranges.xMin) *
                                                  (frame.right - frame.left),
                                 frame.bottom - (r - ranges.yMin) / (ranges.yMax - ranges.yMin) *
                                                    (frame.bottom - frame.top)};
    };
    const PathLog& log = *recording.log;
    const auto strays = std::count_if(log.segments.begin(), log.segments.end(), [&](auto& s) {
        return !ranges.Contains(s.x1, s.y1) || !ranges.Contains(s.x2, s.y2);
    });
    EXPECT_GT(strays, 0) << "the path never left the ranges: nothing to cut";

    // A drawn end lies on the segment it came from: within a hundredth of a
    // pixel of the line through its ends, between them.
    constexpr double kOnLine = 0.01;
    auto onSegment = [&](graphing::PxPoint p, const graphing::Segment& s) {
        const graphing::PxPoint a = px(s.x1, s.y1), b = px(s.x2, s.y2);
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len < kOnLine) return std::hypot(p.x - a.x, p.y - a.y) < kOnLine;
        const double across = std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
        const double along = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len;
        return across < kOnLine && along > -kOnLine && along < len + kOnLine;
    };
    // Pixels within a hundredth of an edge count as on it.
    auto onEdge = [&](graphing::PxPoint p) {
        return std::array<bool, 4>{
            std::fabs(p.x - frame.left) < kOnLine, std::fabs(p.x - frame.right) < kOnLine,
            std::fabs(p.y - frame.top) < kOnLine, std::fabs(p.y - frame.bottom) < kOnLine};
    };
    size_t expectedLines = 0;
    for (const graphing::Segment& s : log.segments)
        expectedLines += graphing::ClipSegment(s, ranges).has_value();
    EXPECT_EQ(L.path.lines.size(), expectedLines);
    for (const graphing::PxLine& l : L.path.lines) {
        ASSERT_TRUE(frame.Contains(l.a, kOnLine) && frame.Contains(l.b, kOnLine))
            << "(" << l.a.x << ", " << l.a.y << ") to (" << l.b.x << ", " << l.b.y << ")";
        EXPECT_TRUE(std::any_of(log.segments.begin(), log.segments.end(), [&](auto& s) {
            return onSegment(l.a, s) && onSegment(l.b, s);
        })) << "a line no segment of the path runs along";
        // Pressed into the frame, a trial far out drew a line along an edge
        // or into a corner.
        const auto ea = onEdge(l.a), eb = onEdge(l.b);
        for (int k = 0; k < 4; ++k) EXPECT_FALSE(ea[k] && eb[k]) << "a line along the frame";
        EXPECT_FALSE((ea[0] || ea[1]) && (ea[2] || ea[3])) << "a line into a corner";
        EXPECT_FALSE((eb[0] || eb[1]) && (eb[2] || eb[3])) << "a line into a corner";
    }

    // Every marker drawn sits inside the frame; those put inside are drawn.
    ASSERT_FALSE(log.markers.empty());
    size_t inside = 0;
    for (auto [K, r] : log.markers) inside += ranges.Contains(K, r);
    EXPECT_LT(inside, log.markers.size()) << "no start outside the ranges";
    EXPECT_EQ(L.markers.size(), inside);
    for (const auto& m : L.markers) EXPECT_TRUE(frame.Contains(m.box.Centre(), kOnLine));

    // The axes end at their labelled limits.
    ASSERT_FALSE(L.xTicks.empty());
    ASSERT_FALSE(L.yTicks.empty());
    EXPECT_EQ(L.xTicks.back().label, "600");
    EXPECT_NEAR(L.xTicks.back().pos, frame.right, kOnLine);
    EXPECT_EQ(L.yTicks.back().label, "1.5");
    EXPECT_NEAR(L.yTicks.back().pos, frame.top, kOnLine);
}

// After Generate Conf. Ints the report, with the intervals, stands in front
// of the main window, as after a fit. On a desktop, activating the main
// window raises it, active or not; offscreen only a change of the active
// window shows, so the report is the active window when the command starts.
TEST_F(FitRoad, AfterGenerateConfIntsTheReportComesUpInFront) {
    frmMIVO3& w = OpenAlbacore();
    Drive({PickSchaefer(), InputParams()});
    w.Action("mnuNewModel")->trigger();
    ExpectReportOf(w);
    frmParams* report = fit_.ParamsWindow();
    QApplication::setActiveWindow(report);
    ASSERT_TRUE(QTest::qWaitForWindowActive(report));

    FrontOrder front(&w);
    services.rangeAnswers.push_back(mivo::RangeAnswer{0.025f, 0.975f});
    w.Action("mnuGenerateConfInts")->trigger();
    QTest::qWait(50);  // activation reaches the windows through the event queue
    ASSERT_TRUE(w.objMeth().IsBSDone());
    ASSERT_TRUE(report->isVisible());
    EXPECT_GE(front.LastOf(report), 0) << "not raised";
    EXPECT_GT(front.LastOf(report), front.LastOf(&w)) << "the main window stands over the report";
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* g = dynamic_cast<frmModelGraph*>(top); g && g->isVisible()) {
            EXPECT_GT(front.LastOf(report), front.LastOf(g))
                << g->windowTitle().toStdString() << " stands over the report";
        }
    }
}

}  // namespace

namespace {

// Whether each window is blocked by a modal one, as Qt last told it.
class BlockWatch : public QObject {
  public:
    BlockWatch() { qApp->installEventFilter(this); }
    ~BlockWatch() override { qApp->removeEventFilter(this); }
    std::map<const QObject*, bool> blocked;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::WindowBlocked) blocked[watched] = true;
        if (e->type() == QEvent::WindowUnblocked) blocked[watched] = false;
        return false;
    }
};

// File > New with the program's own dialog, message boxes and help: a
// period left for another box is refused once, the box's Help comes up in
// front of the box (not blocked behind it), Escape closes the box, and the
// focus goes back to the box to mend.
TEST_F(FitRoad, ARefusedPeriodInNewDataSetSendsTheFocusBackAndItsHelpComesUpInFront) {
    frmMIVO3& w = Window();
    struct HelpFile {
        std::string saved;
        ~HelpFile() { gHelpFile = saved; }
    } restore{gHelpFile};
    gHelpFile = (fs::path(MIVO_EXAMPLES_DIR).parent_path() / "app/resources/MIVO3.html").string();
    mivo::QtMessageBox box;
    mivo::QtHelp help;
    QtEditDialogs edit(&w);
    mivo::ServiceTable t = mivo::Services::Current();
    t.messageBox = &box;
    t.help = &help;
    t.editDialogs = &edit;
    previous_ = mivo::Services::Install(t);
    // The seams above go before the window: the table they were put in goes first.
    struct Reinstall {
        std::optional<mivo::ServiceTable>& previous;
        ~Reinstall() {
            mivo::Services::Install(*previous);
            previous.reset();
        }
    } reinstall{previous_};
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    int boxes = 0;
    std::string told;
    BlockWatch watch;
    bool helpShown = false, helpReached = false, escapeClosed = false, focusBack = false;
    const auto newFile = [](QWidget* d) {
        auto* f = qobject_cast<frmNewFile*>(d);
        EXPECT_NE(f, nullptr) << d->metaObject()->className();
        return f;
    };
    Drive({[&](QWidget* d) {
               frmNewFile* f = newFile(d);
               if (!f) return qobject_cast<QDialog*>(d)->reject();
               QApplication::setActiveWindow(f);
               QLineEdit* min = f->TxtTimeP[0];
               min->setFocus();
               min->setText("abc");
               // Leaving it for the other period box checks it.
               QTest::mouseClick(f->TxtTimeP[1], Qt::LeftButton);
           },
           [&](QWidget* d) {
               auto* m = qobject_cast<QMessageBox*>(d);
               ASSERT_NE(m, nullptr) << d->metaObject()->className();
               ++boxes;
               told = m->text().toStdString();
               QAbstractButton* helpButton = nullptr;
               for (QAbstractButton* b : m->buttons())
                   if (m->buttonRole(b) == QMessageBox::HelpRole) helpButton = b;
               ASSERT_NE(helpButton, nullptr);
               QTest::mouseClick(helpButton, Qt::LeftButton);
               for (QWidget* top : QApplication::topLevelWidgets())
                   if (auto* h = qobject_cast<QTextBrowser*>(top); h && h->isVisible()) {
                       helpShown = true;
                       helpReached = !watch.blocked[h];
                       h->close();
                   }
               EXPECT_TRUE(m->isVisible()) << "Help leaves the box open";
               // Escape closes a box whose only answer is OK, Help beside it.
               QApplication::setActiveWindow(m);
               QTest::keyClick(m, Qt::Key_Escape);
               escapeClosed = !m->isVisible();
               if (!escapeClosed) QTest::mouseClick(m->button(QMessageBox::Ok), Qt::LeftButton);
           },
           [&](QWidget* d) {
               // Back in the dialog, with no second message on the way.
               frmNewFile* f = newFile(d);
               if (!f) return qobject_cast<QDialog*>(d)->reject();
               QTest::qWait(50);
               // The box that takes the keys when the dialog has them again.
               focusBack = f->focusWidget() == f->TxtTimeP[0];
               f->TxtTimeP[0]->setText("1990");
               f->TxtTimeP[1]->setText("1999");
               f->lists->lstUnSelected->setCurrentRow(3);
               f->lists->cmdSelectOne->click();
               f->cmdOK->click();
           }});
    w.Action("mnuNew")->trigger();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(told.rfind("Time Period must be a positive integer", 0), 0u) << told;
    EXPECT_TRUE(helpShown);
    EXPECT_TRUE(helpReached) << "the box blocks its help";
    EXPECT_TRUE(escapeClosed);
    EXPECT_TRUE(focusBack);
    EXPECT_TRUE(w.FileOpen());
}

}  // namespace

namespace {

// A fit's input parameters: the model's own dialog, the error model chosen.
Step InputParamsUnder(int32_t errorModel) {
    return [errorModel](QWidget* d) {
        auto* p = qobject_cast<frmInputParams*>(d);
        ASSERT_NE(p, nullptr) << d->objectName().toStdString();
        p->Option(errorModel)->click();
        Click(p, "cmdOK");
    };
}

// Bad data from the menus: a set whose every catch and effort are equal
// but for one period fits Schaefer under gamma exactly, and Generate Conf.
// Ints then ends with one box that says why no pseudo catches could be
// drawn; Fox's lowest point for it lies where the stock's path is chaotic,
// and its fit is refused with the reason; a
// log fit of a series with a zero catch is refused with one box that names
// the period and the catch.
TEST_F(FitRoad, BadDataGetsOneBoxPerCommand) {
    frmMIVO3& w = Window();
    mivo::ServiceTable t = mivo::Services::Current();
    fit_.AddTo(t);
    previous_ = mivo::Services::Install(t);
    const fs::path equal = tmp / "equal.mv3", zero = tmp / "zero.mv3";
    WriteDataSet(equal, "every catch 20, every effort 0.5 but one", [](clsMIVOData& d) {
        d.MinTimeP(1967);
        d.MaxTimeP(1989);
        d.TimeInts(23);
        d.AddColumn(Tot_Catch_wt);
        for (int32_t t = 1; t <= 23; ++t) {
            d.DB(Effort_, t, t == 12 ? 500.0f : 0.5f);
            d.DB(Catch_Wt, t, 20.0f);
            d.DB(Tot_Catch_wt, t, 20.0f);
            d.Included(t, true);
            d.ToggledIn(t, true);
        }
    });
    WriteDataSet(zero, "a zero catch", [](clsMIVOData& d) {
        d.AddColumn(Tot_Catch_wt);
        for (int32_t t = 1; t <= 5; ++t) d.DB(Tot_Catch_wt, t, d.DB(Catch_Wt, t));
        d.DB(Catch_Wt, 3, 0.0f);
    });

    Open(equal);
    ASSERT_TRUE(w.FileOpen());
    Drive({PickSchaefer(), InputParamsUnder(emGamma)});
    w.Action("mnuNewModel")->trigger();
    ASSERT_TRUE(w.objMeth().MethDefined()) << (Shown().empty() ? "" : Shown().back());
    services.messages.clear();
    w.Action("mnuGenerateConfInts")->trigger();
    EXPECT_FALSE(w.objMeth().IsBSDone());
    ASSERT_EQ(services.messages.size(), 1u) << (Shown().empty() ? "" : Shown().back());
    // It says why. Before, "The bootstrap was stopped by an error." alone.
    EXPECT_EQ(Shown()[0].rfind("The bootstrap was stopped by an error: no pseudo catch could be "
                               "drawn for period 1 (1967): the gamma distribution fitted to its "
                               "catch gives none",
                               0),
              0u)
        << Shown()[0];
    EXPECT_EQ(w.StatusPanel(), "Ready...");

    // Fox's gamma criterion of the same set is lowest where the stock's path
    // is chaotic: refused, with its reason, in one box.
    services.messageAnswers.push_back(mivo::vbYes);  // clear the Schaefer fit
    services.messages.clear();
    Drive({PickModel(mtFox), InputParamsUnder(emGamma)});
    w.Action("mnuNewModel")->trigger();
    EXPECT_FALSE(w.objMeth().MethDefined());
    ASSERT_EQ(services.messages.size(), 2u) << (Shown().empty() ? "" : Shown().back());
    EXPECT_EQ(Shown()[1].rfind("Minimisation Failed.", 0), 0u) << Shown()[1];
    EXPECT_NE(Shown()[1].find("does not determine the fitted stock"), std::string::npos)
        << Shown()[1];
    EXPECT_EQ(w.StatusPanel(), "Ready...");

    services.messageAnswers.push_back(mivo::vbNo);  // keep no changes to the first set
    Open(zero);
    ASSERT_TRUE(w.FileOpen());
    services.messages.clear();
    Drive({PickSchaefer(), InputParamsUnder(emLogTransform)});
    w.Action("mnuNewModel")->trigger();
    EXPECT_FALSE(w.objMeth().MethDefined());
    ASSERT_EQ(services.messages.size(), 1u) << (Shown().empty() ? "" : Shown().back());
    EXPECT_EQ(Shown()[0],
              "The log error model cannot fit these catches.Period 3 (1992) has a Catch Wt of 0, "
              "and a catch of zero or below has no logarithm. Choose least squares for this fit, "
              "or toggle the period out of it (its box in the grid).");
    EXPECT_TRUE(w.Action("mnuNewModel")->isEnabled());
}

// A data set of catches and an abundance index keeps the index as the
// catch of one unit of effort. A 199-year series of a fast stock fished
// down, fitted under the log model: Generate Conf. Ints gives intervals of
// K, r and MSY with the fit in their middle half, as the profile
// likelihood has it for this series. Before, the pseudo data were centred
// on the biomass an effort of 1 implies (the unfished one): the interval
// of K ran from 5 below the fit to 216 above it.
TEST_F(FitRoad, TheIntervalsOfACatchAndIndexSetHoldTheFit) {
    const prodtest::Stock stock = series::FastStock(mtSchaefer);
    const int n = 199;
    const series::Effort e = series::Effort::Falling;
    const series::Series x = series::ProductionSeries(
        stock, e, n, series::SeedOf(mtSchaefer, e, n, 201u), series::kFastIndexCV,
        series::kFastEffortLo, series::kFastEffortHi);
    const fs::path file = data / "index.mv3";
    frmMIVO3& w = OpenSeries(file, "Catches and an index", x, true);
    ASSERT_TRUE(w.FileOpen());
    Drive({PickSchaefer(), InputParamsUnder(emLogTransform)});
    w.Action("mnuNewModel")->trigger();
    ExpectReportOf(w);
    services.rangeAnswers.push_back(mivo::RangeAnswer{0.025f, 0.975f});
    w.Action("mnuGenerateConfInts")->trigger();
    const clsMethManager& m = w.objMeth();
    ASSERT_TRUE(m.IsBSDone()) << (Shown().empty() ? "" : Shown().back());
    const struct {
        const char* name;
        int32_t row;
        float fit;
    } rows[] = {{"K", 1, m.K()}, {"r", 3, m.R()}, {"MSY", 7, m.MSY()}};  // bootstrap rows
    for (const auto& r : rows) {
        const std::optional<float> lo = m.LowerCILimit(r.row), hi = m.UpperCILimit(r.row);
        ASSERT_TRUE(lo && hi) << r.name;
        const double at = (r.fit - *lo) / (*hi - *lo);
        EXPECT_GT(at, 0.25) << r.name << " interval " << *lo << " - " << *hi << ", fit " << r.fit;
        EXPECT_LT(at, 0.75) << r.name << " interval " << *lo << " - " << *hi << ", fit " << r.fit;
    }
}

}  // namespace

namespace {

// The albacore series as a catch-and-index set from 1967 (the index kept as
// the catch of one unit of effort), changed by `change`, opened in the
// window.
class BadDataRoad : public FitRoad {
  protected:
    // A fit from the starting-values box with K (param 1) or r (param 2) held at
    // its typed value, the other started at its own; a fit shown before is
    // cleared first.
    void FitHeld(frmMIVO3& w, int32_t form, int32_t fitOp, const char* K, const char* r, int held) {
        if (w.objMeth().MethDefined()) services.messageAnswers.push_back(mivo::vbYes);
        services.messages.clear();
        Drive({PickModel(form),
               [fitOp](QWidget* d) {
                   auto* p = qobject_cast<frmInputParams*>(d);
                   ASSERT_NE(p, nullptr) << d->objectName().toStdString();
                   p->Option(fitOp)->click();
                   p->findChild<QCheckBox*>(QStringLiteral("chkSetMan"))->setChecked(true);
                   Click(p, "cmdOK");
               },
               [K, r, held](QWidget* d) {
                   auto* s = qobject_cast<frmStartVals*>(d);
                   ASSERT_NE(s, nullptr) << d->objectName().toStdString();
                   s->txtParam(1)->setText(QString::fromLatin1(K));
                   s->txtParam(2)->setText(QString::fromLatin1(r));
                   s->chkParam(held)->setChecked(true);
                   Click(s, "cmdOK");
               }});
        w.Action("mnuNewModel")->trigger();
    }

    // numbers: the catches in numbers, for the depletion models.
    frmMIVO3& OpenAlbacoreAs(const std::string& name,
                             const std::function<void(clsMIVOData&)>& change = {},
                             bool numbers = false) {
        const int32_t total = numbers ? Tot_Catch_Nums : Tot_Catch_wt;
        const int32_t fitted = numbers ? Catch_Nums : Catch_Wt;
        const auto rows = TextFileRows(fs::path(MIVO_EXAMPLES_DIR) / "albacore.txt");
        const auto n = static_cast<int32_t>(rows.size());
        const fs::path file = tmp / (name + ".mv3");
        WriteDataSet(file, name, [&](clsMIVOData& d) {
            d.MinTimeP(1967);
            d.MaxTimeP(1967 + n - 1);
            d.TimeInts(n);
            if (numbers) d.EraseColumn(Catch_Wt);
            d.AddColumn(total);
            d.AddColumn(fitted);
            for (int32_t t = 1; t <= n; ++t) {
                const auto& r = rows[static_cast<size_t>(t - 1)];
                d.DB(total, t, static_cast<float>(r[1]));
                d.DB(fitted, t, static_cast<float>(r[2]));
                d.DB(Effort_, t, 1.0f);
                d.Included(t, true);
                d.ToggledIn(t, true);
            }
            if (change) change(d);
            d.DoColumnConversions();
        });
        frmMIVO3& w = Window();
        if (!previous_) {
            mivo::ServiceTable t = mivo::Services::Current();
            fit_.AddTo(t);
            previous_ = mivo::Services::Install(t);
        }
        // The set before, fitted or not, is dropped unsaved.
        if (w.FileOpen()) services.messageAnswers.push_back(mivo::vbNo);
        Open(file);
        EXPECT_TRUE(w.FileOpen());
        services.messages.clear();
        return w;
    }

    // Fit > New Fit of the model under the error model; the boxes it showed.
    std::vector<std::string> FitUnder(frmMIVO3& w, int32_t type, int32_t errorModel) {
        if (w.objMeth().MethDefined()) services.messageAnswers.push_back(mivo::vbYes);
        const size_t before = services.messages.size();
        Drive({PickModel(type), InputParamsUnder(errorModel)});
        w.Action("mnuNewModel")->trigger();
        std::vector<std::string> shown;
        for (size_t i = before; i < services.messages.size(); ++i)
            if (services.messages[i].text != "Clear Current Fit")  // the question before
                shown.push_back(services.messages[i].text);
        return shown;
    }
};

constexpr int32_t k1975 = 9;  // the period of 1975 in the albacore series

// A catch of 0 has no gamma density, as a negative one has none: the gamma
// fit is refused with one box naming the period, its year and its catch,
// as the log fit is, and both advise only what works. Before, the gamma fit
// went ahead and ended at a chaotic stock (r near 3) whose expected catch
// of 1975 was near 0.
TEST_F(BadDataRoad, AZeroCatchIsRefusedOnceUnderLogAndGammaNamingItsPeriod) {
    const struct {
        int32_t errorModel;
        const char* text;
    } cases[] = {
        {emGamma,
         "The gamma error model cannot fit these catches.\r\rPeriod 9 (1975) has a Catch Wt of "
         "0, and the gamma distribution gives no probability to a catch of zero or below. Choose "
         "least squares for this fit, or toggle the period out of it (its box in the grid)."},
        {emLogTransform,
         "The log error model cannot fit these catches.\r\rPeriod 9 (1975) has a Catch Wt of 0, "
         "and a catch of zero or below has no logarithm. Choose least squares for this fit, or "
         "toggle the period out of it (its box in the grid)."},
    };
    frmMIVO3& w = OpenAlbacoreAs("zero", [](clsMIVOData& d) { d.DB(Catch_Wt, k1975, 0.0f); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errorModel);
        for (int32_t type : {mtFox, mtSchaefer}) {
            EXPECT_EQ(FitUnder(w, type, c.errorModel), std::vector<std::string>{c.text});
            EXPECT_FALSE(w.objMeth().MethDefined());
        }
    }
    // Least squares, which the boxes advise, fits it.
    EXPECT_TRUE(FitUnder(w, mtSchaefer, emLeastSquares).empty());
    EXPECT_TRUE(w.objMeth().MethDefined());
}

// A period toggled out of the fit is not compared with the model, so its
// catch cannot refuse the fit: with 1975 toggled out, its catch of 0 fits
// under log and gamma exactly as its real catch does. Before, the log fit
// was refused and told the user to leave out the period already left out.
TEST_F(BadDataRoad, APeriodToggledOutDoesNotRefuseTheFitForItsCatch) {
    for (int32_t em : {emLogTransform, emGamma}) {
        SCOPED_TRACE(em);
        std::vector<std::array<float, 3>> estimates;
        for (const float c1975 : {41.95f, 0.0f}) {
            frmMIVO3& w = OpenAlbacoreAs("toggled",
                                         [c1975](clsMIVOData& d) { d.DB(Catch_Wt, k1975, c1975); });
            w.chkTogg(k1975)->click();
            ASSERT_FALSE(w.objData().ToggledIn(k1975));
            const std::vector<std::string> shown = FitUnder(w, mtSchaefer, em);
            const clsMethManager& m = w.objMeth();
            ASSERT_TRUE(m.MethDefined()) << (shown.empty() ? "" : shown.back());
            EXPECT_TRUE(shown.empty()) << shown.front();
            estimates.push_back({m.K(), m.R(), m.Q()});
            // Its graphs are drawn; the period has no log residual to plot.
            EXPECT_NE(fit_.ParamsWindow(), nullptr);
        }
        EXPECT_EQ(estimates[0], estimates[1]);
    }
}

// The albacore file as a new user has it, -0.5 typed by keyboard as the
// Tot. Catch Wt of 1976: a fit is refused in one box naming the period, the
// column and the value, and the value is kept as typed through a save and
// an open. Before, the fit went ahead as if 0.5 had been put back into the
// stock.
TEST_F(FitRoad, ANegativeCatchTypedInTheGridRefusesTheFitAndIsKeptInTheFile) {
    constexpr int32_t k1976 = 10;
    frmMIVO3& w = OpenAlbacore();
    w.mnuEdit_Click();
    w.Action("mnuEditMode")->trigger();
    ASSERT_TRUE(w.EditMode());
    mivo::QtGrid& g = w.grdData();
    g.Row(w.FixedRows() + k1976 - 1);
    g.Col(w.GridColOfCol(Tot_Catch_wt));
    g.SetFocus();
    // Key after key into whatever holds the focus: the first opens the editor.
    for (const char c : std::string("-0.5")) QTest::keyClick(QApplication::focusWidget(), c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    w.mnuEdit_Click();
    w.Action("mnuEditMode")->trigger();
    ASSERT_FALSE(w.EditMode());
    ASSERT_EQ(w.objData().DB(Tot_Catch_wt, k1976), -0.5f);
    services.messages.clear();

    Drive({PickSchaefer(), InputParams()});
    w.Action("mnuNewModel")->trigger();
    EXPECT_FALSE(w.objMeth().MethDefined());
    EXPECT_EQ(Shown(),
              std::vector<std::string>{
                  "A negative value cannot be fitted.The Tot. Catch Wt of period 10 (1976) "
                  "is -0.5. A catch, an effort or an index cannot be below 0; the one "
                  "negative value a cell may hold is -1, the mark of a missing value. "
                  "Correct the value before fitting: the fit reads this column in every "
                  "period, toggled in or out."});
    EXPECT_EQ(w.StatusPanel(), "Ready...");

    const fs::path file = tmp / "albacore.mv3";
    dialogs.answers.push_back(file.string());
    w.mnuSave_Click();
    ASSERT_TRUE(fs::exists(file));
    w.mnuClose_Click();
    ASSERT_FALSE(w.FileOpen());
    Open(file);
    ASSERT_TRUE(w.FileOpen());
    EXPECT_EQ(w.objData().DB(Tot_Catch_wt, k1976), -0.5f);
    EXPECT_EQ(w.objData().DB(Tot_Catch_wt, k1976 - 1), 17.5f);  // 1975, as the example has it
}

// Data with nothing to fit (every catch and every effort the same) are
// refused with one box under every production model and error model.
// Before, each "fitted" a two-period cycle at r near 2, with R² of 0, 0.894
// or 1 for the same exact fit. The reason says what the data lack: a stock
// the catches deplete predicts falling catches, so it is not true that every
// stock that takes them describes them equally well (as it said before).
TEST_F(BadDataRoad, DataWithNothingToFitAreRefusedWithOneBox) {
    frmMIVO3& w = OpenAlbacoreAs("flat", [](clsMIVOData& d) {
        for (int32_t t = 1; t <= d.TimeInts(); ++t) {
            d.DB(Tot_Catch_wt, t, 20.0f);
            d.DB(Catch_Wt, t, 20.0f);
            d.DB(Effort_, t, 0.5f);
        }
    });
    const std::string told =
        "There is nothing to fit in these data.\r\rEvery period in the fit has a Catch Wt of 20 "
        "and an Effort of 0.5, so the catch per unit effort never changes. A stock that the "
        "catches deplete would give falling catch rates, which these data do not show; every "
        "stock the catches leave unchanged (one too large for them to deplete, or one whose "
        "growth just makes up for them) matches them equally well, whatever its size. With no "
        "contrast in the data, the model's parameters cannot be told apart. Check the Catch Wt "
        "and Effort columns.";
    for (int32_t type : {mtFox, mtSchaefer, mtPellaTomlinson})
        for (int32_t em : {emLeastSquares, emLogTransform, emGamma}) {
            SCOPED_TRACE(std::to_string(type) + " " + std::to_string(em));
            EXPECT_EQ(FitUnder(w, type, em), std::vector<std::string>{told});
            EXPECT_FALSE(w.objMeth().MethDefined());
        }
}

// Too few periods for the model: the box keeps its headline and says how
// many periods the fit can use, why the others are out and what to do.
// Before, a set whose every effort is 0 got the headline alone.
TEST_F(BadDataRoad, TooFewPeriodsSayWhyThePeriodsAreOutAndWhatToDo) {
    const std::string headline =
        "Not Enough Data Points for this model\r\rPROD. MODEL(SCHAEFER) needs at least 3 periods "
        "with a Tot. Catch Wt and an Effort above 0 that are toggled in. The fit can use ";
    const std::string enterEffort =
        " Enter the effort of each period in the Effort column (Edit, Edit Mode): a period "
        "without effort says nothing of the catch rate.";
    const struct {
        const char* name;
        int32_t lastWithEffort;  // the periods after it have an effort of 0
        std::vector<int32_t> toggledOut, noCatch;
        std::string told;
    } cases[] = {
        {"no effort",
         0,
         {},
         {},
         "0 of the 23 periods: every period has an Effort of 0." + enterEffort},
        {"two", 2, {}, {}, "2 of the 23 periods: 21 have an Effort of 0." + enterEffort},
        {"every cause",
         1,
         {1},
         {22, 23},
         "0 of the 23 periods: 20 have an Effort of 0, 2 have no Tot. Catch Wt and 1 is toggled "
         "out." +
             enterEffort +
             " Enter the catch of each period in the Tot. Catch Wt column. Toggle periods back in "
             "with their boxes in the grid."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmMIVO3& w = OpenAlbacoreAs(c.name, [&c](clsMIVOData& d) {
            for (int32_t t = c.lastWithEffort + 1; t <= d.TimeInts(); ++t) d.DB(Effort_, t, 0.0f);
            for (int32_t t : c.noCatch) d.DB(Tot_Catch_wt, t, MissingValue);
        });
        for (int32_t t : c.toggledOut) w.chkTogg(t)->click();
        services.messages.clear();
        EXPECT_EQ(FitUnder(w, mtSchaefer, emLogTransform),
                  std::vector<std::string>{headline + c.told});
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].context, 20) << "its help topic stays";
        EXPECT_FALSE(w.objMeth().MethDefined());
    }
}

// Equal catches under an effort that changes once still fit, but R squared,
// a share of the catches' variance, is undefined: the report says so in
// words. Before, it showed a number (0.000 here).
TEST_F(BadDataRoad, RSquaredOfCatchesThatDoNotVaryIsShownAsUndefined) {
    frmMIVO3& w = OpenAlbacoreAs("equal", [](clsMIVOData& d) {
        for (int32_t t = 1; t <= d.TimeInts(); ++t) {
            d.DB(Tot_Catch_wt, t, 20.0f);
            d.DB(Catch_Wt, t, 20.0f);
            d.DB(Effort_, t, t == 12 ? 2.0f : 0.5f);
        }
    });
    const std::vector<std::string> shown = FitUnder(w, mtFox, emGamma);
    ASSERT_TRUE(w.objMeth().MethDefined()) << (shown.empty() ? "" : shown.back());
    frmParams* report = fit_.ParamsWindow();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->RSquaredText().toStdString(), "undefined");
    EXPECT_EQ(report->RSquaredNote().toStdString(),
              "R squared is undefined: every catch in the fit is the same, so there is no "
              "variation in the catches for the model to explain.");
}

// Generate Conf. Ints where every refit fails (here the minimiser may take
// only 2 steps): the progress window moves with the refits tried, so its
// bar and clock run until the one message. Before, its value stayed at 0
// (which also restarted the clock) all the while. The message has a
// headline, says what stopped the refits and gives the advice that works for
// that: Maximum Iterations raised in Options, the intervals come. Before, it
// said only that the refits "failed to converge or gave invalid estimates".
TEST_F(BadDataRoad, TheBootstrapsProgressMovesWhileEveryRefitFails) {
    frmMIVO3& w = OpenAlbacoreAs("albacore");
    FitUnder(w, mtSchaefer, emLogTransform);
    ASSERT_TRUE(w.objMeth().MethDefined());
    // The settings go back whatever the road does.
    struct Restore {
        MinimiserSettings saved = gSettings;
        ~Restore() { gSettings = saved; }
    } restore;
    services.optionsAnswers.push_back(
        mivo::MinimiserOptions{2, 20, DEFAULT_FTOL, DEFAULT_XTOL, gConvergeOn});
    w.Action("mnuSettings")->trigger();
    ASSERT_EQ(gMaxIts, 2);
    services.progressLog.clear();
    w.Action("mnuGenerateConfInts")->trigger();
    EXPECT_FALSE(w.objMeth().IsBSDone());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(
        services.messages[0].text,
        "The bootstrap was stopped: too many of its refits failed.\r\rOnly 0 of the 20 "
        "replicates gave valid estimates in 200 refits, the most a run of 20 makes. Of the "
        "200 refits that failed, 200 were still cut short by Maximum Iterations (2) when their "
        "search ran out of restarts. No confidence intervals were computed.\r\rRaise "
        "Maximum Iterations (Options, Settings; the default is 500) and generate the "
        "confidence intervals again.");
    // The values of the window captioned for the refits, from its "New".
    const auto& log = services.progressLog;
    const auto caption = std::find(log.begin(), log.end(), "Caption Calculating Bootstraps...");
    ASSERT_NE(caption, log.end());
    auto it = caption;
    while (it != log.begin() && *it != "New") --it;
    std::vector<int> values;
    for (++it; it != log.end() && *it != "New"; ++it)
        if (it->rfind("Value ", 0) == 0) values.push_back(std::stoi(it->substr(6)));
    ASSERT_GT(values.size(), 2u);
    EXPECT_EQ(values.front(), 0);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(std::count(values.begin(), values.end(), 0), 1) << "one start of the clock";
    EXPECT_EQ(values.back(), 200) << "full when the run gives up";

    // The advice, followed.
    services.optionsAnswers.push_back(
        mivo::MinimiserOptions{DEFAULT_MAX_ITS, 20, DEFAULT_FTOL, DEFAULT_XTOL, gConvergeOn});
    w.Action("mnuSettings")->trigger();
    services.messages.clear();
    w.Action("mnuGenerateConfInts")->trigger();
    EXPECT_TRUE(w.objMeth().IsBSDone()) << (Shown().empty() ? "" : Shown()[0]);
}

// Every refusal names its cause: a total catch too large for any stock the
// fit considers, and a starting value outside the range the search allows,
// with the parameter. Before, each said "Minimisation Failed." alone.
TEST_F(BadDataRoad, ARefusalNamesTheCatchOrTheParameterThatCausedIt) {
    frmMIVO3& w = OpenAlbacoreAs("huge", [](clsMIVOData& d) { d.DB(Tot_Catch_wt, k1975, 1e30f); });
    for (int32_t em : {emLeastSquares, emLogTransform, emGamma})
        EXPECT_EQ(FitUnder(w, mtSchaefer, em),
                  std::vector<std::string>{
                      "A catch is too large to compute with.\r\rPeriod 9 (1975) has a Tot. Catch "
                      "Wt of 1E+30, and the fit considers no stock larger than 1E+20, so no stock "
                      "it can describe takes this catch. Check the value and fit again."});

    OpenAlbacoreAs("starts");
    Drive({PickSchaefer(),
           [](QWidget* d) {
               auto* p = qobject_cast<frmInputParams*>(d);
               ASSERT_NE(p, nullptr) << d->objectName().toStdString();
               p->Option(emLogTransform)->click();
               p->findChild<QCheckBox*>(QStringLiteral("chkSetMan"))->setChecked(true);
               Click(p, "cmdOK");
           },
           [](QWidget* d) {
               auto* s = qobject_cast<frmStartVals*>(d);
               ASSERT_NE(s, nullptr) << d->objectName().toStdString();
               s->txtParam(1)->setText("1e25");
               Click(s, "cmdOK");
           }});
    w.Action("mnuNewModel")->trigger();
    EXPECT_FALSE(w.objMeth().MethDefined());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              "Minimisation Failed.\r\nThe search could not start: K started at 1E+25, outside "
              "the range the model allows (0 to 1E+20). Enter a starting value inside it, or "
              "check the data for a value far out of line with the others.");
}

// A fit that describes the catches worse than their mean says so below its
// R squared (the fits that describe them better say nothing: ExpectReportOf
// checks). Here the catch
// rates rise while the catches should deplete the stock, which the constant-
// recruitment model cannot follow (R² near -2). Before, such an R² stood in
// the report as an ordinary result.
TEST_F(BadDataRoad, AFitWorseThanTheMeanSaysSoInItsReport) {
    frmMIVO3& w = OpenAlbacoreAs(
        "rising",
        [](clsMIVOData& d) {
            for (int32_t t = 1; t <= d.TimeInts(); ++t)
                d.DB(Catch_Nums, t, 10.0f + 3.0f * static_cast<float>(t));
        },
        true);
    const std::vector<std::string> shown = FitUnder(w, mtConstantRecruitment, emLeastSquares);
    const clsMethManager& m = w.objMeth();
    ASSERT_TRUE(m.MethDefined()) << (shown.empty() ? "" : shown.back());
    frmParams* report = fit_.ParamsWindow();
    ASSERT_NE(report, nullptr);
    ASSERT_LT(m.RSqr(), 0.0f);
    EXPECT_EQ(report->RSquaredText().toStdString(), FormatNumber(m.RSqr(), "##0.000"));
    EXPECT_EQ(report->RSquaredNote().toStdString(),
              "R squared is below 0: the model describes the catches worse than their mean "
              "does.");
}

// The starting values are shown at the digits the data set keeps, and OK
// on what is shown starts the fit from the exact values computed: the
// estimates are those of a start typed with every digit. Before, K showed
// with a Double's digits (25328.994140625).
TEST_F(BadDataRoad, StartingValuesShowASinglesDigitsAndKeepTheExactStart) {
    frmMIVO3& w = OpenAlbacoreAs("starts");
    std::vector<std::array<float, 3>> estimates;
    for (const bool typeEveryDigit : {false, true}) {
        SCOPED_TRACE(typeEveryDigit);
        if (w.objMeth().MethDefined()) services.messageAnswers.push_back(mivo::vbYes);
        double computedK = 0.0, computedR = 0.0;
        std::string shownK, shownR;
        Drive({PickSchaefer(), InputParams("chkSetMan"), [&](QWidget* d) {
                   auto* s = qobject_cast<frmStartVals*>(d);
                   ASSERT_NE(s, nullptr) << d->objectName().toStdString();
                   const auto* model = dynamic_cast<const clsProduction*>(w.objMeth().Model());
                   ASSERT_NE(model, nullptr);
                   computedK = model->InitEstimates().K;
                   computedR = model->InitEstimates().r;
                   shownK = s->txtParam(1)->text().toStdString();
                   shownR = s->txtParam(2)->text().toStdString();
                   if (typeEveryDigit) {
                       s->txtParam(1)->setText(QString::fromStdString(mivo::NumText(computedK)));
                       s->txtParam(2)->setText(QString::fromStdString(mivo::NumText(computedR)));
                   }
                   Click(s, "cmdOK");
               }});
        w.Action("mnuNewModel")->trigger();
        const clsMethManager& m = w.objMeth();
        ASSERT_TRUE(m.MethDefined()) << (Shown().empty() ? "" : Shown().back());
        EXPECT_EQ(shownK, mivo::SingleText(static_cast<float>(computedK)));
        EXPECT_EQ(shownR, mivo::SingleText(static_cast<float>(computedR)));
        EXPECT_NE(std::stod(shownK), computedK) << "the case shows digits that are dropped";
        estimates.push_back({m.K(), m.R(), m.Q()});
    }
    EXPECT_EQ(estimates[0], estimates[1]);
}

}  // namespace

namespace {

// The data set of a production series: total catches C drive the stock,
// the fitted catches Y and the effort E as given, periods from 1900.
void FillSeries(clsMIVOData& d, const std::vector<double>& C, const std::vector<double>& Y,
                const std::vector<double>& E) {
    const auto n = static_cast<int32_t>(C.size());
    d.MinTimeP(1900);
    d.MaxTimeP(1900 + n - 1);
    d.TimeInts(n);
    for (int32_t t = 1; t <= n; ++t) {
        const auto i = static_cast<size_t>(t - 1);
        d.DB(Tot_Catch_wt, t, static_cast<float>(C[i]));
        d.DB(Catch_Wt, t, static_cast<float>(Y[i]));
        d.DB(Effort_, t, static_cast<float>(E[i]));
        d.Included(t, true);
        d.ToggledIn(t, true);
    }
}

// The fast Schaefer stock (K 5000, r 0.6) fished down over 199 years, its
// index with a CV of 25 %, as the model tests' long series have it.
void FillFastStock(clsMIVOData& d) {
    const series::Effort e = series::Effort::Falling;
    const series::Series x = series::ProductionSeries(
        series::FastStock(mtSchaefer), e, 199, series::SeedOf(mtSchaefer, e, 199) + 1u,
        series::kFastIndexCV, series::kFastEffortLo, series::kFastEffortHi);
    FillSeries(d, x.C, x.Y, x.E);
}

}  // namespace

// A long series whose criterion has valleys far apart along K: an index of
// a stock (K 3477, r 0.437) under effort rising to 0.8 of r/q over 112
// years. Schaefer's gamma fit through the menus shows the lowest point of
// its criterion, which a brute-force profile over K finds at K 1909.1, r
// 0.81627. Before, the fit showed a point of another valley, K 40 632, r
// 0.0119, 0.058 log-likelihood units higher.
TEST_F(BadDataRoad, ALongSeriesIsFittedInTheLowestValleyOfItsCriterion) {
    const double K = 3476.5741173180177, r = 0.43738772876095028, cv = 0.18739493190660142;
    const series::Series x = series::AsIndex(
        series::ProductionSeries({mtSchaefer, K, r, 0.001, 1.0}, series::Effort::Rising, 112,
                                 244539230u, cv, 0.1 * r / 0.001, 0.8 * r / 0.001),
        cv);
    frmMIVO3& w =
        OpenAlbacoreAs("rising index", [&](clsMIVOData& d) { FillSeries(d, x.C, x.Y, x.E); });
    EXPECT_TRUE(FitUnder(w, mtSchaefer, emGamma).empty());
    ASSERT_TRUE(w.objMeth().MethDefined());
    EXPECT_NEAR(w.objMeth().K(), 1909.1, 1.0);
    EXPECT_NEAR(w.objMeth().R(), 0.81627, 5e-4);
}

// A stock fished above r for much of 199 years (effort up to 0.32 a year
// against r 0.3) lies lowest at its own K and r, where its path magnifies a
// change of its biomass 3E10-fold: more than the digits a data set keeps
// resolve. The fit is refused with that reason, in one box. Before, it
// showed a valley at K 37 004, r 0.0496, whose residual variance is 200
// times the lowest.
TEST_F(BadDataRoad, ALowestValleyTheNumbersDoNotResolveIsRefusedNotReplaced) {
    const double K = 10000.0, r = 0.3, q = 0.0005;
    std::mt19937 engine(11);
    std::normal_distribution<double> z(0.0, 1.0);
    std::vector<double> C, Y, E;
    double B = K;
    for (int32_t t = 1; t <= 199; ++t) {
        const double e = 400.0 * (1.0 + 0.6 * std::sin(0.05 * (t - 1)));
        const double P = r * B * (1.0 - B / K);
        const double c = q * e * (B + P / 2.0) / (1.0 + q * e / 2.0);
        B = B + P - c;
        C.push_back(c);
        Y.push_back(c * std::exp(0.05 * z(engine) - 0.00125));
        E.push_back(e);
    }
    frmMIVO3& w = OpenAlbacoreAs("fished above r", [&](clsMIVOData& d) { FillSeries(d, C, Y, E); });
    const std::vector<std::string> shown = FitUnder(w, mtSchaefer, emLogTransform);
    EXPECT_FALSE(w.objMeth().MethDefined());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0],
              "Minimisation Failed.\r\nThe best fit found does not determine the fitted stock: "
              "along its path, a change of the biomass as small as the last digit a data set "
              "keeps grows to more than the biomass itself. No estimates are shown.");
}

// A Fox gamma fit of the fast Schaefer stock fished down over 199 years,
// with r held in the starting values and K started far from its best, is
// searched along the whole of K. Held at 0.5, K's lowest point (K 4159.8 by
// a brute-force scan along K) hugs the crash edge, where the path magnifies
// a change 2E8-fold: refused with that reason, said of the fit with r held.
// Before, the fit showed K 5821.8, 83 log-likelihood units above that
// point. Held at 0.3, the fit ends at the scan's K 9298.44 (a flat valley:
// within 1E-4 of it), r kept as typed.
TEST_F(BadDataRoad, AFitWithRHeldSearchesAllOfK) {
    frmMIVO3& w = OpenAlbacoreAs("fast", FillFastStock);
    FitHeld(w, mtFox, emGamma, "13261.67", "0.5", 2);
    EXPECT_FALSE(w.objMeth().MethDefined());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0],
              "Minimisation Failed.\nThe best fit found with r held does not determine the fitted "
              "stock: along its path, a change of the biomass as small as the last digit a data "
              "set keeps grows to more than the biomass itself. No estimates are shown. The lowest "
              "point found with r held at this value is such a stock: leave r free, or hold it "
              "at another value.");

    FitHeld(w, mtFox, emGamma, "13261.67", "0.3", 2);
    ASSERT_TRUE(w.objMeth().MethDefined()) << (Shown().empty() ? "" : Shown().back());
    EXPECT_EQ(w.objMeth().R(), 0.3f);
    EXPECT_NEAR(w.objMeth().K(), 9298.44, 1e-4 * 9298.44);

    // The free fit's r typed back as the report shows it, 7 digits: that
    // Single lies beside the free fit's, and K's valley along it is narrower
    // than a Single of K. Refused for the digits, with the advice to type
    // them all.
    FitHeld(w, mtFox, emGamma, "13261.67", "0.4519848", 2);
    EXPECT_FALSE(w.objMeth().MethDefined());
    // After the question whether to replace the fit shown.
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[1],
              "Minimisation Failed.\nThe best fit found with r held does not determine K to the "
              "digits a data set keeps: at its estimate rounded to those digits the fitted stock "
              "crashes or fits the catches clearly worse. No estimates are shown. The held r as "
              "shown carries only 7 significant digits and may stand for a neighbouring value a "
              "data set keeps: type all 9 significant digits of it, or leave r free.");
}

// A slow Schaefer stock (K 12000, r 0.25) fished down over 199 years, its
// catches with a CV of 25 %, fitted by least squares with K held at half its
// free K (all 9 digits of that Single typed): r is searched past 2, where
// the unfished stock oscillates, and its lowest point there (r 2.8635 by a
// brute-force scan along r) magnifies a change 6E18-fold along its path:
// refused with that reason, said of the fit with K held. Before, the search
// along r stopped at 2, a simplex carried on into a higher valley above it,
// and that fit was shown.
TEST_F(BadDataRoad, AFitWithKHeldSearchesROverItsWholeRange) {
    const double K = 12000.0, r = 0.25, cv = 0.25;
    const series::Series x =
        series::ProductionSeries({mtSchaefer, K, r, 0.001, 1.0}, series::Effort::Falling, 199, 1u,
                                 cv, 0.1 * r / 0.001, 0.8 * r / 0.001);
    frmMIVO3& w =
        OpenAlbacoreAs("slow held", [&](clsMIVOData& d) { FillSeries(d, x.C, x.Y, x.E); });
    FitHeld(w, mtSchaefer, emLeastSquares, "6248.55908", "0.2354", 1);
    EXPECT_FALSE(w.objMeth().MethDefined());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0],
              "Minimisation Failed.\nThe best fit found with K held does not determine the fitted "
              "stock: along its path, a change of the biomass as small as the last digit a data "
              "set keeps grows to more than the biomass itself. No estimates are shown. The lowest "
              "point found with K held at this value is such a stock: leave K free, or hold it "
              "at another value.");
}

namespace {

const std::string kNoProductionText =
    "The data do not tell this stock from one without surplus production: with r at 0 the fit "
    "is as good, so r, MSY and the yields are not determined by the data.";
const std::string kCrashEdgeText =
    "At these estimates the stock only just survives the catches: a smaller K or a larger r "
    "crashes it.";

class BoundaryRoad : public BadDataRoad {
  protected:
    frmParams& Report() {
        frmParams* report = fit_.ParamsWindow();
        EXPECT_NE(report, nullptr);
        EXPECT_TRUE(report->isVisible());
        return *report;
    }
    // The report's Print button: the lines printed.
    std::vector<std::string> Printed() {
        services.printed.clear();
        Click(&Report(), "cmdPrint");
        return services.printed;
    }
    static bool Holds(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// A Fox gamma fit of the fast Schaefer stock fished down over 199 years
// lies where the stock only just survives: at the Single of K below the
// estimate it crashes. The report says so below the estimates, the printout
// too, and so does the fit logged, the file closed and opened again and the
// fit loaded back. Before, the estimates stood there without a word.
TEST_F(BoundaryRoad, AFitAtTheCrashEdgeSaysSoInTheReportThePrintoutAndTheLoggedFit) {
    frmMIVO3& w = OpenAlbacoreAs("fast", FillFastStock);
    const std::vector<std::string> shown = FitUnder(w, mtFox, emGamma);
    const clsMethManager& m = w.objMeth();
    ASSERT_TRUE(m.MethDefined()) << (shown.empty() ? "" : shown.back());
    EXPECT_EQ(Report().EstimatesNote().toStdString(), kCrashEdgeText);
    EXPECT_EQ(Report().ValueOf(1, "K").toStdString(), FormatNumber(m.K(), ""));
    EXPECT_TRUE(Holds(Printed(), kCrashEdgeText));

    w.Action("mnuFitManager")->trigger();
    frmFitManager* fits = fit_.SavedFitsWindow();
    ASSERT_NE(fits, nullptr);
    services.inputAnswers.push_back("at the edge");
    fits->cmdAdd->click();
    ASSERT_EQ(fits->grdFits->Rows(), 2);
    const fs::path file = w.objData().DSFName();
    w.mnuClose_Click();
    ASSERT_FALSE(w.FileOpen());
    Open(file);
    ASSERT_TRUE(w.FileOpen());
    w.Action("mnuFitManager")->trigger();
    fits = fit_.SavedFitsWindow();
    ASSERT_NE(fits, nullptr);
    fits->grdFits->Row(1);
    fits->cmdLoad->click();
    ASSERT_TRUE(w.objMeth().MethDefined());
    w.Action("mnuParameters")->trigger();
    EXPECT_EQ(Report().EstimatesNote().toStdString(), kCrashEdgeText);
    EXPECT_TRUE(Holds(Printed(), kCrashEdgeText));
}

// A stock that grew nothing, 25 years under constant effort with its
// catches falling: its Schaefer least-squares, Schaefer log and Fox log
// fits end at r between 3E-4 and 1.3E-2, none as good as the best without
// production by a likelihood unit. The report and the printout say that
// the data do not tell the stock from one without production, with the
// estimates as they are, and so does the least-squares fit logged and
// loaded back after the others. A fit of the same model on the albacore
// series says nothing.
TEST_F(BoundaryRoad, AFitNoBetterThanWithoutProductionSaysSoInTheReportThePrintoutAndTheLog) {
    const series::Series x = series::ShortNoGrowthSeries();
    frmMIVO3& w =
        OpenAlbacoreAs("no growth", [&](clsMIVOData& d) { FillSeries(d, x.C, x.Y, x.E); });
    const struct {
        int32_t type, errorModel;
    } fits[] = {
        {mtSchaefer, emLeastSquares}, {mtSchaefer, emLogTransform}, {mtFox, emLogTransform}};
    std::string loggedR;
    for (const auto& f : fits) {
        SCOPED_TRACE(f.type);
        const std::vector<std::string> shown = FitUnder(w, f.type, f.errorModel);
        const clsMethManager& m = w.objMeth();
        ASSERT_TRUE(m.MethDefined()) << (shown.empty() ? "" : shown.back());
        EXPECT_EQ(Report().EstimatesNote().toStdString(), kNoProductionText);
        EXPECT_EQ(Report().ValueOf(1, "r").toStdString(), FormatNumber(m.R(), ""));
        EXPECT_EQ(Report().ValueOf(1, "M.S.Y.").toStdString(), FormatNumber(m.MSY(), ""));
        const std::vector<std::string> printed = Printed();
        EXPECT_TRUE(Holds(printed, kNoProductionText));
        EXPECT_FALSE(Holds(printed, kCrashEdgeText));
        if (!loggedR.empty()) continue;
        loggedR = Report().ValueOf(1, "r").toStdString();
        w.Action("mnuFitManager")->trigger();
        ASSERT_NE(fit_.SavedFitsWindow(), nullptr);
        services.inputAnswers.push_back("no growth");
        fit_.SavedFitsWindow()->cmdAdd->click();
        ASSERT_EQ(fit_.SavedFitsWindow()->grdFits->Rows(), 2);
    }
    // Loaded back in place of the Fox fit: the least-squares criterion of a
    // reloaded fit weighs its periods as the fit did.
    w.Action("mnuFitManager")->trigger();
    frmFitManager* saved = fit_.SavedFitsWindow();
    saved->grdFits->Row(1);
    services.messageAnswers.push_back(mivo::vbYes);  // replace the current fit
    saved->cmdLoad->click();
    ASSERT_EQ(w.objMeth().CurrMethType(), mtSchaefer) << ::testing::PrintToString(Shown());
    EXPECT_EQ(Report().ValueOf(1, "r").toStdString(), loggedR);
    EXPECT_EQ(Report().EstimatesNote().toStdString(), kNoProductionText);

    // A stock that grew, fished ever harder over 199 years: its Fox log fit
    // ends at r 0.002 and K 21 times the stock's, where r at 0 with the
    // fitted K is tens of units worse, but with K free a seventh of a unit.
    const series::Series rising = series::RisingEffortSeries(0.4, 17u);
    OpenAlbacoreAs("rising", [&](clsMIVOData& d) { FillSeries(d, rising.C, rising.Y, rising.E); });
    FitUnder(w, mtFox, emLogTransform);
    ASSERT_TRUE(w.objMeth().MethDefined());
    EXPECT_EQ(Report().EstimatesNote().toStdString(), kNoProductionText);

    OpenAlbacoreAs("albacore");
    FitUnder(w, mtSchaefer, emLogTransform);
    ASSERT_TRUE(w.objMeth().MethDefined());
    EXPECT_TRUE(Report().EstimatesNote().isEmpty());
    const std::vector<std::string> printed = Printed();
    EXPECT_FALSE(Holds(printed, kNoProductionText) || Holds(printed, kCrashEdgeText));
}

}  // namespace

namespace {

// A word of a PDF file as pdftotext finds it, with its box in points.
struct PdfWord {
    std::string text;
    QRectF box;
};
struct PdfPage {
    QSizeF size;  // in points
    std::vector<PdfWord> words;
};

std::vector<PdfPage> PdfWords(const fs::path& pdf) {
    const std::string html =
        mivo::test::CommandOutput("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
    static const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    static const std::regex word(
        R"re(<word xMin="([0-9.-]+)" yMin="([0-9.-]+)" xMax="([0-9.-]+)" yMax="([0-9.-]+)">([^<]*)</word>)re");
    std::vector<PdfPage> pages;
    std::istringstream lines(html);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, page)) {
            pages.push_back({QSizeF(std::stod(m[1]), std::stod(m[2])), {}});
        } else if (std::regex_search(line, m, word) && !pages.empty()) {
            std::string text = m[5];
            for (const auto& [from, to] : {std::pair{"&lt;", "<"},
                                           {"&gt;", ">"},
                                           {"&quot;", "\""},
                                           {"&apos;", "'"},
                                           {"&amp;", "&"}})
                for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; ++at)
                    text.replace(at, std::strlen(from), to);
            pages.back().words.push_back({text, QRectF(QPointF(std::stod(m[1]), std::stod(m[2])),
                                                       QPointF(std::stod(m[3]), std::stod(m[4])))});
        }
    }
    return pages;
}

std::vector<std::string> WordsOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// A fit at the crash edge of a data set whose name is longer than a printed
// line: its report, printed into a PDF file, keeps every word within the
// page's printable area, and loses none. Before, the remark and the name
// each went on one line that ran off the right edge of the page.
TEST_F(BoundaryRoad, ThePrintedReportKeepsEveryLineWithinThePageMargins) {
    frmMIVO3& w = OpenAlbacoreAs(
        "the fast stock fished down over a century, with a name longer than a printed line",
        FillFastStock);
    const std::vector<std::string> shown = FitUnder(w, mtFox, emGamma);
    ASSERT_TRUE(w.objMeth().MethDefined()) << (shown.empty() ? "" : shown.back());
    const std::string remark = Report().EstimatesNote().toStdString();
    ASSERT_FALSE(remark.empty());
    // What the report asks the printer to print, less the printer's settings.
    std::string sent;
    std::vector<std::pair<std::string, std::string>> columns;  // label and value lines
    for (const std::string& line : Printed()) {
        if (!line.empty() && line.front() == '<' && line.back() == '>') continue;
        sent += line + "\n";
        if (const size_t tab = line.find('\t'); tab != std::string::npos)
            columns.emplace_back(WordsOf(line.substr(0, tab)).front(),
                                 WordsOf(line.substr(tab + 1)).front());
    }
    ASSERT_FALSE(columns.empty());

    QTemporaryDir dir;
    ProgramPrinter qt(dir.path().toStdString());
    Click(&Report(), "cmdPrint");
    ASSERT_FALSE(qt.printer.LastPdf().empty()) << (Shown().empty() ? "" : Shown().back());
    const std::vector<PdfPage> pages = PdfWords(qt.printer.LastPdf());
    ASSERT_EQ(pages.size(), 1u);
    const PdfPage& p = pages[0];

    // The page a PDF printer is set up with, and the part of it inside the
    // margins. pdftotext boxes a word by its font's ascent and descent and
    // prints positions to a thousandth of a point: allow it a point.
    constexpr double kBoxSlackPt = 1.0;
    QPrinter reference(QPrinter::HighResolution);
    reference.setOutputFormat(QPrinter::PdfFormat);
    const QPageLayout layout = reference.pageLayout();
    EXPECT_NEAR(p.size.width(), layout.fullRect(QPageLayout::Point).width(), kBoxSlackPt);
    EXPECT_NEAR(p.size.height(), layout.fullRect(QPageLayout::Point).height(), kBoxSlackPt);
    const QRectF printable = layout.paintRect(QPageLayout::Point)
                                 .adjusted(-kBoxSlackPt, -kBoxSlackPt, kBoxSlackPt, kBoxSlackPt);
    // In reading order: line by line down the page, left to right along one.
    std::vector<PdfWord> read = p.words;
    std::stable_sort(read.begin(), read.end(), [](const PdfWord& a, const PdfWord& b) {
        return std::pair(a.box.bottom(), a.box.left()) < std::pair(b.box.bottom(), b.box.left());
    });
    std::string printed;
    for (const PdfWord& word : read) {
        EXPECT_TRUE(printable.contains(word.box))
            << '"' << word.text << "\" at " << word.box.left() << ".." << word.box.right()
            << " across, " << word.box.top() << ".." << word.box.bottom() << " down; margins at "
            << printable.left() << ".." << printable.right() << ", " << printable.top() << ".."
            << printable.bottom();
        printed += word.text + " ";
    }
    // Every character printed, in order; the remark broken only between its
    // words.
    const auto bare = [](std::string text) {
        text.erase(std::remove_if(text.begin(), text.end(),
                                  [](unsigned char c) { return std::isspace(c); }),
                   text.end());
        return text;
    };
    EXPECT_EQ(bare(printed), bare(sent));
    const std::vector<std::string> words = WordsOf(printed), remarkWords = WordsOf(remark);
    EXPECT_NE(std::search(words.begin(), words.end(), remarkWords.begin(), remarkWords.end()),
              words.end())
        << remark << "\nnot among the words printed:\n"
        << printed;
    // The label and value lines fit the page: each value on its label's
    // line, all of them at the one tab stop.
    std::vector<double> valuesAt;
    for (const auto& [label, value] : columns) {
        for (const PdfWord& l : read) {
            if (l.text != label) continue;
            const auto v = std::find_if(read.begin(), read.end(), [&](const PdfWord& x) {
                return x.text == value && x.box.bottom() == l.box.bottom() &&
                       x.box.left() > l.box.right();
            });
            if (v != read.end()) {
                valuesAt.push_back(v->box.left());
                break;
            }
        }
    }
    ASSERT_EQ(valuesAt.size(), columns.size()) << printed;
    EXPECT_EQ(*std::min_element(valuesAt.begin(), valuesAt.end()),
              *std::max_element(valuesAt.begin(), valuesAt.end()));
    // The file's name too, broken only between its words (none is wider than
    // the page).
    const std::vector<std::string> nameWords = WordsOf(w.objData().DSFName());
    EXPECT_NE(std::search(words.begin(), words.end(), nameWords.begin(), nameWords.end()),
              words.end())
        << printed;
}

// Every remark the report shows (R squared's, the boundary sentences, the
// rejected refits') is there whole, as a user sees it once the window has
// laid itself out: inside the report and inside each box that holds it, as
// tall as its wrapped text at its width; and the report is on the screen.
void ExpectRemarksWhole(QWidget& report) {
    QApplication::processEvents();
    EXPECT_TRUE(mivo::WindowPlacer::AvailableArea(report).contains(report.frameGeometry()));
    for (QLabel* label : report.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&report) || !label->wordWrap() || label->text().isEmpty()) continue;
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        for (QWidget* w = label; w != &report; w = w->parentWidget())
            EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
                << w->objectName().toStdString() << " runs out of "
                << w->parentWidget()->objectName().toStdString();
    }
}

// A fit worse than the mean and a fit at the crash edge, each with its
// remark, before and after Conf. Ints adds the intervals, and then with the
// window made as short as it goes. Before, the window kept the height it
// had before the interval rows came, and they squeezed the remark to half a
// line; a window shortened by hand squeezed it too.
TEST_F(BoundaryRoad, EveryRemarkOfTheReportShowsWholeWithAndWithoutIntervals) {
    struct Restore {
        MinimiserSettings saved = gSettings;
        ~Restore() { gSettings = saved; }
    } restore;
    const struct {
        const char* name;
        std::function<void(clsMIVOData&)> fill;
        bool numbers;
        int32_t type, errorModel;
        QString (frmParams::*remark)() const;
    } cases[] = {
        {"rising",
         [](clsMIVOData& d) {
             for (int32_t t = 1; t <= d.TimeInts(); ++t)
                 d.DB(Catch_Nums, t, 10.0f + 3.0f * static_cast<float>(t));
         },
         true, mtConstantRecruitment, emLeastSquares, &frmParams::RSquaredNote},
        {"fast", FillFastStock, false, mtFox, emGamma, &frmParams::EstimatesNote},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmMIVO3& w = OpenAlbacoreAs(c.name, c.fill, c.numbers);
        // Few replicates: the intervals' rows are what counts here.
        services.optionsAnswers.push_back(
            mivo::MinimiserOptions{DEFAULT_MAX_ITS, 20, DEFAULT_FTOL, DEFAULT_XTOL, gConvergeOn});
        w.Action("mnuSettings")->trigger();
        const std::vector<std::string> shown = FitUnder(w, c.type, c.errorModel);
        ASSERT_TRUE(w.objMeth().MethDefined()) << (shown.empty() ? "" : shown.back());
        frmParams& report = Report();
        ASSERT_FALSE((report.*c.remark)().isEmpty());
        ExpectRemarksWhole(report);

        services.rangeAnswers.push_back(mivo::RangeAnswer{0.025f, 0.975f});
        w.Action("mnuGenerateConfInts")->trigger();
        ASSERT_TRUE(w.objMeth().IsBSDone()) << (Shown().empty() ? "" : Shown().back());
        ASSERT_TRUE(report.isVisible());
        ASSERT_FALSE((report.*c.remark)().isEmpty());
        ExpectRemarksWhole(report);

        // Made as short as it goes by hand, the window still holds them.
        report.resize(report.width(), 0);
        ExpectRemarksWhole(report);
    }
}

}  // namespace

namespace {

// A Schaefer log fit of the fast stock fished down over 199 years: its
// expected catches begin at 1907 and fall to about 300, so the residuals
// graph against them starts where a year would. Every graph the Graph menu
// lists comes up without a box. Before, that residuals graph took its x
// values for years and set an axis of -320 intervals: "Invalid procedure
// call or argument".
TEST_F(BadDataRoad, EveryGraphOfAFitComesUpWhereverItsValuesBegin) {
    frmMIVO3& w = OpenAlbacoreAs("fast", FillFastStock);
    FitUnder(w, mtSchaefer, emLogTransform);
    ASSERT_TRUE(w.objMeth().MethDefined());
    ASSERT_GT(w.objData().ExpCatchWt(1), 1900.0f);
    const QList<QAction*> graphs = w.Menu("mnuWindow")->actions();
    ASSERT_GE(graphs.size(), 4);
    for (QAction* a : graphs) {
        SCOPED_TRACE(a->text().toStdString());
        services.messages.clear();
        a->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(Shown().empty()) << Shown().front();
    }
}

}  // namespace
