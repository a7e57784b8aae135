// The log of named fits kept in the data-set file: logging the current fit,
// deleting a logged fit and loading one back. Each either completes or
// leaves the data-set file, the working copy, the log and the current fit as
// they were.
#include <filesystem>
#include <system_error>

#include "AppError.h"
#include "BusyScope.h"
#include "Convert.h"
#include "ErrorNumbers.h"
#include "FitSeams.h"
#include "MUtility.h"
#include "ModelFactory.h"
#include "PELK_Error.h"
#include "SaveFailure.h"
#include "UserBoxes.h"
#include "clsFit.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "modDataSetFile.h"
#include "modMIVOGlobals.h"
#include "modObjIO.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTitle = mivo::kProgramTitle;
constexpr const char* kNoDataSetFile =
    "This data set has no data-set file of its own yet. Save it with File, Save As, "
    "then log the fit.";
constexpr const char* kUnsavedData =
    "The data set has changes that are not saved. Loading the fit replaces the data with the "
    "copy kept with the fit, and the changes are lost. Load the fit?";

// The working copy of a data set read from or saved to a data-set file.
bool HasOwnFile(const clsMIVOData& data) {
    std::error_code ec;
    return mivo::EqualsNoCase(GetFileExt(data.DSFName()), ".mv3") && !gTarget.empty() &&
           fs::is_regular_file(gTarget, ec);
}

// Cuts the working copy back to its length before a block was appended.
void CutBack(const std::string& copy, std::uintmax_t length) {
    std::error_code ec;
    if (fs::is_regular_file(copy, ec) && fs::file_size(copy, ec) != length)
        fs::resize_file(copy, length, ec);
}

}  // namespace

void clsMethManager::LogCurrentFit() {
    clsMIVOData& data = Data();
    IMethod& model = CurrentModel();
    mivo::BusyScope busy;
    if (!HasOwnFile(data)) {
        mivo::Services::MessageBox().Show(kNoDataSetFile, mivo::vbExclamation, kTitle, "", 0);
        return;
    }
    const bool logOrReload = data.LogOrReload();
    const clsMIVOData::FitLogState log = data.SaveFitLog();
    const std::string copy = gTarget;
    const std::uintmax_t copyLength = fs::file_size(copy);
    SaveFailureReport report;
    try {
        data.LogOrReload(true);
        clsFit* fit = data.GetANewLog(model, "");
        if (!fit) {
            data.LogOrReload(logOrReload);
            return;
        }
        fit->Start(mivo::CLng(static_cast<double>(copyLength) + 1.0));
        model.SaveAsMIVO3(*fit);
        SaveAsMIVO3();
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        const mivo::AppError raised = e;  // handling the error clears it
        // The rebuild has put the shared names back on the working copy.
        CutBack(copy, copyLength);
        data.RestoreFitLog(log);
        data.LogOrReload(logOrReload);
        const int32_t number = e.Number();
        PELK_Error err;
        if (number == ERR_LOG_FAILED) {
            // "Log Failed." and why.
            err.ShowMessage(raised.Description(), mivo::vbExclamation, std::string(kTitle));
            err.HandleError(e, std::string(kTitle) + "_LogCurrentFit", false, true);
            return;
        }
        err.HandleError(e, std::string(kTitle) + "_LogCurrentFit", false, true);
        // The file is rebuilt with the fit: its failure is a failed save.
        if (IsToldSaveFailure(raised)) throw raised;
        if (number != ERR_USER_CANCELLED)
            throw ToldSaveFailure(raised, report, data, "writing the fit's results");
        mivo::Raise(number, "");
    }
    data.LogOrReload(false);
    fitLogged_ = true;
}

void clsMethManager::DeleteLoggedFit(const std::string& fitName) {
    clsMIVOData& data = Data();
    mivo::BusyScope busy;
    if (!data.FindLoggedFit(fitName))
        mivo::Raise(mivo::rt::InvalidCall, "clsMethManager_DeleteLoggedFit",
                    "No logged fit is named \"" + mivo::Trim(fitName) + "\".");
    const clsMIVOData::FitLogState log = data.SaveFitLog();
    try {
        data.DeleteLoggedFit(data.FindLoggedFit(fitName)->FitName());
        SaveAsMIVO3();
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        data.RestoreFitLog(log);
        throw e;
    }
}

bool clsMethManager::ReLoadFit(clsFit& fit) {
    clsMIVOData& data = Data();
    mivo::BusyScope busy;
    if (data.IsDirty() &&
        mivo::Services::MessageBox().Show(kUnsavedData, mivo::vbYesNo + mivo::vbExclamation, kTitle,
                                          "", 0) != mivo::vbYes)
        return false;
    const int32_t type = fit.MethType();
    // The whole block is read once into a data set of its own: a fit that
    // cannot be read costs the user nothing current.
    {
        clsMIVOData scratch;
        scratch.LogOrReload(true);
        std::unique_ptr<IMethod> trial = NewModel(type);
        trial->Create(scratch);
        trial->WhichMeth(type);
        trial->OpenAsMIVO3(fit);
    }

    mivo::Services::MainWindow().ClearGraphs(false);
    Reset();
    data.Reset();
    std::unique_ptr<IMethod> model = NewModel(type);
    model->Create(data);
    model->WhichMeth(type);
    data.LogOrReload(true);
    model->OpenAsMIVO3(fit);
    currMethType_ = type;
    errorModel_ = fit.FitOp();
    model_ = std::move(model);
    methDefined_ = true;
    model_->SetColumnRefs();
    model_->CalcDiscCatches();
    CopyResultsFromMethod();
    model_->CopyFinalToWorkEsts();
    model_->CalcPopTraj();
    mivo::Services::MainWindow().SetUpDataGrid();
    model_->BuildModelGraphs();
    // The estimates are those judged above.
    CopyResultsFromMethod(false);
    if (model_->IsBSDone()) {
        gNumBootStraps = model_->NumBootStraps();
        model_->CalcBootStrapHistos(ciLow_, ciHigh_);
    }
    return true;
}
