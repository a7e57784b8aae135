// The fit manager's data plots: the pick list of the series and the line
// graph of the one chosen. No fit is needed.
#include "DataPlots.h"
#include "GraphSeams.h"
#include "UserBoxes.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"

int32_t clsMethManager::GetUserDataPlot() {
    const std::vector<DataPlotChoice> choices = DataPlotChoices(Data());
    std::vector<std::string> names;
    for (const DataPlotChoice& c : choices) names.push_back(c.name);
    const std::optional<std::string> chosen =
        mivo::Services::PickList().PickItem("Plot Data", "Select Data Series To Plot", names);
    if (!chosen) return 0;
    for (const DataPlotChoice& c : choices)
        if (c.name == *chosen) return c.code;
    return 0;
}

void clsMethManager::PlotData(int32_t lPlot) {
    mivo::Services::ModelGraphs().AddModelGraph(DataPlotGraph(Data(), lPlot));
}
