#include "LineMinimum.h"

#include <algorithm>
#include <cmath>

namespace mivo::minimum {

namespace {
constexpr double kGold = 1.618033988749895;
constexpr double kC = 1.0 - 1.0 / kGold;  // the golden section's smaller part
// Steps of the search within the bracket at most: golden sections alone
// shrink a bracket 1E+30 times the tolerance in this many.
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
    // Brent's search on [end1, end2] about mid: a parabola through the three
    // lowest points where it steps well inside the bracket, else a golden
    // section of the larger part; it always keeps the lowest point met. A
    // floor that is smooth takes a few parabolic steps, one next to a cliff
    // of penalties falls back on golden sections.
    double a = std::min(end1.x, end2.x), b = std::max(end1.x, end2.x);
    LinePoint best = mid, second = mid, third = mid;  // x, w, v of Brent's method
    double move = 0.0, before = 0.0;                  // the last move and the one before
    for (int i = 0; i < kMaxGolden && b - a > how.tol; ++i) {
        const double m = (a + b) / 2.0;
        const double tol1 = how.tol / 4.0;
        double u = 0.0;
        bool parabolic = false;
        if (std::fabs(before) > tol1 && best.value < how.penalty && second.value < how.penalty &&
            third.value < how.penalty) {
            const double r = (best.x - second.x) * (best.value - third.value);
            double q = (best.x - third.x) * (best.value - second.value);
            double p = (best.x - third.x) * q - (best.x - second.x) * r;
            q = 2.0 * (q - r);
            if (q > 0.0) p = -p;
            q = std::fabs(q);
            // Inside the bracket and less than half the move before last.
            if (q != 0.0 && std::fabs(p) < std::fabs(0.5 * q * before) && p > q * (a - best.x) &&
                p < q * (b - best.x)) {
                before = move;
                move = p / q;
                u = best.x + move;
                if (u - a < 2.0 * tol1 || b - u < 2.0 * tol1) move = best.x < m ? tol1 : -tol1;
                parabolic = true;
            }
        }
        if (!parabolic) {
            before = best.x >= m ? a - best.x : b - best.x;
            move = kC * before;
        }
        u = best.x + (std::fabs(move) >= tol1 ? move : (move > 0.0 ? tol1 : -tol1));
        const LinePoint pu = at(u);
        if (pu.value < best.value) {
            (u >= best.x ? a : b) = best.x;
            third = second;
            second = best;
            best = pu;
        } else {
            (u < best.x ? a : b) = u;
            if (pu.value <= second.value || second.x == best.x) {
                third = second;
                second = pu;
            } else if (pu.value <= third.value || third.x == best.x || third.x == second.x) {
                third = pu;
            }
        }
    }
    return done(best);
}

}  // namespace mivo::minimum
