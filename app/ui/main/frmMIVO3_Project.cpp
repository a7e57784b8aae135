// The main window's projection commands: the chosen scenarios with the fit,
// or one scenario with its bootstrap band.
#include "ProjectionCommands.h"
#include "frmMIVO3.h"

void frmMIVO3::mnuProject_Click() {
    if (Refused()) return;
    ProjectScenarios(objMeth());
}

void frmMIVO3::mnuProjWithCI_Click() {
    if (Refused()) return;
    ProjectWithConfInts(objMeth());
    EnableControls();
}
