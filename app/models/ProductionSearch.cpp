#include "ProductionSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "Checked.h"
#include "LineMinimum.h"
#include "modMIVOGlobals.h"

namespace {

constexpr double kPenaltyInfeasible = clsModelBase::kPenaltyInfeasible;
constexpr double kPenaltyOutOfRange = clsModelBase::kPenaltyOutOfRange;
constexpr double kMaxStock = clsModelBase::kMaxStock;

// Growth rates of the three starts.
constexpr double kStartRs[3] = {0.1, 0.5, 2.0};
// Spread of the second vertex in r of a start: the start plus this.
constexpr double kRSpread = 0.5;
// The second vertex of the simplex that carries a point on to rest: the
// point moved by this factor in each free parameter.
constexpr double kRestSpread = 1.1;
// Iterations of a start's run: enough for a start in the basin of the
// minimum to come near it; a start that runs off towards an ever larger
// stock is not followed further, and the lowest start is carried on to
// rest with the full count.
constexpr int32_t kStartIts = 60;

// The profile along K. Its growth rates run from a millionth of the largest
// up to it; the crash edge is found to about 1E-15 of itself (a few
// roundings of a double) by regula falsi on the stock's depth in ln r (from
// a bracket kEdgeBracket about the last K's edge where that holds it), and
// the valley beside it is searched in ln(r - edge) from 1E-12 of the edge
// up, and at 1E-15 of it, where a path that only just survives may fit
// best: a scan whose steps grow from
// kAcrossFirstStep by kAcrossGrowth to kAcrossScanStep, then line searches
// from its lowest kAcrossRefined minima. Where the stock survives at the
// smallest r there is no edge, and ln r itself is searched.
constexpr double kLeastR = 1e-6;
constexpr double kEdgePrecision = 1e-13;
constexpr double kEdgeBracket = 1.01;
constexpr int32_t kEdgeSteps = 200;
constexpr double kNearestScan = 1e-12, kNearestEdge = 1e-15;
// Where a refit looks for a stock without growth: r this share of the
// largest.
constexpr double kNoGrowthShare = 1e-18;
constexpr double kAcrossFirstStep = 0.6, kAcrossGrowth = 1.5, kAcrossScanStep = 4.0;
constexpr size_t kAcrossRefined = 2;
constexpr mivo::minimum::LineSearch kAcrossEdge{0.3, 1e-2, 60, kPenaltyInfeasible};
constexpr mivo::minimum::LineSearch kAcrossWarm{0.1, 1e-2, 60, kPenaltyInfeasible};
// With r held, K alone is searched, over the profile's span, to a
// thousandth of ln(K - edge).
constexpr mivo::minimum::LineSearch kAlongHeld{0.05, 1e-3, 60, kPenaltyInfeasible};
// The profile's K: from the smallest that survives the catches at the
// largest r, steps of kAlongStep in ln K over kNearSpan, then steps of
// kFarStep up to kAlongSpan, where the stock is barely touched and the
// profile flattens; its lowest points refined by a line search in ln K.
constexpr double kAlongStep = 0.25;
constexpr double kEdgeStep = 0.08;
constexpr double kLongSeries = 100.0;
constexpr double kMostEdgeNodes = 30.0;
constexpr double kNearSpan = 4.6;  // ln 100
constexpr double kFarStep = 0.6;
constexpr double kLeastKShare = 0.01;
constexpr int32_t kKDoublings = 99;
constexpr double kAlongSpan = 6.9;  // ln 10^3
constexpr mivo::minimum::LineSearch kAlongProfile{0.05, 1e-3, 60, kPenaltyInfeasible};
// Along the edge, to a hundredth of ln K: enough to land in a dip of the
// criterion there, from which the valley beside the edge is searched.
constexpr mivo::minimum::LineSearch kAlongEdge{0.05, 1e-2, 60, kPenaltyInfeasible};
// Along K where the stock has no growth, for a refit.
constexpr mivo::minimum::LineSearch kAlongNoGrowth{0.1, 1e-4, 60, kPenaltyInfeasible};
// The profile's local minima refined: the lowest few.
constexpr size_t kRefinedMinima = 2;
// The second is refined where it lies within this many log-likelihood units
// of the first refined: closer, refinement may still put it lower.
constexpr double kSecondMinimumMargin = 2.0;

// The walk along the valley after the starts: on long series the minimum
// lies next to the edge where the stock crashes, in a valley a few parts in
// 1E5 of r wide that runs with K·r nearly constant; ln r moves about
// kValleySlope times as far as ln K along it. Its steps and tolerances are
// in ln r across the valley (a Single r is good to about 1E-7 of itself)
// and in ln K along it. It finds a lower point where it goes lower by more
// than kValleyFall of the criterion (as a restart's fall counts).
constexpr double kValleySlope = 1.1;
constexpr double kValleyFall = 1e-6;
constexpr double kValleyFallUnits = 1e-4;
// No r above this is tried along the valley: a walk across it from a K at
// which no r survives would otherwise climb until the trajectory overflows.
constexpr double kMostValleyR = 100.0;
// The scan along the valley: steps of ln K, and how many each way (K from a
// 36th to 36 times the best point's), each the lowest over r to a coarse
// tolerance: enough to tell a second valley in the oscillating range, which
// the profile leaves alone.
constexpr double kScanStep = 0.4;
constexpr int32_t kScanSteps = 9;
constexpr mivo::minimum::LineSearch kScanAcross{1e-2, 1e-2, 60, kPenaltyInfeasible};
constexpr mivo::minimum::LineSearch kAcrossValley{1e-4, 1e-11, 60, kPenaltyInfeasible};
constexpr mivo::minimum::LineSearch kAlongValley{2e-3, 1e-5, 60, kPenaltyInfeasible};
// How close to the edge where the stock crashes a point at rest lies when
// the valley through it is narrower than a simplex, relative to r.
constexpr double kEdgeProbe = 1e-3;
// The second vertices of the simplexes that hop between the valleys of an
// oscillating stock's criterion, relative to the point, each both ways.
// At most kHopRounds rounds of them, each after one that went lower.
constexpr double kHopSpreads[] = {1.02, 1.05, 1.2, 1.5};
constexpr int32_t kHopRounds = 10;

// The reported K and r are Singles: the rounded pair, or one of its
// neighbours up to this many roundings away in K and in r, must lie within
// kSingleExcess log-likelihood units of the minimum found in double. That
// is a tenth of a standard error's worth of likelihood at most.
constexpr int32_t kSingleNeighboursK = 2, kSingleNeighboursR = 16;
// Where none of those comes that close: of the Singles of K up to this many
// roundings either way along the valley (5E-4 of K: the criterion rises
// along the floor by far less than kSingleExcess so near), the
// kValleyCandidates where the floor passes closest to a Single of r. The
// floor is measured kFloorStep of ln K either way, its lowest over ln r
// found to about a thousandth of a Single's rounding.
constexpr int32_t kValleyNeighbours = 8192;
constexpr size_t kValleyCandidates = 64;
constexpr double kFloorStep = 2e-4;
constexpr mivo::minimum::LineSearch kFloorInDouble{1e-9, 1e-13, 80, kPenaltyInfeasible};
constexpr double kSingleExcess = 1e-3;
// A variance criterion within this share of the catches' mean square (the
// log criterion: within this itself) of the minimum is a perfect fit's:
// Single data carry rounding of about 1E-7, whose square is 1E-14.
constexpr double kPerfectFitShare = 1e-12;
const char* const kNotDeterminedText =
    "The best fit found does not determine K and r to the digits a data set keeps: at its "
    "estimates rounded to those digits the fitted stock crashes or fits the catches clearly "
    "worse. No estimates are shown.";
// A held fit's refusal is the free fit's text naming the parameter held and
// only the other as searched, with advice. Where the digits refuse it, the
// held value, as the starting-values box shows it, may stand for a
// neighbouring Single of the one the user meant. Where the path does not
// resolve the stock, the held value's digits do not help: the lowest point
// along the line the held value draws is such a stock.
const char* const kHeldDigitsAdvice =
    " The held %s as shown carries only 7 significant digits and may stand for a neighbouring "
    "value a data set keeps: type all 9 significant digits of it, or leave %s free.";
const char* const kHeldPathAdvice =
    " The lowest point found with %s held at this value is such a stock: leave %s free, or hold "
    "it at another value.";
// A path that magnifies a change by more than this turns a change of the
// last digit a Single keeps (2^-24 of it) into more than the biomass
// itself: its estimates do not give the stock that was fitted.
constexpr double kMostGrowth = 16777216.0;
const char* const kUnresolvedText =
    "The best fit found does not determine the fitted stock: along its path, a change of the "
    "biomass as small as the last digit a data set keeps grows to more than the biomass "
    "itself. No estimates are shown.";
// With K held, r is searched past the stable limit (where the unfished
// stock oscillates) up to this many times it: from just below K the step
// then overshoots far enough to drive the biomass below 0 (past 1.36 times
// under Fox, 1.5 under Schaefer, 1.6 under Pella-Tomlinson with z 2 and 2
// with z 10; a larger z leaves a little of its range unsearched). The
// criterion there breaks into valleys side by side: the range is scanned at
// kOscillatingSteps even steps (2E-3 of r under Schaefer), the lowest
// kOscillatingRefined of its local minima refined, each to well within a
// Single's rounding of r.
constexpr double kPersistShare = 2.0;
constexpr int32_t kOscillatingSteps = 1000;
constexpr size_t kOscillatingRefined = 4;
constexpr double kOscillatingTol = 1e-9;
// Marker of the final estimate on the contour plot; 1..3 mark the starts.
constexpr int32_t kFinalMarker = 4;

// The profiles are no steps of the minimiser's path: while one lives, the
// model's evaluations are not drawn.
class EvaluationsUnplotted {
  public:
    explicit EvaluationsUnplotted(clsProduction& m) : m_(m), was_(m.PlotEvaluations()) {
        m_.PlotEvaluations(false);
    }
    ~EvaluationsUnplotted() { m_.PlotEvaluations(was_); }
    EvaluationsUnplotted(const EvaluationsUnplotted&) = delete;
    EvaluationsUnplotted& operator=(const EvaluationsUnplotted&) = delete;

  private:
    clsProduction& m_;
    bool was_;
};

}  // namespace

ProductionSearch::ProductionSearch(clsProduction& model, std::string proc)
    : m_(model),
      wasInSearch_(model.inSearch_),
      proc_(std::move(proc)),
      policy_(model.Errors().Starts()) {
    lowestUnsettled_ = kPenaltyOutOfRange;
    best_ = kPenaltyOutOfRange;
    // A trial whose biomass overflows is infeasible while the search runs.
    m_.inSearch_ = true;
}

ProductionSearch::~ProductionSearch() {
    m_.inSearch_ = wasInSearch_;
}

void ProductionSearch::Fit() {
    RunStarts();
    // With a parameter held, the other is searched over its whole range.
    if (!m_.Fixed1_ && !m_.Fixed2_) {
        // A fault of the criterion somewhere along K (logged where it arose)
        // ends the profile alone: the phases after it go on from the starts'
        // point, as a fault ends a simplex run alone.
        try {
            SearchAlongK();
        } catch (...) {
        }
    } else {
        try {
            SearchWithOneHeld();
        } catch (...) {
        }
    }
    // Where neither the starts nor the profile found a point that stays put
    // as the stock grows, the stock runs away: judged here, before the walks
    // below follow the criterion out to where it is only rounding.
    // A point met clearly lower, which the verdict weighs, comes first.
    if (haveBest_ && lowestUnsettled_ >= best_ && !LowerMet())
        RefuseRunaway(bestEst_.K, bestEst_.r, best_);
    if (!m_.Fixed1_ && !m_.Fixed2_) {
        WalkValleyFloor();
        SearchOscillations();
    } else if (m_.Fixed1_ && !m_.Fixed2_) {
        HopAlongR();
    }
    Conclude();
}

// --- bookkeeping ---

bool ProductionSearch::Keep(double K, double r, double v) {
    // q and the gamma pair must belong to the point, not to the last trial
    // the minimiser happened to make. (The log fit takes q from the final
    // trajectory later.)
    if (policy_.reevaluateAtEstimate) m_.Criterion(K, r);
    if (policy_.gammaPair && m_.Gam().Failed()) {
        failText_ = clsModelBase::kNoGammaShapeText;
        return false;
    }
    haveBest_ = true;
    best_ = v;
    bestEst_.K = K;
    bestEst_.r = r;
    if (policy_.gammaPair) {
        bestShape_ = mivo::CheckedSingle(m_.Gam().Shape());
        bestRate_ = mivo::CheckedSingle(m_.Gam().Rate());
        bestEst_.q = mivo::CheckedDiv(m_.Gam().Shape(), m_.Gam().Rate());
    } else {
        bestEst_.q = m_.Q_.value_or(0.0);
    }
    if (policy_.varianceIsCriterion) bestEst_.Var = v;
    Met({K, r, v});
    return true;
}

void ProductionSearch::Met(const Point& p) {
    if (p.value < kPenaltyInfeasible && (!lowestMet_ || p.value < lowestMet_->value))
        lowestMet_ = p;
}

bool ProductionSearch::LowerMet() const {
    const auto n = static_cast<int32_t>(m_.ToggledPeriods().size());
    return haveBest_ && lowestMet_ &&
           m_.Errors().LikelihoodExcess(best_, lowestMet_->value, n) > kSingleExcess;
}

void ProductionSearch::Unsettled(const RestPoint& p) {
    if (!m_.ValidEvalSeen_) return;
    if (p.value < kPenaltyInfeasible) unsettledPoints_.push_back(p);
    if (p.value < lowestUnsettled_) {
        lowestUnsettled_ = p.value;
        unsettledText_ = p.report;
        unsettledAt_[0] = p.x[0];
        unsettledAt_[1] = p.x[1];
    }
}

void ProductionSearch::CarryOnFrom(double K, double r) {
    m_.ValidEvalSeen_ = false;
    const RestPoint rest = m_.MinimiseToRest(CarryOn(from_, K, r), gConvergeOn);
    if (rest.atRest && m_.ValidEvalSeen_ && rest.value < best_)
        Keep(rest.x[0], rest.x[1], rest.value);
}

void ProductionSearch::RefuseRunaway(double K, double r, double value) {
    m_.RefuseRunaway({K, r}, value, proc_);
}

// --- 1. the starts ---

void ProductionSearch::RunStarts() {
    // One start from the user's values, or three from the smallest
    // surviving K at each of three growth rates.
    const int32_t nStarts = (m_.SetStartingEsts_ || m_.Fixed2_) ? 1 : 3;
    bool haveLowest = false;
    RestPoint lowest;
    double lowestShape = 0.0, lowestRate = 0.0;
    SimplexStart lowestFrom, firstFrom;
    for (int32_t i = 1; i <= nStarts; ++i) {
        m_.ValidEvalSeen_ = false;
        if (policy_.restartEvalCount) m_.EvalCount = 0;
        clsProduction::EstimateSet est = m_.InitEsts;
        if (!m_.SetStartingEsts_) {
            est.r = kStartRs[i - 1];
            m_.FindMinFeasibleK(est);
        }
        m_.MarkPath(i, est.K, est.r, true, true);
        startPoints_.push_back({est.K, est.r, 0.0});

        // A parameter held fixed keeps its start in every vertex.
        const bool fixed1 = m_.Fixed1_, fixed2 = m_.Fixed2_;
        const double kLo = (policy_.fixedKeepsUserStart && fixed1) ? m_.InitEsts.K : est.K;
        const double rLo = (policy_.fixedKeepsUserStart && fixed2) ? m_.InitEsts.r : est.r;
        const double kHi = fixed1 ? kLo : kLo * clsModelBase::kSimplexSpread;
        const double rHi = fixed2 ? rLo : rLo + kRSpread;
        double kRange = kPenaltyOutOfRange, rRange = kPenaltyOutOfRange;
        if (policy_.boundAtMaxStock) kRange = rRange = kMaxStock;
        if (policy_.fixedBoundAtMaxStock) {
            if (fixed1) kRange = kMaxStock;
            if (fixed2) rRange = kMaxStock;
        }
        SimplexStart simplex;
        simplex.n = 2;
        simplex.lo[0] = kLo;
        simplex.hi[0] = kHi;
        simplex.lo[1] = rLo;
        simplex.hi[1] = rHi;
        simplex.rangeHi[0] = kRange;
        simplex.rangeHi[1] = rRange;
        // On long series the minimum lies in a narrow valley along which K
        // and r trade in proportion: straight in their logarithms.
        simplex.logScale[0] = simplex.logScale[1] = true;
        if (i == 1) firstFrom = simplex;
        // Each start makes one run; only the lowest is carried on to rest.
        const RestPoint run = m_.MinimiseToRest(simplex, gConvergeOn, kStartIts);
        // Starting values the user typed outside the range the search allows
        // are refused as such: no other start stands in for them.
        if (m_.SetStartingEsts_ && run.startOutOfRange)
            m_.RaiseMinimisationFailed(run.report, proc_);
        if (!(run.atRest || run.stepLimit) || !m_.ValidEvalSeen_) {
            failText_ = run.report;
            Unsettled(run);
            continue;
        }
        // Where a start is still on its way, the runaway check may need it.
        if (!run.atRest) Unsettled(run);
        if (haveLowest && !(run.value < lowest.value)) continue;
        haveLowest = true;
        lowest = run;
        lowestFrom = simplex;
        // The gamma shape search of the run that carries it on starts from
        // this run's last shape, not from a later start's, which may have run
        // off far enough that no shape near it brackets the root.
        lowestShape = m_.Gam().Shape();
        lowestRate = m_.Gam().Rate();
    }
    // A fresh simplex from the lowest start's point, and again from each
    // point it reaches, until the criterion no longer falls. Without one,
    // the later phases carry their points on with the first start's shape.
    from_ = haveLowest ? lowestFrom : firstFrom;
    if (!haveLowest) return;
    if (policy_.gammaPair) m_.Gam().SetPair(lowestShape, lowestRate);
    from_ = CarryOn(lowestFrom, lowest.x[0], lowest.x[1]);
    m_.ValidEvalSeen_ = false;
    const RestPoint rest = m_.MinimiseToRest(from_, gConvergeOn);
    // A variance of 0 is a perfect fit, which nothing lowers: a simplex
    // whose every vertex fits perfectly fails its tests, but is at rest.
    const bool perfect = !m_.Errors().Gamma() && m_.ValidEvalSeen_ && rest.value == 0.0;
    if ((!rest.atRest && !perfect) || !m_.ValidEvalSeen_) {
        failText_ = rest.report;
        Unsettled(rest);
    } else {
        Keep(rest.x[0], rest.x[1], rest.value);
    }
}

// --- 2. along K ---

double ProductionSearch::CriterionAnywhere(double K, double r) {
    double v = m_.Criterion(K, r);
    if (policy_.gammaPair && m_.Gam().Failed() && !m_.PopCrashed_) {
        m_.SetGammaMomentStart();
        v = m_.Criterion(K, r);
    }
    return v;
}

double ProductionSearch::MostR() const {
    const double z = m_.WhichMeth_ == mtPellaTomlinson ? m_.Z_ : 1.0;
    return 2.0 / z;
}

clsProduction::Depth ProductionSearch::DepthAt(double K, double r) {
    try {
        return m_.SurvivesCatches(K, r);
    } catch (...) {
        return {};
    }
}

bool ProductionSearch::Survives(double K, double r) {
    return DepthAt(K, r).survives;
}

double ProductionSearch::CrashEdge(double K, double hi, double guess) {
    const double least = hi * kLeastR;
    clsProduction::Depth dHi = DepthAt(K, hi), dLo;
    double lo = 0.0;
    // The edge moves little from one K to the next: a narrow bracket about
    // the last one saves most of the search.
    if (guess > least && guess < hi) {
        const double above = std::min(guess * kEdgeBracket, hi), below = guess / kEdgeBracket;
        const clsProduction::Depth dAbove = DepthAt(K, above);
        if (dAbove.survives) {
            hi = above;
            dHi = dAbove;
            dLo = DepthAt(K, below);
            if (!dLo.survives) lo = below;
        } else {
            lo = above;
            dLo = dAbove;
        }
    }
    if (lo == 0.0) {
        dLo = DepthAt(K, least);
        if (dLo.survives) return 0.0;
        lo = least;
    }
    return Edge(lo, dLo, hi, dHi, [&](double r) { return DepthAt(K, r); });
}

double ProductionSearch::Edge(double lo, clsProduction::Depth dLo, double hi,
                              clsProduction::Depth dHi,
                              const std::function<clsProduction::Depth(double)>& depthAt) {
    // Regula falsi on the depth, which passes through 0 at the edge, in the
    // logarithm; the Illinois rule halves the depth of an end kept twice,
    // and a step that would not land inside the bracket bisects.
    int32_t keptSide = 0;
    double fLo = dLo.least.value_or(0.0), fHi = dHi.least.value_or(0.0);
    const bool graded = dLo.least && dHi.least;
    for (int32_t k = 0; k < kEdgeSteps && hi / lo - 1.0 > kEdgePrecision; ++k) {
        const double a = std::log(lo), b = std::log(hi);
        double mid = std::sqrt(lo * hi);
        if (graded && fHi > fLo) {
            const double t = std::exp(b - fHi / (fHi - fLo) * (b - a));
            if (t > lo && t < hi) mid = t;
        }
        if (mid <= lo || mid >= hi) break;
        const clsProduction::Depth dm = depthAt(mid);
        const double f = dm.least.value_or(0.0);
        if (dm.survives) {
            hi = mid;
            fHi = f;
            if (keptSide == -1) fLo /= 2.0;
            keptSide = -1;
        } else {
            lo = mid;
            fLo = f;
            if (keptSide == 1) fHi /= 2.0;
            keptSide = 1;
        }
    }
    return hi;
}

std::optional<double> ProductionSearch::SmallestK(double r) {
    // Doubled from the starting K until it survives, then halved back by
    // bisection in ln K to within kLeastKShare.
    double hi = m_.InitEsts.K > 0.0 ? m_.InitEsts.K : 1.0;
    int32_t k = 0;
    for (; k < kKDoublings && !Survives(hi, r); ++k) hi *= 2.0;
    if (k == kKDoublings) return std::nullopt;
    double lo = hi / 2.0;
    for (k = 0; k < kKDoublings && Survives(lo, r); ++k) {
        hi = lo;
        lo /= 2.0;
    }
    while (hi / lo - 1.0 > kLeastKShare) {
        const double mid = std::sqrt(lo * hi);
        (Survives(mid, r) ? hi : lo) = mid;
    }
    return hi;
}

ProductionSearch::Point ProductionSearch::AtEdge(double K, double& edgeGuess) {
    const double most = MostR();
    if (!(K <= kMaxStock) || !Survives(K, most)) return {K, most, kPenaltyOutOfRange};
    const double edge = CrashEdge(K, most, edgeGuess);
    edgeGuess = edge;
    if (edge == 0.0) return {K, most, kPenaltyOutOfRange};
    const double r = edge * (1.0 + kNearestEdge);
    return {K, r, CriterionAnywhere(K, r)};
}

ProductionSearch::Point ProductionSearch::LowestOverR(double K, double& edgeGuess, double warmR,
                                                      Point* nearest) {
    const double most = MostR();
    Point lowest{K, most, kPenaltyOutOfRange};
    if (nearest) *nearest = lowest;
    if (!(K <= kMaxStock) || !Survives(K, most)) return lowest;
    const double edge = CrashEdge(K, most, edgeGuess);
    edgeGuess = edge;
    // r = edge + e^u beside an edge, else r = e^u.
    const double base = edge > 0.0 ? edge : most * kLeastR;
    auto rOf = [&](double u) { return edge + std::exp(u); };
    auto at = [&](double u) {
        const double r = rOf(u);
        if (!(r > edge) || r > most) return kPenaltyOutOfRange;
        const double v = CriterionAnywhere(K, r);
        if (v < lowest.value) lowest = {K, r, v};
        return v;
    };
    const double uLo = std::log(edge > 0.0 ? base * kNearestScan : base);
    const double uHi = std::log(most - edge);
    const std::optional<double> uEdge =
        edge > 0.0 ? std::optional<double>(std::log(base * kNearestEdge)) : std::nullopt;
    // Clear of any edge, where the last K was too, the stock is lightly
    // fished and the criterion over r one smooth valley: a line search from
    // the last K's best r.
    if (edge == 0.0 && warmR > 0.0 && warmR < most) {
        const double u0 = std::log(warmR);
        mivo::minimum::LineMinimum(at, u0, at(u0), kAcrossWarm);
        return lowest;
    }
    // The scan: close together in u where r is of the order of the edge,
    // where a valley clear of the edge is narrow in u, then wider apart down
    // to the edge, where it ends.
    const double next =
        ScanDown(at, uHi, uLo, kAcrossFirstStep, uHi, uEdge, kAcrossEdge, kAcrossRefined);
    if (nearest && uEdge) *nearest = {K, rOf(*uEdge), next};
    return lowest;
}

std::optional<ProductionSearch::Point> ProductionSearch::LowestOverK(double r,
                                                                     std::optional<double> mostK) {
    // The edge along K: bracketed by the smallest K that survives, found to
    // within kLeastKShare, and the K that share below it.
    const std::optional<double> least = SmallestK(r);
    if (!least) return std::nullopt;
    const double below = *least / (1.0 + kLeastKShare);
    const clsProduction::Depth dBelow = DepthAt(below, r);
    const double edge = dBelow.survives ? 0.0
                                        : Edge(below, dBelow, *least, DepthAt(*least, r),
                                               [&](double K) { return DepthAt(K, r); });
    // K = edge + e^u beside an edge, else K = e^u from the least K tried.
    const double base = edge > 0.0 ? edge : *least;
    Point lowest{base, r, kPenaltyOutOfRange};
    auto at = [&](double u) {
        const double K = edge + std::exp(u);
        if (!(K <= kMaxStock)) return kPenaltyOutOfRange;
        const double v = CriterionAnywhere(K, r);
        if (v < lowest.value) lowest = {K, r, v};
        return v;
    };
    // Over the span the profile covers, as finely as its steps next to an
    // edge where K is well clear of it, then wider apart down to the edge.
    const double uHi = std::log(mostK.value_or(base * std::exp(kAlongSpan)) - edge);
    const double uLo = std::log(edge > 0.0 ? base * kNearestScan : base);
    const std::optional<double> uEdge =
        edge > 0.0 ? std::optional<double>(std::log(base * kNearestEdge)) : std::nullopt;
    ScanDown(at, uHi, uLo, kEdgeStep, std::log(base), uEdge, kAlongHeld, kAcrossRefined);
    if (!(lowest.value < kPenaltyInfeasible)) return std::nullopt;
    return lowest;
}

std::optional<ProductionSearch::Point> ProductionSearch::LowestOscillating(double K) {
    const double most = MostR(), top = most * kPersistShare;
    const double step = (top - most) / kOscillatingSteps;
    Point lowest{K, top, kPenaltyOutOfRange};
    auto at = [&](double r) {
        if (!(r > most) || r > top) return kPenaltyOutOfRange;
        const double v = CriterionAnywhere(K, r);
        if (v < lowest.value) lowest = {K, r, v};
        return v;
    };
    const mivo::minimum::LineSearch refine{step / 4.0, kOscillatingTol, 60, kPenaltyInfeasible};
    ScanDown(at, top, most + step / 2.0, step, -std::numeric_limits<double>::infinity(),
             std::nullopt, refine, kOscillatingRefined);
    if (!(lowest.value < kPenaltyInfeasible)) return std::nullopt;
    return lowest;
}

void ProductionSearch::HopAlongR() {
    // As the free fit hops between an oscillating stock's valleys from its
    // best point: here along r alone.
    if (!haveBest_ || !Oscillates(bestEst_.r)) return;
    if (policy_.gammaPair) m_.Gam().SetPair(bestShape_, bestRate_);
    const std::optional<Point> h =
        HopBetweenValleys(from_, {bestEst_.K, bestEst_.r, best_}, gConvergeOn);
    if (h) Keep(h->K, h->r, h->value);
}

double ProductionSearch::ScanDown(const std::function<double(double)>& f, double uHi, double uLo,
                                  double firstStep, double growBelow, std::optional<double> uEnd,
                                  const mivo::minimum::LineSearch& refine, size_t refined) {
    std::vector<std::pair<double, double>> scan;
    double step = firstStep;
    for (double u = uHi; u >= uLo;) {
        scan.push_back({u, f(u)});
        u -= step;
        if (u < growBelow) step = std::min(step * kAcrossGrowth, kAcrossScanStep);
    }
    if (uEnd && (scan.empty() || scan.back().first > *uEnd)) scan.push_back({*uEnd, f(*uEnd)});
    const double atLo = scan.empty() ? kPenaltyOutOfRange : scan.back().second;
    // From the lowest refined of its local minima.
    std::vector<size_t> minima;
    for (size_t i = 0; i < scan.size(); ++i) {
        const double v = scan[i].second;
        if (!(v < kPenaltyInfeasible)) continue;
        if (i > 0 && !(v < scan[i - 1].second)) continue;
        if (i + 1 < scan.size() && !(v <= scan[i + 1].second)) continue;
        minima.push_back(i);
    }
    std::sort(minima.begin(), minima.end(),
              [&](size_t x, size_t y) { return scan[x].second < scan[y].second; });
    for (size_t k = 0; k < minima.size() && k < refined; ++k)
        mivo::minimum::LineMinimum(f, scan[minima[k]].first, scan[minima[k]].second, refine);
    return atLo;
}

void ProductionSearch::SearchAlongK() {
    const EvaluationsUnplotted unplotted(m_);
    const double most = MostR();
    // The smallest K that survives at the largest r: no smaller K survives
    // at any r the profile tries.
    const std::optional<double> least = SmallestK(most);
    if (!least) return;
    const double a0 = std::log(*least);
    if (policy_.gammaPair && haveBest_) m_.Gam().SetPair(bestShape_, bestRate_);

    struct Node {
        double a;
        Point p;
        double edge;
        Point nearest;  // next to the edge
    };
    std::vector<Node> nodes;
    double edge = 0.0;
    const double aLo = a0, aHi = a0 + kAlongSpan;
    // A line search in ln K within the span from the node at a, whose point
    // is from, at its edge; at(K, edgeGuess) is the point each K gives. The
    // lowest point met. Within the span: a profile still falling at its end
    // is a stock that runs away, for the runaway check to judge where the
    // criterion is still more than rounding.
    auto AlongK = [&](double a, const Point& from, double edgeGuess, auto&& at,
                      const mivo::minimum::LineSearch& how) {
        Point lowest = from;
        auto f = [&](double x) {
            if (x < aLo || x > aHi) return kPenaltyOutOfRange;
            const Point p = at(std::exp(x), edgeGuess);
            if (p.value < lowest.value) lowest = p;
            return p.value;
        };
        mivo::minimum::LineMinimum(f, a, from.value, how);
        return lowest;
    };
    // Where an edge exists, from the smallest K that survives at the
    // largest r to the smallest that survives at the least, a valley that
    // hugs the edge may be narrow along K too: the steps there are finest.
    const std::optional<double> noEdge = SmallestK(most * kLeastR);
    const double aEdgeEnd = noEdge ? std::min(std::log(*noEdge), aHi) : aLo + kNearSpan;
    // Such valleys narrow as the series lengthens, the path magnifying a
    // change over more periods below the biomass at MSY: a short series is
    // profiled at coarser steps.
    const double periods = std::max<double>(static_cast<double>(m_.ToggledPeriods().size()), 1.0);
    const double edgeStep =
        std::max({kEdgeStep, std::min(kEdgeStep * kLongSeries / periods, kAlongStep),
                  (aEdgeEnd - aLo) / kMostEdgeNodes});
    auto stepAt = [&](double a) {
        return a < aEdgeEnd ? edgeStep : a < aLo + kNearSpan ? kAlongStep : kFarStep;
    };
    double warmR = 0.0;
    for (double a = aLo; a <= aHi; a += stepAt(a)) {
        Point nearest{};
        const Point p = LowestOverR(std::exp(a), edge, warmR, &nearest);
        warmR = edge == 0.0 && p.value < kPenaltyInfeasible ? p.r : 0.0;
        nodes.push_back({a, p, edge, nearest});
        Met(p);
    }
    // The profile's local minima, lowest first.
    std::vector<size_t> minima;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const double v = nodes[i].p.value;
        if (!(v < kPenaltyInfeasible)) continue;
        if (i > 0 && !(v < nodes[i - 1].p.value)) continue;
        if (i + 1 < nodes.size() && !(v <= nodes[i + 1].p.value)) continue;
        minima.push_back(i);
    }
    std::sort(minima.begin(), minima.end(),
              [&](size_t x, size_t y) { return nodes[x].p.value < nodes[y].p.value; });
    if (minima.size() > kRefinedMinima) minima.resize(kRefinedMinima);
    std::optional<Point> lowest;
    for (const size_t i : minima) {
        // A second minimum far above the first stays above it.
        if (lowest &&
            m_.Errors().LikelihoodExcess(nodes[i].p.value, lowest->value,
                                         static_cast<int32_t>(periods)) > kSecondMinimumMargin)
            continue;
        // Where the starts' point at rest lies beside this minimum, and no
        // higher, the profile only finds the valley they are in.
        if (haveBest_ && best_ <= nodes[i].p.value &&
            std::fabs(std::log(bestEst_.K) - nodes[i].a) <= stepAt(nodes[i].a)) {
            if (!lowest || best_ < lowest->value) lowest = Point{bestEst_.K, bestEst_.r, best_};
            continue;
        }
        const Point refined = AlongK(
            nodes[i].a, nodes[i].p, nodes[i].edge,
            [&](double K, double& e) { return LowestOverR(K, e); }, kAlongProfile);
        Met(refined);
        if (!lowest || refined.value < lowest->value) lowest = refined;
    }
    // Along the edge itself. Where the path only just survives, it may fit
    // the catches far better than any stock clear of the edge, over a span
    // of K narrower than the profile's steps: the criterion next to the edge
    // falls smoothly towards that span from either side, though the lowest
    // over r at the nodes does not show it. From the lowest node next to the
    // edge, a line search along K follows the edge to its lowest point.
    size_t atEdge = nodes.size();
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].nearest.value < kPenaltyInfeasible &&
            (atEdge == nodes.size() || nodes[i].nearest.value < nodes[atEdge].nearest.value))
            atEdge = i;
    if (atEdge < nodes.size()) {
        const Point edgeLowest = AlongK(
            nodes[atEdge].a, nodes[atEdge].nearest, nodes[atEdge].edge,
            [&](double K, double& e) { return AtEdge(K, e); }, kAlongEdge);
        Met(edgeLowest);
        // Where the edge comes near the profile's lowest, the valley beside
        // it there, whose floor may lie a little clear of it, goes lower.
        const double profileLowest = lowest ? lowest->value : kPenaltyOutOfRange;
        if (edgeLowest.value < profileLowest ||
            m_.Errors().LikelihoodExcess(edgeLowest.value, profileLowest,
                                         static_cast<int32_t>(periods)) <= kSecondMinimumMargin) {
            double e = 0.0;
            Point there = LowestOverR(edgeLowest.K, e);
            if (edgeLowest.value < there.value) there = edgeLowest;
            Met(there);
            if (!lowest || there.value < lowest->value) lowest = there;
        }
    }
    if (!lowest) return;
    // Lower than the starts found: the simplex carries it on to rest, and
    // the profile's point itself stands where the simplex goes no lower.
    const double v = CriterionAnywhere(lowest->K, lowest->r);
    if (!(v < kPenaltyInfeasible)) return;
    // Lowest at the span's far end, the profile still falls as the stock
    // grows: judged there, where the criterion is still more than rounding.
    if (std::log(lowest->K) > nodes.back().a - kAlongStep) RefuseRunaway(lowest->K, lowest->r, v);
    Adopt(*lowest, v);
}

void ProductionSearch::SearchWithOneHeld() {
    if (m_.Fixed1_ == m_.Fixed2_) return;
    const EvaluationsUnplotted unplotted(m_);
    if (policy_.gammaPair && haveBest_) m_.Gam().SetPair(bestShape_, bestRate_);
    // The held value is the starts' simplex's, in each of its vertices.
    std::optional<Point> lowest;
    if (m_.Fixed2_) {
        lowest = LowestOverK(from_.lo[1]);
    } else {
        double edge = 0.0;
        const Point p = LowestOverR(from_.lo[0], edge);
        if (p.value < kPenaltyInfeasible) lowest = p;
        const std::optional<Point> o = LowestOscillating(from_.lo[0]);
        if (o && (!lowest || o->value < lowest->value)) lowest = o;
    }
    if (!lowest) return;
    Met(*lowest);
    const double v = CriterionAnywhere(lowest->K, lowest->r);
    if (v < kPenaltyInfeasible) Adopt(*lowest, v);
}

void ProductionSearch::Adopt(const Point& lowest, double v) {
    if (!haveBest_ || v < best_ - kValleyFall * std::fabs(best_)) {
        // A point whose path does not resolve the last digit a data set
        // keeps is refused however much lower a simplex takes it: it is met,
        // for the verdict, and not carried on, which near such an edge costs
        // a simplex hundreds of steps for nothing. The later phases go on
        // from the starts' point.
        const bool unresolved = GrowthAt(lowest.K, lowest.r) > kMostGrowth;
        if (unresolved && haveBest_) return;
        if (policy_.gammaPair && haveBest_) m_.Gam().SetPair(bestShape_, bestRate_);
        if (!Keep(lowest.K, lowest.r, CriterionAnywhere(lowest.K, lowest.r)) || unresolved) return;
        if (policy_.gammaPair) m_.Gam().SetPair(bestShape_, bestRate_);
        CarryOnFrom(lowest.K, lowest.r);
    }
}

// --- 3. the valley's floor ---

void ProductionSearch::WalkValleyFloor() {
    if (!haveBest_) return;
    // The gamma shape search starts from the last evaluation's shape: that
    // of the best point, not of whatever was tried last.
    if (policy_.gammaPair) m_.Gam().SetPair(bestShape_, bestRate_);
    // A coarse scan far either way for a lower valley in the oscillating
    // range, which the profile leaves alone, from whose lowest point the
    // simplex runs to rest again.
    if (const std::optional<Point> far = FollowValley(bestEst_.K, bestEst_.r, best_, true))
        CarryOnFrom(far->K, far->r);
    if (policy_.gammaPair) m_.Gam().SetPair(bestShape_, bestRate_);
    // Where the floor beside the point lies lower (a valley narrower than
    // the simplex), the walk along it.
    const std::optional<Point> v = FollowValley(bestEst_.K, bestEst_.r, best_);
    // The refits follow such a valley too.
    m_.narrowValley_ = v.has_value();
    if (v && Keep(v->K, v->r, v->value)) {
        // Where the walk left the narrow part of the valley, the simplex
        // finishes from its point.
        CarryOnFrom(v->K, v->r);
    }
}

// --- 4. oscillations ---

void ProductionSearch::SearchOscillations() {
    if (!haveBest_) return;
    // Where the fitted stock's unfished equilibrium is unstable, its
    // biomass oscillates and the criterion breaks into many valleys side
    // by side, among which the starts' simplexes lose their way. From
    // the edge where the stock crashes, at each start, the walk along
    // the valley there may reach the stock's valley that lies along that
    // edge; then simplexes of other sizes hop between the valleys near
    // the best point.
    if (Oscillates(bestEst_.r)) {
        for (const Point& s : startPoints_) {
            if (policy_.gammaPair) m_.Gam().SetPair(bestShape_, bestRate_);
            const double v0 = m_.Criterion(s.K, s.r);
            if (!(v0 < kPenaltyInfeasible)) continue;
            const std::optional<Point> w = FollowValley(s.K, s.r, v0);
            if (w && w->value < best_ && Keep(w->K, w->r, w->value)) {
                m_.narrowValley_ = true;
                CarryOnFrom(w->K, w->r);
            }
        }
    }
    // The best point may have left the oscillating range by now.
    if (Oscillates(bestEst_.r)) {
        if (policy_.gammaPair) m_.Gam().SetPair(bestShape_, bestRate_);
        const std::optional<Point> h =
            HopBetweenValleys(from_, {bestEst_.K, bestEst_.r, best_}, gConvergeOn);
        if (h) Keep(h->K, h->r, h->value);
    }
}

// --- 5. the verdict ---

double ProductionSearch::GrowthAt(double K, double r) {
    m_.WorkEsts.K = K;
    m_.WorkEsts.r = r;
    m_.CalcPopTraj();
    return m_.PerturbationGrowth();
}

void ProductionSearch::Conclude() {
    // A run that stopped on its way lower than every point at rest: carried
    // on from where it stopped.
    if (haveBest_ && lowestUnsettled_ < best_) {
        if (policy_.gammaPair) m_.Gam().SetPair(bestShape_, bestRate_);
        CarryOnFrom(unsettledAt_[0], unsettledAt_[1]);
    }
    // A search that ran off towards an ever larger stock says so: where it
    // ran so far that the criterion is only rounding, the check needs a
    // point from earlier on its way.
    const bool stillFalling = !haveBest_ || lowestUnsettled_ < best_;
    if (stillFalling && lowestUnsettled_ < kPenaltyInfeasible) {
        RefuseRunaway(unsettledAt_[0], unsettledAt_[1], lowestUnsettled_);
        // Where it was still falling, its path need not resolve the last
        // digit a data set keeps: then that, not the steps it ran out of,
        // is why there is no estimate.
        if (GrowthAt(unsettledAt_[0], unsettledAt_[1]) > kMostGrowth)
            m_.RaiseMinimisationFailed(Refusal(kUnresolvedText), proc_);
    }
    if (!haveBest_) {
        for (const RestPoint& p : unsettledPoints_) RefuseRunaway(p.x[0], p.x[1], p.value);
        m_.RaiseMinimisationFailed(failText_, proc_);
    }
    // The lowest point met decides: where it lies clearly below the best
    // point but its path does not resolve the last digit a data set keeps,
    // the fit is refused rather than shown from a higher valley.
    if (LowerMet() && GrowthAt(lowestMet_->K, lowestMet_->r) > kMostGrowth)
        m_.RaiseMinimisationFailed(Refusal(kUnresolvedText), proc_);
    if (lowestUnsettled_ < best_) m_.RaiseMinimisationFailed(StillFalling(), proc_);
    RefuseRunaway(bestEst_.K, bestEst_.r, best_);
    // What is reported and stored is K and r as Singles, and everything
    // reported comes from them.
    if (policy_.gammaPair) m_.Gam().SetPair(bestShape_, bestRate_);
    if (GrowthAt(bestEst_.K, bestEst_.r) > kMostGrowth)
        m_.RaiseMinimisationFailed(Refusal(kUnresolvedText), proc_);
    if (policy_.gammaPair) m_.Gam().SetPair(bestShape_, bestRate_);
    const std::optional<Point> kept = SettleOnSingles(bestEst_.K, bestEst_.r, best_);
    if (!kept || !Keep(kept->K, kept->r, kept->value))
        m_.RaiseMinimisationFailed(Refusal(kNotDeterminedText), proc_);

    clsProduction::EstimateSet& fin = m_.FinalEstRec;
    fin = bestEst_;
    m_.Q_ = bestEst_.q;
    if (policy_.gammaPair) {
        m_.Gam().SetPair(bestShape_, bestRate_);
        fin.q = mivo::CheckedDiv(m_.Gam().Shape(), m_.Gam().Rate());
        m_.Q_ = fin.q;
        fin.Var = mivo::CheckedDiv(1.0, m_.Gam().Rate());
    }
    m_.WorkEsts = fin;
    m_.CalcPopTraj();
    if (m_.PerturbationGrowth() > kMostGrowth)
        m_.RaiseMinimisationFailed(Refusal(kUnresolvedText), proc_);
    m_.MarkPath(kFinalMarker, fin.K, fin.r, true, true);
}

std::string ProductionSearch::Refusal(const std::string& text) const {
    if (m_.Fixed1_ == m_.Fixed2_) return text;
    const std::string held = m_.Fixed1_ ? "K" : "r", searched = m_.Fixed1_ ? "r" : "K";
    std::string s = text;
    const std::string found = "The best fit found";
    if (s.compare(0, found.size(), found) == 0) s.insert(found.size(), " with " + held + " held");
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"K and r", searched},
                                   {"its estimates", "its estimate"}})
        if (const size_t at = s.find(from); at != std::string::npos) s.replace(at, from.size(), to);
    char advice[240];
    std::snprintf(advice, sizeof advice,
                  text == kNotDeterminedText ? kHeldDigitsAdvice : kHeldPathAdvice, held.c_str(),
                  held.c_str());
    return s + advice;
}

std::string ProductionSearch::StillFalling() const {
    char where[160];
    std::snprintf(where, sizeof where, "K = %.6g, r = %.6g", unsettledAt_[0], unsettledAt_[1]);
    return unsettledText_ + (unsettledText_.empty() ? "" : " ") + "It stopped at " + where +
           ", where the criterion was still falling below every point at which a search came "
           "to rest, so no minimum was found. No estimates are shown.";
}

// --- refits ---

std::optional<ProductionSearch::Point> ProductionSearch::RefitOnwards(const SimplexStart& base,
                                                                      const double (&p)[2],
                                                                      double value, bool stayed) {
    std::optional<Point> v = m_.narrowValley_ || stayed || NextToCrashEdge(p[0], p[1])
                                 ? FollowValley(p[0], p[1], value)
                                 : std::nullopt;
    // Where the refit's stock oscillates, its criterion has many valleys
    // side by side, as the fit's has: it hops between them too.
    if (Oscillates(v ? v->r : p[1])) {
        const Point at = v ? *v : Point{p[0], p[1], value};
        if (!v) m_.Criterion(p[0], p[1]);
        if (const std::optional<Point> h = HopBetweenValleys(base, at, gBSConvergeOn)) v = h;
    }
    // A refit's simplex settles in the valley nearest the fit; its data may
    // lie lowest where the stock has no growth at all, on the edge r -> 0
    // that no simplex in ln r reaches, which the fit's profile walks down to.
    const Point at = v ? *v : Point{p[0], p[1], value};
    if (const std::optional<Point> g = WithoutGrowth(at)) v = g;
    return v;
}

std::optional<ProductionSearch::Point> ProductionSearch::WithoutGrowth(const Point& at) {
    // Where it finds nothing lower, the gamma shape search goes on from
    // where it was.
    const double shape = m_.Gam().Shape(), rate = m_.Gam().Rate();
    struct PairKept {
        clsProduction& m;
        double shape, rate;
        bool keep = true;
        ~PairKept() {
            if (keep) m.Gam().SetPair(shape, rate);
        }
    } kept{m_, shape, rate};
    const double r = NoGrowthR();
    const std::optional<double> least = SmallestK(r);
    if (!least) return std::nullopt;
    Point lowest = at;
    auto alongK = [&](double a) {
        const double K = std::exp(a);
        if (!(K <= kMaxStock)) return kPenaltyOutOfRange;
        const double v = CriterionAnywhere(K, r);
        if (v < lowest.value) lowest = {K, r, v};
        return v;
    };
    const double a0 = std::log(std::max(at.K, *least));
    mivo::minimum::LineMinimum(alongK, a0, alongK(a0), kAlongNoGrowth);
    if (!(lowest.value < at.value - kValleyFall * std::fabs(at.value))) return std::nullopt;
    // The criterion's pair and trajectory are the point's.
    kept.keep = false;
    CriterionAnywhere(lowest.K, lowest.r);
    return lowest;
}

// --- the tools ---

std::optional<ProductionSearch::Point> ProductionSearch::FollowValley(double K, double r,
                                                                      double value, bool scan) {
    using mivo::minimum::LineMinimum;
    using mivo::minimum::LinePoint;
    Point lowest{K, r, value};
    // In ln K and ln r. The r of the last minimum over r, moved along the
    // valley's slope, starts the next.
    double lastA = std::log(K), lastB = std::log(r);
    double slope = kValleySlope;
    // The walks may step far: a K beyond the largest stock, or an r above
    // kMostValleyR, is rejected without a trial.
    auto lowestOverR = [&](double a, const mivo::minimum::LineSearch& across) {
        const double Ka = std::exp(a);
        if (!(Ka <= kMaxStock)) return kPenaltyOutOfRange;
        auto atR = [&](double b) {
            const double rb = std::exp(b);
            return !(rb <= kMostValleyR) ? kPenaltyOutOfRange : m_.Criterion(Ka, rb);
        };
        // From the nearer of the last floor point and the lowest met: a
        // prediction from far along the valley may start on another wall.
        const bool fromLowest = std::fabs(a - std::log(lowest.K)) < std::fabs(a - lastA);
        const double b0 = fromLowest ? std::log(lowest.r) - slope * (a - std::log(lowest.K))
                                     : lastB - slope * (a - lastA);
        const LinePoint p = LineMinimum(atR, b0, atR(b0), across);
        if (p.value < lowest.value) lowest = {Ka, std::exp(p.x), p.value};
        // The valley bends: the next prediction follows the slope between
        // the last two points of its floor.
        if (a != lastA && p.value < kPenaltyInfeasible && std::isfinite(p.x))
            slope = -(p.x - lastB) / (a - lastA);
        lastA = a;
        lastB = p.x;
        return p.value;
    };
    if (scan) {
        // A criterion that drives the stock into the discrete dynamics'
        // oscillations may leave a second valley further along, at a K many
        // times larger or smaller: the floor is scanned coarsely both ways
        // until no r survives. Any point lower than the start is a real
        // value of the criterion, from which the caller's simplex runs to
        // rest.
        const double a0 = lastA, b0 = lastB;
        for (const double dir : {1.0, -1.0}) {
            lastA = a0;
            lastB = b0;
            slope = kValleySlope;
            for (int32_t i = 1; i <= kScanSteps; ++i)
                if (lowestOverR(a0 + dir * i * kScanStep, kScanAcross) >= kPenaltyInfeasible) break;
        }
        if (!(lowest.value < value - kValleyFall * std::fabs(value))) return std::nullopt;
        return lowest;
    }
    // A point at rest may lie on the valley's wall, a few roundings of r
    // away from its floor: the floor under it and a step away either way.
    // It walks only where one of them lies below the point: a simplex that
    // came to rest on a broad minimum leaves nothing to walk.
    const double a0 = lastA;
    const double f0 = lowestOverR(a0, kAcrossValley);
    double startA = a0, lowestSide = f0;
    const double b0 = lastB;
    const double fall = Fall(value);
    double sides[2] = {0.0, 0.0};
    for (const double dir : {1.0, -1.0}) {
        lastA = a0;
        lastB = b0;
        const double v = lowestOverR(a0 + dir * kAlongValley.step, kAcrossValley);
        sides[dir > 0.0 ? 1 : 0] = v;
        if (v < lowestSide) {
            lowestSide = v;
            startA = a0 + dir * kAlongValley.step;
        }
    }
    // Where the floor's lowest lies between the steps either way, closer
    // than a step, the parabola through the three points finds it. (The
    // gamma fit's simplex stops relative to a criterion the size of the
    // log-likelihood itself, short of such a lowest by up to 1E-2 units.)
    const double bend = sides[0] - 2.0 * f0 + sides[1];
    if (m_.Errors().Gamma() && startA == a0 && bend > 0.0 && sides[0] < kPenaltyInfeasible &&
        sides[1] < kPenaltyInfeasible) {
        const double a = a0 + kAlongValley.step * (sides[0] - sides[1]) / (2.0 * bend);
        lastA = a0;
        lastB = b0;
        const double v = lowestOverR(a, kAcrossValley);
        if (v < lowestSide) {
            lowestSide = v;
            startA = a;
        }
    }
    if (!(lowest.value < value - fall)) return std::nullopt;
    lastA = startA;
    lastB = std::log(lowest.r);
    LineMinimum([&](double a) { return lowestOverR(a, kAcrossValley); }, startA, lowestSide,
                kAlongValley);
    if (!(lowest.value < value - fall)) return std::nullopt;
    return lowest;
}

double ProductionSearch::Fall(double value) const {
    // kValleyFall of the criterion, or kValleyFallUnits of likelihood where
    // that is less: the gamma fit's criterion is the log-likelihood itself,
    // of the order of the catches' count in size.
    const double share = kValleyFall * std::fabs(value);
    return m_.Errors().Gamma() ? std::min(share, kValleyFallUnits) : share;
}

double ProductionSearch::NoGrowthR() const {
    return MostR() * kNoGrowthShare;
}

std::optional<ProductionSearch::Point> ProductionSearch::LowestWithoutGrowth() {
    // Without growth the criterion may fall all the way to a barely fished
    // stock, where it flattens: the scan runs up to the largest stock.
    return LowestOverK(NoGrowthR(), kMaxStock);
}

bool ProductionSearch::Oscillates(double r) const {
    // The unfished stock at K changes a small departure d by 1 + P'(K) =
    // 1 - r·z, beyond -1 above the profile's largest r.
    return r > MostR();
}

std::optional<ProductionSearch::Point> ProductionSearch::HopBetweenValleys(const SimplexStart& base,
                                                                           const Point& at,
                                                                           int32_t convergeOn) {
    Point lowest = at;
    // The gamma shape search of each run starts from the lowest point's.
    const bool gamma = m_.Errors().Gamma();
    double shape = m_.Gam().Shape(), rate = m_.Gam().Rate();
    bool hopped = true;
    for (int32_t round = 1; hopped && round <= kHopRounds; ++round) {
        hopped = false;
        const Point from = lowest;
        for (const double spread : kHopSpreads)
            for (const double dir : {1.0, -1.0}) {
                if (gamma) m_.Gam().SetPair(shape, rate);
                m_.ValidEvalSeen_ = false;
                const RestPoint rest = m_.MinimiseToRest(
                    CarryOn(base, from.K, from.r, dir > 0.0 ? spread : 1.0 / spread), convergeOn);
                if (!rest.atRest || !m_.ValidEvalSeen_ || !(rest.value < lowest.value)) continue;
                // The pair of the point itself, not of the run's last trial.
                const double v = m_.Criterion(rest.x[0], rest.x[1]);
                if (gamma && m_.Gam().Failed()) continue;
                lowest = {rest.x[0], rest.x[1], std::min(v, rest.value)};
                shape = m_.Gam().Shape();
                rate = m_.Gam().Rate();
                hopped = true;
            }
    }
    if (gamma) m_.Gam().SetPair(shape, rate);
    if (!(lowest.value < at.value)) return std::nullopt;
    return lowest;
}

bool ProductionSearch::NextToCrashEdge(double K, double r) {
    return m_.Criterion(K, r * (1.0 - kEdgeProbe)) >= kPenaltyInfeasible;
}

ProductionSearch::SimplexStart ProductionSearch::CarryOn(const SimplexStart& start, double K,
                                                         double r) const {
    return CarryOn(start, K, r, kRestSpread);
}

ProductionSearch::SimplexStart ProductionSearch::CarryOn(const SimplexStart& start, double K,
                                                         double r, double spread) const {
    SimplexStart from = start;
    const double x[2] = {K, r};
    for (int32_t k = 0; k < 2; ++k) {
        from.lo[k] = x[k];
        if (start.lo[k] == start.hi[k])
            from.hi[k] = x[k];
        else
            from.hi[k] = x[k] * (x[k] * spread <= from.rangeHi[k] ? spread : 1.0 / spread);
    }
    return from;
}

std::optional<ProductionSearch::Point> ProductionSearch::SettleOnSingles(double K, double r,
                                                                         double value) {
    const std::vector<int16_t>& T = m_.ToggledPeriods();
    const auto n = static_cast<int32_t>(T.size());
    const ErrorModel& errors = m_.Errors();
    // Near a perfect fit the criterion is the rounding of the data: any
    // pair whose criterion lies within that of the minimum fits as well.
    double floor = 0.0;
    // The gamma fit's catches scatter with a CV of 1/√(ν·X): a perfect fit's
    // has a shape that puts that below the rounding of Single data.
    const bool perfectGamma =
        errors.Gamma() && m_.Gam().Shape() * m_.SumX_ / std::max(n, 1) * kPerfectFitShare > 1.0;
    if (perfectGamma) {
        floor = kPenaltyInfeasible;
    } else if (errors.Log()) {
        floor = kPerfectFitShare;
    } else if (errors.LeastSquares()) {
        for (int16_t t : T)
            floor +=
                m_.Reg().Wt(t).value_or(1.0) * m_.Per().CatchVector(t) * m_.Per().CatchVector(t);
        floor *= kPerfectFitShare / std::max(n, 1);
    }
    auto close = [&](double v) {
        if (!(v < kPenaltyInfeasible)) return false;
        return v - value <= floor || errors.LikelihoodExcess(v, value, n) <= kSingleExcess;
    };
    const float K0 = mivo::CheckedSingle(K), r0 = mivo::CheckedSingle(r);
    Point lowest{K0, r0, m_.Criterion(K0, r0)};
    if (close(lowest.value)) return lowest;
    // Where the valley is narrower than a Single's rounding of r, the
    // rounded pair may crash: the lowest of its neighbours a few roundings
    // away. A parameter held fixed keeps its value.
    const int32_t kSteps = m_.Fixed1_ ? 0 : m_.Fixed2_ ? kSingleNeighboursR : kSingleNeighboursK;
    const int32_t rSteps = m_.Fixed2_ ? 0 : kSingleNeighboursR;
    auto stepped = [](float v, int32_t k) {
        for (; k > 0; --k) v = std::nextafter(v, std::numeric_limits<float>::max());
        for (; k < 0; ++k) v = std::nextafter(v, 0.0f);
        return v;
    };
    for (int32_t i = -kSteps; i <= kSteps; ++i)
        for (int32_t j = -rSteps; j <= rSteps; ++j) {
            const float Ki = stepped(K0, i), rj = stepped(r0, j);
            if ((i == 0 && j == 0) || !(Ki > 0.0f) || !(rj > 0.0f)) continue;
            const double v = m_.Criterion(Ki, rj);
            if (v < lowest.value) lowest = {Ki, rj, v};
        }
    if (close(lowest.value)) return lowest;
    if (m_.Fixed1_ || m_.Fixed2_) return std::nullopt;
    // Narrower still, the floor passes between the Singles near the pair:
    // along the valley, of the Singles of K up to kValleyNeighbours roundings
    // either way, those where the floor passes closest to a Single of r,
    // each with that Single and its neighbours. The floor is measured in
    // double at kFloorStep of ln K either way, and followed between as a
    // parabola in the logarithms.
    using mivo::minimum::LineMinimum;
    const double lnK = std::log(K), lnR = std::log(r);
    auto floorAt = [&](double a) {
        auto atB = [&](double b) { return m_.Criterion(std::exp(a), std::exp(b)); };
        const double b0 = lnR + kValleySlope * (lnK - a);
        return LineMinimum(atB, b0, atB(b0), kFloorInDouble).x;
    };
    const double bUp = floorAt(lnK + kFloorStep), bDown = floorAt(lnK - kFloorStep);
    const double slope = (bUp - bDown) / (2.0 * kFloorStep);
    const double bend = (bUp - 2.0 * lnR + bDown) / (kFloorStep * kFloorStep);
    struct Candidate {
        float K, r;
        double miss;  // how far the floor passes from r, in roundings of r
    };
    std::vector<Candidate> candidates;
    for (const bool up : {true, false}) {
        float Ki = K0;
        for (int32_t i = 0; i < kValleyNeighbours; ++i) {
            Ki = std::nextafter(Ki, up ? std::numeric_limits<float>::max() : 0.0f);
            if (!(Ki > 0.0f) || !std::isfinite(Ki)) break;
            const double x = std::log(static_cast<double>(Ki)) - lnK;
            const double rFloor = std::exp(lnR + slope * x + bend * x * x / 2.0);
            const float rj = static_cast<float>(rFloor);
            const double roundings =
                std::fabs(rFloor - rj) /
                (static_cast<double>(std::nextafter(rj, std::numeric_limits<float>::max())) - rj);
            candidates.push_back({Ki, rj, roundings});
        }
    }
    const size_t keep = std::min(candidates.size(), kValleyCandidates);
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(keep),
                      candidates.end(),
                      [](const Candidate& x, const Candidate& y) { return x.miss < y.miss; });
    for (size_t c = 0; c < keep; ++c)
        for (int32_t j = -1; j <= 1; ++j) {
            const float rj = stepped(candidates[c].r, j);
            if (!(rj > 0.0f)) continue;
            const double v = m_.Criterion(candidates[c].K, rj);
            if (v < lowest.value) lowest = {candidates[c].K, rj, v};
        }
    if (!close(lowest.value)) return std::nullopt;
    return lowest;
}
