#include "ContourPlotData.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "AppError.h"
#include "ContourLevels.h"
#include "LineClip.h"

namespace graphing {

namespace {

constexpr std::array<GrColor, 10> kDefaultColours = {Blue,     Grey,      red,      Green, Brown,
                                                     lightred, palegreen, PaleBlue, BLACK, white};

constexpr size_t kPageNameHead = 6;
constexpr size_t kPageNameTail = 5;

void RequireFinite(double v, const char* source) {
    if (!std::isfinite(v)) mivo::Raise(mivo::rt::Overflow, source);
}

ClipBox AxesBox(const ContourDrawing& d) {
    return {d.xAxis.min, d.xAxis.max, d.yAxis.min, d.yAxis.max};
}

}  // namespace

GrColor DefaultContourColour(int32_t k) {
    const auto n = static_cast<int32_t>(kDefaultColours.size());
    return kDefaultColours[static_cast<size_t>(((k - 1) % n + n) % n)];
}

void ContourPlotData::SetTitles(const std::string& strTitle, GrColor plotArea, GrColor window,
                                bool fWithGrid, bool fWithAbstract, const std::string& strXTitle,
                                const std::string& strYTitle) {
    title = strTitle;
    pageName = strTitle.substr(0, kPageNameHead) +
               strTitle.substr(strTitle.size() - std::min(strTitle.size(), kPageNameTail));
    xTitle = strXTitle;
    yTitle = strYTitle;
    plotAreaColour = plotArea;
    winColour = window;
    withGrid = fWithGrid;
    withAbstract = fWithAbstract;
}

void ContourPlotData::LoadContourPlot(const mivo::Array1<double>& x, const mivo::Array1<double>& y,
                                      const mivo::Array2<double>& z, int32_t lNumContours,
                                      int32_t lLineWidth, int32_t fLabels, int32_t lLabelPrec,
                                      GrContFill eGraphType, const std::string& sName) {
    ContourGrid g = MakeContourGrid(x, y, z);
    if (lNumContours < 1) mivo::Raise(mivo::rt::SubscriptOutOfRange, "LoadContourPlot");

    grid = std::move(g);
    numContours = lNumContours;
    colours.Resize(numContours + 1, 0);
    drawFlags.Resize(numContours, 1);
    labelFlags.Resize(numContours, fLabels != 0 ? 1 : 0);
    for (int32_t k = 1; k <= numContours; ++k) colours(k) = DefaultContourColour(k);
    lineWidth = lLineWidth;
    graphType = eGraphType;
    labelsOn = fLabels != 0;
    labelPrec = lLabelPrec;
    dataSetName = sName;
}

void ContourPlotData::AddMarker(GrShape shape, GrColor colour, int32_t bordWidth) {
    MarkerDef m;
    m.shape = shape;
    m.colour = colour;
    m.bordWidth = bordWidth;
    markers.push_back(m);
}

void ContourPlotData::EnablePath(int32_t lNumLines, GrColor colour, GrPenStyle pen,
                                 int32_t thickness) {
    pathEnabled = true;
    numLines = lNumLines;
    pathColour = colour;
    pathPen = pen;
    pathThickness = thickness;
}

bool ContourPlotData::SetColour(int32_t iIndex, GrColor c) {
    if (numContours < 1 || !colours.InRange(iIndex)) return false;
    colours(iIndex) = c;
    return true;
}

void ContourPlotData::Build(bool firstDrawing, bool raiseLevels) {
    ContourDrawing d;
    const ZRange range = NextLevelRange(levelRange, raiseLevels, grid);
    const std::vector<double> levels = EvenLevels(range, numContours);
    d.xAxis = ContourAxisScale(grid.X(1), grid.X(grid.nX));
    d.yAxis = ContourAxisScale(grid.Y(1), grid.Y(grid.nY));
    for (int32_t k = 1; k <= static_cast<int32_t>(levels.size()); ++k) {
        if (drawFlags(k) == 0) continue;
        ContourLevelLines c;
        c.level = levels[static_cast<size_t>(k - 1)];
        c.colour = colours(k);
        c.label = labelFlags(k) != 0;
        c.segments = TraceContour(grid, c.level, granularity);
        d.contours.push_back(std::move(c));
    }
    d.markersDrawn = markers.size();

    // Nothing above can fail once the drawing is committed.
    levelRange = range;
    const int32_t redrawn = firstDrawing ? 0 : nextLine - 1;
    if (firstDrawing) {
        lines.Resize(pathEnabled ? std::max(numLines, 0) : 0);
        for (MarkerDef& m : markers) m.visible = false;
    }
    for (int32_t i = lines.LBound(); i <= lines.UBound(); ++i) lines(i).visible = false;
    nextLine = 1;
    drawing = std::move(d);
    for (int32_t i = 1; i <= redrawn; ++i) AddPathLine(lines(i).stored);
}

void ContourPlotData::AddPathLine(const Segment& s) {
    if (!drawing) mivo::RaiseApp(kErrGraphDescNotValid, "AddPathLine", kGraphDescNotValidText);
    for (double v : {s.x1, s.y1, s.x2, s.y2}) RequireFinite(v, "AddPathLine");
    PathLine& line = lines(nextLine);
    line.stored = s;
    // Cut at the axes, not pressed into them: a trial far outside would
    // otherwise draw a line along the frame or to one of its corners.
    const std::optional<Segment> inside = ClipSegment(s, AxesBox(*drawing));
    line.shown = inside.value_or(Segment{});
    line.visible = inside.has_value();
    ++nextLine;
}

void ContourPlotData::PlaceMarker(double& normWidth, int32_t shapeNo, double x, double y) {
    if (!drawing) mivo::RaiseApp(kErrGraphDescNotValid, "PlaceMarker", kGraphDescNotValidText);
    if (shapeNo < 1 || static_cast<size_t>(shapeNo) > drawing->markersDrawn)
        mivo::Raise(mivo::rt::SubscriptOutOfRange, "PlaceMarker");
    for (double v : {normWidth, x, y}) RequireFinite(v, "PlaceMarker");
    normWidth = normWidth / 2.0;
    MarkerDef& m = markers[static_cast<size_t>(shapeNo - 1)];
    m.x = x;
    m.y = y;
    m.halfWidth = normWidth;
    m.visible = true;
}

PagePoint ContourPlotData::PageFraction(double x, double y) const {
    if (!drawing) mivo::RaiseApp(kErrGraphDescNotValid, "PageFraction", kGraphDescNotValidText);
    const AxisScale& xa = drawing->xAxis;
    const AxisScale& ya = drawing->yAxis;
    return {kPlotLeft + (kPlotRight - kPlotLeft) * (x - xa.min) / (xa.max - xa.min),
            kPlotTop + (kPlotBottom - kPlotTop) * (1.0 - (y - ya.min) / (ya.max - ya.min))};
}

bool ContourPlotData::InsideAxes(double x, double y) const {
    return drawing && AxesBox(*drawing).Contains(x, y);
}

void ContourPlotData::Discard() {
    grid = ContourGrid{};
    numContours = 0;
    colours = {};
    drawFlags = {};
    labelFlags = {};
    lines = {};
    nextLine = 1;
    markers.clear();
    drawing.reset();
}

}  // namespace graphing
