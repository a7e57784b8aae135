/*
 * Both functions judge the texts through AsSingle, but separately: CheckRange gives the verdict
 * and the box to focus, and RangeRefusalText works out the reason again from the same texts. It
 * expects a pair that was refused, because when neither text is at fault it blames their order.
 */
#include "RangeCheck.h"

#include <optional>
#include <utility>

#include "AppError.h"
#include "Convert.h"

namespace {

// A number that converts to a Single without overflow.
std::optional<float> AsSingle(std::string_view text) {
    const std::optional<double> v = mivo::ParseNumber(text);
    if (!v) return std::nullopt;
    try {
        return mivo::CSng(*v);
    } catch (const mivo::AppError&) {
        return std::nullopt;
    }
}

}  // namespace

std::string RangeRefusalText(std::string_view lowText, std::string_view highText,
                             std::string_view loLabel, std::string_view hiLabel) {
    const std::string lo = loLabel.empty() ? "the low value" : std::string(loLabel);
    const std::string hi = hiLabel.empty() ? "the high value" : std::string(hiLabel);
    std::string why;
    // The low box is examined first and the loop stops at the first fault, so one reason is given
    // even when both texts are bad.
    for (const auto& [text, label] : {std::pair{lowText, lo}, std::pair{highText, hi}}) {
        if (!why.empty()) break;
        // Tells a number too large even for a Double from text that is no number. 1e39 parses as a
        // Double but fails AsSingle, so it too is reported as too large.
        const bool huge = mivo::NumberBeyondDouble(text) == mivo::BeyondDouble::TooLarge;
        if (!mivo::ParseNumber(text) && !huge)
            why = "\"" + std::string(text) + "\" in " + label + " is not a number.";
        else if (!AsSingle(text))
            why = std::string(text) + " in " + label + " is too large a number.";
    }
    if (why.empty())
        why = hi + " (" + std::string(highText) + ") must be greater than " + lo + " (" +
              std::string(lowText) + ").";
    return std::string(kInvalidRangeText) + "\r\r" + why + " Enter a number in each box, " + hi +
           " greater than " + lo + ".";
}

RangeCheck CheckRange(std::string_view lowText, std::string_view highText) {
    RangeCheck r;
    const std::optional<float> low = AsSingle(lowText);
    const std::optional<float> high = AsSingle(highText);
    // Equal values are refused: 5 and 5 fail.
    if (low && high && *high > *low) {
        r.ok = true;
        r.low = *low;
        r.high = *high;
        return r;
    }
    r.focus = mivo::ParseNumber(lowText) ? RangeCheck::Focus::High : RangeCheck::Focus::Low;
    return r;
}
