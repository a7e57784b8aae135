// Bootstrap refits of the no-recruitment model. Least squares refits the
// regression Y = (q·N1)·X1 + (-q)·X2 on the pseudo observations; the log
// and gamma refits minimise over N1 and profile q out as the fit does.
#include "Checked.h"
#include "clsBootStrap.h"
#include "clsSingleCohort.h"

namespace {
// Second vertex of the log refit's simplex: a third of the fitted N1.
constexpr double kLogRefitSpread = 1.0 / 3.0;
}  // namespace

void clsSingleCohort::CopyBStrapsToWorkEsts(int16_t b) {
    WorkEsts.N1 = StoredBS(kRowN, b);
    WorkEsts.q = StoredBS(kRowq, b);
}

void clsSingleCohort::BeforeBootstrapReplicates(BootKind kind) {
    // The refit objectives reject an N1 below the smallest surviving stock,
    // which a reloaded fit has not computed: it is found below the fitted N1.
    if (kind == BootKind::LeastSquares || MinPop_ > 0.0f) return;
    MinPop_ = BisectMinPop(FinalEstRec.N1, kMinPopSteps, [&](double N1) { WorkEsts.N1 = N1; });
    WorkEsts = FinalEstRec;
    CalcPopTraj();
}

bool clsSingleCohort::BootstrapRefit(BootKind kind, int16_t b) {
    const double N10 = FinalEstRec.N1;
    switch (kind) {
        case BootKind::LeastSquares: {
            mivo::Array1<double> P;
            RegressPseudoData(P);
            // q = -P2 must be positive; a replicate without, or one whose
            // N1 = -P1/P2 lies beyond the Single range (a slope near 0), is
            // kept with markers.
            const double N1 = P(2) < 0.0 ? -P(1) / P(2) : 0.0;
            if (P(2) < 0.0 && StorableEstimate(N1)) {
                StoreBS(kRowq, b, -P(2));
                StoreBS(kRowN, b, N1);
            } else {
                StoreBS(kRowq, b, 0.0);
                StoreBS(kRowN, b, kPenaltyInfeasible);
            }
            return true;
        }
        case BootKind::Log:
        case BootKind::Gamma: {
            const double spread = kind == BootKind::Log ? kLogRefitSpread : kSimplexSpread;
            double p[2] = {0.0, 0.0};
            if (!RefitByMinimiser(1, {N10, 0.0}, {N10 * spread, 0.0}, false, p)) return false;
            WorkEsts.N1 = p[0];
            StoreBS(kRowN, b, p[0]);
            StoreBS(kRowq, b,
                    kind == BootKind::Log ? LnFitComputeQ()
                                          : mivo::CheckedDiv(Gam().Shape(), Gam().Rate()));
            return true;
        }
    }
    return false;
}
