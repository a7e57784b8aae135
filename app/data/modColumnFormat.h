#pragma once
// The display formats the imports give the columns they fill, so the grid
// shows each value as the file gave it (a column keeps "0", whole numbers,
// unless something sets another format).
#include <cstdint>
#include <string>
#include <vector>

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

// The format of a column worked out from others: the shortest text that
// gives the value back.
inline constexpr char kDerivedColumnFormat[] = "General Number";
