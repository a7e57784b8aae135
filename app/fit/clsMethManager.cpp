#include "clsMethManager.h"

#include <limits>
#include <utility>
#include <vector>

#include "AppError.h"
#include "BinaryFile.h"
#include "Convert.h"
#include "ErrorNumbers.h"
#include "IMethod.h"
#include "MUtility.h"
#include "Seams.h"
#include "clsFit.h"
#include "clsMIVOData.h"
#include "modFileReplace.h"
#include "modMIVOGlobals.h"
#include "modObjIO.h"
#include "modPELK.h"
#include "modWorkingCopy.h"

namespace {

constexpr const char* kClass = "clsMethManager";
constexpr int32_t kObjectNotSet = 91;
constexpr uint8_t kMIVO3FileType = 3;

// A fit's block must lie inside the working copy it is copied from.
void CheckBlock(const clsFit& fit, int64_t copyLength) {
    if (fit.Start() < 1 || fit.TheEnd() < fit.Start() || fit.TheEnd() - 1 > copyLength)
        mivo::RaiseApp(ERR_READ_FAILURE - mivo::vbObjectError, std::string(kClass) + "_SaveAsMIVO3",
                       "The block of logged fit \"" + mivo::RTrim(fit.FitName()) +
                           "\" lies outside the working copy.");
}

int32_t AddPosition(int64_t a, int64_t b) {
    const int64_t sum = a + b;
    if (sum > std::numeric_limits<int32_t>::max())
        mivo::Raise(mivo::rt::Overflow, std::string(kClass) + "_SaveAsMIVO3");
    return static_cast<int32_t>(sum);
}

// The rebuilt file is complete: its length is where the writing ended and
// it opens with the data-set file signature.
void CheckRebuiltFile(const std::string& name, int32_t endPos) {
    mivo::BinaryFile f(name, mivo::BinaryFile::Mode::ReadOnly);
    bool good = f.Length() == static_cast<int64_t>(endPos) - 1;
    if (good) {
        f.Seek(1);
        for (int32_t i = 1; i <= FileSignature.UBound() && good; ++i)
            good = f.GetByte() == FileSignature(i);
        good = good && f.GetByte() == kMIVO3FileType;
    }
    f.Close();
    if (!good)
        mivo::Raise(mivo::rt::DeviceIOError, std::string(kClass) + "_SaveAsMIVO3",
                    "The rebuilt data-set file is incomplete.");
}

}  // namespace

clsMethManager::clsMethManager() {
    InitGlobals();
    InitFileSignature();
}

clsMethManager::~clsMethManager() {
    try {
        ReleaseComputedColumns();
        model_.reset();
        mivo::Services::FitWindows().HideSavedFits();
        mivo::Services::FitWindows().HideParameters();
    } catch (...) {
        // Releasing never fails; the data set goes with the fit manager.
    }
}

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
    available_.fill(false);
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
    if (mivo::EqualsNoCase(GetFileExt(dsfName), ".mv3")) return dsfName;
    return dsfName + ".mv3";
}

void clsMethManager::SaveAsMIVO3() {
    clsMIVOData& data = Data();
    const std::string destination = DataSetFileName(data.DSFName());
    const std::string oldSource = gSource;
    const std::string oldCopy = gTarget;
    const bool wasDirty = data.IsDirty();
    const int32_t numFits = data.NumLoggedFits();
    std::vector<std::pair<int32_t, int32_t>> blocks;
    for (int32_t i = 1; i <= numFits; ++i)
        blocks.emplace_back(data.LoggedFit(i).Start(), data.LoggedFit(i).TheEnd());

    std::string newFile;
    try {
        data.LogOrReload(false);
        newFile = GetTempFile();
        gTarget = newFile;
        int32_t pos = 0;
        data.Save(pos);
        const int32_t indexStart = pos;
        int32_t blockPos = AddPosition(indexStart, int64_t{FitIndexRecordLength} * numFits);
        gSource = oldCopy;

        if (numFits > 0) {
            mivo::BinaryFile in(oldCopy, mivo::BinaryFile::Mode::ReadOnly);
            mivo::BinaryFile out(newFile, mivo::BinaryFile::Mode::ReadWrite);
            const int64_t copyLength = in.Length();
            for (int32_t i = 1; i <= numFits; ++i) {
                clsFit& fit = data.LoggedFit(i);
                CheckBlock(fit, copyLength);
                const int32_t length = fit.TheEnd() - fit.Start();
                in.Seek(fit.Start());
                const std::string block = in.GetBytes(length);
                out.Seek(blockPos);
                out.PutBytes(block);
                fit.Start(blockPos);
                blockPos = AddPosition(blockPos, length);
                fit.TheEnd(blockPos);
            }
            in.Close();
            out.Close();
        }

        pos = indexStart;
        for (int32_t i = 1; i <= numFits; ++i) data.LoggedFit(i).Save(pos);

        CheckRebuiltFile(newFile, blockPos);
        ReplaceFileWith(newFile, destination);
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        for (int32_t i = 1; i <= numFits; ++i) {
            data.LoggedFit(i).Start(blocks[static_cast<size_t>(i - 1)].first);
            data.LoggedFit(i).TheEnd(blocks[static_cast<size_t>(i - 1)].second);
        }
        gSource = oldSource;
        gTarget = oldCopy;
        DeleteWorkingCopy(newFile);
        // The data set's Save clears the changed flag; nothing was saved.
        if (wasDirty && !data.IsDirty()) data.DSDesc(data.DSDesc());
        throw e;
    }

    gSource = newFile;
    gTarget = newFile;
    if (oldCopy != newFile) DeleteWorkingCopy(oldCopy);
}
