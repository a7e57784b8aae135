// Whether the final estimates of a production fit lie on a boundary of what
// the search considers rather than at a minimum its data place.
//
// r at its lower limit. The search has no positive lower bound on r: it
// follows r down towards 0 (TrialAt refuses r <= 0 alone), as far as
// r0 = NoGrowthR(), where the stock has as good as no production. Fits of
// a stock that grew nothing end anywhere from r 1E-21 to 1E-4 and more: on
// the slope down to r0, where the criterion flattens in ln r (the simplex's
// scale), or at a minimum a hair above it. So r is judged by what it does,
// not by its size (which also depends on the length of a period). r is at
// its limit when both hold:
//   - the stock's surplus production over the series, ΣP = B(n+1) - B(1)
//     + ΣC, is at most kNoProductionShare of its catches ΣC: the catches
//     came out of the stock it started with;
//   - the data do not tell the fit from one without production: the
//     criterion at (K, r0), q profiled out, lies less than kNoProductionExcess
//     log-likelihood units above the criterion at (K, r).
// Fits of slow stocks (r 0.015 to 0.1 a period) produce a sixth to two
// thirds of their catches; where their data determine r the criterion rises
// by 5 units and more towards r0, and where they hardly do (a stock fished
// lightly) the share alone tells them. A fit at r 1E-4 of a stock that grew
// nothing produces 0.6 % of its catches and rises by 0.02.
//
// At the crash edge: B(t) < 0 for some t at K⁻, the Single next below K,
// or at r⁺, the Single next above r, with the other estimates as they are
// (q moves the trajectory where catches are made from the effort).
//
// Both are worked out from the final estimates and the data alone, so a fit
// reloaded from the fit log answers as it did when it was made.
#include <cmath>
#include <limits>

#include "Checked.h"
#include "ProductionSearch.h"
#include "QuietErrors.h"
#include "clsMIVOData.h"
#include "clsProduction.h"

namespace {

// At most this share of the catches may be the stock's own production.
constexpr double kNoProductionShare = 0.1;
// Half the 95 % point of χ² with one degree of freedom (3.84): the
// likelihood-ratio test at 5 % does not reject a stock without production.
constexpr double kNoProductionExcess = 1.92;

}  // namespace

bool clsProduction::CrashesAt(double K, double r) {
    WorkEsts = FinalEstRec;
    WorkEsts.K = K;
    WorkEsts.r = r;
    CalcPopTraj();
    return PopCrashed_;
}

double clsProduction::CriterionFromFit(double K, double r) {
    const bool gamma = Errors().Gamma();
    if (gamma) Gam().ResumeFinal();
    double v = Criterion(K, r);
    if (gamma && Gam().Failed() && !PopCrashed_) {
        SetGammaMomentStart();
        v = Criterion(K, r);
    }
    return v;
}

bool clsProduction::ProducesLittle() {
    WorkEsts = FinalEstRec;
    CalcPopTraj();
    if (PopCrashed_) return false;
    const int32_t nd = objDataSet->NDPoints();
    double caught = 0.0;
    for (int32_t t = 1; t < nd; ++t) caught += Per().ObsTCatchRef(t);
    if (!(caught > 0.0)) return false;
    const double produced = static_cast<double>(Per().Nt(nd)) - Per().Nt(1) + caught;
    return produced <= kNoProductionShare * caught;
}

bool clsProduction::NoProductionFitsAsWell() {
    // The least-squares criterion weighs the periods as the fit did (a
    // reloaded fit may not have the weights yet).
    if (Errors().LeastSquares()) {
        const int32_t na = objDataSet->NAPoints();
        if (Reg().Wt.UBound() != na) Reg().Wt.Resize(na, 0.0);
        SetLSQWeights();
    }
    const EstimateSet& fin = FinalEstRec;
    const double r0 = ProductionSearch(*this, {}).NoGrowthR();
    const double atFit = CriterionFromFit(fin.K, fin.r);
    const double atLimit = fin.r <= r0 ? atFit : CriterionFromFit(fin.K, r0);
    if (!(atFit < kPenaltyInfeasible) || !(atLimit < kPenaltyInfeasible)) return false;
    const auto n = static_cast<int32_t>(ToggledPeriods().size());
    return Errors().LikelihoodExcess(atLimit, atFit, n) < kNoProductionExcess;
}

FitBoundary clsProduction::EstimatesOnBoundary() {
    FitBoundary b;
    const EstimateSet& fin = FinalEstRec;
    if (!objDataSet || !(fin.K > 0.0) || !(fin.r > 0.0)) return b;
    // The evaluations below move q, the gamma pair, the least-squares work
    // vectors and the trajectory: all are put back, however they end, and
    // nothing they meet is shown.
    QuietErrors quiet;
    struct PutBack {
        clsProduction& m;
        const WorkStart kept;
        ~PutBack() {
            m.RestoreWorkStart(kept);
            m.WorkEsts = m.FinalEstRec;
            try {
                m.CalcPopTraj();
            } catch (...) {  // the fit's own trajectory, computed before
            }
        }
    } putBack{*this, TakeWorkStart(true)};
    PlotEvaluations_ = false;
    try {
        const float K = mivo::CheckedSingle(fin.K), r = mivo::CheckedSingle(fin.r);
        b.atCrashEdge = CrashesAt(std::nextafter(K, 0.0f), fin.r) ||
                        CrashesAt(fin.K, std::nextafter(r, std::numeric_limits<float>::max()));
        // A growth rate the user held fixed is no estimate of the data's.
        b.rAtLowerLimit = !Fixed2_ && ProducesLittle() && NoProductionFitsAsWell();
    } catch (...) {
        // Estimates whose neighbours cannot be evaluated are said to lie on
        // no boundary; the fit itself stands.
    }
    return b;
}
