/*
 * Answers the fit's requests for windows. Questions are asked in modal dialogs built for each
 * call, the parameter report and the saved-fits list are windows kept between showings, and the
 * remaining calls are passed on to the main window, or dropped when there is none. AddTo hands out
 * bare pointers to this one object, so it must outlive the use of the table.
 */
#include "QtFitServices.h"

#include "Array1.h"
#include "clsPickList.h"
#include "frmContourRange.h"
#include "frmFitManager.h"
#include "frmInputParams.h"
#include "frmMIVO3.h"
#include "frmParams.h"
#include "frmStartVals.h"

QtFitServices::QtFitServices() = default;
QtFitServices::~QtFitServices() {
    // If the main window went first it deleted its child, the QPointer is null and the delete does
    // nothing. Otherwise the window is deleted here and its parent forgets it.
    delete savedFits_.data();
}

void QtFitServices::AddTo(mivo::ServiceTable& t) {
    t.pickList = this;
    t.inputParams = this;
    t.modelDialogs = this;
    t.fitWindows = this;
    t.mainWindow = this;
}

std::optional<std::string> QtFitServices::PickItem(const std::string& caption,
                                                   const std::string& label,
                                                   const std::vector<std::string>& items) {
    clsPickList pick;
    pick.Caption(caption);
    pick.Label(label);
    mivo::Array1<std::string> list(static_cast<int32_t>(items.size()));
    // The pick list's array counts from 1, so items[0] goes to list(1).
    for (size_t i = 0; i < items.size(); ++i) list(static_cast<int32_t>(i + 1)) = items[i];
    if (!pick.PickItem(list)) return std::nullopt;
    return pick.strChosenText();
}

std::optional<mivo::InputParams> QtFitServices::InputParamsFor(const mivo::InputParamsRequest& r) {
    frmInputParams dialog(r, frmMIVO3::Instance());
    dialog.exec();
    if (!dialog.blnOK()) return std::nullopt;
    return dialog.Values();
}

std::optional<mivo::StartValsAnswer> QtFitServices::StartVals(const mivo::StartValsRequest& r) {
    frmStartVals dialog(r, frmMIVO3::Instance());
    dialog.exec();
    if (!dialog.OK()) return std::nullopt;
    return dialog.Answer();
}

std::optional<mivo::ContourRangeAnswer> QtFitServices::ContourRange(
    const mivo::ContourRangeRequest& r) {
    frmContourRange dialog(r, frmMIVO3::Instance());
    dialog.exec();
    if (!dialog.OK()) return std::nullopt;
    return dialog.Answer();
}

void QtFitServices::ShowParameters(const mivo::ParamReport& r) {
    if (!params_) {
        params_ = std::make_unique<frmParams>();
        // The report comes up beside the main window, which keeps the
        // keyboard: the commands that show it hand the focus back to it.
        params_->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    // The window is reused, so each showing replaces the report it held before.
    params_->Reset(r);
    params_->show();
    params_->raise();
}

void QtFitServices::HideParameters() {
    if (params_) params_->hide();
}

bool QtFitServices::ParametersVisible() {
    return params_ && params_->isVisible();
}

void QtFitServices::ShowSavedFits() {
    frmMIVO3* w = frmMIVO3::Instance();
    if (!w) return;
    if (!savedFits_) savedFits_ = new frmFitManager(w);
    // Repeated on each showing, so that a window kept from before lists the main window's present
    // fit manager and data set.
    savedFits_->Create(w->objMeth(), w->objData());
    savedFits_->show();
    savedFits_->raise();
}

void QtFitServices::HideSavedFits() {
    // The window goes with the fit manager and data set it lists: hidden
    // and let go, it keeps no reference to either.
    if (!savedFits_) return;
    savedFits_->hide();
    // Deletion waits for the event loop, as this call may come from a handler of that very window.
    // The pointer is cleared at once, so that the next ShowSavedFits builds a new window instead
    // of showing one that is about to be deleted.
    savedFits_->deleteLater();
    savedFits_ = nullptr;
}

frmFitManager* QtFitServices::SavedFitsWindow() const {
    return savedFits_.data();
}

bool QtFitServices::SavedFitsVisible() {
    return savedFits_ && savedFits_->isVisible();
}

void QtFitServices::StatusText(const std::string& text) {
    if (frmMIVO3* w = frmMIVO3::Instance()) w->StatusText(text);
}

void QtFitServices::SetUpDataGrid() {
    if (frmMIVO3* w = frmMIVO3::Instance()) w->SetUpDataGrid();
}

void QtFitServices::ClearGraphs(bool fBSGraphsOnly) {
    if (frmMIVO3* w = frmMIVO3::Instance()) w->ClearGraphs(fBSGraphsOnly);
}

void QtFitServices::EnableControls() {
    if (frmMIVO3* w = frmMIVO3::Instance()) w->EnableControls();
}
