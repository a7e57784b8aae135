#include "ConfidenceLimits.h"

#include "Convert.h"

int32_t CIPosition(float level, int32_t n) {
    const int32_t k = mivo::CLng(static_cast<double>(level) * static_cast<double>(n));
    return k == 0 ? 1 : k;
}
