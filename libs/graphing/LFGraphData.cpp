/*
 * Collects line and floating-bar plots and derives the axis limits from the bars alone. The add
 * methods fill a local plot and append it only after all array reads have succeeded, which is what
 * keeps a failed call from changing anything. DefineAxes likewise works on a local copy and
 * belongs after the bars have been added, since later additions do not update the stored axes.
 */
#include "LFGraphData.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "AppError.h"
#include "AxisScale.h"
#include "TicksAndScales.h"

namespace graphing {

namespace {
constexpr double kYTopRaise = 1.1;
constexpr double kXMarginPart = 5.0;  // a fifth of the range each side

// Checks the upper limit only; a count of 0 or less passes and gives a plot without points.
void RequirePoints(int32_t n) {
    if (n > kMaxPlotPoints) mivo::Raise(mivo::rt::SubscriptOutOfRange, "clsMultiLFGraph");
}

// Equal limits would make the scaling to pixels divide by zero.
void SpreadZeroRange(double& lo, double& hi) {
    if (hi != lo) return;
    const double h = ZeroRangeHalfWidth(lo);
    lo -= h;
    hi += h;
}
}  // namespace

bool IsTroughPlot(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("trough") != std::string::npos;
}

void LFGraphData::AddLinePlot(int32_t n, const mivo::Array1<double>& x,
                              const mivo::Array1<double>& y, const std::string& name) {
    RequirePoints(n);
    LinePlot p;
    for (int32_t i = 1; i <= n; ++i) {
        p.x.push_back(x(i));
        p.y.push_back(y(i));
    }
    p.name = name;
    linePlots.push_back(std::move(p));
}

void LFGraphData::AddFloatPlot(int16_t n, const mivo::Array1<double>& x,
                               const mivo::Array2<double>& y, const std::string& name) {
    // Read ahead of everything else, so x needs two elements even when n is 1.
    const double width = x(2) - x(1);
    if (floatPlots.size() >= kMaxFloatPlots)
        mivo::Raise(mivo::rt::SubscriptOutOfRange, "clsMultiLFGraph");
    RequirePoints(n);
    FloatPlot p;
    p.firstValue = y(1, 1);
    for (int32_t i = 1; i <= n; ++i) {
        p.x.push_back(x(i));
        p.pairs.emplace_back(y(i, 1), y(i, 2));
    }
    p.name = name;
    barWidth = width;
    floatPlots.push_back(std::move(p));
}

void LFGraphData::DefineAxes() {
    bool any = false;
    LFAxes a;
    for (const FloatPlot& p : floatPlots) {
        for (size_t i = 0; i < p.x.size(); ++i) {
            // The two values of a pair may come in either order.
            const double lo = std::min(p.pairs[i].first, p.pairs[i].second);
            const double hi = std::max(p.pairs[i].first, p.pairs[i].second);
            if (!any) {
                a.xMin = a.xMax = p.x[i];
                a.yMin = lo;
                a.yMax = hi;
                any = true;
            }
            a.xMin = std::min(a.xMin, p.x[i]);
            a.xMax = std::max(a.xMax, p.x[i]);
            a.yMin = std::min(a.yMin, lo);
            a.yMax = std::max(a.yMax, hi);
        }
    }
    if (!any)
        mivo::Raise(mivo::rt::InvalidCall, "clsMultiLFGraph",
                    "The graph needs at least one floating-bar point.");

    TicksAndScales::NiceTicks(a.yMin, a.yMax, a.yTick, true);
    // Raised after the tick spacing is chosen, so the spacing suits the unraised range: a top of
    // 50 becomes 55.
    a.yMax = kYTopRaise * a.yMax;
    if (a.yMin > 0.0) a.yMin = 0.0;

    // The range is taken before either limit moves, so both margins are equal: 10 and 20 become 8
    // and 22.
    const double r = std::fabs(a.xMax - a.xMin);
    a.xMax += r / kXMarginPart;
    a.xMin -= r / kXMarginPart;
    TicksAndScales::NiceTicks(a.xMin, a.xMax, a.xTick, floatPlots.size() != 2);

    SpreadZeroRange(a.xMin, a.xMax);
    SpreadZeroRange(a.yMin, a.yMax);
    axes = a;
}

// Colours, titles and barWidth stay as they are.
void LFGraphData::Discard() {
    floatPlots.clear();
    linePlots.clear();
    axes.reset();
}

}  // namespace graphing
