#pragma once
// Floating-point operations that raise where the old runtime raised, so no
// infinity or NaN ever reaches a result, a grid or a file.
#include <cmath>
#include <cstdint>
#include <limits>

#include "AppError.h"

namespace mivo {

// Error 6 when x is not finite.
inline double Checked(double x) {
    if (!std::isfinite(x)) Raise(rt::Overflow, "");
    return x;
}

// a / b: division by zero is error 11, except 0 / 0 which is error 6.
inline double CheckedDiv(double a, double b) {
    if (b == 0.0) Raise(a == 0.0 ? rt::Overflow : rt::DivisionByZero, "");
    return Checked(a / b);
}

inline double CheckedMul(double a, double b) {
    return Checked(a * b);
}
inline double CheckedAdd(double a, double b) {
    return Checked(a + b);
}
inline double CheckedSub(double a, double b) {
    return Checked(a - b);
}

// Log of x <= 0 is error 5.
inline double CheckedLog(double x) {
    if (!(x > 0.0)) Raise(rt::InvalidCall, "");
    return Checked(std::log(x));
}

// Square root of a negative number is error 5.
inline double CheckedSqrt(double x) {
    if (!(x >= 0.0)) Raise(rt::InvalidCall, "");
    return std::sqrt(x);
}

// Exp that overflows is error 6.
inline double CheckedExp(double x) {
    return Checked(std::exp(x));
}

// a ^ b with the old runtime's failures: 0 ^ negative is error 5 (it raised
// "Invalid procedure call"), a negative base with a fractional power is error 5,
// overflow is error 6.
inline double CheckedPow(double a, double b) {
    if (a == 0.0 && b < 0.0) Raise(rt::InvalidCall, "");
    if (a < 0.0 && b != std::floor(b)) Raise(rt::InvalidCall, "");
    return Checked(std::pow(a, b));
}

// The error the helpers above raise where a logarithm, root or power has no
// real value: error 5 with no source and its classic text (CurrentError
// gives exceptions of unknown type another text).
inline bool IsDomainFault(const AppError& e) {
    return e.Number() == rt::InvalidCall && e.Source().empty() &&
           e.Description() == RuntimeErrorText(rt::InvalidCall);
}

// Double to Single: a value outside the Single range is error 6.
inline float CheckedSingle(double x) {
    if (std::isnan(x) || std::fabs(x) > static_cast<double>(std::numeric_limits<float>::max()))
        Raise(rt::Overflow, "");
    return static_cast<float>(x);
}

}  // namespace mivo
