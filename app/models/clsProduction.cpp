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
#include "ProductionSearch.h"
#include "clsBootStrap.h"
#include "clsMIVOData.h"
#include "clsMultReg.h"
#include "modGammLn.h"
#include "modMIVOGlobals.h"
#include "modMaths.h"

namespace {

constexpr int16_t kDefaultContEvals = 20;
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
    // The periods the stock lives through.
    int32_t last = 1;
    while (last < n && B(last + 1) > 0.0f) ++last;
    std::vector<double> g(static_cast<size_t>(last) + 1, 0.0);
    for (int32_t t = 1; t <= last; ++t) g[t] = slope(B(t));
    // A change made in any period, not only the first: years near K damp a
    // change of B(1) that a change made later, below the biomass at MSY,
    // carries on undamped.
    std::vector<double> d(static_cast<size_t>(last) + 1);
    double most = 1.0;
    for (int32_t from = 1; from < last; ++from) {
        std::fill(d.begin(), d.end(), 0.0);
        d[from] = 1.0;
        for (int32_t t = from + 1; t <= last; ++t) {
            const int32_t s = t - 1, l = s - Lag < 2 ? 1 : s - Lag;
            d[t] = d[s] + g[l] * d[l];
            most = std::max(most, std::fabs(d[t]) * B(from) / B(t));
        }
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
    const std::span<const float> effort = d.EffortCells();
    const std::span<const uint8_t> toggled = d.ToggledFlags();
    if (static_cast<size_t>(nd - 1) > std::min(effort.size(), toggled.size()))
        mivo::Raise(mivo::rt::SubscriptOutOfRange, "");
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
        const double E = effort[s - 1];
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
        if (toggled[s - 1] != 0 && !crashed) {
            X[s - 1] = E * (next + cur) / 2.0;
            sumX += X[s - 1];
            if (logSums) logSums->Add(Y[s - 1], X[s - 1]);
        }
        cur = next;
    }
    PopCrashed_ = crashed;
    SumX_ = sumX;
    if (!std::isfinite(guard)) NotFinite();
    if (!PopCrashed_) CalcThetaVec();
}

void clsProduction::NotFinite() {
    // Of the inline forms at a finite K and r, only a biomass beyond what a
    // number holds leaves a value that is not finite: no stock that the
    // catches leave standing, as one that crashes (a search's trial there
    // is infeasible, not a fault). Set once a search, not once a trial: a
    // trial's cost stays that of the step.
    const double K = WorkEsts.K, r = WorkEsts.r;
    const int32_t form = WhichMeth_;
    if (inSearch_ && K > 0.0 && std::isfinite(K) && std::isfinite(r) &&
        (form == mtSchaefer || form == mtFox || form == mtPellaTomlinson)) {
        PopCrashed_ = true;
        return;
    }
    mivo::Raise(mivo::rt::Overflow, "");
}

clsProduction::Depth clsProduction::SurvivesCatches(double K, double r) {
    const clsMIVOData& d = *objDataSet;
    const int32_t nd = d.NDPoints();
    // A lagged production, a form of its own or catches made from the
    // effort take the whole trajectory.
    const int32_t form = WhichMeth_;
    if (Lag != 0 || DIYTCatch_ || !(K > 0.0) ||
        !(form == mtSchaefer || form == mtFox || form == mtPellaTomlinson)) {
        WorkEsts.K = K;
        WorkEsts.r = r;
        StepBiomass();
        return {!PopCrashed_, std::nullopt};
    }
    CheckPeriodCount();
    const float* C = Per().ObsTCatchRef.data();
    const double lnK = form == mtFox ? std::log(K) : 0.0, z = Z_, rOverK = r / K;
    double b = static_cast<double>(InitDep_) * K;
    double least = b;
    for (int32_t s = 1; s < nd; ++s) {
        double P = 0.0;
        if (b > 0.0) {
            if (form == mtSchaefer)
                P = r * b - rOverK * b * b;
            else if (form == mtFox)
                P = r * b * (lnK - std::log(b));
            else
                P = r * b *
                    (1.0 - (z == 1.0   ? b / K
                            : z == 2.0 ? (b / K) * (b / K)
                                       : std::pow(b / K, z)));
        }
        b = b + P - C[s - 1];
        if (b < 0.0) return {false, b};
        least = std::min(least, b);
    }
    if (!std::isfinite(b)) return {false, std::nullopt};
    return {true, least};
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

void clsProduction::CalcLSQFinalEstimates() {
    ReDimFitArrays();
    SetLSQWeights();
    clsMIVOData& d = *objDataSet;
    const int32_t na = d.NAPoints();
    ProductionSearch(*this, "_CalcLSQFinalEstimates").Fit();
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
    ProductionSearch(*this, "_CalcLnFinalEstimates").Fit();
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
    ProductionSearch(*this, "_CalcGammaFinalEstimates").Fit();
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
