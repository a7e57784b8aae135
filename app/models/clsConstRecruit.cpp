#include "clsConstRecruit.h"

#include <cmath>

#include "Checked.h"
#include "clsMIVOData.h"
#include "clsNelMead.h"

clsConstRecruit::clsConstRecruit() : clsModelBase("clsConstRecruit", "Constant Recruitment") {}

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
    const float Nend = Nt_(objDataSet->NDPoints());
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

void clsConstRecruit::CalcPopTraj() {
    NotAvailable("_IMethod_CalcPopTraj");
}
void clsConstRecruit::CalcMinPop() {
    NotAvailable("_IMethod_CalcMinPop");
}
bool clsConstRecruit::CalcInitEstimates() {
    NotAvailable("IMethod_CalcInitEstimates");
}
bool clsConstRecruit::InputStartingEsts() {
    NotAvailable("_IMethod_InputStartingEsts");
}
double clsConstRecruit::MinLogFunction(double, double) {
    NotAvailable("_MinLogFunction");
}
double clsConstRecruit::MinGammaFunction(double, double) {
    NotAvailable("_MinGammaFunction");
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
    std::unique_ptr<clsNelMead> nm = NewMinimiser(1);
    nm->SetParameter(1, K0, K0 * kSimplexSpread, 0.0, kMaxStock);
    ValidEvalSeen_ = false;
    nm->Minimise();
    if (!nm->MinOK() || !ValidEvalSeen_) RaiseMinimisationFailed(*nm, "_CalcLnFinalEstimates");

    FinalEstRec.K = nm->Parameter(1);
    WorkEsts.K = FinalEstRec.K;
    CalcPopTraj();
    FinalEstRec.q = LnFitComputeQ();
    Q_ = FinalEstRec.q;
    FinalEstRec.Var = LnVarForMinimisation();
    LogFittedValues(FinalEstRec.q, &RegX2);
}

void clsConstRecruit::CalcGammaFinalEstimates() {
    SetGammaStart(InitEsts.q);
    const double K0 = InitEsts.K;
    std::unique_ptr<clsNelMead> nm = NewMinimiser(1);
    nm->SetParameter(1, K0, K0 * kSimplexSpread, 0.0, kMaxStock);
    ValidEvalSeen_ = false;
    nm->Minimise();
    if (!nm->MinOK() || !ValidEvalSeen_) RaiseMinimisationFailed(*nm, "_CalcGammaFinalEstimates");

    // The shape and rate must belong to the returned K.
    FinalEstRec.K = nm->Parameter(1);
    MinGammaFunction(FinalEstRec.K, 0.0);
    if (GammaFailed_) RaiseMinimisationFailed(*nm, "_CalcGammaFinalEstimates");
    FinalEstRec.q = mivo::CheckedDiv(GammaShape_, GammaRate_);
    Q_ = FinalEstRec.q;
    FinalEstRec.Var = mivo::CheckedDiv(1.0, GammaRate_);
    WorkEsts = FinalEstRec;
    CalcPopTraj();
    GammaResiduals(true, RegX2);
}

void clsConstRecruit::CalcClassCPUEVectors() {
    try {
        // Mid-period stock: e^(-M/2)·(R + N(t)) - C(t)/2, R = (e^M - 1)·K.
        const double M = Mort_;
        const double eM2 = std::exp(-M / 2.0);
        const double R = (std::exp(M) - 1.0) * FinalEstRec.K;
        FillCPUEColumns([&](int32_t t) { return eM2 * (R + Nt_(t)) - ObsTCatchRef_(t) / 2.0; },
                        true);
    } catch (...) {
        RaiseUnexpected("_CalcCPUEVectors");
    }
}
