#include "modGcf.h"

#include <cmath>

#include "Checked.h"
#include "MainThreadCalls.h"
#include "PELK_Error.h"
#include "modGammLn.h"

namespace {

constexpr int kMaxSteps = 100;
constexpr double kRelTol = 3E-07;
// Below e^-100 the result is taken as 0.
constexpr double kUnderflowExponent = -100.0;

bool gErrorShown = false;

const PELK_Error& Reporter() {
    static const PELK_Error err;
    return err;
}

}  // namespace

void ResetGCFErrorDisplay() {
    gErrorShown = false;
}

void GCF(double a, double x, double& gammcf, double& gln) {
    try {
        gln = GammLn(a);
        double gold = 0.0, g = 0.0;
        double a0 = 1.0, a1 = x, b0 = 0.0, b1 = 1.0, fac = 1.0;
        for (int n = 1; n <= kMaxSteps; ++n) {
            const double an = static_cast<float>(n);
            const double ana = an - a;
            a0 = (a1 + a0 * ana) * fac;
            b0 = (b1 + b0 * ana) * fac;
            const double anf = fac * an;
            a1 = mivo::Checked(x * a0 + anf * a1);
            b1 = mivo::Checked(x * b0 + anf * b1);
            if (a1 != 0.0) {
                fac = 1.0 / a1;
                g = b1 * fac;
                if (std::fabs(mivo::CheckedDiv(g - gold, g)) < kRelTol) break;
                gold = g;
            }
        }
        const double e = -x + a * mivo::CheckedLog(x) - gln;
        gammcf = (e < kUnderflowExponent) ? 0.0 : mivo::Checked(mivo::CheckedExp(e) * g);
    } catch (...) {
        mivo::AppError err = mivo::CurrentError();
        // The title is the error's source; name this routine where the
        // fault carried none, so the box and the log say where it was.
        if (err.Source().empty()) err = mivo::AppError(err.Number(), "GCF", err.Description());
        // Whether this is the run's first box is the main thread's to decide.
        mivo::OnMainThread([err]() mutable {
            const bool show = !gErrorShown;
            gErrorShown = true;
            Reporter().HandleError(err, std::nullopt, show, true);
        });
    }
}
