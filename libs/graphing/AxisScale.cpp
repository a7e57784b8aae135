#include "AxisScale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "modMaths.h"

namespace graphing {

namespace {
constexpr int kLimitDecimals = 5;
constexpr int kTickDecimals = 2;
constexpr double kTicksPerRange = 10.0;
constexpr double kPlainLabelRange = 10.0;     // above this, whole-number labels
constexpr double kScientificAbove = 10000.0;  // |max| above this, scientific labels
constexpr int kMaxDecimals = 17;
// A spacing that would give more ticks than this falls back to a tenth of
// the range; the rounded tenth never gets near it, so it only guards.
constexpr double kMaxTicks = 1000.0;
// Slack for the last tick, which floating-point steps may put just past max.
constexpr double kLastTickSlack = 1e-9;
}  // namespace

double ZeroRangeHalfWidth(double v) {
    return std::max(1.0, std::fabs(v) / 10.0);
}

AxisScale ContourAxisScale(double dataMin, double dataMax) {
    AxisScale a;
    a.min = modMaths::RoundTo(std::min(dataMin, dataMax), kLimitDecimals);
    a.max = modMaths::RoundTo(std::max(dataMin, dataMax), kLimitDecimals);
    if (a.max == a.min) {
        const double h = ZeroRangeHalfWidth(a.min);
        a.min -= h;
        a.max += h;
    }
    const double r = a.max - a.min;
    a.tick = modMaths::RoundTo(r / kTicksPerRange, kTickDecimals);
    if (!(a.tick > 0.0) || r / a.tick > kMaxTicks) a.tick = r / kTicksPerRange;

    if (r > kPlainLabelRange) {
        a.decimals = 0;
    } else {
        double scaled = r;
        a.decimals = std::min(kMaxDecimals, std::abs(modMaths::OrderOfMagnitude(scaled)) + 1);
    }
    a.scientific = std::fabs(a.max) > kScientificAbove;
    if (a.scientific) a.decimals = 0;
    return a;
}

std::vector<double> AxisScale::Ticks() const {
    std::vector<double> t;
    if (!(tick > 0.0) || !(max >= min)) return t;
    const double n = std::floor((max - min) / tick + kLastTickSlack);
    if (!(n <= kMaxTicks)) return {min, max};
    for (int k = 0; k <= static_cast<int>(n); ++k) t.push_back(min + k * tick);
    return t;
}

std::string AxisScale::Label(double v) const {
    return FormatAxisNumber(v, decimals, scientific);
}

std::string FormatAxisNumber(double v, int decimals, bool scientific) {
    if (v == 0.0) v = 0.0;  // no "-0"
    char buf[64];
    const auto fmt = scientific ? std::chars_format::scientific : std::chars_format::fixed;
    auto res = std::to_chars(buf, buf + sizeof buf, v, fmt, std::clamp(decimals, 0, kMaxDecimals));
    if (res.ec != std::errc{}) return "?";
    std::string s(buf, res.ptr);
    if (scientific) {
        for (char& c : s)
            if (c == 'e') c = 'E';
    } else if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') {
        s.erase(0, 1);  // a tick a hair below zero would print as "-0.00"
    }
    return s;
}

}  // namespace graphing
