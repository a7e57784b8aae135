#include "Convert.h"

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
    if (!std::isfinite(x)) Raise(rt::Overflow, "");
    // nearbyint uses the current rounding mode, which is round-to-nearest-even.
    return std::nearbyint(x);
}

template <typename T>
T ToInteger(double x) {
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

std::optional<double> ParseNumber(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    if (b == e) return std::nullopt;
    std::string_view s = text.substr(b, e - b);
    // Only plain decimal forms: sign, digits, point, exponent. This refuses
    // "inf", "nan", hex and anything locale-dependent.
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t ed = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++ed;
        if (ed == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    // from_chars does not take a leading '+'.
    std::string_view num = s[0] == '+' ? s.substr(1) : s;
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
    if (ec != std::errc() || ptr != num.data() + num.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double CDbl(std::string_view text) {
    auto v = ParseNumber(text);
    if (!v) Raise(rt::TypeMismatch, "");
    return *v;
}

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
    if (s == "-0") s = "0";
    return s;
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
