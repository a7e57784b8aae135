/*
 * Finds a lower and an upper band for a projection by ranking the replicates' values separately in
 * each period. ProjBandPositions turns the two levels into ranks counted from 1, and
 * ReplicateBands picks those ranks from every sorted row.
 */
#include "ProjectionBands.h"

#include <algorithm>
#include <vector>

#include "AppError.h"
#include "Convert.h"
#include "ErrorNumbers.h"
#include "modMIVOGlobals.h"

namespace mivo {
namespace {

constexpr int32_t kLevelsText = 1946;

// x lies in 0..n + 1 for checked levels, well inside the Long range.
int32_t Position(double x, int32_t n) {
    // With n = 100, a high level of 0.001 gives 0.1, which is raised to rank 1.
    return std::clamp(CLng(x), int32_t{1}, n);
}

}  // namespace

BandPositions ProjBandPositions(float low, float high, int32_t n) {
    if (n < 1) Raise(rt::SubscriptOutOfRange, "clsMethManager_DoProjCI");
    // Phrased as a negation so that a NaN level is refused too.
    if (!(low >= 0.0f && high <= 1.0f && high > low))
        RaiseApp(kLevelsText, "clsMethManager_DoProjCI", ResText(kLevelsText));
    // For n = 1000, levels 0.025 and 0.975 give ranks 26 and 975, leaving 25 values outside on
    // either side.
    return {Position(static_cast<double>(low) * n + 1.0, n),
            Position(static_cast<double>(high) * n, n)};
}

bool ReplicateBands(int32_t n, int32_t periods, const BandPositions& pos,
                    const std::function<void(int32_t, Array1<double>&)>& trajectory,
                    const std::function<bool(int32_t)>& cancelled, Array1<double>& minus,
                    Array1<double>& plus) {
    // values[(t - 1) * n + (b - 1)]: one row of replicates per period.
    std::vector<double> values(static_cast<size_t>(n) * static_cast<size_t>(periods));
    Array1<double> one(periods);
    for (int32_t b = 1; b <= n; ++b) {
        trajectory(b, one);
        for (int32_t t = 1; t <= periods; ++t)
            values[static_cast<size_t>(t - 1) * n + static_cast<size_t>(b - 1)] = one(t);
    }
    minus.Resize(periods);
    plus.Resize(periods);
    for (int32_t t = 1; t <= periods; ++t) {
        auto first = values.begin() + static_cast<std::ptrdiff_t>(t - 1) * n;
        std::sort(first, first + n);
        minus(t) = first[pos.lower - 1];
        plus(t) = first[pos.upper - 1];
        // Asked after period t is stored; on false the later periods hold no bands.
        if (cancelled(t)) return false;
    }
    return true;
}

}  // namespace mivo
