#include "SavedFits.h"

#include <functional>

#include "AppError.h"
#include "BusyScope.h"
#include "Convert.h"
#include "ErrorModel.h"
#include "FitSeams.h"
#include "ModelCatalogue.h"
#include "OleDate.h"
#include "TellOnce.h"
#include "UserBoxes.h"
#include "clsFit.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "modDataSetFile.h"
#include "modMIVOGlobals.h"

namespace {

constexpr const char* kTitle = mivo::kProgramTitle;
constexpr int32_t kCountText = 511;       // "Currently there are "
constexpr int32_t kSavedText = 510;       // " saved fits."
constexpr int32_t kLoadFailed = 507;      // "Unable to Load Fit"
constexpr int32_t kDeleteFailed = 508;    // "Unable to Delete Fit"
constexpr int32_t kSaveFailed = 509;      // "Unable to Save Fit"
constexpr int32_t kReplaceFit = 1937;     // "OK to delete current fit?"
constexpr int32_t kConfirmDelete = 1938;  // "Are you sure you want to permanently delete fit?"

// A date before 2 January 1970 is no logging date: the zero of the date
// type is a date never set, and a computer clock that does not know the
// date reads 1 January 1970 (31 December 1969 west of Greenwich).
constexpr double kFirstLoggingDate = 25570.0;  // 2 January 1970

// The names of a logged fit's codes; "?" for a code of none.
std::string ModelNameOf(int32_t modelType) {
    const ModelTypeRow* row = FindModelType(modelType);
    return row ? ModelName(*row) : "?";
}

std::string ErrorModelNameOf(int32_t fitOp) {
    const ErrorModel errors = ErrorModel::ForFitOp(fitOp);
    return errors.Defined() ? errors.Name() : "?";
}

// Runs a command; a failure is shown (unless the user was told already)
// and logged under the command's source. False when it failed.
bool Guarded(const PELK_Error& err, int32_t failedText, const char* source,
             const std::function<void()>& command) {
    TellOnce tell;
    try {
        command();
        return true;
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        // A failed save of the file says why after the command's own text.
        if (!tell.Told())
            err.ShowMessage(ResText(failedText) +
                                (IsToldSaveFailure(e) ? "\r\r" + e.Description() : std::string()),
                            mivo::vbCritical, kTitle);
        err.HandleError(e, std::string("frmFitManager") + source, false, true);
        return false;
    }
}

}  // namespace

std::string LoggedDateText(double theDate) {
    if (!(theDate >= kFirstLoggingDate)) return {};
    return mivo::FormatShortDate(mivo::FromOleDate(theDate));
}

std::vector<SavedFitRow> SavedFits::Rows() const {
    std::vector<SavedFitRow> rows;
    for (int32_t i = 1; i <= data_.NumLoggedFits(); ++i) {
        const clsFit& f = data_.LoggedFit(i);
        rows.push_back({mivo::Trim(f.FitName()), ModelNameOf(f.MethType()),
                        ErrorModelNameOf(f.FitOp()), LoggedDateText(f.TheDate()),
                        mivo::FormatShortTime(mivo::FromOleDate(f.TheTime()))});
    }
    return rows;
}

std::string SavedFits::Label() const {
    const int32_t n = data_.NumLoggedFits();
    // The table's texts are plural; one fit is said in the singular.
    if (n == 1) return "Currently there is 1 saved fit.";
    return ResText(kCountText) + std::to_string(n) + ResText(kSavedText);
}

// While a long run holds the program, nothing that replaces the fit or
// rewrites the file starts.
bool SavedFits::AddEnabled() const {
    return meth_.MethDefined() && !meth_.FitLogged() && !mivo::BusyScope::Held();
}

bool SavedFits::LoadEnabled() const {
    return data_.NumLoggedFits() > 0 && !mivo::BusyScope::Held();
}

void SavedFits::Add() {
    if (mivo::BusyScope::Held()) return;
    Guarded(err_, kSaveFailed, "_cmdAdd_Click", [&] { meth_.LogCurrentFit(); });
}

void SavedFits::Delete(const std::string& name) {
    if (mivo::BusyScope::Held()) return;
    Guarded(err_, kDeleteFailed, "_cmdDelete_Click", [&] {
        const int16_t answer = mivo::Services::MessageBox().Show(
            ResText(kConfirmDelete) + name, mivo::vbYesNoCancel + mivo::vbQuestion, kTitle, "", 0);
        if (answer != mivo::vbYes) return;
        meth_.DeleteLoggedFit(name);
    });
}

bool SavedFits::Load(const std::string& name) {
    bool loaded = false;
    if (mivo::BusyScope::Held()) return false;
    Guarded(err_, kLoadFailed, "_cmdLoad_Click", [&] {
        if (meth_.MethDefined() && mivo::Services::MessageBox().Show(
                                       ResText(kReplaceFit), mivo::vbYesNo + mivo::vbExclamation,
                                       kTitle, "", 0) != mivo::vbYes)
            return;
        clsFit* fit = data_.FindLoggedFit(name);
        if (!fit)
            mivo::Raise(mivo::rt::InvalidCall, "frmFitManager_cmdLoad_Click",
                        "No logged fit is named \"" + name + "\".");
        loaded = meth_.ReLoadFit(*fit);
        if (!loaded) return;
        meth_.DisplayParameters(true);
        gFitReloaded = true;
        mivo::Services::MainWindow().EnableControls();
    });
    return loaded;
}
