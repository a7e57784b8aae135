#pragma once
// What the two imports share: opening the user's file with the file-error
// box, and the check that a time range fits the data set.
#include <cstdint>
#include <string>

#include "BinaryFile.h"

// The text the imports raise ERR_GENERAL with once the user has been told.
inline constexpr char kImportFailedText[] =
    "Default Error Message: An internal unidentified error has occured.";

// Opens path read-only into f. A failure goes to the file-error box: Retry
// opens again (three times at most, then it counts as abandon), Skip leaves
// f closed and goes on, anything else raises ERR_GENERAL.
void OpenForImport(mivo::BinaryFile& f, const std::string& path);

// The number of periods from minTimeP to maxTimeP, which must be 1 to 200;
// otherwise ERR_INVALID_TIME_INTERVAL with a description naming the range.
int32_t CheckedTimeInts(int32_t minTimeP, int32_t maxTimeP);
