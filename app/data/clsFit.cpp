/*
 * Keeps the index entry of one logged fit and moves it to and from its fixed-length record in the
 * data-set file. Save and Read both go through Process, which sets pos_, lets ProcessObj run the
 * record, and hands the new position back to the caller. WriteMe and ReadMe catch their own
 * errors, note them and answer with a status; Process deals with what ProcessObj raises, telling
 * the user itself only when no save or open report is active.
 */
#include "clsFit.h"

#include <cmath>

#include "Convert.h"
#include "FileNumbers.h"
#include "OleDate.h"
#include "PELK_Error.h"
#include "SaveFailure.h"
#include "StoredText.h"
#include "SystemServices.h"
#include "UserBoxes.h"
#include "Variant.h"
#include "modMIVOGlobals.h"
#include "modObjIO.h"
#include "modPELK.h"

namespace {
const char* kSource = "clsFit";

// The range of the old date type: 1 January 100 to 31 December 9999.
constexpr double kMinDate = -657434.0;
// Day 2958466 is 1 January 10000, so the test against it excludes the limit and still admits a
// time of day on the last date.
constexpr double kMaxDate = 2958466.0;

double ReadDate(mivo::BinaryFile& f) {
    // Both date fields are always written as dates; any other tag means the
    // record is not what it claims to be.
    if (f.GetInteger() != mivo::Variant::vbDate)
        mivo::Raise(mivo::rt::TypeMismatch, kSource, "Bad date in fit record");
    const double d = f.GetDouble();
    if (!std::isfinite(d) || d < kMinDate || d >= kMaxDate)
        mivo::Raise(mivo::rt::Overflow, kSource, "Bad date in fit record");
    return d;
}

void WriteDate(mivo::BinaryFile& f, double d) {
    f.PutInteger(mivo::Variant::vbDate);
    f.PutDouble(d);
}
}  // namespace

clsFit::clsFit() : fitName_(PadString("", FitNameLength)) {
    InitGlobals();
}

void clsFit::Create(const std::string& sFitName) {
    FitName(sFitName);
    SetDateAndTime();
    deleted_ = 0;
}

void clsFit::SetDateAndTime() {
    // The clock is read once, so date and time belong to the same moment even around midnight. At
    // 18:00 the time is kept as 0.75.
    const mivo::DateParts now = mivo::LocalParts(mivo::Services::Clock().Now());
    theDate_ = mivo::ToOleDate({now.year, now.month, now.day, 0, 0, 0});
    theTime_ = mivo::ToOleDate({1899, 12, 30, now.hour, now.minute, now.second});
}

void clsFit::FitName(const std::string& sData) {
    fitName_ = PadString(AsStored(sData).kept, FitNameLength);
}

void clsFit::Save(int32_t& lseek) {
    Process(lseek, false);
}
void clsFit::Read(int32_t& lseek) {
    Process(lseek, true);
}

void clsFit::Process(int32_t& lseek, bool bRead) {
    try {
        pos_ = lseek < 1 ? 1 : lseek;
        ProcessObj(*this, bRead);
        // Reached only on success; after a failure the caller's lseek still points at the start of
        // the record.
        lseek = pos_;
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        // Copied before HandleError is given e, so the caller gets the error exactly as it was
        // caught.
        const mivo::AppError raised = e;
        PELK_Error err;
        if (!bRead && SaveFailureReport::Active())
            SaveFailureReport::NoteObjectText(ResText(1402));
        else if (bRead && ReadFailureReport::Active())
            ReadFailureReport::NoteObjectText(ResText(1401));
        else
            err.ShowMessage(ResText(bRead ? 1401 : 1402), mivo::vbCritical,
                            std::string(mivo::kProgramTitle));
        err.HandleError(e, std::string(kSource) + (bRead ? "_Read" : "_Save"), false, true);
        throw raised;
    }
}

IOStatus clsFit::WriteMe() {
    try {
        mivo::BinaryFile& f = mivo::FileNumbers::Get(fno_);
        f.Seek(pos_);
        // ReadMe takes the fields in this same order. They add up to FitIndexRecordLength: 2 for
        // deleted_, 4 and 4 for the positions, 50 for the name, 10 for each date with its tag, and
        // 4 and 4 for the last two, 88 in all.
        f.PutInteger(deleted_);
        f.PutLong(start_);
        f.PutLong(theEnd_);
        f.PutFixedString(fitName_, FitNameLength);
        WriteDate(f, theDate_);
        WriteDate(f, theTime_);
        f.PutLong(methType_);
        f.PutLong(fitOp_);
        pos_ = mivo::CLng(static_cast<double>(f.Loc()));
        return eioSuccess;
    } catch (...) {
        NoteRecordError(mivo::CurrentError());
        return eioAbort;
    }
}

IOStatus clsFit::ReadMe() {
    try {
        mivo::BinaryFile& f = mivo::FileNumbers::Get(fno_);
        f.Seek(pos_);
        // Read into locals first, so that a short record or a bad date leaves the entry with its
        // old values.
        const int16_t deleted = f.GetInteger();
        const int32_t start = f.GetLong();
        const int32_t theEnd = f.GetLong();
        std::string name = f.GetFixedString(FitNameLength);
        const double theDate = ReadDate(f);
        const double theTime = ReadDate(f);
        const int32_t methType = f.GetLong();
        const int32_t fitOp = f.GetLong();
        deleted_ = deleted;
        start_ = start;
        theEnd_ = theEnd;
        fitName_ = std::move(name);
        theDate_ = theDate;
        theTime_ = theTime;
        methType_ = methType;
        fitOp_ = fitOp;
        pos_ = mivo::CLng(static_cast<double>(f.Loc()));
        return eioSuccess;
    } catch (...) {
        NoteRecordError(mivo::CurrentError());
        return eioAbort;
    }
}
