/*
 * Turns what is typed and picked in the new-data-set dialog into an answer, or into a refusal that
 * names the field to correct. The period texts stay as typed until they are checked, and Period is
 * the one conversion shared by the check of a single box, the check on OK and the answer. Accept
 * stops at the first failing check. Answer checks nothing itself, so it belongs after an Accept
 * that returned nullopt.
 */
#include "NewDataSetForm.h"

#include <cmath>
#include <limits>

#include "Convert.h"
#include "clsMIVOData.h"
#include "modErrors.h"
#include "modMIVOGlobals.h"

namespace {
constexpr int32_t kNotPositive = 1918;  // "Time Period must be a positive integer"
constexpr int32_t kIllegalRange = 1922;
constexpr int32_t kNoColumn = 1919;
constexpr int32_t kPeriodStyle = mivo::vbExclamation + mivo::vbMsgBoxHelpButton;  // 16432
constexpr int32_t kDefaultDescription = 111;                                      // "NewDataSet"
constexpr int32_t kFirstColumnName = 1845;
// Periods are 16-bit whole numbers.
constexpr int32_t kLastPeriod = std::numeric_limits<int16_t>::max();
}  // namespace

NewDataSetForm::NewDataSetForm() : periodText_{"1", "10"} {
    Description(ResText(kDefaultDescription));
    columns_.Reset(kNumColumns);
    // The nine names have consecutive string-table numbers: table index 0 takes 1845 and index 8
    // takes 1853.
    for (int32_t i = 0; i < kNumColumns; ++i) columns_.Item(i, ResText(kFirstColumnName + i));
    columns_.Refresh();
    columns_.HighlightUnselected(0);
}

void NewDataSetForm::Description(std::string_view text) {
    description_ = KeptDescription(text);
}

std::optional<int32_t> NewDataSetForm::Period(std::string_view text) {
    const std::optional<double> v = mivo::ParseNumber(text);
    // Cuts off values far beyond 16 bits before rounding. Exactly 32767.5 still passes here,
    // rounds to 32768 and is refused by the second test.
    if (!v || *v > std::numeric_limits<int16_t>::max() + 0.5) return std::nullopt;
    // In the default rounding mode "0.5" becomes 0 and is refused, while "1.5" and "2.5" both
    // become 2.
    const double rounded = std::nearbyint(*v);  // half to even
    if (rounded <= 0 || rounded > std::numeric_limits<int16_t>::max()) return std::nullopt;
    return static_cast<int32_t>(rounded);
}

std::string NewDataSetForm::Refusal::Text() const {
    return reason.empty() ? ResText(message) : WithReason(ResText(message), reason);
}

std::optional<NewDataSetForm::Refusal> NewDataSetForm::CheckPeriod(int32_t i) const {
    const std::string& typed = PeriodText(i);
    if (Period(typed)) return std::nullopt;
    // A number that is no period is quoted back, as in "You typed 0."; text that is no number gets
    // its own wording.
    const std::string what =
        mivo::ParseNumber(typed) ? "You typed " + typed + "." : NotANumberText(typed);
    return Refusal{
        kNotPositive, kPeriodStyle, kPeriodHelpContext,
        i == 0 ? Field::MinPeriod : Field::MaxPeriod,
        what + " A time period is a whole number from 1 to " + std::to_string(kLastPeriod) + "."};
}

std::optional<NewDataSetForm::Refusal> NewDataSetForm::Accept() const {
    for (int32_t i = 0; i < 2; ++i)
        if (auto r = CheckPeriod(i)) return r;
    // Both texts have passed CheckPeriod, so neither optional is empty here.
    const int32_t lo = *Period(PeriodText(0)), hi = *Period(PeriodText(1));
    const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
    if (lo > hi)
        return Refusal{kIllegalRange, kPeriodStyle, kPeriodHelpContext, Field::MinPeriod,
                       "The periods run from " + range +
                           ": the last (Max.) must not come before the first (Min.)."};
    // Both ends count: with a limit of 200, 1 to 201 makes 201 periods and is refused, and the
    // reason names 1 + 200 - 1 = 200 as the latest last period.
    if (hi - lo + 1 > MaxPeriods)
        return Refusal{kIllegalRange, kPeriodStyle, kPeriodHelpContext, Field::MinPeriod,
                       "The periods " + range + " are " + std::to_string(hi - lo + 1) +
                           "; a data set holds at most " + std::to_string(MaxPeriods) +
                           ", so from " + std::to_string(lo) + " the last can be at most " +
                           std::to_string(lo + MaxPeriods - 1) + "."};
    // The empty reason makes Text return the fixed message alone.
    if (columns_.Selected().empty()) return Refusal{kNoColumn, 0, 0, Field::SelectOne, {}};
    return std::nullopt;
}

mivo::NewDataSetAnswer NewDataSetForm::Answer() const {
    mivo::NewDataSetAnswer a;
    a.description = description_;
    // A text that is no valid period gives 0, a value Period itself does not return.
    a.minTimeP = Period(PeriodText(0)).value_or(0);
    a.maxTimeP = Period(PeriodText(1)).value_or(0);
    // The flags count from 0 but colChosen is filled from 1, so table index 0 goes to entry 1.
    for (int32_t i = 0; i < kNumColumns; ++i)
        a.colChosen.at(static_cast<size_t>(i + 1)) = columns_.Flag(i);
    return a;
}
