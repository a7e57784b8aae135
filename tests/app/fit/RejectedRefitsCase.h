#pragma once
// A bootstrap with rejected refits, shared by the fit manager's test and the
// main window's: a no-recruitment least-squares fit of eight periods, and
// the partner draws of ten replicates, the last two of which the refit
// rejects (stored as N = 1E+20 and q = 0).
#include <cmath>
#include <cstdint>
#include <vector>

#include "clsMIVOData.h"
#include "modDataStatics.h"

namespace rejectedrefits {

inline constexpr int32_t kPeriods = 8;
inline constexpr int32_t kReplicates = 10;
inline constexpr int32_t kRejected = 2;

// A cohort of 10000 (q = 0.0005, M = 0.2) fished at an effort of 100, its
// catches scattered by 20 to 30 % about the true ones, above and below in
// turn, from 1990 on.
inline void Fill(clsMIVOData& d) {
    d.MinTimeP(1990);
    d.MaxTimeP(1990 + kPeriods - 1);
    d.TimeInts(kPeriods);
    for (int32_t c : {Tot_Catch_Nums, Catch_Nums, Effort_})
        if (!d.ColPresent(c)) d.AddColumn(c);
    if (d.ColPresent(Catch_Wt)) d.EraseColumn(Catch_Wt);
    const double scatter[kPeriods] = {1.3, 0.7, 1.25, 0.75, 1.2, 0.8, 1.3, 0.7};
    double N = 10000.0;
    for (int32_t t = 1; t <= kPeriods; ++t) {
        const double E = 100.0;
        const double C = 0.0005 * E * std::exp(-0.1) * N;
        d.DB(Effort_, t, static_cast<float>(E));
        d.DB(Tot_Catch_Nums, t, static_cast<float>(C));
        d.DB(Catch_Nums, t, static_cast<float>(C * scatter[t - 1]));
        d.Included(t, true);
        d.ToggledIn(t, true);
        N = std::exp(-0.2) * N - std::exp(-0.1) * C;
    }
    d.DoColumnConversions();
}

// The uniform draws of the run, one per period and replicate: the draw u
// takes the residual of period floor(8u + 1). Replicates 1 to 8 take the
// residual of one period (1 to 8) for every period: eight valid refits.
// Replicates 9 and 10 take period 2's residual (below the fit) in the first
// half and period 1's (above it) in the second, so the pseudo catches stop
// falling with the stock: no positive q, a rejected refit.
inline std::vector<float> Draws() {
    auto period = [](int32_t j) { return static_cast<float>((j - 0.5) / kPeriods); };
    std::vector<float> u;
    for (int32_t j = 1; j <= kPeriods; ++j)
        for (int32_t t = 1; t <= kPeriods; ++t) u.push_back(period(j));
    for (int32_t b = 0; b < kRejected; ++b)
        for (int32_t t = 1; t <= kPeriods; ++t) u.push_back(period(t <= kPeriods / 2 ? 2 : 1));
    return u;
}

}  // namespace rejectedrefits
