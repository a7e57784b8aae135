#include "modGammLn.h"

#include "Checked.h"

namespace {
// The coefficients keep exactly the digits the program has always used.
constexpr double kCoef[6] = {76.18009173,  -86.50532033,    24.01409822,
                             -1.231739516, 0.120858003E-02, -0.536382E-05};
constexpr double kSqrtTwoPi = 2.50662827465;
}  // namespace

double GammLn(double xx) {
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
