#pragma once
// The parameter report of the current fit: its rows, texts, visibility and
// geometry, built from the fit manager's values alone. The window shows what
// this returns.
#include <cstdint>
#include <functional>
#include <utility>

#include "ConfidenceLimits.h"
#include "FitSeams.h"
#include "ModelTypes.h"

class clsMethManager;

struct ParamReportValues {
    int32_t modelType = 0;   // a ModelType of the model catalogue
    int32_t errorModel = 0;  // an ErrorModelType (FitOp)
    float rSqr = 0.0f;
    bool rSqrDefined = true;  // False where the catches the fit compares are all the same
    FitBoundary boundary;     // where the estimates lie on a boundary
    float naturalMortality = 0.0f, initialProportion = 0.0f, lag = 0.0f, z = 0.0f;
    float n1 = 0.0f, q = 0.0f, lambda = 0.0f, finalPopulation = 0.0f;
    float k = 0.0f, r = 0.0f, msy = 0.0f, rYield = 0.0f, finalBiomass = 0.0f;
    bool isBSDone = false;
    float ciLow = 0.025f, ciHigh = 0.975f;
    // The lower and upper limit of a parameter's interval by ParamIndex;
    // the interval rows are built only when bootstraps exist and this is set.
    std::function<CILimits(int32_t)> ciLimits;
    // The replicates and how many of them are rejected refits.
    int32_t replicates = 0, rejected = 0;
};

// Window geometry in twips: the window's height and the top of its buttons,
// with and without the interval section.
inline constexpr int32_t kReportHeightWithCIs = 8025;
inline constexpr int32_t kReportHeightWithoutCIs = 6000;
inline constexpr int32_t kReportButtonTopWithCIs = 7080;
inline constexpr int32_t kReportButtonTopWithoutCIs = 5040;

// Error 9 for a model type the catalogue does not list or an error model
// that defines nothing.
mivo::ParamReport BuildParamReport(const ParamReportValues& v);

ParamReportValues ReportValuesOf(const clsMethManager& m);
