/*
 * Steps one cohort through its periods and fits its starting stock N1 and catchability q under
 * least-squares, log and gamma errors. A regression supplies InitEsts; least squares takes that as
 * its answer, while the log and gamma fits minimise over N1 and work q out afterwards. CalcPopTraj
 * reads its parameters from WorkEsts and leaves its results in the period vectors, PopCrashed_ and
 * SumX_, which the objectives and fitted columns then use. WorkEsts must therefore be set and the
 * trajectory run again before results are read for another N1.
 */
#include "clsSingleCohort.h"

#include <cmath>

#include "Checked.h"
#include "Convert.h"
#include "clsBootStrap.h"
#include "clsMIVOData.h"
#include "clsMultReg.h"
#include "modMIVOGlobals.h"

namespace {

constexpr int32_t kN1PromptText = 1602;  // "Initial Population (N1) "

}  // namespace

clsSingleCohort::clsSingleCohort() : clsModelBase("clsSingleCohort", "NO RECRUITMENT MODEL") {}

// The copy constructor is protected, so std::make_unique cannot reach it and the object is made
// with new here.
std::unique_ptr<clsModelBase> clsSingleCohort::NewWorkerCopy() const {
    return std::unique_ptr<clsModelBase>(new clsSingleCohort(*this));
}

// The base defaults go first so that the settings below override them. NumBSParams_ has to agree
// with the number of rows switched on in BSParam_, here q and N1.
void clsSingleCohort::InitDefaults() {
    clsModelBase::InitDefaults();
    WhichMeth_ = mtNoRecruitment;
    UsingNumbers_ = true;
    BSParam_(kRowq) = true;
    BSParam_(kRowN) = true;
    NumBSParams_ = 2;
}

// Overwrites WorkEsts and the current trajectory with those of the final fit, because the closing
// stock is read from Nt after the run.
mivo::Array1<double> clsSingleCohort::FinalEsts() {
    WorkEsts = FinalEstRec;
    CalcPopTraj();
    mivo::Array1<double> r(3);
    r(1) = FinalEstRec.N1;
    r(2) = FinalEstRec.q;
    r(3) = Per().Nt(objDataSet->NDPoints());
    return r;
}

// WorkEsts.Var is left as it was; CopyFinalToWorkEsts copies the whole set.
void clsSingleCohort::CopyQANDFinalToWorkEsts() {
    WorkEsts.N1 = FinalEstRec.N1;
    WorkEsts.q = FinalEstRec.q;
    Q_ = FinalEstRec.q;
}

// --- dynamics ---

void clsSingleCohort::CalcPopTraj() {
    try {
        CheckPeriodCount();
        clsMIVOData& d = *objDataSet;
        const int32_t nd = d.NDPoints();
        const int32_t orig = d.OrigNAPoints();
        // Both survival factors are rounded to Single before the loop, while the products below
        // are worked out in Double and rounded when stored.
        const float eM = static_cast<float>(std::exp(-static_cast<double>(Mort_)));
        const float eM2 = static_cast<float>(std::exp(-static_cast<double>(Mort_) / 2.0));
        const float N1 = mivo::CheckedSingle(WorkEsts.N1);
        const float q = mivo::CheckedSingle(WorkEsts.q);
        float* N = Per().Nt.data();
        float* Nm = Per().Nmid.data();
        float* C = Per().ObsTCatchRef.data();
        double* X = Per().XVec.data();

        PopCrashed_ = false;
        SumX_ = 0.0;
        N[0] = N1;
        // Unchecked steps: a Single that overflows, or a value that is not
        // finite, reaches this sum, and one test after the loop raises it.
        double guard = 0.0;
        for (int32_t t = 2; t <= nd; ++t) {
            const int32_t s = t - 1;  // the period being stepped, 1-based
            // A crash is final within a run: a later period cannot bring the stock back.
            if (PopCrashed_) {
                // Nothing is left to catch: no stock, no expected catch.
                N[t - 1] = 0.0f;
                Nm[s - 1] = 0.0f;
                X[s - 1] = 0.0;
                continue;
            }
            const double E = d.Effort(s);
            if (DIYTCatch_ && s > orig) {
                // The catch that satisfies C = q·E·Nmid for the period.
                C[s - 1] = static_cast<float>(static_cast<double>(eM2) * N[s - 1] * q * E /
                                              (1.0 + q * E / 2.0));
            }
            // With M = 0.2, N = 1000 and C = 100 the next stock is 818.7 - 90.5 = 728.2, and the
            // mid-period stock below is 904.8 - 50 = 854.8.
            float next = static_cast<float>(static_cast<double>(eM) * N[s - 1] -
                                            static_cast<double>(eM2) * C[s - 1]);
            // Added before the clamp, since a stock of minus infinity would otherwise become 0 and
            // pass for an ordinary crash. Infinities of opposite sign sum to NaN, which the test
            // after the loop also catches.
            guard += static_cast<double>(C[s - 1]) + next;
            if (next <= 0.0f) {
                PopCrashed_ = true;
                next = 0.0f;
            }
            N[t - 1] = next;
            // The period in which the stock crashes still gets its mid-period value from the stock
            // it began with; the zeros start one period later.
            Nm[s - 1] = static_cast<float>(static_cast<double>(eM2) * N[s - 1] -
                                           static_cast<double>(C[s - 1]) / 2.0);
            guard += Nm[s - 1];
            if (d.ToggledIn(s)) {
                X[s - 1] = static_cast<double>(Nm[s - 1]) * E;
                SumX_ += X[s - 1];
            }
        }
        if (!std::isfinite(guard)) mivo::Raise(mivo::rt::Overflow, "");
        // Decided again from the last stock, which also covers a single period: the loop does not
        // run then, and N1 itself tells whether there is stock.
        PopCrashed_ = N[nd - 1] <= 0.0f;
        CalcThetaVec();
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        // The number is read before the handler runs and is raised again after it, so callers can
        // still tell which error stopped the trajectory.
        const int32_t number = e.Number();
        objError.HandleError(e, Title("_CalcPopTraj"), true, true);
        mivo::Raise(number, "");
    }
}

void clsSingleCohort::CalcMinPop() {
    try {
        // The smallest N1 (to within 1%) whose trajectory survives the catches.
        WorkEsts = InitEsts;
        MinPop_ = BisectMinPop(InitEsts.N1, kMinPopSteps, [&](double N1) { WorkEsts.N1 = N1; });
        // The search moves WorkEsts.N1 through the setter, so the starting values are put back and
        // their trajectory is run again for whatever follows.
        WorkEsts = InitEsts;
        CalcPopTraj();
    } catch (...) {
        RaiseAgain("_IMethod_CalcMinPop");
    }
}

// --- starting estimates ---

bool clsSingleCohort::CalcInitEstimates() {
    try {
        return RegressionEstimates();
    } catch (...) {
        RaiseUnexpected("IMethod_CalcInitEstimates");
    }
}

bool clsSingleCohort::RegressionEstimates() {
    try {
        return TwoColumnRegressionStart(InitEsts, WorkEsts, &EstimateSet::N1);
    } catch (...) {
        RaiseAgain("_CalcInitEstimates");
    }
}

// Unrolling the stock equation gives Nmid(t) = N1·e^(-M(t-½)) - (A(t) - C(t)/2). Multiplied by
// q·E(t), this is linear in q·N1 and -q, so two columns without an intercept are enough.
void clsSingleCohort::FillRegressionColumns() {
    clsMIVOData& d = *objDataSet;
    const bool weighted = WeightedByVariance();
    const int32_t na = d.NAPoints();
    ResizeRegressionVectors(2, weighted);

    // A(t) = C(t) + e^(-M)·A(t-1): the catches discounted to the end of t.
    const double M = Mort_;
    const double eM = std::exp(-M), eM2 = std::exp(-M / 2.0);
    float A = 0.0f;
    for (int32_t t = 1; t <= na; ++t) {
        // Runs before the skip below because the catch of an excluded period still reduced the
        // stock of later ones. With e^(-M) = 0.8 and catches of 100 and 50, A goes 100, then 50 +
        // 80 = 130.
        A = mivo::CheckedSingle(d.TotCatchNums(t) + eM * A);
        if (!d.Included(t)) continue;
        const double E = d.Effort(t);
        const float decay = mivo::CheckedSingle(std::exp(-M * (t - 1)));
        Reg().X1(t) = E * eM2 * decay;
        Reg().X2(t) = E * A - E * Per().ObsTCatchRef(t) / 2.0;
        Reg().Y(t) = Per().CatchVector(t);
        // Periods with a less certain index count for less: a variance of 4 gives a weight of
        // 0.25.
        Reg().Wt(t) = weighted ? mivo::CheckedDiv(1.0, d.VarAbundIndex(t)) : 1.0;
    }
}

bool clsSingleCohort::InputStartingEsts() {
    try {
        if (!InputStartingStock(kN1PromptText, InitEsts.N1, [&](double N1) { WorkEsts.N1 = N1; }))
            return false;
        // Reached only when the input was accepted, so a false return skips this copy into
        // InitEsts.
        InitEsts = WorkEsts;
        return true;
    } catch (...) {
        RaiseAgain("IMethod_InputStartingEsts");
    }
}

// --- objectives ---
// The minimiser's N1 reaches them rounded to Single.

double clsSingleCohort::MinLogFunction(double p1, double) {
    return MinLogFunc(mivo::CheckedSingle(p1));
}

double clsSingleCohort::MinGammaFunction(double p1, double) {
    return MinGammaFunc(mivo::CheckedSingle(p1));
}

float clsSingleCohort::MinLogFunc(float N1) {
    try {
        if (const auto penalty = OneStockTrialPenalty(N1, true, [&](double v) { WorkEsts.N1 = v; }))
            return *penalty;
        const float v = LnVarForMinimisation();
        // Set only after a real objective value has come back; a penalty or an error leaves the
        // flag alone.
        ValidEvalSeen_ = true;
        return v;
    } catch (...) {
        RaiseAgain("_MinLogFunc");
    }
}

float clsSingleCohort::MinGammaFunc(float N1) {
    try {
        if (const auto penalty = OneStockTrialPenalty(N1, true, [&](double v) { WorkEsts.N1 = v; }))
            return *penalty;
        const float v = GammaMinimisation();
        // A trial without a gamma shape gets the infeasible penalty, which steers the minimiser
        // away, and does not count as a valid evaluation.
        if (Gam().Failed()) return static_cast<float>(kPenaltyInfeasible);
        ValidEvalSeen_ = true;
        return v;
    } catch (...) {
        RaiseAgain("_MinGammaFunction");
    }
}

// --- final estimation ---

void clsSingleCohort::CalcLSQFinalEstimates() {
    try {
        // The starting regression is the least-squares fit; its trajectory
        // is still the current one.
        RegressionFittedValues(2);
        FinalEstRec.N1 = InitEsts.N1;
        FinalEstRec.q = InitEsts.q;
        Q_ = FinalEstRec.q;
        FinalEstRec.Var = ComputeLSQVariance();
    } catch (...) {
        RaiseAgain("_CalcLSQFinalEstimates");
    }
}

void clsSingleCohort::CalcLnFinalEstimates() {
    const double N10 = InitEsts.N1;
    const RestPoint rest = MinimiseStock(N10, "_CalcLnFinalEstimates");

    // The minimiser's last trial need not be its best, so the trajectory is run again at the
    // returned N1 before q and the variance are worked out from it.
    WorkEsts.N1 = rest.x[0];
    CalcPopTraj();
    FinalEstRec = WorkEsts;
    FinalEstRec.q = LnFitComputeQ();
    Q_ = FinalEstRec.q;
    FinalEstRec.Var = LnVarForMinimisation();

    LogFittedValues(FinalEstRec.q, nullptr);
}

void clsSingleCohort::CalcGammaFinalEstimates() {
    SetGammaStart(InitEsts.q);
    // The start is rounded to Single, as the objective does with each N1 it is given.
    const double N10 = mivo::CheckedSingle(InitEsts.N1);
    const RestPoint rest = MinimiseStock(N10, "_CalcGammaFinalEstimates");

    // The shape and rate must belong to the returned N1, not to the last
    // trial the minimiser happened to make.
    const double N1 = rest.x[0];
    // Called for the shape and rate it leaves in Gam(); the value it returns is not needed.
    MinGammaFunction(N1, 0.0);
    if (Gam().Failed() || PopCrashed_)
        RaiseMinimisationFailed(Gam().Failed() ? kNoGammaShapeText : kNoUsableTrialText,
                                "_CalcGammaFinalEstimates");

    WorkEsts.N1 = N1;
    // The fit holds a shape and a rate, and q is their quotient: shape 4 and rate 2000 give q =
    // 0.002, with 1/2000 = 0.0005 stored as Var.
    WorkEsts.q = mivo::CheckedDiv(Gam().Shape(), Gam().Rate());
    Q_ = WorkEsts.q;
    WorkEsts.Var = mivo::CheckedDiv(1.0, Gam().Rate());
    FinalEstRec = WorkEsts;
    // Run again because q has changed since the last trajectory, and catches filled in by
    // CalcPopTraj depend on q.
    CalcPopTraj();

    GammaResiduals(false, Reg().X2);
}

// --- fitted columns ---

void clsSingleCohort::CalcClassCPUEVectors() {
    // Mid-period stock: e^(-M/2)·N(t) - C(t)/2.
    const double eM2 = std::exp(-static_cast<double>(Mort_) / 2.0);
    // Reads Nt as it stands, so the trajectory of the wanted parameters must already have been
    // run.
    FillCPUEColumns([&](int32_t t) { return eM2 * Per().Nt(t) - Per().ObsTCatchRef(t) / 2.0; },
                    true);
}
