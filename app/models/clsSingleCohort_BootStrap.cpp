// Bootstrap refits of the no-recruitment model. Least squares refits the
// regression Y = (q·N1)·X1 + (-q)·X2 on the pseudo observations; the log
// and gamma refits minimise over N1 and profile q out as the fit does.
#include "Checked.h"
#include "clsBootStrap.h"
#include "clsNelMead.h"
#include "clsSingleCohort.h"

namespace {
// Second vertex of the log refit's simplex: a third of the fitted N1.
constexpr double kLogRefitSpread = 1.0 / 3.0;
}  // namespace

void clsSingleCohort::CopyBStrapsToWorkEsts(int16_t b) {
    WorkEsts.N1 = StoredBS(kRowN, b);
    WorkEsts.q = StoredBS(kRowq, b);
}

bool clsSingleCohort::BootstrapRefit(BootKind kind, int16_t b) {
    const double N10 = FinalEstRec.N1;
    switch (kind) {
        case BootKind::LeastSquares: {
            mivo::Array1<double> P;
            RegressPseudoData(P);
            // q = -P2 must be positive; a replicate without is kept with markers.
            if (P(2) < 0.0) {
                StoreBS(kRowq, b, -P(2));
                StoreBS(kRowN, b, -P(1) / P(2));
            } else {
                StoreBS(kRowq, b, 0.0);
                StoreBS(kRowN, b, kPenaltyInfeasible);
            }
            return true;
        }
        case BootKind::Log: {
            std::unique_ptr<clsNelMead> nm = NewRefitMinimiser(1);
            nm->SetParameter(1, N10, N10 * kLogRefitSpread, 0.0, kMaxStock);
            ValidEvalSeen_ = false;
            nm->Minimise();
            if (!nm->MinOK() || !ValidEvalSeen_) return false;
            // q must belong to the returned N1, not to the simplex's last trial.
            const double N1 = nm->Parameter(1);
            if (MinLogFunction(N1, 0.0) >= kPenaltyInfeasible) return false;
            StoreBS(kRowN, b, N1);
            StoreBS(kRowq, b, LnFitComputeQ());
            return true;
        }
        case BootKind::Gamma: {
            std::unique_ptr<clsNelMead> nm = NewRefitMinimiser(1);
            nm->SetParameter(1, N10, N10 * kSimplexSpread, 0.0, kMaxStock);
            ValidEvalSeen_ = false;
            nm->Minimise();
            if (!nm->MinOK() || !ValidEvalSeen_) return false;
            const double N1 = nm->Parameter(1);
            if (MinGammaFunction(N1, 0.0) >= kPenaltyInfeasible) return false;
            WorkEsts.N1 = N1;
            StoreBS(kRowN, b, N1);
            StoreBS(kRowq, b, mivo::CheckedDiv(GammaShape_, GammaRate_));
            return true;
        }
    }
    return false;
}
