#pragma once
// The minimum of a function of one variable from a point: a downhill walk
// with growing steps until the function rises again, then Brent's search
// (Brent 1973: parabolic steps, golden sections where they fail) within
// that bracket. A value the function rejects (a penalty) is
// only a high value: the search never leaves the lowest point it has met,
// so a minimum next to a cliff of penalties is found from either side.
#include <functional>

namespace mivo::minimum {

struct LinePoint {
    double x = 0.0;
    double value = 0.0;
};

struct LineSearch {
    // The first step of the walk; it grows by the golden ratio.
    double step = 1e-3;
    // The search ends when the bracket is narrower than this.
    double tol = 1e-7;
    // At most this many steps of the walk: a function still falling then
    // is left at the lowest point met.
    int maxWalk = 60;
    // Values at or above this are penalties: a start there walks up in x
    // until the function takes a value.
    double penalty = 1e20;
};

// From x0, whose value is f0, the lowest point found; evaluations counts
// the calls of f when given.
LinePoint LineMinimum(const std::function<double(double)>& f, double x0, double f0,
                      const LineSearch& how, int* evaluations = nullptr);

}  // namespace mivo::minimum
