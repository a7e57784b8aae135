#pragma once
// The contour levels: n levels spaced evenly from the lowest grid value,
// step (zMax - zMin) / n, so the highest lies one step below zMax.
#include <cstdint>
#include <optional>
#include <vector>

#include "ContourGrid.h"

namespace graphing {

// The range the next drawing uses. Normally that of the grid; after a right
// click (raised) the lowest level of the previous drawing moves halfway
// towards the highest. Raised with no previous drawing, the grid's range is
// taken as the previous one.
ZRange NextLevelRange(const std::optional<ZRange>& previous, bool raised, const ContourGrid& g);

// zMin + (k - 1) * step for k = 1..n; none for n < 1.
std::vector<double> EvenLevels(const ZRange& r, int32_t n);

}  // namespace graphing
