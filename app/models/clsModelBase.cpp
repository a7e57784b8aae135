#include "clsModelBase.h"

#include <cmath>

#include "Checked.h"
#include "Convert.h"
#include "ErrorNumbers.h"
#include "clsBootStrap.h"
#include "clsMIVOData.h"
#include "clsMultReg.h"
#include "clsNelMead.h"
#include "clsSolver.h"
#include "modGammLn.h"
#include "modGcf.h"
#include "modMIVOGlobals.h"
#include "modMaths.h"

namespace {

// Bracketing walk of the gamma shape search: at most this many trial points
// beyond the start, each a factor kShapeStep from the last.
constexpr int kShapeBracketSteps = 20;
constexpr double kShapeStep = 3.0;
// The root tolerance of the shape is the lower end of its bracket over this.
constexpr double kShapeTolDivisor = 100000.0;
// Moment start of the shape when the catches fit their expectation exactly:
// a coefficient of variation of 1E-3 per period of mean size.
constexpr double kPerfectFitShapeScale = 1E+06;

constexpr int32_t kHelpMinimisationFailed = 68;

}  // namespace

clsModelBase::clsModelBase(std::string sourceName, std::string methTitle)
    : sourceName_(std::move(sourceName)), methTitle_(std::move(methTitle)) {
    placeholder_ = std::make_unique<clsMIVOData>();
    objDataSet = placeholder_.get();
    objBootStrap = std::make_unique<clsBootStrap>();
    for (mivo::Array1<float>* v :
         {&CatchVector_, &ObsTCatchRef_, &ObsCatchRef_, &CatchRef_, &DiscCatch_, &Nt_, &Nmid_,
          &ThetaVec_, &FittedVec_, &ResidVec_, &PopVec, &ExpCatchVec})
        v->Resize(kPeriods);
    XVec_.Resize(kPeriods);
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
    return objBootStrap->BS(p, mivo::CInt(i)).value_or(0.0f);
}

float clsModelBase::SortedBootStrap(int32_t p, int32_t i) {
    return objBootStrap->SortedBS(p, mivo::CInt(i)).value_or(0.0f);
}

bool clsModelBase::UsingNos() {
    return WhichMeth_ == mtNoRecruitment || WhichMeth_ == mtConstantRecruitment ||
           WhichMeth_ == mtRecruitIndex;
}

void clsModelBase::NumBootStraps(const mivo::Variant& v) {
    NumBootStraps_ = mivo::CLng(v.ToDouble());
}

void clsModelBase::WhichMeth(int32_t v) {
    // Only the production class may be switched between its three forms;
    // once set to anything else the type stays.
    if (WhichMeth_ == mtSchaefer || WhichMeth_ == mtFox || WhichMeth_ == mtPellaTomlinson)
        WhichMeth_ = v;
}

// --- defaults and the data link ---

void clsModelBase::InitDefaults() {
    InitGlobals();
    FitOp_ = emLeastSquares;
    NumBootStraps_ = gNumBootStraps;
    StartStatus_ = 2;
    IsBSDone_ = false;
    PopCrashed_ = false;
    DIYTCatch_ = false;
    SetStartingEsts_ = false;
    BSParam_.Fill(0);
    objBootStrap = std::make_unique<clsBootStrap>();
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
                CatchRef_(t) = d.TotCatchNums(t);
                CatchVector_(t) = d.CatchNums(t);
                ObsTCatchRef_(t) = d.TotCatchNums(t);
            } else {
                CatchRef_(t) = d.TotCatchWt(t);
                CatchVector_(t) = d.CatchWt(t);
                ObsTCatchRef_(t) = d.TotCatchWt(t);
            }
        }
        int32_t na = 0, nnt = 0;
        d.NAPoints(0);
        d.NNtPoints(0);
        for (int32_t t = 1; t <= kPeriods; ++t) {
            if (ObsTCatchRef_(t) == MissingValue) continue;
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
        if (ObsTCatchRef_(t) != MissingValue) last = t;
    auto label = [&](int32_t t) {
        return std::to_string(t) + " (" + std::to_string(d.MinTimeP() + t - 1) + ")";
    };
    for (int32_t t = 1; t < last; ++t) {
        if (ObsTCatchRef_(t) == MissingValue)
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
        if (d.Included(t) && CatchVector_(t) == MissingValue)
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
        DiscCatch_(1) = 0.0f;
        SumC_ = SumCV_ = SumE2_ = 0.0f;
        const int32_t na = d.NAPoints();
        for (int32_t t = 1; t <= na; ++t) {
            // A missing (-1) or negative catch counts as no catch.
            const float c = CatchRef_(t) > 0.0f ? CatchRef_(t) : 0.0f;
            SumC_ += c;
            if (d.ToggledIn(t)) {
                SumCV_ += CatchVector_(t);
                const double E = d.Effort(t);
                SumE2_ = mivo::CheckedSingle(static_cast<double>(SumE2_) + E * E);
            }
            DiscCatch_(t + 1) = mivo::CheckedSingle(static_cast<double>(DiscCatch_(t)) * e + c);
        }
    } catch (...) {
        RaiseUnexpected("_IMethod_CalcDiscCatches");
    }
}

const std::vector<int16_t>& clsModelBase::ToggledPeriods() {
    toggled_.clear();
    const clsMIVOData& d = *objDataSet;
    const int32_t na = d.NAPoints();
    for (int32_t t = 1; t <= na; ++t)
        if (d.ToggledIn(t)) toggled_.push_back(static_cast<int16_t>(t));
    return toggled_;
}

void clsModelBase::CheckPeriodCount() const {
    const int32_t nd = objDataSet->NDPoints();
    if (nd < 1 || nd > kPeriods) mivo::Raise(mivo::rt::SubscriptOutOfRange, "");
}

// --- fitted columns and goodness of fit ---

void clsModelBase::CalcCPUEVectors() {
    try {
        clsMIVOData& d = *objDataSet;
        if (UsingNumbers_) {
            PopVec = d.PopNums();
            ExpCatchVec = d.ExpCatchNums();
            ObsCatchRef_ = d.CatchNums();
            ObsTCatchRef_ = d.TotCatchNums();
        } else {
            PopVec = d.PopWt();
            ExpCatchVec = d.ExpCatchWt();
            ObsCatchRef_ = d.CatchWt();
            ObsTCatchRef_ = d.TotCatchWt();
        }
        const int32_t na = d.NAPoints(), nd = d.NDPoints();
        for (int32_t t = 1; t <= nd; ++t) PopVec(t) = Nt_(t);
        if (d.ColPresent(Mean_Wt)) {
            // The final stock takes the mean weight of the last data period
            // unless the user gave one for it.
            if (d.MeanWt(nd) == MissingValue) d.MeanWt(nd, d.MeanWt(na));
            const bool toWeight = WhichMeth_ == mtNoRecruitment;
            const bool toNumbers =
                WhichMeth_ == mtFox || WhichMeth_ == mtSchaefer || WhichMeth_ == mtPellaTomlinson;
            if (!d.ColPresent(Pop_Wt) && toWeight) {
                d.ColPresent(Pop_Wt, true);
                for (int32_t t = 1; t <= nd; ++t) {
                    const float w = d.MeanWt(t);
                    d.PopWt(t,
                            w == MissingValue ? MissingValue : static_cast<double>(w) * PopVec(t));
                }
            }
            if (!d.ColPresent(Pop_Nums) && toNumbers) {
                d.ColPresent(Pop_Nums, true);
                for (int32_t t = 1; t <= nd; ++t) {
                    const float w = d.MeanWt(t);
                    d.PopNums(t, w == MissingValue ? MissingValue : mivo::CheckedDiv(PopVec(t), w));
                }
            }
        }
        CalcClassCPUEVectors();
    } catch (...) {
        RaiseUnexpected("_IMethod_CalcCPUEVectors");
    }
}

double clsModelBase::ComputeObsCatchVarForR2(bool bObserved) {
    try {
        const clsMIVOData& d = *objDataSet;
        double s1 = 0.0, s2 = 0.0;
        int32_t n = 0;
        const int32_t na = d.NAPoints();
        for (int32_t t = 1; t <= na; ++t) {
            if (!d.ToggledIn(t)) continue;
            const double obs = CatchVector_(t), fit = ExpCatchVec(t);
            double y = 0.0;
            switch (FitOp_) {
                case emLeastSquares:
                case emWeightedLeastSquares:
                    y = bObserved ? obs : obs - fit;
                    break;
                case emLogTransform:
                    y = bObserved ? mivo::CheckedLog(obs)
                                  : mivo::CheckedLog(obs) - mivo::CheckedLog(fit);
                    break;
                case emGamma:
                    y = bObserved ? mivo::CheckedSqrt(obs)
                                  : mivo::CheckedSqrt(obs) - mivo::CheckedSqrt(fit);
                    break;
                default:
                    break;
            }
            s2 += y * y;
            s1 += y;
            ++n;
        }
        if (n == 0) return 0.0;
        // The population variance of y: R squared is centred.
        return mivo::Checked(s2 / n - (s1 / n) * (s1 / n));
    } catch (...) {
        RaiseUnexpected("_ComputeObsCatchVarForR2");
    }
}

void clsModelBase::SetRSquared() {
    try {
        const double vRes = ComputeObsCatchVarForR2(false);
        const double vObs = ComputeObsCatchVarForR2(true);
        RSqr_ = vObs > 0.0 ? mivo::CheckedSingle(1.0 - vRes / vObs) : 0.0f;
    } catch (...) {
        RaiseUnexpected("_IMethod_SetRSquared");
    }
}

// --- building blocks of the objectives ---

double clsModelBase::LnFitComputeQ() {
    try {
        // exp(mean ln(C/X)): the product of the ratios itself would underflow
        // to 0 (or overflow) over a long series.
        const std::vector<int16_t>& T = ToggledPeriods();
        const float* C = CatchVector_.data();
        const double* X = XVec_.data();
        double sumLn = 0.0;
        bool zero = false, negative = false;
        for (int16_t t : T) {
            const double ratio = mivo::CheckedDiv(C[t - 1], X[t - 1]);
            if (ratio == 0.0) {
                zero = true;
            } else {
                if (ratio < 0.0) negative = !negative;
                sumLn += std::log(std::fabs(ratio));
            }
        }
        const int16_t n = static_cast<int16_t>(T.size());
        const double meanLn = mivo::CheckedDiv(sumLn, n);
        // A product that is 0 or negative has no geometric mean.
        if (zero || negative) return 0.0;
        return mivo::CheckedExp(meanLn);
    } catch (...) {
        RaiseUnexpected("_LnFitComputeQ");
    }
}

float clsModelBase::LnVarForMinimisation() {
    try {
        // ln q̂ is the mean of r = ln(C/X); the value is the mean squared
        // deviation from it, the profile objective of the lognormal model.
        // r and the sums are kept in double, the sums taken about the first
        // r: in Single, sums of r and r² cancel (r is about ln q, r² about
        // (ln q)²) and hide differences of N1 below a few parts in a
        // thousand, and near a perfect fit every r rounds to the same Single,
        // making the value exactly 0, which the simplex cannot compare.
        const std::vector<int16_t>& T = ToggledPeriods();
        const float* C = CatchVector_.data();
        const double* X = XVec_.data();
        double shift = 0.0, s1 = 0.0, s2 = 0.0;
        int32_t n = 0;
        for (int16_t t : T) {
            if (!(X[t - 1] > 0.0)) continue;
            const double r = mivo::CheckedLog(mivo::CheckedDiv(C[t - 1], X[t - 1]));
            if (n == 0) shift = r;
            const double dev = r - shift;
            s1 += dev;
            s2 += dev * dev;
            ++n;
        }
        const double mean = mivo::CheckedDiv(s1, n);
        return mivo::CheckedSingle(mivo::CheckedDiv(s2, n) - mean * mean);
    } catch (...) {
        RaiseUnexpected("_LnVarForMinimisation", true);
    }
}

double clsModelBase::ComputeLSQVariance() {
    try {
        const std::vector<int16_t>& T = ToggledPeriods();
        const double q = Q_.value_or(0.0);
        double s = 0.0;
        for (int16_t t : T) {
            const double d = static_cast<double>(CatchVector_(t)) - XVec_(t) * q;
            s += d * d;
        }
        const auto n = static_cast<int32_t>(T.size());
        return n > 1 ? mivo::Checked(s / n) : 0.0;
    } catch (...) {
        RaiseUnexpected("_ComputeLSQVariance", true);
    }
}

double clsModelBase::SumOfFittedCatches(const std::vector<int16_t>& T) const {
    // In double: the gamma score carries the error of ΣC times ΣX, which
    // with ΣC summed in Single (SumCV) outweighs the score itself when the
    // catches lie within a few parts in a thousand of their expectation.
    double s = 0.0;
    for (int16_t t : T) s += CatchVector_(t);
    return s;
}

void clsModelBase::CalcThetaVec() {
    if (FitOp_ != emGamma || PopCrashed_) return;
    try {
        // θ(t) = ln(C(t)·ΣX / (ΣC·X(t))): the part of the gamma shape score
        // that does not depend on the shape.
        const std::vector<int16_t>& T = ToggledPeriods();
        const double sumC = SumOfFittedCatches(T);
        for (int16_t t : T) {
            const double ratio =
                mivo::CheckedDiv(static_cast<double>(CatchVector_(t)) * SumX_, sumC * XVec_(t));
            ThetaVec_(t) = ratio > 0.0 ? static_cast<float>(std::log(ratio)) : 0.0f;
        }
    } catch (...) {
        RaiseUnexpected("_IMethod_CalcThetaVec");
    }
}

float clsModelBase::ThetaFunc(float nu) {
    try {
        // Σ X(t)·[ln(ν·X(t)) - ψ(ν·X(t)) + θ(t)], each step rounded to Single;
        // it falls as ν grows. Runs over the periods GammaMinimisation listed.
        const double* X = XVec_.data();
        const float* theta = ThetaVec_.data();
        float s = 0.0f;
        for (int16_t t : toggled_) {
            float a = mivo::CheckedSingle(static_cast<double>(nu) * X[t - 1]);
            a = mivo::CheckedSingle(LnMinusDigamma(a));
            a = a + theta[t - 1];
            s = mivo::CheckedSingle(static_cast<double>(a) * X[t - 1] + s);
        }
        return s;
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
        GammaRate_ = mivo::CheckedDiv(SumX_ * GammaShape_, sumC);
        const double B = GammaShape_;
        const float f0 = ThetaFunc(mivo::CheckedSingle(B));
        double lo = 0.0, hi = 0.0;
        bool bracketed = false;
        if (f0 < 0.0f) {
            hi = B;
            lo = B / kShapeStep;
            for (int k = 1; k <= kShapeBracketSteps; ++k) {
                if (ThetaFunc(mivo::CheckedSingle(lo)) >= 0.0f) {
                    bracketed = true;
                    break;
                }
                hi = lo;
                lo = lo / kShapeStep;
            }
        } else {
            lo = B;
            hi = kShapeStep * B;
            for (int k = 1; k <= kShapeBracketSteps; ++k) {
                if (ThetaFunc(mivo::CheckedSingle(hi)) <= 0.0f) {
                    bracketed = true;
                    break;
                }
                lo = hi;
                hi = kShapeStep * hi;
            }
        }
        if (!bracketed) {
            GammaFailed_ = true;
            return kPenaltyNoGammaShape;
        }

        clsSolver solver;
        solver.Create();
        solver.Tol(lo / kShapeTolDivisor);
        SolverMode_ = smGammaShapeScore;
        GammaShape_ = solver.root(*this, mivo::CheckedSingle(lo), mivo::CheckedSingle(hi));
        GammaRate_ = mivo::CheckedDiv(GammaShape_ * SumX_, sumC);

        // LL = Σ [α·ln λ - ln Γ(α) + (α - 1)·ln C - λ·C], α = ν·X(t); the
        // first and last terms summed in closed form. A zero catch keeps its
        // ln Γ term only.
        const double* X = XVec_.data();
        const float* C = CatchVector_.data();
        double LL = mivo::CheckedLog(GammaRate_) * GammaShape_ * SumX_ - sumC * GammaRate_;
        for (int16_t t : T) {
            const double alpha = X[t - 1] * GammaShape_;
            LL -= GammLn(alpha);
            if (C[t - 1] > 0.0f) LL += (alpha - 1.0) * std::log(static_cast<double>(C[t - 1]));
        }
        GammaFailed_ = false;
        return mivo::Checked(-LL);
    } catch (...) {
        // Logged only: a box here would open once per objective evaluation.
        RaiseUnexpected("_GammaMinimisation");
    }
}

double clsModelBase::SumOfSquaresAt(double q) {
    const clsMIVOData& d = *objDataSet;
    const int32_t na = d.NAPoints();
    double ssq = 0.0;
    for (int32_t t = 1; t <= na; ++t) {
        if (!d.Included(t) || !d.ToggledIn(t)) continue;
        const double r = static_cast<double>(CatchVector_(t)) - XVec_(t) * q;
        ssq += r * r;
    }
    return mivo::Checked(ssq);
}

void clsModelBase::SetGammaStart(double initQ, bool shapeFromQ) {
    // From the residual sum of squares at the starting estimates.
    if (InitSSQ_ > 0.0 && initQ > 0.0) {
        GammaRate_ = mivo::CheckedDiv(initQ * SumX_, InitSSQ_);
        GammaShape_ =
            shapeFromQ ? initQ * GammaRate_ : mivo::CheckedDiv(SumCV_ * GammaRate_, SumX_);
        if (GammaShape_ > 0.0) return;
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
        const double dev = static_cast<double>(CatchVector_(t)) - q * XVec_(t);
        D += mivo::CheckedDiv(dev * dev, XVec_(t));
    }
    const double n = static_cast<double>(T.size());
    GammaShape_ = D > 0.0 ? mivo::CheckedDiv(n * q * q, D)
                          : mivo::CheckedDiv(kPerfectFitShapeScale * n, SumX_);
    GammaRate_ = mivo::CheckedDiv(GammaShape_ * SumX_, SumCV_);
}

// --- callbacks ---

double clsModelBase::MinFunc(mivo::Array1<double>& x, int32_t) {
    try {
        const bool twoParameters = WhichMeth_ == mtSchaefer || WhichMeth_ == mtFox ||
                                   WhichMeth_ == mtPellaTomlinson || WhichMeth_ == mtRecruitIndex;
        const double p1 = x(1);
        const double p2 = twoParameters ? x(2) : 0.0;
        switch (FitOp_) {
            case emLeastSquares:
            case emWeightedLeastSquares:
                return MinLSQFunction(p1, p2);
            case emLogTransform:
                return MinLogFunction(p1, p2);
            case emGamma:
                return MinGammaFunction(p1, p2);
            default:
                return 0.0;
        }
    } catch (...) {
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
        switch (FitOp_) {
            case emLeastSquares:
            case emWeightedLeastSquares:
                CalcLSQFinalEstimates();
                break;
            case emLogTransform:
                CalcLnFinalEstimates();
                break;
            case emGamma:
                CalcGammaFinalEstimates();
                // The fitted pair: later evaluations (bootstrap refits)
                // move the working pair, the logged fit keeps this one.
                GammaShapeFinal = GammaShape_;
                GammaRateFinal = GammaRate_;
                break;
            default:
                break;
        }
        return true;
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        if (e.Number() == ERR_MINIMISATION_FAILED) {
            mivo::Services::MessageBox().Show(
                "Minimisation Failed.\r\n" + e.Description(),
                mivo::vbOKOnly | mivo::vbInformation | mivo::vbMsgBoxHelpButton, "MIVO 3.0",
                gHelpFile, kHelpMinimisationFailed);
            return false;
        }
        objError.HandleError(e, Title("_IMethod_CalcFinalEstimates"), true, true);
        return false;
    }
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

std::unique_ptr<clsNelMead> clsModelBase::MinimiseStock(double start, const std::string& proc) {
    std::unique_ptr<clsNelMead> nm = NewMinimiser(1);
    nm->SetParameter(1, start, start * kSimplexSpread, 0.0, kMaxStock);
    ValidEvalSeen_ = false;
    nm->Minimise();
    if (!nm->MinOK() || !ValidEvalSeen_) RaiseMinimisationFailed(*nm, proc);
    RefuseRunaway({nm->Parameter(1), 0.0}, nm->MinFuncVal(), proc);
    return nm;
}

void clsModelBase::RaiseMinimisationFailed(const clsNelMead& nm, const std::string& proc) {
    RaiseMinimisationFailed(MinimiserReport(nm.MinFTOLOK(), nm.MinXTOLOK()), proc);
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

void clsModelBase::RegressionFittedValues(int16_t nColumns) {
    if (!objMultReg) mivo::Raise(mivo::rt::InvalidCall, "");
    const clsMIVOData& d = *objDataSet;
    const int32_t na = d.NAPoints();
    for (int32_t t = 1; t <= na; ++t) {
        if (!d.Included(t)) continue;
        double fitted = RegX1(t).value() * objMultReg->Parameter(1) +
                        RegX2(t).value() * objMultReg->Parameter(2);
        if (nColumns >= 3) fitted += RegX3(t).value() * objMultReg->Parameter(3);
        FittedVec_(t) = mivo::CheckedSingle(fitted);
        ResidVec_(t) = mivo::CheckedSingle(mivo::CheckedSqrt(RegWt(t).value()) *
                                           (RegY(t).value() - FittedVec_(t)));
    }
}

void clsModelBase::LogFittedValues(double q, mivo::Array1<std::optional<double>>* labels) {
    const clsMIVOData& d = *objDataSet;
    const int32_t na = d.NAPoints();
    const double lnq = mivo::CheckedLog(q);
    for (int32_t t = 1; t <= na; ++t) {
        if (!d.Included(t)) continue;
        const double lnC = mivo::CheckedLog(CatchVector_(t));
        FittedVec_(t) =
            mivo::CheckedSingle(lnq + mivo::CheckedLog(d.Effort(t)) + mivo::CheckedLog(Nmid_(t)));
        ResidVec_(t) = mivo::CheckedSingle(lnC - FittedVec_(t));
        if (labels) {
            RegY(t) = lnC;
            (*labels)(t) = d.MinTimeP() + t - 1;
        }
    }
}

void clsModelBase::GammaResiduals(bool midStockForToggledOut,
                                  mivo::Array1<std::optional<double>>& labels) {
    const clsMIVOData& d = *objDataSet;
    const int32_t na = d.NAPoints();
    const double q = Q_.value_or(0.0);
    for (int32_t t = 1; t <= na; ++t) {
        if (!d.Included(t)) continue;
        labels(t) = d.MinTimeP() + t - 1;
        const double E = d.Effort(t);
        const double C = CatchVector_(t);
        const float alpha = mivo::CheckedSingle(E * GammaShape_ * Nmid_(t));
        if (d.ToggledIn(t)) {
            ResidVec_(t) = mivo::CheckedSingle(GammP(alpha, C * GammaRate_));
        } else {
            const double S = midStockForToggledOut ? Nmid_(t) : Nt_(t);
            ResidVec_(t) = C > E * q * S ? 1.0f : 0.0f;
        }
    }
}

void clsModelBase::FillCPUEColumns(const std::function<double(int32_t)>& midStock,
                                   bool numbersModel) {
    clsMIVOData& d = *objDataSet;
    d.ColPresent(Obs_CPUE, true);
    d.ColPresent(Exp_CPUE, true);
    const double q = Q_.value_or(0.0);
    const int32_t na = d.NAPoints();
    for (int32_t t = 1; t <= na; ++t) {
        if (!d.Included(t)) continue;
        const double E = d.Effort(t);
        d.ObsCPUE(t, mivo::CheckedDiv(CatchVector_(t), E));
        d.ExpCPUE(t, q * midStock(t));
        // An expected CPUE of 0 or less would break the log and gamma
        // residuals: it is shown as a small positive value.
        if (d.ExpCPUE(t) <= 0.0f) d.ExpCPUE(t, 0.0001);
        ExpCatchVec(t) = mivo::CheckedSingle(static_cast<double>(d.ExpCPUE(t)) * E);
    }
    for (int32_t t = 1; t <= kPeriods; ++t) PopVec(t) = Nt_(t);
    for (int32_t t = 1; t <= kPeriods; ++t) {
        if (numbersModel) {
            d.PopNums(t, PopVec(t));
            d.ExpCatchNums(t, ExpCatchVec(t));
        } else {
            d.PopWt(t, PopVec(t));
            d.ExpCatchWt(t, ExpCatchVec(t));
        }
    }
    d.ColPresent(numbersModel ? Pop_Nums : Pop_Wt, true);
    d.ColPresent(numbersModel ? Exp_Catch_Nums : Exp_Catch_Wt, true);
}

// --- handlers ---

void clsModelBase::RaiseUnexpected(const std::string& proc, bool show) {
    mivo::AppError e = mivo::CurrentError();
    const std::string title = Title(proc);
    objError.HandleError(e, title, show, true);
    mivo::Raise(ERR_UNEXPECTED, title, "Unexpected Error.");
}

void clsModelBase::RaiseAgain(const std::string& proc, bool show) {
    mivo::AppError e = mivo::CurrentError();
    const int32_t number = e.Number();
    const std::string title = Title(proc);
    objError.HandleError(e, title, show, true);
    mivo::Raise(number, title);
}
