#pragma once
// Fits made by the fit manager's new-fit road, the scripted services
// answering its questions: the start of the benchmarks that time what
// follows a fit.
#include "BenchCohort.h"
#include "ScriptedServices.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "modMIVOGlobals.h"

namespace {

// Fits the model type meth to d with the given inputs; false when the fit
// failed.
inline bool FitByRoad(mivo::ScriptedServices& services, clsMIVOData& d, clsMethManager& m,
                      int32_t meth, const mivo::InputParams& inputs) {
    m.Create(d);
    services.pickAnswers.push_back(gModelNames(meth));
    services.inputParamsAnswers.push_back(inputs);
    m.FitNewModel(false);
    return m.MethDefined();
}

// Fills d with n Schaefer periods and fits them; false when the fit failed.
inline bool FitSchaeferLog(mivo::ScriptedServices& services, clsMIVOData& d, clsMethManager& m,
                           int n = kPeriods) {
    FillSchaeferData(d, n);
    mivo::InputParams log;
    log.errorModel = 2;
    return FitByRoad(services, d, m, 5, log);
}

}  // namespace
