#pragma once
// Even grids sampled from known functions, filled as the models fill them:
// z(i, j) is f(x(i), y(j)).
#include <functional>

#include "Array1.h"
#include "ContourGrid.h"

namespace graphing_test {

struct SampledGrid {
    mivo::Array1<double> x, y;
    mivo::Array2<double> z;
};

inline SampledGrid Sample(double xLo, double xHi, int nX, double yLo, double yHi, int nY,
                          const std::function<double(double, double)>& f) {
    SampledGrid g;
    g.x.Resize(nX);
    g.y.Resize(nY);
    g.z.Resize(nX, nY);
    for (int i = 1; i <= nX; ++i) g.x(i) = xLo + (xHi - xLo) * (i - 1) / (nX - 1);
    for (int j = 1; j <= nY; ++j) g.y(j) = yLo + (yHi - yLo) * (j - 1) / (nY - 1);
    for (int i = 1; i <= nX; ++i)
        for (int j = 1; j <= nY; ++j) g.z(i, j) = f(g.x(i), g.y(j));
    return g;
}

inline graphing::ContourGrid SampleGrid(double xLo, double xHi, int nX, double yLo, double yHi,
                                        int nY, const std::function<double(double, double)>& f) {
    const SampledGrid s = Sample(xLo, xHi, nX, yLo, yHi, nY, f);
    return graphing::MakeContourGrid(s.x, s.y, s.z);
}

// Runs f and returns the number of the error it raised, 0 when none.
template <typename F>
int32_t ErrorNumberOf(F&& f) {
    try {
        f();
    } catch (const mivo::AppError& e) {
        return e.Number();
    }
    return 0;
}

}  // namespace graphing_test
