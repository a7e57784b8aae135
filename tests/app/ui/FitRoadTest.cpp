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
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "BusyScope.h"
#include "ContourView.h"
#include "Convert.h"
#include "ErrorModel.h"
#include "MainGraphs.h"
#include "ModelCatalogue.h"
#include "NumberFormat.h"
#include "PeriodBoxes.h"
#include "QtFitServices.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "clsContourFactory.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "clsModelBase.h"
#include "frmAbout.h"
#include "frmContourRange.h"
#include "frmInputParams.h"
#include "frmMIVO3.h"
#include "frmModelGraph.h"
#include "frmParams.h"
#include "frmPickItem.h"
#include "frmStartVals.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

using namespace uitest;
using Step = std::function<void(QWidget*)>;

// Acts on each modal dialog in turn as it opens; a dialog left over when the
// steps run out, or a step that times out, is rejected so the test ends. A
// new Drive retires the one before: a road that ends without letting events
// run leaves its driver ticking, which must not take the next road's dialogs.
void Drive(std::vector<Step> steps) {
    static int generation = 0;
    struct State {
        std::vector<Step> steps;
        size_t next = 0;
        QWidget* last = nullptr;
        int ticks = 0;
        int generation = 0;
    };
    auto state = std::make_shared<State>();
    state->steps = std::move(steps);
    state->generation = ++generation;
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [state, timer] {
        if (state->generation != generation) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        QWidget* w = QApplication::activeModalWidget();
        if (++state->ticks > 3000 || state->next == state->steps.size()) {
            if (w && state->next == state->steps.size() && w != state->last) {
                ADD_FAILURE() << "unexpected dialog " << w->objectName().toStdString() << " ("
                              << w->metaObject()->className() << " "
                              << w->windowTitle().toStdString() << ")";
                if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
            }
            if (state->next == state->steps.size() || state->ticks > 3000) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        if (!w || w == state->last) return;
        state->last = w;
        state->steps[state->next++](w);
    });
    timer->start();
}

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
        EXPECT_GT(m.K(), 100.0f);
        EXPECT_EQ(w.StatusPanel(), "Ready...");
    }

    QtFitServices fit_;
    clsContourFactory contours_;
    std::optional<mivo::ServiceTable> previous_;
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
        Drive({PickSchaefer(),
               [](QWidget* d) {
                   auto* p = qobject_cast<frmInputParams*>(d);
                   ASSERT_NE(p, nullptr) << d->objectName().toStdString();
                   p->findChild<QRadioButton*>(QStringLiteral("optGamma"))->click();
                   p->findChild<QCheckBox*>(QStringLiteral("chkViewMin"))->setChecked(true);
                   Click(p, "cmdOK");
               },
               [](QWidget* d) {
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
// nothing to take the first catch from. The fit then asks for starting
// values; Cancel ends it.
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
    ASSERT_EQ(services.messages.size(), 2u) << services.messages.back().text;
    EXPECT_EQ(services.messages[0].text,
              "Unable to get starting estimates\r\rWith an initial proportion of 0 the biomass "
              "starts at nothing, so the first catch can never be taken, whatever the carrying "
              "capacity K. Enter an initial proportion above 0 (the share of the unexploited "
              "stock present at the start of the data) and fit again.");
    EXPECT_EQ(services.messages[1].text, "Please enter starting estimates manually");
    for (const auto& m : services.messages) EXPECT_EQ(m.title, mivo::kProgramTitle);
    EXPECT_EQ(w.StatusPanel(), "Ready...");
    EXPECT_TRUE(w.Action("mnuNewModel")->isEnabled());
}

}  // namespace
