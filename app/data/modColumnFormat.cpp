/*
 * Chooses number formats for columns and tests them by formatting a value, reading the text back
 * and comparing the two. FormatForTypedValues works from typed text through DecimalsTyped, while
 * FormatShowingValues works from stored values and tries one candidate after another with
 * ShowsAsItIs. Both build their fixed formats with FormatForDecimals, and nothing is kept between
 * calls.
 */
#include "modColumnFormat.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "Convert.h"
#include "NumberFormat.h"

namespace {

// Seven significant digits: all a Single holds.
constexpr char kScientificFormat[] = "0.000000E+00";
// An exponent beyond any Single's; only bounds the arithmetic below.
constexpr long kExponentBound = 1000;

// The decimals a decimal token was typed with, counting an exponent:
// "0.450" 3, "1.5e-3" 4, "1.5e7" 0.
long DecimalsTyped(const std::string& token) {
    const size_t e = token.find_first_of("eE");
    // Without an exponent e is npos, and substr then takes the whole token.
    const std::string mantissa = token.substr(0, e);
    const size_t point = mantissa.find('.');
    long decimals = 0;
    if (point != std::string::npos)
        for (size_t i = point + 1; i < mantissa.size(); ++i)
            if (std::isdigit(static_cast<unsigned char>(mantissa[i]))) ++decimals;
    if (e != std::string::npos) {
        const long exponent = std::strtol(token.c_str() + e + 1, nullptr, 10);
        // A negative exponent adds decimals: "1.5e-3" gives 1 - (-3) = 4. strtol stops at the
        // limits of a long for a huge exponent, and subtracting that unclamped could overflow.
        decimals -= std::clamp(exponent, -kExponentBound, kExponentBound);
    }
    return std::max(decimals, 0L);
}

// v with seven significant digits, as a Single is written for the user.
std::string SevenDigits(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7G", v);
    const std::string s = buf;
    // Negative zero prints as "-0" and must compare equal to zero.
    return s == "-0" ? "0" : s;
}

}  // namespace

std::string FormatForDecimals(int32_t places) {
    const int32_t n = std::clamp(places, 0, kMaxFixedDecimals);
    return n == 0 ? "0" : "0." + std::string(static_cast<size_t>(n), '0');
}

int32_t DecimalsOfFormat(const std::string& format) {
    if (mivo::EqualsNoCase(format, "Fixed") || mivo::EqualsNoCase(format, "Standard")) return 2;
    // Only the section before the first semicolon counts.
    const std::string first = format.substr(0, format.find(';'));
    const size_t point = first.find('.');
    if (point == std::string::npos) return 0;
    int32_t n = 0;
    // Optional places count too, and the first other character ends the run: "0.0##" gives 3 and
    // "0.000000E+00" gives 6.
    for (size_t i = point + 1; i < first.size() && (first[i] == '0' || first[i] == '#'); ++i) ++n;
    return n;
}

std::string FormatForTypedValues(const std::vector<std::string>& tokens) {
    long most = 0;
    for (const std::string& t : tokens) most = std::max(most, DecimalsTyped(t));
    if (most > kMaxFixedDecimals) return kScientificFormat;
    return FormatForDecimals(static_cast<int32_t>(most));
}

bool ShowsAsItIs(float v, const std::string& format) {
    std::string shown = FormatNumber(v, format);
    // Thousands separators are no part of the number.
    std::erase(shown, ',');
    const std::optional<double> back = mivo::ParseNumber(shown);
    // Comparing at seven digits hides the Single's binary error: 0.45 is stored as about
    // 0.44999999, yet both sides become "0.45". Under "0" the text reads back as 0 and fails.
    return back && SevenDigits(*back) == SevenDigits(static_cast<double>(v));
}

std::string FormatShowingValues(const std::string& wanted, const std::vector<float>& values) {
    auto showsAll = [&values](const std::string& format) {
        return std::all_of(values.begin(), values.end(),
                           [&format](float v) { return ShowsAsItIs(v, format); });
    };
    // With no values this holds at once, so an empty column keeps the wanted format.
    if (showsAll(wanted)) return wanted;
    // For 0.45 and 61.89 with "0" wanted, "0.0" fails and "0.00" is returned.
    for (int32_t d = DecimalsOfFormat(wanted) + 1; d <= kMaxFixedDecimals; ++d)
        if (showsAll(FormatForDecimals(d))) return FormatForDecimals(d);
    return kGeneralColumnFormat;
}
