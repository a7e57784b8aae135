/*
 * Draws sets of points as bars, joined lines or separate markers, and reports mouse presses on
 * them. The setters here store values, and DrawGraph later removes the old series and axes and
 * builds new ones from what was stored. While drawing it records in drawn_ which point each drawn
 * position stands for, and PointAt reads that record to turn a mouse position into the set and
 * point numbers that Hit carries. Numbers count from 1, and accessors that take only a point
 * number work on the set chosen by ThisSet wherever the data belongs to a set.
 */
#include "QtGraph.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QClipboard>
#include <QFontMetricsF>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "AppError.h"
#include "BarLabels.h"
#include "QtGraphEditor.h"

namespace mivo {

namespace {

constexpr const char* kSource = "QtGraph";
constexpr qreal kMarkerPx = 9.0;
constexpr qreal kRingPx = 18.0;
constexpr qreal kLinePointPx = 5.0;
constexpr qreal kHitReachPx = 6.0;  // how far beyond a marker's edge a click still hits it
// Room between two bar labels, beside the axis's own padding.
constexpr qreal kBarLabelGapPx = 16.0;
constexpr double kErrorCapShare =
    0.008;  // half the width of an error bar's caps, as a share of the x range

// The code indexes the table directly, so it must have passed CheckColour. The public colour
// setters do that before they store a code.
QColor ColourOf(int16_t code) {
    static const QColor table[] = {
        QColor(0, 0, 0),       QColor(0, 0, 128),   QColor(0, 128, 0),   QColor(0, 128, 128),
        QColor(128, 0, 0),     QColor(128, 0, 128), QColor(128, 128, 0), QColor(192, 192, 192),
        QColor(128, 128, 128), QColor(0, 0, 255),   QColor(0, 255, 0),   QColor(0, 255, 255),
        QColor(255, 0, 0),     QColor(255, 0, 255), QColor(255, 255, 0), QColor(255, 255, 255),
    };
    return table[code];
}

void CheckColour(int16_t code) {
    if (code < QtGraph::Black || code > QtGraph::White) Raise(rt::InvalidCall, kSource);
}

// The common colour and size are set first because the ring case replaces some of them.
void ApplyMarker(QScatterSeries* s, int16_t marker, const QColor& colour) {
    s->setColor(colour);
    s->setBorderColor(colour);
    s->setMarkerSize(kMarkerPx);
    switch (marker) {
        case QtGraph::MarkerSquare:
            s->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
            break;
        case QtGraph::MarkerDiamond:
            s->setMarkerShape(QScatterSeries::MarkerShapeRotatedRectangle);
            break;
        case QtGraph::MarkerTriangle:
            s->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
            break;
        case QtGraph::MarkerStar:
            s->setMarkerShape(QScatterSeries::MarkerShapeStar);
            break;
        case QtGraph::MarkerPentagon:
            s->setMarkerShape(QScatterSeries::MarkerShapePentagon);
            break;
        case QtGraph::MarkerRing: {
            s->setMarkerShape(QScatterSeries::MarkerShapeCircle);
            // A ring is twice the usual marker size and has no fill, so what lies inside it stays
            // visible. The empty brush has to come after setColor, which works on the brush.
            s->setMarkerSize(kRingPx);
            s->setBrush(Qt::NoBrush);
            QPen pen(colour);
            pen.setWidthF(2.0);
            s->setPen(pen);
            break;
        }
        default:
            s->setMarkerShape(QScatterSeries::MarkerShapeCircle);
            break;
    }
}

// A range that shows every value: widened when empty or a single value.
struct Range {
    // Starting with the limits crossed lets the first finite value set both ends, and lo > hi then
    // means that nothing was added.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void Add(double v) {
        // One NaN or infinity would spoil the axis range, so such values are passed over.
        if (!std::isfinite(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    std::pair<double, double> Shown() const {
        if (lo > hi) return {0.0, 1.0};
        // An axis needs some width: a lone value of 5 is shown as 4 to 6, and no values at all as
        // 0 to 1.
        if (lo == hi) return {lo - 1.0, hi + 1.0};
        return {lo, hi};
    }
};

}  // namespace

QtGraph::QtGraph(QWidget* parent) : QChartView(new QChart, parent) {
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::ClickFocus);
    chart()->setAnimationOptions(QChart::NoAnimation);  // a draw shows at once
    // EditGraph runs its dialog through this function, which blocks until the dialog closes and is
    // true only when it was accepted.
    runEditor_ = [](QtGraphEditor& dialog) { return dialog.exec() == QDialog::Accepted; };
    // There must be at least one set from the start, because the accessors index sets_ by thisSet_
    // - 1 without checking that it is there.
    NumSets(1);
    // Bar labels are chosen for the room the plot has, at every size.
    connect(chart(), &QChart::plotAreaChanged, this, [this] { LabelBars(); });
}

QtGraph::~QtGraph() = default;

// ---- counts and the current set ----

void QtGraph::NumPoints(int32_t n) {
    if (n < 0) Raise(rt::InvalidCall, kSource);
    const auto size = static_cast<size_t>(n);
    // Every set, the x positions, the labels and the overlay keep the same length, so one checked
    // point number is valid in all of them. Growing keeps the old points and adds blank ones;
    // shrinking drops those at the end.
    for (SetData& s : sets_) s.points.resize(size);
    x_.resize(size);
    labels_.resize(size);
    overlay_.resize(size);
}

void QtGraph::NumSets(int32_t n) {
    if (n < 1) Raise(rt::InvalidCall, kSource);
    sets_.resize(static_cast<size_t>(n));
    // New sets start with no points and must be brought to the common length before At may index
    // them.
    for (SetData& s : sets_) s.points.resize(x_.size());
    // The current set must still exist after sets are removed: with set 4 current, going down to 2
    // sets makes set 2 current.
    thisSet_ = std::min(thisSet_, n);
}

void QtGraph::ThisSet(int32_t set) {
    if (set < 1 || set > NumSets()) Raise(rt::SubscriptOutOfRange, kSource);
    thisSet_ = set;
}

// Accepts 1 to NumPoints(). With no points every number is refused.
void QtGraph::CheckPoint(int32_t point) const {
    if (point < 1 || point > NumPoints()) Raise(rt::SubscriptOutOfRange, kSource);
}

// Finds a point of the current set, so the same point number means different data after ThisSet
// changes. The reference is good only until the sets or points are resized.
QtGraph::PointData& QtGraph::At(int32_t point) {
    CheckPoint(point);
    return sets_[static_cast<size_t>(thisSet_ - 1)].points[static_cast<size_t>(point - 1)];
}

const QtGraph::PointData& QtGraph::At(int32_t point) const {
    CheckPoint(point);
    return sets_[static_cast<size_t>(thisSet_ - 1)].points[static_cast<size_t>(point - 1)];
}

// ---- points ----

float QtGraph::Value(int32_t point) const {
    return At(point).value;
}
void QtGraph::Value(int32_t point, float v) {
    At(point).value = v;
}
bool QtGraph::Hidden(int32_t point) const {
    return At(point).hidden;
}
void QtGraph::Hidden(int32_t point, bool hidden) {
    At(point).hidden = hidden;
}
void QtGraph::ErrorLow(int32_t point, float offset) {
    At(point).errLow = offset;
}
void QtGraph::ErrorHigh(int32_t point, float offset) {
    At(point).errHigh = offset;
}

int16_t QtGraph::PointColour(int32_t point) const {
    const PointData& p = At(point);
    // A point without a colour of its own follows its set, including later changes of the set's
    // colour.
    return p.colour ? *p.colour : SetColour();
}

void QtGraph::PointColour(int32_t point, int16_t code) {
    CheckColour(code);
    At(point).colour = code;
}

// Takes an index from 0, unlike the public accessors. A point with no x of its own stands at its
// number, so index 0 gives 1.
float QtGraph::XOf(size_t index) const {
    return x_[index] ? *x_[index] : static_cast<float>(index + 1);
}

float QtGraph::XPosition(int32_t point) const {
    CheckPoint(point);
    return XOf(static_cast<size_t>(point - 1));
}

void QtGraph::XPosition(int32_t point, float x) {
    CheckPoint(point);
    x_[static_cast<size_t>(point - 1)] = x;
}

QString QtGraph::PointLabel(int32_t point) const {
    CheckPoint(point);
    return labels_[static_cast<size_t>(point - 1)];
}

void QtGraph::PointLabel(int32_t point, const QString& text) {
    CheckPoint(point);
    labels_[static_cast<size_t>(point - 1)] = text;
}

// ---- sets ----

int16_t QtGraph::DefaultColour(int32_t set) const {
    static const int16_t cycle[] = {Blue, Red, Green, Magenta, Cyan, Brown, DarkGrey};
    // The seven colours repeat: set 8 gives 7 % 7 = 0 and is blue again, like set 1.
    return cycle[static_cast<size_t>(set - 1) % std::size(cycle)];
}

int16_t QtGraph::DefaultMarker(int32_t set) const {
    return static_cast<int16_t>(MarkerCircle + (set - 1) % MarkerPentagon);
}

int16_t QtGraph::SetColour() const {
    const SetData& s = sets_[static_cast<size_t>(thisSet_ - 1)];
    // The default is worked out on each read and not stored, so an unset colour stays unset.
    return s.colour ? *s.colour : DefaultColour(thisSet_);
}

void QtGraph::SetColour(int16_t code) {
    CheckColour(code);
    sets_[static_cast<size_t>(thisSet_ - 1)].colour = code;
}

int16_t QtGraph::SetMarker() const {
    const SetData& s = sets_[static_cast<size_t>(thisSet_ - 1)];
    return s.marker ? *s.marker : DefaultMarker(thisSet_);
}

void QtGraph::SetMarker(int16_t code) {
    if (code < MarkerCircle || code > MarkerRing) Raise(rt::InvalidCall, kSource);
    sets_[static_cast<size_t>(thisSet_ - 1)].marker = code;
}

QString QtGraph::LegendEntry(int32_t entry) const {
    if (entry < 1) Raise(rt::SubscriptOutOfRange, kSource);
    const auto i = static_cast<size_t>(entry - 1);
    // Reading is more lenient than writing: an entry without a text gives an empty string, which
    // DrawGraph takes to mean that the series has no legend text.
    return i < legend_.size() ? legend_[i] : QString();
}

void QtGraph::LegendEntry(int32_t entry, const QString& text) {
    // One entry beyond the sets names the overlay line.
    if (entry < 1 || entry > NumSets() + 1) Raise(rt::SubscriptOutOfRange, kSource);
    const auto i = static_cast<size_t>(entry - 1);
    if (legend_.size() <= i) legend_.resize(i + 1);
    legend_[i] = text;
}

// ---- overlay ----

float QtGraph::OverlayValue(int32_t point) const {
    CheckPoint(point);
    // A point whose value was never given reads as 0, the same height at which DrawGraph draws it.
    return overlay_[static_cast<size_t>(point - 1)].value.value_or(0.0f);
}

void QtGraph::OverlayValue(int32_t point, float v) {
    CheckPoint(point);
    // One stored value is enough to make DrawGraph draw the overlay. Points that should stay out
    // of the line must then be hidden.
    overlay_[static_cast<size_t>(point - 1)].value = v;
}

bool QtGraph::OverlayHidden(int32_t point) const {
    CheckPoint(point);
    return overlay_[static_cast<size_t>(point - 1)].hidden;
}

void QtGraph::OverlayHidden(int32_t point, bool hidden) {
    CheckPoint(point);
    overlay_[static_cast<size_t>(point - 1)].hidden = hidden;
}

float QtGraph::OverlayX(int32_t point) const {
    CheckPoint(point);
    const auto i = static_cast<size_t>(point - 1);
    // Without an x of its own an overlay point stands over the data point of the same number.
    return overlay_[i].x ? *overlay_[i].x : XOf(i);
}

void QtGraph::OverlayX(int32_t point, float x) {
    CheckPoint(point);
    overlay_[static_cast<size_t>(point - 1)].x = x;
}

// ---- x axis ----

double QtGraph::XAxisMin() const {
    // Fixed limits count only when both ends are set. Until then both getters report the limits of
    // the last draw.
    return xMin_ && xMax_ ? *xMin_ : drawnXMin_;
}
void QtGraph::XAxisMin(double v) {
    xMin_ = v;
}
double QtGraph::XAxisMax() const {
    return xMin_ && xMax_ ? *xMax_ : drawnXMax_;
}
void QtGraph::XAxisMax(double v) {
    xMax_ = v;
}

void QtGraph::XAxisIntervals(int32_t n) {
    if (n < 0) Raise(rt::InvalidCall, kSource);
    // Zero leaves the number of ticks to the axis. DrawGraph uses a count above zero only together
    // with fixed limits.
    xIntervals_ = n;
}

// ---- drawing ----

void QtGraph::LabelBars() {
    // Runs during a bar draw and again whenever the plot area changes. Without a bar axis there is
    // nothing to label, and leaving on an empty list also keeps the division by bars below from
    // dividing by zero.
    if (!barAxis_ || labels_.empty()) return;
    const QFontMetricsF metrics(barAxis_->labelsFont());
    qreal widest = 0.0;
    // The widest label decides the step for all, so labels are spaced evenly.
    for (const QString& l : labels_) widest = std::max(widest, metrics.horizontalAdvance(l));
    const auto bars = static_cast<int32_t>(labels_.size());
    const int32_t step =
        BarLabelStep(bars, chart()->plotArea().width() / bars, widest + kBarLabelGapPx);
    // Relabelling moves the plot area, which asks again: the same step ends it.
    if (step == barLabelStep_) return;
    barLabelStep_ = step;
    // The loop runs over the list returned before the removals, so taking labels off the axis does
    // not disturb it.
    for (const QString& l : barAxis_->categoriesLabels()) barAxis_->remove(l);
    // With a step of 3 and 8 bars, the labels of bars 1, 4 and 7 are written.
    for (int32_t i = 0; i < bars; i += step) {
        const QString& label = labels_[static_cast<size_t>(i)];
        // The axis holds each text once; a repeated label is left out.
        if (label.isEmpty() || barAxis_->categoriesLabels().contains(label)) continue;
        barAxis_->append(label, i);
    }
}

QStringList QtGraph::BarLabels() const {
    return barAxis_ ? barAxis_->categoriesLabels() : QStringList();
}

// In the bar style every set returns the same series, since one QBarSeries holds them all. The
// pointer is valid until the next ClearChart.
QAbstractSeries* QtGraph::SetSeries(int32_t set) const {
    if (set < 1 || static_cast<size_t>(set) > drawn_.size()) return nullptr;
    return drawn_[static_cast<size_t>(set - 1)].series;
}

std::vector<int32_t> QtGraph::DrawnPoints(int32_t set) const {
    if (set < 1 || static_cast<size_t>(set) > drawn_.size()) return {};
    return drawn_[static_cast<size_t>(set - 1)].points;
}

void QtGraph::ClearChart() {
    QChart* c = chart();
    // This deletes the series, so every stored pointer to one must be cleared below before
    // anything reads it.
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        // removeAxis hands ownership back to the caller, so the axis has to be deleted here.
        delete axis;
    }
    drawn_.clear();
    barAxis_ = nullptr;
    // With the step back at 0, LabelBars does not mistake a new, unlabelled axis for one already
    // labelled at the same step.
    barLabelStep_ = 0;
    overlaySeries_ = nullptr;
    limitSeries_.clear();
    errorSeries_.clear();
}

// Rebuilds the whole chart in an order that matters: data series first, which gives the ranges,
// then the axes, then the parts that need the final x limits, and last the adding to the chart.
// The bar style takes a shorter path and returns early; error bars, limit lines and the overlay
// are not part of it.
void QtGraph::DrawGraph() {
    ClearChart();
    QChart* c = chart();
    c->setTitle(title_);

    auto* yAxis = new QValueAxis;
    yAxis->setLabelFormat(QStringLiteral("%g"));  // years as 1990, not 1990.0
    yAxis->setTitleText(leftTitle_);
    yAxis->setGridLineVisible(gridLines_);
    c->addAxis(yAxis, Qt::AlignLeft);
    Range xs, ys;
    std::vector<QAbstractSeries*> named;  // series that carry a legend text

    if (style_ == Style::Bars) {
        auto* bars = new QBarSeries;
        for (size_t s = 0; s < sets_.size(); ++s) {
            auto* set = new QBarSet(LegendEntry(static_cast<int32_t>(s + 1)));
            const int32_t setNo = static_cast<int32_t>(s + 1);
            set->setColor(ColourOf(sets_[s].colour ? *sets_[s].colour : DefaultColour(setNo)));
            Drawn d;
            for (size_t i = 0; i < sets_[s].points.size(); ++i) {
                const PointData& p = sets_[s].points[i];
                // A hidden bar still takes its place with height 0, because bars are placed by
                // position and leaving one out would shift all that follow.
                set->append(p.hidden ? 0.0 : static_cast<double>(p.value));
                if (!p.hidden) {
                    ys.Add(p.value);
                    d.points.push_back(static_cast<int32_t>(i + 1));
                }
            }
            // Bars rise from zero, so zero must be in view: values 20 to 30 give a range from 0 to
            // 30 before rounding.
            ys.Add(0.0);
            bars->append(set);
            d.series = bars;
            drawn_.push_back(d);
        }
        c->addSeries(bars);
        // Bar i stands at x = i - 1; its label is written under it when
        // there is room (LabelBars).
        auto* xAxis = new QCategoryAxis;
        xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        // Half a unit on each side gives the outer bars their full width: 4 points run from -0.5
        // to 3.5, with bars at 0 to 3.
        xAxis->setRange(-0.5, static_cast<double>(x_.size()) - 0.5);
        xAxis->setStartValue(-0.5);
        xAxis->setTitleText(bottomTitle_);
        xAxis->setGridLineVisible(false);
        c->addAxis(xAxis, Qt::AlignBottom);
        bars->attachAxis(xAxis);
        // LabelBars finds the axis through this member, so it must be set before the call.
        barAxis_ = xAxis;
        LabelBars();
        if (!x_.empty()) {
            // The axis itself counts bars from 0, so the reported limits are taken from the
            // points' own x positions instead.
            drawnXMin_ = XOf(0);
            drawnXMax_ = XOf(x_.size() - 1);
        }
        const auto [lo, hi] = ys.Shown();
        yAxis->setRange(lo, hi);
        yAxis->applyNiceNumbers();
        bars->attachAxis(yAxis);
        c->legend()->setVisible(legendShown_ &&
                                std::any_of(legend_.begin(), legend_.end(),
                                            [](const QString& t) { return !t.isEmpty(); }));
        viewport()->update();
        return;
    }

    std::vector<QAbstractSeries*> all;
    // The point sets first: what is added later is drawn over them.
    for (size_t s = 0; s < sets_.size(); ++s) {
        const int32_t setNo = static_cast<int32_t>(s + 1);
        const SetData& set = sets_[s];
        const QColor colour = ColourOf(set.colour ? *set.colour : DefaultColour(setNo));
        QXYSeries* series = nullptr;
        if (style_ == Style::PointsWithOverlay) {
            auto* scatter = new QScatterSeries;
            ApplyMarker(scatter, set.marker ? *set.marker : DefaultMarker(setNo), colour);
            series = scatter;
        } else {
            auto* line = new QLineSeries;
            line->setColor(colour);
            line->setPointsVisible(true);
            line->setMarkerSize(kLinePointPx);
            series = line;
        }
        series->setName(LegendEntry(setNo));
        Drawn d;
        d.series = series;
        for (size_t i = 0; i < set.points.size(); ++i) {
            const PointData& p = set.points[i];
            // Hidden points are left out of the series and of both ranges, and a line joins their
            // neighbours directly. From here a position in the series may differ from the point
            // number.
            if (p.hidden) continue;
            series->append(XOf(i), p.value);
            xs.Add(XOf(i));
            ys.Add(p.value);
            // This list grows in step with the series: with point 2 of 3 hidden it holds 1 and 3,
            // so position 1 in the series is point 3.
            d.points.push_back(static_cast<int32_t>(i + 1));
        }
        drawn_.push_back(d);
        all.push_back(series);
        if (!series->name().isEmpty()) named.push_back(series);
    }
    for (size_t s = 0; s < drawn_.size(); ++s) {
        // The cast holds because the bar style has already returned and the other styles make only
        // XY series.
        auto* series = static_cast<QXYSeries*>(drawn_[s].series);
        for (size_t k = 0; k < drawn_[s].points.size(); ++k) {
            const PointData& p = sets_[s].points[static_cast<size_t>(drawn_[s].points[k] - 1)];
            // Colours are set by position in the series, not by point number, hence the k.
            if (p.colour)
                series->setPointConfiguration(
                    static_cast<int>(k), QXYSeries::PointConfiguration::Color, ColourOf(*p.colour));
        }
    }

    // Error bars of shown points: an upright bar with short caps.
    std::vector<std::pair<QLineF, QColor>> errorBars;
    for (size_t s = 0; s < sets_.size(); ++s) {
        for (size_t i = 0; i < sets_[s].points.size(); ++i) {
            const PointData& p = sets_[s].points[i];
            if (p.hidden || (!p.errLow && !p.errHigh)) continue;
            // Both offsets are added, so the low one is negative for a bar that reaches below the
            // point: value 10 with -2 and 3 gives 8 to 13. A missing offset counts as 0 and ends
            // the bar at the point.
            const double lo = p.value + static_cast<double>(p.errLow.value_or(0.0f));
            const double hi = p.value + static_cast<double>(p.errHigh.value_or(0.0f));
            // Only the geometry is kept for now, since the cap width depends on x limits that are
            // not settled yet.
            errorBars.emplace_back(QLineF(XOf(i), lo, XOf(i), hi),
                                   static_cast<QXYSeries*>(drawn_[s].series)->color());
            ys.Add(lo);
            ys.Add(hi);
        }
    }

    const bool overlayGiven =
        std::any_of(overlay_.begin(), overlay_.end(),
                    [](const OverlayPoint& o) { return o.value.has_value(); });
    if (overlayGiven) {
        for (size_t i = 0; i < overlay_.size(); ++i) {
            if (overlay_[i].hidden) continue;
            // The overlay widens the ranges before the axes are set, so it is not cut off where it
            // runs beyond the points.
            xs.Add(OverlayX(static_cast<int32_t>(i + 1)));
            ys.Add(overlay_[i].value.value_or(0.0f));
        }
    }
    // Limits count towards the y range too, so their lines stay in view when all points lie far
    // from them.
    if (upper_) ys.Add(*upper_);
    if (lower_) ys.Add(*lower_);

    auto* xAxis = new QValueAxis;
    xAxis->setLabelFormat(QStringLiteral("%g"));
    xAxis->setTitleText(bottomTitle_);
    xAxis->setGridLineVisible(gridLines_);
    c->addAxis(xAxis, Qt::AlignBottom);
    if (xMin_ && xMax_) {
        xAxis->setRange(*xMin_, *xMax_);
        // Intervals lie between ticks, so 5 intervals need 6 ticks.
        if (xIntervals_ > 0) xAxis->setTickCount(xIntervals_ + 1);
    } else {
        const auto [lo, hi] = xs.Shown();
        xAxis->setRange(lo, hi);
        xAxis->applyNiceNumbers();
    }
    // Rounding to nice numbers can widen the range, so the limits are read back from the axis. The
    // caps, the limit lines and the getters all use these final values.
    drawnXMin_ = xAxis->min();
    drawnXMax_ = xAxis->max();
    {
        const auto [lo, hi] = ys.Shown();
        yAxis->setRange(lo, hi);
        yAxis->applyNiceNumbers();
    }

    // The caps scale with the axis: a range of 0 to 10 gives 0.08 to each side of the bar.
    const double cap = kErrorCapShare * (drawnXMax_ - drawnXMin_);
    for (const auto& [bar, colour] : errorBars) {
        auto* series = new QLineSeries;
        const double x = bar.x1(), lo = bar.y1(), hi = bar.y2();
        // One path traces the whole bar: top cap, down the bar, bottom cap.
        series->append({QPointF(x - cap, hi), QPointF(x + cap, hi), QPointF(x, hi), QPointF(x, lo),
                        QPointF(x - cap, lo), QPointF(x + cap, lo)});
        series->setColor(colour);
        errorSeries_.push_back(series);
        all.push_back(series);
    }
    for (const std::optional<float>& limit : {upper_, lower_}) {
        if (!limit) continue;
        auto* series = new QLineSeries;
        // Two points at the ends of the axis carry the line across the full width of the plot.
        series->append(drawnXMin_, *limit);
        series->append(drawnXMax_, *limit);
        QPen pen(Qt::black);
        pen.setStyle(Qt::DashLine);
        series->setPen(pen);
        limitSeries_.push_back(series);
        all.push_back(series);
    }
    if (overlayGiven) {
        auto* line = new QLineSeries;
        QPen pen(ColourOf(Black));
        pen.setWidthF(1.5);
        line->setPen(pen);
        line->setName(LegendEntry(NumSets() + 1));
        for (size_t i = 0; i < overlay_.size(); ++i) {
            if (overlay_[i].hidden) continue;
            line->append(OverlayX(static_cast<int32_t>(i + 1)), overlay_[i].value.value_or(0.0f));
        }
        overlaySeries_ = line;
        all.push_back(line);  // last: drawn over every point set
        if (!line->name().isEmpty()) named.push_back(line);
    }

    // Series are painted in the order they are added: point sets, error bars, limits, overlay.
    // Each must belong to the chart before an axis can be attached to it.
    for (QAbstractSeries* series : all) {
        c->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    }
    for (QAbstractSeries* series : all) {
        const bool withText = std::find(named.begin(), named.end(), series) != named.end();
        // Legend markers exist only once a series is in the chart, so this needs a second pass.
        // Series without a text, such as error bars and limits, would otherwise show up as blank
        // entries.
        for (QLegendMarker* marker : c->legend()->markers(series)) marker->setVisible(withText);
    }
    c->legend()->setVisible(legendShown_ && !named.empty());
    viewport()->update();
}

void QtGraph::CopyGraph() {
    // The picture is taken from the widget as it appears on screen, at its present size.
    QApplication::clipboard()->setImage(grab().toImage());
}

void QtGraph::EditGraph() {
    QtGraphEditor dialog(this);
    dialog.Load(*this);
    // A cancelled dialog leaves here, before Store, so neither the stored data nor the drawing
    // changes.
    if (!runEditor_(dialog)) return;
    dialog.Store(*this);
    DrawGraph();
}

// ---- hits ----

std::optional<std::pair<int16_t, int16_t>> QtGraph::PointAt(QPointF viewPos) const {
    // Finds the drawn point nearest to the position among those within reach. It uses the series
    // as last drawn, so data changed since then has no effect until the next DrawGraph.
    std::optional<std::pair<int16_t, int16_t>> best;
    qreal bestDistance = std::numeric_limits<qreal>::infinity();
    for (size_t s = 0; s < drawn_.size(); ++s) {
        auto* series = qobject_cast<QXYSeries*>(drawn_[s].series);
        // The bar series is not an XY series, so bars are never hit.
        if (series == nullptr) continue;
        const qreal size = series->markerSize();
        const QList<QPointF> points = series->points();
        for (qsizetype k = 0; k < points.size(); ++k) {
            // Goes from data values to the chart, then the scene, then the view, so that the
            // distance is measured in the pixels of the mouse position.
            const QPointF at =
                mapFromScene(chart()->mapToScene(chart()->mapToPosition(points[k], series)));
            const qreal distance = std::hypot(at.x() - viewPos.x(), at.y() - viewPos.y());
            // The reach grows with the marker: 4.5 + 6 = 10.5 pixels for a usual one, 15 for a
            // ring. At equal distances the point found first wins, which is the one in the lower
            // set.
            if (distance <= size / 2 + kHitReachPx && distance < bestDistance) {
                bestDistance = distance;
                // Position k is turned back into the point's own number, which differs when hidden
                // points come before it.
                best = std::pair{static_cast<int16_t>(s + 1),
                                 static_cast<int16_t>(drawn_[s].points[static_cast<size_t>(k)])};
            }
        }
    }
    return best;
}

void QtGraph::mousePressEvent(QMouseEvent* event) {
    QChartView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
    const auto hit = PointAt(event->position());
    if (event->button() == Qt::LeftButton) {
        // A left press beside every point is ignored, while a right press there is reported with 0
        // and 0 to end interrogating.
        if (!hit) return;
        // The kind of hit is stored before the signal goes out, so that a directly connected slot
        // already finds it set.
        lastHit_ = HitToggle;
        emit Hit(hit->first, hit->second);
    } else if (hit) {
        lastHit_ = HitInterrogate;
        emit Hit(hit->first, hit->second);
    } else {
        lastHit_ = HitStopInterrogate;
        emit Hit(0, 0);
    }
}

void QtGraph::focusInEvent(QFocusEvent* event) {
    // The base class handles the focus first, so listeners run after the view has taken it.
    QChartView::focusInEvent(event);
    emit GotFocus();
}

}  // namespace mivo
