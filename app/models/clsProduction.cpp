#include "clsProduction.h"

#include <cmath>

#include "Checked.h"
#include "clsMIVOData.h"
#include "clsNelMead.h"
#include "modGammLn.h"
#include "modMIVOGlobals.h"
#include "modMaths.h"

namespace {

constexpr int16_t kDefaultContEvals = 20;
// Spread of the second vertex in r: the start plus this.
constexpr double kRSpread = 0.5;
// Marker of the final estimate on the contour plot; 1..3 mark the starts.
constexpr int32_t kFinalMarker = 4;

}  // namespace

clsProduction::clsProduction() : clsModelBase("clsProduction", "PRODUCTION MODEL") {
    objContour = mivo::Services::NewContourWindow();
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
    PlotEvaluations_ = false;
}

float clsProduction::ProductionFunction(float B) {
    if (B <= 0.0f) return 0.0f;
    const double K = WorkEsts.K, r = WorkEsts.r, b = B;
    switch (WhichMeth_) {
        case mtFox:
            return mivo::CheckedSingle(r * b * (mivo::CheckedLog(K) - mivo::CheckedLog(b)));
        case mtSchaefer:
            return mivo::CheckedSingle((1.0 - mivo::CheckedDiv(b, K)) * r * b);
        case mtPellaTomlinson:
            return mivo::CheckedSingle(r * b * (1.0 - Power(mivo::CheckedDiv(b, K), Z_)));
        default:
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
    // The replacement yield: the production of the (lagged) final biomass.
    out(5) = ProductionFunction(Nt_(nd - Lag));
    out(6) = Nt_(nd);
    return out;
}

void clsProduction::CopyQANDFinalToWorkEsts() {
    WorkEsts.K = FinalEstRec.K;
    WorkEsts.q = FinalEstRec.q;
    WorkEsts.r = FinalEstRec.r;
    Q_ = FinalEstRec.q;
}

void clsProduction::CalcPopTraj() {
    NotAvailable("_IMethod_CalcPopTraj");
}
void clsProduction::CalcMinPop() {
    NotAvailable("_IMethod_CalcMinPop");
}
bool clsProduction::CalcInitEstimates() {
    NotAvailable("IMethod_CalcInitEstimates");
}
bool clsProduction::InputStartingEsts() {
    NotAvailable("_IMethod_InputStartingEsts");
}
double clsProduction::MinLSQFunction(double, double) {
    NotAvailable("_MinLSQFunction");
}
double clsProduction::MinLogFunction(double, double) {
    NotAvailable("_MinLogFunction");
}
double clsProduction::MinGammaFunction(double, double) {
    NotAvailable("_MinGammaFunction");
}
bool clsProduction::FindMinFeasibleK(EstimateSet&) {
    NotAvailable("_FindMinFeasibleK");
}

void clsProduction::ReDimFitArrays() {
    const int32_t na = objDataSet->NAPoints();
    for (auto* v : {&RegWt, &RegX1, &RegX2, &RegY}) v->Resize(na, 0.0);
    RegWtIsInteger = false;
}

// --- final estimation ---

void clsProduction::RunStarts(ErrorKind kind, const std::string& proc) {
    // One start from the user's values, or three from the smallest
    // surviving K at each of three growth rates.
    const int32_t nStarts = (SetStartingEsts_ || Fixed2_) ? 1 : 3;
    bool haveBest = false;
    double best = kPenaltyOutOfRange;
    EstimateSet bestEst;
    double bestShape = 0.0, bestRate = 0.0;
    std::string failText;

    for (int32_t i = 1; i <= nStarts; ++i) {
        std::unique_ptr<clsNelMead> nm = NewMinimiser(2);
        ValidEvalSeen_ = false;
        EstimateSet est = InitEsts;
        if (kind == ErrorKind::Log) EvalCount = 0;
        if (!SetStartingEsts_) {
            est.r = RStartVals[i - 1];
            FindMinFeasibleK(est);
        }
        MarkPath(i, est.K, est.r, true, true);

        // A parameter held fixed keeps its start in every vertex.
        const double kLo = (kind != ErrorKind::LeastSquares && Fixed1_) ? InitEsts.K : est.K;
        const double rLo = (kind != ErrorKind::LeastSquares && Fixed2_) ? InitEsts.r : est.r;
        const double kHi = Fixed1_ ? kLo : kLo * kSimplexSpread;
        const double rHi = Fixed2_ ? rLo : rLo + kRSpread;
        double kRange = kPenaltyOutOfRange, rRange = kPenaltyOutOfRange;
        if (kind == ErrorKind::Log) kRange = rRange = kMaxStock;
        if (kind == ErrorKind::Gamma) {
            if (Fixed1_) kRange = kMaxStock;
            if (Fixed2_) rRange = kMaxStock;
        }
        nm->SetParameter(1, kLo, kHi, 0.0, kRange);
        nm->SetParameter(2, rLo, rHi, 0.0, rRange);
        nm->Minimise();

        if (!nm->MinOK() || !ValidEvalSeen_) {
            failText = MinimiserReport(nm->MinFTOLOK(), nm->MinXTOLOK());
            continue;
        }
        // A later start only replaces a strictly better one.
        const double v = nm->MinFuncVal();
        if (haveBest && !(v < best)) continue;

        double K = nm->Parameter(1), r = nm->Parameter(2);
        if (kind == ErrorKind::Gamma) {
            K = mivo::CheckedSingle(K);
            r = mivo::CheckedSingle(r);
        }
        // q and the gamma pair must belong to the returned point, not to the
        // last trial the minimiser happened to make. (The log fit takes q
        // from the final trajectory later.)
        if (kind == ErrorKind::LeastSquares) MinLSQFunction(K, r);
        if (kind == ErrorKind::Gamma) {
            MinGammaFunction(K, r);
            if (GammaFailed_) {
                failText = MinimiserReport(nm->MinFTOLOK(), nm->MinXTOLOK());
                continue;
            }
        }
        haveBest = true;
        best = v;
        bestEst.K = K;
        bestEst.r = r;
        if (kind == ErrorKind::Gamma) {
            bestShape = mivo::CheckedSingle(GammaShape_);
            bestRate = mivo::CheckedSingle(GammaRate_);
            bestEst.q = mivo::CheckedDiv(GammaShape_, GammaRate_);
        } else {
            bestEst.q = Q_.value_or(0.0);
        }
        if (kind == ErrorKind::LeastSquares) bestEst.Var = v;
    }
    if (!haveBest) RaiseMinimisationFailed(failText, proc);

    FinalEstRec = bestEst;
    Q_ = bestEst.q;
    if (kind == ErrorKind::Gamma) {
        GammaShape_ = bestShape;
        GammaRate_ = bestRate;
        FinalEstRec.q = mivo::CheckedDiv(GammaShape_, GammaRate_);
        Q_ = FinalEstRec.q;
        FinalEstRec.Var = mivo::CheckedDiv(1.0, GammaRate_);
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
    RunStarts(ErrorKind::LeastSquares, "_CalcLSQFinalEstimates");
    const double q = Q_.value_or(0.0);
    for (int32_t t = 1; t <= na; ++t) {
        RegX1(t) = d.MinTimeP() + t - 1;
        RegY(t) = CatchVector_(t);
        FittedVec_(t) = mivo::CheckedSingle(XVec_(t) * q);
        ResidVec_(t) = mivo::CheckedSingle(mivo::CheckedSqrt(RegWt(t).value()) *
                                           (RegY(t).value() - FittedVec_(t)));
    }
}

void clsProduction::CalcLnFinalEstimates() {
    // The log fit always works on the catches in weight.
    clsMIVOData& d = *objDataSet;
    const int32_t na = d.NAPoints();
    for (int32_t t = 1; t <= na; ++t) CatchVector_(t) = d.CatchWt(t);
    RunStarts(ErrorKind::Log, "_CalcLnFinalEstimates");
    FinalEstRec.q = LnFitComputeQ();
    Q_ = FinalEstRec.q;
    FinalEstRec.Var = LnVarForMinimisation();
    ReDimFitArrays();
    LogFittedValues(FinalEstRec.q, &RegX1);
}

void clsProduction::CalcGammaFinalEstimates() {
    // The shape search starts from the sums of the starting estimates.
    WorkEsts = InitEsts;
    CalcPopTraj();
    CalcDiscCatches();
    SetGammaStart(InitEsts.q);
    RunStarts(ErrorKind::Gamma, "_CalcGammaFinalEstimates");
    GammaShapeFinal = GammaShape_;
    GammaRateFinal = GammaRate_;
    ReDimFitArrays();

    clsMIVOData& d = *objDataSet;
    const int32_t na = d.NAPoints();
    const double q = Q_.value_or(0.0);
    for (int32_t t = 1; t <= na; ++t) {
        if (!d.Included(t)) continue;
        RegX1(t) = d.MinTimeP() + t - 1;
        const double C = CatchVector_(t);
        const double alpha = GammaShape_ * XVec_(t);
        if (d.ToggledIn(t))
            ResidVec_(t) = mivo::CheckedSingle(GammP(alpha, C * GammaRate_));
        else
            ResidVec_(t) = C > d.Effort(t) * q * Nt_(t) ? 1.0f : 0.0f;
    }
}

void clsProduction::CalcClassCPUEVectors() {
    try {
        // Mid-period biomass: the mean of the start and end biomass, the sum
        // taken in Single.
        FillCPUEColumns([&](int32_t t) { return (Nt_(t) + Nt_(t + 1)) / 2.0f; }, false);
    } catch (...) {
        RaiseUnexpected("_CalcCPUEVectors");
    }
}
