#include "clsProduction.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

#include "Checked.h"
#include "ErrorCriteria.h"
#include "FitSeams.h"
#include "GraphSeams.h"
#include "LineMinimum.h"
#include "clsBootStrap.h"
#include "clsMIVOData.h"
#include "clsMultReg.h"
#include "modGammLn.h"
#include "modMIVOGlobals.h"
#include "modMaths.h"

namespace {

constexpr int16_t kDefaultContEvals = 20;
// Spread of the second vertex in r: the start plus this.
constexpr double kRSpread = 0.5;
// The search along the valley after the starts: on long series the minimum
// lies next to the edge where the stock crashes, in a valley a few parts in
// 1E5 of r wide that runs with K·r nearly constant; ln r moves about
// kValleySlope times as far as ln K along it. Its steps and tolerances are
// in ln r across the valley (a Single r is good to about 1E-7 of itself)
// and in ln K along it. It finds a lower point where it goes lower by more
// than kValleyFall of the criterion (as a restart's fall counts).
constexpr double kValleySlope = 1.1;
constexpr double kValleyFall = 1e-6;
// No r above this is tried along the valley: a walk across it from a K at
// which no r survives would otherwise climb until the trajectory overflows.
constexpr double kMostValleyR = 100.0;
// The fit's scan along the valley: steps of ln K, and how many each way
// (K from a 36th to 36 times the best point's), each the lowest
// over r to a coarse tolerance: enough to tell a second valley.
constexpr double kScanStep = 0.4;
constexpr int32_t kScanSteps = 9;
constexpr mivo::minimum::LineSearch kScanAcross{1e-2, 1e-2, 60, clsModelBase::kPenaltyInfeasible};
constexpr mivo::minimum::LineSearch kAcrossValley{1e-4, 1e-11, 60,
                                                  clsModelBase::kPenaltyInfeasible};
constexpr mivo::minimum::LineSearch kAlongValley{2e-3, 1e-5, 60, clsModelBase::kPenaltyInfeasible};
// How close to the edge where the stock crashes a point at rest lies when
// the valley through it is narrower than a simplex follows, relative to r.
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
// Where none of those comes that close: the Singles of K up to this many
// roundings either way along the valley, each with the three Singles of r
// nearest the floor, whose slope is measured kSlopeStep of ln K away with
// the lowest over ln r found to about a thousandth of a Single's rounding.
constexpr int32_t kValleyNeighbours = 512;
constexpr double kSlopeStep = 1e-6;
constexpr mivo::minimum::LineSearch kFloorInDouble{1e-9, 1e-13, 80,
                                                   clsModelBase::kPenaltyInfeasible};
constexpr double kSingleExcess = 1e-3;
// A variance criterion within this share of the catches' mean square (the
// log criterion: within this itself) of the minimum is a perfect fit's:
// Single data carry rounding of about 1E-7, whose square is 1E-14.
constexpr double kPerfectFitShare = 1e-12;
const char* const kNotDeterminedText =
    "The best fit found does not determine K and r to the digits a data set keeps: at its "
    "estimates rounded to those digits the fitted stock crashes or fits the catches clearly "
    "worse. No estimates are shown.";
// A trajectory that magnifies a change of its start by more than this turns
// a change of the last digit a Single keeps (2^-24 of it) into more than
// the biomass itself: its estimates do not give the stock that was fitted.
constexpr double kMostGrowth = 16777216.0;
const char* const kUnresolvedText =
    "The best fit found does not determine the fitted stock: along its path, a change of the "
    "biomass as small as the last digit a data set keeps grows to more than the biomass "
    "itself. No estimates are shown.";
// Iterations of a start's run: enough for a start in the basin of the
// minimum to come near it; a start that runs off towards an ever larger
// stock is not followed further, and the lowest start is carried on to
// rest with the full count.
constexpr int32_t kStartIts = 60;
// Marker of the final estimate on the contour plot; 1..3 mark the starts.
constexpr int32_t kFinalMarker = 4;
// Growth rate of the starting estimates.
constexpr double kStartR = 0.1;

}  // namespace

clsProduction::clsProduction() : clsModelBase("clsProduction", "PRODUCTION MODEL") {
    objContour = mivo::Services::NewContourWindow();
}

clsProduction::~clsProduction() = default;

std::unique_ptr<clsModelBase> clsProduction::NewWorkerCopy() const {
    return std::unique_ptr<clsModelBase>(new clsProduction(*this));
}

void clsProduction::InitDefaults() {
    clsModelBase::InitDefaults();
    WhichMeth_ = mtSchaefer;
    UsingNumbers_ = false;
    BSParam_(kRowK) = true;
    BSParam_(kRowq) = true;
    BSParam_(kRowr) = true;
    BSParam_(kRowMSY) = true;
    BSParam_(kRowReplacementYield) = true;
    NumBSParams_ = 5;
    Fixed1_ = Fixed2_ = false;
    Fixed3 = 0;
    InitDep_ = 1.0f;
    Lag = 0;
    Z_ = 1.0f;
    ContEvals = kDefaultContEvals;
    PlotEvaluations_ = true;
}

float clsProduction::ProductionFunction(float B) {
    if (B <= 0.0f) return 0.0f;
    return mivo::CheckedSingle(Production(WorkEsts.K, WorkEsts.r, B));
}

double clsProduction::Production(double K, double r, double B) const {
    switch (WhichMeth_) {
        case mtFox:
            return r * B * (mivo::CheckedLog(K) - mivo::CheckedLog(B));
        case mtSchaefer:
            return (1.0 - mivo::CheckedDiv(B, K)) * r * B;
        case mtPellaTomlinson: {
            // (B/K)^1 is B/K itself: the common shape needs no power.
            const double x = mivo::CheckedDiv(B, K);
            return r * B * (1.0 - (Z_ == 1.0f ? x : Power(x, Z_)));
        }
        default:
            return 0.0;
    }
}

double clsProduction::PerturbationGrowth() const {
    const int32_t n = objDataSet->NAPoints() + 1;
    const double K = WorkEsts.K, r = WorkEsts.r, z = Z_;
    // dP/dB of the form: the step B(t+1) = B(t) + P(B(t - Lag)) - C(t)
    // carries a change d as d(t+1) = d(t) + P'(B(t - Lag))·d(t - Lag).
    auto slope = [&](double b) {
        if (!(b > 0.0)) return 0.0;
        switch (WhichMeth_) {
            case mtFox:
                return r * (std::log(K) - std::log(b) - 1.0);
            case mtSchaefer:
                return r * (1.0 - 2.0 * b / K);
            case mtPellaTomlinson:
                return r * (1.0 - (z + 1.0) * std::pow(b / K, z));
            default:
                return 0.0;
        }
    };
    const mivo::Array1<float>& B = Per().Nt;
    std::vector<double> d(static_cast<size_t>(n) + 1, 0.0);
    d[1] = 1.0;
    double most = 1.0;
    for (int32_t t = 2; t <= n; ++t) {
        const int32_t s = t - 1, l = s - Lag < 2 ? 1 : s - Lag;
        d[t] = d[s] + slope(B(l)) * d[l];
        if (!(B(t) > 0.0f)) break;
        most = std::max(most, std::fabs(d[t]) * B(1) / B(t));
    }
    return std::isfinite(most) ? most : std::numeric_limits<double>::infinity();
}

float clsProduction::FinalProductionFunction(float B) {
    // The yield curve asks for any biomass from 0 up; a point where the
    // formula fails is drawn at 0.
    try {
        return mivo::CheckedSingle(Production(FinalEstRec.K, FinalEstRec.r, B));
    } catch (...) {
        return 0.0f;
    }
}

float clsProduction::CalcMSY(const EstimateSet& Ests) const {
    const double K = Ests.K, r = Ests.r;
    switch (WhichMeth_) {
        case mtFox:
            return mivo::CheckedSingle(r * K * std::exp(-1.0));
        case mtSchaefer:
            return mivo::CheckedSingle(r * K / 4.0);
        case mtPellaTomlinson: {
            // B at MSY is K·x with x = (Z + 1)^(-1/Z).
            const double z = Z_;
            const double x =
                mivo::CheckedExp(mivo::CheckedLog(z + 1.0) * mivo::CheckedDiv(-1.0, z));
            return mivo::CheckedSingle(r * K * x * (1.0 - mivo::CheckedPow(x, z)));
        }
        default:
            return 0.0f;
    }
}

mivo::Array1<double> clsProduction::FinalEsts() {
    WorkEsts = FinalEstRec;
    CalcPopTraj();
    const int32_t nd = objDataSet->NDPoints();
    mivo::Array1<double> out(6);
    out(1) = FinalEstRec.K;
    out(2) = FinalEstRec.q;
    out(3) = FinalEstRec.r;
    out(4) = CalcMSY(FinalEstRec);
    // The replacement yield: the production of the (lagged) final biomass,
    // B(1) for a lag reaching back before the data, as in the recursion.
    out(5) = ProductionFunction(Per().Nt(nd - Lag >= 1 ? nd - Lag : 1));
    out(6) = Per().Nt(nd);
    return out;
}

void clsProduction::CopyQANDFinalToWorkEsts() {
    WorkEsts.K = FinalEstRec.K;
    WorkEsts.q = FinalEstRec.q;
    WorkEsts.r = FinalEstRec.r;
    Q_ = FinalEstRec.q;
}

// --- dynamics ---

void clsProduction::CalcPopTraj() {
    try {
        StepBiomass();
    } catch (...) {
        RaiseUnexpected("_IMethod_CalcPopTraj");
    }
}

void clsProduction::StepBiomass() {
    CheckPeriodCount();
    const clsMIVOData& d = *objDataSet;
    const int32_t nd = d.NDPoints();
    const int32_t orig = d.OrigNAPoints();
    const double q = WorkEsts.q;
    float* B = Per().Nt.data();
    float* Bm = Per().Nmid.data();
    float* C = Per().ObsTCatchRef.data();
    double* X = Per().XVec.data();

    PopCrashed_ = WorkEsts.K < 0.0;
    // The biomass is stepped in double and stored as Singles. Below the
    // biomass at MSY, removing the observed catches amplifies any change
    // of the trajectory, over a long series by 10^4 and more: stepped in
    // Single, the criterion would be mostly rounding.
    const double B1 = PopCrashed_ ? 0.0 : static_cast<double>(InitDep_) * WorkEsts.K;
    B[0] = mivo::CheckedSingle(B1);
    SumX_ = 0.0;
    // P(B) inline and unchecked for K > 0: a fault of any step (overflow, a
    // bad log or power) leaves a value that is not finite, and one test
    // after the loop raises it. Another K keeps the checked function.
    const double K = WorkEsts.K, r = WorkEsts.r;
    const int32_t form = WhichMeth_;
    const double lnK = form == mtFox && K > 0.0 ? std::log(K) : 0.0;
    const double z = Z_;
    auto production = [&](double b) -> double {
        if (b <= 0.0) return 0.0;
        if (form == mtSchaefer) return (1.0 - b / K) * r * b;
        if (form == mtFox && K > 0.0) return r * b * (lnK - std::log(b));
        if (form == mtPellaTomlinson && K > 0.0) {
            const double x = b / K;
            return r * b * (1.0 - (z == 1.0 ? x : z == 2.0 ? x * x : std::pow(x, z)));
        }
        return Production(K, r, b);
    };
    double guard = 0.0;  // the sum of every value stepped or stored: finite unless one is not
    // B(s) and the crash flag stay in registers from one period to the next:
    // the step is one long chain of dependent operations, and reading them
    // back from memory would lengthen it.
    bool crashed = PopCrashed_;
    double cur = B1;
    const int32_t lag = Lag;
    // The lagged production reads the biomass in double too.
    if (lag > 0 && lagged_.size() < static_cast<size_t>(nd))
        lagged_.resize(static_cast<size_t>(nd));
    double* Bd = lag > 0 ? lagged_.data() : nullptr;
    if (Bd) Bd[0] = B1;
    const bool diy = DIYTCatch_;
    // The log model's sums run over the toggled periods 1..NAPoints, which
    // are the periods stepped here when the last stepped is NAPoints;
    // otherwise the objective sums them itself.
    if (nd != d.NAPoints() + 1) logSums_ = nullptr;
    mivo::criteria::LogVarianceSums* const logSums = logSums_;
    const float* Y = Per().CatchVector.data();
    double sumX = 0.0;
    for (int32_t t = 2; t <= nd; ++t) {
        if (crashed) {
            B[t - 1] = 0.0f;
            if (Bd) Bd[t - 1] = 0.0;
            continue;
        }
        const int32_t s = t - 1;  // the period being stepped
        // P from the biomass Lag periods back, or from B(1) before that.
        const int32_t l = s - lag;
        const double P = production(lag == 0 ? cur : (l >= 2 ? Bd[l - 1] : Bd[0]));
        // The end biomass if the catch were q·E·(B(s) + Bend)/2:
        // Bend = (B(s)·(2 - q·E) + 2·P) / (2 + q·E).
        const double E = d.Effort(s);
        const double qE = q * E;
        const double Bend = (cur * (2.0 - qE) + 2.0 * P) / (2.0 + qE);
        const double mid = (Bend + cur) / 2.0;
        Bm[s - 1] = static_cast<float>(mid);
        if (diy && s > orig) C[s - 1] = static_cast<float>(E * q * mid);
        const float c = C[s - 1];
        double next = P + cur - c;
        guard += P + Bend + mid + c + next + Bm[s - 1];
        if (next < 0.0) {
            crashed = true;
            next = 0.0;
        }
        B[t - 1] = static_cast<float>(next);
        guard += B[t - 1];
        if (Bd) Bd[t - 1] = next;
        if (d.ToggledIn(s) && !crashed) {
            X[s - 1] = E * (next + cur) / 2.0;
            sumX += X[s - 1];
            if (logSums) logSums->Add(Y[s - 1], X[s - 1]);
        }
        cur = next;
    }
    PopCrashed_ = crashed;
    SumX_ = sumX;
    if (!std::isfinite(guard)) mivo::Raise(mivo::rt::Overflow, "");
    if (!PopCrashed_) CalcThetaVec();
}

namespace {

// Bisection for the smallest stock parameter that survives, to within
// kBisectPrecision of it: lo crashes (or is 0), hi survives throughout.
// When nothing crashes hi would halve towards 0 without meeting the
// relative test, so the steps are limited; hi still survives then.
constexpr int32_t kBisectSteps = 100;
constexpr double kBisectPrecision = 0.01;
// Doublings of K that FindMinFeasibleK tries before it gives up.
constexpr int32_t kMaxDoublings = 99;

template <class T, class Crashes>
T SmallestSurviving(T hi, Crashes crashes) {
    T lo = 0;
    for (int32_t k = 0; k < kBisectSteps && hi - lo > static_cast<T>(kBisectPrecision) * hi; ++k) {
        const T mid = (hi + lo) / 2;
        if (crashes(mid))
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

}  // namespace

void clsProduction::CalcMinPop() {
    WorkEsts = InitEsts;
    const double hi = SmallestSurviving(InitEsts.K, [&](double K) {
        WorkEsts.K = K;
        CalcPopTraj();
        return PopCrashed_;
    });
    MinPop_ = mivo::CheckedSingle(hi);
    WorkEsts = InitEsts;
    CalcPopTraj();
}

bool clsProduction::FindMinFeasibleK(EstimateSet& Ests) {
    WorkEsts = Ests;
    CalcPopTraj();
    // K is kept as a Single: doubling stops where it would no longer fit.
    for (int32_t k = 0; k < kMaxDoublings && PopCrashed_ &&
                        std::fabs(2.0 * WorkEsts.K) <= std::numeric_limits<float>::max();
         ++k) {
        WorkEsts.K = 2.0 * WorkEsts.K;
        CalcPopTraj();
    }
    if (PopCrashed_) return false;
    // In Single, as K is stored.
    const float hi = SmallestSurviving(mivo::CheckedSingle(WorkEsts.K), [&](float K) {
        WorkEsts.K = K;
        CalcPopTraj();
        return PopCrashed_;
    });
    // No positive K: nothing was caught, and no q can be formed.
    if (!(hi > 0.0f)) return false;
    WorkEsts.K = hi;
    CalcPopTraj();
    if (PopCrashed_) return false;
    WorkEsts.q = LnFitComputeQ();
    Ests = WorkEsts;
    return true;
}

// --- starting estimates ---

bool clsProduction::CalcInitEstimates() {
    try {
        return ProductionStart();
    } catch (...) {
        RaiseUnexpected("IMethod_CalcInitEstimates");
    }
}

bool clsProduction::ProductionStart() {
    try {
        // No regression: K is the smallest carrying capacity that survives
        // the catches at a moderate growth rate, q the log-model q of it.
        clsMIVOData& d = *objDataSet;
        const int32_t na = d.NAPoints();
        for (int32_t t = 1; t <= na; ++t) Per().CatchVector(t) = d.CatchWt(t);
        CalcDiscCatches();
        InitEsts.r = kStartR;
        InitEsts.K = SumC_;
        // Nothing caught leaves no smallest K; otherwise no K within reach survives.
        if (!FindMinFeasibleK(InitEsts))
            return GiveUpStart(ecNoStartingEstimates,
                               SumC_ > 0.0f ? sfStockNeverSurvives : sfNoCatch);
        WorkEsts = InitEsts;
        CalcPopTraj();
        WorkEsts.q = LnFitComputeQ();
        InitEsts = WorkEsts;
        CalcMinPop();

        SetDefaultContourRanges();

        // The gamma fit starts its shape search from the residual sum of
        // squares at the starting estimates.
        WorkEsts = InitEsts;
        CalcPopTraj();
        InitSSQ_ = SumOfSquaresAt(InitEsts.q);
        return true;
    } catch (...) {
        RaiseUnexpected("_CalcInitEstimates");
    }
}

bool clsProduction::InputStartingEsts() {
    try {
        mivo::StartValsRequest req;
        req.param1Name = gKText;
        req.param2Name = grText;
        req.fixed1 = Fixed1_;
        req.fixed2 = Fixed2_;
        req.param1 = InitEsts.K;
        req.param2 = InitEsts.r;
        const std::optional<mivo::StartValsAnswer> a =
            mivo::Services::ModelDialogs().StartVals(req);
        if (!a) return false;
        Fixed1_ = a->fixed1;
        Fixed2_ = a->fixed2;
        InitEsts.K = a->param1;
        InitEsts.r = a->param2;
        return true;
    } catch (...) {
        RaiseUnexpected("_IMethod_InputStartingEsts", true);
    }
}

// --- objectives ---
// K and r are the minimiser's parameters; q is profiled out of each.

clsProduction::Trial clsProduction::TrialAt(double K, double r, double maxK,
                                            mivo::criteria::LogVarianceSums* logSums) {
    if (K > maxK) return Trial::KTooLarge;
    if (PlotEvaluations_) PlotEvaluation(K, r);
    WorkEsts.K = K;
    WorkEsts.r = r;
    logSums_ = logSums;
    CalcPopTraj();
    return r <= 0.0 || PopCrashed_ ? Trial::Infeasible : Trial::Evaluated;
}

double clsProduction::MinLSQFunction(double K, double r) {
    try {
        switch (TrialAt(K, r, kMaxStock)) {
            case Trial::KTooLarge:
                return kPenaltyOutOfRange;
            case Trial::Infeasible:
                return kPenaltyInfeasible;
            case Trial::Evaluated:
                break;
        }
        // Y(t) = q·X(t) through the origin, weighted: q = ΣwXY / ΣwX², and
        // the variance about it from the residuals themselves. From the sums
        // (ΣwY² - (ΣwXY)²/ΣwX²) it would cancel near a perfect fit into
        // rounding noise that the minimiser chases. The regression columns
        // keep X and Y of the periods toggled in; every element is written,
        // so they are only sized when the number of periods changed.
        clsMIVOData& d = *objDataSet;
        const int32_t na = d.NAPoints();
        for (auto* v : {&Reg().X1, &Reg().Y})
            if (v->LBound() != 1 || v->Count() != na) v->Resize(na, std::nullopt);
        std::optional<double>* regX = Reg().X1.data();
        std::optional<double>* regY = Reg().Y.data();
        double sw = 0.0, sxx = 0.0, sxy = 0.0;
        for (int32_t t = 1; t <= na; ++t) {
            const auto i = static_cast<size_t>(t - 1);
            const double w = Reg().Wt(t).value_or(0.0);
            sw += w;
            if (!d.ToggledIn(t)) {
                regX[i] = regY[i] = std::nullopt;
                continue;
            }
            const double x = Per().XVec(t), y = Per().CatchVector(t);
            regX[i] = x;
            regY[i] = y;
            sxx += w * x * x;
            sxy += w * x * y;
        }
        const double q = mivo::CheckedDiv(sxy, sxx);
        double ssr = 0.0;
        for (int32_t t = 1; t <= na; ++t) {
            if (!d.ToggledIn(t)) continue;
            const double e = Per().CatchVector(t) - q * Per().XVec(t);
            ssr += Reg().Wt(t).value_or(0.0) * e * e;
        }
        Q_ = q;
        const double v = mivo::CheckedDiv(mivo::Checked(ssr), sw);
        ValidEvalSeen_ = true;
        return v;
    } catch (...) {
        RaiseUnexpected("_MinLSQFunction", true);
    }
}

double clsProduction::MinLogFunction(double p1, double p2) {
    try {
        // The trajectory takes the criterion's sums as it goes.
        mivo::criteria::LogVarianceSums sums;
        struct SumsInUse {
            clsProduction& m;
            ~SumsInUse() { m.logSums_ = nullptr; }
        } inUse{*this};
        const Trial trial = TrialAt(p1, p2, kMaxStock, &sums);
        const bool summed = logSums_ && trial == Trial::Evaluated;
        logSums_ = nullptr;
        switch (trial) {
            case Trial::KTooLarge:
            case Trial::Infeasible:
                return kPenaltyOutOfRange;
            case Trial::Evaluated:
                break;
        }
        const double v = LnVarPrecise(summed ? &sums : nullptr);
        ValidEvalSeen_ = true;
        return v;
    } catch (...) {
        RaiseUnexpected("_MinLogFunction", true);
    }
}

double clsProduction::MinGammaFunction(double p1, double p2) {
    try {
        switch (TrialAt(p1, p2, kMaxStock)) {
            case Trial::KTooLarge:
                return kPenaltyOutOfRange;
            case Trial::Infeasible:
                return kPenaltyInfeasible;
            case Trial::Evaluated:
                break;
        }
        // Not rounded to Single: on real series the simplex otherwise meets
        // the function test with its vertices still apart and the fit fails.
        const double v = GammaMinimisation();
        if (Gam().Failed()) return kPenaltyInfeasible;
        ValidEvalSeen_ = true;
        return v;
    } catch (...) {
        RaiseUnexpected("_MinGammaFunction", true);
    }
}

void clsProduction::ReDimFitArrays() {
    const int32_t na = objDataSet->NAPoints();
    for (auto* v : {&Reg().Wt, &Reg().X1, &Reg().X2, &Reg().Y}) v->Resize(na, 0.0);
    Reg().WtIsInteger = false;
}

// --- final estimation ---

std::optional<clsProduction::ValleyPoint> clsProduction::FollowValley(double K, double r,
                                                                      double value, bool scan) {
    using mivo::minimum::LineMinimum;
    using mivo::minimum::LinePoint;
    ValleyPoint lowest{K, r, value};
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
            return !(rb <= kMostValleyR) ? kPenaltyOutOfRange : Criterion(Ka, rb);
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
        // A series whose effort only rises or only falls, or that drives the
        // stock into the discrete dynamics' oscillations, may leave a second
        // valley further along, at a K many times larger or smaller: the
        // floor is scanned coarsely both ways until no r survives. Any
        // point lower than the start is a real value of the criterion,
        // from which the caller's simplex runs to rest.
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
    double startA = a0, lowestSide = lowestOverR(a0, kAcrossValley);
    const double b0 = lastB;
    const double fall = kValleyFall * std::fabs(value);
    for (const double dir : {1.0, -1.0}) {
        lastA = a0;
        lastB = b0;
        const double v = lowestOverR(a0 + dir * kAlongValley.step, kAcrossValley);
        if (v < lowestSide) {
            lowestSide = v;
            startA = a0 + dir * kAlongValley.step;
        }
    }
    if (!(lowest.value < value - fall)) return std::nullopt;
    lastA = startA;
    lastB = std::log(lowest.r);
    LineMinimum([&](double a) { return lowestOverR(a, kAcrossValley); }, startA, lowestSide,
                kAlongValley);
    if (!(lowest.value < value - kValleyFall * std::fabs(value))) return std::nullopt;
    return lowest;
}

bool clsProduction::Oscillates(double r) const {
    // The unfished stock at K changes a small departure d by 1 + P'(K).
    const double slope = std::fabs(1.0 - r * (WhichMeth_ == mtPellaTomlinson ? Z_ : 1.0));
    return slope > 1.0;
}

std::optional<clsProduction::ValleyPoint> clsProduction::HopBetweenValleys(const SimplexStart& base,
                                                                           const ValleyPoint& at,
                                                                           int32_t convergeOn) {
    ValleyPoint lowest = at;
    // The gamma shape search of each run starts from the lowest point's.
    const bool gamma = Errors().Gamma();
    double shape = Gam().Shape(), rate = Gam().Rate();
    bool hopped = true;
    for (int32_t round = 1; hopped && round <= kHopRounds; ++round) {
        hopped = false;
        const ValleyPoint from = lowest;
        for (const double spread : kHopSpreads)
            for (const double dir : {1.0, -1.0}) {
                if (gamma) Gam().SetPair(shape, rate);
                ValidEvalSeen_ = false;
                const RestPoint rest = MinimiseToRest(
                    CarryOn(base, from.K, from.r, dir > 0.0 ? spread : 1.0 / spread), convergeOn);
                if (!rest.atRest || !ValidEvalSeen_ || !(rest.value < lowest.value)) continue;
                // The pair of the point itself, not of the run's last trial.
                const double v = Criterion(rest.x[0], rest.x[1]);
                if (gamma && Gam().Failed()) continue;
                lowest = {rest.x[0], rest.x[1], std::min(v, rest.value)};
                shape = Gam().Shape();
                rate = Gam().Rate();
                hopped = true;
            }
    }
    if (gamma) Gam().SetPair(shape, rate);
    if (!(lowest.value < at.value)) return std::nullopt;
    return lowest;
}

bool clsProduction::NextToCrashEdge(double K, double r) {
    return Criterion(K, r * (1.0 - kEdgeProbe)) >= kPenaltyInfeasible;
}

clsModelBase::SimplexStart clsProduction::CarryOn(const SimplexStart& start, double K, double r,
                                                  double spread) const {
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

std::optional<clsProduction::ValleyPoint> clsProduction::SettleOnSingles(double K, double r,
                                                                         double value) {
    const std::vector<int16_t>& T = ToggledPeriods();
    const auto n = static_cast<int32_t>(T.size());
    // Near a perfect fit the criterion is the rounding of the data: any
    // pair whose criterion lies within that of the minimum fits as well.
    double floor = 0.0;
    // The gamma fit's catches scatter with a CV of 1/√(ν·X): a perfect fit's
    // has a shape that puts that below the rounding of Single data.
    const bool perfectGamma =
        Errors().Gamma() && Gam().Shape() * SumX_ / std::max(n, 1) * kPerfectFitShare > 1.0;
    if (perfectGamma) {
        floor = kPenaltyInfeasible;
    } else if (Errors().Log()) {
        floor = kPerfectFitShare;
    } else if (Errors().LeastSquares()) {
        for (int16_t t : T)
            floor += Reg().Wt(t).value_or(1.0) * Per().CatchVector(t) * Per().CatchVector(t);
        floor *= kPerfectFitShare / std::max(n, 1);
    }
    auto close = [&](double v) {
        if (!(v < kPenaltyInfeasible)) return false;
        return v - value <= floor || Errors().LikelihoodExcess(v, value, n) <= kSingleExcess;
    };
    const float K0 = mivo::CheckedSingle(K), r0 = mivo::CheckedSingle(r);
    ValleyPoint lowest{K0, r0, Criterion(K0, r0)};
    if (close(lowest.value)) return lowest;
    // Where the valley is narrower than a Single's rounding of r, the
    // rounded pair may crash: the lowest of its neighbours a few roundings
    // away. A parameter held fixed keeps its value.
    const int32_t kSteps = Fixed1_ ? 0 : kSingleNeighboursK;
    const int32_t rSteps = Fixed2_ ? 0 : kSingleNeighboursR;
    auto stepped = [](float v, int32_t k) {
        for (; k > 0; --k) v = std::nextafter(v, std::numeric_limits<float>::max());
        for (; k < 0; ++k) v = std::nextafter(v, 0.0f);
        return v;
    };
    for (int32_t i = -kSteps; i <= kSteps; ++i)
        for (int32_t j = -rSteps; j <= rSteps; ++j) {
            const float Ki = stepped(K0, i), rj = stepped(r0, j);
            if ((i == 0 && j == 0) || !(Ki > 0.0f) || !(rj > 0.0f)) continue;
            const double v = Criterion(Ki, rj);
            if (v < lowest.value) lowest = {Ki, rj, v};
        }
    if (close(lowest.value)) return lowest;
    if (Fixed1_ || Fixed2_) return std::nullopt;
    // Narrower still, the floor passes between the Singles near the pair:
    // along the valley, the Single K up to kValleyNeighbours roundings either way,
    // each with the Singles of r nearest the floor there. The floor's slope
    // is measured in double a millionth of ln K away.
    using mivo::minimum::LineMinimum;
    const double lnK = std::log(K), lnR = std::log(r);
    const double a1 = lnK + kSlopeStep;
    auto atB = [&](double b) { return Criterion(std::exp(a1), std::exp(b)); };
    const double b1 = LineMinimum(atB, lnR, atB(lnR), kFloorInDouble).x;
    const double slope = (b1 - lnR) / kSlopeStep;
    for (int32_t i = -kValleyNeighbours; i <= kValleyNeighbours; ++i) {
        const float Ki = stepped(K0, i);
        if (!(Ki > 0.0f)) continue;
        const float rPredicted =
            mivo::CheckedSingle(std::exp(lnR + slope * (std::log(static_cast<double>(Ki)) - lnK)));
        for (int32_t j = -1; j <= 1; ++j) {
            const float rj = stepped(rPredicted, j);
            if (!(rj > 0.0f)) continue;
            const double v = Criterion(Ki, rj);
            if (v < lowest.value) lowest = {Ki, rj, v};
        }
    }
    if (!close(lowest.value)) return std::nullopt;
    return lowest;
}

void clsProduction::RunStarts(const std::string& proc) {
    const StartPolicy policy = Errors().Starts();
    // One start from the user's values, or three from the smallest
    // surviving K at each of three growth rates.
    const int32_t nStarts = (SetStartingEsts_ || Fixed2_) ? 1 : 3;
    bool haveBest = false;
    double best = kPenaltyOutOfRange;
    EstimateSet bestEst;
    double bestShape = 0.0, bestRate = 0.0;
    std::string failText;
    double lowestUnsettled = kPenaltyOutOfRange;
    std::string unsettledText;
    double unsettledAt[2] = {0.0, 0.0};

    // Makes (K, r), whose criterion is v, the best point; False where its
    // gamma shape search fails.
    auto keep = [&](double K, double r, double v) {
        // q and the gamma pair must belong to the point, not to the last
        // trial the minimiser happened to make. (The log fit takes q from
        // the final trajectory later.)
        if (policy.reevaluateAtEstimate) Criterion(K, r);
        if (policy.gammaPair && Gam().Failed()) {
            failText = kNoGammaShapeText;
            return false;
        }
        haveBest = true;
        best = v;
        bestEst.K = K;
        bestEst.r = r;
        if (policy.gammaPair) {
            bestShape = mivo::CheckedSingle(Gam().Shape());
            bestRate = mivo::CheckedSingle(Gam().Rate());
            bestEst.q = mivo::CheckedDiv(Gam().Shape(), Gam().Rate());
        } else {
            bestEst.q = Q_.value_or(0.0);
        }
        if (policy.varianceIsCriterion) bestEst.Var = v;
        return true;
    };
    // A start that did not come to rest but went lower than the point kept
    // shows that the point kept is no minimum.
    std::vector<RestPoint> unsettledPoints;
    auto unsettled = [&](const RestPoint& p) {
        if (ValidEvalSeen_ && p.value < kPenaltyInfeasible) unsettledPoints.push_back(p);
        if (ValidEvalSeen_ && p.value < lowestUnsettled) {
            lowestUnsettled = p.value;
            unsettledText = p.report;
            unsettledAt[0] = p.x[0];
            unsettledAt[1] = p.x[1];
        }
    };
    bool haveLowest = false;
    std::vector<ValleyPoint> startPoints;
    RestPoint lowest;
    double lowestShape = 0.0, lowestRate = 0.0;
    SimplexStart lowestFrom;
    for (int32_t i = 1; i <= nStarts; ++i) {
        ValidEvalSeen_ = false;
        if (policy.restartEvalCount) EvalCount = 0;
        EstimateSet est = InitEsts;
        if (!SetStartingEsts_) {
            est.r = RStartVals[i - 1];
            FindMinFeasibleK(est);
        }
        MarkPath(i, est.K, est.r, true, true);
        startPoints.push_back({est.K, est.r, 0.0});

        // A parameter held fixed keeps its start in every vertex.
        const double kLo = (policy.fixedKeepsUserStart && Fixed1_) ? InitEsts.K : est.K;
        const double rLo = (policy.fixedKeepsUserStart && Fixed2_) ? InitEsts.r : est.r;
        const double kHi = Fixed1_ ? kLo : kLo * kSimplexSpread;
        const double rHi = Fixed2_ ? rLo : rLo + kRSpread;
        double kRange = kPenaltyOutOfRange, rRange = kPenaltyOutOfRange;
        if (policy.boundAtMaxStock) kRange = rRange = kMaxStock;
        if (policy.fixedBoundAtMaxStock) {
            if (Fixed1_) kRange = kMaxStock;
            if (Fixed2_) rRange = kMaxStock;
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
        // Each start makes one run; only the lowest is carried on to rest.
        const RestPoint run = MinimiseToRest(simplex, gConvergeOn, kStartIts);
        if (!(run.atRest || run.stepLimit) || !ValidEvalSeen_) {
            failText = run.report;
            unsettled(run);
            continue;
        }
        // Where a start is still on its way, the runaway check may need it.
        if (!run.atRest) unsettled(run);
        if (haveLowest && !(run.value < lowest.value)) continue;
        haveLowest = true;
        lowest = run;
        lowestFrom = simplex;
        // The gamma shape search of the run that carries it on starts from
        // this run's last shape, not from a later start's, which may have run
        // off far enough that no shape near it brackets the root.
        lowestShape = Gam().Shape();
        lowestRate = Gam().Rate();
    }
    // A fresh simplex from the lowest start's point, and again from each
    // point it reaches, until the criterion no longer falls.
    SimplexStart from = lowestFrom;
    if (haveLowest) {
        if (policy.gammaPair) Gam().SetPair(lowestShape, lowestRate);
        from = CarryOn(lowestFrom, lowest.x[0], lowest.x[1]);
        ValidEvalSeen_ = false;
        const RestPoint rest = MinimiseToRest(from, gConvergeOn);
        // A variance of 0 is a perfect fit, which nothing lowers: a simplex
        // whose every vertex fits perfectly fails its tests, but is at rest.
        const bool perfect = !Errors().Gamma() && ValidEvalSeen_ && rest.value == 0.0;
        if ((!rest.atRest && !perfect) || !ValidEvalSeen_) {
            failText = rest.report;
            unsettled(rest);
        } else {
            keep(rest.x[0], rest.x[1], rest.value);
        }
    }
    if (!haveBest) {
        // A search that ran off towards an ever larger stock says so: where
        // it ran so far that the criterion is only rounding, the check needs
        // a point from earlier on its way.
        if (lowestUnsettled < kPenaltyInfeasible) RefuseRunaway(unsettledAt, lowestUnsettled, proc);
        for (const RestPoint& p : unsettledPoints) RefuseRunaway(p.x, p.value, proc);
        RaiseMinimisationFailed(failText, proc);
    }
    if (lowestUnsettled < best) {
        RefuseRunaway(unsettledAt, lowestUnsettled, proc);
        RaiseMinimisationFailed(unsettledText, proc);
    }
    RefuseRunaway({bestEst.K, bestEst.r}, best, proc);
    // Last, along the valley from a best point that does not run away: a
    // coarse scan far either way for a lower valley, from whose lowest point
    // the simplex runs to rest again; then, where the floor beside the point
    // lies lower (a valley narrower than the simplex), the walk along it.
    if (!Fixed1_ && !Fixed2_) {
        // The gamma shape search starts from the last evaluation's shape:
        // that of the best point, not of whatever was tried last.
        if (policy.gammaPair) Gam().SetPair(bestShape, bestRate);
        // The simplex run to rest from (K, r) replaces the best point where
        // it goes lower.
        auto carryOnFrom = [&](double K, double r) {
            ValidEvalSeen_ = false;
            const RestPoint rest = MinimiseToRest(CarryOn(from, K, r), gConvergeOn);
            if (rest.atRest && ValidEvalSeen_ && rest.value < best &&
                keep(rest.x[0], rest.x[1], rest.value))
                RefuseRunaway({bestEst.K, bestEst.r}, best, proc);
        };
        if (const std::optional<ValleyPoint> far = FollowValley(bestEst.K, bestEst.r, best, true))
            carryOnFrom(far->K, far->r);
        if (policy.gammaPair) Gam().SetPair(bestShape, bestRate);
        const std::optional<ValleyPoint> v = FollowValley(bestEst.K, bestEst.r, best);
        // The refits follow such a valley too.
        narrowValley_ = v.has_value();
        if (v && keep(v->K, v->r, v->value)) {
            RefuseRunaway({bestEst.K, bestEst.r}, best, proc);
            // Where the walk left the narrow part of the valley, the simplex
            // finishes from its point.
            carryOnFrom(v->K, v->r);
        }
        // Where the fitted stock's unfished equilibrium is unstable, its
        // biomass oscillates and the criterion breaks into many valleys side
        // by side, among which the starts' simplexes lose their way. From
        // the edge where the stock crashes, at each start, the walk along
        // the valley there may reach the stock's valley that lies along that
        // edge; then simplexes of other sizes hop between the valleys near
        // the best point.
        if (Oscillates(bestEst.r)) {
            for (const ValleyPoint& s : startPoints) {
                if (policy.gammaPair) Gam().SetPair(bestShape, bestRate);
                const double v0 = Criterion(s.K, s.r);
                if (!(v0 < kPenaltyInfeasible)) continue;
                const std::optional<ValleyPoint> w = FollowValley(s.K, s.r, v0);
                if (w && w->value < best && keep(w->K, w->r, w->value)) {
                    narrowValley_ = true;
                    RefuseRunaway({bestEst.K, bestEst.r}, best, proc);
                    carryOnFrom(w->K, w->r);
                }
            }
        }
        // The best point may have left the oscillating range by now.
        if (Oscillates(bestEst.r)) {
            if (policy.gammaPair) Gam().SetPair(bestShape, bestRate);
            const std::optional<ValleyPoint> h =
                HopBetweenValleys(from, {bestEst.K, bestEst.r, best}, gConvergeOn);
            if (h && keep(h->K, h->r, h->value)) RefuseRunaway({bestEst.K, bestEst.r}, best, proc);
        }
    }
    // What is reported and stored is K and r as Singles, and everything
    // reported comes from them.
    if (policy.gammaPair) Gam().SetPair(bestShape, bestRate);
    const std::optional<ValleyPoint> kept = SettleOnSingles(bestEst.K, bestEst.r, best);
    if (!kept || !keep(kept->K, kept->r, kept->value))
        RaiseMinimisationFailed(kNotDeterminedText, proc);

    FinalEstRec = bestEst;
    Q_ = bestEst.q;
    if (policy.gammaPair) {
        Gam().SetPair(bestShape, bestRate);
        FinalEstRec.q = mivo::CheckedDiv(Gam().Shape(), Gam().Rate());
        Q_ = FinalEstRec.q;
        FinalEstRec.Var = mivo::CheckedDiv(1.0, Gam().Rate());
    }
    WorkEsts = FinalEstRec;
    CalcPopTraj();
    if (PerturbationGrowth() > kMostGrowth) RaiseMinimisationFailed(kUnresolvedText, proc);
    MarkPath(kFinalMarker, FinalEstRec.K, FinalEstRec.r, true, true);
}

void clsProduction::CalcLSQFinalEstimates() {
    ReDimFitArrays();
    SetLSQWeights();
    clsMIVOData& d = *objDataSet;
    const int32_t na = d.NAPoints();
    RunStarts("_CalcLSQFinalEstimates");
    const double q = Q_.value_or(0.0);
    for (int32_t t = 1; t <= na; ++t) {
        Reg().X1(t) = d.MinTimeP() + t - 1;
        Reg().Y(t) = Per().CatchVector(t);
        Per().FittedVec(t) = mivo::CheckedSingle(ExpectedCatchBase(t) * q);
        Per().ResidVec(t) = mivo::CheckedSingle(mivo::CheckedSqrt(Reg().Wt(t).value()) *
                                                (Reg().Y(t).value() - Per().FittedVec(t)));
    }
}

void clsProduction::CalcLnFinalEstimates() {
    // The log fit always works on the catches in weight.
    clsMIVOData& d = *objDataSet;
    const int32_t na = d.NAPoints();
    for (int32_t t = 1; t <= na; ++t) Per().CatchVector(t) = d.CatchWt(t);
    RunStarts("_CalcLnFinalEstimates");
    FinalEstRec.q = LnFitComputeQ();
    Q_ = FinalEstRec.q;
    // The stored mid-period biomass is the one the effort implies at this q,
    // not at the q the trajectory was last computed with. The fitted values
    // are q·X, as the criterion has them.
    WorkEsts.q = FinalEstRec.q;
    CalcPopTraj();
    FinalEstRec.Var = LnVarForMinimisation();
    ReDimFitArrays();
    LogFittedValues(FinalEstRec.q, &Reg().X1);
}

void clsProduction::CalcGammaFinalEstimates() {
    // The shape search starts from the sums of the starting estimates.
    WorkEsts = InitEsts;
    CalcPopTraj();
    CalcDiscCatches();
    SetGammaStart(InitEsts.q);
    RunStarts("_CalcGammaFinalEstimates");
    Gam().KeepAsFinal();
    ReDimFitArrays();

    clsMIVOData& d = *objDataSet;
    const int32_t na = d.NAPoints();
    const double q = Q_.value_or(0.0);
    for (int32_t t = 1; t <= na; ++t) {
        if (!d.Included(t)) continue;
        Reg().X1(t) = d.MinTimeP() + t - 1;
        const double C = Per().CatchVector(t);
        const double alpha = Gam().Shape() * Per().XVec(t);
        if (d.ToggledIn(t))
            Per().ResidVec(t) = mivo::CheckedSingle(GammP(alpha, C * Gam().Rate()));
        else
            Per().ResidVec(t) = C > d.Effort(t) * q * Per().Nt(t) ? 1.0f : 0.0f;
    }
}

double clsProduction::ExpectedCatchBase(int32_t t) const {
    const clsMIVOData& d = *objDataSet;
    if (d.ToggledIn(t)) return Per().XVec(t);
    return d.Effort(t) * (static_cast<double>(Per().Nt(t)) + Per().Nt(t + 1)) / 2.0;
}

double clsProduction::LnExpectedCatchBase(int32_t t) const {
    return mivo::CheckedLog(ExpectedCatchBase(t));
}

void clsProduction::CalcClassCPUEVectors() {
    try {
        // Mid-period biomass: the mean of the start and end biomass, the sum
        // taken in Single.
        FillCPUEColumns([&](int32_t t) { return (Per().Nt(t) + Per().Nt(t + 1)) / 2.0f; }, false);
    } catch (...) {
        RaiseUnexpected("_CalcCPUEVectors");
    }
}
