/*
 * Runs an object's record between opening and closing its file, and turns a failed status into a
 * logged and raised error. The cause travels through two slots shared by all objects:
 * NoteRecordError fills the first while the record runs, and Fail moves it to the second, where it
 * outlasts the raise for the caller to fetch. ReadObj and WriteObj empty only the first slot when
 * they start.
 */
#include "modObjIO.h"

#include <optional>

#include "ErrorNumbers.h"
#include "FileNumbers.h"
#include "PELK_Error.h"

namespace {

std::optional<mivo::AppError>& NotedError() {
    static std::optional<mivo::AppError> e;
    return e;
}

std::optional<mivo::AppError>& LastCause() {
    static std::optional<mivo::AppError> e;
    return e;
}

const PELK_Error& DriverErrors() {
    static const PELK_Error err;
    return err;
}

// Closes the driver's file number however the record ends.
class OpenFile {
  public:
    OpenFile(IObjectIO& obj, const std::string& name, mivo::BinaryFile::Mode mode)
        : fno_(mivo::FileNumbers::FreeFile()) {
        // The object needs the number before its record runs. If Open throws, the destructor does
        // not run and the error goes to the caller.
        obj.FNo(fno_);
        mivo::FileNumbers::Open(fno_, name, mode);
    }
    ~OpenFile() {
        try {
            // Also runs after an explicit Close(), so the number may be closed twice; an exception
            // leaving a destructor would end the program.
            mivo::FileNumbers::Close(fno_);
        } catch (...) {
            // Close() below reports a failed close; here the record already failed.
        }
    }
    // A close that fails may have lost written bytes: that is a failure too.
    void Close() { mivo::FileNumbers::Close(fno_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

  private:
    int16_t fno_;
};

bool Succeeded(IOStatus s) {
    return s == eioSuccess || s == eioSkip;
}

[[noreturn]] void Fail(int32_t number, const char* title, const char* description) {
    // The log line carries the record's own error when it left one.
    mivo::AppError logged = NotedError().value_or(mivo::AppError(number, title, description));
    // Copied even when nothing was noted, so the cause of an earlier failure is not taken for this
    // one's.
    LastCause() = NotedError();
    NotedError().reset();
    DriverErrors().HandleError(logged, std::string(title), false, true);
    mivo::Raise(number, title, description);
}

}  // namespace

void NoteRecordError(const mivo::AppError& e) {
    NotedError() = e;
}

std::optional<mivo::AppError> LastRecordFailureCause() {
    return LastCause();
}

void KeepRecordFailureCause(const mivo::AppError& e) {
    LastCause() = e;
}

void ForgetRecordFailureCause() {
    LastCause().reset();
}

void ProcessObj(IObjectIO& obj, bool bRead) {
    if (bRead)
        ReadObj(obj);
    else
        WriteObj(obj);
}

void ReadObj(IObjectIO& obj) {
    NotedError().reset();
    OpenFile file(obj, obj.Source(), mivo::BinaryFile::Mode::ReadOnly);
    const IOStatus status = obj.ReadMe();
    // Closed before the status is judged: an error from the close reaches the caller in place of
    // the record's failure.
    file.Close();
    if (!Succeeded(status)) Fail(ERR_READ_FAILURE, "ReadObj", "ReadObj Failure.");
}

void WriteObj(IObjectIO& obj) {
    NotedError().reset();
    const std::string target = obj.Target();
    if (target.empty()) {
        // Gives the log line the precise reason, while the caller gets the general failure text.
        NoteRecordError(
            mivo::AppError(ERR_WRITE_FAILURE, "WriteObj", "No target file to write to."));
        Fail(ERR_WRITE_FAILURE, "WriteObj", "WriteObj Failure.");
    }
    IOStatus status = eioAbort;
    {
        OpenFile file(obj, target, mivo::BinaryFile::Mode::ReadWrite);
        status = obj.WriteMe();
        try {
            file.Close();
        } catch (...) {
            // A failed close counts only if the record succeeded; otherwise the record's own noted
            // error stays the cause.
            if (Succeeded(status)) {
                NoteRecordError(mivo::CurrentError());
                status = eioAbort;
            }
        }
    }
    if (!Succeeded(status)) Fail(ERR_WRITE_FAILURE, "WriteObj", "WriteObj Failure.");
}
