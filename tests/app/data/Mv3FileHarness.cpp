/*
 * Stores a model's short record in the shared target file, reads it back from the shared source
 * file, and chains it with the data set's and the bootstrap's records into one fit block. Save and
 * Read pass the object to ProcessObj, which ends in WriteMe or ReadMe; those move filePos_ on, and
 * the caller's pos takes it over for the next record. No record stores where the next one begins,
 * so loading must take the three in the order they were saved.
 */
#include "Mv3FileHarness.h"

#include <filesystem>
#include <memory>

#include "BinaryFile.h"
#include "Convert.h"
#include "FileNumbers.h"
#include "MUtility.h"
#include "modDataSetFile.h"
#include "modObjIO.h"

namespace mv3harness {

float StandInModel::Nt(int16_t t) {
    // Periods run from 1 to 200; within them the result is a straight line, so an estimate of 2.5
    // gives 10 at t = 4.
    if (t < 1 || t > 200) mivo::Raise(mivo::rt::SubscriptOutOfRange, "StandInModel");
    return static_cast<float>(estimate) * t;
}

void StandInModel::Save(int32_t& pos) {
    // File positions count from 1, so a smaller one is raised to 1.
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
        // No exception leaves the record: the error is noted for the driver's log and only the
        // status reports the failure. filePos_ keeps its old value.
        NoteRecordError(mivo::CurrentError());
        return eioFail;
    }
}

IOStatus StandInModel::ReadMe() {
    try {
        if (failRecord) mivo::Raise(mivo::rt::DeviceIOError, "StandInModel");
        mivo::BinaryFile& f = mivo::FileNumbers::Get(fno_);
        f.Seek(filePos_);
        // Everything is read into locals and q's type checked before a field is assigned, so a
        // failed read leaves the model as it was.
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

clsFit* LogCurrentFit(clsMIVOData& data, StandInModel& model, const std::string& sName) {
    model.Create(data);
    data.LogOrReload(true);
    clsFit* fit = data.GetANewLog(model, sName);
    if (!fit) return nullptr;
    std::error_code ec;
    const auto length = std::filesystem::file_size(gTarget, ec);
    // The block starts one past the last byte: a target of 1000 bytes gives 1001. A size that
    // cannot be read counts as 0 and gives 1.
    fit->Start(mivo::CLng(static_cast<double>(ec ? 0 : length) + 1));
    model.SaveAsMIVO3(*fit);
    ::SaveAsMIVO3(data);
    data.LogOrReload(false);
    return fit;
}

void ReloadFit(clsMIVOData& data, clsFit& fit, StandInModel& model) {
    data.LogOrReload(true);
    model.Create(data);
    model.OpenAsMIVO3(fit);
}

}  // namespace mv3harness
