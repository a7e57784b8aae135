#pragma once
// What the program knows of each model type beside the model's own class,
// one row per type: the class that serves it and its name, the data it
// needs, how it is fitted, what it derives, which inputs it takes and how
// its estimates are reported. Every other file asks its question here
// instead of listing model types: a new model is a new row, its class
// files and the class in its row.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Array1.h"

class IMethod;

// The population model of a fit (WhichMeth, a logged fit's MethType).
enum ModelType : int32_t {
    mtNoRecruitment = 1,        // clsSingleCohort
    mtRecruitIndex = 2,         // clsRecruitINdex
    mtConstantRecruitment = 3,  // clsConstRecruit
    mtFox = 4,                  // clsProduction
    mtSchaefer = 5,             // clsProduction
    mtPellaTomlinson = 6,       // clsProduction
};

// An input parameter of a fit, as the dialog's boxes and the reports name it.
enum class InputParam { Mort, InitProp, Lag, ZShape };

// An estimate of a fit, as the fit manager keeps it and the reports name it.
enum class Estimate { N1, Q, Lambda, FinalPopulation, K, R, MSY, RYield, FinalBiomass };
inline constexpr size_t kEstimateCount = 9;

struct ModelTypeRow {
    ModelType type;
    int32_t nameText;                       // string-table text of the name (gModelNames)
    std::unique_ptr<IMethod> (*make)();     // a new object of the class that serves the type
    mivo::Array1<int32_t> requiredColumns;  // DataColumn numbers, in CheckRqCols order
    int32_t minimumPeriods;                 // toggled-in periods a fit needs
    // The depletion models fit least squares by regression alone, with no
    // minimiser, so starting values and the minimiser's path do not apply.
    bool leastSquaresByRegression;
    int32_t minimisedParams;  // parameters the minimiser moves (1 or 2)
    bool usingNos;            // a stock in numbers (else in biomass)
    bool switchesForm;        // WhichMeth may switch the class among its types
    bool yieldCurve;          // the result graphs include the equilibrium yield curve
    bool projectable;         // has a stock that projections carry forward
    // With mean weights: the population in weight is derived from numbers.
    bool weightFromMeanWt;
    // The inputs the dialog enables and the report window shows, in order;
    // whether the minimiser's path may be watched; the printed report's
    // input lines, in order.
    std::vector<InputParam> inputs;
    bool viewMinimisation;
    std::vector<InputParam> printedInputs;
    // FinalEsts from position 1: the estimated parameters (the first
    // doubleEstimates of them held in double precision), then the derived
    // values; and the parameters with confidence intervals, in report order.
    std::vector<Estimate> finalEsts;
    int32_t doubleEstimates;
    std::vector<Estimate> intervals;
    // The runaway check: what the stock's size is and the names of the
    // minimiser parameters it scales, from the first (a growth rate is no
    // size and is not scaled).
    const char* runawaySize;
    std::vector<const char*> runawayScaled;
};

// Every row, in ModelType order.
std::span<const ModelTypeRow> ModelTypeRows();
// The row of a model type; null for any other code.
const ModelTypeRow* FindModelType(int32_t modelType);
// The row of a model type; error 9 for any other code.
const ModelTypeRow& ModelTypeOf(int32_t modelType);
// The name of a model type, blank-padded as the string table has it.
std::string ModelName(const ModelTypeRow& row);

// The label of an input or an estimate (the program-wide texts), and the
// bootstrap store's ParamIndex row of an estimate with an interval.
const std::string& InputLabel(InputParam p);
const std::string& EstimateLabel(Estimate e);
int32_t EstimateParamIndex(Estimate e);
