#include "clsRecruitINdex.h"

#include <cmath>

#include "Checked.h"
#include "Convert.h"
#include "FitSeams.h"
#include "clsBootStrap.h"
#include "clsMIVOData.h"
#include "clsMultReg.h"
#include "modMIVOGlobals.h"
#include "modMaths.h"

namespace {

constexpr int16_t kDefaultContEvals = 20;

// An empty estimate counts as 0 in arithmetic.
double V(const std::optional<double>& v) {
    return v.value_or(0.0);
}

}  // namespace

clsRecruitINdex::clsRecruitINdex() : clsModelBase("clsRecruitIndex", "RECRUITMENT INDEX MODEL") {}

std::unique_ptr<clsModelBase> clsRecruitINdex::NewWorkerCopy() const {
    return std::unique_ptr<clsModelBase>(new clsRecruitINdex(*this));
}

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
    r(4) = Per().Nt(objDataSet->NDPoints());
    return r;
}

void clsRecruitINdex::CopyQANDFinalToWorkEsts() {
    WorkEsts.N1 = FinalEstRec.N1;
    WorkEsts.q = FinalEstRec.q;
    WorkEsts.Lambda = FinalEstRec.Lambda;
    Q_ = V(FinalEstRec.q);
}

// --- dynamics ---

float clsRecruitINdex::Index(int32_t t) const {
    // A period without an index value brings no recruits.
    const float ri = objDataSet->RecruitIndex(t);
    return ri == MissingValue ? 0.0f : ri;
}

void clsRecruitINdex::CalcPopTraj() {
    CheckPeriodCount();
    clsMIVOData& d = *objDataSet;
    const int32_t nd = d.NDPoints();
    const int32_t orig = d.OrigNAPoints();
    const double M = Mort_;
    const double eM = static_cast<float>(std::exp(-M));
    const double eM2 = static_cast<float>(std::exp(-M / 2.0));
    const float N1 = mivo::CheckedSingle(V(WorkEsts.N1));
    const float q = mivo::CheckedSingle(V(WorkEsts.q));
    const float Lambda = mivo::CheckedSingle(V(WorkEsts.Lambda));
    float* N = Per().Nt.data();
    float* Nm = Per().Nmid.data();
    float* C = Per().ObsTCatchRef.data();
    double* X = Per().XVec.data();

    // Period 1, from N1 itself even when it is negative.
    PopCrashed_ = N1 < 0.0f;
    N[0] = N1;
    const double R1 = static_cast<double>(Lambda) * Index(1);
    X[0] = d.Included(1) ? d.Effort(1) * (eM2 * N1 - C[0] / 2.0 + eM2 * R1) : 0.0;
    SumX_ = d.ToggledIn(1) ? X[0] : 0.0;
    Nm[0] = mivo::CheckedSingle(eM2 * (N1 + R1) - C[0] / 2.0);
    if (N[0] < 0.0f) N[0] = 0.0f;

    for (int32_t t = 2; t <= nd; ++t) {
        const int32_t s = t - 1;  // the period just ended
        const double withRecruits = N[s - 1] + static_cast<double>(Lambda) * Index(s);
        if (DIYTCatch_ && s > orig) {
            // The catch that satisfies C = q·E·Nmid for the period.
            const double E = d.Effort(s);
            C[s - 1] = mivo::CheckedSingle(eM2 * withRecruits * q * E / (1.0 + q * E / 2.0));
        }
        float next = mivo::CheckedSingle(eM * withRecruits - eM2 * C[s - 1]);
        if (next <= 0.0f) {
            // Once crashed, the trajectory stays infeasible even where the
            // recruits rebuild the stock later.
            PopCrashed_ = true;
            next = 0.0f;
        }
        N[t - 1] = next;
        if (t < nd) {
            Nm[t - 1] = mivo::CheckedSingle(
                eM2 * (N[t - 1] + static_cast<double>(Lambda) * Index(t)) - C[t - 1] / 2.0);
            if (d.Included(t)) {
                X[t - 1] = d.Effort(t) * static_cast<double>(Nm[t - 1]);
                if (d.ToggledIn(t)) SumX_ += X[t - 1];
            } else {
                // Nothing of an older trajectory is left behind.
                X[t - 1] = 0.0;
            }
        }
    }
    CalcThetaVec();
}

void clsRecruitINdex::CalcMinPop() {
    // The smallest N1 (to within 1%) whose trajectory survives, at the
    // starting q and Lambda.
    WorkEsts = InitEsts;
    MinPop_ = BisectMinPop(V(InitEsts.N1), kMinPopSteps, [&](double N1) { WorkEsts.N1 = N1; });
    WorkEsts = InitEsts;
    CalcPopTraj();
}

// --- starting estimates ---

bool clsRecruitINdex::CalcInitEstimates() {
    try {
        return RegressionEstimates();
    } catch (...) {
        RaiseUnexpected("IMethod_CalcInitEstimates");
    }
}

void clsRecruitINdex::FillRegressionColumns() {
    clsMIVOData& d = *objDataSet;
    const bool weighted = WeightedByVariance();
    const int32_t na = d.NAPoints();
    ResizeRegressionVectors(3, weighted);

    // A(t) = C(t) + e^(-M)·A(t-1) and B(t) = RI(t) + e^(-M)·B(t-1): catches
    // and index discounted to the end of period t.
    const double M = Mort_;
    const double eMd = std::exp(-M);
    const double eM2 = static_cast<float>(std::exp(-M / 2.0));
    float A = 0.0f, B = 0.0f;
    for (int32_t t = 1; t <= na; ++t) {
        const double Ct = Per().ObsTCatchRef(t);
        A = t == 1 ? static_cast<float>(Ct) : mivo::CheckedSingle(eMd * A + Ct);
        B = t == 1 ? Index(1) : mivo::CheckedSingle(Index(t) + eMd * B);
        if (!d.Included(t)) continue;
        const double E = d.Effort(t);
        // Nmid(t) = N1·e^(-M(t-½)) + Lambda·e^(-M/2)·B(t) - (A(t) - C(t)/2)
        Reg().Y(t) = Per().CatchVector(t);
        Reg().X1(t) = E * mivo::CheckedSingle(std::exp(-M * (t - 1)) * eM2);
        Reg().X2(t) = E * A - E * Ct / 2.0;
        Reg().X3(t) = E * mivo::CheckedSingle(B * eM2);
        Reg().Wt(t) = weighted ? mivo::CheckedDiv(1.0, d.VarAbundIndex(t)) : 1.0;
    }
}

bool clsRecruitINdex::RegressionEstimates() {
    try {
        // A successful start leaves this code too.
        Excuse_ = ecNoStartingEstimates;
        StartStatus_ = 2;
        clsMIVOData& d = *objDataSet;
        const int32_t na = d.NAPoints();
        FillRegressionColumns();
        CalcDiscCatches();
        if (!RegressStart(3)) return GiveUpStart(ecNoStartingEstimates, sfRegressionFailed);

        // Y(t) = (q·N1)·X1(t) + (-q)·X2(t) + (q·Lambda)·X3(t)
        const double q = -objMultReg->Parameter(2);
        // No catchability, no stock or recruitment to divide out.
        if (q == 0.0) return GiveUpStart(ecNoStartingEstimates, NoCatchabilityReason());
        InitEsts.q = q;
        InitEsts.N1 = mivo::CheckedDiv(objMultReg->Parameter(1), q);
        InitEsts.Lambda = mivo::CheckedDiv(objMultReg->Parameter(3), q);
        WorkEsts = InitEsts;
        CalcPopTraj();
        // The gamma fit starts its shape search from the residual sum of
        // squares at the regression's own estimates.
        InitSSQ_ = SumOfSquaresAt(q);

        const bool leastSquares = Errors().LeastSquares();
        if (V(InitEsts.N1) < 0.0 || V(InitEsts.Lambda) < 0.0) {
            if (leastSquares)
                return GiveUpStart(ecPopUnderflow,
                                   V(InitEsts.N1) < 0.0 ? sfNone : sfNegativeRecruitment);
            // Any positive stock will do for the minimiser: the catches taken.
            InitEsts.N1 = static_cast<double>(SumC_);
            InitEsts.Lambda = std::fabs(V(InitEsts.Lambda));
            StartStatus_ = 3;
            WorkEsts = InitEsts;
        }

        // The log and gamma fits start from Lambda = N1 / mean index; the
        // least-squares fits keep the regression's Lambda/N1 while doubling.
        double meanIndex = 0.0;
        if (!leastSquares) {
            double sum = 0.0;
            for (int32_t t = 1; t <= na; ++t) sum += Index(t);
            meanIndex = mivo::CheckedSingle(mivo::CheckedDiv(sum, na));
            // No positive recruitment to scale Lambda by.
            if (!(meanIndex > 0.0)) return GiveUpStart(ecNoStartingEstimates, sfNoRecruitment);
            WorkEsts.Lambda = V(WorkEsts.N1) / meanIndex;
        }
        CalcPopTraj();
        const bool survives = DoubleUntilSurvives([&] {
            WorkEsts.N1 = 2.0 * V(WorkEsts.N1);
            WorkEsts.Lambda = leastSquares ? 2.0 * V(WorkEsts.Lambda) : V(WorkEsts.N1) / meanIndex;
        });
        if (!survives) return GiveUpStart(ecNoStartingEstimates, sfStockNeverSurvives);
        if (V(WorkEsts.q) < 0.0) WorkEsts.q = LnFitComputeQ();
        // The contour ranges below need a positive N1 and Lambda.
        if (!(V(WorkEsts.Lambda) > 0.0)) return GiveUpStart(ecNoStartingEstimates, sfNoRecruitment);
        if (!(V(WorkEsts.N1) > 0.0)) return GiveUpStart(ecNoStartingEstimates, sfRegressionFailed);
        InitEsts = WorkEsts;
        CalcMinPop();

        SetDefaultContourRanges();
        return true;
    } catch (...) {
        // Shown and logged under the error's own source.
        mivo::AppError e = mivo::CurrentError();
        const int32_t number = e.Number();
        objError.HandleError(e, std::nullopt, true, true);
        mivo::Raise(number, "RIM - Calc Initial Estimates");
    }
}

bool clsRecruitINdex::InputStartingEsts() {
    mivo::StartValsRequest request;
    request.param1Name = "N1";
    request.param2Name = "Lambda";
    request.fixed1 = Fixed1_;
    request.fixed2 = Fixed2_;
    request.param1 = V(InitEsts.N1);
    request.param2 = V(InitEsts.Lambda);
    // The dialog accepts only numbers >= 0; nothing is tested here.
    const std::optional<mivo::StartValsAnswer> answer =
        mivo::Services::ModelDialogs().StartVals(request);
    if (!answer) return false;
    Fixed1_ = answer->fixed1;
    Fixed2_ = answer->fixed2;
    InitEsts.N1 = answer->param1;
    InitEsts.Lambda = answer->param2;
    return true;
}

// --- objectives ---

double clsRecruitINdex::MinLSQFunction(double, double) {
    // Least squares needs no minimiser here: the starting regression is the fit.
    return 0.0;
}

bool clsRecruitINdex::TrialSurvives(double N1, double Lambda) {
    if (PlotEvaluations_) PlotEvaluation(N1, Lambda);
    WorkEsts.N1 = N1;
    WorkEsts.Lambda = Lambda;
    CalcPopTraj();
    return !PopCrashed_;
}

double clsRecruitINdex::MinLogFunction(double N1, double Lambda) {
    if (!(N1 > 0.0 && N1 <= kMaxStock && Lambda > 0.0)) return kPenaltyInfeasible;
    if (!TrialSurvives(N1, Lambda)) return kPenaltyInfeasible;
    const float v = LnVarForMinimisation();
    ValidEvalSeen_ = true;
    return v;
}

double clsRecruitINdex::MinGammaFunction(double N1, double Lambda) {
    if (N1 > kMaxStock) return kPenaltyOutOfRange;
    if (!TrialSurvives(N1, Lambda)) return kPenaltyInfeasible;
    // On failure the value stays the search's own 1E+10.
    const double v = GammaMinimisation();
    if (!Gam().Failed()) ValidEvalSeen_ = true;
    return v;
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
    // A parameter held fixed keeps its start in every vertex.
    SimplexStart simplex;
    simplex.n = 2;
    simplex.lo[0] = N10;
    simplex.hi[0] = Fixed1_ ? N10 : N10 * kSimplexSpread;
    simplex.lo[1] = L0;
    simplex.hi[1] = Fixed2_ ? L0 : L0 * kSimplexSpread;
    simplex.rangeLo[0] = simplex.rangeLo[1] = rangeLo;
    simplex.rangeHi[0] = simplex.rangeHi[1] = rangeHi;
    const RestPoint rest = MinimiseToRest(simplex, gConvergeOn);
    if (!rest.atRest || !ValidEvalSeen_) RaiseMinimisationFailed(rest.report, proc);
    const double N1 = rest.x[0], Lambda = rest.x[1];
    RefuseRunaway({N1, Lambda}, rest.value, proc);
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
    LogFittedValues(q, &Reg().X2);
}

void clsRecruitINdex::CalcGammaFinalEstimates() {
    // The shape search starts from the sums of the starting estimates.
    WorkEsts = InitEsts;
    CalcPopTraj();
    CalcDiscCatches();
    SetGammaStart(V(InitEsts.q), true);
    // The sum of squares belongs to the regression's own estimates, but the
    // start may have moved Lambda away from them: when the regression fits
    // (almost) exactly, the shape that sum gives is too large by orders of
    // magnitude to be bracketed at the start, and then at any later trial.
    // Start from the moments of the start's own trajectory then.
    if (!PopCrashed_) {
        GammaMinimisation();
        if (Gam().Failed()) SetGammaMomentStart();
    }
    const auto [N1, Lambda] = MinimiseN1Lambda(0.0, kMaxStock, "_CalcGammaFinalEstimates");

    // The shape and rate must belong to the returned point.
    MinGammaFunction(N1, Lambda);
    if (Gam().Failed()) RaiseMinimisationFailed(kNoGammaShapeText, "_CalcGammaFinalEstimates");
    FinalEstRec.N1 = N1;
    FinalEstRec.Lambda = Lambda;
    FinalEstRec.q = mivo::CheckedDiv(Gam().Shape(), Gam().Rate());
    Q_ = FinalEstRec.q;
    FinalEstRec.Var = mivo::CheckedDiv(1.0, Gam().Rate());
    WorkEsts = FinalEstRec;
    CalcPopTraj();
    Gam().KeepAsFinal();
    GammaResiduals(true, Reg().X2);
}

void clsRecruitINdex::CalcClassCPUEVectors() {
    // Mid-period stock: e^(-M/2)·(N(t) + Lambda·RI(t)) - C(t)/2.
    const double eM2 = std::exp(-static_cast<double>(Mort_) / 2.0);
    // A missing index brings no recruits here either, as in the trajectory.
    const double Lambda = V(FinalEstRec.Lambda);
    FillCPUEColumns(
        [&](int32_t t) {
            return eM2 * (Per().Nt(t) + Lambda * Index(t)) - Per().ObsTCatchRef(t) / 2.0;
        },
        true);
}
