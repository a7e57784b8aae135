#pragma once
// The codes of the outcome of an estimation and of the errors that model
// procedures raise, which the data layer and the models share. The codes of
// the model types and error models belong to the models themselves (their
// catalogue and ErrorModel).
#include <cstdint>

#include "ErrorNumbers.h"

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

// What in the data or the inputs made the starting estimates give up, set
// beside Excuse where they give up; the fit manager tells the user from it
// what to change. sfNone while they have not given up.
enum StartFailureCode : int32_t {
    sfNone = 0,
    sfRegressionFailed = 1,     // the regression gave no catchability to work from
    sfNoCatch = 2,              // every catch is 0: nothing shows the stock fished down
    sfStockNeverSurvives = 3,   // no stock within reach lasts through the catches
    sfNoRecruitment = 4,        // the recruitment index gives no positive recruitment
    sfNegativeRecruitment = 5,  // the regression's recruitment (Lambda) is below zero
};

// Where the estimates of a fit lie on a boundary of what the search
// considers rather than at a minimum the data place; the report says so
// beside them. None for a model without such boundaries.
struct FitBoundary {
    // The data do not tell the stock from one without production: the best
    // fit with r at its no-growth limit (K free) is as good, so r, MSY and
    // the yields are not determined by the data.
    bool noProductionFitsAsWell = false;
    // The stock crashes at the Single next below K, or next above r, with
    // the other estimates as they are: it only just survives the catches.
    bool atCrashEdge = false;
    bool operator==(const FitBoundary&) const = default;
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
