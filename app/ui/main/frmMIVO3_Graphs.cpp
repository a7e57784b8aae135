// The main window's graph commands: clearing the graph windows, the Data
// menu's data plots, and the question over a defined fit before a period
// moves into or out of it.
#include "MainGraphs.h"
#include "UserBoxes.h"
#include "clsMethManager.h"
#include "frmMIVO3.h"
#include "modMIVOGlobals.h"

namespace {
constexpr int32_t kClearFitQuestion = 1902;  // "Toggling Points clears current fit. ..."
}  // namespace

void frmMIVO3::ClearGraphs(bool fBSGraphsOnly) {
    graphs_->ClearGraphs(fBSGraphsOnly);
}

void frmMIVO3::mnuDataPlots_Click() {
    const int32_t lPlot = objMeth().GetUserDataPlot();
    if (lPlot != 0) objMeth().PlotData(lPlot);
}

bool frmMIVO3::DropFitForToggle() {
    clsMethManager& meth = objMeth();
    if (!meth.MethDefined()) return true;
    const int16_t answer = mivo::Services::MessageBox().Show(
        ResText(kClearFitQuestion), mivo::vbYesNo + mivo::vbQuestion, mivo::kProgramTitle, {}, 0);
    if (answer != mivo::vbYes) return false;
    meth.Reset();
    EnableControls();
    // The computed columns are gone from the grid too.
    SetUpDataGrid();
    return true;
}
