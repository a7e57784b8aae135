#pragma once
// The data of the line and floating-bar graph: floating-bar plots (a low and
// a high value at each x), line plots with a missing-value marker, and the
// axes worked out from the floating-bar plots when the graph is shown.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Array1.h"
#include "GraphEnums.h"

namespace graphing {

inline constexpr int32_t kMaxPlotPoints = 150;
inline constexpr size_t kMaxFloatPlots = 52;

// The plot area in page fractions, x from the left and y from the top.
inline constexpr double kLFPlotLeft = 0.1;
inline constexpr double kLFPlotTop = 0.15;
inline constexpr double kLFPlotRight = 0.95;
inline constexpr double kLFPlotBottom = 0.85;

struct FloatPlot {
    std::vector<double> x;
    std::vector<std::pair<double, double>> pairs;  // (low, high) at each x
    double firstValue = 0.0;                       // the low value of the first bar
    std::string name;
};

struct LinePlot {
    std::vector<double> x, y;
    std::string name;
};

struct LFAxes {
    double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
    double xTick = 0.0, yTick = 0.0;
};

class LFGraphData {
  public:
    // A line-plot y value equal to this is missing and not drawn.
    static constexpr double kInvalid = 1.79E+308;

    GrColor winColour = white, borderColour = BLACK, plotAreaColour = white;
    std::string title, xTitle, yTitle;
    std::vector<FloatPlot> floatPlots;
    std::vector<LinePlot> linePlots;
    double barWidth = 0.0;  // x(2) - x(1) of the floating-bar plot added last
    bool useInvalid = false;
    std::optional<LFAxes> axes;

    // Points 1..n of x and y. Error 9 for more than 150 points or arrays
    // shorter than n; nothing changes then.
    void AddLinePlot(int32_t n, const mivo::Array1<double>& x, const mivo::Array1<double>& y,
                     const std::string& name);
    // Points 1..n: x(i), (y(i, 1), y(i, 2)). Error 9 for an x of fewer than
    // 2 elements, more than 150 points, more than 52 floating-bar plots or
    // arrays shorter than n; nothing changes then.
    void AddFloatPlot(int16_t n, const mivo::Array1<double>& x, const mivo::Array2<double>& y,
                      const std::string& name);

    // The axes from the floating-bar plots: y widened to its ticks, then its
    // top raised by a tenth and its bottom taken to 0 when above it; x
    // widened by a fifth of its range to each side, then to its ticks unless
    // there are exactly two floating-bar plots. A range still of 0 is spread
    // to either side. Error 5 without a floating-bar point.
    void DefineAxes();

    void Discard();
};

// True when name contains "trough" in any letter case: such bars are white.
bool IsTroughPlot(const std::string& name);

}  // namespace graphing
