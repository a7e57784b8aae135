#pragma once
// The data-set file's one path in and out, free of windows: Open (a data-set
// file through a new working copy, or an import by the file's type) and the
// rebuild of the file on Save. The main window, the tests and the fuzzers
// all call these.
//
// Errors raise as mivo::AppError; an error the user was already told of
// (the data set's and the fits' read failures, the imports' own reports,
// "File type not recognised.") carries Reported(), so the caller's handler
// does not report it again.
#include <optional>
#include <string>

#include "AppError.h"

class clsMIVOData;
class SaveFailureReport;

// The name the rebuild writes for a data set named dsfName: ".mv3" is added
// when its extension is not ".mv3" in any letter case.
std::string DataSetFileName(const std::string& dsfName);

// Reads a data-set file through a new working copy into the (new, empty)
// data set and answers the working copy's name; it becomes gSource and
// gTarget, and the working copy of the file open before is deleted. A
// failed read raises, with the new working copy gone and the shared file
// names as they were. Logged fits whose blocks the file cuts short (the rule
// the save applies) are dropped from the log, with one message naming them,
// and the set is left changed so that a save mends the file.
std::string OpenMivo3(clsMIVOData& data, const std::string& fileName);

// The Open command's reading: the file's type (after checking that it
// exists) decides whether it is read as a data-set file or imported as a
// previous-version data set or text into the (new, empty) data set. Answers
// the working copy of a data-set file, nothing for an import. Any other
// type shows "File type not recognised." and raises ERR_GENERAL.
std::optional<std::string> OpenDataSetFile(clsMIVOData& data, const std::string& fileName);

// Rebuilds the data-set file (DataSetFileName of DSFName): the data set,
// its scenarios, the fit index and every logged fit's block go into a new
// temporary file, which is checked and then put in the place of the
// data-set file and becomes the working copy (gSource and gTarget); the old
// working copy is deleted. On any failure the data-set file, the working
// copy, the shared file names, the fits' positions and the data set's
// changed flag stay as they were, and the error is raised with the one
// message for the user (what failed, why, and that the file is unchanged).
void SaveAsMIVO3(clsMIVOData& data);

// True for an error whose description is the one message for the user about
// a failed save (what failed, why, and that the file is unchanged).
bool IsToldSaveFailure(const mivo::AppError& e);
// Makes e such an error: the message for a save of data that failed at step.
mivo::AppError ToldSaveFailure(const mivo::AppError& e, const SaveFailureReport& report,
                               const clsMIVOData& data, const std::string& step);
