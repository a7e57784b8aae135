/*
 * Lists the series of a data set that can be plotted and builds the line graph of one of them.
 * Both steps use the same presence tests, so a code taken from the list is accepted by the builder
 * for the same data. Values travel as optionals, and an empty one becomes the graph's missing
 * point only when it is stored.
 */
#include "DataPlots.h"

#include <cmath>

#include "AppError.h"
#include "clsMIVOData.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

constexpr int32_t kCPUEText = 1866;  // "CPUE"
constexpr int32_t kTimeText = 1877;  // "Time"

bool CPUEOffered(const clsMIVOData& d) {
    return d.ColPresent(Catch_Wt) && d.ColPresent(Effort_);
}

// Catch weight over effort, or nullopt where either is empty or not above
// zero (no catch rate can be read there).
std::optional<double> CPUE(const clsMIVOData& d, int32_t t) {
    const float c = d.CatchWt(t), e = d.Effort(t);
    if (!(c > 0.0f) || !(e > 0.0f)) return std::nullopt;
    const float q = c / e;
    // Two finite Singles can still give a quotient beyond the Single range, as 1E+38 over 0.1
    // does; that stops the plot instead of drawing an infinite point.
    if (!std::isfinite(q)) mivo::Raise(mivo::rt::Overflow, "DataPlotGraph");
    return q;
}

std::optional<double> Cell(const clsMIVOData& d, int32_t c, int32_t t) {
    const float v = d.DB(c, t);
    if (v == MissingValue) return std::nullopt;
    return v;
}

}  // namespace

std::vector<DataPlotChoice> DataPlotChoices(const clsMIVOData& d) {
    std::vector<DataPlotChoice> choices;
    for (int32_t c = 1; c <= NumDataColumns; ++c)
        if (d.ColPresent(c)) choices.push_back({gColLongNames(c), c});
    if (CPUEOffered(d)) choices.push_back({ResText(kCPUEText), kCPUEPlot});
    return choices;
}

mivo::ModelGraph DataPlotGraph(const clsMIVOData& d, int32_t lPlot) {
    const bool cpue = lPlot == kCPUEPlot;
    // The bounds are tested before ColPresent, so a code outside the columns is never passed to
    // it.
    if (cpue ? !CPUEOffered(d) : (lPlot < 1 || lPlot > NumDataColumns || !d.ColPresent(lPlot)))
        mivo::Raise(mivo::rt::InvalidCall, "DataPlotGraph");

    const int32_t n = d.TimeInts();
    mivo::ModelGraph g;
    g.NumPoints = n;
    g.Title = cpue ? ResText(kCPUEText) : gColLongNames(lPlot);
    g.XTitle = ResText(kTimeText);
    g.YTitle = g.Title;
    g.GraphType = mivo::mgLine;
    g.WithToggs = false;
    g.ShowNow = true;
    g.XData.Resize(n);
    g.YData.Resize(n);
    g.YData2.Resize(n);
    g.OverlayLine.Resize(n);
    for (int32_t t = 1; t <= n; ++t) {
        // Period 1 falls on MinTimeP itself: with a MinTimeP of 1950, t = 3 is plotted at 1952.
        g.XData(t) = d.MinTimeP() - 1 + t;
        std::optional<double> y;
        if (d.Included(t)) y = cpue ? CPUE(d, t) : Cell(d, lPlot, t);
        g.YData(t) = y.value_or(mivo::ModelGraph::InvalidData);
    }
    return g;
}
