#include "modGammLn.h"

#include <cmath>

#include "Checked.h"

namespace {
// The coefficients keep exactly the digits the program has always used.
constexpr double kCoef[6] = {76.18009173,  -86.50532033,    24.01409822,
                             -1.231739516, 0.120858003E-02, -0.536382E-05};
constexpr double kSqrtTwoPi = 2.50662827465;
// The series divides by xx formed again as (xx - 1) + 1, which is off by up
// to 1.1E-16: below 1E-6 that costs more than the series' own error, and
// below 1.1E-16 xx comes back as 0 and the division fails (a gamma shape
// times a small expected catch gets there). Below it the exact recurrence
// ln Γ(xx) = ln Γ(xx + 1) - ln xx takes over.
constexpr double kRecurrenceBelow = 1e-6;
}  // namespace

double GammLn(double xx) {
    if (xx > 0.0 && xx < kRecurrenceBelow) return mivo::Checked(GammLn(xx + 1.0) - std::log(xx));
    double x = xx - 1.0;
    double t = x + 5.5;
    t = (x + 0.5) * mivo::CheckedLog(t) - t;
    double ser = 1.0;
    for (double c : kCoef) {
        x += 1.0;
        ser += mivo::CheckedDiv(c, x);
    }
    return mivo::Checked(t + mivo::CheckedLog(kSqrtTwoPi * ser));
}
