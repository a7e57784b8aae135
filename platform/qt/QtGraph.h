#pragma once
// The program's graph: several sets of points over shared x positions,
// drawn as points with an overlay line, as lines, or as bars, with titles,
// legend texts, limit lines and error bars. Properties only store; nothing
// shows until DrawGraph, which redraws at once from what is stored.
//
// Points and sets count from 1; point properties address the current set
// (ThisSet), x positions and labels are shared by every set. A hidden point
// is neither drawn nor hit. The overlay line is drawn over the point sets.
//
// Gestures: a left click on a point reports a hit of kind HitToggle, a
// right click on a point one of kind HitInterrogate, a right click away
// from every point one of kind HitStopInterrogate (set and point 0). Hit is
// raised after LastHit holds the kind.
//
// Errors: a set or point outside the graph is error 9; a negative count, a
// colour or marker code outside its table is error 5.
#include <QChartView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QXYSeries;
class QAbstractSeries;
class QCategoryAxis;

namespace mivo {

class QtGraphEditor;

class QtGraph : public QChartView {
    Q_OBJECT

  public:
    enum class Style : int16_t {
        PointsWithOverlay,  // points of several sets, the overlay line over them
        Line,               // each set a line through its shown points
        Bars,               // each set's values as bars, labelled with the point labels
    };
    enum HitKind : int16_t {
        HitNone = 0,
        HitToggle = 1,
        HitStopInterrogate = 2,
        HitInterrogate = 3
    };
    // Colour codes: the sixteen classic colours.
    enum Colour : int16_t {
        Black = 0,
        Blue,
        Green,
        Cyan,
        Red,
        Magenta,
        Brown,
        LightGrey,
        DarkGrey,
        LightBlue,
        LightGreen,
        LightCyan,
        LightRed,
        LightMagenta,
        Yellow,
        White,
    };
    // Marker codes.
    enum Marker : int16_t {
        MarkerCircle = 1,
        MarkerSquare,
        MarkerDiamond,
        MarkerTriangle,
        MarkerStar,
        MarkerPentagon,
        MarkerRing,  // a large open circle, for marking one point
    };

    explicit QtGraph(QWidget* parent = nullptr);
    ~QtGraph() override;

    // Titles: the graph's, the bottom (x) axis's and the left (y) axis's.
    // GraphTitle also reads back a title the user changed in the editor.
    QString GraphTitle() const { return title_; }
    void GraphTitle(const QString& text) { title_ = text; }
    QString BottomTitle() const { return bottomTitle_; }
    void BottomTitle(const QString& text) { bottomTitle_ = text; }
    QString LeftTitle() const { return leftTitle_; }
    void LeftTitle(const QString& text) { leftTitle_ = text; }

    Style GraphStyle() const { return style_; }
    void GraphStyle(Style style) { style_ = style; }

    // Counts; changing one keeps the values already stored.
    int32_t NumPoints() const { return static_cast<int32_t>(x_.size()); }
    void NumPoints(int32_t n);
    int32_t NumSets() const { return static_cast<int32_t>(sets_.size()); }
    void NumSets(int32_t n);
    int32_t ThisSet() const { return thisSet_; }
    void ThisSet(int32_t set);

    // A point of the current set: value, hide flag, colour, error bars (as
    // offsets from the value: the bar runs from value + low to value + high).
    float Value(int32_t point) const;
    void Value(int32_t point, float v);
    bool Hidden(int32_t point) const;
    void Hidden(int32_t point, bool hidden);
    int16_t PointColour(int32_t point) const;
    void PointColour(int32_t point, int16_t code);
    void ErrorLow(int32_t point, float offset);
    void ErrorHigh(int32_t point, float offset);

    // A point of every set: x position (its number until set) and label.
    float XPosition(int32_t point) const;
    void XPosition(int32_t point, float x);
    QString PointLabel(int32_t point) const;
    void PointLabel(int32_t point, const QString& text);

    // The current set as a whole.
    int16_t SetColour() const;
    void SetColour(int16_t code);
    int16_t SetMarker() const;
    void SetMarker(int16_t code);
    // Legend texts: entry s belongs to set s, entry NumSets + 1 to the
    // overlay line. LegendText is the current set's entry.
    QString LegendText() const { return LegendEntry(thisSet_); }
    void LegendText(const QString& text) { LegendEntry(thisSet_, text); }
    QString LegendEntry(int32_t entry) const;
    void LegendEntry(int32_t entry, const QString& text);

    // The overlay line: a value, a hide flag and an x position per point
    // (the point's x position until set). Drawn once a value is given.
    float OverlayValue(int32_t point) const;
    void OverlayValue(int32_t point, float v);
    bool OverlayHidden(int32_t point) const;
    void OverlayHidden(int32_t point, bool hidden);
    float OverlayX(int32_t point) const;
    void OverlayX(int32_t point, float x);

    // The x axis: minimum, maximum and number of intervals. Once minimum
    // and maximum are given the axis keeps them; until then it follows the
    // data, and reading them gives the range last drawn.
    double XAxisMin() const;
    void XAxisMin(double v);
    double XAxisMax() const;
    void XAxisMax(double v);
    int32_t XAxisIntervals() const { return xIntervals_; }
    void XAxisIntervals(int32_t n);

    // Horizontal limit lines, drawn once given.
    std::optional<float> UpperLimit() const { return upper_; }
    void UpperLimit(float v) { upper_ = v; }
    std::optional<float> LowerLimit() const { return lower_; }
    void LowerLimit(float v) { lower_ = v; }

    // The kind of the last hit.
    HitKind LastHit() const { return lastHit_; }

    // Redraws from the stored values, at once.
    void DrawGraph();
    // Leaves the graph's picture on the clipboard.
    void CopyGraph();
    // Opens the editing dialog (titles, grid lines, legend); on OK the
    // changes are stored and the graph redrawn.
    void EditGraph();
    // How EditGraph runs the dialog (modally, by default); true for OK. A
    // test hands in a function that answers on the dialog instead.
    using EditorRunner = std::function<bool(QtGraphEditor&)>;
    void EditWith(EditorRunner run) { runEditor_ = std::move(run); }

    bool GridLines() const { return gridLines_; }
    void GridLines(bool on) { gridLines_ = on; }
    bool LegendShown() const { return legendShown_; }
    void LegendShown(bool on) { legendShown_ = on; }

    // What the last DrawGraph drew, for the window's tests: a set's series
    // (nullptr when it drew none), the point number behind each of its
    // drawn points, and the overlay, limit and error-bar series.
    QAbstractSeries* SetSeries(int32_t set) const;
    std::vector<int32_t> DrawnPoints(int32_t set) const;
    QXYSeries* OverlaySeries() const { return overlaySeries_; }
    std::vector<QXYSeries*> LimitSeries() const { return limitSeries_; }
    std::vector<QXYSeries*> ErrorBarSeries() const { return errorSeries_; }
    // The labels written under the bars, first bar first: those that fit.
    QStringList BarLabels() const;

  signals:
    void Hit(int16_t set, int16_t point);
    void GotFocus();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    struct PointData {
        float value = 0.0f;
        bool hidden = false;
        std::optional<int16_t> colour;
        std::optional<float> errLow, errHigh;
    };
    struct SetData {
        std::vector<PointData> points;
        std::optional<int16_t> colour, marker;
    };
    struct OverlayPoint {
        std::optional<float> value, x;
        bool hidden = false;
    };
    struct Drawn {
        QAbstractSeries* series = nullptr;
        std::vector<int32_t> points;
    };

    void CheckPoint(int32_t point) const;
    PointData& At(int32_t point);
    const PointData& At(int32_t point) const;
    float XOf(size_t index) const;
    int16_t DefaultColour(int32_t set) const;
    int16_t DefaultMarker(int32_t set) const;
    void ClearChart();
    // Writes under the bars as many of their labels as fit, evenly spaced.
    void LabelBars();
    // The nearest shown point within reach of a view position, as (set, point).
    std::optional<std::pair<int16_t, int16_t>> PointAt(QPointF viewPos) const;

    QString title_, bottomTitle_, leftTitle_;
    Style style_ = Style::Line;
    std::vector<SetData> sets_;
    std::vector<std::optional<float>> x_;
    std::vector<QString> labels_;
    std::vector<OverlayPoint> overlay_;
    std::vector<QString> legend_;  // entries 1.. at index 0..
    int32_t thisSet_ = 1;
    std::optional<double> xMin_, xMax_;
    int32_t xIntervals_ = 0;
    double drawnXMin_ = 0.0, drawnXMax_ = 0.0;
    std::optional<float> upper_, lower_;
    bool gridLines_ = true;
    bool legendShown_ = true;
    HitKind lastHit_ = HitNone;
    EditorRunner runEditor_;

    std::vector<Drawn> drawn_;  // per set, index set - 1
    QXYSeries* overlaySeries_ = nullptr;
    std::vector<QXYSeries*> limitSeries_, errorSeries_;
    QCategoryAxis* barAxis_ = nullptr;
    int32_t barLabelStep_ = 0;  // every how many bars a label stands; 0 before any
};

}  // namespace mivo
