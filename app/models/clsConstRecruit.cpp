#include "clsConstRecruit.h"

#include <cmath>

#include "Checked.h"
#include "clsBootStrap.h"
#include "clsMIVOData.h"
#include "clsMultReg.h"
#include "modMIVOGlobals.h"

namespace {

constexpr int32_t kKPromptText = 1603;  // "Carrying Capacity (K) "

}  // namespace

clsConstRecruit::clsConstRecruit() : clsModelBase("clsConstRecruit", "Constant Recruitment") {}

std::unique_ptr<clsModelBase> clsConstRecruit::NewWorkerCopy() const {
    return std::unique_ptr<clsModelBase>(new clsConstRecruit(*this));
}

void clsConstRecruit::InitDefaults() {
    clsModelBase::InitDefaults();
    WhichMeth_ = mtConstantRecruitment;
    UsingNumbers_ = true;
    BSParam_(kRowK) = true;
    BSParam_(kRowq) = true;
    BSParam_(kRowReplacementYield) = true;
    NumBSParams_ = 3;
    Fixed1_ = Fixed2_ = false;
    Fixed3 = 0;
    InitDep_ = 1.0f;
    Mort_ = 0.2f;
}

mivo::Array1<double> clsConstRecruit::FinalEsts() {
    WorkEsts = FinalEstRec;
    CalcPopTraj();
    const float Nend = Per().Nt(objDataSet->NDPoints());
    const double M = Mort_;
    mivo::Array1<double> r(4);
    r(1) = FinalEstRec.K;
    r(2) = FinalEstRec.q;
    // The catch that keeps the stock at Nend under the recruitment (e^M - 1)·K.
    r(3) = mivo::CheckedSingle(std::exp(M / 2.0) * (1.0 - std::exp(-M)) * (FinalEstRec.K - Nend));
    r(4) = Nend;
    return r;
}

void clsConstRecruit::CopyQANDFinalToWorkEsts() {
    WorkEsts.K = FinalEstRec.K;
    WorkEsts.q = FinalEstRec.q;
    Q_ = FinalEstRec.q;
}

// --- dynamics ---

void clsConstRecruit::CalcPopTraj() {
    CheckPeriodCount();
    clsMIVOData& d = *objDataSet;
    const int32_t na = d.NAPoints();
    const int32_t orig = d.OrigNAPoints();
    const double M = Mort_;
    const float eM = static_cast<float>(std::exp(-M));
    const float eM2 = static_cast<float>(std::exp(-M / 2.0));
    const double K = WorkEsts.K;
    const float q = mivo::CheckedSingle(WorkEsts.q);
    float* N = Per().Nt.data();
    float* Nm = Per().Nmid.data();
    float* C = Per().ObsTCatchRef.data();
    double* X = Per().XVec.data();

    PopCrashed_ = false;
    SumX_ = 0.0;
    // A start of exactly 0 is no crash: the recruits rebuild it.
    N[0] = mivo::CheckedSingle(static_cast<double>(InitDep_) * K);
    if (N[0] < 0.0f) {
        PopCrashed_ = true;
        N[0] = 0.0f;
    }
    // The recruits that hold the unfished stock at K: K = e^(-M)·(R + K).
    const float R = mivo::CheckedSingle((std::exp(M) - 1.0) * K);
    for (int32_t t = 1; t <= na; ++t) {
        const double E = d.Effort(t);
        const double before = static_cast<double>(R) + N[t - 1];  // R + N(t)
        if (DIYTCatch_ && t > orig) {
            // The catch that satisfies C = q·E·Nmid for the period.
            C[t - 1] = mivo::CheckedSingle(static_cast<double>(eM2) * before * q * E /
                                           (1.0 + q * E / 2.0));
        }
        float next = mivo::CheckedSingle(static_cast<double>(eM) * before -
                                         static_cast<double>(eM2) * C[t - 1]);
        if (next <= 0.0f) {
            // Once crashed, the trajectory stays infeasible even where the
            // recruits rebuild the stock later.
            PopCrashed_ = true;
            next = 0.0f;
        }
        N[t] = next;
        Nm[t - 1] = mivo::CheckedSingle(static_cast<double>(eM2) * before -
                                        static_cast<double>(C[t - 1]) / 2.0);
        if (d.ToggledIn(t)) {
            X[t - 1] = static_cast<double>(Nm[t - 1]) * E;
            SumX_ += X[t - 1];
        } else {
            // No expected catch is fitted here; nothing of an older
            // trajectory is left behind.
            X[t - 1] = 0.0;
        }
    }
    CalcThetaVec();
}

void clsConstRecruit::CalcMinPop() {
    // The smallest K (to within 1%) whose trajectory survives the catches;
    // the bisection runs until its 1% test ends it.
    WorkEsts = InitEsts;
    MinPop_ = BisectMinPop(InitEsts.K, kMinPopStepsUntilPrecise, [&](double K) { WorkEsts.K = K; });
    WorkEsts = InitEsts;
    CalcPopTraj();
}

// --- starting estimates ---

bool clsConstRecruit::CalcInitEstimates() {
    try {
        return RegressionEstimates();
    } catch (...) {
        RaiseUnexpected("IMethod_CalcInitEstimates");
    }
}

void clsConstRecruit::FillRegressionColumns() {
    clsMIVOData& d = *objDataSet;
    const bool weighted = WeightedByVariance();
    const int32_t na = d.NAPoints();
    ResizeRegressionVectors(2, weighted);

    // A(t) = C(t) + e^(-M)·A(t-1): the catches discounted to the end of t.
    const double M = Mort_;
    const double eM = std::exp(-M), eHalfM = std::exp(M / 2.0);
    const double depleted = 1.0 - static_cast<double>(InitDep_);
    float A = 0.0f;
    for (int32_t t = 1; t <= na; ++t) {
        // The fitted series is always the catch in numbers.
        Per().CatchVector(t) = d.CatchNums(t);
        const double Ct = d.TotCatchNums(t);
        A = mivo::CheckedSingle(Ct + eM * A);
        if (!d.Included(t)) continue;
        const double E = d.Effort(t);
        Reg().Y(t) = Per().CatchVector(t);
        // Nmid(t) = K·e^(M/2)·(1 - (1 - InitDep)·e^(-Mt)) - (A(t) - C(t)/2)
        Reg().X1(t) = mivo::CheckedSingle(E * eHalfM * (1.0 - depleted * std::exp(-M * t)));
        Reg().X2(t) = E * A - E * Ct / 2.0;
        Reg().Wt(t) = weighted ? mivo::CheckedDiv(1.0, d.VarAbundIndex(t)) : 1.0;
    }
}

bool clsConstRecruit::RegressionEstimates() {
    try {
        // Y(t) = (q·K)·X1(t) + (-q)·X2(t)
        return TwoColumnRegressionStart(InitEsts, WorkEsts, &EstimateSet::K);
    } catch (...) {
        RaiseUnexpected("_CalcInitEstimates", true);
    }
}

bool clsConstRecruit::InputStartingEsts() {
    if (!InputStartingStock(kKPromptText, InitEsts.K, [&](double K) { WorkEsts.K = K; }))
        return false;
    InitEsts = WorkEsts;
    return true;
}

// --- objectives ---
// The minimiser's K reaches them rounded to Single.

double clsConstRecruit::MinLogFunction(double p1, double) {
    try {
        // No MinPop_ test here: a K too small for the catches crashes its
        // trajectory.
        const float K = mivo::CheckedSingle(p1);
        if (const auto penalty = OneStockTrialPenalty(K, false, [&](double v) { WorkEsts.K = v; }))
            return *penalty;
        const float v = LnVarForMinimisation();
        ValidEvalSeen_ = true;
        return v;
    } catch (...) {
        RaiseUnexpected("_MinLogFunction", true);
    }
}

double clsConstRecruit::MinGammaFunction(double p1, double) {
    try {
        const float K = mivo::CheckedSingle(p1);
        if (const auto penalty = OneStockTrialPenalty(K, true, [&](double v) { WorkEsts.K = v; }))
            return *penalty;
        // Not rounded to Single: on a long series the likelihood changes by
        // less than that rounding over the last digits the simplex must
        // resolve, and the run would end unconverged.
        const double v = GammaMinimisation();
        if (Gam().Failed()) return static_cast<float>(kPenaltyInfeasible);
        ValidEvalSeen_ = true;
        return v;
    } catch (...) {
        RaiseUnexpected("_MinGammaFunction", true);
    }
}

// --- final estimation ---

void clsConstRecruit::CalcLSQFinalEstimates() {
    try {
        // The starting regression is the least-squares fit.
        FinalEstRec.K = InitEsts.K;
        FinalEstRec.q = InitEsts.q;
        Q_ = FinalEstRec.q;
        FinalEstRec.Var = ComputeLSQVariance();
        WorkEsts.K = FinalEstRec.K;
        WorkEsts.q = FinalEstRec.q;
        CalcPopTraj();
        RegressionFittedValues(2);
    } catch (...) {
        RaiseUnexpected("_CalcLSQFinalEstimates", true);
    }
}

void clsConstRecruit::CalcLnFinalEstimates() {
    WorkEsts = InitEsts;
    const double K0 = InitEsts.K;
    const RestPoint rest = MinimiseStock(K0, "_CalcLnFinalEstimates");

    FinalEstRec.K = rest.x[0];
    WorkEsts.K = FinalEstRec.K;
    CalcPopTraj();
    FinalEstRec.q = LnFitComputeQ();
    Q_ = FinalEstRec.q;
    FinalEstRec.Var = LnVarForMinimisation();
    LogFittedValues(FinalEstRec.q, &Reg().X2);
}

void clsConstRecruit::CalcGammaFinalEstimates() {
    SetGammaStart(InitEsts.q);
    const double K0 = InitEsts.K;
    const RestPoint rest = MinimiseStock(K0, "_CalcGammaFinalEstimates");

    // The shape and rate must belong to the returned K.
    FinalEstRec.K = rest.x[0];
    MinGammaFunction(FinalEstRec.K, 0.0);
    if (Gam().Failed()) RaiseMinimisationFailed(kNoGammaShapeText, "_CalcGammaFinalEstimates");
    FinalEstRec.q = mivo::CheckedDiv(Gam().Shape(), Gam().Rate());
    Q_ = FinalEstRec.q;
    FinalEstRec.Var = mivo::CheckedDiv(1.0, Gam().Rate());
    WorkEsts = FinalEstRec;
    CalcPopTraj();
    GammaResiduals(true, Reg().X2);
}

void clsConstRecruit::CalcClassCPUEVectors() {
    try {
        // Mid-period stock: e^(-M/2)·(R + N(t)) - C(t)/2, R = (e^M - 1)·K.
        const double M = Mort_;
        const double eM2 = std::exp(-M / 2.0);
        const double R = (std::exp(M) - 1.0) * FinalEstRec.K;
        FillCPUEColumns(
            [&](int32_t t) { return eM2 * (R + Per().Nt(t)) - Per().ObsTCatchRef(t) / 2.0; }, true);
    } catch (...) {
        RaiseUnexpected("_CalcCPUEVectors");
    }
}
