// The model graph window on its own: what it draws for each kind, toggling
// and highlighting, the hit handling, the year axis, the toolbar commands
// and closing.
#include <gtest/gtest.h>

#include <QAbstractSeries>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QXYSeries>
#include <string>
#include <vector>

#include "QtGraph.h"
#include "ScriptedServices.h"
#include "UiTestSupport.h"
#include "frmModelGraph.h"
#include "modMIVOGlobals.h"

namespace {

// Marks a period that has no value in a set. A period's value sits in one set and this marker in
// the other; with the marker in both, the period is not drawn at all.
constexpr double kInvalid = mivo::ModelGraph::InvalidData;

// Copies a list that counts from 0 into an array that counts from 1, the numbering used for points
// throughout: in {10, 20} the 10 becomes element 1.
mivo::Array1<double> Arr(const std::vector<double>& v) {
    mivo::Array1<double> a(static_cast<int32_t>(v.size()));
    for (size_t i = 0; i < v.size(); ++i) a(static_cast<int64_t>(i) + 1) = v[i];
    return a;
}

// Five periods from 1971: 1972 toggled out, 1974 outside the data range.
mivo::ModelGraph CatchGraph(int32_t kind = mivo::mgObservedExpected) {
    mivo::ModelGraph g;
    // Has to agree with the length of the arrays below; a test that replaces them with longer ones
    // must change it too.
    g.NumPoints = 5;
    g.Title =
        kind == mivo::mgResiduals ? "Residual Catches vs Time" : "Expected and Observed Catch";
    g.XTitle = "Time";
    g.YTitle = "Catch";
    g.GraphType = kind;
    g.WithToggs = true;
    g.XData = Arr({1971, 1972, 1973, 1974, 1975});
    // YData holds the periods that are included (1971, 1973 and 1975) and YData2 the one toggled
    // out (1972, with 20). The fourth position is invalid in both and in the expected line as
    // well.
    g.YData = Arr({10, kInvalid, 30, kInvalid, 50});
    g.YData2 = Arr({kInvalid, 20, kInvalid, kInvalid, kInvalid});
    g.OverlayLine = Arr({11, 21, 31, kInvalid, 51});
    // Only the residual graph gets limits, placed evenly at 4 and -4 around zero.
    if (kind == mivo::mgResiduals) {
        g.UCI = 4.0f;
        g.LCI = -4.0f;
    }
    return g;
}

// The services are declared before the window, so they are destroyed after it and still collect
// what the window says until it is gone.
class ModelGraphWindowTest : public ::testing::Test {
  protected:
    ModelGraphWindowTest() { InitGlobals(); }

    // Puts a new window in place of the previous one, which is destroyed, so a reference from an
    // earlier call must not be used after a second one. The messages in services are kept across
    // both windows.
    frmModelGraph& Shown(mivo::ModelGraph g) {
        window = std::make_unique<frmModelGraph>(std::move(g));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }
    // Gives the numbers of the points visible in a set: 1 is the included points, 2 the ones
    // toggled out, 3 the highlight and 4 the expected line or the limits.
    std::vector<int32_t> Drawn(int32_t set) const { return window->mgphPlot().DrawnPoints(set); }

    mivo::ScriptedServices services;
    std::unique_ptr<frmModelGraph> window;
};

// The fourth period appears in neither set, which shows that a period can be missing without
// having been toggled out.
TEST_F(ModelGraphWindowTest, ObservedAndExpectedDrawsBothSetsAndTheExpectedLine) {
    frmModelGraph& w = Shown(CatchGraph());
    EXPECT_EQ(w.windowTitle(), "Expected and Observed Catch");
    EXPECT_EQ(Drawn(1), (std::vector<int32_t>{1, 3, 5}));
    EXPECT_EQ(Drawn(2), (std::vector<int32_t>{2}));
    EXPECT_TRUE(Drawn(3).empty());  // nothing highlighted yet
    // The expected line skips the period outside the data range.
    EXPECT_EQ(w.mgphPlot().OverlaySeries()->count(), 4);
    EXPECT_EQ(w.mgphPlot().LegendEntry(4), "Expected");
    // Years from 1971 to 1975: the axis runs over whole lustres.
    EXPECT_DOUBLE_EQ(w.mgphPlot().XAxisMin(), 1970.0);
    // The last year, 1975, is itself a multiple of five, yet the axis runs on to 1980, so the last
    // point does not sit on the edge. From 1970 to 1980 that makes two intervals of five years.
    EXPECT_DOUBLE_EQ(w.mgphPlot().XAxisMax(), 1980.0);
    EXPECT_EQ(w.mgphPlot().XAxisIntervals(), 2);
}

// The first value alone decides: a graph starting at 1999 still gets the year axis although its
// other points lie in 2000 and later, and one starting at 2000 does not.
TEST_F(ModelGraphWindowTest, YearAxisOnlyForFirstValuesAfter1900UpTo1999) {
    struct Case {
        double first;
        bool yearAxis;
    };
    for (const Case c :
         {Case{1900, false}, Case{1901, true}, Case{1999, true}, Case{2000, false}}) {
        mivo::ModelGraph g = CatchGraph(mivo::mgLine);
        g.XData = Arr({c.first, c.first + 1, c.first + 2, c.first + 3, c.first + 4});
        frmModelGraph& w = Shown(g);
        // An interval count above 0 is taken as the sign of a year axis.
        EXPECT_EQ(w.mgphPlot().XAxisIntervals() > 0, c.yearAxis) << c.first;
    }
    // 1971 to 1998: 1970 to 2000 in six lustres.
    mivo::ModelGraph g = CatchGraph(mivo::mgLine);
    // 1971 to 1998 inclusive are 28 points, where CatchGraph set 5.
    g.NumPoints = 28;
    std::vector<double> years;
    for (int y = 1971; y <= 1998; ++y) years.push_back(y);
    g.XData = g.YData = Arr(years);
    frmModelGraph& w = Shown(g);
    EXPECT_DOUBLE_EQ(w.mgphPlot().XAxisMin(), 1970.0);
    EXPECT_DOUBLE_EQ(w.mgphPlot().XAxisMax(), 2000.0);
    // 2000 - 1970 = 30 years, in steps of five.
    EXPECT_EQ(w.mgphPlot().XAxisIntervals(), 6);
}

TEST_F(ModelGraphWindowTest, ResidualsDrawTheirLimitLinesAndNothingClickableForThem) {
    frmModelGraph& w = Shown(CatchGraph(mivo::mgResiduals));
    EXPECT_EQ(w.mgphPlot().UpperLimit(), 4.0f);
    EXPECT_EQ(w.mgphPlot().LowerLimit(), -4.0f);
    EXPECT_TRUE(Drawn(4).empty());
    // Asks for the highlight directly, without a click, so that the refusal is shown to lie in the
    // command itself.
    w.HighlightPoint(4, 1);  // the limit set is never highlighted
    EXPECT_TRUE(Drawn(3).empty());
}

TEST_F(ModelGraphWindowTest, LineHidesOnlyTheInvalidValueAndHistogramHidesNothing) {
    mivo::ModelGraph g = CatchGraph(mivo::mgLine);
    // The third value is only 0.001 away from the invalid one and must still be drawn, so hiding
    // must not use a wide tolerance or treat every large negative value as missing.
    g.YData = Arr({1, kInvalid, -999.998, 4, 5});
    Shown(g);
    EXPECT_EQ(Drawn(1), (std::vector<int32_t>{1, 3, 4, 5}));

    mivo::ModelGraph h = CatchGraph(mivo::mgHistogram);
    h.WithToggs = false;
    // On a histogram the X values become the bars' labels. 12345 is there to show the rounding to
    // three significant digits, 1.23E+04.
    h.XData = Arr({0.5, 1.5, 2.5, 3.5, 12345.0});
    frmModelGraph& w = Shown(h);
    EXPECT_EQ(w.mgphPlot().GraphStyle(), mivo::QtGraph::Style::Bars);
    EXPECT_EQ(w.mgphPlot().PointLabel(5), "1.23E+04");
    // Selects the set that the next line's Hidden refers to. Point 2 of it holds the invalid
    // value.
    w.mgphPlot().ThisSet(1);
    EXPECT_FALSE(w.mgphPlot().Hidden(2));  // −999.999 is a bar like any other
}

// Toggling moves the value itself: the 30 of point 3 leaves YData for YData2, and a second toggle
// brings it back. Nothing is lost, so the two sets together keep the same values.
TEST_F(ModelGraphWindowTest, TogglingSwapsThePeriodBetweenTheSetsAndDropsItsHighlight) {
    frmModelGraph& w = Shown(CatchGraph());
    // Highlighted first, so that the toggle has a mark to remove.
    w.HighlightPoint(1, 3);
    EXPECT_EQ(Drawn(3), (std::vector<int32_t>{3}));
    w.TogglePoint(3);
    EXPECT_EQ(Drawn(1), (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(Drawn(2), (std::vector<int32_t>{2, 3}));
    EXPECT_TRUE(Drawn(3).empty());
    // The graph behind the window must change along with the drawing, since it is the data the
    // window hands out.
    EXPECT_EQ(w.Graph().YData2(3), 30.0);
    w.TogglePoint(3);
    EXPECT_EQ(Drawn(1), (std::vector<int32_t>{1, 3, 5}));
    // Periods the graph has no point for move nothing.
    w.TogglePoint(0);
    // With five points, 0 and 6 are the nearest numbers outside the range on either side.
    w.TogglePoint(6);
    EXPECT_EQ(Drawn(2), (std::vector<int32_t>{2}));
}

TEST_F(ModelGraphWindowTest, HighlightingMarksOnePointAndTwiceRemovesTheMark) {
    frmModelGraph& w = Shown(CatchGraph());
    w.HighlightPoint(2, 2);
    EXPECT_EQ(Drawn(3), (std::vector<int32_t>{2}));
    // The highlight is a set of its own that holds a copy of the marked value at the same
    // position: point 2 of set 3 has to show the 20 from set 2.
    w.mgphPlot().ThisSet(3);
    EXPECT_FLOAT_EQ(w.mgphPlot().Value(2), 20.0f);
    // Marking another point moves the mark, even from one set to another; marking the same point
    // again, as below, takes it away.
    w.HighlightPoint(1, 5);
    EXPECT_EQ(Drawn(3), (std::vector<int32_t>{5}));
    w.HighlightPoint(1, 5);
    EXPECT_TRUE(Drawn(3).empty());
    w.HighlightPoint(1, 1);
    w.StopInterrogate();
    EXPECT_TRUE(Drawn(3).empty());
}

// The two graphs each fail a different condition: the first has WithToggs on but is a line, the
// second is of the right kind but has WithToggs off. Both conditions are needed before a point
// reacts.
TEST_F(ModelGraphWindowTest, GraphsThatDoNotToggleIgnoreEveryPointCommand) {
    for (mivo::ModelGraph g : {CatchGraph(mivo::mgLine), [] {
                                   mivo::ModelGraph n = CatchGraph();
                                   n.WithToggs = false;
                                   return n;
                               }()}) {
        frmModelGraph& w = Shown(g);
        QSignalSpy toggles(&w, &frmModelGraph::UserToggle);
        QSignalSpy refs(&w, &frmModelGraph::GraphRef);
        w.TogglePoint(1);
        w.HighlightPoint(1, 1);
        // Calls the hit handler directly, so the silence of both signals comes from the handler
        // and not from a click that missed.
        w.mgphPlot_Hit(1, 1);
        EXPECT_EQ(w.Graph().YData(1), 10.0);
        EXPECT_TRUE(Drawn(3).empty());
        EXPECT_EQ(toggles.count(), 0);
        EXPECT_EQ(refs.count(), 0);
    }
}

TEST_F(ModelGraphWindowTest, ClicksBindTheSinkFirstThenRaiseTheirEvent) {
    frmModelGraph& w = Shown(CatchGraph());
    // One list for all three signals, because their order is what matters: the graph's reference
    // has to arrive before the event, so that a receiver knows which graph the event belongs to.
    std::vector<std::string> order;
    QObject::connect(&w, &frmModelGraph::GraphRef,
                     [&](const QString& t) { order.push_back("ref " + t.toStdString()); });
    QObject::connect(&w, &frmModelGraph::UserToggle,
                     [&](int32_t p) { order.push_back("toggle " + std::to_string(p)); });
    QObject::connect(&w, &frmModelGraph::UserInterrogate, [&](int32_t s, int32_t p) {
        order.push_back("interrogate " + std::to_string(s) + " " + std::to_string(p));
    });

    // A left click on point 3 of the included set, then a right click on it.
    auto click = [&](Qt::MouseButton b, int32_t set, double x, double v) {
        // Lets the pending layout and drawing finish; positions mapped before that could be out of
        // date and the click would miss the point.
        QApplication::processEvents();
        mivo::QtGraph& gr = w.mgphPlot();
        // Goes from data values to a pixel by way of the set's own series: value to chart, chart
        // to scene, scene to viewport.
        const QPointF inChart = gr.chart()->mapToPosition(QPointF(x, v), gr.SetSeries(set));
        QTest::mouseClick(gr.viewport(), b, {}, gr.mapFromScene(gr.chart()->mapToScene(inChart)));
    };
    // The left click lands on (1973, 30), point 3 of the included set, and reports only the
    // period. The right click lands on (1972, 20), point 2 of the set toggled out, and reports the
    // set and the point.
    click(Qt::LeftButton, 1, 1973, 30);
    click(Qt::RightButton, 2, 1972, 20);
    EXPECT_EQ(order,
              (std::vector<std::string>{"ref Expected and Observed Catch", "toggle 3",
                                        "ref Expected and Observed Catch", "interrogate 2 2"}));
}

TEST_F(ModelGraphWindowTest, CopyDataPutsTheTextOnTheClipboardOrSaysItCouldNot) {
    frmModelGraph& w = Shown(CatchGraph());
    w.TogglePoint(1);  // the copied text follows the toggles
    w.tlbUtils_ButtonClick("CopyData");
    // The observed column takes its value from whichever set holds it, so 1971 still reads 10
    // after being toggled out and 1972 reads 20. 1974 is in neither and is written as the invalid
    // value itself.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "Time\tObs CPUE\tExp CPUE\r\n1971\t10\t11\r\n1972\t20\t21\r\n1973\t30\t31\r\n"
              "1974\t-999.999\t-999.999\r\n1975\t50\t51\r\n");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Data Copied to Clipboard");
    EXPECT_EQ(services.messages[0].style, mivo::vbInformation);
    EXPECT_EQ(services.messages[0].title, "MIVO 3.0");

    // A graph type for which no text can be made. The text from the first window is still on the
    // clipboard at this point, and the failed copy has to leave it empty.
    mivo::ModelGraph odd = CatchGraph();
    odd.GraphType = 5;
    frmModelGraph& bad = Shown(odd);
    bad.tlbUtils_ButtonClick("CopyData");
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    // Two, since the first window's message is still in the list.
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(services.messages[1].text, "Unable to Copy Data to Clipboard");
    EXPECT_EQ(services.messages[1].style, mivo::vbExclamation);
}

TEST_F(ModelGraphWindowTest, CopyGraphLeavesThePictureAndSaysSo) {
    frmModelGraph& w = Shown(CatchGraph());
    // Emptied first, so that a picture found afterwards can only come from this command.
    QApplication::clipboard()->clear();
    w.tlbUtils_ButtonClick("CopyGraph");
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Graph Copied to Clipboard");
}

TEST_F(ModelGraphWindowTest, PrintHidesTheToolbarWhilePrintingAndCancelPrintsNothing) {
    frmModelGraph& w = Shown(CatchGraph());
    QTemporaryDir dir;
    // A printer is installed: the print dialog sets it up.
    uitest::ProgramPrinter qt(dir.path().toStdString(), uitest::ProgramPrinter::Output::Printer);
    const QString pdf = dir.filePath("graph.pdf");
    // Starts as true, so the check below also fails if the function is not called at all.
    bool toolbarShownWhileAsked = true;
    // Takes the place of the print dialog: it sets up the printer and returns true to go ahead.
    // The toolbar must already be hidden by then. Output is sent to a PDF in the temporary folder
    // so that the result can be looked at.
    w.PrintWith([&](QPrinter& printer) {
        toolbarShownWhileAsked = w.tlbUtils().isVisible();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    w.tlbUtils_ButtonClick("PrintGraph");
    EXPECT_FALSE(toolbarShownWhileAsked);
    EXPECT_TRUE(w.tlbUtils().isVisible());
    EXPECT_GT(QFile(pdf).size(), 0);
    EXPECT_TRUE(services.messages.empty());

    const QString other = dir.filePath("cancelled.pdf");
    // Returning false stands for Cancel. The file name is set all the same, so a file would appear
    // there if printing went ahead.
    w.PrintWith([&](QPrinter& printer) {
        printer.setOutputFileName(other);
        return false;
    });
    w.tlbUtils_ButtonClick("PrintGraph");
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_TRUE(w.tlbUtils().isVisible());
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(ModelGraphWindowTest, APrinterThatFailsIsReportedAndTheToolbarComesBack) {
    frmModelGraph& w = Shown(CatchGraph());
    QTemporaryDir dir;
    uitest::ProgramPrinter qt(dir.path().toStdString(), uitest::ProgramPrinter::Output::Printer);
    w.PrintWith([](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The folder does not exist, so the file cannot be created and printing fails after the
        // dialog was accepted.
        printer.setOutputFileName("/nonexistent-folder/graph.pdf");
        return true;
    });
    w.tlbUtils_ButtonClick("PrintGraph");
    EXPECT_TRUE(w.tlbUtils().isVisible());
    ASSERT_EQ(services.messages.size(), 1u);
    // The error's number and text, then what happened and what to do, under
    // the program's title.
    const std::string& text = services.messages[0].text;
    // A search backwards from position 0 can only match at the very start, so this tests that the
    // text begins with the error number.
    EXPECT_EQ(text.rfind("Error 68 ", 0), 0u) << text;
    EXPECT_NE(text.find("\r\rThe graph was not printed"), std::string::npos) << text;
    EXPECT_NE(text.find("Check that the printer is set up"), std::string::npos) << text;
    EXPECT_EQ(services.messages[0].title, mivo::kProgramTitle);
}

TEST_F(ModelGraphWindowTest, WithNoPrinterTheGraphGoesIntoAPdfNamedAfterItAndTheUserIsToldWhere) {
    frmModelGraph& w = Shown(CatchGraph());
    QTemporaryDir dir;
    // Without the second argument no printer is installed; the folder given is where the PDF is
    // expected.
    uitest::ProgramPrinter qt(dir.path().toStdString());
    bool asked = false;
    // Records the call and returns true, so a dialog opened by mistake would be noticed below.
    w.PrintWith([&](QPrinter&) { return asked = true; });
    w.tlbUtils_ButtonClick("PrintGraph");
    EXPECT_FALSE(asked) << "no printer to choose";
    // The file is named after the graph's title, and the message must give its full path, since
    // the user did not choose the place.
    const std::string pdf = dir.filePath("Expected and Observed Catch.pdf").toStdString();
    EXPECT_GT(QFile(QString::fromStdString(pdf)).size(), 0);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              "No printer is installed, so the graph \"Expected and Observed Catch\" was saved "
              "as a PDF file:\r" +
                  pdf);
    EXPECT_TRUE(w.tlbUtils().isVisible());
}

TEST_F(ModelGraphWindowTest, ClosingHidesAndShowingAgainKeepsTheGraph) {
    frmModelGraph& w = Shown(CatchGraph());
    w.TogglePoint(1);
    // Either answer from close is accepted as long as it fits: the window may refuse the close and
    // hide itself, or be closed. The next line then requires that it is hidden.
    EXPECT_TRUE(w.close() == false || !w.isVisible());
    EXPECT_FALSE(w.isVisible());
    w.ShowWindow();
    EXPECT_TRUE(w.isVisible());
    // Point 1 was toggled out before closing and still is, so the same graph is shown again and
    // not a fresh one.
    EXPECT_EQ(Drawn(2), (std::vector<int32_t>{1, 2}));
}

TEST_F(ModelGraphWindowTest, TheEditedTitleIsTheUserTitleAndTellsTheMenus) {
    frmModelGraph& w = Shown(CatchGraph());
    QSignalSpy menus(&w, &frmModelGraph::MenusChanged);
    // Takes the place of the editor dialog and changes the title on the plot directly. The new
    // title counts even though the function returns false.
    w.mgphPlot().EditWith([&](mivo::QtGraphEditor&) {
        w.mgphPlot().GraphTitle("My catch");
        return false;
    });
    w.tlbUtils_ButtonClick("EditGraph");
    EXPECT_EQ(w.UserTitle(), "My catch");
    // The original title stays as it was next to the edited one, so code that knows the graph by
    // it still finds it.
    EXPECT_EQ(w.Title(), "Expected and Observed Catch");
    EXPECT_EQ(menus.count(), 1);
}

}  // namespace
