// The main window's commands for bootstraps and confidence intervals, the
// saved-fits window and the minimiser settings.
#include "IntervalCommands.h"
#include "clsMethManager.h"
#include "frmMIVO3.h"

// Both commands end as a fit does: the report, raised as the intervals
// reach it, stays in front; activating the main window here would bring it
// over the report, and the command would seem to have done nothing.
void frmMIVO3::mnuGenerateConfInts_Click() {
    if (Refused()) return;
    GenerateConfInts(objMeth());
    EnableControls();
}

void frmMIVO3::mnuDisplayConfInts_Click() {
    if (Refused()) return;
    DisplayConfInts(objMeth());
    EnableControls();
}

void frmMIVO3::mnuFitManager_Click() {
    objMeth().DisplayFitManager(true);
}

void frmMIVO3::mnuSettings_Click() {
    objMeth().MinimisationOptions();
}
