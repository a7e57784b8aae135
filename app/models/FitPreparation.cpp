#include "FitPreparation.h"

#include "Convert.h"
#include "IMethod.h"
#include "ModelCatalogue.h"
#include "clsMIVOData.h"
#include "clsModelBase.h"
#include "modDataStatics.h"
#include "modErrors.h"
#include "modMIVOGlobals.h"

void BindModel(IMethod& m, clsMIVOData& d, std::optional<int32_t> whichMeth) {
    m.Create(d);
    if (whichMeth) m.WhichMeth(*whichMeth);
    m.SetColumnRefs();
}

void PrepareFit(IMethod& m, const FitOptions& o) {
    m.FitOp(o.fitOp);
    if (o.z) m.Z(*o.z);
    if (o.lag) m.LAG(*o.lag);
    if (o.initDep) m.InitDep(*o.initDep);
    if (o.mort) m.Mort(*o.mort);
    if (o.setStartingEsts) m.SetStartingEsts(*o.setStartingEsts);
    if (o.plotEvaluations) m.PlotEvaluations(*o.plotEvaluations);
    m.CalcDiscCatches();
}

namespace {

// The periods whose catches the criterion compares with the model's.
template <typename F>
void ForFittedPeriods(const clsMIVOData& d, F&& f) {
    for (int32_t t = 1; t <= d.NAPoints(); ++t)
        if (d.Included(t) && d.ToggledIn(t)) f(t);
}

std::string CatchColumn(IMethod& m) {
    return mivo::Trim(gColLongNames(m.UsingNos() ? Catch_Nums : Catch_Wt));
}

// Every compared period with the same catch and the same effort: "" when
// they differ, else the message.
std::string NothingToFit(IMethod& m, const clsMIVOData& d) {
    std::optional<float> catch1, effort1;
    bool same = true;
    int32_t n = 0;
    ForFittedPeriods(d, [&](int32_t t) {
        const float c = m.CatchVector(static_cast<int16_t>(t)), e = d.Effort(t);
        if (n++ == 0) {
            catch1 = c;
            effort1 = e;
        } else if (c != *catch1 || e != *effort1) {
            same = false;
        }
    });
    if (n == 0 || !same) return {};
    return WithReason(
        "There is nothing to fit in these data.",
        "Every period in the fit has a " + CatchColumn(m) + " of " + mivo::SingleText(*catch1) +
            " and an " + mivo::Trim(gColLongNames(Effort_)) + " of " + mivo::SingleText(*effort1) +
            ", so the catch per unit effort never changes. A stock that the catches deplete "
            "would give falling catch rates, which these data do not show; every stock the "
            "catches leave unchanged (one too large for them to deplete, or one whose growth "
            "just makes up for them) matches them equally well, whatever its size. With no "
            "contrast in the data, the model's parameters cannot be told apart. Check the " +
            CatchColumn(m) + " and " + mivo::Trim(gColLongNames(Effort_)) + " columns.");
}

// A total catch larger than any stock the fit may consider: no stock the
// model can describe takes it. "" when there is none. (A fitted catch that
// large can still be fitted: q scales it.)
std::string CatchTooLarge(IMethod& m, const clsMIVOData& d) {
    const int32_t column = m.UsingNos() ? Tot_Catch_Nums : Tot_Catch_wt;
    for (int32_t t = 1; t <= d.NAPoints(); ++t) {
        const float c = d.DB(column, t);
        if (!(c > clsModelBase::kMaxStock)) continue;
        return WithReason(
            "A catch is too large to compute with.",
            "Period " + d.PeriodLabel(t) + " has a " + mivo::Trim(gColLongNames(column)) + " of " +
                mivo::SingleText(c) + ", and the fit considers no stock larger than " +
                mivo::SingleText(static_cast<float>(clsModelBase::kMaxStock)) +
                ", so no stock it can describe takes this catch. Check the value and fit again.");
    }
    return {};
}

}  // namespace

std::string NegativeValueRefused(IMethod& m, const clsMIVOData& d) {
    const ModelTypeRow* row = FindModelType(m.WhichMeth());
    if (!row) return {};
    const int32_t fittedCatch = m.UsingNos() ? Catch_Nums : Catch_Wt;
    for (int32_t t = 1; t <= d.NAPoints(); ++t) {
        const bool compared = d.Included(t) && d.ToggledIn(t);
        for (int32_t i = 1; i <= row->requiredColumns.UBound(); ++i) {
            const int32_t c = row->requiredColumns(i);
            // The fitted catch counts only where it is compared; the other
            // columns (total catch, effort, recruit index) shape the stock
            // or the periods in use whether the period is toggled in or not.
            const bool everyPeriod = c != fittedCatch;
            if (!everyPeriod && !compared) continue;
            const float v = d.DB(c, t);
            if (!(v < 0.0f) || v == MissingValue) continue;
            // Where the catch is worked out from an abundance index, the
            // index is the value the user typed.
            const int32_t typed = d.DerivedColumn(c) ? Abund_Index : c;
            return WithReason(
                "A negative value cannot be fitted.",
                "The " + mivo::Trim(gColLongNames(typed)) + " of period " + d.PeriodLabel(t) +
                    " is " + mivo::SingleText(v) +
                    ". A catch, an effort or an index cannot be below 0; the one negative value "
                    "a cell may hold is -1, the mark of a missing value. " +
                    (everyPeriod ? "Correct the value before fitting: the fit reads this column "
                                   "in every period, toggled in or out."
                                 : "Correct the value, or toggle the period out of the fit (its "
                                   "box in the grid)."));
        }
    }
    return {};
}

std::string CatchesRefused(IMethod& m, const clsMIVOData& d, int32_t fitOp) {
    if (std::string negative = NegativeValueRefused(m, d); !negative.empty()) return negative;
    if (std::string nothing = NothingToFit(m, d); !nothing.empty()) return nothing;
    const ErrorModel errors = ErrorModel::ForFitOp(fitOp);
    // A fit by regression alone searches no stock, and is left as it was.
    if (!errors.FitsByRegression(m.WhichMeth()))
        if (std::string tooLarge = CatchTooLarge(m, d); !tooLarge.empty()) return tooLarge;
    if (!errors.Log() && !errors.Gamma()) return {};
    std::optional<int32_t> first;
    ForFittedPeriods(d, [&](int32_t t) {
        if (!first && !(m.CatchVector(static_cast<int16_t>(t)) > 0.0f)) first = t;
    });
    if (!first) return {};
    const float c = m.CatchVector(static_cast<int16_t>(*first));
    const std::string why = errors.Log() ? "a catch of zero or below has no logarithm"
                                         : "the gamma distribution gives no probability to a "
                                           "catch of zero or below";
    // Least squares is the one error model that takes such a catch.
    return WithReason(std::string("The ") + (errors.Log() ? "log" : "gamma") +
                          " error model cannot fit these catches.",
                      "Period " + d.PeriodLabel(*first) + " has a " + CatchColumn(m) + " of " +
                          mivo::SingleText(c) + ", and " + why +
                          ". Choose least squares for this fit, or toggle the period out of "
                          "it (its box in the grid).");
}

bool CatchesVary(IMethod& m, const clsMIVOData& d) {
    std::optional<float> first;
    bool vary = false;
    ForFittedPeriods(d, [&](int32_t t) {
        const float c = m.CatchVector(static_cast<int16_t>(t));
        if (!first)
            first = c;
        else if (c != *first)
            vary = true;
    });
    return vary;
}
