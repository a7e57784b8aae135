#include "ContourGrid.h"

#include <algorithm>

#include "Checked.h"

namespace graphing {

ContourGrid MakeContourGrid(const mivo::Array1<double>& x, const mivo::Array1<double>& y,
                            const mivo::Array2<double>& z) {
    ContourGrid g;
    g.nX = x.UBound();
    g.nY = y.UBound();
    g.x0 = mivo::Checked(x(1));
    g.y0 = mivo::Checked(y(1));
    g.dy = mivo::CheckedDiv(mivo::Checked(y(g.nY)) - g.y0, g.nY - 1);
    g.dx = mivo::CheckedDiv(mivo::Checked(x(g.nX)) - g.x0, g.nX - 1);
    g.z.Resize(g.nX, g.nY);
    for (int32_t i = 1; i <= g.nX; ++i)
        for (int32_t j = 1; j <= g.nY; ++j) g.z(i, j) = mivo::Checked(z(i, j));
    return g;
}

ZRange GridZRange(const ContourGrid& g) {
    if (g.Empty()) mivo::Raise(mivo::rt::SubscriptOutOfRange, "GridZRange");
    ZRange r{g.z(1, 1), g.z(1, 1)};
    for (int32_t i = 1; i <= g.nX; ++i)
        for (int32_t j = 1; j <= g.nY; ++j) {
            r.zMin = std::min(r.zMin, g.z(i, j));
            r.zMax = std::max(r.zMax, g.z(i, j));
        }
    return r;
}

}  // namespace graphing
