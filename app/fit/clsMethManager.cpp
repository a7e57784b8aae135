/*
 * Holds the fit manager's life cycle: the constructor prepares the program-wide settings, Create
 * attaches a data set, and Reset drops the current fit. The data set is borrowed, not owned, and
 * must outlive the manager because the destructor still writes to it. Data() raises error 91 until
 * Create has run.
 */
#include "clsMethManager.h"

#include "AppError.h"
#include "Convert.h"
#include "ErrorNumbers.h"
#include "FitSeams.h"
#include "IMethod.h"
#include "MUtility.h"
#include "clsFit.h"
#include "clsMIVOData.h"
#include "modDataSetFile.h"
#include "modMIVOGlobals.h"
#include "modPELK.h"

namespace {

constexpr const char* kClass = "clsMethManager";
constexpr int32_t kObjectNotSet = 91;

}  // namespace

clsMethManager::clsMethManager() {
    InitGlobals();
    InitFileSignature();
}

clsMethManager::~clsMethManager() {
    // An exception leaving a destructor would end the program, so all of them stop here.
    try {
        ReleaseComputedColumns();
        model_.reset();
        mivo::Services::FitWindows().HideSavedFits();
        mivo::Services::FitWindows().HideParameters();
    } catch (...) {
        // Releasing never fails; the data set goes with the fit manager.
    }
}

// Clears only system columns that are present, over all MaxPeriods rows, so no computed value
// lingers; before Create there is nothing to do.
void clsMethManager::ReleaseComputedColumns() {
    if (!data_) return;
    for (int32_t c = 1; c <= NumDataColumns; ++c) {
        if (!data_->DBSysOnly(c) || !data_->ColPresent(c)) continue;
        data_->ColPresent(c, false);
        for (int32_t t = 1; t <= MaxPeriods; ++t) data_->DB(c, t, 0.0f);
    }
}

void clsMethManager::ImportMIVO2File(const std::string& fileName) {
    Data().ImportMIVO2File(fileName);
}

void clsMethManager::ImportASCIIFile(const std::string& fileName) {
    Data().ImportASCIIFile(fileName);
}

clsMIVOData& clsMethManager::Data() const {
    if (!data_) mivo::Raise(kObjectNotSet, kClass);
    return *data_;
}

void clsMethManager::Create(clsMIVOData& data) {
    data_ = &data;
    Reset();
}

void clsMethManager::Reset() {
    available_.clear();
    Data().Reset();
    availableModels_.clear();
    methDefined_ = false;
    plotEvaluations_ = false;
    setStartingEstimates_ = false;
    fitLogged_ = false;
    // The model closes its own contour window as it goes.
    model_.reset();
    if (mivo::Services::FitWindows().ParametersVisible())
        mivo::Services::FitWindows().HideParameters();
    ciHigh_ = 0.975f;
    ciLow_ = 0.025f;
}

std::string clsMethManager::DataSetFileName(const std::string& dsfName) {
    // The leading :: picks the global function; without it this member would call itself without
    // end.
    return ::DataSetFileName(dsfName);
}

void clsMethManager::SaveAsMIVO3() {
    ::SaveAsMIVO3(Data());
}
