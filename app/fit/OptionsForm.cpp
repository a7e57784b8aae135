#include "OptionsForm.h"

#include <limits>

#include "AppError.h"
#include "Convert.h"
#include "modErrors.h"
#include "modMIVOGlobals.h"

namespace {

constexpr int32_t kNumericText = 710;     // "Value must be numeric and > 0 "
constexpr int32_t kBootStrapsText = 711;  // "Value must be in the range 0 < NumBootstraps <=1000 "
constexpr int32_t kRange0Text = 1910;     // "Value must be in the range 0 - "
constexpr int32_t kRange1Text = 1911;     // "Value must be in the range 1 - "
constexpr int32_t kBothTests = 3;         // COboth
// The boxes' labels.
constexpr int32_t kMaxItsLabel = 703, kBootStrapsLabel = 704, kFTOLLabel = 705, kXTOLLabel = 706;

// What a box takes, in the user's terms.
std::string RuleOf(int box) {
    switch (box) {
        case OptionsForm::MaxItsBox:
            return ResText(kMaxItsLabel) +
                   " is the most steps a minimisation takes: a whole number from 1 to 32767.";
        case OptionsForm::BootStrapsBox:
            return ResText(kBootStrapsLabel) +
                   " is how many bootstrap replicates are refitted: a whole number from 1 to " +
                   std::to_string(OptionsForm::kMaxBootStraps) + ".";
        default:
            return ResText(box == OptionsForm::FTOLBox ? kFTOLLabel : kXTOLLabel) +
                   " must be a number greater than 0, from about 1.4E-45 to 3.4E+38.";
    }
}

// The fixed text of a refusal: a number above what the box holds is told
// the box's range, anything else that the value must be a number above 0.
std::string FixedTextOf(int box, bool tooLarge) {
    if (box == OptionsForm::BootStrapsBox) return ResText(kBootStrapsText);
    if (!tooLarge) return ResText(kNumericText);
    return box == OptionsForm::MaxItsBox
               ? ResText(kRange1Text) + std::to_string(std::numeric_limits<int16_t>::max())
               : ResText(kRange0Text) + "3.4E+38";
}

// Whole-number boxes refuse what rounds to 0 too: a minimisation of no
// steps and a bootstrap run of no replicates are of no use to anyone.
std::optional<int16_t> WholeNumber(double v) {
    try {
        const int16_t n = mivo::CInt(v);
        if (n > 0) return n;
    } catch (const mivo::AppError&) {
        // beyond a 16-bit whole number
    }
    return std::nullopt;
}

// A tolerance so small that it becomes 0 in single precision is refused.
std::optional<float> Tolerance(double v) {
    try {
        const float f = mivo::CSng(v);
        if (f > 0.0f) return f;
    } catch (const mivo::AppError&) {
        // beyond single precision
    }
    return std::nullopt;
}

}  // namespace

mivo::MinimiserOptions OptionsForm::DefaultOptions() {
    return mivo::MinimiserOptions{DEFAULT_MAX_ITS, static_cast<int16_t>(DEFAULT_NUM_BOOTSTRAPS),
                                  DEFAULT_FTOL, DEFAULT_XTOL, DEFAULT_CONVERGE_ON};
}

OptionsForm::OptionsForm(const mivo::MinimiserOptions& values) : values_(values) {
    if (values_.convergeOn != 0) values_.convergeOn = kBothTests;
    ShowValues();
}

void OptionsForm::ShowValues() {
    texts_[MaxItsBox] = std::to_string(values_.maxIts);
    texts_[BootStrapsBox] = std::to_string(values_.bs);
    texts_[FTOLBox] = mivo::SingleText(values_.ftol);
    texts_[XTOLBox] = mivo::SingleText(values_.xtol);
}

std::optional<std::string> OptionsForm::LeaveBox(int box) {
    const std::string typed = Text(box);
    const std::optional<double> v = mivo::ParseNumber(typed);
    bool taken = false;
    if (v && *v > 0.0) {
        switch (box) {
            case MaxItsBox:
            case BootStrapsBox:
                if (box == BootStrapsBox && *v > kMaxBootStraps) break;
                if (const auto n = WholeNumber(*v)) {
                    (box == MaxItsBox ? values_.maxIts : values_.bs) = *n;
                    texts_.at(static_cast<size_t>(box)) = std::to_string(*n);
                    taken = true;
                }
                break;
            case FTOLBox:
            case XTOLBox:
                if (const auto f = Tolerance(*v)) {
                    (box == FTOLBox ? values_.ftol : values_.xtol) = *f;
                    texts_.at(static_cast<size_t>(box)) = mivo::SingleText(*f);
                    taken = true;
                }
                break;
            default:
                mivo::Raise(mivo::rt::SubscriptOutOfRange, "frmOptions");
        }
    }
    if (taken) return std::nullopt;
    // A positive number refused is one above what the box holds (what rounds
    // or shrinks to 0 is a number below 1 or below the smallest Single).
    const bool tooLarge =
        (v && *v >= 1.0) || mivo::NumberBeyondDouble(typed) == mivo::BeyondDouble::TooLarge;
    return WithReason(FixedTextOf(box, tooLarge), TypedValueText(typed) + " " + RuleOf(box));
}

void OptionsForm::ConvergeOn(int32_t tag) {
    values_.convergeOn = tag == 0 ? 0 : kBothTests;
}

void OptionsForm::Defaults() {
    values_ = DefaultOptions();
    ShowValues();
}

bool OptionsForm::DefaultsEnabled() const {
    return !(values_ == DefaultOptions());
}

std::optional<OptionsForm::Refusal> OptionsForm::Accept(std::optional<int> focusBox) {
    if (focusBox) {
        if (auto message = LeaveBox(*focusBox)) return Refusal{*focusBox, *message};
    }
    // Every other box was checked when it was left; checking again costs
    // nothing and keeps a text that never passed out of the settings.
    for (int box = 0; box < kNumBoxes; ++box) {
        if (auto message = LeaveBox(box)) return Refusal{box, *message};
    }
    return std::nullopt;
}
