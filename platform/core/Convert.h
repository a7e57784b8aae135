#pragma once
// Conversions with the old runtime's rounding and errors: integers round half
// to even and overflow with error 6; text is read in the C locale only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mivo {

// Round half to even (banker's rounding) then range-check: error 6 outside.
int16_t CInt(double x);
int32_t CLng(double x);
uint8_t CByte(double x);

// Double to Single, error 6 outside the Single range.
float CSng(double x);

// Text to number in the C locale. Leading and trailing spaces are allowed;
// anything else, "inf", "nan" and hex included, is error 13.
double CDbl(std::string_view text);

// As CDbl, without raising: nullopt where CDbl would raise.
std::optional<double> ParseNumber(std::string_view text);

// Where a number written in the plain decimal form lies when no Double holds
// it ("1e400" too large, "1e-400" too small to tell from 0): ParseNumber
// refuses those as it refuses a text that is no number, and a box that
// refuses one should say which. None for every other text.
enum class BeyondDouble { None, TooLarge, TooSmall };
BeyondDouble NumberBeyondDouble(std::string_view text);

// The leading number of a text as the old Val read it: spaces skipped,
// digits, one point, an exponent; 0 when the text starts with no number.
double Val(std::string_view text);

// Number to text in the C locale, shortest form that reads back the same
// (as the old Str/CStr gave for Singles and Doubles, without a leading space).
std::string NumText(double x);
std::string NumText(float x);

// The significant digits a Single is shown with: all it holds. No road
// shows a Single with more, whatever its display format.
inline constexpr int kSingleDigits = 7;

// A Single as the program writes it in exports and printouts: up to
// kSingleDigits significant digits, shortest form, exponent as "E+07"/"E-05".
std::string SingleText(float x);

// A computed value put in a box for the user to accept or change: shown at
// a Single's digits, and read back exact while its text is left as shown,
// so that accepting it changes nothing.
class ShownNumber {
  public:
    explicit ShownNumber(double value);
    const std::string& Text() const { return text_; }
    // The exact value for the shown text, else the typed number.
    std::optional<double> Read(const std::string& typed) const;

  private:
    double value_;
    std::string text_;
};

// Text helpers used widely.
std::string Trim(std::string_view s);
std::string RTrim(std::string_view s);
std::string UCase(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace mivo
