#include "SaveFailure.h"

#include <cerrno>
#include <filesystem>
#include <optional>

#include "ErrorNumbers.h"
#include "MErrors.h"
#include "modObjIO.h"

namespace {

int gDepth = 0;
std::string gObjectText;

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
    if (gDepth++ > 0) return;
    gObjectText.clear();
    ForgetRecordFailureCause();
}

SaveFailureReport::~SaveFailureReport() {
    if (--gDepth == 0) gObjectText.clear();
}

bool SaveFailureReport::Active() {
    return gDepth > 0;
}

void SaveFailureReport::NoteObjectText(const std::string& text) {
    if (gDepth > 0 && gObjectText.empty()) gObjectText = text;
}

std::string SaveFailureReport::Text(const mivo::AppError& e, const std::string& fileName,
                                    const std::string& step) const {
    const std::string name = std::filesystem::path(fileName).filename().string();
    std::string text = gObjectText.empty() ? std::string() : gObjectText + "\r\r";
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
        if (cause && cause->Number() != e.Number()) return SaveFailureReason(*cause);
        if (e.Number() == ERR_UNEXPECTED) return e.Description();
        return e.Number() == ERR_WRITE_FAILURE ? "A record could not be written."
                                               : "A record could not be read back.";
    }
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
