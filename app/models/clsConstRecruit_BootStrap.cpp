// Bootstrap refits of the constant-recruitment model. Least squares refits
// the regression Y = (q·K)·X1 + (-q)·X2 on the pseudo observations; the log
// and gamma refits minimise over K and profile q out as the fit does. Every
// replicate also stores the replacement yield of its trajectory.
#include <cmath>

#include "Checked.h"
#include "clsConstRecruit.h"
#include "clsMIVOData.h"

void clsConstRecruit::CopyBStrapsToWorkEsts(int16_t b) {
    WorkEsts.K = StoredBS(kRowK, b);
    WorkEsts.q = StoredBS(kRowq, b);
}

double clsConstRecruit::ReplacementYield(double K) const {
    const double M = Mort_;
    const float Nend = Per().Nt(objDataSet->NDPoints());
    return std::exp(M / 2.0) * (1.0 - std::exp(-M)) * (K - Nend);
}

void clsConstRecruit::BeforeBootstrapReplicates(BootKind kind) {
    // The refit objectives reject a K below the smallest surviving stock,
    // which a reloaded fit has not computed: it is found below the fitted K.
    if (kind == BootKind::LeastSquares || MinPop_ > 0.0f) return;
    MinPop_ =
        BisectMinPop(FinalEstRec.K, kMinPopStepsUntilPrecise, [&](double K) { WorkEsts.K = K; });
    WorkEsts = FinalEstRec;
    CalcPopTraj();
}

bool clsConstRecruit::BootstrapRefit(BootKind kind, int16_t b) {
    const double K0 = FinalEstRec.K;
    switch (kind) {
        case BootKind::LeastSquares: {
            mivo::Array1<double> P;
            RegressPseudoData(P);
            // A slope of 0, a negative q or a K <= 0 is kept with markers, as
            // is a K beyond the Single range (a slope near 0).
            const float q = mivo::CheckedSingle(-P(2));
            const double Kd = q != 0.0f ? P(1) / q : 0.0;
            const float K = StorableEstimate(Kd) ? static_cast<float>(Kd) : 0.0f;
            if (q <= 0.0f || K <= 0.0f) {
                StoreBS(kRowK, b, kPenaltyInfeasible);
                StoreBS(kRowq, b, 0.0);
                StoreBS(kRowReplacementYield, b, 0.0);
                return true;
            }
            WorkEsts.q = q;
            WorkEsts.K = K;
            CalcPopTraj();
            StoreBS(kRowK, b, K);
            StoreBS(kRowq, b, q);
            StoreBS(kRowReplacementYield, b, ReplacementYield(K));
            return true;
        }
        case BootKind::Log:
        case BootKind::Gamma: {
            double p[2] = {0.0, 0.0};
            if (!RefitByMinimiser(1, {K0, 0.0}, {K0 * kSimplexSpread, 0.0}, true, p)) return false;
            const double K = p[0];
            WorkEsts.K = K;
            const double q =
                kind == BootKind::Log
                    ? LnFitComputeQ()
                    : mivo::CheckedSingle(mivo::CheckedDiv(Gam().Shape(), Gam().Rate()));
            StoreBS(kRowK, b, K);
            StoreBS(kRowq, b, q);
            StoreBS(kRowReplacementYield, b, ReplacementYield(K));
            return true;
        }
    }
    return false;
}
