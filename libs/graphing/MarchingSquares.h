#pragma once
// Contour lines of an even grid at one level by marching squares: each cell
// is classed by which corners lie at or above the level, and the line crosses
// each edge whose corners differ at the point found by linear interpolation.
// A saddle cell (two opposite corners above, two below) is resolved by the
// mean of its four corners: when the mean is at or above the level the
// corners above are joined through the middle, otherwise those below are.
#include <cstdint>
#include <vector>

#include "ContourGrid.h"

namespace graphing {

struct Segment {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// Segments of the contour at level, in data coordinates. With a granularity
// g above 1 each cell is first split into g by g cells by bilinear
// interpolation of its corners (g is taken between 1 and kMaxGranularity).
// An edge crossing is computed the same way from both cells that share the
// edge, so the segments of a closed contour meet exactly.
std::vector<Segment> TraceContour(const ContourGrid& grid, double level, int32_t granularity = 1);

inline constexpr int32_t kMaxGranularity = 16;

}  // namespace graphing
