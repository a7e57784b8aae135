// The main window's commands for bootstraps and confidence intervals, the
// saved-fits window and the minimiser settings.
#include "IntervalCommands.h"
#include "clsMethManager.h"
#include "frmMIVO3.h"

void frmMIVO3::mnuGenerateConfInts_Click() {
    if (Refused()) return;
    GenerateConfInts(objMeth());
    EnableControls();
    activateWindow();
}

void frmMIVO3::mnuDisplayConfInts_Click() {
    if (Refused()) return;
    DisplayConfInts(objMeth());
    EnableControls();
    activateWindow();
}

void frmMIVO3::mnuFitManager_Click() {
    objMeth().DisplayFitManager(true);
}

void frmMIVO3::mnuSettings_Click() {
    objMeth().MinimisationOptions();
}
