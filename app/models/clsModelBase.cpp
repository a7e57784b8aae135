#include "clsModelBase.h"

#include <algorithm>
#include <cmath>

#include "Checked.h"
#include "Convert.h"
#include "ErrorCriteria.h"
#include "ErrorNumbers.h"
#include "UserBoxes.h"
#include "clsBootStrap.h"
#include "clsMIVOData.h"
#include "clsMultReg.h"
#include "clsNelMead.h"
#include "clsSolver.h"
#include "modErrors.h"
#include "modGammLn.h"
#include "modGcf.h"
#include "modMIVOGlobals.h"
#include "modMaths.h"

namespace {

// Bracketing walk of the gamma shape search: it reaches kShapeStep to the
// power kShapeBracketSteps above or below its start, in steps of kShapeStep
// after the first.
constexpr int kShapeBracketSteps = 20;
constexpr double kShapeStep = 3.0;
// The first step of the walk from the last shape where the last search left
// no slope of the score, and the least a first step from its slope goes
// beyond 1.
constexpr double kShapeNearStep = 1.02;
constexpr double kShapeLeastStep = 1E-06;
// The root tolerance of the shape is the lower end of its bracket over this.
constexpr double kShapeTolDivisor = 100000.0;
// Halley's method on the shape: at most this many steps, and done when a
// step moves the shape by less than this share of it. The shape after that
// step is then within about the cube of that share of the root (Halley's
// convergence is cubic), 1E-12, far below the Single the shape is kept in;
// so where the minimiser moves the shape a little one score settles it.
constexpr int kShapeHalleySteps = 8;
constexpr double kShapeHalleyTol = 1E-04;
// Moment start of the shape when the catches fit their expectation exactly:
// a coefficient of variation of 1E-3 per period of mean size.
constexpr double kPerfectFitShapeScale = 1E+06;

constexpr int32_t kHelpMinimisationFailed = 68;

}  // namespace

clsModelBase::clsModelBase(std::string sourceName, std::string methTitle)
    : sourceName_(std::move(sourceName)), methTitle_(std::move(methTitle)) {
    placeholder_ = std::make_unique<clsMIVOData>();
    objDataSet = placeholder_.get();
    for (mivo::Array1<float>* v :
         {&Per().CatchVector, &Per().ObsTCatchRef, &Per().ObsCatchRef, &Per().CatchRef,
          &Per().DiscCatch, &Per().Nt, &Per().Nmid, &Per().ThetaVec, &Per().FittedVec,
          &Per().ResidVec, &Per().PopVec, &Per().ExpCatchVec})
        v->Resize(kPeriods);
    Per().XVec.Resize(kPeriods);
    BSParam_.Resize(8);
}

clsModelBase::~clsModelBase() {
    // Closing the contour window must not stop the model's release.
    try {
        if (objContour) objContour->CloseGraph();
    } catch (...) {
    }
}

// --- accessors ---

float clsModelBase::BootStrap(int32_t p, int32_t i) {
    return Store().BS(p, mivo::CInt(i)).value_or(0.0f);
}

float clsModelBase::SortedBootStrap(int32_t p, int32_t i) {
    return Store().SortedBS(p, mivo::CInt(i)).value_or(0.0f);
}

const clsBootStrap& clsModelBase::Store() const {
    // A model that never ran or read a bootstrap reads as an empty store.
    static const clsBootStrap empty;
    return objBootStrap ? *objBootStrap : empty;
}

clsBootStrap& clsModelBase::StoreToFill() {
    if (!objBootStrap) objBootStrap = std::make_unique<clsBootStrap>();
    return *objBootStrap;
}

bool clsModelBase::UsingNos() {
    return TypeRow() && TypeRow()->usingNos;
}

const ModelTypeRow* clsModelBase::TypeRow() const {
    return FindModelType(WhichMeth_);
}

bool clsModelBase::WeightedByVariance() const {
    return Errors().Weighted() && objDataSet->ColPresent(Var_Abund_Index);
}

void clsModelBase::NumBootStraps(const mivo::Variant& v) {
    NumBootStraps_ = mivo::CLng(v.ToDouble());
}

void clsModelBase::FitOp(int32_t v) {
    FitOp_ = v;
    errorModel_ = ErrorModel::ForFitOp(v);
    criterion_ = &clsModelBase::NoCriterion;
    finalEstimates_ = &clsModelBase::NoFinalEstimates;
    if (!errorModel_.Defined()) return;
    switch (errorModel_.Kind()) {
        case ErrorKind::LeastSquares:
            criterion_ = &clsModelBase::MinLSQFunction;
            finalEstimates_ = &clsModelBase::CalcLSQFinalEstimates;
            break;
        case ErrorKind::Log:
            criterion_ = &clsModelBase::MinLogFunction;
            finalEstimates_ = &clsModelBase::CalcLnFinalEstimates;
            break;
        case ErrorKind::Gamma:
            criterion_ = &clsModelBase::MinGammaFunction;
            finalEstimates_ = &clsModelBase::GammaFinalEstimatesKept;
            break;
    }
}

void clsModelBase::WhichMeth(int32_t v) {
    // Only the production class may be switched between its three forms;
    // once set to anything else the type stays.
    if (TypeRow() && TypeRow()->switchesForm) WhichMeth_ = v;
}

// --- defaults and the data link ---

void clsModelBase::InitDefaults() {
    InitGlobals();
    clsModelBase::FitOp(ErrorModel::kDefault);
    NumBootStraps_ = gNumBootStraps;
    StartStatus_ = 2;
    IsBSDone_ = false;
    PopCrashed_ = false;
    DIYTCatch_ = false;
    SetStartingEsts_ = false;
    BSParam_.Fill(0);
    objBootStrap.reset();
}

void clsModelBase::Create(clsMIVOData& data) {
    InitDefaults();
    objDataSet = &data;
}

void clsModelBase::SetColumnRefs() {
    try {
        clsMIVOData& d = *objDataSet;
        for (int32_t t = 1; t <= kPeriods; ++t) {
            if (UsingNumbers_) {
                Per().CatchRef(t) = d.TotCatchNums(t);
                Per().CatchVector(t) = d.CatchNums(t);
                Per().ObsTCatchRef(t) = d.TotCatchNums(t);
            } else {
                Per().CatchRef(t) = d.TotCatchWt(t);
                Per().CatchVector(t) = d.CatchWt(t);
                Per().ObsTCatchRef(t) = d.TotCatchWt(t);
            }
        }
        int32_t na = 0, nnt = 0;
        d.NAPoints(0);
        d.NNtPoints(0);
        for (int32_t t = 1; t <= kPeriods; ++t) {
            if (Per().ObsTCatchRef(t) == MissingValue) continue;
            ++na;
            const bool included = d.Effort(t) > 0.0f;
            d.Included(t, included);
            if (!included) d.ToggledIn(t, false);
            if (d.ToggledIn(t)) ++nnt;
        }
        d.NAPoints(na);
        d.NNtPoints(nnt);
        d.NDPoints(na + 1);
    } catch (...) {
        RaiseUnexpected("_IMethod_SetColumnRefs");
    }
    CheckCatchSeries();
}

void clsModelBase::CheckCatchSeries() const {
    // Every loop runs over periods 1..NAPoints and the trajectory needs one
    // element after them, so the catches must run without a gap from
    // period 1 and stop before period 200.
    const clsMIVOData& d = *objDataSet;
    int32_t last = 0;
    for (int32_t t = 1; t <= kPeriods; ++t)
        if (Per().ObsTCatchRef(t) != MissingValue) last = t;
    auto label = [&](int32_t t) { return d.PeriodLabel(t); };
    for (int32_t t = 1; t < last; ++t) {
        if (Per().ObsTCatchRef(t) == MissingValue)
            mivo::Raise(ERR_BAD_DATA, Title("_IMethod_SetColumnRefs"),
                        "The total catch of period " + label(t) +
                            " is missing while later periods have catches. Enter it, or remove "
                            "the period, before fitting.");
    }
    if (last >= kPeriods)
        mivo::Raise(ERR_BAD_DATA, Title("_IMethod_SetColumnRefs"),
                    "The data set has catches in all " + std::to_string(kPeriods) +
                        " periods, up to period " + label(last) + "; a fit can use at most " +
                        std::to_string(kPeriods - 1) + ". Remove a period before fitting.");
    for (int32_t t = 1; t <= last; ++t) {
        if (d.Included(t) && Per().CatchVector(t) == MissingValue)
            mivo::Raise(ERR_BAD_DATA, Title("_IMethod_SetColumnRefs"),
                        "Period " + label(t) +
                            " has effort but no catch to fit. Enter its catch, or clear its "
                            "effort, before fitting.");
    }
}

void clsModelBase::CalcDiscCatches() {
    try {
        clsMIVOData& d = *objDataSet;
        const double e = std::exp(-static_cast<double>(Mort_));
        Per().DiscCatch(1) = 0.0f;
        SumC_ = SumCV_ = SumE2_ = 0.0f;
        const int32_t na = d.NAPoints();
        for (int32_t t = 1; t <= na; ++t) {
            // A missing (-1) or negative catch counts as no catch.
            const float c = Per().CatchRef(t) > 0.0f ? Per().CatchRef(t) : 0.0f;
            SumC_ += c;
            if (d.ToggledIn(t)) {
                SumCV_ += Per().CatchVector(t);
                const double E = d.Effort(t);
                SumE2_ = mivo::CheckedSingle(static_cast<double>(SumE2_) + E * E);
            }
            Per().DiscCatch(t + 1) =
                mivo::CheckedSingle(static_cast<double>(Per().DiscCatch(t)) * e + c);
        }
    } catch (...) {
        RaiseUnexpected("_IMethod_CalcDiscCatches");
    }
}

const std::vector<int16_t>& clsModelBase::ToggledPeriods() {
    // Every objective evaluation lists the periods again: written in place
    // into room for all of them, the list costs no allocation.
    const clsMIVOData& d = *objDataSet;
    const int32_t na = d.NAPoints();
    const std::span<const uint8_t> flags = d.ToggledFlags();
    if (static_cast<size_t>(std::max(na, 0)) > flags.size())
        mivo::Raise(mivo::rt::SubscriptOutOfRange, "");
    toggled_.resize(static_cast<size_t>(std::max(na, 0)));
    size_t n = 0;
    for (int32_t t = 1; t <= na; ++t)
        if (flags[static_cast<size_t>(t - 1)] != 0) toggled_[n++] = static_cast<int16_t>(t);
    toggled_.resize(n);
    return toggled_;
}

void clsModelBase::CheckPeriodCount() const {
    const int32_t nd = objDataSet->NDPoints();
    if (nd < 1 || nd > kPeriods) mivo::Raise(mivo::rt::SubscriptOutOfRange, "");
}

// --- building blocks of the objectives ---

double clsModelBase::LnFitComputeQ() {
    try {
        return mivo::criteria::LogQ(Per().CatchVector.data(), Per().XVec.data(), ToggledPeriods());
    } catch (...) {
        RaiseUnexpected("_LnFitComputeQ");
    }
}

float clsModelBase::LnVarForMinimisation() {
    try {
        // ln q̂ is the mean of r = ln(C/X); the value is the mean squared
        // deviation from it, the profile objective of the lognormal model.
        return mivo::criteria::LogVariance(Per().CatchVector.data(), Per().XVec.data(),
                                           ToggledPeriods());
    } catch (...) {
        RaiseUnexpected("_LnVarForMinimisation", true);
    }
}

double clsModelBase::LnVarPrecise(const mivo::criteria::LogVarianceSums* sums) {
    try {
        if (sums) return sums->Value();
        return mivo::criteria::LogVariancePrecise(Per().CatchVector.data(), Per().XVec.data(),
                                                  ToggledPeriods());
    } catch (...) {
        RaiseUnexpected("_LnVarForMinimisation", true);
    }
}

double clsModelBase::ComputeLSQVariance() {
    try {
        return mivo::criteria::LeastSquaresVariance(Per().CatchVector.data(), Per().XVec.data(),
                                                    ToggledPeriods(), Q_.value_or(0.0));
    } catch (...) {
        RaiseUnexpected("_ComputeLSQVariance", true);
    }
}

double clsModelBase::SumOfFittedCatches(const std::vector<int16_t>& T) const {
    // In double: the gamma score carries the error of ΣC times ΣX, which
    // with ΣC summed in Single (SumCV) outweighs the score itself when the
    // catches lie within a few parts in a thousand of their expectation.
    double s = 0.0;
    for (int16_t t : T) s += Per().CatchVector(t);
    return s;
}

void clsModelBase::CalcThetaVec() {
    if (!errorModel_.Gamma() || PopCrashed_) return;
    try {
        // θ(t) = ln(C(t)·ΣX / (ΣC·X(t))): the part of the gamma shape score
        // that does not depend on the shape.
        const std::vector<int16_t>& T = ToggledPeriods();
        mivo::criteria::GammaTheta(Per().CatchVector.data(), Per().XVec.data(), T, SumX_,
                                   SumOfFittedCatches(T), Per().ThetaVec.data());
    } catch (...) {
        RaiseUnexpected("_IMethod_CalcThetaVec");
    }
}

float clsModelBase::ThetaFunc(float nu) {
    try {
        // Σ X(t)·[ln(ν·X(t)) - ψ(ν·X(t)) + θ(t)], each step rounded to Single;
        // it falls as ν grows. Runs over the periods GammaMinimisation listed.
        return mivo::criteria::GammaShapeScore(nu, Gam().Moments, Per().XVec.data(),
                                               Per().ThetaVec.data(), toggled_);
    } catch (...) {
        // Logged only: a box here would open once per objective evaluation.
        RaiseUnexpected("_ThetaFunc");
    }
}

double clsModelBase::GammaMinimisation() {
    try {
        // C(t) ~ Gamma(shape ν·X(t), rate λ): for a given ν the rate's
        // maximum is λ = ν·ΣX/ΣC, and ν is the root of the profile score.
        const std::vector<int16_t>& T = ToggledPeriods();
        const double sumC = SumOfFittedCatches(T);
        Gam().SetPair(Gam().Shape(), mivo::criteria::GammaRate(Gam().Shape(), SumX_, sumC));
        // The score's ν-free parts once for the whole search; they belong to
        // this trajectory only.
        struct MomentsInUse {
            GammaState& g;
            ~MomentsInUse() { g.Moments.usable = false; }
        } inUse{Gam()};
        Gam().Moments =
            mivo::criteria::GammaScoreMomentsOf(Per().XVec.data(), Per().ThetaVec.data(), T);
        // The walk starts from the last evaluation's shape, which the
        // minimiser's next trial rarely moves far: its first step is small,
        // so the bracket the root search gets is narrow. Its reach is that
        // of kShapeBracketSteps full steps.
        const double B = Gam().Shape();
        const double reach = std::pow(kShapeStep, kShapeBracketSteps);
        // No trial shape goes where ν·X(t) leaves the Single range, which the
        // score raises as an overflow: a root beyond it is one the walk does
        // not find.
        const double ceiling = mivo::criteria::GammaShapeCeiling(Gam().Moments);
        if (const std::optional<double> root = HalleyShape(B, reach, ceiling, T)) {
            const double shape = mivo::CheckedSingle(*root);
            return GammaLikelihoodAt(shape, sumC, T);
        }
        const float f0 = ThetaFunc(mivo::CheckedSingle(B));
        // The first step goes half as far again as the score's slope in the
        // last search puts the root, so that it brackets the root closely.
        double first = kShapeNearStep;
        const double slope = Gam().ScoreSlope;
        if (slope < 0.0 && B > 0.0) {
            const double predicted = std::fabs(1.5 * f0 / slope) / B;
            if (std::isfinite(predicted))
                first = 1.0 + std::clamp(predicted, kShapeLeastStep, kShapeStep - 1.0);
        }
        double lo = 0.0, hi = 0.0;
        float fLo = 0.0f, fHi = 0.0f;
        bool bracketed = false;
        if (f0 < 0.0f) {
            const double last = B / reach;
            hi = B;
            fHi = f0;
            lo = std::max(B / first, last);
            for (;;) {
                fLo = ThetaFunc(mivo::CheckedSingle(lo));
                if (fLo >= 0.0f) {
                    bracketed = true;
                    break;
                }
                if (lo <= last) break;
                hi = lo;
                fHi = fLo;
                lo = std::max(lo / kShapeStep, last);
            }
        } else {
            const double last = std::min(B * reach, ceiling);
            lo = B;
            fLo = f0;
            hi = std::min(first * B, last);
            for (;;) {
                fHi = ThetaFunc(mivo::CheckedSingle(hi));
                if (fHi <= 0.0f) {
                    bracketed = true;
                    break;
                }
                if (hi >= last) break;
                lo = hi;
                fLo = fHi;
                hi = std::min(kShapeStep * hi, last);
            }
        }
        if (!bracketed) {
            Gam().MarkFailed();
            return kPenaltyNoGammaShape;
        }

        Gam().ScoreSlope = hi > lo ? (static_cast<double>(fHi) - fLo) / (hi - lo) : 0.0;
        clsSolver solver;
        solver.Create();
        solver.Tol(lo / kShapeTolDivisor);
        // The walk's end values are the score at these very Singles: the
        // root search need not work them out again.
        solver.KnownEnds(fLo, fHi);
        SolverMode_ = smGammaShapeScore;
        const double shape = solver.root(*this, mivo::CheckedSingle(lo), mivo::CheckedSingle(hi));
        return GammaLikelihoodAt(shape, sumC, T);
    } catch (...) {
        // Logged only: a box here would open once per objective evaluation.
        RaiseUnexpected("_GammaMinimisation");
    }
}

std::optional<double> clsModelBase::HalleyShape(double B, double reach, double ceiling,
                                                const std::vector<int16_t>& T) {
    // The score is about n/(2ν) + Σ X·θ for large shapes and n/ν + ... for
    // small ones: nearly a ratio of two linear functions of ν, on which
    // Halley's step is exact. From the last shape it reaches the root in
    // one or two scores where the bracketing walk and Brent's search take
    // five or more. Where its step is undefined (2S'² ≤ S·S'', far from the
    // root) Newton's step in 1/ν, in which the score is nearly straight,
    // takes its place. The score falls strictly as ν grows, so a root found
    // within the walk's reach is one the walk would have bracketed: where
    // this search finds none (a step that leaves that reach, a score that
    // is not finite, a slope that is not negative, no convergence) the walk
    // decides, and fails where it always failed.
    const mivo::criteria::GammaScoreMoments& m = Gam().Moments;
    if (!m.usable || !(B > 0.0) || !(B <= ceiling)) return std::nullopt;
    const double lowest = B / reach, highest = std::min(B * reach, ceiling);
    double nu = B;
    for (int i = 0; i < kShapeHalleySteps; ++i) {
        const Derivatives s =
            mivo::criteria::GammaShapeScoreWithDerivatives(nu, m, Per().XVec.data(), T);
        if (!std::isfinite(s.value) || !(s.slope < 0.0) || !std::isfinite(s.slope))
            return std::nullopt;
        const double halley = 2.0 * s.slope * s.slope - s.value * s.curvature;
        double next = 0.0;
        if (halley > 0.0 && std::isfinite(halley)) {
            next = nu - 2.0 * s.value * s.slope / halley;
        } else {
            // dS/du = -ν²·dS/dν.
            const double u = 1.0 / nu + s.value / (s.slope * nu * nu);
            if (!(u > 0.0)) return std::nullopt;
            next = 1.0 / u;
        }
        if (!(next >= lowest && next <= highest)) return std::nullopt;
        Gam().ScoreSlope = s.slope;
        if (std::fabs(next - nu) <= kShapeHalleyTol * next) return next;
        nu = next;
    }
    return std::nullopt;
}

double clsModelBase::GammaLikelihoodAt(double shape, double sumC, const std::vector<int16_t>& T) {
    Gam().SetPair(shape, mivo::criteria::GammaRate(shape, SumX_, sumC));
    const float* C = Per().CatchVector.data();
    const double v = mivo::criteria::GammaNegLogLikelihood(Gam().Shape(), Gam().Rate(), C,
                                                           Gam().LnCatches.Of(C, T),
                                                           Per().XVec.data(), T, SumX_, sumC);
    Gam().MarkFailed(false);
    return v;
}

double clsModelBase::SumOfSquaresAt(double q) {
    const clsMIVOData& d = *objDataSet;
    const int32_t na = d.NAPoints();
    double ssq = 0.0;
    for (int32_t t = 1; t <= na; ++t) {
        if (!d.Included(t) || !d.ToggledIn(t)) continue;
        const double r = static_cast<double>(Per().CatchVector(t)) - Per().XVec(t) * q;
        ssq += r * r;
    }
    return mivo::Checked(ssq);
}

void clsModelBase::SetGammaStart(double initQ, bool shapeFromQ) {
    // From the residual sum of squares at the starting estimates.
    if (InitSSQ_ > 0.0 && initQ > 0.0) {
        const double rate = mivo::CheckedDiv(initQ * SumX_, InitSSQ_);
        // ν = ΣC·λ / ΣX is q₀·ΣC / InitSSQ whatever ΣX: a typed start whose
        // stock dies in its first period (ΣX = 0) has that shape too, and
        // the search sets the rate of each trial.
        const double shape = shapeFromQ    ? initQ * rate
                             : SumX_ > 0.0 ? mivo::CheckedDiv(SumCV_ * rate, SumX_)
                                           : mivo::CheckedDiv(initQ * SumCV_, InitSSQ_);
        Gam().SetPair(shape, rate);
        if (Gam().Shape() > 0.0) return;
    }
    SetGammaMomentStart();
}

void clsModelBase::SetGammaMomentStart() {
    // No usable sum of squares (starting values typed by the user, or a
    // start that fits exactly): a moment start. Var C = q·X/λ = q²·X/ν, so
    // ν ≈ n·q² / Σ (C - q·X)²/X with q = ΣC/ΣX, the gamma fit's own q.
    const std::vector<int16_t>& T = ToggledPeriods();
    const double q = mivo::CheckedDiv(SumCV_, SumX_);
    double D = 0.0;
    for (int16_t t : T) {
        const double dev = static_cast<double>(Per().CatchVector(t)) - q * Per().XVec(t);
        D += mivo::CheckedDiv(dev * dev, Per().XVec(t));
    }
    const double n = static_cast<double>(T.size());
    const double shape = D > 0.0 ? mivo::CheckedDiv(n * q * q, D)
                                 : mivo::CheckedDiv(kPerfectFitShapeScale * n, SumX_);
    Gam().SetPair(shape, mivo::CheckedDiv(shape * SumX_, SumCV_));
}

// --- callbacks ---

double clsModelBase::MinFunc(mivo::Array1<double>& x, int32_t) {
    try {
        const ModelTypeRow* row = TypeRow();
        const bool twoParameters = row && row->minimisedParams == 2;
        const double p1 = x(1);
        const double p2 = twoParameters ? x(2) : 0.0;
        return Criterion(p1, p2);
    } catch (...) {
        objectiveFault_ = mivo::RootCause();
        RaiseUnexpected("_INelMead_MinFunc");
    }
}

float clsModelBase::Fn(float x) {
    switch (SolverMode_) {
        case smGammaShapeScore:
            return ThetaFunc(x);
        case smGammaCatchQuantile:
            return mivo::CheckedSingle(GammaCatchFunc(x));
        default:
            return 0.0f;
    }
}

// --- final estimation ---

void clsModelBase::ResetFailureDisplays() {
    clsNelMead::ResetFailureBoxes();
    clsSolver::ResetFailureBoxes();
    ResetGCFErrorDisplay();
}

bool clsModelBase::CalcFinalEstimates() {
    ResetFailureDisplays();
    try {
        ErrorModelFinalEstimates();
        return true;
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        if (e.Number() == ERR_MINIMISATION_FAILED) {
            const std::string& report = e.Description();
            mivo::Services::MessageBox().Show(
                report.empty() ? "Minimisation Failed." : "Minimisation Failed.\r\n" + report,
                mivo::vbOKOnly | mivo::vbInformation | mivo::vbMsgBoxHelpButton,
                mivo::kProgramTitle, gHelpFile, kHelpMinimisationFailed);
            return false;
        }
        // The fit's one box: the error's own text, then what went wrong.
        const std::string text = WithCause(e.Description(), mivo::RootCause());
        objError.HandleError(e, Title("_IMethod_CalcFinalEstimates"), false, true);
        mivo::Services::MessageBox().Show(text, mivo::vbCritical, mivo::kProgramTitle, "", 0);
        return false;
    }
}

void clsModelBase::GammaFinalEstimatesKept() {
    CalcGammaFinalEstimates();
    Gam().KeepAsFinal();
}

std::unique_ptr<clsNelMead> clsModelBase::NewMinimiser(int32_t nParams) {
    auto nm = std::make_unique<clsNelMead>();
    nm->Create(*this, nParams);
    nm->AmoebaIts(gMaxIts);
    nm->XTOL(gXTOL);
    nm->FTOL(gFTOL);
    nm->ConvergeOn(static_cast<ConvergeType>(gConvergeOn));
    return nm;
}

namespace {
// Runs of one minimisation: the first and its restarts. The long series
// that need the most come to rest within a dozen; a minimisation still
// falling after this many is refused rather than shown as a minimum.
constexpr int32_t kMaxRestRuns = 40;
// A restart has lowered the criterion when it falls by more than this,
// relative: some ten roundings of a Single criterion, below which a fall is
// the rounding's noise and not a way down.
constexpr double kRestFall = 1e-6;
// The fresh simplex of a restart spreads each free parameter by this share
// of its value, upwards (towards the larger stock and growth that survive
// the catches) unless that leaves the parameter's range.
constexpr double kRestartSpread = 0.1;
}  // namespace

clsModelBase::RestPoint clsModelBase::MinimiseToRest(const SimplexStart& start, int32_t convergeOn,
                                                     int32_t oneRunIts) {
    const bool oneRun = oneRunIts > 0;
    // Why a simplex could not start: the parameter whose start lies outside
    // its range (by its name where the catalogue has it, else by its place
    // in the minimiser's order), with both; "" when every start lies inside.
    auto startOutOfRange = [this](const SimplexStart& s) -> std::string {
        static const char* const kPlace[] = {"the first parameter", "the second parameter"};
        const ModelTypeRow* row = TypeRow();
        for (int32_t k = 0; k < s.n && k < 2; ++k) {
            for (double v : {s.lo[k], s.hi[k]}) {
                if (v >= s.rangeLo[k] && v <= s.rangeHi[k]) continue;
                const auto i = static_cast<size_t>(k);
                const std::string name = row && i < row->runawayScaled.size()
                                             ? std::string(row->runawayScaled[i])
                                             : std::string(kPlace[i]);
                return "The search could not start: " + name + " started at " +
                       mivo::ShownNumber(v).Text() + ", outside the range the model allows (" +
                       mivo::ShownNumber(s.rangeLo[k]).Text() + " to " +
                       mivo::ShownNumber(s.rangeHi[k]).Text() +
                       "). Enter a starting value inside it, or check the data for a value far "
                       "out of line with the others.";
            }
        }
        return {};
    };
    RestPoint rest;
    rest.value = modNelMeadMaths::NoValue;
    SimplexStart run = start;
    bool haveBest = false, bestConverged = false;
    for (int32_t i = 1; i <= kMaxRestRuns; ++i) {
        std::unique_ptr<clsNelMead> nm = NewMinimiser(run.n);
        nm->ConvergeOn(static_cast<ConvergeType>(convergeOn));
        if (oneRun) {
            nm->AmoebaIts(std::min(nm->AmoebaIts(), oneRunIts));
            nm->QuietStepLimit(true);
        }
        for (int32_t k = 1; k <= run.n; ++k) {
            nm->SetParameter(k, run.lo[k - 1], run.hi[k - 1], run.rangeLo[k - 1],
                             run.rangeHi[k - 1]);
            // A parameter held fixed keeps its exact value.
            nm->LogScale(k, run.logScale[k - 1] && start.lo[k - 1] != start.hi[k - 1] &&
                                run.lo[k - 1] > 0.0 && run.hi[k - 1] > 0.0);
        }
        objectiveFault_.reset();
        nm->Minimise();
        rest.runs = i;
        const bool converged = nm->MinOK();
        // A fault of the objective or the simplex ends the minimisation: only
        // the step limit is carried on.
        if (!converged && !nm->StepLimitReached()) {
            rest.atRest = false;
            // Which tests it had met before the fault says nothing of it.
            const std::string outOfRange = objectiveFault_ ? std::string() : startOutOfRange(run);
            rest.startOutOfRange = !outOfRange.empty();
            rest.report = objectiveFault_ ? AsSentence(FailureCause(*objectiveFault_)) : outOfRange;
            // Where it had got to, for the runaway check of the callers.
            if (nm->BestSoFarValue() < rest.value) {
                rest.value = nm->BestSoFarValue();
                for (int32_t k = 1; k <= run.n; ++k) rest.x[k - 1] = nm->BestSoFar(k);
            }
            return rest;
        }
        const double value = converged ? nm->MinFuncVal() : nm->BestSoFarValue();
        double x[2] = {0.0, 0.0};
        for (int32_t k = 1; k <= run.n; ++k)
            x[k - 1] = converged ? nm->Parameter(k) : nm->BestSoFar(k);
        if (oneRun) {
            rest.atRest = converged;
            rest.stepLimit = !converged;
            rest.value = value;
            for (int32_t k = 0; k < run.n; ++k) rest.x[k] = x[k];
            if (value >= kPenaltyInfeasible) rest.report = kNoUsableTrialText;
            return rest;
        }
        const bool lowered = !haveBest || value < rest.value - kRestFall * std::fabs(rest.value);
        if (!haveBest || value < rest.value) {
            rest.value = value;
            for (int32_t k = 0; k < run.n; ++k) rest.x[k] = x[k];
        }
        // A run that met only penalties is judged by the callers, as before.
        if ((converged && value >= kPenaltyInfeasible) || (haveBest && !lowered && bestConverged)) {
            rest.atRest = true;
            // Callers refuse a run that met only penalties.
            if (value >= kPenaltyInfeasible) rest.report = kNoUsableTrialText;
            return rest;
        }
        bestConverged = lowered ? converged : (bestConverged || converged);
        haveBest = true;
        if (!converged)
            rest.report = "The search reached the maximum number of iterations (" +
                          std::to_string(nm->AmoebaIts()) + ") before it converged.";
        // A fresh simplex from the best point so far.
        for (int32_t k = 0; k < run.n; ++k) {
            const double v = rest.x[k];
            run.lo[k] = v;
            if (start.lo[k] == start.hi[k]) {
                run.hi[k] = v;
                continue;
            }
            const double step =
                kRestartSpread * (v != 0.0 ? std::fabs(v) : std::fabs(start.hi[k] - start.lo[k]));
            run.hi[k] = v + step <= run.rangeHi[k] ? v + step : v - step;
        }
    }
    rest.atRest = false;
    rest.restartsRanOut = true;
    rest.lowestOnStepLimit = !bestConverged;
    if (rest.report.empty() || bestConverged)
        rest.report = "The search was restarted " + std::to_string(kMaxRestRuns - 1) +
                      " times and still found lower values: it did not converge.";
    return rest;
}

clsModelBase::RestPoint clsModelBase::MinimiseStock(double start, const std::string& proc) {
    SimplexStart simplex;
    simplex.lo[0] = start;
    simplex.hi[0] = start * kSimplexSpread;
    simplex.rangeHi[0] = kMaxStock;
    ValidEvalSeen_ = false;
    const RestPoint rest = MinimiseToRest(simplex, gConvergeOn);
    if (!rest.atRest || !ValidEvalSeen_) RaiseMinimisationFailed(rest.report, proc);
    RefuseRunaway({rest.x[0], 0.0}, rest.value, proc);
    return rest;
}

void clsModelBase::RaiseMinimisationFailed(const std::string& report, const std::string& proc) {
    Excuse_ = ecMinimisationFailed;
    mivo::Raise(ERR_MINIMISATION_FAILED, Title(proc), report);
}

void clsModelBase::MarkPath(int32_t shapeNo, double x, double y, bool setPathStart,
                            bool stopOnFailure) {
    if (!PlotEvaluations_) return;
    if (setPathStart) {
        PathX[0] = x;
        PathY[0] = y;
    }
    if (!objContour) return;
    double width = 0.02;
    if (!objContour->ShowShape(width, shapeNo, x, y) && stopOnFailure) PlotEvaluations_ = false;
    // A model that stops drawing on a failure also lets the window repaint,
    // so that a window the user closed is noticed at the next marker.
    if (stopOnFailure) mivo::Services::DoEvents();
}

// --- handlers ---

void clsModelBase::RaiseUnexpected(const std::string& proc, bool show) {
    mivo::AppError e = mivo::CurrentError();
    const std::string title = Title(proc);
    objError.HandleError(e, title, show, true);
    // The fit manager names the first cause to the user.
    mivo::RaiseInPlaceOf(ERR_UNEXPECTED, title, "Unexpected Error.");
}

void clsModelBase::RaiseAgain(const std::string& proc, bool show) {
    mivo::AppError e = mivo::CurrentError();
    const int32_t number = e.Number();
    const std::string description = e.Description();
    const std::string title = Title(proc);
    objError.HandleError(e, title, show, true);
    // Nested, so that the first cause can still be named to the user.
    mivo::RaiseInPlaceOf(number, title, description);
}
