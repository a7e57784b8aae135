// The main window's graph commands: clearing the graph windows and the
// Data menu's data plots.
#include "MainGraphs.h"
#include "clsMethManager.h"
#include "frmMIVO3.h"

void frmMIVO3::ClearGraphs(bool fBSGraphsOnly) {
    graphs_->ClearGraphs(fBSGraphsOnly);
}

void frmMIVO3::mnuDataPlots_Click() {
    const int32_t lPlot = objMeth().GetUserDataPlot();
    if (lPlot != 0) objMeth().PlotData(lPlot);
}
