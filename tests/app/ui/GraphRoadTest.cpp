// The graph windows from the real main window: after a Schaefer fit of the
// albacore series the result graphs are listed in the Graph menu; a click on
// a point of the catch graph moves its period out of the fit and back, in
// step with its box and the data set; Copy Data, a hidden window reopened
// from the menu, the period boxes from mouse and keyboard, data plots, and
// entering edit mode over plots and a fit.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <algorithm>

#include "Convert.h"
#include "GraphDataText.h"
#include "MainGraphs.h"
#include "ModelCatalogue.h"
#include "QtFitServices.h"
#include "QtGraph.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "frmMIVO3.h"
#include "frmModelGraph.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

using namespace uitest;

class GraphRoad : public MainWindowTest {
  protected:
    ~GraphRoad() override {
        if (previous_) mivo::Services::Install(*previous_);
    }

    // The albacore series open, its dialogs answered from the scripted
    // queues, and the main window's services the program's own.
    frmMIVO3& OpenAlbacore() {
        frmMIVO3& w = Window();
        mivo::ServiceTable t = mivo::Services::Current();
        t.mainWindow = &fit_;
        previous_ = mivo::Services::Install(t);
        MainWindowTest::OpenAlbacore();
        EXPECT_TRUE(w.FileOpen());
        return w;
    }

    // Fit > New Fit, the Schaefer model, the input parameters as shown.
    void FitSchaefer(frmMIVO3& w) {
        services.pickAnswers.push_back(gModelNames(mtSchaefer));
        services.inputParamsAsShown = 1;
        w.Action("mnuNewModel")->trigger();
        ASSERT_TRUE(w.objMeth().MethDefined()) << (Shown().empty() ? "" : Shown().back());
    }

    static std::vector<std::string> GraphMenu(frmMIVO3& w) {
        std::vector<std::string> titles;
        for (QAction* a : w.Menu("mnuWindow")->actions()) titles.push_back(a->text().toStdString());
        return titles;
    }
    static QAction* GraphMenuItem(frmMIVO3& w, const std::string& title) {
        for (QAction* a : w.Menu("mnuWindow")->actions())
            if (a->text().toStdString() == title) return a;
        return nullptr;
    }
    static frmModelGraph* Graph(frmMIVO3& w, const std::string& title) {
        return dynamic_cast<frmModelGraph*>(w.Graphs().Windows().Find(title));
    }

    // A click with the given button on point p of a set of the graph.
    static void ClickPoint(frmModelGraph& g, int32_t set, int32_t p, Qt::MouseButton button) {
        QApplication::processEvents();
        mivo::QtGraph& gr = g.mgphPlot();
        gr.ThisSet(set);
        const QPointF at(gr.XPosition(p), gr.Value(p));
        const QPointF inChart = gr.chart()->mapToPosition(at, gr.SetSeries(set));
        QTest::mouseClick(gr.viewport(), button, {},
                          gr.mapFromScene(gr.chart()->mapToScene(inChart)));
    }

    QtFitServices fit_;
    std::optional<mivo::ServiceTable> previous_;
};

TEST_F(GraphRoad, SchaeferFitGraphsToggleFromTheirPointsAndCopyTheirNumbers) {
    frmMIVO3& w = OpenAlbacore();
    EXPECT_FALSE(w.Menu("mnuWindow")->menuAction()->isEnabled());
    FitSchaefer(w);

    // The result graphs are listed; only the catch graph came up.
    const std::string catchTitle = gGraphTitles(2);
    const std::vector<std::string> menu = GraphMenu(w);
    EXPECT_TRUE(w.Menu("mnuWindow")->menuAction()->isEnabled());
    for (const std::string& t :
         {gGraphTitles(1), catchTitle, std::string("Residual Catches vs Time"),
          std::string("Equilibrium Yield Curve")})
        EXPECT_NE(std::find(menu.begin(), menu.end(), t), menu.end()) << t;
    frmModelGraph* catches = Graph(w, catchTitle);
    ASSERT_NE(catches, nullptr);
    EXPECT_TRUE(catches->isVisible());
    EXPECT_FALSE(Graph(w, "Equilibrium Yield Curve")->isVisible());

    // A click on the point of period 3 asks first: the fit goes, the
    // period leaves the fit, its box unticks, and every graph moves it.
    clsMIVOData& d = w.objData();
    const int32_t toggled = d.NNtPoints();
    ASSERT_TRUE(d.ToggledIn(3));
    services.messageAnswers.push_back(mivo::vbYes);
    ClickPoint(*catches, 1, 3, Qt::LeftButton);
    EXPECT_EQ(Shown().back(), "Toggling Points clears current fit. Do you wish to Continue?");
    EXPECT_FALSE(w.objMeth().MethDefined());
    EXPECT_FALSE(d.ToggledIn(3));
    EXPECT_EQ(d.NNtPoints(), toggled - 1);
    EXPECT_FALSE(w.chkTogg(3)->isChecked());
    EXPECT_EQ(catches->mgphPlot().DrawnPoints(2), (std::vector<int32_t>{3}));
    // The CPUE graph, never shown yet, moves its numbers.
    EXPECT_NE(Graph(w, gGraphTitles(1))->Graph().YData2(3), mivo::ModelGraph::InvalidData);
    // The catch graph's numbers: the toggled-out period keeps its catch.
    catches->tlbUtils_ButtonClick("CopyData");
    const std::string copied = QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(copied, GraphDataText(catches->Graph()).value());
    EXPECT_EQ(copied.substr(0, copied.find("\r\n")), "Time\tObs CPUE\tExp CPUE");
    const std::string line3 = std::to_string(d.MinTimeP() + 2) + "\t" +
                              mivo::SingleText(static_cast<float>(catches->Graph().YData2(3))) +
                              "\t";
    EXPECT_NE(copied.find("\r\n" + line3), std::string::npos) << copied;
    EXPECT_EQ(Shown().back(), "Data Copied to Clipboard");

    // Without a fit the next click asks nothing and brings the period back.
    const size_t asked = Shown().size();
    ClickPoint(*catches, 2, 3, Qt::LeftButton);
    EXPECT_EQ(Shown().size(), asked);
    EXPECT_TRUE(d.ToggledIn(3));
    EXPECT_EQ(d.NNtPoints(), toggled);
    EXPECT_TRUE(w.chkTogg(3)->isChecked());
    EXPECT_EQ(catches->mgphPlot().DrawnPoints(2), std::vector<int32_t>{});

    // A right click marks the period in every shown graph that toggles.
    frmModelGraph* residuals = Graph(w, "Residual Catches vs Time");
    residuals->ShowWindow();
    ClickPoint(*catches, 1, 5, Qt::RightButton);
    EXPECT_EQ(catches->mgphPlot().DrawnPoints(3), (std::vector<int32_t>{5}));
    EXPECT_EQ(residuals->mgphPlot().DrawnPoints(3), (std::vector<int32_t>{5}));

    // Closed, the window hides and comes back from the Graph menu.
    catches->close();
    EXPECT_FALSE(catches->isVisible());
    ASSERT_NE(GraphMenuItem(w, catchTitle), nullptr);
    GraphMenuItem(w, catchTitle)->trigger();
    EXPECT_TRUE(catches->isVisible());
}

TEST_F(GraphRoad, ANewFitFreesTheOldGraphsAndListsItsOwn) {
    frmMIVO3& w = OpenAlbacore();
    FitSchaefer(w);
    QPointer<frmModelGraph> old = Graph(w, gGraphTitles(2));
    const size_t listed = GraphMenu(w).size();
    services.messageAnswers.push_back(mivo::vbYes);  // clear the current fit
    FitSchaefer(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(GraphMenu(w).size(), listed);
    EXPECT_EQ(w.Graphs().Count(), static_cast<int32_t>(listed));

    // Closing the data set frees every graph and disables the Graph menu.
    services.messageAnswers.push_back(mivo::vbNo);  // no save
    w.mnuClose_Click();
    EXPECT_EQ(w.Graphs().Count(), 0);
    EXPECT_FALSE(w.Menu("mnuWindow")->menuAction()->isEnabled());
}

TEST_F(GraphRoad, PeriodBoxesAskOverAFitFromMouseAndKeyboardAlike) {
    frmMIVO3& w = OpenAlbacore();
    clsMIVOData& d = w.objData();
    const int32_t toggled = d.NNtPoints();

    // No fit: a click toggles at once, and the graphs hear nothing new.
    QTest::mouseClick(w.chkTogg(2), Qt::LeftButton);
    EXPECT_FALSE(d.ToggledIn(2));
    EXPECT_EQ(d.NNtPoints(), toggled - 1);
    EXPECT_TRUE(Shown().empty());
    // A right click neither asks nor toggles.
    QTest::mouseClick(w.chkTogg(2), Qt::RightButton);
    EXPECT_FALSE(d.ToggledIn(2));
    QTest::mouseClick(w.chkTogg(2), Qt::LeftButton);
    EXPECT_TRUE(d.ToggledIn(2));

    FitSchaefer(w);
    frmModelGraph* catches = Graph(w, gGraphTitles(2));
    // With a fit, No keeps box, flag, fit and graphs.
    services.messageAnswers.push_back(mivo::vbNo);
    w.chkTogg(4)->setFocus();
    QTest::keyClick(w.chkTogg(4), Qt::Key_Space);
    EXPECT_EQ(Shown().back(), "Toggling Points clears current fit. Do you wish to Continue?");
    EXPECT_TRUE(w.chkTogg(4)->isChecked());
    EXPECT_TRUE(d.ToggledIn(4));
    EXPECT_TRUE(w.objMeth().MethDefined());
    EXPECT_TRUE(catches->mgphPlot().DrawnPoints(2).empty());
    // Yes drops the fit and moves the period, in the graphs too.
    services.messageAnswers.push_back(mivo::vbYes);
    QTest::mouseClick(w.chkTogg(4), Qt::LeftButton);
    EXPECT_FALSE(w.objMeth().MethDefined());
    EXPECT_FALSE(d.ToggledIn(4));
    EXPECT_EQ(catches->mgphPlot().DrawnPoints(2), (std::vector<int32_t>{4}));
}

TEST_F(GraphRoad, PointsOutsideTheDataRangeCannotBeToggledIn) {
    frmMIVO3& w = OpenAlbacore();
    FitSchaefer(w);
    // Period 1 taken out of the data range behind the window's back: its
    // box is disabled, so a click on its point is refused after the fit
    // question.
    w.objData().Included(1, false);
    w.SetUpDataGrid();
    services.messageAnswers.push_back(mivo::vbYes);
    w.Graphs().UserToggle(1);
    EXPECT_EQ(Shown().back(), "Cannot Toggle in points that are not Included");
    EXPECT_FALSE(w.objMeth().MethDefined());
    // Events for periods outside 1..200 are ignored.
    const size_t asked = Shown().size();
    w.Graphs().UserToggle(0);
    w.Graphs().UserToggle(201);
    w.Graphs().UserInterrogate(1, 999);
    EXPECT_EQ(Shown().size(), asked);
}

TEST_F(GraphRoad, DataPlotsComeUpAtOnceAndReplaceTheirNamesake) {
    frmMIVO3& w = OpenAlbacore();
    ASSERT_TRUE(w.Action("mnuDataPlots")->isEnabled());
    const std::string title = gColLongNames(Tot_Catch_wt);
    services.pickAnswers.push_back(title);
    w.Action("mnuDataPlots")->trigger();
    ASSERT_EQ(services.picks.size(), 1u);
    EXPECT_EQ(services.picks[0].caption, "Plot Data");
    EXPECT_EQ(services.picks[0].label, "Select Data Series To Plot");
    frmModelGraph* plot = Graph(w, title);
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(plot->isVisible());
    EXPECT_EQ(plot->GraphType(), mivo::mgLine);
    EXPECT_EQ(GraphMenu(w), (std::vector<std::string>{title}));

    QPointer<frmModelGraph> first = plot;
    services.pickAnswers.push_back(title);
    w.Action("mnuDataPlots")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(GraphMenu(w), (std::vector<std::string>{title}));

    // Cancelling the pick list plots nothing.
    w.Action("mnuDataPlots")->trigger();
    EXPECT_EQ(w.Graphs().Count(), 1);
}

// Entering edit mode asks when a fit or any plot is open, and No leaves
// both as they were.
TEST_F(GraphRoad, EnteringEditModeAsksOverPlotsAsOverAFit) {
    frmMIVO3& w = OpenAlbacore();
    const std::string question = "Entering Edit mode will clear any fit and all plots, Continue?";
    // Edit Mode with the answer queued; the boxes it showed.
    auto editMode = [&](int16_t answer) {
        const size_t before = Shown().size();
        services.messageAnswers.push_back(answer);
        w.Action("mnuEditMode")->trigger();
        std::vector<std::string> shown = Shown();
        shown.erase(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(before));
        if (shown.empty()) services.messageAnswers.pop_back();
        return shown;
    };
    const std::string title = gColLongNames(Tot_Catch_wt);
    services.pickAnswers.push_back(title);
    w.Action("mnuDataPlots")->trigger();
    ASSERT_EQ(w.Graphs().Count(), 1);

    // A data plot alone, no fit: the question, and No changes nothing.
    EXPECT_EQ(editMode(mivo::vbNo), std::vector<std::string>{question});
    EXPECT_FALSE(w.EditMode());
    EXPECT_FALSE(w.Action("mnuEditMode")->isChecked());
    ASSERT_NE(Graph(w, title), nullptr);
    EXPECT_TRUE(Graph(w, title)->isVisible());

    // A fit and its graphs: Yes drops the fit and closes every window.
    FitSchaefer(w);
    ASSERT_GT(w.Graphs().Count(), 1);
    EXPECT_EQ(editMode(mivo::vbYes), std::vector<std::string>{question});
    EXPECT_TRUE(w.EditMode());
    EXPECT_TRUE(w.Action("mnuEditMode")->isChecked());
    EXPECT_FALSE(w.objMeth().MethDefined());
    EXPECT_EQ(w.Graphs().Count(), 0);
    EXPECT_FALSE(w.Menu("mnuWindow")->menuAction()->isEnabled());

    // Neither fit nor plot: out of edit mode and back in without a question.
    EXPECT_TRUE(editMode(mivo::vbNo).empty());
    EXPECT_FALSE(w.EditMode());
    EXPECT_TRUE(editMode(mivo::vbNo).empty());
    EXPECT_TRUE(w.EditMode());
}

}  // namespace
