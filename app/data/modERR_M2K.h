#pragma once
// The main window's general error box.
#include "AppError.h"
#include "modErrors.h"

// Shows "Invalid Time Interval" for ERR_INVALID_TIME_INTERVAL (answer
// FileErrorRetry, nothing logged); any other error gets the default message
// and is logged. The error is cleared in both cases; the button pressed
// maps as in HandleFileError.
FileErrorAction HandleAppError(mivo::AppError& err);
