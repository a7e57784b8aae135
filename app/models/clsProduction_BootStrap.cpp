// Bootstrap refits of the production models: every error model refits K and
// r by the minimiser on the pseudo-catches and profiles q out as the fit
// does. A refit whose q comes out negative is kept with the markers
// K = 3.4E+38, q = 0, r = 0.
#include <cmath>
#include <optional>

#include "Checked.h"
#include "ProductionSearch.h"
#include "clsMIVOData.h"
#include "clsProduction.h"
#include "modMIVOGlobals.h"

namespace {
// Spread of the second vertex in r of the log and gamma refits: the fitted
// r plus this.
constexpr double kRefitRSpread = 0.5;
// A refit whose K and r lie within this share of the fit's (the simplex's
// parameter test) has not moved from its start.
constexpr double kStayedShare = 1e-4;
}  // namespace

void clsProduction::CopyBStrapsToWorkEsts(int16_t b) {
    WorkEsts.K = StoredBS(kRowK, b);
    WorkEsts.q = StoredBS(kRowq, b);
    WorkEsts.r = StoredBS(kRowr, b);
}

void clsProduction::BeforeBootstrapReplicates(BootKind kind) {
    // The least-squares objective weighs each period by Reg().Wt, as in the fit
    // (a reloaded fit may not have them).
    if (kind != BootKind::LeastSquares) return;
    const int32_t na = objDataSet->NAPoints();
    if (Reg().Wt.UBound() != na) Reg().Wt.Resize(na, 0.0);
    SetLSQWeights();
}

void clsProduction::StoreProductionReplicate(int16_t b, double K, double q, double r) {
    const int32_t nd = objDataSet->NDPoints();
    StoreBS(kRowK, b, K);
    StoreBS(kRowq, b, q);
    StoreBS(kRowr, b, r);
    StoreBS(kRowMSY, b, CalcMSY(WorkEsts));
    StoreBS(kRowReplacementYield, b, ProductionFunction(Per().Nt(nd - Lag)));
}

bool clsProduction::BootstrapRefit(BootKind kind, int16_t b) {
    if (kind == BootKind::Gamma) {
        Gam().ResumeFinal();
    }
    const double K0 = FinalEstRec.K, r0 = FinalEstRec.r;
    const double rSecond =
        kind == BootKind::LeastSquares ? r0 * kSimplexSpread : r0 + kRefitRSpread;
    // A parameter held fixed keeps its start in every vertex.
    const double start[2] = {K0, r0};
    const double second[2] = {Fixed1_ ? K0 : K0 * kSimplexSpread, Fixed2_ ? r0 : rSecond};
    double p[2] = {0.0, 0.0};
    double value = 0.0;
    if (!RefitByMinimiser(2, start, second, false, p, true, &value)) return false;
    // On a long series the fit may lie in a valley far narrower than the
    // simplex (next to the edge where the stock just survives the catches,
    // for one): a refit started there settles next to it, whatever its own
    // data say. There the refit goes on along the valley, as the fit did.
    if (!Fixed1_ && !Fixed2_) {
        // A refit that came to rest where it started, next to the fit, has
        // not searched: in a narrow valley the first simplex collapses onto
        // its start.
        const bool stayed =
            std::fabs(p[0] - K0) <= kStayedShare * K0 && std::fabs(p[1] - r0) <= kStayedShare * r0;
        std::optional<ValleyPoint> v = ProductionSearch(*this, {}).RefitOnwards(
            RefitSimplex(2, start, second, true), p, value, stayed);
        if (v) {
            p[0] = v->K;
            p[1] = v->r;
            if (!RefitPointHolds(2, p, v->value)) return false;
        } else {
            // q, the gamma pair and the trajectory must be the point's, not
            // those of the last trial after it.
            Criterion(p[0], p[1]);
        }
    }
    const double K = p[0], r = p[1];
    double q = 0.0;
    switch (kind) {
        case BootKind::LeastSquares:
            q = Q_.value_or(0.0);
            break;
        case BootKind::Log:
            q = LnFitComputeQ();
            break;
        case BootKind::Gamma:
            q = mivo::CheckedDiv(Gam().Shape(), Gam().Rate());
            break;
    }
    if (q < 0.0) {
        // The least-squares markers also replace the working estimates, so
        // MSY and replacement yield are those of r = 0: both 0, without a
        // trajectory at K = 3.4E+38. The log and gamma refits keep K and r.
        if (kind == BootKind::LeastSquares) {
            WorkEsts.K = kPenaltyOutOfRange;
            WorkEsts.q = 0.0;
            WorkEsts.r = 0.0;
            StoreBS(kRowK, b, kPenaltyOutOfRange);
            StoreBS(kRowq, b, 0.0);
            StoreBS(kRowr, b, 0.0);
            StoreBS(kRowMSY, b, 0.0);
            StoreBS(kRowReplacementYield, b, 0.0);
            return true;
        }
        WorkEsts.K = K;
        WorkEsts.q = q;
        WorkEsts.r = r;
        CalcPopTraj();
        StoreProductionReplicate(b, kPenaltyOutOfRange, 0.0, 0.0);
        return true;
    }
    WorkEsts.K = K;
    WorkEsts.q = q;
    WorkEsts.r = r;
    CalcPopTraj();
    StoreProductionReplicate(b, K, q, r);
    return true;
}
