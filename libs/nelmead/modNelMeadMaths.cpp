#include "modNelMeadMaths.h"

#include <algorithm>
#include <cmath>

namespace modNelMeadMaths {

double RelDiff(double a, double b) {
    const double m = std::max(std::fabs(a), std::fabs(b));
    if (m == 0.0) return 0.0;
    if (m > 0.0 && m < NoValue) {
        // Only opposite signs near the top of the range overflow here.
        const double d = std::fabs(a - b) / m;
        if (std::isfinite(d)) return d;
    }
    return NoValue;
}

}  // namespace modNelMeadMaths
