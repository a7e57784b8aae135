/*
 * Sums the series for P(a, x) term by term, then scales it with GammLn's result.
 */
#include "modGSer.h"

#include <cmath>

#include "Checked.h"
#include "ErrorNumbers.h"
#include "modGammLn.h"

namespace {
constexpr int kMaxTerms = 100;
constexpr double kRelTol = 3E-07;
const char* const kSource = "GSER";
}  // namespace

void GSER(double& gamser, double a, double x, double& gln) {
    // Set before x is examined, so gln is valid even when a later step raises.
    gln = GammLn(a);
    if (x <= 0.0) {
        // x is a catch times the gamma rate: its only use.
        if (x < 0.0)
            mivo::Raise(mivo::rt::InvalidCall, kSource,
                        "A catch below zero has no probability under the gamma error model.");
        gamser = 0.0;
        return;
    }
    double ap = a;
    double sum = mivo::CheckedDiv(1.0, a);
    double del = sum;
    bool converged = false;
    for (int n = 1; n <= kMaxTerms; ++n) {
        ap += 1.0;
        // Each term is the last times x / (a + n): for a = 1 and x = 1 they run 1, 0.5, 0.1667 and
        // sum to about 1.71828.
        del = del * x / ap;
        sum += del;
        if (std::fabs(del) < std::fabs(sum) * kRelTol) {
            converged = true;
            break;
        }
    }
    // Adding the logarithms first avoids forming x^a and Γ(a), which can overflow separately. In
    // the example 1.71828 * exp(-1) gives 0.632.
    gamser = mivo::Checked(sum * mivo::CheckedExp(-x + a * mivo::CheckedLog(x) - gln));
    if (!converged) mivo::Raise(ERR_GENERAL, kSource, "Incomplete gamma series did not converge.");
}
