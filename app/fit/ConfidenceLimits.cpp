/*
 * Finds which sorted replicate gives a limit and words the limits and the rejected refits for the
 * reports.
 */
#include "ConfidenceLimits.h"

#include "Convert.h"

int32_t CIPosition(float level, int32_t n) {
    const int32_t k = mivo::CLng(static_cast<double>(level) * static_cast<double>(n));
    // Positions start at 1: level 0.025 with n = 10 gives 0.25, which rounds to 0 and is raised to
    // 1.
    return k == 0 ? 1 : k;
}

std::string IntervalText(const CILimits& limits) {
    auto limit = [](const std::optional<float>& x) {
        return x ? mivo::SingleText(*x) : std::string(kLimitNotDetermined);
    };
    return limit(limits.first) + " - " + limit(limits.second);
}

std::string RejectedRefitsNote(int32_t rejected, int32_t replicates) {
    if (rejected <= 0) return {};
    const bool one = rejected == 1;
    return std::to_string(rejected) + " of the " + std::to_string(replicates) +
           " bootstrap refits " + (one ? "was" : "were") + " rejected; a limit that falls on " +
           (one ? "it" : "one") + " is not determined.";
}
