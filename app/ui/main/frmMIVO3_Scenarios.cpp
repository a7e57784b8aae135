// The Projections menu's Set Up Scenarios: one scenario editor per data
// set, shown beside the main window.
#include "frmMIVO3.h"
#include "frmProjections.h"

void frmMIVO3::mnuViewProj_Click() {
    if (!projEditor_) {
        projEditor_ = std::make_unique<frmProjections>(this);
        projEditor_->Create(objData());
    }
    projEditor_->SetData(objData());
    projEditor_->ShowEditor();
}
