/*
 * Turns a model graph into tab-separated text, with the graph type choosing the columns. Build()
 * assembles the heading and the point lines, and the public function wraps it so that an AppError
 * on the way yields no text instead of half a table.
 */
#include "GraphDataText.h"

#include "AppError.h"
#include "Convert.h"
#include "NumberFormat.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

constexpr const char* kTab = "\t";
constexpr const char* kLineEnd = "\r\n";

std::string DoubleText(double v) {
    return FormatNumber(v, {});
}

std::optional<std::string> Build(const mivo::ModelGraph& g) {
    std::string text;
    switch (g.GraphType) {
        case mivo::mgObservedExpected:
            text = g.XTitle + kTab + gColLongNames(Obs_CPUE) + kTab + gColLongNames(Exp_CPUE) +
                   kLineEnd;
            for (int32_t i = 1; i <= g.NumPoints; ++i) {
                // InvalidData in YData marks a point missing from the first set, so its value
                // comes from YData2.
                const double observed =
                    g.YData(i) != mivo::ModelGraph::InvalidData ? g.YData(i) : g.YData2(i);
                text += DoubleText(g.XData(i)) + kTab + mivo::SingleText(mivo::CSng(observed)) +
                        kTab + DoubleText(g.OverlayLine(i)) + kLineEnd;
            }
            return text;
        case mivo::mgResiduals:
        case mivo::mgLine:
        case mivo::mgHistogram:
            text = g.XTitle + kTab + g.YTitle + kLineEnd;
            // Points count from 1; with NumPoints 0 the text is the heading alone.
            for (int32_t i = 1; i <= g.NumPoints; ++i)
                text += DoubleText(g.XData(i)) + kTab + DoubleText(g.YData(i)) + kLineEnd;
            return text;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> GraphDataText(const mivo::ModelGraph& g) {
    try {
        // Only AppError becomes nullopt; other exceptions pass to the caller.
        return Build(g);
    } catch (const mivo::AppError&) {
        return std::nullopt;
    }
}
