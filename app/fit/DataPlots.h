#pragma once
// Data plots: any present column of the data set, or the catch per unit of
// effort, against time as a line graph. The series shows every period of
// the data range whatever the user toggled out of fits, because a data plot
// is never told of later toggles; periods outside the data range and values
// that are not there (an empty cell; for CPUE a catch or an effort that is
// empty or not above zero) are missing points.
#include <cstdint>
#include <string>
#include <vector>

#include "GraphSeams.h"

class clsMIVOData;

// The series code of the catch per unit of effort; codes 1 to 15 are the
// data columns.
inline constexpr int32_t kCPUEPlot = 16;

struct DataPlotChoice {
    std::string name;
    int32_t code = 0;
};

// The series the user may plot, in column order, CPUE last when catch
// weight and effort are both present.
std::vector<DataPlotChoice> DataPlotChoices(const clsMIVOData& d);

// The filled line graph of series lPlot; a code that is not offered is
// error 5.
mivo::ModelGraph DataPlotGraph(const clsMIVOData& d, int32_t lPlot);
