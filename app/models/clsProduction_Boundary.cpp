// Whether the final estimates of a production fit lie on a boundary of what
// the search considers rather than at a minimum its data place.
//
// No better than without production. The search has no positive lower
// bound on r: it follows r down towards 0 (TrialAt refuses r <= 0 alone),
// as far as r0 = NoGrowthR(), where the stock has as good as no production.
// A fit whose data hardly show growth may end anywhere from r 1E-21 to 1E-3
// and more, at a K many times the stock's, while the best fit with r at r0
// and K free lies within a likelihood unit of it. Held at the fitted K, r0
// can be tens of units worse, so the same data were judged apart under one
// error model and another: the comparison is with the lowest criterion
// over K at r0 (q profiled out), a likelihood-ratio test at 5 %. The share
// of its catches the stock produced does not enter: the sentence says only
// that the data cannot tell, which holds wherever r lies. With K held by
// the user, the comparison is at the held K, the model the user chose.
//
// At the crash edge: B(t) < 0 for some t at K⁻, the Single next below K,
// or at r⁺, the Single next above r, with the other estimates as they are
// (q moves the trajectory where catches are made from the effort).
//
// Both are worked out from the final estimates and the data alone, so a fit
// reloaded from the fit log answers as it did when it was made.
#include <cmath>
#include <limits>
#include <optional>

#include "Checked.h"
#include "ProductionSearch.h"
#include "QuietErrors.h"
#include "clsMIVOData.h"
#include "clsProduction.h"

namespace {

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

bool clsProduction::NoProductionFitsAsWell() {
    // The least-squares criterion weighs the periods as the fit did (a
    // reloaded fit may not have the weights yet).
    if (Errors().LeastSquares()) {
        const int32_t na = objDataSet->NAPoints();
        if (Reg().Wt.UBound() != na) Reg().Wt.Resize(na, 0.0);
        SetLSQWeights();
    }
    const EstimateSet& fin = FinalEstRec;
    const double atFit = CriterionFromFit(fin.K, fin.r);
    if (!(atFit < kPenaltyInfeasible)) return false;
    ProductionSearch search(*this, {});
    const double r0 = search.NoGrowthR();
    double atLimit = atFit;
    if (Fixed1_) {
        if (fin.r > r0) atLimit = CriterionFromFit(fin.K, r0);
    } else {
        const std::optional<ProductionSearch::Point> lowest = search.LowestWithoutGrowth();
        if (!lowest) return false;
        atLimit = lowest->value;
    }
    if (!(atLimit < kPenaltyInfeasible)) return false;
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
        b.noProductionFitsAsWell = !Fixed2_ && NoProductionFitsAsWell();
    } catch (...) {
        // Estimates whose neighbours cannot be evaluated are said to lie on
        // no boundary; the fit itself stands.
    }
    return b;
}
