#pragma once
// Pixel geometry shared by the layouts of the graph windows.
#include <string>

namespace graphing {

struct PxPoint {
    double x = 0.0, y = 0.0;
};

struct PxLine {
    PxPoint a, b;
};

struct PxRect {
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    PxPoint Centre() const { return {(left + right) / 2.0, (top + bottom) / 2.0}; }
    bool Contains(PxPoint p, double slack = 0.0) const {
        return p.x >= left - slack && p.x <= right + slack && p.y >= top - slack &&
               p.y <= bottom + slack;
    }
};

struct TickMark {
    double pos = 0.0;  // x pixel on an x axis, y pixel on a y axis
    std::string label;
};

}  // namespace graphing
