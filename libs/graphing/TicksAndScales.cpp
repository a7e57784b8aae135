#include "TicksAndScales.h"

#include <array>
#include <cmath>

namespace TicksAndScales {

namespace {
constexpr std::array<double, 6> kCandidates = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5};
constexpr double kTargetTicks = 5.0;
// Whole ticks are stepped at most this often: once lo and hi start within a
// tick of min and max one step is enough, but a tick below the resolution of
// min would never move lo at all.
constexpr int kMaxSteps = 8;
}  // namespace

double NiceTickSpacing(double range) {
    const double r = std::fabs(range);
    if (r == 0.0 || !std::isfinite(r)) return 0.0;
    const double s = std::pow(10.0, std::trunc(std::log10(r)) + 1.0);
    double best = 0.0;
    double bestDistance = 0.0;
    for (size_t i = 0; i < kCandidates.size(); ++i) {
        const double t = s * kCandidates[i];
        const double count = std::nearbyint(r / t);  // the default rounding is half to even
        const double d = std::fabs(kTargetTicks - count);
        if (i == 0 || d < bestDistance) {
            best = t;
            bestDistance = d;
        }
    }
    return best;
}

void WidenToTicks(double& min, double& max, double tick) {
    if (!(tick > 0.0) || !std::isfinite(tick)) return;
    double lo = std::trunc(min / tick) * tick;
    double hi = std::trunc(max / tick) * tick;
    for (int k = 0; k < kMaxSteps && lo > min; ++k) lo -= tick;
    for (int k = 0; k < kMaxSteps && hi < max; ++k) hi += tick;
    // Only where the tick is lost in the size of the limits do the steps run out.
    if (lo > min) lo = min;
    if (hi < max) hi = max;
    min = lo;
    max = hi;
}

void NiceTicks(double& min, double& max, double& tick, bool fRound) {
    tick = NiceTickSpacing(max - min);
    if (tick == 0.0) return;
    if (fRound) WidenToTicks(min, max, tick);
}

}  // namespace TicksAndScales
