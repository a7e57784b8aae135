#pragma once
// Cutting a line segment to an axis-aligned rectangle, after Liang and
// Barsky (1984): the segment is P(t) = P1 + t (P2 - P1), 0 <= t <= 1, and
// each of the four edges narrows the range of t that lies on its inner side.
#include <optional>

#include "MarchingSquares.h"

namespace graphing {

struct ClipBox {
    double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
    // On the edge counts as inside.
    bool Contains(double x, double y) const {
        return x >= xMin && x <= xMax && y >= yMin && y <= yMax;
    }
};

// The part of s inside box, its ends in the order of s's; nothing when no
// point of s lies in the box (touching an edge or a corner is lying in it).
// An end inside the box comes back exactly; a cut end lies on the edge it
// crosses. Coordinates must be finite; the box must have xMin <= xMax and
// yMin <= yMax.
std::optional<Segment> ClipSegment(const Segment& s, const ClipBox& box);

}  // namespace graphing
