/*
 * Guards the start of an import: a file that cannot be opened, or a time range that does not fit,
 * ends in a raised error unless the user chooses to skip the file.
 */
#include "modImport.h"

#include "ErrorNumbers.h"
#include "modDataStatics.h"
#include "modErrors.h"

namespace {

const char* kSource = "clsMIVODATA";
// A file error that retrying cannot cure must not keep the box coming back.
constexpr int kMaxRetries = 3;

}  // namespace

void OpenForImport(mivo::BinaryFile& f, const std::string& path) {
    for (int retries = 0;;) {
        try {
            f.Open(path, mivo::BinaryFile::Mode::ReadOnly);
            return;
        } catch (...) {
            const mivo::AppError e = mivo::CurrentError();
            const FileErrorAction action = HandleFileError(e);
            // The first attempt is not counted, so Open runs at most four times; a fourth failure
            // raises even when Retry is chosen.
            if (action == FileErrorRetry && ++retries <= kMaxRetries) continue;
            if (action == FileErrorSkip) return;
            mivo::Raise(ERR_GENERAL, kSource, kImportFailedText);
        }
    }
}

int32_t CheckedTimeInts(int32_t minTimeP, int32_t maxTimeP) {
    // Widened before subtracting so that extreme ends cannot overflow; both ends count, so 1990 to
    // 1999 gives 10.
    const int64_t n = static_cast<int64_t>(maxTimeP) - minTimeP + 1;
    if (n < 1 || n > MaxPeriods)
        mivo::Raise(ERR_INVALID_TIME_INTERVAL, kSource,
                    "Invalid Time Interval: " + std::to_string(minTimeP) + " to " +
                        std::to_string(maxTimeP) + " is not 1 to " + std::to_string(MaxPeriods) +
                        " periods.");
    return static_cast<int32_t>(n);
}
