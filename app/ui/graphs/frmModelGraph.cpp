/*
 * Shows one model graph in a window and keeps two copies of its state: the numbers in g_ and what
 * the plot control draws from them. The first show event builds the plot from g_; later a toggle
 * swaps numbers in g_ and copies that point across, while a highlight touches the control alone.
 * Clicks leave as signals and come back as calls to TogglePoint and HighlightPoint. Before the
 * plot is built, a toggle changes only g_ and a highlight does nothing.
 */
#include "frmModelGraph.h"

#include <QCloseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <algorithm>
#include <cmath>

#include "AppError.h"
#include "GraphDataText.h"
#include "GraphSeams.h"
#include "GraphWindowCommands.h"
#include "NumberFormat.h"
#include "QtGraph.h"
#include "ShowInFront.h"
#include "Twips.h"
#include "UserBoxes.h"
#include "modMIVOGlobals.h"

namespace {

// Sets of the points-and-line and residual graphs.
constexpr int32_t kIncludedSet = 1, kExcludedSet = 2, kHighlightSet = 3, kLimitSet = 4;

// Window size before the first showing; observed-and-expected graphs are
// wider, to leave room for their legend.
constexpr int32_t kWidthTwips = 7200, kHeightTwips = 5400;
// 7200 twips are 5 inches, so an observed-and-expected graph opens about 6 inches wide.
constexpr double kLegendWidening = 1.2;

// The year axis runs over whole lustres.
constexpr double kYearStep = 5.0;
constexpr double kFirstYearAxisLabel = 1900.0, kLastYearAxisLabel = 1999.0;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

frmModelGraph::frmModelGraph(mivo::ModelGraph graph, QWidget* parent)
    : QWidget(parent, Qt::Window), g_(std::move(graph)) {
    // The collection still holds a pointer to the window after the user closes it, so closing must
    // not delete the object; Release does that.
    setAttribute(Qt::WA_DeleteOnClose, false);
    toolbar_ = MakeGraphToolbar(*this, kHelpContext,
                                [this](const QString& key) { tlbUtils_ButtonClick(key); });

    plot_ = new mivo::QtGraph(this);
    plot_->setObjectName(QStringLiteral("mgphPlot"));
    connect(plot_, &mivo::QtGraph::Hit, this,
            [this](int16_t set, int16_t point) { mgphPlot_Hit(set, point); });

    LayOutGraphWindow(*this, *toolbar_, *plot_);

    int32_t width = mivo::TwipsToPixels(kWidthTwips);
    if (g_.GraphType == mivo::mgObservedExpected)
        width = static_cast<int32_t>(width * kLegendWidening);
    resize(width, mivo::TwipsToPixels(kHeightTwips));

    runPrintDialog_ = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
}

frmModelGraph::~frmModelGraph() = default;

// Title() stays the text the graph came with, which is the collection's key; this one follows the
// control, so a title changed in the editor shows in the menu without moving the entry.
std::string frmModelGraph::UserTitle() const {
    // Until the graph is built the control holds no title of its own.
    return built_ ? plot_->GraphTitle().toStdString() : g_.Title;
}

void frmModelGraph::ShowWindow() {
    mivo::ShowInFront(*this);
}

void frmModelGraph::Release() {
    // Raised before anything else, so that a close event arriving from here on hands CloseOrHide
    // the flag set.
    releasing_ = true;
    hide();
    // Freed once the events already queued for it have run.
    deleteLater();
}

// ---- building ------------------------------------------------------------------

void frmModelGraph::showEvent(QShowEvent* event) {
    // A show event comes each time the window reappears; building again would overwrite what the
    // user changed in the graph editor.
    if (!built_) BuildGraph();
    QWidget::showEvent(event);
}

void frmModelGraph::BuildGraph() {
    built_ = true;
    setWindowTitle(Q(g_.Title));
    mivo::QtGraph& gr = *plot_;
    gr.GraphTitle(Q(g_.Title));
    gr.BottomTitle(Q(g_.XTitle));
    gr.LeftTitle(Q(g_.YTitle));
    gr.NumPoints(g_.NumPoints);
    gr.NumSets(1);
    gr.ThisSet(1);
    for (int32_t i = 1; i <= g_.NumPoints; ++i) {
        // A histogram's x values go into its axis range and bar labels below instead of point
        // positions.
        if (g_.GraphType != mivo::mgHistogram) gr.XPosition(i, ToGraphSingle(g_.XData(i)));
        gr.Value(i, ToGraphSingle(g_.YData(i)));
    }

    switch (g_.GraphType) {
        case mivo::mgLine:
            gr.GraphStyle(mivo::QtGraph::Style::Line);
            gr.LegendShown(false);
            // A missing value keeps its point number and is only hidden, so point i remains
            // element i of the data.
            for (int32_t i = 1; i <= g_.NumPoints; ++i) gr.Hidden(i, g_.YData(i) == InvalidData());
            SetYearAxis();
            break;
        case mivo::mgHistogram:
            gr.GraphStyle(mivo::QtGraph::Style::Bars);
            gr.LegendShown(false);
            // Without points there is no first or last x value to read for the axis.
            if (g_.NumPoints > 0) {
                gr.XAxisMin(g_.XData(1));
                gr.XAxisMax(g_.XData(g_.NumPoints));
                gr.XAxisIntervals(g_.NumPoints);
            }
            for (int32_t i = 1; i <= g_.NumPoints; ++i) {
                gr.PointLabel(i, Q(FormatNumber(g_.XData(i), "0.00E+00")));
                gr.PointColour(i, mivo::QtGraph::Blue);
            }
            break;
        default:  // the two kinds whose points toggle
            gr.GraphStyle(mivo::QtGraph::Style::PointsWithOverlay);
            gr.NumSets(3);
            if (g_.GraphType == mivo::mgObservedExpected) {
                gr.LegendEntry(1, Q(ResText(1204)));  // Observed (Included)
                gr.LegendEntry(2, Q(ResText(1203)));  // Observed (Excluded)
                gr.LegendEntry(3, Q(ResText(1202)));  // Highlighted
                gr.LegendEntry(4, Q(ResText(1201)));  // Expected: the overlay line
            } else {
                gr.LegendShown(false);
                // A limit that was not given is drawn at 0.
                const float upper = g_.UCI.value_or(0.0f), lower = g_.LCI.value_or(0.0f);
                gr.UpperLimit(upper);
                gr.LowerLimit(lower);
                // The limit lines hold the axis open; their set stays hidden
                // so that nothing invisible can be clicked.
                gr.NumSets(kLimitSet);
                gr.ThisSet(kLimitSet);
                for (int32_t i = 1; i <= g_.NumPoints; ++i) {
                    // Point 1 carries the upper limit and the others the lower, so from two points
                    // on the set spans both.
                    gr.Value(i, i == 1 ? upper : lower);
                    gr.Hidden(i, true);
                }
            }
            for (int32_t p = 1; p <= g_.NumPoints; ++p) {
                RefreshPoint(p);
                SetPointVisibility(p);
            }
            SetYearAxis();
            break;
    }
    gr.DrawGraph();
}

// Copies period p from g_ to the control. The control writes to whichever set was selected last,
// so every method that writes points selects its set first and leaves it selected.
void frmModelGraph::RefreshPoint(int32_t p) {
    mivo::QtGraph& gr = *plot_;
    gr.ThisSet(kIncludedSet);
    gr.Value(p, ToGraphSingle(g_.YData(p)));
    gr.ThisSet(kExcludedSet);
    gr.Value(p, ToGraphSingle(g_.YData2(p)));
    if (g_.GraphType == mivo::mgObservedExpected) {
        gr.OverlayX(p, ToGraphSingle(g_.XData(p)));
        gr.OverlayValue(p, ToGraphSingle(g_.OverlayLine(p)));
    }
}

void frmModelGraph::SetPointVisibility(int32_t p) {
    mivo::QtGraph& gr = *plot_;
    gr.ThisSet(kIncludedSet);
    // Tested on the number in g_, not on the control's value, which has been through ToGraphSingle
    // and need not compare equal to the marker any more.
    gr.Hidden(p, g_.YData(p) == InvalidData());
    gr.ThisSet(kExcludedSet);
    gr.Hidden(p, g_.YData2(p) == InvalidData());
    gr.ThisSet(kHighlightSet);
    // Toggling a period therefore also takes away its highlight, which would otherwise stay at the
    // old place.
    gr.Hidden(p, true);
    if (g_.GraphType == mivo::mgObservedExpected)
        gr.OverlayHidden(p, g_.OverlayLine(p) == InvalidData());
}

void frmModelGraph::SetYearAxis() {
    // Only x values that read as years of the twentieth century get the
    // lustre axis; the graph's own axis serves every other range.
    if (g_.NumPoints < 1) return;
    const double first = g_.XData(1), last = g_.XData(g_.NumPoints);
    // 1900 itself is outside and 1999 inside. Written as a negation so that a NaN, which fails
    // both comparisons, is turned away too.
    if (!(first > kFirstYearAxisLabel && first <= kLastYearAxisLabel)) return;
    // Years run forwards: x values that fall back (expected catches that
    // happen to start between 1900 and 1999) are no years, and a lustre
    // axis over them would end before it starts.
    if (!(last >= first)) return;
    mivo::QtGraph& gr = *plot_;
    // Years 1963 to 1990 give an axis from 1960 to 1995 in 7 intervals. A last year that is itself
    // a multiple of five still gets one more lustre, so its point does not sit on the edge.
    gr.XAxisMin(std::floor(first / kYearStep) * kYearStep);
    gr.XAxisMax(std::floor((last + kYearStep) / kYearStep) * kYearStep);
    gr.XAxisIntervals(
        static_cast<int32_t>(std::lround((gr.XAxisMax() - gr.XAxisMin()) / kYearStep)));
}

// ---- points ----------------------------------------------------------------------

bool frmModelGraph::Clickable() const {
    // The one gate for clicks, toggles and highlights; a graph that fails it ignores calls made to
    // the whole collection.
    return g_.GraphType != mivo::mgLine && g_.WithToggs;
}

void frmModelGraph::mgphPlot_Hit(int16_t set, int16_t point) {
    if (!Clickable()) return;
    // Must come before the point signals: MainGraphs drops those from a window whose title is not
    // the bound one.
    emit GraphRef(Q(g_.Title));
    switch (plot_->LastHit()) {
        case mivo::QtGraph::HitInterrogate:
            emit UserInterrogate(set, point);
            break;
        case mivo::QtGraph::HitToggle:
            emit UserToggle(point);
            break;
        case mivo::QtGraph::HitStopInterrogate:
            // Handled here without a signal, so it is this window's mark that goes.
            StopInterrogate();
            break;
        default:
            break;
    }
}

void frmModelGraph::TogglePoint(int32_t lPoint) {
    // A period the graph has no point for (beyond its points) moves nothing.
    if (!Clickable() || lPoint < 1 || lPoint > g_.NumPoints) return;
    // With 120 in YData and InvalidData in YData2, the swap hides the included point and shows the
    // excluded one at 120; a second toggle restores both. The swap comes before the built_ test so
    // that a graph not shown yet is later built with the period in the right set.
    std::swap(g_.YData(lPoint), g_.YData2(lPoint));
    if (!built_) return;
    RefreshPoint(lPoint);
    SetPointVisibility(lPoint);
    plot_->DrawGraph();
}

void frmModelGraph::StopInterrogate() {
    if (!Clickable() || !built_) return;
    plot_->ThisSet(kHighlightSet);
    for (int32_t i = 1; i <= g_.NumPoints; ++i) plot_->Hidden(i, true);
    plot_->DrawGraph();
}

void frmModelGraph::HighlightPoint(int32_t lThisSet, int32_t lPoint) {
    if (lThisSet == kLimitSet || !Clickable() || !built_) return;
    if (lThisSet < 1 || lThisSet > plot_->NumSets() || lPoint < 1 || lPoint > g_.NumPoints) return;
    mivo::QtGraph& gr = *plot_;
    gr.ThisSet(lThisSet);
    // Read while the clicked set is still selected, since the next line switches to the highlight
    // set. Each graph takes the value from its own data, so the ring lands on its own point.
    const float v = gr.Value(lPoint);
    gr.ThisSet(kHighlightSet);
    gr.SetColour(mivo::QtGraph::LightRed);
    gr.SetMarker(mivo::QtGraph::MarkerRing);
    for (int32_t i = 1; i <= g_.NumPoints; ++i) {
        if (i == lPoint) {
            // The flip makes a repeated click on a point remove its ring. With point 3 marked, a
            // click on 7 hides 3 and shows 7; another click on 7 leaves none marked.
            gr.Hidden(i, !gr.Hidden(i));
            gr.Value(i, v);
        } else {
            gr.Hidden(i, true);
        }
    }
    gr.DrawGraph();
}

// ---- toolbar -----------------------------------------------------------------------

void frmModelGraph::tlbUtils_ButtonClick(const QString& key) {
    if (key == QLatin1String("EditGraph")) {
        plot_->EditGraph();
        // Sent after the editor returns, because the Graph menu lists UserTitle, which may have
        // changed there.
        emit MenusChanged();
    } else if (key == QLatin1String("PrintGraph")) {
        PrintGraph();
    } else if (key == QLatin1String("CopyGraph")) {
        CopyGraph();
    } else if (key == QLatin1String("CopyData")) {
        CopyData();
    }
}

void frmModelGraph::PrintGraph() {
    PrintGraphWindow(*this, *toolbar_, UserTitle(), runPrintDialog_);
}

void frmModelGraph::CopyGraph() {
    CopyGraphPicture(*plot_);
}

void frmModelGraph::CopyData() {
    // Takes the numbers from g_, so toggled periods are copied as they now stand, while changes
    // made to the control in the editor are not.
    CopyGraphText(GraphDataText(g_), mivo::vbInformation, mivo::vbExclamation);
}

// ---- window ------------------------------------------------------------------------

void frmModelGraph::closeEvent(QCloseEvent* event) {
    CloseOrHide(*this, event, releasing_);
}

void frmModelGraph::changeEvent(QEvent* event) {
    // Qt sends this event on gaining and on losing activation; the second test picks the loss.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) emit GraphRef(Q(g_.Title));
    QWidget::changeEvent(event);
}
