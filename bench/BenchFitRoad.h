#pragma once
// A Schaefer log fit made by the fit manager's new-fit road, the scripted
// services answering its questions: the start of the benchmarks that time
// what follows a fit.
#include "BenchCohort.h"
#include "ScriptedServices.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "modMIVOGlobals.h"

namespace {

// Fills d with n Schaefer periods and fits them; false when the fit failed.
inline bool FitSchaeferLog(mivo::ScriptedServices& services, clsMIVOData& d, clsMethManager& m,
                           int n = kPeriods) {
    FillSchaeferData(d, n);
    m.Create(d);
    services.pickAnswers.push_back(gModelNames(5));
    mivo::InputParams log;
    log.errorModel = 2;
    services.inputParamsAnswers.push_back(log);
    m.FitNewModel(false);
    return m.MethDefined();
}

}  // namespace
