#pragma once
// Small numerical helpers of the simplex minimiser.

namespace modNelMeadMaths {

// "No value": the minimum before convergence, the value of a trial point
// outside the allowed range, RelDiff at overflow. Deliberately not the
// largest Double, so a real objective value can still exceed it.
inline constexpr double NoValue = 1.79E+308;

// |a - b| / max(|a|, |b|); 0 when both are 0; NoValue when the larger
// magnitude reaches NoValue (or is not a number) or the difference overflows.
double RelDiff(double a, double b);

}  // namespace modNelMeadMaths
