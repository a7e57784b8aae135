#include "modERR_M2K.h"

#include "ErrorNumbers.h"
#include "PELK_Error.h"
#include "Seams.h"

namespace {

constexpr char kTitle[] = "MIVO3";

const PELK_Error& Reporter() {
    static const PELK_Error reporter;
    return reporter;
}

}  // namespace

FileErrorAction HandleAppError(mivo::AppError& err) {
    if (err.Number() == ERR_INVALID_TIME_INTERVAL) {
        Reporter().ShowMessage("Invalid Time Interval", mivo::vbExclamation, kTitle);
        Reporter().HandleError(err, kTitle, false, false);
        return FileErrorRetry;
    }
    const int16_t button =
        Reporter().ShowMessage("Default Error Message: An internal unidentified error has occured.",
                               mivo::vbExclamation, kTitle);
    Reporter().HandleError(err, kTitle, false, true);
    return FileErrorActionOf(button);
}
