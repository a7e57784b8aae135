#include "clsProduction.h"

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
#include "clsRegression.h"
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
// (K from a twentieth to twenty times the best point's).
constexpr double kScanStep = 0.1;
constexpr int32_t kScanSteps = 30;
constexpr mivo::minimum::LineSearch kAcrossValley{1e-4, 1e-7, 60, clsModelBase::kPenaltyInfeasible};
constexpr mivo::minimum::LineSearch kAlongValley{1e-2, 1e-5, 60, clsModelBase::kPenaltyInfeasible};
// Marker of the final estimate on the contour plot; 1..3 mark the starts.
constexpr int32_t kFinalMarker = 4;
// Growth rate of the starting estimates.
constexpr double kStartR = 0.1;

}  // namespace

clsProduction::clsProduction() : clsModelBase("clsProduction", "PRODUCTION MODEL") {
    objContour = mivo::Services::NewContourWindow();
    objRegression = std::make_unique<clsRegression>();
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
    B[0] = PopCrashed_ ? 0.0f : mivo::CheckedSingle(static_cast<double>(InitDep_) * WorkEsts.K);
    SumX_ = 0.0;
    // P(B) of the Schaefer and Fox forms inline and unchecked; a fault of
    // any step (overflow, a bad log, a division by zero) leaves a value that
    // is not finite, and one test after the loop raises it. The other form
    // keeps its checked function.
    const double K = WorkEsts.K, r = WorkEsts.r;
    const int32_t form = WhichMeth_;
    const double lnK = form == mtFox && K > 0.0 ? std::log(K) : 0.0;
    auto production = [&](float b) -> float {
        if (b <= 0.0f) return 0.0f;
        if (form == mtSchaefer) return static_cast<float>((1.0 - b / K) * r * b);
        if (form == mtFox) {
            if (!(K > 0.0)) return ProductionFunction(b);
            return static_cast<float>(r * b * (lnK - std::log(static_cast<double>(b))));
        }
        return ProductionFunction(b);
    };
    double guard = 0.0;  // the sum of every Single stored: finite unless one is not
    // B(s) and the crash flag stay in registers from one period to the next:
    // the step is one long chain of dependent operations, and reading them
    // back from memory would lengthen it.
    bool crashed = PopCrashed_;
    float cur = B[0];
    const int32_t lag = Lag;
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
            continue;
        }
        const int32_t s = t - 1;  // the period being stepped
        // P from the biomass Lag periods back, or from B(1) before that.
        const int32_t l = s - lag;
        const float P = production(lag == 0 ? cur : (l >= 2 ? B[l - 1] : B[0]));
        // The end biomass if the catch were q·E·(B(s) + Bend)/2:
        // Bend = (B(s)·(2 - q·E) + 2·P) / (2 + q·E).
        const double E = d.Effort(s);
        const double qE = q * E;
        const auto Bend = static_cast<float>((cur * (2.0 - qE) + 2.0 * P) / (2.0 + qE));
        const auto mid = static_cast<float>((static_cast<double>(Bend) + cur) / 2.0);
        Bm[s - 1] = mid;
        if (diy && s > orig) C[s - 1] = static_cast<float>(E * q * mid);
        const float c = C[s - 1];
        float next = static_cast<float>(static_cast<double>(P) + cur - c);
        guard += static_cast<double>(P) + Bend + mid + c + next;
        if (next < 0.0f) {
            crashed = true;
            next = 0.0f;
        }
        B[t - 1] = next;
        if (d.ToggledIn(s) && !crashed) {
            X[s - 1] = E * (static_cast<double>(next) + cur) / 2.0;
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
        // Y(t) = q·X(t) through the origin, weighted; X from the Single
        // biomass sum, as the trajectory stores it.
        // Every element is written below, so the arrays are only sized when
        // the number of periods changed.
        clsMIVOData& d = *objDataSet;
        const int32_t na = d.NAPoints();
        for (auto* v : {&Reg().X1, &Reg().Y})
            if (v->LBound() != 1 || v->Count() != na) v->Resize(na, std::nullopt);
        for (auto* v : {&lsqX_, &lsqY_, &lsqW_})
            if (v->LBound() != 1 || v->Count() != na) v->Resize(na, 0.0);
        double* X = lsqX_.data();
        double* Y = lsqY_.data();
        double* W = lsqW_.data();
        std::optional<double>* regX = Reg().X1.data();
        std::optional<double>* regY = Reg().Y.data();
        for (int32_t t = 1; t <= na; ++t) {
            const auto i = static_cast<size_t>(t - 1);
            W[i] = Reg().Wt(t).value_or(0.0);
            if (!d.ToggledIn(t)) {
                X[i] = Y[i] = 0.0;
                regX[i] = regY[i] = std::nullopt;
                continue;
            }
            const float Bsum = Per().Nt(t) + Per().Nt(t + 1);
            X[i] = (0.5 * d.Effort(t)) * Bsum;
            Y[i] = Per().CatchVector(t);
            regX[i] = X[i];
            regY[i] = Y[i];
        }
        objRegression->Create(na);
        objRegression->Weights(lsqW_);
        objRegression->X(lsqX_);
        objRegression->Y(lsqY_);
        objRegression->Fit();
        Q_ = objRegression->NoConstantB();
        const double v = objRegression->NoConstantVarY();
        ValidEvalSeen_ = true;
        return v;
    } catch (...) {
        RaiseUnexpected("_MinLSQFunction", true);
    }
}

// The log and gamma objectives see K and r rounded to Single and answer in
// Single; the limit of K is compared in Single too.
constexpr float kMaxStockSingle = static_cast<float>(clsModelBase::kMaxStock);

double clsProduction::MinLogFunction(double p1, double p2) {
    try {
        // The trajectory takes the criterion's sums as it goes.
        mivo::criteria::LogVarianceSums sums;
        struct SumsInUse {
            clsProduction& m;
            ~SumsInUse() { m.logSums_ = nullptr; }
        } inUse{*this};
        const Trial trial =
            TrialAt(mivo::CheckedSingle(p1), mivo::CheckedSingle(p2), kMaxStockSingle, &sums);
        const bool summed = logSums_ && trial == Trial::Evaluated;
        logSums_ = nullptr;
        switch (trial) {
            case Trial::KTooLarge:
            case Trial::Infeasible:
                return static_cast<float>(kPenaltyOutOfRange);
            case Trial::Evaluated:
                break;
        }
        const float v = summed ? LnVarForMinimisation(sums) : LnVarForMinimisation();
        ValidEvalSeen_ = true;
        return v;
    } catch (...) {
        RaiseUnexpected("_MinLogFunction", true);
    }
}

double clsProduction::MinGammaFunction(double p1, double p2) {
    try {
        switch (TrialAt(mivo::CheckedSingle(p1), mivo::CheckedSingle(p2), kMaxStockSingle)) {
            case Trial::KTooLarge:
                return static_cast<float>(kPenaltyOutOfRange);
            case Trial::Infeasible:
                return static_cast<float>(kPenaltyInfeasible);
            case Trial::Evaluated:
                break;
        }
        // Not rounded to Single: on real series the simplex otherwise meets
        // the function test with its vertices still apart and the fit fails.
        const double v = GammaMinimisation();
        if (Gam().Failed()) return static_cast<float>(kPenaltyInfeasible);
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
    // The walks may step far: a K beyond the largest stock, or an r above
    // kMostValleyR, is rejected without a trial.
    auto lowestOverR = [&](double a) {
        const double Ka = std::exp(a);
        if (!(Ka <= kMaxStock)) return kPenaltyOutOfRange;
        auto atR = [&](double b) {
            const double rb = std::exp(b);
            return !(rb <= kMostValleyR) ? kPenaltyOutOfRange : Criterion(Ka, rb);
        };
        const double b0 = lastB - kValleySlope * (a - lastA);
        const LinePoint p = LineMinimum(atR, b0, atR(b0), kAcrossValley);
        if (p.value < lowest.value) lowest = {Ka, std::exp(p.x), p.value};
        lastA = a;
        lastB = p.x;
        return p.value;
    };
    // A point at rest may still lie on the valley's wall, a few roundings
    // of r away from its floor: the walk along the floor starts from the
    // floor.
    const double a0 = lastA;
    double startValue = lowestOverR(a0);
    if (scan) {
        // A series whose effort only rises or only falls may leave a second
        // valley further along, at a K many times larger or smaller: the
        // floor is scanned both ways in steps of kScanStep in ln K, until
        // no r survives, and the walk starts from the lowest point met.
        const double b0 = lastB;
        for (const double dir : {1.0, -1.0}) {
            lastA = a0;
            lastB = b0;
            for (int32_t i = 1; i <= kScanSteps; ++i)
                if (lowestOverR(a0 + dir * i * kScanStep) >= kPenaltyInfeasible) break;
        }
        lastA = std::log(lowest.K);
        lastB = std::log(lowest.r);
        startValue = lowest.value;
    }
    LineMinimum(lowestOverR, lastA, startValue, kAlongValley);
    if (!(lowest.value < value - kValleyFall * std::fabs(value))) return std::nullopt;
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
        if (policy.singleEstimates) {
            K = mivo::CheckedSingle(K);
            r = mivo::CheckedSingle(r);
        }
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
    for (int32_t i = 1; i <= nStarts; ++i) {
        ValidEvalSeen_ = false;
        if (policy.restartEvalCount) EvalCount = 0;
        EstimateSet est = InitEsts;
        if (!SetStartingEsts_) {
            est.r = RStartVals[i - 1];
            FindMinFeasibleK(est);
        }
        MarkPath(i, est.K, est.r, true, true);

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
        const RestPoint rest = MinimiseToRest(simplex, gConvergeOn);

        if (!rest.atRest || !ValidEvalSeen_) {
            failText = rest.report;
            // A start that did not converge but went lower than the one kept
            // shows that the one kept is no minimum.
            if (ValidEvalSeen_ && rest.value < lowestUnsettled) {
                lowestUnsettled = rest.value;
                unsettledText = rest.report;
                unsettledAt[0] = rest.x[0];
                unsettledAt[1] = rest.x[1];
            }
            continue;
        }
        // A later start only replaces a strictly better one.
        if (haveBest && !(rest.value < best)) continue;
        keep(rest.x[0], rest.x[1], rest.value);
    }
    if (!haveBest) {
        // A search that ran off towards an ever larger stock says so.
        if (lowestUnsettled < kPenaltyInfeasible) RefuseRunaway(unsettledAt, lowestUnsettled, proc);
        RaiseMinimisationFailed(failText, proc);
    }
    if (lowestUnsettled < best) {
        RefuseRunaway(unsettledAt, lowestUnsettled, proc);
        RaiseMinimisationFailed(unsettledText, proc);
    }
    RefuseRunaway({bestEst.K, bestEst.r}, best, proc);
    // Last, along the valley from a best point that does not run away:
    // where the valley is narrower than any simplex, the lowest point over
    // r at each K, searched over K.
    if (!Fixed1_ && !Fixed2_) {
        // The gamma shape search starts from the last evaluation's shape:
        // that of the best point, not of whatever was tried last.
        if (policy.gammaPair) Gam().SetPair(bestShape, bestRate);
        const std::optional<ValleyPoint> v = FollowValley(bestEst.K, bestEst.r, best, true);
        if (v && keep(v->K, v->r, v->value)) RefuseRunaway({bestEst.K, bestEst.r}, best, proc);
    }

    FinalEstRec = bestEst;
    Q_ = bestEst.q;
    if (policy.gammaPair) {
        Gam().SetPair(bestShape, bestRate);
        FinalEstRec.q = mivo::CheckedDiv(Gam().Shape(), Gam().Rate());
        Q_ = FinalEstRec.q;
        FinalEstRec.Var = mivo::CheckedDiv(1.0, Gam().Rate());
    }
    MarkPath(kFinalMarker, FinalEstRec.K, FinalEstRec.r, true, true);
    WorkEsts = FinalEstRec;
    CalcPopTraj();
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
        Per().FittedVec(t) = mivo::CheckedSingle(Per().XVec(t) * q);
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
    // The mid-period biomass of the fitted values is the one implied by the
    // effort at this q, not at the q the trajectory was last computed with.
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

void clsProduction::CalcClassCPUEVectors() {
    try {
        // Mid-period biomass: the mean of the start and end biomass, the sum
        // taken in Single.
        FillCPUEColumns([&](int32_t t) { return (Per().Nt(t) + Per().Nt(t + 1)) / 2.0f; }, false);
    } catch (...) {
        RaiseUnexpected("_CalcCPUEVectors");
    }
}
