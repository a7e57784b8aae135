#include "LineMinimum.h"

#include <cmath>

namespace mivo::minimum {

namespace {
constexpr double kGold = 1.618033988749895;
constexpr double kR = 0.618033988749895;  // 1 / kGold
constexpr double kC = 1.0 - kR;
// Golden-section steps at most: a bracket 1E+30 times the tolerance.
constexpr int kMaxGolden = 150;
}  // namespace

LinePoint LineMinimum(const std::function<double(double)>& f, double x0, double f0,
                      const LineSearch& how, int* evaluations) {
    int calls = 0;
    auto at = [&](double x) {
        ++calls;
        return LinePoint{x, f(x)};
    };
    auto done = [&](const LinePoint& p) {
        if (evaluations) *evaluations = calls;
        return p;
    };
    // A bracket: mid lies between the ends and no end is lower than mid.
    LinePoint end1, mid{x0, f0}, end2;
    double step = how.step;
    double dir = 1.0;
    if (f0 >= how.penalty) {
        // Up from a rejected start until the function takes a value.
        LinePoint last = mid, next = at(x0 + step);
        for (int i = 0; next.value >= how.penalty; ++i) {
            if (i == how.maxWalk) return done(mid);
            last = next;
            step *= kGold;
            next = at(last.x + step);
        }
        end1 = last;
        mid = next;
    } else {
        const LinePoint up = at(x0 + step);
        if (up.value < mid.value) {
            end1 = mid;
            mid = up;
        } else {
            const LinePoint down = at(x0 - step);
            if (down.value < mid.value) {
                end1 = up;
                mid = down;
                dir = -1.0;
            } else {
                end1 = down;
                end2 = up;
                step = 0.0;  // bracketed about the start
            }
        }
    }
    // Downhill with growing steps until the function rises again.
    for (int i = 0; step > 0.0; ++i) {
        if (i == how.maxWalk) return done(mid);
        step *= kGold;
        const LinePoint next = at(mid.x + dir * step);
        if (next.value < mid.value) {
            end1 = mid;
            mid = next;
        } else {
            end2 = next;
            break;
        }
    }
    // Golden section on [end1, end2] about mid, always keeping the lowest.
    double x0g = end1.x, x3 = end2.x, x1, x2;
    double f1, f2;
    if (std::fabs(x3 - mid.x) > std::fabs(mid.x - x0g)) {
        x1 = mid.x;
        f1 = mid.value;
        x2 = mid.x + kC * (x3 - mid.x);
        f2 = at(x2).value;
    } else {
        x2 = mid.x;
        f2 = mid.value;
        x1 = mid.x - kC * (mid.x - x0g);
        f1 = at(x1).value;
    }
    for (int i = 0; i < kMaxGolden && std::fabs(x3 - x0g) > how.tol; ++i) {
        if (f2 < f1) {
            x0g = x1;
            x1 = x2;
            f1 = f2;
            x2 = kR * x2 + kC * x3;
            f2 = at(x2).value;
        } else {
            x3 = x2;
            x2 = x1;
            f2 = f1;
            x1 = kR * x1 + kC * x0g;
            f1 = at(x1).value;
        }
    }
    return done(f1 <= f2 ? LinePoint{x1, f1} : LinePoint{x2, f2});
}

}  // namespace mivo::minimum
