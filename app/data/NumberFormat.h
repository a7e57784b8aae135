#pragma once
// Numbers shown with a display format, as the grid columns keep them: "0",
// "0.00", "#,0.00", "0.00E+" and the like.
//
// Placeholders: "0" a digit that is always shown, "#" a digit shown only
// when needed; "." the decimal point; "," between integer placeholders
// groups thousands, after the last one divides by 1000; "E+", "E-" (or
// "e+", "e-") switch to scientific notation, the placeholders after them
// setting the exponent's least number of digits ("E+" always signs the
// exponent, "E-" only a negative one); "%" multiplies by 100. Up to three
// sections separated by ";" serve positive, negative and zero values.
// Other characters, quoted text and characters after "\" are shown as they
// are, in front of or behind the digits. The named formats "General
// Number", "Fixed", "Standard", "Scientific" and "Percent" are understood;
// an empty format is the general conversion of the number's type.
//
// Rounding is half away from zero on the decimal value, so 0.125 with
// "0.00" shows 0.13.
//
// A Single shows the digits of its general conversion and never more than
// its seven significant digits, whatever places the pattern asks for:
// 94.036315 with "0.000000" shows 94.03632, not the binary fraction's
// 94.036316. A Double shows every place its pattern asks for.
#include <string>
#include <string_view>

std::string FormatNumber(float value, std::string_view format);
std::string FormatNumber(double value, std::string_view format);
