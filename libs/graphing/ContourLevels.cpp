#include "ContourLevels.h"

namespace graphing {

ZRange NextLevelRange(const std::optional<ZRange>& previous, bool raised, const ContourGrid& g) {
    if (!raised) return GridZRange(g);
    ZRange r = previous ? *previous : GridZRange(g);
    r.zMin = r.zMin / 2.0 + r.zMax / 2.0;  // halved first: no overflow near the limits
    return r;
}

std::vector<double> EvenLevels(const ZRange& r, int32_t n) {
    std::vector<double> levels;
    if (n < 1) return levels;
    const double step = r.zMax / n - r.zMin / n;
    levels.reserve(static_cast<size_t>(n));
    for (int32_t k = 1; k <= n; ++k) levels.push_back(r.zMin + (k - 1) * step);
    return levels;
}

}  // namespace graphing
