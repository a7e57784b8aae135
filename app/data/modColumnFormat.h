#pragma once
// The display formats the program gives the columns it makes, so that the
// grid never shows a value as another number (0.45 as 0, 61.89 as 62). A
// format the user chose with Edit > Number is theirs and is never replaced
// while the set is open; a format stored in a file is kept on opening only
// where it shows every value (earlier versions stored "0" for every column).
#include <cstdint>
#include <string>
#include <vector>

// The format of a column whose values no one gave decimals for: a new data
// set's columns, a column added in edit mode, a column the conversions work
// out, and the fit's computed columns. It shows every value as it is, to a
// Single's seven significant digits, whatever its size and however it
// changes (0.45, 61.89, 0.4523817, 1.234568E+07), as the status bar does.
inline constexpr char kGeneralColumnFormat[] = "General Number";

// Decimal places a fixed format may show; a value that needs more is shown
// in scientific form. Nine is beyond a Single's seven significant digits for
// any value of a sensible size, so nothing the user typed is hidden.
inline constexpr int32_t kMaxFixedDecimals = 9;

// The format showing `places` decimal places: "0", "0.0", "0.00", ... up to
// kMaxFixedDecimals (more are cut to that).
std::string FormatForDecimals(int32_t places);

// The decimal places a format shows after its decimal point ("0.000" 3,
// "#,0.00" 2, "0" 0); the named "Fixed" and "Standard" show 2.
int32_t DecimalsOfFormat(const std::string& format);

// A format that shows every token (decimal numbers as typed, "1.5e-3"
// among them) with all the decimals it was typed with: the most any token
// needs, or the scientific form when that is more than kMaxFixedDecimals.
std::string FormatForTypedValues(const std::vector<std::string>& tokens);

// True when `format` shows v as it is: its text reads back as v to a
// Single's seven significant digits.
bool ShowsAsItIs(float v, const std::string& format);

// The format an imported column is shown with: `wanted` (the decimals the
// file gives or the values were typed with) when it shows every value as it
// is; otherwise the fixed format with the fewest decimals beyond wanted's
// that does; otherwise the general format. Values the import changed (the
// catch a conversion overwrites with the index) are shown as they are too.
std::string FormatShowingValues(const std::string& wanted, const std::vector<float>& values);
