#include "modMaths.h"

#include <cmath>

#include "AppError.h"

namespace modMaths {

namespace {
// From 2^52 on a double has no fractional digits left to round.
constexpr double kNoFraction = 4503599627370496.0;
}  // namespace

double RoundTo(double x, int n) {
    const double scale = std::pow(10.0, n);
    const double scaled = x * scale;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= kNoFraction) return x;
    return std::floor(scaled + 0.5) / scale;
}

int16_t OrderOfMagnitude(double& x) {
    if (!std::isfinite(x)) mivo::Raise(mivo::rt::Overflow, "OrderOfMagnitude");
    if (x == 0.0) return 0;
    const double sign = x < 0.0 ? -1.0 : 1.0;
    double a = std::fabs(x);
    int16_t e = 0;
    // Both loops are bounded by the exponent range of a double (about 330 steps).
    if (a < 1.0) {
        while (a < 1.0) {
            a *= 10.0;
            --e;
        }
    } else {
        while (a > 9.0) {
            a /= 10.0;
            ++e;
        }
    }
    x = sign * a;
    return e;
}

}  // namespace modMaths
