#pragma once
// The even grid of a contour plot. z(i, j) is the value at x(i), y(j): the
// orientation in which the models fill it, kept as it is.
#include <cstdint>

#include "Array1.h"

namespace graphing {

struct ContourGrid {
    int32_t nX = 0, nY = 0;
    double x0 = 0.0, y0 = 0.0, dx = 0.0, dy = 0.0;
    mivo::Array2<double> z;  // 1..nX by 1..nY

    bool Empty() const { return nX < 1 || nY < 1; }
    double X(int32_t i) const { return x0 + dx * (i - 1); }
    double Y(int32_t j) const { return y0 + dy * (j - 1); }
};

// Takes the grid from the axes' first and last values (the axes are taken as
// evenly spaced; only their ends are read) and z(i, j) for i = 1..nX,
// j = 1..nY, nX and nY being the upper bounds of x and y. Errors: an axis
// without its first element, or a z smaller than nX by nY, is 9; an axis of
// one point (a spacing of 0 / 0) is 6; a value that is not finite is 6.
ContourGrid MakeContourGrid(const mivo::Array1<double>& x, const mivo::Array1<double>& y,
                            const mivo::Array2<double>& z);

// The smallest and largest grid values.
struct ZRange {
    double zMin = 0.0, zMax = 0.0;
};
ZRange GridZRange(const ContourGrid& g);

}  // namespace graphing
