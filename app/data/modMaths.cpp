#include "modMaths.h"

#include <cmath>

#include "modGSer.h"
#include "modGcf.h"

using mivo::CheckedDiv;
using mivo::CheckedLog;

namespace {
// Above this shape the incomplete gamma function is the normal approximation.
constexpr double kNormalApproxShape = 200.0;
// The double nearest 1/9, as the program has always written it.
constexpr double kOneNinth = 0.1111111111111111;
constexpr double kErfcCutoff = 9.0;
// −γ to the digits the program uses.
constexpr double kMinusEulerGamma = -0.5772156649;
constexpr double kDigammaSmall = 1E-05;
constexpr double kDigammaSeriesFrom = 8.5;
}  // namespace

double GammQCalc(double a, double x) {
    if (a > kNormalApproxShape) {
        // Wilson–Hilferty: (x/a)^(1/3) is nearly normal with mean
        // 1 − 1/(9a) and variance 1/(9a).
        const double h = kOneNinth / a;
        const double y = (Power(CheckedDiv(x, a), 1.0 / 3.0) - 1.0 + h) / std::sqrt(h);
        return 1.0 - NormalCDF(y);
    }
    double gln = 0.0;
    if (x < a + 1.0) {
        double gamser = 0.0;
        GSER(gamser, a, x, gln);
        return 1.0 - gamser;
    }
    double gammcf = 0.0;
    GCF(a, x, gammcf, gln);
    return gammcf;
}

double GammQ(double a, double x) {
    return GammQCalc(a, x);
}

double GammP(double a, double x) {
    return 1.0 - GammQ(a, x);
}

double NormalCDF(double z) {
    return 1.0 - Erfc(z * 0.7071) / 2.0;
}

double Erfc(double x) {
    if (x < -kErfcCutoff) return 2.0;
    if (x > kErfcCutoff) return 0.0;
    const double z = std::fabs(x);
    const double t = 1.0 / (1.0 + 0.5 * z);
    const double ans =
        t * mivo::CheckedExp(
                -z * z - 1.26551223 +
                t * (1.00002368 +
                     t * (0.37409196 +
                          t * (0.09678418 +
                               t * (-0.18628806 +
                                    t * (0.27886807 +
                                         t * (-1.13520398 +
                                              t * (1.48851587 +
                                                   t * (-0.82215223 + t * 0.17087277)))))))));
    return x >= 0.0 ? ans : 2.0 - ans;
}

double Digamma(double x) {
    if (x < kDigammaSmall) return kMinusEulerGamma - CheckedDiv(1.0, x);
    double s = 0.0;
    while (x < kDigammaSeriesFrom) {
        s += 1.0 / x;
        x += 1.0;
    }
    return (CheckedLog(x) - LnMinusDigammaSeries(x)) - s;
}

double LnMinusDigamma(double x) {
    if (x >= kDigammaSeriesFrom) return LnMinusDigammaSeries(x);
    if (!(x >= kDigammaSmall)) return CheckedLog(x) - Digamma(x);
    // ψ(x) = ψ(y) - Σ 1/(x + j) with y = x + k past the series' start, so
    // ln x - ψ(x) = ln(x/y) + [ln y - ψ(y)] + Σ 1/(x + j): one log in place
    // of two, and the reciprocals summed as one fraction num/den (den, the
    // product of the x + j, stays below 1E+09). The gamma shape score asks
    // for this once per period for every trial shape.
    double y = x, num = 0.0, den = 1.0;
    while (y < kDigammaSeriesFrom) {
        num = num * y + den;
        den *= y;
        y += 1.0;
    }
    return std::log(x / y) + LnMinusDigammaSeries(y) + num / den;
}

Derivatives LnMinusDigammaWithDerivatives(double x) {
    // The series and its first two derivatives from one reciprocal of y:
    //   −1/(2y²) − 1/(6y³) + 1/(30y⁵) − 1/(42y⁷),
    //   1/y³ + 1/(2y⁴) − 1/(6y⁶) + 1/(6y⁸).
    auto series = [](double inv) -> Derivatives {
        const double z = inv * inv;
        return {0.5 * inv + z * (1.0 / 12.0 - z * (1.0 / 120.0 - z * (1.0 / 252.0))),
                -z * (0.5 + inv * (1.0 / 6.0 - z * (1.0 / 30.0 - z * (1.0 / 42.0)))),
                z * inv * (1.0 + inv * (0.5 - z * (1.0 / 6.0 - z * (1.0 / 6.0))))};
    };
    if (x >= kDigammaSeriesFrom) return series(1.0 / x);
    if (!(x >= kDigammaSmall)) {
        // ln x + γ + 1/x below 1E-05.
        const double inv = CheckedDiv(1.0, x);
        return {LnMinusDigamma(x), inv - inv * inv, inv * inv * (2.0 * inv - 1.0)};
    }
    // As LnMinusDigamma: ln(x/y) + [ln y − ψ(y)] + Σ 1/(x + j), whose
    // derivatives are 1/x − 1/y + the series' − Σ 1/(x + j)² and
    // −1/x² + 1/y² + the series' + 2·Σ 1/(x + j)³. The sums are kept as
    // fractions over powers of den = Π (x + j) (below 1E+09, so den³ below
    // 1E+27), so that the recurrence has no division in it.
    double y = x, num = 0.0, den = 1.0, num2 = 0.0, num3 = 0.0;
    while (y < kDigammaSeriesFrom) {
        const double y2 = y * y, den2 = den * den;
        num3 = num3 * (y2 * y) + den2 * den;
        num2 = num2 * y2 + den2;
        num = num * y + den;
        den *= y;
        y += 1.0;
    }
    const double invDen = 1.0 / den, invY = 1.0 / y, invX = 1.0 / x;
    const double invDen2 = invDen * invDen;
    const Derivatives s = series(invY);
    return {std::log(x * invY) + s.value + num * invDen, invX - invY + s.slope - num2 * invDen2,
            invY * invY - invX * invX + s.curvature + 2.0 * num3 * (invDen2 * invDen)};
}

double LnMinusDigammaSeries(double x) {
    const double z = CheckedDiv(1.0, x * x);
    return CheckedDiv(0.5, x) + z * (1.0 / 12.0 - z * (1.0 / 120.0 - z * (1.0 / 252.0)));
}

int16_t OrderOfMagnitude(double x) {
    // A count that could only overflow is refused before it starts.
    if (!(x > 0.0) || !std::isfinite(x)) mivo::Raise(mivo::rt::Overflow, "OrderOfMagnitude");
    int16_t n = 0;
    if (x < 1.0) {
        while (x < 1.0) {
            x *= 10.0;
            --n;
        }
    } else {
        while (x > 9.0) {
            x /= 10.0;
            ++n;
        }
    }
    return n;
}
