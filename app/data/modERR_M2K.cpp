/*
 * Answers an application error with a box chosen by its number, then passes it to a shared
 * reporter. The number is read and the box shown before HandleError, because that call clears the
 * error.
 */
#include "modERR_M2K.h"

#include "ErrorNumbers.h"
#include "PELK_Error.h"
#include "UserBoxes.h"

namespace {

// The boxes carry the program's title; the log names this handler.
constexpr const char* kTitle = mivo::kProgramTitle;
constexpr char kLogSource[] = "MIVO3";

const PELK_Error& Reporter() {
    static const PELK_Error reporter;
    return reporter;
}

}  // namespace

FileErrorAction HandleAppError(mivo::AppError& err) {
    if (err.Number() == ERR_INVALID_TIME_INTERVAL) {
        Reporter().ShowMessage("Invalid Time Interval", mivo::vbExclamation, kTitle);
        Reporter().HandleError(err, std::string(kLogSource), false, false);
        return FileErrorRetry;
    }
    const int16_t button =
        Reporter().ShowMessage("Default Error Message: An internal unidentified error has occured.",
                               mivo::vbExclamation, kTitle);
    Reporter().HandleError(err, std::string(kLogSource), false, true);
    // An exclamation style without button flags offers just OK, which maps to FileErrorRetry.
    return FileErrorActionOf(button);
}
