#include "modDataSetFile.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "AppError.h"
#include "BinaryFile.h"
#include "Convert.h"
#include "ErrorNumbers.h"
#include "MUtility.h"
#include "SaveFailure.h"
#include "UserBoxes.h"
#include "clsFit.h"
#include "clsMIVOData.h"
#include "modErrors.h"
#include "modFileReplace.h"
#include "modMIVOGlobals.h"
#include "modObjIO.h"
#include "modPELK.h"
#include "modWorkingCopy.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kClass = "clsMethManager";
// The source of a failed save's error once its message is made.
constexpr const char* kToldSaveSource = "clsMethManager_SaveFailed";

// A fit's block must lie inside the file it is copied from: the open keeps
// only such fits, and the save refuses any other.
bool BlockInside(const clsFit& fit, int64_t fileLength) {
    return fit.Start() >= 1 && fit.TheEnd() >= fit.Start() && fit.TheEnd() - 1 <= fileLength;
}

void CheckBlock(const clsFit& fit, int64_t copyLength) {
    if (!BlockInside(fit, copyLength))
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
        good = good && f.GetByte() == ftMV3;
    }
    f.Close();
    if (!good)
        mivo::Raise(mivo::rt::DeviceIOError, std::string(kClass) + "_SaveAsMIVO3",
                    "The rebuilt data-set file is incomplete.");
}

// Open's message when the type is none the program reads, and where the
// error it raises says it came from.
constexpr int32_t kFileTypeNotRecognised = 60;
constexpr int32_t kOpenHelpContext = 38;  // the main window's
constexpr int32_t kUnrecognisedStyle = mivo::vbExclamation + mivo::vbMsgBoxHelpButton;  // 16432
constexpr const char* kOpenSource = "frmMIVO3_mnuOpen_Click";
constexpr const char* kBoxTitle = mivo::kProgramTitle;

// A copy that a signal interrupts is tried again (the fuzzers' timers
// interrupt system calls), a bounded number of times.
void CopyFile(const std::string& from, const std::string& to) {
    constexpr int kAttempts = 5;
    for (int i = 1;; ++i) {
        std::error_code ec;
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (!ec) return;
        if (ec != std::errc::interrupted || i == kAttempts) {
            const std::string source = std::string(kClass) + "_OpenMivo3";
            if (ec == std::errc::no_such_file_or_directory && !fs::exists(from))
                mivo::Raise(mivo::rt::FileNotFound, source, ec.message());
            if (ec == std::errc::permission_denied && !std::ifstream(from).good())
                mivo::Raise(mivo::rt::PermissionDenied, source, ec.message());
            mivo::Raise(mivo::rt::InvalidCall, source,
                        "it could not be copied into the temporary folder (" + ec.message() + ")");
        }
    }
}

// A file cut short inside its fits' blocks still holds the data set and the
// fits before the cut: the others are dropped, and the user told which, so
// the set can be used and saved again. Dropping them changes the set.
void DropFitsPastTheEnd(clsMIVOData& data, const std::string& fileName, int64_t fileLength) {
    clsMIVOData::FitLogState log = data.SaveFitLog();
    std::vector<std::string> lost;
    std::vector<clsFit> kept;
    for (const clsFit& fit : log.fits) {
        if (BlockInside(fit, fileLength))
            kept.push_back(fit);
        else
            lost.push_back(mivo::RTrim(fit.FitName()));
    }
    if (lost.empty()) return;
    log.fits = std::move(kept);
    log.dirty = true;
    data.RestoreFitLog(log);
    std::string text = "The file " + fs::path(fileName).filename().string() +
                       " is damaged: it ends before the results of these logged fits, which "
                       "cannot be kept:\n";
    for (const std::string& name : lost) text += "\n    " + name;
    text +=
        "\n\nThe data and the other logged fits have been opened. Save the data set to keep it "
        "without them; the file stays as it is until then.";
    mivo::Services::MessageBox().Show(text, mivo::vbExclamation, kBoxTitle, {}, 0);
}

// Runs f; an error it raises has been told to the user already.
template <typename F>
void Reporting(F&& f) {
    try {
        f();
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        e.Reported(true);
        throw e;
    }
}

}  // namespace

std::string DataSetFileName(const std::string& dsfName) {
    if (mivo::EqualsNoCase(GetFileExt(dsfName), ".mv3")) return dsfName;
    return dsfName + ".mv3";
}

void SaveAsMIVO3(clsMIVOData& data) {
    const std::string destination = DataSetFileName(data.DSFName());
    const std::string oldSource = gSource;
    const std::string oldCopy = gTarget;
    const bool wasDirty = data.IsDirty();
    const int32_t numFits = data.NumLoggedFits();
    std::vector<std::pair<int32_t, int32_t>> blocks;
    for (int32_t i = 1; i <= numFits; ++i)
        blocks.emplace_back(data.LoggedFit(i).Start(), data.LoggedFit(i).TheEnd());

    std::string newFile;
    SaveFailureReport report;
    std::string step = "making the new file in the temporary folder";
    try {
        data.LogOrReload(false);
        newFile = GetTempFile();
        step = "writing the new file in the temporary folder";
        gTarget = newFile;
        int32_t pos = 0;
        data.Save(pos);
        const int32_t indexStart = pos;
        int32_t blockPos = AddPosition(indexStart, int64_t{FitIndexRecordLength} * numFits);
        gSource = oldCopy;

        if (numFits > 0) {
            step = "copying the logged fits into the new file";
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

        step = "writing the new file in the temporary folder";
        pos = indexStart;
        for (int32_t i = 1; i <= numFits; ++i) data.LoggedFit(i).Save(pos);

        step = "checking the new file";
        CheckRebuiltFile(newFile, blockPos);
        step = "putting the new file in its place";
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
        // One message, in the user's terms: what failed, why, and that the
        // file is as it was.
        throw ToldSaveFailure(e, report, data, step);
    }

    gSource = newFile;
    gTarget = newFile;
    if (oldCopy != newFile) DeleteWorkingCopy(oldCopy);
}

bool IsToldSaveFailure(const mivo::AppError& e) {
    return e.Source() == kToldSaveSource;
}

mivo::AppError ToldSaveFailure(const mivo::AppError& e, const SaveFailureReport& report,
                               const clsMIVOData& data, const std::string& step) {
    return mivo::AppError(e.Number(), kToldSaveSource,
                          report.Text(e, DataSetFileName(data.DSFName()), step));
}

std::string OpenMivo3(clsMIVOData& data, const std::string& fileName) {
    const std::string previousSource = gSource;
    const std::string previousTarget = gTarget;
    std::string copy;
    ReadFailureReport report;
    try {
        copy = GetTempFile();
        try {
            CopyFile(fileName, copy);
            data.LogOrReload(false);
            data.DSFName(fileName);
            data.Source(copy);
            int32_t pos = 0;
            data.Read(pos);
            gTarget = copy;
            gSource = copy;
            for (int32_t i = 1; i <= data.M2KLoggedFits(); ++i) {
                auto fit = std::make_unique<clsFit>();
                fit->Source(copy);
                fit->Read(pos);
                data.AddLoggedFit(std::move(fit));
            }
        } catch (...) {
            // One message: the failing record's own text, then the file's
            // name and what is wrong with it.
            mivo::AppError e = mivo::CurrentError();
            mivo::Services::MessageBox().Show(report.Text(e, fileName), mivo::vbCritical, kBoxTitle,
                                              {}, 0);
            e.Reported(true);
            throw e;
        }
        DropFitsPastTheEnd(data, fileName, static_cast<int64_t>(fs::file_size(copy)));
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        gSource = previousSource;
        gTarget = previousTarget;
        DeleteWorkingCopy(copy);
        throw e;
    }
    // The working copy of the data set opened before is no longer needed.
    if (previousSource != copy) DeleteWorkingCopy(previousSource);
    if (previousTarget != copy && previousTarget != previousSource)
        DeleteWorkingCopy(previousTarget);
    return copy;
}

std::optional<std::string> OpenDataSetFile(clsMIVOData& data, const std::string& fileName) {
    const FileTypeCode t = ConfirmFileAction(fileName, 2) ? GetFileType(fileName) : ftNotRecognised;
    switch (t) {
        case ftMV3:
            return OpenMivo3(data, fileName);
        case ftMV2:
            // The imports tell the user of their own failures.
            Reporting([&] { data.ImportMIVO2File(fileName); });
            return std::nullopt;
        case ftText:
            Reporting([&] { data.ImportASCIIFile(fileName); });
            return std::nullopt;
        default:
            mivo::Services::MessageBox().Show(ResText(kFileTypeNotRecognised), kUnrecognisedStyle,
                                              kBoxTitle, gHelpFile, kOpenHelpContext);
            Reporting([] {
                mivo::RaiseApp(
                    ERR_GENERAL - mivo::vbObjectError, kOpenSource,
                    "Default Error Message: An internal unidentified error has occured.");
            });
            return std::nullopt;
    }
}
