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
// Share of a spacing by which the last tick may lie past max and still be
// max's own: the spacing is rounded to 2 decimals and the grid's end is
// reached in Single steps, so the last step may overshoot max a little
// (1e5 to 9999999.875 in steps of 989999.99). Such a tick is drawn at max.
constexpr double kEndTickSlack = 1e-3;
// A label reads as its tick's value when the number it shows lies within
// this share of a spacing of the tick: under a pixel for any spacing a
// window gives, and far below the half spacing that would name a
// neighbour (0.05 shown as 0.1 on ticks 0.15 apart).
constexpr double kLabelReadTolerance = 1e-3;
// The spacings where the rounded tenth misses the end: 1, 2 and 5 times a
// power of ten, giving from kFewestNiceTicks to kMostNiceTicks steps over
// the range (one of them always does: between two powers of ten the steps
// of 2 or of 5 fall in that band).
constexpr double kNiceMantissas[] = {1.0, 2.0, 5.0};
constexpr double kFewestNiceTicks = 5.0;
constexpr double kMostNiceTicks = 20.0;

// Whether v is a whole number of steps from `from`, to the end-tick slack.
bool OnTick(double v, double from, double step) {
    const double n = (v - from) / step;
    return std::fabs(n - std::round(n)) <= kEndTickSlack;
}

// A spacing of 1, 2 or 5 times a power of ten with 5 to 20 steps over the
// range: first one of whose multiples max is, then min, then the one
// nearest to ten steps.
double NiceSpacing(double min, double max) {
    const double r = max - min;
    const double decade = std::pow(10.0, std::floor(std::log10(r / kTicksPerRange)));
    double best = 0.0;
    int bestRank = -1;
    double bestMiss = 0.0;
    for (double scale : {decade, decade * 10.0}) {
        for (double m : kNiceMantissas) {
            const double s = m * scale;
            const double steps = r / s;
            if (steps < kFewestNiceTicks || steps > kMostNiceTicks) continue;
            const int rank = (OnTick(max, 0.0, s) ? 2 : 0) + (OnTick(min, 0.0, s) ? 1 : 0);
            const double miss = std::fabs(steps - kTicksPerRange);
            if (rank > bestRank || (rank == bestRank && miss < bestMiss)) {
                best = s;
                bestRank = rank;
                bestMiss = miss;
            }
        }
    }
    return best;
}

// The fewest decimals, from `fewest` on, with which every tick's label
// reads as its value.
int ReadableDecimals(const AxisScale& a, int fewest) {
    const std::vector<double> ticks = a.Ticks();
    auto readable = [&](int decimals) {
        return std::all_of(ticks.begin(), ticks.end(), [&](double t) {
            const std::string s = FormatAxisNumber(t, decimals, a.scientific);
            double back = 0.0;
            const auto res = std::from_chars(s.data(), s.data() + s.size(), back);
            return res.ec == std::errc{} && std::fabs(back - t) <= kLabelReadTolerance * a.tick;
        });
    };
    for (int d = std::max(fewest, 0); d < kMaxDecimals; ++d)
        if (readable(d)) return d;
    return kMaxDecimals;
}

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
    if (!OnTick(a.max, a.min, a.tick)) {
        const double s = NiceSpacing(a.min, a.max);
        if (s > 0.0) {
            a.tick = s;
            a.first = std::max(a.min, std::ceil(a.min / s - kEndTickSlack) * s);
        }
    }

    if (r > kPlainLabelRange) {
        a.decimals = 0;
    } else {
        double scaled = r;
        a.decimals = std::min(kMaxDecimals, std::abs(modMaths::OrderOfMagnitude(scaled)) + 1);
    }
    a.scientific = std::fabs(a.max) > kScientificAbove;
    if (a.scientific) a.decimals = 0;
    // More where those would show a tick as another number (0.05 as 0.1,
    // 1.09E+06 as 1E+06).
    a.decimals = ReadableDecimals(a, a.decimals);
    return a;
}

std::vector<double> AxisScale::Ticks() const {
    std::vector<double> t;
    const double from = first.value_or(min);
    if (!(tick > 0.0) || !(max >= from)) return t;
    const double n = std::floor((max - from) / tick + kEndTickSlack);
    if (!(n <= kMaxTicks)) return {min, max};
    for (int k = 0; k <= static_cast<int>(n); ++k) t.push_back(std::min(from + k * tick, max));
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
