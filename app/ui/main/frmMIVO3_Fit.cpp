// The main window's Fit and Help commands: the new-fit road with its
// question over a defined fit, the parameter report, help and the About box.
#include <QApplication>

#include "BusyScope.h"
#include "FitSeams.h"
#include "IMethod.h"
#include "LongRuns.h"
#include "MainDataGrid.h"
#include "MainGraphs.h"
#include "QtGrid.h"
#include "QtGridEditBox.h"
#include "SystemServices.h"
#include "UserBoxes.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "frmAbout.h"
#include "frmMIVO3.h"
#include "modMIVOGlobals.h"

namespace {
constexpr const char* kFitTitle = mivo::kProgramTitle;
constexpr int32_t kClearFitText = 1930;  // "Clear Current Fit"
constexpr int32_t kHelpFinderContext = 0;
}  // namespace

MenuState frmMIVO3::CurrentMenuState() const {
    MenuState s;
    s.fileOpen = fileOpen_;
    s.busy = LongRuns::Active() > 0;
    if (objMeth_) {
        s.methDefined = objMeth_->MethDefined();
        s.isBSDone = objMeth_->IsBSDone();
        s.currMethType = objMeth_->CurrMethType();
    }
    if (objData_) s.numProjScenarios = objData_->NumProjScenarios();
    // Once any logged fit has been loaded, refits are offered for good.
    s.newParamsOK = mblnNewParamsOK_ || gFitReloaded;
    s.numGraphs = graphs_ ? graphs_->Count() : 0;
    s.editMode = editMode_;
    if (gridEditor_) {
        const QWidget* focus = QApplication::focusWidget();
        if (focus == &grdData()) s.focus = MenuState::Focus::Grid;
        if (focus == &gridEditor_->txtEdit()) s.focus = MenuState::Focus::EditBox;
    }
    s.clipboardHasText = !mivo::Services::Clipboard().Text().empty();
    return s;
}

void frmMIVO3::RunFitRoad(bool fWithOldMethod) {
    if (Refused()) return;
    if (objMeth().MethDefined() && mivo::Services::MessageBox().Show(
                                       ResText(kClearFitText), mivo::vbYesNo | mivo::vbExclamation,
                                       kFitTitle, {}, 0) == mivo::vbNo)
        return;
    mivo::Services::MainWindow().ClearGraphs(false);
    objMeth().FitNewModel(fWithOldMethod);
    SetUpDataGrid();
}

void frmMIVO3::mnuNewModel_Click() {
    RunFitRoad(false);
    // Offered from the first New Fit on, even one abandoned on the way.
    mblnNewParamsOK_ = true;
    EnableControls();
}

void frmMIVO3::mnuNewParams_Click() {
    RunFitRoad(true);
    EnableControls();
}

void frmMIVO3::mnuParameters_Click() {
    objMeth().DisplayParameters(true);
}

void frmMIVO3::mnuHelpContents_Click() {
    mivo::Services::Help().ShowHelp(gHelpFile, kHelpFinderContext);
}

void frmMIVO3::mnuAbout_Click() {
    frmAbout about(this);
    about.exec();
}
