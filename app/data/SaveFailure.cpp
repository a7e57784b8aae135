/*
 * Builds the messages a user sees when a data-set file cannot be saved or opened. A report object
 * opens a nesting level in a shared Noting, objects that fail underneath leave their own text
 * there, and Text puts that text ahead of the reason. The reason functions turn an error number
 * into words; for a general record failure they first look up the cause kept for the record. Text
 * has to be called while its report still lives, because the end of the outermost report wipes the
 * noted text.
 */
#include "SaveFailure.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>

#include "ErrorNumbers.h"
#include "MErrors.h"
#include "modObjIO.h"

namespace {

// A report held while a save (or an open) runs: how deeply nested, and the
// first failing object's own text.
struct Noting {
    int depth = 0;
    std::string objectText;

    void Enter() {
        // Only the outermost level starts afresh; an inner one keeps the text and the cause noted
        // so far. Without this reset a failure could be explained by the cause of an earlier one.
        if (depth++ > 0) return;
        objectText.clear();
        ForgetRecordFailureCause();
    }
    void Leave() {
        if (--depth == 0) objectText.clear();
    }
    void Note(const std::string& text) {
        // The first text wins, so an enclosing object that fails as a consequence does not replace
        // it. With no report held the text is dropped.
        if (depth > 0 && objectText.empty()) objectText = text;
    }
    std::string Lead() const { return objectText.empty() ? std::string() : objectText + "\r\r"; }
};

// Saving and reading count and note apart, but the kept record cause is one for both: the
// outermost Enter of either forgets it.
Noting gSaving, gReading;

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

std::string ReasonOfSystemError(int code) {
    switch (code) {
        case ENOSPC:
        case EDQUOT:
            return "The disk is full.";
        case EFBIG:
            return "The file would be larger than the system allows.";
        case EACCES:
        case EPERM:
        case EROFS:
            return "The file or its folder may not be written to (it is read-only, or you lack "
                   "the permission).";
        case ENOENT:
        case ENOTDIR:
            return "The folder does not exist.";
        case EIO:
            return "The disk could not be written to.";
        default: {
            const std::string text = ApiErrorText(code);
            return text.empty() ? "The system refused it (error " + std::to_string(code) + ")."
                                : "The system refused it: " + text + ".";
        }
    }
}

}  // namespace

SaveFailureReport::SaveFailureReport() {
    gSaving.Enter();
}

SaveFailureReport::~SaveFailureReport() {
    gSaving.Leave();
}

bool SaveFailureReport::Active() {
    return gSaving.depth > 0;
}

void SaveFailureReport::NoteObjectText(const std::string& text) {
    gSaving.Note(text);
}

std::string SaveFailureReport::Text(const mivo::AppError& e, const std::string& fileName,
                                    const std::string& step) const {
    const std::string name = FileName(fileName);
    std::string text = gSaving.Lead();
    // With the name cod.dat, the step "writing the new file" and a full disk this gives "The data
    // set could not be saved as cod.dat while writing the new file. The disk is full."
    text += "The data set could not be saved as " + name;
    if (!step.empty()) text += " while " + step;
    text += ". " + SaveFailureReason(e) + "\r\r" + name +
            " on disk is unchanged; the data set stays open, unsaved.";
    return text;
}

std::string SaveFailureReason(const mivo::AppError& e) {
    if (e.Number() == ERR_WRITE_FAILURE || e.Number() == ERR_READ_FAILURE ||
        e.Number() == ERR_UNEXPECTED) {
        const std::optional<mivo::AppError> cause = LastRecordFailureCause();
        // The general error says only that some record failed, so the kept cause is worded
        // instead. The recursion ends at the next call at the latest: there e is the cause itself,
        // and the numbers are equal.
        if (cause && cause->Number() != e.Number()) return SaveFailureReason(*cause);
        if (e.Number() == ERR_UNEXPECTED) return e.Description();
        return e.Number() == ERR_WRITE_FAILURE ? "A record could not be written."
                                               : "A record could not be read back.";
    }
    // System error codes are carried as ERR_API_BASE plus the code, so ERR_API_BASE + ENOSPC comes
    // out as ENOSPC. The difference is taken in 64 bits because it could overflow an int.
    const int64_t api = static_cast<int64_t>(e.Number()) - ERR_API_BASE;
    if (api > 0 && api < 65536) return ReasonOfSystemError(static_cast<int>(api));
    switch (e.Number()) {
        case mivo::rt::DiskFull:
            return "The disk is full.";
        case mivo::rt::DeviceIOError:
            return "The disk could not be written to.";
        case mivo::rt::PermissionDenied:
        case mivo::rt::PathFileAccessError:
            return ReasonOfSystemError(EACCES);
        case mivo::rt::PathNotFound:
            return ReasonOfSystemError(ENOENT);
        case mivo::rt::FileNotFound:
            return "A file the save reads from is missing (the data set's working copy in the "
                   "temporary folder).";
        case mivo::rt::TooManyFiles:
            return "Too many files are open.";
        default:
            return e.Description();
    }
}

ReadFailureReport::ReadFailureReport() {
    gReading.Enter();
}

ReadFailureReport::~ReadFailureReport() {
    gReading.Leave();
}

bool ReadFailureReport::Active() {
    return gReading.depth > 0;
}

void ReadFailureReport::NoteObjectText(const std::string& text) {
    gReading.Note(text);
}

std::string ReadFailureReport::Text(const mivo::AppError& e, const std::string& fileName) const {
    return gReading.Lead() + "The file " + FileName(fileName) +
           " could not be opened: " + ReadFailureReason(e) +
           "\r\rThe file has not been changed. If it was copied or sent, a new copy of it may "
           "open; otherwise open a copy saved before it was damaged.";
}

std::string ReadFailureReason(const mivo::AppError& e) {
    if (e.Number() == ERR_READ_FAILURE || e.Number() == ERR_UNEXPECTED) {
        const std::optional<mivo::AppError> cause = LastRecordFailureCause();
        // The same lookup as in SaveFailureReason. The texts here differ in form: they continue
        // the sentence "could not be opened: " and so begin in lower case.
        if (cause && cause->Number() != e.Number()) return ReadFailureReason(*cause);
        return "a part of it could not be read.";
    }
    const int64_t api = static_cast<int64_t>(e.Number()) - ERR_API_BASE;
    if (api > 0 && api < 65536) {
        const std::string text = ApiErrorText(static_cast<int>(api));
        return "the system refused to read it" + (text.empty() ? "." : ": " + text + ".");
    }
    switch (e.Number()) {
        case mivo::rt::InputPastEndOfFile:
            return "it ends before all the data it announces (it is cut short, or its counts "
                   "of columns, scenarios or logged fits are damaged).";
        // clsMIVOData::Read adds each scenario under its title, and a second one with the same
        // title raises this error.
        case mivo::rt::KeyAlreadyAssociated:
            return "two of its projection scenarios have the same title.";
        case mivo::rt::FileNotFound:
        case mivo::rt::PathNotFound:
            return "it no longer exists.";
        case mivo::rt::PermissionDenied:
        case mivo::rt::PathFileAccessError:
            return "you lack the permission to read it.";
        case mivo::rt::DeviceIOError:
            return "the disk could not be read.";
        default: {
            // The readers say in their errors what they found wrong.
            std::string d = e.Description();
            if (d.empty()) return "its contents are not those of a data-set file.";
            if (d.back() != '.') d += '.';
            // Lowers the first letter only when a small letter follows: "Bad date in fit record"
            // becomes "bad date in fit record.", while a word in capitals such as "IO" stays as it
            // is.
            if (d.size() > 1 && std::isupper(static_cast<unsigned char>(d[0])) &&
                std::islower(static_cast<unsigned char>(d[1])))
                d[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(d[0])));
            return d;
        }
    }
}
