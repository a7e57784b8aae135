/*
 * Turns graph data and a page size into pixel positions, colours and label texts, without
 * painting. The axes must have been defined first; until then the result holds only the size and
 * the page and border colours. One mapping from data to pixels serves ticks, bars and lines, so
 * they line up.
 */
#include "LFPageLayout.h"

#include <algorithm>
#include <cmath>

#include "AxisScale.h"
#include "GrPalette.h"

namespace graphing {

namespace {

constexpr int kMaxTickDecimals = 10;
constexpr double kMaxTicks = 1000.0;
constexpr double kLastTickSlack = 1e-9;

std::vector<double> TickValues(double lo, double hi, double tick) {
    std::vector<double> t;
    // The negated comparisons also catch NaN; such axes get ticks at their two ends only.
    if (!(tick > 0.0) || !(hi > lo)) return {lo, hi};
    // The slack saves a last tick lost to rounding: 0.3 / 0.1 comes out just under 3, and floor
    // alone would give 2.
    const double n = std::floor((hi - lo) / tick + kLastTickSlack);
    // Tested before the cast to int, which is undefined for values that do not fit.
    if (!(n <= kMaxTicks)) return {lo, hi};
    for (int k = 0; k <= static_cast<int>(n); ++k) t.push_back(lo + k * tick);
    return t;
}

}  // namespace

int TickDecimals(double tick) {
    if (!(tick > 0.0) || tick >= 1.0) return 0;
    // A spacing of 0.05 gives 1.30, rounded up to 2 decimals. The slack keeps rounding noise at
    // exact powers of ten from adding one.
    return std::clamp(static_cast<int>(std::ceil(-std::log10(tick) - kLastTickSlack)), 0,
                      kMaxTickDecimals);
}

LFPageLayout LayoutLFPage(const LFGraphData& data, double width, double height) {
    LFPageLayout L;
    L.width = width;
    L.height = height;
    L.pageRGB = PaletteRGB(data.winColour);
    L.borderRGB = PaletteRGB(data.borderColour);
    if (!data.axes) return L;
    const LFAxes& a = *data.axes;
    L.drawn = true;
    L.plotRGB = PaletteRGB(data.plotAreaColour);
    L.plot = {kLFPlotLeft * width, kLFPlotTop * height, kLFPlotRight * width,
              kLFPlotBottom * height};
    // Pixel y grows downwards, so yMin maps to the plot's bottom and yMax to its top. Each axis
    // needs distinct limits, which DefineAxes sees to by spreading a zero range.
    auto px = [&](double x, double y) {
        return PxPoint{
            L.plot.left + (x - a.xMin) / (a.xMax - a.xMin) * (L.plot.right - L.plot.left),
            L.plot.bottom - (y - a.yMin) / (a.yMax - a.yMin) * (L.plot.bottom - L.plot.top)};
    };

    const int xDec = TickDecimals(a.xTick), yDec = TickDecimals(a.yTick);
    for (double t : TickValues(a.xMin, a.xMax, a.xTick))
        L.xTicks.push_back({px(t, a.yMin).x, FormatAxisNumber(t, xDec, false)});
    for (double t : TickValues(a.yMin, a.yMax, a.yTick))
        L.yTicks.push_back({px(a.xMin, t).y, FormatAxisNumber(t, yDec, false)});

    for (size_t k = 0; k < data.floatPlots.size(); ++k) {
        const FloatPlot& p = data.floatPlots[k];
        const uint32_t rgb = PaletteRGB(IsTroughPlot(p.name) ? white : lightred);
        for (size_t i = 0; i < p.x.size(); ++i) {
            const PxPoint lo = px(p.x[i] - data.barWidth / 2.0, p.pairs[i].first);
            const PxPoint hi = px(p.x[i] + data.barWidth / 2.0, p.pairs[i].second);
            // Sorting the corners gives a proper box although y is flipped and pairs may be in
            // either order. A bar at x = 10 with width 2 spans 9 to 11.
            L.bars.push_back({k,
                              rgb,
                              {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x),
                               std::max(lo.y, hi.y)}});
        }
        L.verticalLines.push_back({px(p.firstValue, a.yMin), px(p.firstValue, a.yMax)});
    }

    for (const LinePlot& p : data.linePlots) {
        LFPageLayout::Line line;
        line.rgb = PaletteRGB(YELLOW);
        std::vector<PxPoint> run;
        for (size_t i = 0; i < p.x.size(); ++i) {
            // A missing value ends the current run: y values 1, 2, missing, 4 give pieces of two
            // points and one. Leading or repeated missing values add no empty piece.
            if (p.y[i] == LFGraphData::kInvalid) {
                if (!run.empty()) line.pieces.push_back(std::move(run));
                // A moved-from vector has unspecified contents, so it is emptied before reuse.
                run.clear();
                continue;
            }
            run.push_back(px(p.x[i], p.y[i]));
        }
        // The last run has no missing value after it to close it.
        if (!run.empty()) line.pieces.push_back(std::move(run));
        L.lines.push_back(std::move(line));
    }

    L.title = data.title;
    L.xTitle = data.xTitle;
    L.yTitle = data.yTitle;
    return L;
}

}  // namespace graphing
