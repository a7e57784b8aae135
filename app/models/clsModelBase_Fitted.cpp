// The fitted columns of a fit and its goodness of fit: the data set's
// CPUE, population and expected-catch columns, R squared on the scale of
// the error model, and the fitted values and residuals that the final
// estimations leave for the graphs and the bootstrap.
#include <cmath>

#include "Checked.h"
#include "clsMIVOData.h"
#include "clsModelBase.h"
#include "clsMultReg.h"
#include "modGcf.h"
#include "modMIVOGlobals.h"
#include "modMaths.h"

// Turns a finished fit into the columns and residuals that the graphs, the record and R squared
// read. CalcCPUEVectors picks the numbers or weight columns, copies the stock trajectory, derives
// the population in the other unit from mean weights, then lets the model class fill its CPUE;
// clsProduction does that through FillCPUEColumns with its own mid-period stock. SetRSquared
// compares observed with expected catches, so ExpCatchVec must be filled before it runs. The
// regression, log and gamma routines each write ResidVec in the form their error model needs.
void clsModelBase::CalcCPUEVectors() {
    try {
        clsMIVOData& d = *objDataSet;
        if (UsingNumbers_) {
            Per().PopVec = d.PopNums();
            Per().ExpCatchVec = d.ExpCatchNums();
            Per().ObsCatchRef = d.CatchNums();
            Per().ObsTCatchRef = d.TotCatchNums();
        } else {
            Per().PopVec = d.PopWt();
            Per().ExpCatchVec = d.ExpCatchWt();
            Per().ObsCatchRef = d.CatchWt();
            Per().ObsTCatchRef = d.TotCatchWt();
        }
        const int32_t na = d.NAPoints(), nd = d.NDPoints();
        // Copied after the columns are assigned, which would otherwise overwrite it, and before
        // the mean weight step, which reads PopVec.
        for (int32_t t = 1; t <= nd; ++t) Per().PopVec(t) = Per().Nt(t);
        if (d.ColPresent(Mean_Wt)) {
            // The final stock takes the mean weight of the last data period
            // unless the user gave one for it.
            if (d.MeanWt(nd) == MissingValue) d.MeanWt(nd, d.MeanWt(na));
            const ModelTypeRow* row = TypeRow();
            const bool toWeight = row && row->weightFromMeanWt;
            const bool toNumbers = row && !row->usingNos;
            // Derived only when the data set has no such column yet: a stock of 500 at mean weight
            // 2 gives 1000. A period without a mean weight stays missing.
            if (!d.ColPresent(Pop_Wt) && toWeight) {
                d.ColPresent(Pop_Wt, true);
                for (int32_t t = 1; t <= nd; ++t) {
                    const float w = d.MeanWt(t);
                    d.PopWt(t, w == MissingValue ? MissingValue
                                                 : static_cast<double>(w) * Per().PopVec(t));
                }
            }
            // The reverse conversion: a stock weight of 1000 at mean weight 2 gives 500 in
            // numbers.
            if (!d.ColPresent(Pop_Nums) && toNumbers) {
                d.ColPresent(Pop_Nums, true);
                for (int32_t t = 1; t <= nd; ++t) {
                    const float w = d.MeanWt(t);
                    d.PopNums(
                        t, w == MissingValue ? MissingValue : mivo::CheckedDiv(Per().PopVec(t), w));
                }
            }
        }
        CalcClassCPUEVectors();
    } catch (...) {
        RaiseUnexpected("_IMethod_CalcCPUEVectors");
    }
}

// Works on the error model's scale: the variance of the transformed catches when bObserved, else
// of their differences from the transformed fit. Differences of 1 and 3 give 10/2 - (4/2)² = 1.
double clsModelBase::ComputeObsCatchVarForR2(bool bObserved) {
    try {
        const clsMIVOData& d = *objDataSet;
        double s1 = 0.0, s2 = 0.0;
        int32_t n = 0;
        const int32_t na = d.NAPoints();
        for (int32_t t = 1; t <= na; ++t) {
            if (!d.ToggledIn(t)) continue;
            const double obs = Per().CatchVector(t), fit = Per().ExpCatchVec(t);
            const double g = errorModel_.R2Value(obs);
            const double y = bObserved ? g : g - errorModel_.R2Value(fit);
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
        // Variances of 1 and 4 give 0.75. Constant catches, or no period toggled in, give vObs = 0
        // and so 0 instead of a division by zero. The result is negative when the residuals vary
        // more than the catches.
        RSqr_ = vObs > 0.0 ? mivo::CheckedSingle(1.0 - vRes / vObs) : 0.0f;
    } catch (...) {
        RaiseUnexpected("_IMethod_SetRSquared");
    }
}

// --- the fitted values and residuals of the final estimations ---

void clsModelBase::RegressionFittedValues(int16_t nColumns) {
    if (!objMultReg) mivo::Raise(mivo::rt::InvalidCall, Title("_RegressionFittedValues"));
    const clsMIVOData& d = *objDataSet;
    const int32_t na = d.NAPoints();
    for (int32_t t = 1; t <= na; ++t) {
        // Periods toggled out but still included get values too, so their regression columns must
        // be filled: value() throws on an empty element.
        if (!d.Included(t)) continue;
        double fitted = Reg().X1(t).value() * objMultReg->Parameter(1) +
                        Reg().X2(t).value() * objMultReg->Parameter(2);
        if (nColumns >= 3) fitted += Reg().X3(t).value() * objMultReg->Parameter(3);
        Per().FittedVec(t) = mivo::CheckedSingle(fitted);
        // The root of the weight makes the squared residuals add up to the weighted sum of
        // squares: weight 4, Y 10 and fitted 7 give 6.
        Per().ResidVec(t) = mivo::CheckedSingle(mivo::CheckedSqrt(Reg().Wt(t).value()) *
                                                (Reg().Y(t).value() - Per().FittedVec(t)));
    }
}

// The log of effort times mid-period stock; adding ln q gives the log of the expected catch. Both
// factors must be above 0.
double clsModelBase::LnExpectedCatchBase(int32_t t) const {
    return mivo::CheckedLog(objDataSet->Effort(t)) + mivo::CheckedLog(Per().Nmid(t));
}

void clsModelBase::LogFittedValues(double q, mivo::Array1<std::optional<double>>* labels) {
    const clsMIVOData& d = *objDataSet;
    const int32_t na = d.NAPoints();
    const double lnq = mivo::CheckedLog(q);
    for (int32_t t = 1; t <= na; ++t) {
        if (!d.Included(t)) continue;
        // Tested before the log of the catch is taken. Such a period still gets a fitted value,
        // but a residual of 0 and an empty Y.
        if (!HasResidual(t)) {
            Per().FittedVec(t) = mivo::CheckedSingle(lnq + LnExpectedCatchBase(t));
            Per().ResidVec(t) = 0.0f;
            if (labels) {
                Reg().Y(t) = std::nullopt;
                (*labels)(t) = d.MinTimeP() + t - 1;
            }
            continue;
        }
        const double lnC = mivo::CheckedLog(Per().CatchVector(t));
        Per().FittedVec(t) = mivo::CheckedSingle(lnq + LnExpectedCatchBase(t));
        // A difference of logs, so a catch of twice the expected one gives ln 2, about 0.69.
        Per().ResidVec(t) = mivo::CheckedSingle(lnC - Per().FittedVec(t));
        if (labels) {
            Reg().Y(t) = lnC;
            (*labels)(t) = d.MinTimeP() + t - 1;
        }
    }
}

// BuildModelGraphs asks this too, so the placeholder 0 that LogFittedValues stores is not plotted
// as a residual.
bool clsModelBase::HasResidual(int32_t t) const {
    // A catch of 0 or below has no logarithm; only a period toggled out of
    // the fit can hold one under the log model, and it is left out of the
    // residuals.
    return !errorModel_.Log() || objDataSet->ToggledIn(t) || Per().CatchVector(t) > 0.0f;
}

void clsModelBase::GammaResiduals(bool midStockForToggledOut,
                                  mivo::Array1<std::optional<double>>& labels) {
    const clsMIVOData& d = *objDataSet;
    const int32_t na = d.NAPoints();
    const double q = Q_.value_or(0.0);
    for (int32_t t = 1; t <= na; ++t) {
        if (!d.Included(t)) continue;
        // With a first period of 1980, t = 3 is labelled 1982.
        labels(t) = d.MinTimeP() + t - 1;
        const double E = d.Effort(t);
        const double C = Per().CatchVector(t);
        const float alpha = mivo::CheckedSingle(E * Gam().Shape() * Per().Nmid(t));
        if (d.ToggledIn(t)) {
            // The residual is the cumulative gamma probability of the observed catch, from 0 to 1,
            // which is why the graphs draw its limits at 0.025 and 0.975.
            Per().ResidVec(t) = mivo::CheckedSingle(GammP(alpha, C * Gam().Rate()));
        } else {
            const double S = midStockForToggledOut ? Per().Nmid(t) : Per().Nt(t);
            // A period outside the fit only records whether its catch exceeds the expected one: E
            // = 10, q = 0.01 and S = 500 expect 50, so 60 gives 1 and 50 gives 0.
            Per().ResidVec(t) = C > E * q * S ? 1.0f : 0.0f;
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
        d.ObsCPUE(t, mivo::CheckedDiv(Per().CatchVector(t), E));
        d.ExpCPUE(t, q * midStock(t));
        // An expected CPUE of 0 or less would break the log and gamma
        // residuals: it is shown as a small positive value.
        if (d.ExpCPUE(t) <= 0.0f) d.ExpCPUE(t, 0.0001);
        // Uses the CPUE as stored, after the floor, so the catch stays positive for positive
        // effort: 0.0001 at effort 200 gives 0.02.
        Per().ExpCatchVec(t) = mivo::CheckedSingle(static_cast<double>(d.ExpCPUE(t)) * E);
    }
    for (int32_t t = 1; t <= kPeriods; ++t) Per().PopVec(t) = Per().Nt(t);
    // Runs over the whole fixed length, so excluded periods pass on whatever ExpCatchVec already
    // held.
    for (int32_t t = 1; t <= kPeriods; ++t) {
        if (numbersModel) {
            d.PopNums(t, Per().PopVec(t));
            d.ExpCatchNums(t, Per().ExpCatchVec(t));
        } else {
            d.PopWt(t, Per().PopVec(t));
            d.ExpCatchWt(t, Per().ExpCatchVec(t));
        }
    }
    d.ColPresent(numbersModel ? Pop_Nums : Pop_Wt, true);
    d.ColPresent(numbersModel ? Exp_Catch_Nums : Exp_Catch_Wt, true);
}
