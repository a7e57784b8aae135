#include "MarchingSquares.h"

#include <algorithm>
#include <array>

namespace graphing {

namespace {

struct Pt {
    double x, y;
};

// Corners of a cell, counter-clockwise from the lower left; edge k runs
// between corner k and corner k + 1 (mod 4).
struct Cell {
    std::array<double, 4> v;  // values
    std::array<Pt, 4> p;      // positions
};

// The crossing on edge k, always interpolated from the corner with the
// smaller grid index so that both neighbouring cells find the same point.
Pt Crossing(const Cell& c, int edge, double level) {
    // Edges 0 (bottom) and 1 (right) run in grid order; 2 (top) and 3 (left)
    // run against it, so they are taken from their other end.
    int a = edge;
    int b = (edge + 1) % 4;
    if (edge >= 2) std::swap(a, b);
    const double t = (level - c.v[a]) / (c.v[b] - c.v[a]);
    return {c.p[a].x + t * (c.p[b].x - c.p[a].x), c.p[a].y + t * (c.p[b].y - c.p[a].y)};
}

void AddSegment(std::vector<Segment>& out, Pt a, Pt b) {
    if (a.x == b.x && a.y == b.y) return;  // a corner exactly on the level
    out.push_back({a.x, a.y, b.x, b.y});
}

void TraceCell(const Cell& c, double level, std::vector<Segment>& out) {
    std::array<bool, 4> above{};
    for (int k = 0; k < 4; ++k) above[k] = c.v[k] >= level;
    std::array<int, 4> crossed{};
    int n = 0;
    for (int e = 0; e < 4; ++e)
        if (above[e] != above[(e + 1) % 4]) crossed[n++] = e;
    if (n == 2) {
        AddSegment(out, Crossing(c, crossed[0], level), Crossing(c, crossed[1], level));
        return;
    }
    if (n != 4) return;
    // Saddle: cut off each corner that is on the other side from the middle.
    const double mean = (c.v[0] + c.v[1] + c.v[2] + c.v[3]) / 4.0;
    const bool middleAbove = mean >= level;
    for (int k = 0; k < 4; ++k) {
        if (above[k] == middleAbove) continue;
        const int before = (k + 3) % 4;  // the edge ending at corner k
        AddSegment(out, Crossing(c, before, level), Crossing(c, k, level));
    }
}

}  // namespace

std::vector<Segment> TraceContour(const ContourGrid& g, double level, int32_t granularity) {
    std::vector<Segment> out;
    if (g.nX < 2 || g.nY < 2) return out;
    const int32_t gr = std::clamp(granularity, 1, kMaxGranularity);
    // Positions of sub-nodes from their global index, so shared edges agree.
    auto sx = [&](int64_t K) { return g.x0 + g.dx * (static_cast<double>(K) / gr); };
    auto sy = [&](int64_t M) { return g.y0 + g.dy * (static_cast<double>(M) / gr); };
    for (int32_t i = 1; i < g.nX; ++i) {
        for (int32_t j = 1; j < g.nY; ++j) {
            const double a = g.z(i, j), b = g.z(i + 1, j), c = g.z(i + 1, j + 1), d = g.z(i, j + 1);
            auto value = [&](int p, int q) {
                const double u = static_cast<double>(p) / gr, v = static_cast<double>(q) / gr;
                return (1.0 - v) * ((1.0 - u) * a + u * b) + v * ((1.0 - u) * d + u * c);
            };
            for (int p = 0; p < gr; ++p) {
                for (int q = 0; q < gr; ++q) {
                    const int64_t K = static_cast<int64_t>(i - 1) * gr + p;
                    const int64_t M = static_cast<int64_t>(j - 1) * gr + q;
                    Cell cell;
                    cell.v = {value(p, q), value(p + 1, q), value(p + 1, q + 1), value(p, q + 1)};
                    cell.p = {Pt{sx(K), sy(M)}, Pt{sx(K + 1), sy(M)}, Pt{sx(K + 1), sy(M + 1)},
                              Pt{sx(K), sy(M + 1)}};
                    TraceCell(cell, level, out);
                }
            }
        }
    }
    return out;
}

}  // namespace graphing
