#include "ContourPageLayout.h"

#include <charconv>
#include <cmath>

#include "BarLabels.h"
#include "GrPalette.h"

namespace graphing {

namespace {

constexpr int kLabelDigits = 4;  // significant digits of a contour label

std::string LevelText(double v) {
    char buf[48];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, kLabelDigits);
    return res.ec == std::errc{} ? std::string(buf, res.ptr) : std::string("?");
}

}  // namespace

std::vector<bool> LabelledTicks(const std::vector<TickMark>& ticks, double labelPx) {
    const auto n = static_cast<int32_t>(ticks.size());
    const double spacing = n > 1 ? std::fabs(ticks[1].pos - ticks[0].pos) : 0.0;
    const int32_t step = mivo::BarLabelStep(n, spacing, labelPx);
    std::vector<bool> labelled(ticks.size());
    for (int32_t k = 0; k < n; ++k) labelled[static_cast<size_t>(k)] = (n - 1 - k) % step == 0;
    return labelled;
}

ContourPageLayout LayoutContourPage(const ContourPlotData& data, double width, double height) {
    ContourPageLayout L;
    L.width = width;
    L.height = height;
    L.pageRGB = PaletteRGB(data.winColour);
    if (!data.drawing) return L;
    const ContourDrawing& d = *data.drawing;
    L.drawn = true;

    auto px = [&](double x, double y) {
        const PagePoint f = data.PageFraction(x, y);
        return PxPoint{f.x * width, f.y * height};
    };
    auto pxLine = [&](const Segment& s) { return PxLine{px(s.x1, s.y1), px(s.x2, s.y2)}; };

    L.plot = {kPlotLeft * width, kPlotTop * height, kPlotRight * width, kPlotBottom * height};
    L.plotRGB = PaletteRGB(data.plotAreaColour);
    for (double t : d.xAxis.Ticks()) L.xTicks.push_back({px(t, d.yAxis.min).x, d.xAxis.Label(t)});
    for (double t : d.yAxis.Ticks()) L.yTicks.push_back({px(d.xAxis.min, t).y, d.yAxis.Label(t)});
    L.gridLines = data.withGrid;

    for (const ContourLevelLines& c : d.contours) {
        ContourPageLayout::Contour pc;
        pc.level = c.level;
        pc.rgb = PaletteRGB(c.colour);
        pc.lines.reserve(c.segments.size());
        const Segment* longest = nullptr;
        double longestLength = -1.0;
        for (const Segment& s : c.segments) {
            pc.lines.push_back(pxLine(s));
            const double len = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
            if (len > longestLength) {
                longestLength = len;
                longest = &s;
            }
        }
        if (c.label && longest) {
            const PxLine l = pxLine(*longest);
            L.contourLabels.push_back(
                {{(l.a.x + l.b.x) / 2.0, (l.a.y + l.b.y) / 2.0}, LevelText(c.level), pc.rgb});
        }
        L.contours.push_back(std::move(pc));
    }

    L.path.rgb = PaletteRGB(data.pathColour);
    L.path.pen = data.pathPen;
    L.path.thickness = data.pathThickness;
    for (int32_t i = data.lines.LBound(); i <= data.lines.UBound(); ++i)
        if (data.lines(i).visible) L.path.lines.push_back(pxLine(data.lines(i).shown));

    for (size_t k = 0; k < d.markersDrawn && k < data.markers.size(); ++k) {
        const MarkerDef& m = data.markers[k];
        if (!m.visible || (m.shape != ShapeCircle && m.shape != ShapeSquare)) continue;
        // A point off the axes (a start outside the ranges) has no place on the plot.
        if (!data.InsideAxes(m.x, m.y)) continue;
        const PagePoint c = data.PageFraction(m.x, m.y);
        const double w = std::fabs(m.halfWidth);
        L.markers.push_back(
            {static_cast<int32_t>(k + 1),
             m.shape,
             PaletteRGB(m.colour),
             m.bordWidth,
             {(c.x - w) * width, (c.y - w) * height, (c.x + w) * width, (c.y + w) * height}});
    }

    L.title = data.title;
    L.xTitle = data.xTitle;
    L.yTitle = data.yTitle;
    return L;
}

}  // namespace graphing
