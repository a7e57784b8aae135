/*
 * Decides whether a text column can supply the first and last period of an import. Only the two
 * end values are examined, each through NoPeriod, and the first one that fails becomes the
 * refusal. The periods are filled in only when both pass; otherwise they stay 0.
 */
#include "TimingColumnCheck.h"

#include <limits>
#include <optional>

#include "AppError.h"
#include "Convert.h"

namespace {

constexpr int32_t kLowest = std::numeric_limits<int16_t>::min();
constexpr int32_t kHighest = std::numeric_limits<int16_t>::max();

// Why a value of the column is no period, or nothing when it is one.
std::optional<std::string> NoPeriod(const std::string& text, const char* which) {
    const std::optional<double> v = mivo::ParseNumber(text);
    const std::string value = std::string("its ") + which + " value, " + text + ", ";
    // This test comes first because the conversion below needs a number to work on.
    if (!v) return value + "is not a number.";
    // The conversion is tried only for its range error, and its result is dropped. Zero and
    // negative numbers are within its range, unlike in the new-data-set dialog.
    try {
        (void)mivo::CInt(*v);
        return std::nullopt;
    } catch (const mivo::AppError&) {
        // A period is stored in 16 bits.
        return value + "lies outside the periods a data set can number, " +
               std::to_string(kLowest) + " to " + std::to_string(kHighest) + ".";
    }
}

}  // namespace

TimingColumnCheck CheckTimingColumn(const std::string& heading,
                                    const std::vector<std::string>& values) {
    TimingColumnCheck check;
    const std::string column = "The column \"" + heading + "\" cannot give the periods: ";
    if (values.empty()) {
        check.refusal = column + "it holds no values.";
        return check;
    }
    // In a column with a single value, first and last are the same text, so both periods come out
    // equal.
    std::optional<std::string> why = NoPeriod(values.front(), "first");
    if (!why) why = NoPeriod(values.back(), "last");
    if (why) {
        check.refusal = column + *why;
        return check;
    }
    check.first = mivo::CInt(mivo::CDbl(values.front()));
    check.last = mivo::CInt(mivo::CDbl(values.back()));
    return check;
}
