#include "NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Convert.h"

namespace {

// A non-negative number as decimal digits: value = 0.d1d2d3... x 10^point.
struct Decimal {
    std::string digits;  // no leading zeros, "" for zero
    int point = 0;
};

// Every digit a Double holds, for the Double road: its fixed formats show
// the value as exactly as they ask.
constexpr int kAllDigits = 18;

// v rounded to `significant` digits.
Decimal ToDecimal(double v, int significant) {
    Decimal d;
    if (v == 0.0) return d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, v);  // d.ddd...e±x
    const std::string s(buf);
    const size_t e = s.find('e');
    d.digits = s.substr(0, 1) + s.substr(2, e - 2);
    d.point = std::stoi(s.substr(e + 1)) + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Adds one to a string of decimal digits; true when it grew a digit.
bool Increment(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

// The integer digits and exactly `decimals` fraction digits of d, rounded
// half away from zero. The integer part is "" when it is zero.
void Fixed(const Decimal& d, int decimals, std::string& whole, std::string& fraction) {
    // Place k of the result (from 0) stands for 10^(intPlaces - 1 - k), which
    // is digit j = point - intPlaces + 1 + k of d (from 1).
    const int intPlaces = d.point > 0 ? d.point : 0;
    const int size = static_cast<int>(d.digits.size());
    auto digitAt = [&](int j) {
        return j >= 1 && j <= size ? d.digits[static_cast<size_t>(j - 1)] : '0';
    };
    std::string places;
    for (int k = 0; k < intPlaces + decimals; ++k) places += digitAt(d.point - intPlaces + 1 + k);
    int wholeSize = intPlaces;
    if (digitAt(d.point + decimals + 1) >= '5' && Increment(places)) ++wholeSize;
    whole = places.substr(0, static_cast<size_t>(wholeSize));
    fraction = places.substr(static_cast<size_t>(wholeSize));
    size_t first = 0;
    while (first < whole.size() && whole[first] == '0') ++first;
    whole.erase(0, first);
}

std::string Grouped(const std::string& whole) {
    std::string out;
    const size_t n = whole.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    return out;
}

// One section of a format, taken apart.
struct Pattern {
    std::string prefix, suffix;  // literal text in front of and behind the digits
    int intZeros = 0, intPlaces = 0;
    int fracZeros = 0, fracPlaces = 0;
    bool point = false;
    bool thousands = false;
    int scaling = 0;  // each "," after the last integer placeholder divides by 1000
    bool percent = false;
    bool scientific = false;
    bool expPlus = false;
    int expZeros = 0;
    bool anyDigit = false;
};

Pattern Parse(std::string_view f) {
    Pattern p;
    enum { Int, Frac, Exp } part = Int;
    int pendingCommas = 0;  // commas after the last integer placeholder so far
    std::string literal;
    auto flushLiteral = [&] {
        if (literal.empty()) return;
        (p.anyDigit ? p.suffix : p.prefix) += literal;
        literal.clear();
    };
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (c == '"') {
            const size_t end = f.find('"', i + 1);
            literal += f.substr(i + 1, (end == std::string_view::npos ? f.size() : end) - i - 1);
            i = end == std::string_view::npos ? f.size() : end;
        } else if (c == '\\') {
            if (i + 1 < f.size()) literal += f[++i];
        } else if (c == '0' || c == '#') {
            if (p.anyDigit && !literal.empty() && part != Exp) {
                // Text between placeholders goes behind the digits.
                p.suffix += literal;
                literal.clear();
            }
            flushLiteral();
            p.anyDigit = true;
            if (part == Int) {
                if (pendingCommas > 0) p.thousands = true;
                pendingCommas = 0;
                ++p.intPlaces;
                if (c == '0') ++p.intZeros;
            } else if (part == Frac) {
                ++p.fracPlaces;
                if (c == '0') ++p.fracZeros;
            } else if (c == '0') {
                ++p.expZeros;
            }
        } else if (c == '.' && part == Int) {
            p.point = true;
            p.scaling += pendingCommas;
            pendingCommas = 0;
            part = Frac;
        } else if (c == ',' && part == Int && p.anyDigit) {
            ++pendingCommas;
        } else if ((c == 'E' || c == 'e') && part != Exp && p.anyDigit && i + 1 < f.size() &&
                   (f[i + 1] == '+' || f[i + 1] == '-')) {
            p.scaling += pendingCommas;
            pendingCommas = 0;
            p.scientific = true;
            p.expPlus = f[i + 1] == '+';
            ++i;
            part = Exp;
        } else {
            if (c == '%') p.percent = true;
            literal += c;
        }
    }
    p.scaling += pendingCommas;
    flushLiteral();
    return p;
}

// `significant` digits of the value are shown at most: decimal places
// past them would be the binary fraction's noise (94.036316 for a Single
// typed as 94.036315), so a pattern asking for more shows fewer.
std::string Render(double v, const Pattern& p, bool withSign, int significant) {
    if (p.percent) v *= 100.0;
    for (int i = 0; i < p.scaling; ++i) v /= 1000.0;
    const bool negative = v < 0.0;
    Decimal d = ToDecimal(std::fabs(v), significant);
    const int intDigits = p.intPlaces > 0 ? p.intPlaces : 1;
    int fracPlaces = p.fracPlaces;
    int fracZeros = p.fracZeros;
    if (significant < kAllDigits && !d.digits.empty()) {
        const int room = std::max(0, significant - (p.scientific ? intDigits : d.point));
        fracPlaces = std::min(fracPlaces, room);
        fracZeros = std::min(fracZeros, room);
    }
    // A point with every place cut away would end the number.
    const bool point = p.point && (fracPlaces > 0 || p.fracPlaces == 0);
    std::string whole, fraction, exponent;
    if (p.scientific) {
        int exp10 = 0;
        if (!d.digits.empty()) {
            exp10 = d.point - intDigits;
            d.point = intDigits;
        }
        Fixed(d, fracPlaces, whole, fraction);
        if (static_cast<int>(whole.size()) > intDigits) {  // 9.99 rounded up to 10.0
            fraction.insert(0, whole.substr(static_cast<size_t>(intDigits)));
            whole.resize(static_cast<size_t>(intDigits));
            fraction.resize(static_cast<size_t>(fracPlaces));
            ++exp10;
        }
        std::string e = std::to_string(std::abs(exp10));
        const int expDigits = p.expZeros > 0 ? p.expZeros : 1;
        if (static_cast<int>(e.size()) < expDigits)
            e.insert(0, static_cast<size_t>(expDigits) - e.size(), '0');
        exponent = std::string("E") + (exp10 < 0 ? "-" : (p.expPlus ? "+" : "")) + e;
    } else {
        Fixed(d, fracPlaces, whole, fraction);
    }
    while (static_cast<int>(fraction.size()) > fracZeros && !fraction.empty() &&
           fraction.back() == '0')
        fraction.pop_back();
    const bool zero = whole.find_first_not_of('0') == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
    if (static_cast<int>(whole.size()) < p.intZeros)
        whole.insert(0, static_cast<size_t>(p.intZeros) - whole.size(), '0');
    if (p.thousands) whole = Grouped(whole);
    std::string out;
    if (withSign && negative && !zero) out += '-';
    out += p.prefix;
    if (p.anyDigit) {
        out += whole;
        if (point) out += '.';
        out += fraction;
        out += exponent;
    }
    out += p.suffix;
    return out;
}

std::vector<std::string_view> Sections(std::string_view f) {
    std::vector<std::string_view> out;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '"')
            quoted = !quoted;
        else if (f[i] == '\\')
            ++i;
        else if (f[i] == ';' && !quoted) {
            out.push_back(f.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(f.substr(start));
    return out;
}

std::string_view Named(std::string_view f) {
    if (mivo::EqualsNoCase(f, "Fixed")) return "0.00";
    if (mivo::EqualsNoCase(f, "Standard")) return "#,##0.00";
    if (mivo::EqualsNoCase(f, "Scientific")) return "0.00E+00";
    if (mivo::EqualsNoCase(f, "Percent")) return "0.00%";
    return f;
}

bool IsGeneral(std::string_view f) {
    return f.empty() || mivo::EqualsNoCase(f, "General Number");
}

std::string Formatted(double value, std::string_view format, int significant) {
    const std::vector<std::string_view> s = Sections(Named(format));
    if (s.size() >= 3 && value == 0.0 && !s[2].empty())
        return Render(0.0, Parse(s[2]), false, significant);
    if (s.size() >= 2 && value < 0.0 && !s[1].empty())
        return Render(-value, Parse(s[1]), false, significant);
    return Render(value, Parse(s[0]), true, significant);
}

}  // namespace

std::string FormatNumber(float value, std::string_view format) {
    // The digits of the general conversion, whatever the pattern.
    if (IsGeneral(format)) return mivo::SingleText(value);
    return Formatted(static_cast<double>(value), format, mivo::kSingleDigits);
}

std::string FormatNumber(double value, std::string_view format) {
    if (IsGeneral(format)) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.15G", value);
        std::string s = buf;
        return s == "-0" ? "0" : s;
    }
    return Formatted(value, format, kAllDigits);
}
