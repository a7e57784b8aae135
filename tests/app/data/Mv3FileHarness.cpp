#include "Mv3FileHarness.h"

#include <filesystem>
#include <memory>

#include "BinaryFile.h"
#include "Convert.h"
#include "FileNumbers.h"
#include "MUtility.h"
#include "modObjIO.h"

namespace mv3harness {

namespace {
// A copy that a signal interrupts is tried again (the fuzzer's timers
// interrupt system calls), a bounded number of times.
void CopyFile(const std::string& from, const std::string& to) {
    constexpr int kAttempts = 5;
    for (int i = 1;; ++i) {
        std::error_code ec;
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
        if (!ec) return;
        if (ec != std::errc::interrupted || i == kAttempts)
            throw std::filesystem::filesystem_error("cannot copy file", from, to, ec);
    }
}
}  // namespace

float StandInModel::Nt(int16_t t) {
    if (t < 1 || t > 200) mivo::Raise(mivo::rt::SubscriptOutOfRange, "StandInModel");
    return static_cast<float>(estimate) * t;
}

void StandInModel::Save(int32_t& pos) {
    filePos_ = pos < 1 ? 1 : pos;
    ProcessObj(*this, false);
    pos = filePos_;
}

void StandInModel::Read(int32_t& pos) {
    filePos_ = pos < 1 ? 1 : pos;
    ProcessObj(*this, true);
    pos = filePos_;
}

IOStatus StandInModel::WriteMe() {
    try {
        if (failRecord) mivo::Raise(mivo::rt::DeviceIOError, "StandInModel");
        mivo::BinaryFile& f = mivo::FileNumbers::Get(fno_);
        f.Seek(filePos_);
        f.PutLong(whichMeth);
        f.PutLong(fitOp);
        f.PutDouble(estimate);
        f.PutVariant(q ? mivo::Variant(*q) : mivo::Variant());
        filePos_ = mivo::CLng(static_cast<double>(f.Loc()));
        return eioSuccess;
    } catch (...) {
        NoteRecordError(mivo::CurrentError());
        return eioFail;
    }
}

IOStatus StandInModel::ReadMe() {
    try {
        if (failRecord) mivo::Raise(mivo::rt::DeviceIOError, "StandInModel");
        mivo::BinaryFile& f = mivo::FileNumbers::Get(fno_);
        f.Seek(filePos_);
        const int32_t w = f.GetLong();
        const int32_t op = f.GetLong();
        const double est = f.GetDouble();
        const mivo::Variant v = f.GetVariant();
        if (!v.IsEmpty() && v.TypeTag() != mivo::Variant::vbDouble)
            mivo::Raise(mivo::rt::TypeMismatch, "StandInModel");
        whichMeth = w;
        fitOp = op;
        estimate = est;
        q = v.IsEmpty() ? std::nullopt : std::optional<double>(std::get<double>(v.value));
        filePos_ = mivo::CLng(static_cast<double>(f.Loc()));
        return eioSuccess;
    } catch (...) {
        NoteRecordError(mivo::CurrentError());
        return eioFail;
    }
}

void StandInModel::SaveAsMIVO3(clsFit& fit) {
    int32_t pos = fit.Start();
    Save(pos);
    data_->Save(pos);
    bootStrap.Save(pos);
    fit.TheEnd(pos);
    fit.FitOp(fitOp);
}

void StandInModel::OpenAsMIVO3(clsFit& fit) {
    int32_t pos = fit.Start();
    Read(pos);
    data_->Read(pos);
    bootStrap.Read(pos);
}

void FullSave(clsMIVOData& data) {
    const std::string oldCopy = gSource;
    const std::string newFile = GetTempFile();
    data.LogOrReload(false);
    gTarget = newFile;
    int32_t p = 0;
    data.Save(p);

    // Each block moves from the working copy to just behind the room kept
    // for the index records, one after the other.
    const int32_t n = data.NumLoggedFits();
    int64_t next = static_cast<int64_t>(p) + static_cast<int64_t>(FitIndexRecordLength) * n;
    if (n > 0) {
        mivo::BinaryFile from(oldCopy, mivo::BinaryFile::Mode::ReadOnly);
        mivo::BinaryFile to(newFile, mivo::BinaryFile::Mode::ReadWrite);
        for (int32_t i = 1; i <= n; ++i) {
            clsFit& fit = data.LoggedFit(i);
            const int64_t length = static_cast<int64_t>(fit.TheEnd()) - fit.Start();
            if (fit.Start() < 1 || length < 0 || length > from.Length())
                mivo::Raise(mivo::rt::InputPastEndOfFile, "FullSave");
            from.Seek(fit.Start());
            const std::string block = from.GetBytes(static_cast<int32_t>(length));
            to.Seek(next);
            to.PutBytes(block);
            fit.Start(mivo::CLng(static_cast<double>(next)));
            next += length;
            fit.TheEnd(mivo::CLng(static_cast<double>(next)));
        }
        to.Close();
    }
    int32_t pos = p;
    for (int32_t i = 1; i <= n; ++i) {
        data.LoggedFit(i).Target(newFile);
        data.LoggedFit(i).Save(pos);
    }

    CopyFile(newFile, data.DSFName());
    gSource = newFile;
    gTarget = newFile;
    std::error_code ec;
    if (!oldCopy.empty()) std::filesystem::remove(oldCopy, ec);
}

clsFit* LogCurrentFit(clsMIVOData& data, StandInModel& model, const std::string& sName) {
    model.Create(data);
    data.LogOrReload(true);
    clsFit* fit = data.GetANewLog(model, sName);
    if (!fit) return nullptr;
    std::error_code ec;
    const auto length = std::filesystem::file_size(gTarget, ec);
    fit->Start(mivo::CLng(static_cast<double>(ec ? 0 : length) + 1));
    model.SaveAsMIVO3(*fit);
    FullSave(data);
    data.LogOrReload(false);
    return fit;
}

void OpenMivo3(clsMIVOData& data, const std::string& fileName) {
    const std::string copy = GetTempFile();
    CopyFile(fileName, copy);
    data.LogOrReload(false);
    data.DSFName(fileName);
    data.Source(copy);
    int32_t pos = 1;
    data.Read(pos);
    gTarget = copy;
    gSource = copy;
    for (int32_t k = 1; k <= data.M2KLoggedFits(); ++k) {
        auto fit = std::make_unique<clsFit>();
        fit->Source(copy);
        fit->Read(pos);
        data.AddLoggedFit(std::move(fit));
    }
}

void ReloadFit(clsMIVOData& data, clsFit& fit, StandInModel& model) {
    data.LogOrReload(true);
    model.Create(data);
    model.OpenAsMIVO3(fit);
}

}  // namespace mv3harness
