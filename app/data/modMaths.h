#pragma once
// Special functions of the gamma error model and small numeric helpers.
// Incomplete gamma: Press et al., Numerical Recipes (1986), "gammq", with
// the Wilson and Hilferty (1931) normal approximation for a > 200.
// Erfc: the Chebyshev fit "erfcc" of the same book (fractional error below
// 1.2E-07 everywhere). Digamma: the recurrence ψ(x) = ψ(x + 1) − 1/x up to
// 8.5, then the asymptotic series (Abramowitz and Stegun 6.3.18).
// Floating-point faults (a logarithm of x ≤ 0, a division by zero, an
// overflow) raise the run-time error of that fault.
#include <cstdint>

#include "Checked.h"

// Q(a, x) = 1 − P(a, x): for a > 200 by the normal approximation, else by
// the series (x < a + 1, whose errors reach the caller) or the continued
// fraction (x ≥ a + 1, whose faults are reported there and give 0).
double GammQCalc(double a, double x);
double GammQ(double a, double x);
// P(a, x): the distribution function of the gamma distribution of shape a
// and rate 1 at x.
double GammP(double a, double x);

// Φ(z) = 1 − Erfc(z · 0.7071) / 2. The constant is the one the program has
// always used, not 1/√2; results differ from Φ by up to 2.3E-06.
double NormalCDF(double z);
// Complementary error function; 2 below −9 and 0 above 9.
double Erfc(double x);

// ψ(x). Below 1E-05 the first two terms of its expansion at 0, −γ − 1/x.
double Digamma(double x);
// ln x − ψ(x), by the series alone from 8.5 up, which keeps its precision
// where the two terms nearly cancel.
double LnMinusDigamma(double x);
// 1/(2x) + 1/(12x²) − 1/(120x⁴) + 1/(252x⁶).
double LnMinusDigammaSeries(double x);
// LnMinusDigamma (x) with its first and second derivatives, 1/x − ψ'(x)
// and −1/x² − ψ''(x), taken of the same recurrence and series, so that a
// root search on a sum of these finds the root of that sum.
struct Derivatives {
    double value, slope, curvature;
};
Derivatives LnMinusDigammaWithDerivatives(double x);

// base ^ exponent: a negative base with a fractional exponent, or 0 to a
// negative power, is error 5; an overflow error 6.
inline double Power(double base, double exponent) {
    return mivo::CheckedPow(base, exponent);
}
inline double Square(double x) {
    return mivo::CheckedMul(x, x);
}
// a when a < b (a > b for MaxDbl), else b: equal values give b.
inline double MinDbl(double a, double b) {
    return a < b ? a : b;
}
inline double MaxDbl(double a, double b) {
    return a > b ? a : b;
}

// The decimal exponent n of x > 0, with the upper test x > 9 (not x ≥ 10):
// above 9 up to 90 gives 1, 1 up to 9 gives 0, below 1 down to 0.1 gives −1.
// x ≤ 0 or not finite has no exponent: error 6 (overflow), at once.
int16_t OrderOfMagnitude(double x);
