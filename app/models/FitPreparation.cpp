#include "FitPreparation.h"

#include "IMethod.h"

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
