#include "LineClip.h"

#include <algorithm>
#include <cmath>

namespace graphing {

namespace {

enum class Edge { None, XMin, XMax, YMin, YMax };

// The range [t0, t1] of the segment still inside, and the edge that cut
// each end (None while the end is the segment's own).
struct Range {
    double t0 = 0.0, t1 = 1.0;
    Edge e0 = Edge::None, e1 = Edge::None;

    // One edge: p is the rate at which t moves the point towards its outer
    // side (−dx, dx, −dy or dy), q how far P1 lies inside it. False when
    // nothing of the segment is left.
    bool Narrow(double p, double q, Edge edge) {
        if (p == 0.0) return q >= 0.0;  // parallel to the edge: all in or all out
        const double t = q / p;
        if (p < 0.0) {  // entering across this edge
            if (t > t1) return false;
            if (t > t0) {
                t0 = t;
                e0 = edge;
            }
        } else {  // leaving across it
            if (t < t0) return false;
            if (t < t1) {
                t1 = t;
                e1 = edge;
            }
        }
        return true;
    }
};

}  // namespace

std::optional<Segment> ClipSegment(const Segment& s, const ClipBox& box) {
    const double dx = s.x2 - s.x1;
    const double dy = s.y2 - s.y1;
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        // Ends near the ends of the double range: halving is exact, and the
        // differences of the halves are finite.
        const auto half = ClipSegment({s.x1 / 2, s.y1 / 2, s.x2 / 2, s.y2 / 2},
                                      {box.xMin / 2, box.xMax / 2, box.yMin / 2, box.yMax / 2});
        if (!half) return std::nullopt;
        return Segment{half->x1 * 2, half->y1 * 2, half->x2 * 2, half->y2 * 2};
    }
    Range r;
    if (!r.Narrow(-dx, s.x1 - box.xMin, Edge::XMin) || !r.Narrow(dx, box.xMax - s.x1, Edge::XMax) ||
        !r.Narrow(-dy, s.y1 - box.yMin, Edge::YMin) || !r.Narrow(dy, box.yMax - s.y1, Edge::YMax))
        return std::nullopt;
    // A cut end lies on its edge exactly; its other coordinate can miss the
    // box by the last bit of the arithmetic and is put back into it, so
    // that nothing drawn leaves the box.
    auto cut = [&](double t, Edge e, double& x, double& y) {
        x = e == Edge::XMin   ? box.xMin
            : e == Edge::XMax ? box.xMax
                              : std::clamp(s.x1 + t * dx, box.xMin, box.xMax);
        y = e == Edge::YMin   ? box.yMin
            : e == Edge::YMax ? box.yMax
                              : std::clamp(s.y1 + t * dy, box.yMin, box.yMax);
    };
    Segment out = s;
    if (r.e0 != Edge::None) cut(r.t0, r.e0, out.x1, out.y1);
    if (r.e1 != Edge::None) cut(r.t1, r.e1, out.x2, out.y2);
    return out;
}

}  // namespace graphing
