#pragma once
// The one driver through which every stored object reads or writes its
// record: it opens the shared source or target file under a free file
// number, lets the object do its record at its own position, and closes the
// file again. Any record that does not succeed fails the whole operation.
#include <optional>
#include <string>

#include "AppError.h"
#include "IObjectIO.h"

// The shared source and target file names of every stored object.
inline std::string& gSource = IObjectIO::SharedSource();
inline std::string& gTarget = IObjectIO::SharedTarget();

// ReadObj when bRead, else WriteObj.
void ProcessObj(IObjectIO& obj, bool bRead);

// Opens obj.Source() read-only and calls ReadMe. A status other than
// eioSuccess or eioSkip is logged and raised as ERR_READ_FAILURE
// "ReadObj Failure.". Errors of the open itself reach the caller.
void ReadObj(IObjectIO& obj);

// Opens obj.Target() for writing (never truncating) and calls WriteMe; a
// failed record raises ERR_WRITE_FAILURE "WriteObj Failure.". An empty
// target name raises ERR_WRITE_FAILURE without writing anything.
void WriteObj(IObjectIO& obj);

// A record's error handler hands its error here before it returns a failure
// status, so the driver's log line names the cause and not only the record.
void NoteRecordError(const mivo::AppError& e);

// The cause a failed record noted, kept after the driver raised its own
// failure, so the caller can tell the user why; nothing when none was noted.
std::optional<mivo::AppError> LastRecordFailureCause();
// Keeps e as that cause (an object that raises a failure of its own in place
// of a record's error), or forgets it (a save starts).
void KeepRecordFailureCause(const mivo::AppError& e);
void ForgetRecordFailureCause();
