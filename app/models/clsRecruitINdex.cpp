#include "clsRecruitINdex.h"

#include <cmath>

#include "Checked.h"
#include "Convert.h"
#include "clsMIVOData.h"
#include "clsNelMead.h"
#include "modMIVOGlobals.h"

namespace {

constexpr int16_t kDefaultContEvals = 20;

// An empty estimate counts as 0 in arithmetic.
double V(const std::optional<double>& v) {
    return v.value_or(0.0);
}

}  // namespace

clsRecruitINdex::clsRecruitINdex() : clsModelBase("clsRecruitIndex", "RECRUITMENT INDEX MODEL") {}

void clsRecruitINdex::InitDefaults() {
    clsModelBase::InitDefaults();
    WhichMeth_ = mtRecruitIndex;
    UsingNumbers_ = true;
    BSParam_(kRowq) = true;
    BSParam_(kRowN) = true;
    BSParam_(kRowLambda) = true;
    NumBSParams_ = 3;
    Fixed1_ = Fixed2_ = false;
    Fixed3 = 0;
    Lag = 0;
    Z_ = 1;
    ContEvals = kDefaultContEvals;
    PlotEvaluations_ = false;
}

void clsRecruitINdex::Z(float v) {
    Z_ = mivo::CInt(v);
}

mivo::Array1<double> clsRecruitINdex::FinalEsts() {
    WorkEsts = FinalEstRec;
    CalcPopTraj();
    mivo::Array1<double> r(4);
    r(1) = V(FinalEstRec.N1);
    r(2) = V(FinalEstRec.q);
    r(3) = V(FinalEstRec.Lambda);
    r(4) = Nt_(objDataSet->NDPoints());
    return r;
}

void clsRecruitINdex::CopyQANDFinalToWorkEsts() {
    WorkEsts.N1 = FinalEstRec.N1;
    WorkEsts.q = FinalEstRec.q;
    WorkEsts.Lambda = FinalEstRec.Lambda;
    Q_ = V(FinalEstRec.q);
}

void clsRecruitINdex::CalcPopTraj() {
    NotAvailable("_IMethod_CalcPopTraj");
}
void clsRecruitINdex::CalcMinPop() {
    NotAvailable("_IMethod_CalcMinPop");
}
bool clsRecruitINdex::CalcInitEstimates() {
    NotAvailable("IMethod_CalcInitEstimates");
}
bool clsRecruitINdex::InputStartingEsts() {
    NotAvailable("_IMethod_InputStartingEsts");
}
double clsRecruitINdex::MinLSQFunction(double, double) {
    NotAvailable("_MinLSQFunction");
}
double clsRecruitINdex::MinLogFunction(double, double) {
    NotAvailable("_MinLogFunction");
}
double clsRecruitINdex::MinGammaFunction(double, double) {
    NotAvailable("_MinGammaFunction");
}

// --- final estimation ---

void clsRecruitINdex::CalcLSQFinalEstimates() {
    // The starting regression on three columns is the least-squares fit;
    // its trajectory is still the current one.
    FinalEstRec = InitEsts;
    Q_ = V(FinalEstRec.q);
    FinalEstRec.Var = ComputeLSQVariance();
    RegressionFittedValues(3);
}

std::pair<double, double> clsRecruitINdex::MinimiseN1Lambda(double rangeLo, double rangeHi,
                                                            const std::string& proc) {
    const double N10 = V(InitEsts.N1), L0 = V(InitEsts.Lambda);
    ValidEvalSeen_ = false;
    MarkPath(1, N10, L0, false, false);
    std::unique_ptr<clsNelMead> nm = NewMinimiser(2);
    // A parameter held fixed keeps its start in every vertex.
    nm->SetParameter(1, N10, Fixed1_ ? N10 : N10 * kSimplexSpread, rangeLo, rangeHi);
    nm->SetParameter(2, L0, Fixed2_ ? L0 : L0 * kSimplexSpread, rangeLo, rangeHi);
    nm->Minimise();
    if (!nm->MinOK() || !ValidEvalSeen_) RaiseMinimisationFailed(*nm, proc);
    const double N1 = nm->Parameter(1), Lambda = nm->Parameter(2);
    MarkPath(4, N1, Lambda, true, false);
    return {N1, Lambda};
}

void clsRecruitINdex::CalcLnFinalEstimates() {
    // The objective rejects N1 <= 0 and Lambda <= 0 itself.
    const auto [N1, Lambda] = MinimiseN1Lambda(-kMaxStock, kMaxStock, "_CalcLnFinalEstimates");
    FinalEstRec = WorkEsts;
    FinalEstRec.N1 = N1;
    FinalEstRec.Lambda = Lambda;
    WorkEsts = FinalEstRec;
    CalcPopTraj();
    const double q = LnFitComputeQ();
    FinalEstRec.q = q;
    Q_ = q;
    FinalEstRec.Var = static_cast<double>(LnVarForMinimisation());
    LogFittedValues(q, &RegX2);
}

void clsRecruitINdex::CalcGammaFinalEstimates() {
    // The shape search starts from the sums of the starting estimates.
    WorkEsts = InitEsts;
    CalcPopTraj();
    CalcDiscCatches();
    SetGammaStart(V(InitEsts.q), true);
    const auto [N1, Lambda] = MinimiseN1Lambda(0.0, kMaxStock, "_CalcGammaFinalEstimates");

    // The shape and rate must belong to the returned point.
    MinGammaFunction(N1, Lambda);
    if (GammaFailed_)
        RaiseMinimisationFailed(MinimiserReport(true, true), "_CalcGammaFinalEstimates");
    FinalEstRec.N1 = N1;
    FinalEstRec.Lambda = Lambda;
    FinalEstRec.q = mivo::CheckedDiv(GammaShape_, GammaRate_);
    Q_ = FinalEstRec.q;
    FinalEstRec.Var = mivo::CheckedDiv(1.0, GammaRate_);
    WorkEsts = FinalEstRec;
    CalcPopTraj();
    GammaShapeFinal = GammaShape_;
    GammaRateFinal = GammaRate_;
    GammaResiduals(true, RegX2);
}

void clsRecruitINdex::CalcClassCPUEVectors() {
    // Mid-period stock: e^(-M/2)·(N(t) + Lambda·RI(t)) - C(t)/2.
    const double eM2 = std::exp(-static_cast<double>(Mort_) / 2.0);
    const double Lambda = V(FinalEstRec.Lambda);
    const clsMIVOData& d = *objDataSet;
    FillCPUEColumns(
        [&](int32_t t) {
            return eM2 * (Nt_(t) + Lambda * d.RecruitIndex(t)) - ObsTCatchRef_(t) / 2.0;
        },
        true);
}
