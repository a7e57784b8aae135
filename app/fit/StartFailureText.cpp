/*
 * Builds the message for a fit whose starting estimates gave up: a fixed outcome text picked by
 * the excuse code, joined through WithReason to an explanation picked by the failure code. Small
 * helpers look the model type up in the catalogue and name the data columns that suit it, so
 * numbers-based and weight-based models read different wording. The functions keep no state and
 * work from their arguments and the shared tables. TryAnotherReason stands apart and words the
 * advice to change the error model.
 */
#include "StartFailureText.h"

#include <algorithm>

#include "Convert.h"
#include "ModelCatalogue.h"
#include "ModelTypes.h"
#include "modDataStatics.h"
#include "modErrors.h"
#include "modMIVOGlobals.h"

namespace {

// A type code with no catalogue row counts as using no input; the null test must come before the
// row is read.
bool Uses(int32_t modelType, InputParam p) {
    const ModelTypeRow* row = FindModelType(modelType);
    return row && std::ranges::find(row->inputs, p) != row->inputs.end();
}

// Depletion models estimate a stock in numbers from a regression; the
// production models search for a biomass.
bool Depletion(int32_t modelType) {
    const ModelTypeRow* row = FindModelType(modelType);
    // With no row the answer is true, so an unknown code is described by the numbers columns.
    return !row || row->usingNos;
}

std::string Column(int32_t column) {
    return gColLongNames(column);
}

std::string TotalCatch(int32_t modelType) {
    return Column(Depletion(modelType) ? Tot_Catch_Nums : Tot_Catch_wt);
}

std::string CatchRates(int32_t modelType) {
    return Column(Depletion(modelType) ? Catch_Nums : Catch_Wt) + " per " + Column(Effort_);
}

// A phrase without capital or full stop, since its callers set it inside a sentence after "with".
std::string Mortality(float m) {
    return "a natural mortality of " + mivo::SingleText(m) + " per period";
}

// Opens with a blank because it is appended straight after a finished sentence.
constexpr const char* kMortalityIsPerPeriod =
    " Natural mortality is a rate per period of the data (per day when the periods are days).";

// Used for the underflow outcome when no failure code gives a closer reason. Only models that take
// natural mortality are told their rate and its unit.
std::string UnderflowReason(const StartInputs& in) {
    if (Uses(in.modelType, InputParam::Mort))
        return "The starting estimates, from the regression of the catch rates on the catches "
               "taken, give a population below zero: with " +
               Mortality(in.mortality) +
               " the model loses more of the stock between periods than the catch rates show." +
               kMortalityIsPerPeriod;
    return "The starting estimates, from the regression of the catch rates on the catches "
           "taken, give a biomass below zero: the catch rates do not fall with the catches as "
           "the model needs.";
}

std::string NegativeRecruitmentReason() {
    return "The starting estimates, from the regression of the catch rates on the catches taken "
           "and the recruitment index, give a recruitment (Lambda) below zero: the catch rates "
           "fall where the " +
           Column(Recruit_Index) +
           " column says recruits came in. Check that this column holds the index of the "
           "recruits of each period.";
}

// The same test picks every catch column, so the units agree: a numbers-based model is pointed to
// Catch_Nums against Tot_Catch_Nums, a weight-based one to Catch_Wt against Tot_Catch_wt.
std::string RegressionReason(const StartInputs& in) {
    return "The starting estimates come from the regression of the catch rates (" +
           CatchRates(in.modelType) +
           ") on the catches taken, and it finds no catchability q: the catch rates do not fall "
           "as the catches fish the stock down, so they say nothing of its size. Check the " +
           Column(Depletion(in.modelType) ? Catch_Nums : Catch_Wt) + " and " + Column(Effort_) +
           " columns against the " + TotalCatch(in.modelType) + " column.";
}

std::string NoCatchReason(const StartInputs& in) {
    const std::string total = TotalCatch(in.modelType);
    return "Every catch in the " + total +
           " column is 0: with nothing taken, the catch rates cannot show the stock being fished "
           "down, so there is nothing to estimate its size from. Enter the catches in " +
           total + " and fit again.";
}

std::string NeverSurvivesReason(const StartInputs& in) {
    const bool initProp = Uses(in.modelType, InputParam::InitProp);
    const bool mort = Uses(in.modelType, InputParam::Mort);
    const std::string enterInitProp =
        " Enter an initial proportion above 0 (the share of the unexploited stock present at "
        "the start of the data) and fit again.";
    if (!Depletion(in.modelType)) {
        // Exactly 0 is singled out because 0 times any K is still 0, so no larger K can help; at
        // 0.2 the text below calls the starting biomass too small instead.
        if (in.initialProportion == 0.0f)
            return "With an initial proportion of 0 the biomass starts at nothing, so the first "
                   "catch can never be taken, whatever the carrying capacity K." +
                   enterInitProp;
        return "No carrying capacity K up to the largest number the program computes with lets "
               "the biomass take every catch at the growth rate r = 0.1 the search starts from: "
               "with an initial proportion of " +
               mivo::SingleText(in.initialProportion) +
               " the biomass at the start is too small for the catches. Enter a larger initial "
               "proportion, or look in the " +
               TotalCatch(in.modelType) + " column for a catch far too large, and fit again.";
    }
    // An empty start needs both a proportion of 0 and no mortality, whether the model takes none
    // or it is 0. With a proportion of 0 and a mortality of 0.2 this test fails and the mortality
    // text below is given.
    if (initProp && in.initialProportion == 0.0f && (!mort || in.mortality == 0.0f))
        return "With an initial proportion of 0 and no natural mortality to bring recruits in, "
               "the model has no stock at the start, so the first catch can never be taken." +
               enterInitProp;
    return "The stock runs out before the last catch is taken, even when the starting stock is "
           "doubled 99 times: with " +
           Mortality(in.mortality) +
           " the model loses nearly all of any stock from one period to the next." +
           kMortalityIsPerPeriod + " Enter a lower one and fit again.";
}

bool Needs(const ModelTypeRow& row, int32_t column) {
    return std::ranges::find(row.requiredColumns.Values(), column) !=
           row.requiredColumns.Values().end();
}

// The first model in the catalogue that needs no recruitment index and no
// column the failed model did not need, so the same data can be fitted with
// it; null when there is none.
const ModelTypeRow* ModelWithoutRecruitIndex(int32_t modelType) {
    const ModelTypeRow* failed = FindModelType(modelType);
    if (!failed) return nullptr;
    // Catalogue order decides between several matches. If the failed model needs columns A, B and
    // the index, a row needing A and B is returned, but one needing A and C is not. A failed model
    // that needs the index is dropped by the first test, so it is not offered again.
    for (const ModelTypeRow& row : ModelTypeRows()) {
        if (Needs(row, Recruit_Index)) continue;
        if (std::ranges::all_of(row.requiredColumns.Values(),
                                [&](int32_t c) { return Needs(*failed, c); }))
            return &row;
    }
    return nullptr;
}

std::string NoRecruitmentReason(const StartInputs& in) {
    // Left without its full stop so that the advice of another model can be joined on; when there
    // is none, the last return closes the sentence.
    std::string text = "The " + Column(Recruit_Index) +
                       " column gives no recruitment: its values are 0 (or add up to 0 or less), "
                       "so there are no recruits for the model to scale its recruitment (Lambda) "
                       "by. Enter the recruitment index of each period";
    if (const ModelTypeRow* other = ModelWithoutRecruitIndex(in.modelType))
        return text + ", or fit the " + mivo::Trim(ModelName(*other)) + " model, which needs none.";
    return text + ".";
}

}  // namespace

std::string StartFailureText(int32_t excuse, int32_t why, const StartInputs& in) {
    // A model that failed without saying why failed to find its starts.
    if (excuse < 1 || excuse > gFitOutcomes.UBound()) excuse = ecNoStartingEstimates;
    const std::string text = gFitOutcomes(excuse);
    // The failure code outranks the outcome: sfNoCatch gives the catch reason even when the excuse
    // is ecPopUnderflow. In the default case underflow alone gets a reason, and other outcomes
    // keep their fixed text.
    switch (why) {
        case sfRegressionFailed:
            return WithReason(text, RegressionReason(in));
        case sfNoCatch:
            return WithReason(text, NoCatchReason(in));
        case sfStockNeverSurvives:
            return WithReason(text, NeverSurvivesReason(in));
        case sfNoRecruitment:
            return WithReason(text, NoRecruitmentReason(in));
        case sfNegativeRecruitment:
            return WithReason(text, NegativeRecruitmentReason());
        default:
            return excuse == ecPopUnderflow ? WithReason(text, UnderflowReason(in)) : text;
    }
}

// With a mortality of 0.2 and sfNone the advice to lower it is included; with sfNoCatch, or at 0,
// only the change of error model is advised.
std::string TryAnotherReason(int32_t why, const StartInputs& in) {
    // A lower mortality helps only where the stock is lost between periods.
    const bool mortalityHelps = Uses(in.modelType, InputParam::Mort) && in.mortality > 0.0f &&
                                (why == sfNone || why == sfStockNeverSurvives);
    return std::string(
               "This model fits least squares by that regression alone. Fit again (Fit, "
               "New Fit) ") +
           (mortalityHelps ? "with a lower natural mortality, or " : "") +
           "with the Log Transform or Gamma error model, whose minimisation can start from "
           "values you enter.";
}
