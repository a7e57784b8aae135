/*
 * Holds the state and the rules of the three fit dialogs. Each form is filled from a request,
 * takes typed text box by box, and builds its result in Accept, which stops at the first refusal
 * and names the box to return to. The input parameters form stores a value as soon as its box
 * passes Check. The other two store nothing until Accept has passed every test, so their answers
 * are to be read only after it returns no refusal.
 */
#include "FitDialogForms.h"

#include <cmath>
#include <limits>
#include <tuple>

#include "AppError.h"
#include "Convert.h"
#include "ErrorModel.h"
#include "ModelCatalogue.h"
#include "modErrors.h"
#include "modMIVOGlobals.h"

namespace {

// String-table texts of the checks.
constexpr int32_t kRange0Text = 1910;
constexpr int32_t kRange1Text = 1911;
constexpr int32_t kInvalidRangeText = 1912;
constexpr int32_t kStartValueText = 1913;
constexpr int32_t kLagText = 1914;
constexpr int32_t kZText = 1915;
constexpr int32_t kMortText = 1916;
constexpr int32_t kInitPropText = 1917;

constexpr int32_t kMinPoints = 2, kMaxPoints = 200;
// The largest number int16_t holds, the type a checked lag is converted to.
constexpr double kLargestLag = std::numeric_limits<int16_t>::max();

// A typed number within the Single range; nullopt for anything else.
std::optional<float> SingleValue(const std::string& text) {
    // The range is tested on the double, before the cast, because a double beyond the Single range
    // has no defined conversion: 1E+39 is finite here but is refused.
    const std::optional<double> v = mivo::ParseNumber(text);
    if (!v || !std::isfinite(*v) || std::fabs(*v) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(*v);
}

InputParamsForm::Box BoxOf(InputParam p) {
    switch (p) {
        case InputParam::Mort:
            return InputParamsForm::Mort;
        case InputParam::InitProp:
            return InputParamsForm::InitProp;
        case InputParam::Lag:
            return InputParamsForm::Lag;
        case InputParam::ZShape:
            break;
    }
    // ZShape leaves the switch for this return, so the function gives a box on every path.
    return InputParamsForm::ZShape;
}

// Unlike SingleValue this sets no limit of its own: 1E+39 passes, and the caller must test the
// bounds.
std::optional<double> DoubleValue(const std::string& text) {
    const std::optional<double> v = mivo::ParseNumber(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

}  // namespace

// --- input parameters ---

bool InputParamsForm::UsesRegression(int32_t errorModel, int32_t modelType) {
    return ::ErrorModel::ForFitOp(errorModel).FitsByRegression(modelType);
}

InputParamsForm::InputParamsForm(const mivo::InputParamsRequest& r)
    : modelType_(r.modelType), varianceColumn_(r.varianceColumnPresent), values_(r.values) {
    // Tested first, because the steps below look up the model type's catalogue row.
    if (!FindModelType(modelType_))
        mivo::Raise(mivo::rt::SubscriptOutOfRange, "frmInputParams_Create");
    // The lag is a whole number of periods.
    values_.lag = static_cast<float>(mivo::CInt(values_.lag));
    // The boxes must be filled before an error model is chosen, since ChooseErrorModel saves their
    // texts and puts them back.
    EnableForModel();
    // A weighted fit without its variance column falls back to the default.
    int32_t em = values_.errorModel;
    if (!ErrorModelEnabled(em)) em = ::ErrorModel::kDefault;
    // An error model code that is not defined skips the choice: values_ keeps the code as
    // requested, and the regression rule is not applied.
    if (::ErrorModel::ForFitOp(em).Defined()) ChooseErrorModel(em);
}

std::string InputParamsForm::Title() const {
    // The name's padding is for the old fixed-width lists, not for a title.
    return mivo::Trim(ModelName(ModelTypeOf(modelType_)));
}

bool InputParamsForm::ErrorModelEnabled(int32_t errorModel) const {
    return !::ErrorModel::ForFitOp(errorModel).Weighted() || varianceColumn_;
}

// Starts again from the model type's row: both options are enabled, the boxes the row lists are
// enabled and refilled from values_, and the others are emptied. The reset lifts whatever an
// earlier error model had disabled, so the regression rule has to be applied after this call, not
// before.
void InputParamsForm::EnableForModel() {
    setManEnabled_ = true;
    viewMinEnabled_ = true;
    enabled_ = {};
    const ModelTypeRow& row = ModelTypeOf(modelType_);
    for (InputParam p : row.inputs) enabled_[BoxOf(p)] = true;
    if (!row.viewMinimisation) viewMinEnabled_ = false;
    texts_[InitProp] = enabled_[InitProp] ? mivo::NumText(values_.initialProportion) : "";
    texts_[Lag] = enabled_[Lag] ? mivo::NumText(values_.lag) : "";
    texts_[ZShape] = enabled_[ZShape] ? mivo::NumText(values_.z) : "";
    texts_[Mort] = enabled_[Mort] ? mivo::NumText(values_.naturalMortality) : "";
    // A tick that came with the request is dropped too, so the value never stays on while its
    // option is disabled.
    if (!viewMinEnabled_) values_.plotEvaluations = false;
}

void InputParamsForm::ChooseErrorModel(int32_t errorModel) {
    // A refused choice leaves the form as it was, with the former error model still selected.
    if (!ErrorModelEnabled(errorModel)) return;
    // The boxes keep what the user typed; only the options follow the rule.
    const std::array<std::string, 4> typed = texts_;
    // This overwrites the texts with the last accepted values, hence the copy above. If 0.2 was
    // accepted and 0.3 has since been typed but not checked, the box shows 0.2 for a moment and
    // the loop below restores 0.3.
    EnableForModel();
    for (size_t i = 0; i < typed.size(); ++i)
        if (enabled_[i]) texts_[i] = typed[i];
    // The ticks are cleared as well as disabled. A later change to an error model without
    // regression enables the options the model type allows, but does not bring the ticks back.
    if (UsesRegression(errorModel, modelType_)) {
        setManEnabled_ = viewMinEnabled_ = false;
        values_.setStartingEstimates = values_.plotEvaluations = false;
    }
    values_.errorModel = errorModel;
}

namespace {

// A refusal of box b: the box's fixed text, then what was typed and the rule.
FieldRefusal Refused(int32_t box, int32_t text, const std::string& typed, const std::string& rule) {
    return FieldRefusal{box, WithReason(ResText(text), TypedValueText(typed) + " " + rule)};
}

}  // namespace

// A box that passes is written to values_ at once. A disabled box is passed without reading its
// text, so its value stays as the request gave it.
std::optional<FieldRefusal> InputParamsForm::Check(Box b) {
    if (!enabled_[b]) return std::nullopt;
    const std::optional<float> v = SingleValue(texts_[b]);
    const std::string& typed = texts_[b];
    switch (b) {
        case InitProp:
            if (!v || *v < 0.0f || *v > 1.0f)
                return Refused(b, kInitPropText, typed,
                               "Initial Proportion (I.P) is the stock at the start of the data "
                               "as a share of the unexploited stock: a number from 0 to 1.");
            values_.initialProportion = *v;
            break;
        case Mort:
            if (!v || *v < 0.0f)
                return Refused(b, kMortText, typed,
                               "Natural Mortality is the rate of natural deaths per period (per "
                               "step of the data's time column): 0 or a positive number.");
            values_.naturalMortality = *v;
            break;
        case ZShape:
            // Zero is refused here, while the proportion, the mortality and the lag accept it.
            if (!v || !(*v > 0.0f))
                return Refused(b, kZText, typed,
                               "Z Shape Parameter sets where production peaks (1 gives the "
                               "Schaefer curve): a number greater than 0, at most 3.4E+38.");
            values_.z = *v;
            break;
        case Lag: {
            // The limits apply to the number as typed, before rounding: -0.3 is refused though it
            // would round to 0, and so is 32767.4.
            if (!v || *v < 0.0f || *v > kLargestLag)
                return Refused(b, kLagText, typed,
                               "Time Lag is a whole number of periods from 0 to 32767.");
            const int16_t whole = mivo::CInt(*v);
            // The box is rewritten so that it shows the lag that will be used: 2.7 becomes 3.
            texts_[b] = std::to_string(whole);
            values_.lag = static_cast<float>(whole);
            break;
        }
    }
    return std::nullopt;
}

// Boxes checked before a refusal keep their new values: if the Z shape is refused, the initial
// proportion and the lag have already been stored.
std::optional<FieldRefusal> InputParamsForm::Accept() {
    for (Box b : {InitProp, Lag, ZShape, Mort})
        if (auto r = Check(b)) return r;
    return std::nullopt;
}

// --- starting values ---

StartValsForm::StartValsForm(const mivo::StartValsRequest& r)
    : names_{r.param1Name.value_or("Parameter 1"), r.param2Name.value_or("Parameter 2")},
      shown_{mivo::ShownNumber(r.param1), mivo::ShownNumber(r.param2)},
      texts_{shown_[0].Text(), shown_[1].Text()},
      fixed_{r.fixed1, r.fixed2} {}

// Boxes are numbered from 1 and the arrays from 0. The text is read through the ShownNumber that
// filled the box, and anything that is not a finite number comes back empty.
std::optional<double> StartValsForm::Value(int32_t box) const {
    const auto i = static_cast<size_t>(box - 1);
    const std::optional<double> v = shown_[i].Read(texts_[i]);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

// Only tests the text and stores nothing; Accept reads the values again once both boxes have
// passed.
std::optional<FieldRefusal> StartValsForm::Check(int32_t box) const {
    const std::optional<double> v = Value(box);
    if (!v || *v < 0.0) return FieldRefusal{box, ResText(kStartValueText)};
    return std::nullopt;
}

std::optional<FieldRefusal> StartValsForm::Accept() {
    for (int32_t box : {1, 2})
        if (auto r = Check(box)) return r;
    // The minimiser needs one parameter to move.
    if (fixed_[0] && fixed_[1])
        return FieldRefusal{1, "At least one parameter must be left free to estimate."};
    // Value is read without a test because the loop above has just shown that both boxes hold a
    // number.
    answer_ = {fixed_[0], fixed_[1], *Value(1), *Value(2)};
    return std::nullopt;
}

// --- contour ranges ---

ContourRangeForm::ContourRangeForm(const mivo::ContourRangeRequest& r)
    : names_{r.param1Name, r.param2Name},
      texts_{mivo::NumText(r.param1Lo), mivo::NumText(r.param1Hi), mivo::NumText(r.param2Lo),
             mivo::NumText(r.param2Hi), std::to_string(r.contEvals)} {}

std::optional<FieldRefusal> ContourRangeForm::Check(Box b) const {
    const std::optional<double> v = DoubleValue(texts_[b]);
    if (b == Points) {
        // A fraction is refused, not rounded as a time lag is: 50.5 differs from its floor of 50.
        if (!v || *v != std::floor(*v) || *v < kMinPoints || *v > kMaxPoints)
            return FieldRefusal{b, "The number of points must be a whole number from " +
                                       std::to_string(kMinPoints) + " to " +
                                       std::to_string(kMaxPoints) + "."};
        return std::nullopt;
    }
    const bool first = b == P1Lo || b == P1Hi;
    const double lowest = first ? 1.0 : 0.0;
    // The upper bound keeps every accepted limit within the Single range, although the values are
    // held as doubles.
    if (!v || *v < lowest || *v > kMaxBound)
        return FieldRefusal{b, ResText(first ? kRange1Text : kRange0Text) + "3.4E+38"};
    return std::nullopt;
}

// The bounds are compared only after every box has passed by itself. Equal bounds, such as 5 and
// 5, are refused like reversed ones, and the user is sent to the low box. The message finds the
// high bound's text at box + 1, so each high box must stay numbered directly after its low one.
std::optional<FieldRefusal> ContourRangeForm::Accept() {
    for (Box b : {P1Lo, P1Hi, P2Lo, P2Hi, Points})
        if (auto r = Check(b)) return r;
    const double p1Lo = *DoubleValue(texts_[P1Lo]), p1Hi = *DoubleValue(texts_[P1Hi]);
    const double p2Lo = *DoubleValue(texts_[P2Lo]), p2Hi = *DoubleValue(texts_[P2Hi]);
    // The first range that is none is named, with the rule.
    for (const auto& [name, lo, hi, box] :
         {std::tuple{names_[0], p1Lo, p1Hi, P1Lo}, std::tuple{names_[1], p2Lo, p2Hi, P2Lo}})
        if (!(hi > lo))
            return FieldRefusal{box, WithReason(ResText(kInvalidRangeText),
                                                RangeRuleText(name, texts_[box], texts_[box + 1]))};
    // Check has limited the points to whole numbers up to 200, so the cast to int16_t loses
    // nothing.
    answer_ = {p1Lo, p1Hi, p2Lo, p2Hi, static_cast<int16_t>(*DoubleValue(texts_[Points]))};
    return std::nullopt;
}
