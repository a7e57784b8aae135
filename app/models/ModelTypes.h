#pragma once
// The codes that name a model, an error model and the outcome of an
// estimation, and the errors that model procedures raise.
#include <cstdint>

#include "ErrorNumbers.h"

// The population model of a fit (WhichMeth, a logged fit's MethType).
enum ModelType : int32_t {
    mtNoRecruitment = 1,        // clsSingleCohort
    mtRecruitIndex = 2,         // clsRecruitINdex
    mtConstantRecruitment = 3,  // clsConstRecruit
    mtFox = 4,                  // clsProduction
    mtSchaefer = 5,             // clsProduction
    mtPellaTomlinson = 6,       // clsProduction
};

// How the catches scatter about their expected values (FitOp).
enum ErrorModelType : int32_t {
    emLeastSquares = 1,          // least squares on the catches
    emLogTransform = 2,          // least squares on the log catches
    emGamma = 3,                 // gamma likelihood
    emWeightedLeastSquares = 4,  // least squares weighted by 1 / Var_Abund_Index
};

// The outcome of an estimation (Excuse); 0 while nothing has failed. The
// texts are gFitOutcomes(code).
enum ExcuseCode : int32_t {
    ecNone = 0,
    ecSuccess = 1,              // "Success!" (never set by a model)
    ecPopUnderflow = 2,         // "Estimated Parameters Caused Population Underflow"
    ecMinimisationFailed = 3,   // "Minimisation Failed To Converge"
    ecNoStartingEstimates = 4,  // "Unable to get starting estimates"
    ecOutOfMemory = 5,          // "Out of Memory" (never set by a model)
};

// Errors raised by model procedures, as n above vbObjectError.
enum ModelErrorNumber : int32_t {
    meUnexpected = 2260,          // "Unexpected Error.", after the error was logged
    meMinimisationFailed = 2261,  // the final estimation's minimiser failed
    meContoursFailed = 2262,      // "Failed to Plot Minimisation Contours."
    meUserCancelled = 2263,       // "User Cancelled."
};
static_assert(ERR_UNEXPECTED == mivo::vbObjectError + meUnexpected);
static_assert(ERR_MINIMISATION_FAILED == mivo::vbObjectError + meMinimisationFailed);
static_assert(ERR_CONTOURS_FAILED == mivo::vbObjectError + meContoursFailed);
static_assert(ERR_USER_CANCELLED == mivo::vbObjectError + meUserCancelled);

// Which function stands behind a model's root-solver callback (SolverMode).
enum SolverModeType : int32_t {
    smGammaShapeScore = 0,    // ThetaFunc, the gamma shape score
    smGammaCatchQuantile = 1  // GammaCatchFunc, the bootstrap pseudo-catch quantile
};
