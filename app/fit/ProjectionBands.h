#pragma once
// Percentile bands of projected trajectories over bootstrap replicates.
// Each replicate's trajectory is computed once and the values of each
// period sorted afterwards: B trajectories and T sorts, not B·T
// trajectories.
#include <cstdint>
#include <functional>

#include "Array1.h"

namespace mivo {

struct BandPositions {
    int32_t lower = 0, upper = 0;
};

// The sorted positions (1..n) of the band's two ends for levels low < high
// in 0..1: lower = low·n + 1 and upper = high·n, from the Single levels in
// double precision, rounded half to even, held to 1..n. Levels outside 0..1
// or not rising raise the interval levels' error (1946); n < 1 raises 9.
BandPositions ProjBandPositions(float low, float high, int32_t n);

// Fills minus(t) and plus(t), t = 1..periods, with the values at the band
// positions of the n replicate trajectories. trajectory(b, out) writes
// replicate b's values out(1..periods). cancelled(t) is asked after period
// t's band is known; True stops the run and the answer is False.
bool ReplicateBands(int32_t n, int32_t periods, const BandPositions& pos,
                    const std::function<void(int32_t, Array1<double>&)>& trajectory,
                    const std::function<bool(int32_t)>& cancelled, Array1<double>& minus,
                    Array1<double>& plus);

}  // namespace mivo
