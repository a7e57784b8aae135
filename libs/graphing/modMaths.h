#pragma once
// The two small numeric helpers of the contour axes.
#include <cstdint>

namespace modMaths {

// Int(x * 10^n + 0.5) / 10^n, Int rounding down. A value too large to have
// digits at the n-th decimal comes back unchanged, so nothing can overflow.
double RoundTo(double x, int n);

// The decimal exponent e of x, scaling x by reference on the way: below 1
// it is multiplied by 10 until it reaches 1 (e counts down), otherwise it is
// divided by 10 while above 9 (e counts up). So 5 gives 0, 9.5 gives 1,
// 0.05 gives -2. A negative x is measured by its size and keeps its sign;
// 0 gives 0 and stays 0 (the plain loop would never end on either).
// Infinity or NaN is error 6.
int16_t OrderOfMagnitude(double& x);

}  // namespace modMaths
