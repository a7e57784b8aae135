/*
 * Exercises the QtGraph widget through its public calls and then looks at the Qt Charts objects it
 * has built, at real mouse clicks, at the editor and at the clipboard. Data take one path
 * throughout: counts are set, ThisSet selects a set, values and flags are stored for it, and
 * DrawGraph turns what is stored into series, axes and legend. Assertions about the chart
 * therefore follow a draw. The fixture supplies a shown graph with known points; tests of storage
 * or of other window sizes build their own. A QApplication must exist before any of them runs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <functional>

#include "AppError.h"
#include "QtGraph.h"
#include "QtGraphEditor.h"

using mivo::QtGraph;

namespace {

// Returns 0 when nothing was thrown. Exceptions of other types pass through and fail the test.
int32_t ErrorNumberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const mivo::AppError& e) {
        return e.Number();
    }
    return 0;
}

// Gives null when the chart has no axis in that direction or when the first one is not a value
// axis, so callers can assert on it.
QValueAxis* AxisOf(QtGraph& g, Qt::Orientation o) {
    const auto axes = g.chart()->axes(o);
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.first());
}

// A graph of observed points in two sets (included, excluded), a third for
// a marked point and an expected line over them, as the result graphs use
// it: period i at x = 1970 + i.
class GraphTest : public ::testing::Test {
  protected:
    static constexpr int kPoints = 6;

    // The counts come first because every later index is checked against them. Sets 1 and 2 hold
    // the same values with opposite Hidden flags, so each point shows in exactly one of them:
    // point 2 in set 2, the others in set 1. Set 3 starts with all its points hidden.
    void SetUp() override {
        graph.resize(600, 400);
        graph.GraphTitle("Expected and Observed Catch");
        graph.BottomTitle("Year");
        graph.LeftTitle("Catch");
        graph.GraphStyle(QtGraph::Style::PointsWithOverlay);
        graph.NumPoints(kPoints);
        graph.NumSets(3);
        for (int p = 1; p <= kPoints; ++p) {
            // The x position belongs to the point and is shared by the sets, unlike Value and
            // Hidden, which act on the set chosen by ThisSet.
            graph.XPosition(p, 1970.0f + p);
            const bool excluded = p == 2;
            graph.ThisSet(1);
            graph.Value(p, 10.0f * p);
            graph.Hidden(p, excluded);
            graph.ThisSet(2);
            graph.Value(p, 10.0f * p);
            graph.Hidden(p, !excluded);
            graph.ThisSet(3);
            graph.Hidden(p, true);
            // One unit above the points, so the line's values cannot be mistaken for those of a
            // set.
            graph.OverlayValue(p, 10.0f * p + 1.0f);
        }
        graph.show();
        // Clicks and coordinate mapping need a window that is really on display; a failure here
        // keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    }

    void Draw() {
        graph.DrawGraph();
        QApplication::processEvents();  // lets the chart lay out its plot area
    }

    // Where the value v at x lies in the view, by the axes of a set's series.
    QPoint ViewPos(int set, double x, double v) {
        // Goes from data values to the chart, to the scene and then to the view, because mouse
        // events are sent in view coordinates. The series is fetched on each call and tells the
        // chart which axes to use. Call it after Draw, or the plot area may not be laid out yet.
        auto* series = graph.SetSeries(set);
        const QPointF inChart = graph.chart()->mapToPosition(QPointF(x, v), series);
        return graph.mapFromScene(graph.chart()->mapToScene(inChart));
    }

    QtGraph graph;
};

}  // namespace

TEST(Graph, CountsKeepWhatIsStoredAndIndexesAreChecked) {
    QtGraph g;
    g.NumPoints(3);
    // Stored before any ThisSet call, and read back from set 1 below: that is the set selected at
    // the start. The value has to survive the later growth of both sets and points.
    g.Value(2, 5.0f);
    g.XPosition(3, 1999.0f);
    g.NumSets(4);
    g.NumPoints(5);
    g.ThisSet(1);
    EXPECT_FLOAT_EQ(g.Value(2), 5.0f);
    EXPECT_FLOAT_EQ(g.XPosition(3), 1999.0f);
    EXPECT_FLOAT_EQ(g.XPosition(5), 5.0f);  // a point's number until given
    g.ThisSet(4);
    EXPECT_FLOAT_EQ(g.Value(2), 0.0f);
    EXPECT_FALSE(g.Hidden(2));

    // There are now 5 points and 4 sets. Legend entries run one further than the sets, with the
    // overlay as the fifth, so 6 is the first one refused.
    const std::pair<const char*, std::function<void()>> subscript[] = {
        {"point 0", [&] { g.Value(0, 1.0f); }},
        {"point past the end", [&] { g.Hidden(6); }},
        {"set 0", [&] { g.ThisSet(0); }},
        {"set past the end", [&] { g.ThisSet(5); }},
        {"legend entry past the overlay", [&] { g.LegendEntry(6, "x"); }},
        {"overlay point", [&] { g.OverlayValue(6, 1.0f); }},
    };
    for (const auto& [name, f] : subscript) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorNumberOf(f), mivo::rt::SubscriptOutOfRange);
    }
    // Bad counts and codes raise InvalidCall, unlike the bad indexes above.
    const std::pair<const char*, std::function<void()>> invalid[] = {
        {"negative point count", [&] { g.NumPoints(-1); }},
        {"no sets", [&] { g.NumSets(0); }},
        {"colour 16", [&] { g.SetColour(16); }},
        {"point colour -1", [&] { g.PointColour(1, -1); }},
        {"marker 0", [&] { g.SetMarker(0); }},
    };
    for (const auto& [name, f] : invalid) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorNumberOf(f), mivo::rt::InvalidCall);
    }
}

TEST_F(GraphTest, HiddenPointsAreNeitherDrawnNorHit) {
    Draw();
    EXPECT_EQ(graph.DrawnPoints(1), (std::vector<int32_t>{1, 3, 4, 5, 6}));
    EXPECT_EQ(graph.DrawnPoints(2), (std::vector<int32_t>{2}));
    EXPECT_TRUE(graph.DrawnPoints(3).empty());
    auto* set1 = qobject_cast<QXYSeries*>(graph.SetSeries(1));
    ASSERT_NE(set1, nullptr);
    EXPECT_EQ(set1->count(), 5);
    // A series holds only the points that are shown, so its index is not the point number: with
    // point 2 hidden, index 1 is point 3.
    EXPECT_EQ(set1->at(1), QPointF(1973.0, 30.0));

    // A click on point 4 hits it until the point is hidden.
    QSignalSpy hits(&graph, &QtGraph::Hit);
    const QPoint point4 = ViewPos(1, 1974.0, 40.0);
    QTest::mouseClick(graph.viewport(), Qt::LeftButton, Qt::NoModifier, point4);
    ASSERT_EQ(hits.count(), 1);
    EXPECT_EQ(hits.at(0).at(1).toInt(), 4);
    graph.ThisSet(1);
    graph.Hidden(4, true);
    Draw();
    // The position is worked out again because the redraw may have changed the axes. The count
    // stays at 1, as a left click that meets no point sends no signal.
    QTest::mouseClick(graph.viewport(), Qt::LeftButton, Qt::NoModifier, ViewPos(1, 1974.0, 40.0));
    EXPECT_EQ(hits.count(), 1);
    EXPECT_EQ(graph.DrawnPoints(1), (std::vector<int32_t>{1, 3, 5, 6}));
}

TEST_F(GraphTest, ClicksOnPointsReportTheSetThePointAndTheKind) {
    Draw();
    const struct {
        const char* name;
        Qt::MouseButton button;
        int set;
        double x, v;
        int hits, reportedSet, reportedPoint;
        QtGraph::HitKind kind;
    } cases[] = {
        {"left on an included point", Qt::LeftButton, 1, 1974.0, 40.0, 1, 1, 4, QtGraph::HitToggle},
        {"left on the excluded point", Qt::LeftButton, 2, 1972.0, 20.0, 1, 2, 2,
         QtGraph::HitToggle},
        {"right on a point", Qt::RightButton, 1, 1976.0, 60.0, 1, 1, 6, QtGraph::HitInterrogate},
        {"right away from the points", Qt::RightButton, 1, 1975.0, 20.0, 1, 0, 0,
         QtGraph::HitStopInterrogate},
        {"left away from the points", Qt::LeftButton, 1, 1975.0, 20.0, 0, 0, 0,
         QtGraph::HitStopInterrogate},
    };
    // A right click away from the points still signals, with set 0 and point 0, while a left click
    // there is silent. At x = 1975 the drawn point lies at 50 and the overlay at 51, so a click at
    // 20 is clear of both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new spy for each case, so that the counts start from zero.
        QSignalSpy hits(&graph, &QtGraph::Hit);
        QTest::mouseClick(graph.viewport(), c.button, Qt::NoModifier, ViewPos(c.set, c.x, c.v));
        // Stops here on a wrong count, since the lines below index the first signal.
        ASSERT_EQ(hits.count(), c.hits);
        if (c.hits == 0) continue;
        EXPECT_EQ(hits.at(0).at(0).toInt(), c.reportedSet);
        EXPECT_EQ(hits.at(0).at(1).toInt(), c.reportedPoint);
        EXPECT_EQ(graph.LastHit(), c.kind);
    }
}

TEST_F(GraphTest, TheOverlayLineIsDrawnOverThePointSets) {
    // The overlay has hidden flags and x positions of its own: neither this line nor the next
    // moves or hides a point of the sets.
    graph.OverlayHidden(3, true);
    graph.OverlayX(6, 1980.0f);
    Draw();
    QXYSeries* overlay = graph.OverlaySeries();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(graph.chart()->series().last(), overlay);  // added last, painted last
    const QList<QPointF> points = overlay->points();
    ASSERT_EQ(points.size(), kPoints - 1);
    // Index 2 is point 4, at 1970 + 4 with the value 10 * 4 + 1.
    EXPECT_EQ(points.at(2), QPointF(1974.0, 41.0));  // point 3 is hidden
    EXPECT_EQ(points.last(), QPointF(1980.0, 61.0));
}

TEST_F(GraphTest, StoredValuesShowOnlyAtTheNextDrawAndThenAtOnce) {
    // Calls DrawGraph directly, without the event processing in Draw, to show that the chart is up
    // to date when the call returns.
    graph.DrawGraph();
    auto* set1 = qobject_cast<QXYSeries*>(graph.SetSeries(1));
    ASSERT_NE(set1, nullptr);
    EXPECT_EQ(graph.chart()->title(), "Expected and Observed Catch");
    graph.ThisSet(1);
    graph.Value(1, 99.0f);
    graph.GraphTitle("Later");
    EXPECT_DOUBLE_EQ(set1->at(0).y(), 10.0);
    EXPECT_EQ(graph.chart()->title(), "Expected and Observed Catch");
    graph.DrawGraph();  // no event loop in between
    // Fetched again because the draw may have replaced the series, which would leave the old
    // pointer dangling.
    set1 = qobject_cast<QXYSeries*>(graph.SetSeries(1));
    EXPECT_DOUBLE_EQ(set1->at(0).y(), 99.0);
    EXPECT_EQ(graph.chart()->title(), "Later");
    EXPECT_EQ(AxisOf(graph, Qt::Horizontal)->titleText(), "Year");
    EXPECT_EQ(AxisOf(graph, Qt::Vertical)->titleText(), "Catch");
}

TEST_F(GraphTest, AGivenXRangeIsKeptElseTheAxisFollowsTheData) {
    Draw();
    // Inequalities, since an axis that follows the data may extend beyond 1971 and 1976.
    EXPECT_LE(graph.XAxisMin(), 1971.0);
    EXPECT_GE(graph.XAxisMax(), 1976.0);

    // A year axis from 1970 to 2000 in steps of five years.
    graph.XAxisMin(1970.0);
    graph.XAxisMax(2000.0);
    graph.XAxisIntervals(6);
    Draw();
    QValueAxis* x = AxisOf(graph, Qt::Horizontal);
    ASSERT_NE(x, nullptr);
    EXPECT_DOUBLE_EQ(x->min(), 1970.0);
    EXPECT_DOUBLE_EQ(x->max(), 2000.0);
    // Ticks include both ends, so six intervals need seven of them: 1970, 1975 and so on to 2000.
    EXPECT_EQ(x->tickCount(), 7);
    EXPECT_DOUBLE_EQ(graph.XAxisMin(), 1970.0);
    EXPECT_DOUBLE_EQ(graph.XAxisMax(), 2000.0);
}

TEST_F(GraphTest, LimitLinesSpanTheXAxisAtTheirValues) {
    graph.NumSets(4);
    graph.UpperLimit(2.5f);
    graph.LowerLimit(-2.5f);
    Draw();
    const std::vector<QXYSeries*> limits = graph.LimitSeries();
    ASSERT_EQ(limits.size(), 2u);
    // Read after the draw, because the limit lines end exactly where the drawn axis does.
    const double lo = graph.XAxisMin(), hi = graph.XAxisMax();
    EXPECT_EQ(limits[0]->points(), (QList<QPointF>{QPointF(lo, 2.5), QPointF(hi, 2.5)}));
    EXPECT_EQ(limits[1]->points(), (QList<QPointF>{QPointF(lo, -2.5), QPointF(hi, -2.5)}));
    // No stored value is below 0, so the axis has to take the lower limit into its range.
    EXPECT_LE(AxisOf(graph, Qt::Vertical)->min(), -2.5);
}

TEST_F(GraphTest, ErrorBarsRunFromValuePlusLowToValuePlusHighOnShownPointsOnly) {
    graph.GraphStyle(QtGraph::Style::Line);
    graph.ThisSet(1);
    // The offsets are signed and added to the value, so a low end below the point needs a negative
    // number.
    graph.ErrorLow(3, -4.0f);  // value 30: the bar runs 26..35
    graph.ErrorHigh(3, 5.0f);
    graph.ErrorLow(2, -1.0f);  // point 2 of set 1 is hidden
    graph.ErrorHigh(2, 1.0f);
    Draw();
    const std::vector<QXYSeries*> bars = graph.ErrorBarSeries();
    // Only point 3 contributes. The hidden point 2 lies at 1972, and the check on x below would
    // catch it.
    ASSERT_EQ(bars.size(), 1u);
    double top = -1e9, bottom = 1e9;
    for (const QPointF& p : bars[0]->points()) {
        // Half a unit leaves room for some width but stays clear of the neighbours at 1972 and
        // 1974.
        EXPECT_NEAR(p.x(), 1973.0, 0.5);
        top = std::max(top, p.y());
        bottom = std::min(bottom, p.y());
    }
    EXPECT_DOUBLE_EQ(bottom, 26.0);
    EXPECT_DOUBLE_EQ(top, 35.0);
    // The Line style makes the set a line series, where the fixture's style gives scatter points.
    EXPECT_NE(qobject_cast<QLineSeries*>(graph.SetSeries(1)), nullptr);
}

TEST_F(GraphTest, LegendEntriesNameTheSetsAndThenTheOverlay) {
    Draw();
    EXPECT_FALSE(graph.chart()->legend()->isVisible());  // no texts, no legend

    const char* texts[] = {"Observed (Included)", "Observed (Excluded)", "Highlighted", "Expected"};
    // With three sets, entries 1 to 3 name the sets and entry 4 the overlay. LegendText reads and
    // writes the same texts for the current set.
    for (int e = 1; e <= 4; ++e) graph.LegendEntry(e, texts[e - 1]);
    graph.ThisSet(2);
    EXPECT_EQ(graph.LegendText(), "Observed (Excluded)");
    graph.ThisSet(3);
    graph.LegendText("");  // set 3 drops out of the legend
    Draw();
    EXPECT_TRUE(graph.chart()->legend()->isVisible());
    EXPECT_EQ(graph.OverlaySeries()->name(), "Expected");
    EXPECT_EQ(graph.SetSeries(1)->name(), "Observed (Included)");
    // A set without a text keeps its series and its marker; only the marker's visibility changes.
    auto shown = [&](QAbstractSeries* s) {
        return graph.chart()->legend()->markers(s).value(0)->isVisible();
    };
    EXPECT_TRUE(shown(graph.SetSeries(1)));
    EXPECT_FALSE(shown(graph.SetSeries(3)));
    EXPECT_TRUE(shown(graph.OverlaySeries()));
}

TEST_F(GraphTest, SetColoursAndMarkersComeFromTheirCodes) {
    graph.ThisSet(3);
    graph.SetColour(QtGraph::LightRed);
    graph.SetMarker(QtGraph::MarkerRing);
    // The fixture hides every point of set 3, so one is shown to give the series something to
    // draw.
    graph.Hidden(4, false);
    graph.ThisSet(1);
    graph.PointColour(5, QtGraph::Green);
    Draw();
    auto* marked = qobject_cast<QScatterSeries*>(graph.SetSeries(3));
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->pen().color(), QColor(255, 0, 0));
    EXPECT_GT(marked->markerSize(),
              qobject_cast<QScatterSeries*>(graph.SetSeries(1))->markerSize());
    auto* set1 = qobject_cast<QXYSeries*>(graph.SetSeries(1));
    const auto config = set1->pointConfiguration(3);  // point 5 is the fourth drawn
    EXPECT_EQ(config.value(QXYSeries::PointConfiguration::Color).value<QColor>(),
              QColor(0, 128, 0));
    // A point given its own colour reports it, and one without falls back to the colour of its
    // set.
    EXPECT_EQ(graph.PointColour(5), QtGraph::Green);
    EXPECT_EQ(graph.PointColour(4), graph.SetColour());
}

TEST_F(GraphTest, BarsTakeTheValuesOfTheSetAndTheLabelsOfThePoints) {
    graph.GraphStyle(QtGraph::Style::Bars);
    graph.NumSets(1);
    graph.ThisSet(1);
    for (int p = 1; p <= kPoints; ++p) {
        // Point 2 was hidden in set 1 by the fixture and would otherwise be missing from the bars.
        graph.Hidden(p, false);
        graph.Value(p, static_cast<float>(p * p));
        graph.PointLabel(p, QString("%1.00E+00").arg(p));
    }
    Draw();
    auto* bars = qobject_cast<QBarSeries*>(graph.SetSeries(1));
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 1);
    const QBarSet* set = bars->barSets().first();
    ASSERT_EQ(set->count(), kPoints);
    // Bar sets count from 0, so index 2 is point 3 with the value 3 * 3.
    EXPECT_DOUBLE_EQ(set->at(2), 9.0);
    // Six wide bars: every one carries its label.
    EXPECT_EQ(graph.BarLabels(), (QStringList{"1.00E+00", "2.00E+00", "3.00E+00", "4.00E+00",
                                              "5.00E+00", "6.00E+00"}));
}

// What the axes show: the texts the chart draws, elided ones included.
QStringList DrawnTexts(QtGraph& g) {
    // Searches the whole scene, so titles and value axis texts come along with the bar labels;
    // callers look for the texts they know.
    QStringList texts;
    for (QGraphicsItem* item : g.scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(item); t && t->isVisible())
            texts << t->toPlainText();
    return texts;
}

TEST(BarGraphTest, FiftyBarLabelsAreReadableAtEverySize) {
    // A bootstrap histogram: 50 bars labelled with their lower edges.
    for (const int width : {480, 640, 1300}) {
        SCOPED_TRACE(width);
        // A new graph for each width, so no layout carries over from the previous size.
        QtGraph g;
        g.resize(width, 360);
        g.GraphStyle(QtGraph::Style::Bars);
        g.NumPoints(50);
        for (int p = 1; p <= 50; ++p) {
            g.Value(p, static_cast<float>(p % 7));
            // Point 1 gives 1.0 + 0.02 = "1.02E+04" and point 50 gives "2.00E+04". All are eight
            // characters long, too wide to stand under every bar of a narrow graph.
            g.PointLabel(p, QString("%1E+04").arg(1.0 + 0.02 * p, 0, 'f', 2));
        }
        g.show();
        g.DrawGraph();
        QApplication::processEvents();
        const QStringList labels = g.BarLabels();
        EXPECT_GE(labels.size(), 3);
        EXPECT_EQ(labels.value(0), "1.02E+04");
        for (const QString& t : DrawnTexts(g)) {
            // Text that does not fit may be shortened with three dots or with the single ellipsis
            // character, so both are looked for.
            EXPECT_FALSE(t.contains("...") || t.contains(QChar(0x2026))) << t.toStdString();
        }
        int shown = 0;
        // BarLabels is what the graph chose and DrawnTexts what the chart really displays; a label
        // counts only when it is in both.
        for (const QString& l : labels) shown += DrawnTexts(g).contains(l) ? 1 : 0;
        EXPECT_GE(shown, 3);
    }
}

TEST_F(GraphTest, TheEditorChangesTheTitlesOnOkOnly) {
    // Refusal comes first: the second round expects the original title again, which fails if the
    // first round kept any edit.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        // Stands in for the dialog: the function gets the editor with its fields filled, and its
        // result says whether OK was chosen.
        graph.EditWith([ok](mivo::QtGraphEditor& d) {
            EXPECT_EQ(d.txtTitle->text(), "Expected and Observed Catch");
            d.txtTitle->setText("Catch by year");
            d.txtLeftTitle->setText("Tonnes");
            return ok;
        });
        graph.EditGraph();
    }
    EXPECT_EQ(graph.GraphTitle(), "Catch by year");
    EXPECT_EQ(graph.LeftTitle(), "Tonnes");
    // No draw is called here, so EditGraph itself must have redrawn the chart.
    EXPECT_EQ(graph.chart()->title(), "Catch by year");  // redrawn
}

// The real path: the editor is shown modally and answered from the event loop.
TEST_F(GraphTest, TheEditorRunsModallyAndTheEditedTitleReadsBack) {
    // Has to be queued before EditGraph, which does not return while the dialog is open. The timer
    // fires inside the dialog's own event loop, where the editor is the active modal widget.
    QTimer::singleShot(0, [] {
        auto* editor = qobject_cast<mivo::QtGraphEditor*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->txtTitle->setText("Edited");
        editor->cmdOK->click();
    });
    graph.EditGraph();
    EXPECT_EQ(graph.GraphTitle(), "Edited");
}

TEST_F(GraphTest, CopyGraphLeavesThePictureOnTheClipboard) {
    Draw();
    // Emptied first, so that a picture left from earlier cannot satisfy the checks.
    QApplication::clipboard()->clear();
    graph.CopyGraph();
    const QImage picture = QApplication::clipboard()->image();
    EXPECT_FALSE(picture.isNull());
    // The picture is measured in device pixels: a 600 x 400 widget at a ratio of 2 gives 1200 x
    // 800.
    EXPECT_EQ(picture.size(), graph.size() * graph.devicePixelRatio());
}
