// Bootstrap refits of the recruitment-index model. Least squares refits the
// regression Y = (q·N1)·X1 + (-q)·X2 + (q·Lambda)·X3 on the pseudo
// observations; the log and gamma refits minimise over N1 and Lambda and
// profile q out as the fit does. Invalid or failed refits are made again,
// and the user is warned when they were many.
#include <cmath>

#include "Checked.h"
#include "UserBoxes.h"
#include "clsMIVOData.h"
#include "clsRecruitINdex.h"
#include "modMIVOGlobals.h"

namespace {
// Share of failed attempts above which the intervals are called unreliable.
constexpr float kFailureWarningPercent = 10.0f;
}  // namespace

void clsRecruitINdex::CopyBStrapsToWorkEsts(int16_t b) {
    WorkEsts.N1 = StoredBS(kRowN, b);
    WorkEsts.q = StoredBS(kRowq, b);
    WorkEsts.Lambda = StoredBS(kRowLambda, b);
}

bool clsRecruitINdex::BootstrapRefit(BootKind kind, int16_t b) {
    switch (kind) {
        case BootKind::LeastSquares: {
            mivo::Array1<double> P;
            RegressPseudoData(P);
            // A slope of 0 leaves N1 and Lambda undefined, and one near 0
            // puts them beyond the Single range: an invalid replicate.
            const float q = mivo::CheckedSingle(-P(2));
            if (q == 0.0f) return false;
            const double N1d = P(1) / q, Lambdad = P(3) / q;
            if (!StorableEstimate(N1d) || !StorableEstimate(Lambdad)) return false;
            const float N1 = static_cast<float>(N1d), Lambda = static_cast<float>(Lambdad);
            if (q < 0.0f || N1 < 0.0f || Lambda < 0.0f) return false;
            StoreBS(kRowN, b, N1);
            StoreBS(kRowq, b, q);
            StoreBS(kRowLambda, b, Lambda);
            return true;
        }
        case BootKind::Log:
        case BootKind::Gamma: {
            if (kind == BootKind::Gamma) {
                WorkEsts = FinalEstRec;
                Gam().ResumeFinal();
            }
            const double N10 = FinalEstRec.N1.value_or(0.0);
            const double L0 = FinalEstRec.Lambda.value_or(0.0);
            // A parameter held fixed keeps its start in every vertex.
            double p[2] = {0.0, 0.0};
            if (!RefitByMinimiser(
                    2, {N10, L0},
                    {Fixed1_ ? N10 : N10 * kSimplexSpread, Fixed2_ ? L0 : L0 * kSimplexSpread},
                    true, p))
                return false;
            const double N1 = p[0], Lambda = p[1];
            double q = 0.0;
            if (kind == BootKind::Log) {
                q = LnFitComputeQ();
                WorkEsts.q = q;
            } else {
                q = mivo::CheckedSingle(mivo::CheckedDiv(Gam().Shape(), Gam().Rate()));
            }
            if (q < 0.0) return false;
            StoreBS(kRowN, b, N1);
            StoreBS(kRowq, b, q);
            StoreBS(kRowLambda, b, Lambda);
            return true;
        }
    }
    return false;
}

void clsRecruitINdex::AfterBootstrapReplicates(int32_t failures) {
    const float pct =
        static_cast<float>(failures) * 100.0f / static_cast<float>(NumBootStraps_ + failures);
    if (!(pct > kFailureWarningPercent)) return;
    mivo::Services::MessageBox().Show(
        "Warning!  " + std::to_string(std::lround(pct)) +
            "% of the bootstrap fits failed to converge or they produced invalid estimates.  "
            "The estimated confidence intervals are likely to be unreliable. ",
        mivo::vbOKOnly | mivo::vbExclamation, mivo::kProgramTitle, "", 0);
}
