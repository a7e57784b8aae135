/*
 * Plain functions that turn scenario types, step numbers and typed text into what the grid shows
 * or the scenarios store. They keep no state: whether a title is taken is asked through a
 * callback. The checks hand back a message instead of showing it, and an empty message means the
 * input is accepted.
 */
#include "ScenarioRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Convert.h"
#include "GridEditRules.h"
#include "modMIVOGlobals.h"

namespace scenario {

namespace {

constexpr int32_t kNamesMustBeUnique = 1936;  // "Scenario names cannot be empty and must be unique"
constexpr const char* kNotNumeric = "Data must be numeric.";

}  // namespace

std::string VecTypeText(int32_t type) {
    switch (type) {
        case TotalCatchWeight:
            return "Total Catch Weight";
        case TotalCatchNumbers:
            return "Total Catch Numbers";
        default:
            return "Effort";
    }
}

// The grid keeps a column's type only as text, so these strings must match those of VecTypeText
// letter for letter, or a type would read back as Effort.
int32_t VecTypeOf(std::string_view text) {
    if (text == "Total Catch Weight") return TotalCatchWeight;
    if (text == "Total Catch Numbers") return TotalCatchNumbers;
    return Effort;
}

int32_t MaxSteps(int32_t naPoints) {
    // 30 periods leave 169 steps. From 199 periods on nothing is left, and the lower bound keeps
    // the result from going negative.
    return std::clamp(kModelPeriods - 1 - naPoints, 0, kMaxSteps);
}

int32_t StepLabel(int32_t minTimeP, int32_t naPoints, int32_t k) {
    // With a first period of 1980 and 20 periods the data end in 1999, so step 1 is labelled 2000.
    return minTimeP + naPoints + k - 1;
}

std::string NewScenarioName(const std::string& stem,
                            const std::function<bool(const std::string&)>& taken) {
    int32_t n = 1;
    while (n <= kMaxScenarios && taken(stem + std::to_string(n))) ++n;
    return stem + std::to_string(n);
}

int32_t CharCount(std::string_view text) {
    // Continuation bytes (10xxxxxx) do not start a character.
    return static_cast<int32_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // "é" is the bytes C3 A9: C3 masks to C0 and counts, A9 masks to 80 and does not, giving
        // one character.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string CheckTitle(const std::string& text, const std::string& current,
                       const std::function<bool(const std::string&)>& taken) {
    const std::string t = mivo::Trim(text);
    // An unchanged title passes before the other checks, so one already longer than the limit can
    // stay as it is.
    if (t == current && !t.empty()) return {};
    if (t.empty() || taken(t)) return ResText(kNamesMustBeUnique);
    if (CharCount(t) > kMaxTitleChars)
        return "Scenario names can be at most " + std::to_string(kMaxTitleChars) +
               " characters long.";
    return {};
}

ValueCheck CheckValue(std::string_view text) {
    const std::string t = mivo::Trim(text);
    const std::string range = "Scenario values must lie between " +
                              std::to_string(std::numeric_limits<int32_t>::min()) + " and " +
                              std::to_string(std::numeric_limits<int32_t>::max()) + ".";
    const std::optional<double> v = GridNumber(t);
    // A number too large even for a Double is told so, not that it is no number.
    if (!v) return {std::nullopt, GridNumberTooLarge(t) ? range : kNotNumeric};
    if (*v != std::floor(*v)) return {std::nullopt, "Scenario values must be whole numbers."};
    // The range must be checked before the cast below, as converting a double outside the int32_t
    // range is undefined. So 3.5 fails as not whole, and 3000000000 fails here.
    if (*v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        return {std::nullopt, range};
    return {static_cast<int32_t>(*v), {}};
}

std::string LiteralFormat(std::string_view text) {
    std::string f;
    for (char c : text) {
        // The backslash makes the next character literal in a format, so the title 10 becomes \1\0
        // and shows as typed.
        f += '\\';
        f += c;
    }
    return f;
}

}  // namespace scenario
