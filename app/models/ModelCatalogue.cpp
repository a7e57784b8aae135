/*
 * Builds one table with a row for each model type and answers the questions asked about it.
 * BuildRows fills the table, Rows keeps the single copy, and the lookups find a row by position,
 * so the order in which rows are added must follow the ModelType numbers. FindModelType returns
 * null for an unknown code where ModelTypeOf raises an error; both hand out rows that live until
 * the program ends. The label functions turn the enum values held in a row into the program-wide
 * texts.
 */
#include "ModelCatalogue.h"

#include "AppError.h"
#include "clsConstRecruit.h"
#include "clsProduction.h"
#include "clsRecruitINdex.h"
#include "clsSingleCohort.h"
#include "modMIVOGlobals.h"

namespace {

// A row stores the address of one instance of this template, so the table can name a class without
// creating an object of it. The returned pointer converts to the base class, so Model must derive
// from IMethod.
template <class Model>
std::unique_ptr<IMethod> Make() {
    return std::make_unique<Model>();
}

// The array is filled from index 1, so Columns({4, 6, 2}) gives a(1) = 4, a(2) = 6 and a(3) = 2.
// The order of the list is kept.
mivo::Array1<int32_t> Columns(std::initializer_list<int32_t> c) {
    mivo::Array1<int32_t> a(static_cast<int32_t>(c.size()));
    int32_t i = 1;
    for (int32_t v : c) a(i++) = v;
    return a;
}

using enum InputParam;
using enum Estimate;

// Data columns: effort 4; catch in numbers 6, total catch in numbers 2,
// recruit index 9; catch weight 5, total catch weight 1.
std::vector<ModelTypeRow> BuildRows() {
    // The production models differ only in their form (and the shape
    // parameter of the Pella-Tomlinson form).
    auto production = [](ModelType type, int32_t nameText, bool shape) {
        // One list serves both the dialog and the printed report, so the two cannot differ for
        // these models. The shape parameter comes last, and only where the form has one.
        std::vector<InputParam> inputs = {InitProp, Lag};
        if (shape) inputs.push_back(ZShape);
        // The order of finalEsts matters: doubleEstimates = 3 covers its first three entries, K, Q
        // and R, and the entries after them are the derived values. Putting a new estimate among
        // the first three would change which ones count as held in double precision.
        return ModelTypeRow{.type = type,
                            .nameText = nameText,
                            .make = Make<clsProduction>,
                            .requiredColumns = Columns({4, 5, 1}),
                            .minimumPeriods = 3,
                            .leastSquaresByRegression = false,
                            .minimisedParams = 2,
                            .usingNos = false,
                            .switchesForm = true,
                            .yieldCurve = true,
                            .projectable = true,
                            .weightFromMeanWt = false,
                            .inputs = inputs,
                            .viewMinimisation = true,
                            .printedInputs = inputs,
                            .finalEsts = {K, Q, R, MSY, RYield, FinalBiomass},
                            .doubleEstimates = 3,
                            // The replacement yield comes before r and MSY.
                            .intervals = {K, Q, RYield, R, MSY},
                            .runawaySize = "the carrying capacity K",
                            .runawayScaled = {"K"}};
    };
    // Row i of this vector must be the type numbered i + 1, because FindModelType goes by position
    // and never compares the type field. Add a new type at the end with the next number.
    std::vector<ModelTypeRow> rows;
    // The one row whose weight comes from mean weights. N1 and Q are the two estimates in double
    // precision, and the final population is derived after them.
    rows.push_back({.type = mtNoRecruitment,
                    .nameText = 1812,
                    .make = Make<clsSingleCohort>,
                    .requiredColumns = Columns({4, 6, 2}),
                    .minimumPeriods = 2,
                    .leastSquaresByRegression = true,
                    .minimisedParams = 1,
                    .usingNos = true,
                    .switchesForm = false,
                    .yieldCurve = false,
                    .projectable = true,
                    .weightFromMeanWt = true,
                    .inputs = {Mort},
                    .viewMinimisation = false,
                    // The printed report lists the initial proportion too.
                    .printedInputs = {InitProp, Mort},
                    .finalEsts = {N1, Q, FinalPopulation},
                    .doubleEstimates = 2,
                    .intervals = {N1, Q},
                    .runawaySize = "the initial stock N1",
                    .runawayScaled = {"N1"}});
    // The one row that needs the recruit index, column 9, on top of the three columns of the other
    // models in numbers. N1 and Lambda both scale with the stock, so the runaway check lists both.
    rows.push_back({.type = mtRecruitIndex,
                    .nameText = 1813,
                    .make = Make<clsRecruitINdex>,
                    .requiredColumns = Columns({4, 6, 2, 9}),
                    .minimumPeriods = 3,
                    .leastSquaresByRegression = true,
                    .minimisedParams = 2,
                    .usingNos = true,
                    .switchesForm = false,
                    .yieldCurve = false,
                    // No population of its own to carry forward.
                    .projectable = false,
                    .weightFromMeanWt = false,
                    .inputs = {Mort},
                    .viewMinimisation = true,
                    .printedInputs = {Mort},
                    .finalEsts = {N1, Q, Lambda, FinalPopulation},
                    // The model holds its estimates as Singles.
                    .doubleEstimates = 0,
                    .intervals = {N1, Q, Lambda},
                    // Lambda turns the index into numbers, so it scales with the stock.
                    .runawaySize = "the initial stock N1 and the recruitment multiplier Lambda",
                    .runawayScaled = {"N1", "Lambda"}});
    // Replacement yield gets an interval although it is a derived value: doubleEstimates stops at
    // K and Q, while intervals names three entries. The two settings are independent of each
    // other.
    rows.push_back({.type = mtConstantRecruitment,
                    .nameText = 1814,
                    .make = Make<clsConstRecruit>,
                    .requiredColumns = Columns({4, 6, 2}),
                    .minimumPeriods = 2,
                    .leastSquaresByRegression = true,
                    .minimisedParams = 1,
                    .usingNos = true,
                    .switchesForm = false,
                    .yieldCurve = true,
                    .projectable = true,
                    .weightFromMeanWt = false,
                    .inputs = {Mort, InitProp},
                    .viewMinimisation = false,
                    .printedInputs = {Mort, InitProp},
                    .finalEsts = {K, Q, RYield, FinalPopulation},
                    .doubleEstimates = 2,
                    .intervals = {K, Q, RYield},
                    .runawaySize = "the unexploited stock K",
                    .runawayScaled = {"K"}});
    // The three production rows share one class and differ in type number, in name text and in
    // whether ZShape is an input.
    rows.push_back(production(mtFox, 1815, false));
    rows.push_back(production(mtSchaefer, 1816, false));
    rows.push_back(production(mtPellaTomlinson, 1817, true));
    return rows;
}

// The table is built on the first call, and the language makes that happen once even if several
// threads ask together. Nothing changes it afterwards, so pointers and references to its rows stay
// valid.
const std::vector<ModelTypeRow>& Rows() {
    static const std::vector<ModelTypeRow> rows = BuildRows();
    return rows;
}

}  // namespace

std::span<const ModelTypeRow> ModelTypeRows() {
    return Rows();
}

// Code 4 gives rows[3], the Fox row; with six rows, codes 0 and 7 give null. The result points
// into the shared table and must not be deleted.
const ModelTypeRow* FindModelType(int32_t modelType) {
    // The rows are in ModelType order from 1; the minimiser asks on every
    // evaluation.
    const std::vector<ModelTypeRow>& rows = Rows();
    // The range is tested before the subtraction is converted to an unsigned index, since code 0
    // would otherwise become a huge one.
    if (modelType < 1 || modelType > static_cast<int32_t>(rows.size())) return nullptr;
    return &rows[static_cast<size_t>(modelType - 1)];
}

// For callers that hold a code they expect to be valid: the null of FindModelType becomes an
// error, so the reference returned refers to a real row.
const ModelTypeRow& ModelTypeOf(int32_t modelType) {
    const ModelTypeRow* r = FindModelType(modelType);
    if (!r) mivo::Raise(mivo::rt::SubscriptOutOfRange, "ModelTypeOf");
    return *r;
}

// The row keeps only the number of the text, which is looked up again on each call.
std::string ModelName(const ModelTypeRow& row) {
    return ResText(row.nameText);
}

// Returns a reference to the global text itself and not a copy, so a caller that keeps the
// reference sees later changes to that text.
const std::string& InputLabel(InputParam p) {
    switch (p) {
        case Mort:
            return gNatMortalityText;
        case InitProp:
            return gInitProportionText;
        case Lag:
            return gTimeLagText;
        // ZShape leaves the switch for the return below it, which also gives every path through
        // the function a result.
        case ZShape:
            break;
    }
    return gZShapeText;
}

// Works like InputLabel, with the final biomass as the case that leaves the switch.
const std::string& EstimateLabel(Estimate e) {
    switch (e) {
        case N1:
            return gN1Text;
        case Q:
            return gqText;
        case Lambda:
            return gLambdaText;
        case FinalPopulation:
            return gFinalPopulationText;
        case K:
            return gKText;
        case R:
            return grText;
        case MSY:
            return gMSYText;
        case RYield:
            return gRYieldText;
        case FinalBiomass:
            break;
    }
    return gFinalBiomassText;
}

// These numbers are the store's own and do not follow the order of the enum: N1 is the first
// Estimate but has row 4. Changing one would make the bootstrap results be looked up under another
// parameter.
int32_t EstimateParamIndex(Estimate e) {
    // ParamIndex rows of the bootstrap store; 0 where an estimate has none.
    switch (e) {
        case K:
            return 1;
        case Q:
            return 2;
        case R:
            return 3;
        case N1:
            return 4;
        case Lambda:
            return 5;
        case MSY:
            return 7;
        case RYield:
            return 8;
        // Final population and final biomass end here.
        default:
            return 0;
    }
}
