/*
 * Converts numbers to narrower types and to text, and text back to numbers; the narrowing
 * conversions raise when a value does not fit. Number text passes through ReadDecimalForm, which
 * checks its shape, before from_chars computes the value, and Val first cuts a plain number out of
 * looser text and hands it to the same path. ShownNumber pairs a value with its displayed text so
 * that an unedited field gives back the exact value. The rest are small byte-wise string helpers.
 */
#include "Convert.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "AppError.h"
#include "Checked.h"

namespace mivo {

namespace {

double RoundHalfEven(double x) {
    // NaN has to be stopped here: it would pass both comparisons in ToInteger and reach the cast.
    if (!std::isfinite(x)) Raise(rt::Overflow, "");
    // nearbyint uses the current rounding mode, which is round-to-nearest-even.
    return std::nearbyint(x);
}

template <typename T>
T ToInteger(double x) {
    // Rounding comes before the range check: CInt(32767.4) gives 32767, while 32767.5 rounds to
    // 32768 and overflows. Ties go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
    const double r = RoundHalfEven(x);
    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max()))
        Raise(rt::Overflow, "");
    return static_cast<T>(r);
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

int16_t CInt(double x) {
    return ToInteger<int16_t>(x);
}
int32_t CLng(double x) {
    return ToInteger<int32_t>(x);
}
uint8_t CByte(double x) {
    return ToInteger<uint8_t>(x);
}

float CSng(double x) {
    return CheckedSingle(x);
}

namespace {

// A text in the plain decimal form, apart from its size: sign, digits, at
// most one point, an exponent; spaces around it.
struct DecimalForm {
    std::string_view number;  // without the spaces and a leading '+'
    int64_t lead = 0;         // the power of ten of the first nonzero digit
    bool zero = true;         // every digit is 0
};

std::optional<DecimalForm> ReadDecimalForm(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    if (b == e) return std::nullopt;
    std::string_view s = text.substr(b, e - b);
    // Only plain decimal forms: sign, digits, point, exponent. This refuses
    // "inf", "nan", hex and anything locale-dependent.
    DecimalForm f;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    size_t digits = 0;
    // Digits before the point from the first nonzero one, and the zeros
    // after the point before the first nonzero digit when none came before.
    int64_t wholeDigits = 0, fractionZeros = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        if (s[i] != '0') f.zero = false;
        if (!f.zero) ++wholeDigits;
        ++i, ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            if (s[i] != '0') f.zero = false;
            if (f.zero) ++fractionZeros;
            ++i, ++digits;
        }
    }
    if (digits == 0) return std::nullopt;
    // Held at a size no text's digits can make up for, so it cannot overflow.
    constexpr int64_t kExponentCap = 1'000'000'000'000'000;
    int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        const bool negative = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t ed = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            // Clamped after each digit, so the product stays near 10^16 at most, well inside
            // int64_t, while the loop still consumes every digit.
            exponent = std::min(exponent * 10 + (s[i] - '0'), kExponentCap);
            ++i, ++ed;
        }
        if (ed == 0) return std::nullopt;
        if (negative) exponent = -exponent;
    }
    if (i != s.size()) return std::nullopt;
    // "120" leads at 10^2, "0.05" at 10^-2.
    f.lead = exponent + (wholeDigits > 0 ? wholeDigits - 1 : -fractionZeros - 1);
    // from_chars does not take a leading '+'.
    f.number = s[0] == '+' ? s.substr(1) : s;
    return f;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
    const std::optional<DecimalForm> f = ReadDecimalForm(text);
    if (!f) return std::nullopt;
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(f->number.data(), f->number.data() + f->number.size(), v);
    // from_chars reports an out-of-range value through ec, so "1e400" and "1e-400" both come back
    // empty; NumberBeyondDouble tells the two apart.
    if (ec != std::errc() || ptr != f->number.data() + f->number.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

BeyondDouble NumberBeyondDouble(std::string_view text) {
    const std::optional<DecimalForm> f = ReadDecimalForm(text);
    if (!f || f->zero || ParseNumber(text)) return BeyondDouble::None;
    // Out of range for a Double is beyond 10^308 or below 10^-308.
    return f->lead > 0 ? BeyondDouble::TooLarge : BeyondDouble::TooSmall;
}

double CDbl(std::string_view text) {
    auto v = ParseNumber(text);
    if (!v) Raise(rt::TypeMismatch, "");
    return *v;
}

// Reads the longest numeric start and ignores the rest, where CDbl would raise. Blanks between
// digits are skipped, so "1 234.5 kg" gives 1234.5, and a start without a digit gives 0.
double Val(std::string_view text) {
    std::string buf;
    size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    };
    skip();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) buf += text[i++];
    bool point = false, any = false;
    while (i < text.size()) {
        char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            buf += c;
            any = true;
        } else if (c == '.' && !point) {
            buf += c;
            point = true;
        } else if (c != ' ' && c != '\t') {
            break;
        }
        ++i;
    }
    if (!any) return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        // D marks an exponent as E does and is rewritten as e for the parser: "1D3" is 1000.
        // Without a digit after it the exponent is dropped, so "2e" is 2.
        std::string exp = "e";
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exp += text[j++];
        size_t start = exp.size();
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            exp += text[j++];
        if (exp.size() > start) buf += exp;
    }
    auto v = ParseNumber(buf);
    if (!v) Raise(rt::Overflow, "");
    return *v;
}

std::string NumText(double x) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, x);
    (void)ec;
    return std::string(buf, p);
}

// Separate from the double form because the shortest text that reads back equal depends on the
// type: 0.1f gives "0.1", but widened to double it would give 0.10000000149011612.
std::string NumText(float x) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, x);
    (void)ec;
    return std::string(buf, p);
}

std::string SingleText(float x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*G", kSingleDigits, static_cast<double>(x));
    std::string s = buf;
    // %G writes negative zero with its sign, which is dropped so that both zeros show alike.
    if (s == "-0") s = "0";
    return s;
}

// The size test keeps the cast to float in range; infinities, NaN and larger values get the full
// double text.
ShownNumber::ShownNumber(double value)
    : value_(value),
      text_(std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max()
                ? SingleText(static_cast<float>(value))
                : NumText(value)) {}

std::optional<double> ShownNumber::Read(const std::string& typed) const {
    // The shown text may have lost digits, so an unchanged text returns the stored value and is
    // not parsed again: 1e-60 shows as "0" but reads back as 1e-60. Other text is parsed and may
    // yield nothing.
    if (typed == text_) return value_;
    return ParseNumber(typed);
}

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return std::string(s.substr(b, e - b));
}

std::string RTrim(std::string_view s) {
    size_t e = s.size();
    while (e > 0 && s[e - 1] == ' ') --e;
    return std::string(s.substr(0, e));
}

std::string UCase(std::string_view s) {
    std::string r(s);
    // toupper is undefined for negative values other than EOF, which plain char may hold for bytes
    // above 0x7F, hence the cast.
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace mivo
