#include "ProjGraphData.h"

#include <algorithm>

#include "AppError.h"
#include "Convert.h"
#include "modMIVOGlobals.h"

namespace {

constexpr const char* kTab = "\t";
constexpr const char* kLineEnd = "\r\n";
constexpr int32_t kCILowText = 1006, kCIHighText = 1007;

std::string Value(double v) {
    return mivo::SingleText(mivo::CSng(v));
}

// Cells are appended one at a time: a chain of string sums here draws a
// false -Wrestrict alarm from the optimised build.
void AddCell(std::string& text, const std::string& cell) {
    text += kTab;
    text += cell;
}

std::string Build(const mivo::ProjectionGraph& g) {
    const int32_t series = ProjSeriesCount(g);
    std::string text = g.XTitle;
    for (int32_t s = 1; s <= series; ++s) {
        // A legend missing from the list is an error 9 here, as any short array.
        if (s > static_cast<int32_t>(g.LegendText.size()))
            mivo::Raise(mivo::rt::SubscriptOutOfRange, "frmProjGraph_CopyData");
        AddCell(text, g.LegendText[static_cast<size_t>(s - 1)]);
    }
    if (g.WithError) {
        AddCell(text, ResText(kCILowText));
        AddCell(text, ResText(kCIHighText));
    }
    text += kLineEnd;
    // Without the fit's series the lines begin where the projections do,
    // with the fit's last point.
    const int32_t first = g.WithFit ? 1 : std::max(g.FitPoints, int32_t{1});
    for (int32_t p = first; p <= g.NumPoints; ++p) {
        text += Value(g.XData(p));
        for (int32_t s = 1; s <= series; ++s) {
            text += kTab;
            if (ProjPointShown(g, s, p)) text += Value(g.ProjData(s, p));
        }
        if (g.WithError) {
            AddCell(text, Value(g.ErrorMinus(p)));
            AddCell(text, Value(g.ErrorPlus(p)));
        }
        text += kLineEnd;
    }
    return text;
}

}  // namespace

int32_t ProjSeriesCount(const mivo::ProjectionGraph& g) {
    return g.NumProjs + (g.WithFit ? 1 : 0);
}

bool IsFitSeries(const mivo::ProjectionGraph& g, int32_t series) {
    return g.WithFit && series == ProjSeriesCount(g);
}

bool ProjPointShown(const mivo::ProjectionGraph& g, int32_t series, int32_t p) {
    const bool inStretch = IsFitSeries(g, series) ? p <= g.FitPoints : p >= g.FitPoints;
    return inStretch && g.ProjData(series, p) != mivo::ModelGraph::InvalidData;
}

std::optional<std::string> ProjGraphDataText(const mivo::ProjectionGraph& g) {
    try {
        return Build(g);
    } catch (const mivo::AppError&) {
        return std::nullopt;
    }
}
