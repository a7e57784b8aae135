#include "FitPreparation.h"

#include "Convert.h"
#include "IMethod.h"
#include "clsMIVOData.h"
#include "modDataStatics.h"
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

std::string CatchesRefused(IMethod& m, const clsMIVOData& d, int32_t fitOp) {
    const ErrorModel errors = ErrorModel::ForFitOp(fitOp);
    if (!errors.Log() && !errors.Gamma()) return {};
    const std::string column = mivo::Trim(gColLongNames(m.UsingNos() ? Catch_Nums : Catch_Wt));
    for (int32_t t = 1; t <= d.NAPoints(); ++t) {
        if (!d.Included(t)) continue;
        const float c = m.CatchVector(static_cast<int16_t>(t));
        const bool refused = errors.Log() ? !(c > 0.0f) : c < 0.0f;
        if (!refused) continue;
        const std::string period = "period " + d.PeriodLabel(t);
        if (errors.Log())
            return "The log error model cannot fit these catches: " + period + " has a " + column +
                   " of " + mivo::SingleText(c) +
                   ", and a catch of zero or below has no logarithm. Choose another error model "
                   "(least squares or gamma) for this fit, or leave the period out of it by "
                   "clearing its effort.";
        return "The gamma error model cannot fit these catches: " + period + " has a " + column +
               " of " + mivo::SingleText(c) +
               ", and the gamma distribution has no catches below zero. Choose least squares "
               "for this fit, or leave the period out of it by clearing its effort.";
    }
    return {};
}
