#pragma once
// The rules of the projection-scenario editor apart from any grid: the
// limits of the scenario store, the names of new scenarios, the vector-type
// texts, the step labels and the checks of typed titles and values.
// Qt-free, so they read, and are tested, as tables.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace scenario {

// The grid shows at most 25 scenario columns and 200 step rows.
inline constexpr int32_t kMaxScenarios = 25;
inline constexpr int32_t kMaxSteps = 200;
// A projection runs the model over the data's periods, the steps and one
// period more, and the models hold 200 periods: NAPoints + steps <= 199.
inline constexpr int32_t kModelPeriods = 200;
// The data-set file keeps 30 characters of a title.
inline constexpr int32_t kMaxTitleChars = 30;

// Vector types: what a scenario's values are.
enum VecType : int32_t { Effort = 0, TotalCatchWeight = 1, TotalCatchNumbers = 2 };
inline constexpr int32_t kNumVecTypes = 3;
// "Effort", "Total Catch Weight", "Total Catch Numbers"; any other code
// reads as Effort.
std::string VecTypeText(int32_t type);
// The type a row-1 text names; any other text (also an empty one) is Effort.
int32_t VecTypeOf(std::string_view text);

// The number of steps the data's naPoints periods leave room for.
int32_t MaxSteps(int32_t naPoints);

// Step k's time label: the period after the data's last, counted on.
int32_t StepLabel(int32_t minTimeP, int32_t naPoints, int32_t k);

// stem followed by the first whole number from 1 up that no scenario has
// as title (taken answers whether a title is held). Ends at
// kMaxScenarios + 1, since no more scenarios can be held.
std::string NewScenarioName(const std::string& stem,
                            const std::function<bool(const std::string&)>& taken);

// The number of characters (not bytes) of a UTF-8 text.
int32_t CharCount(std::string_view text);

// A typed title, without surrounding spaces, for a column now titled
// current. Empty when it is accepted; otherwise the message to show.
std::string CheckTitle(const std::string& text, const std::string& current,
                       const std::function<bool(const std::string&)>& taken);

// A typed or pasted step value: the whole number it stands for, or the
// message to show.
struct ValueCheck {
    std::optional<int32_t> value;
    std::string message;
};
ValueCheck CheckValue(std::string_view text);

// The format a title is shown with, so the grid never turns a title that
// reads as a number into a formatted number.
std::string LiteralFormat(std::string_view text);

}  // namespace scenario
