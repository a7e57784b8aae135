#pragma once
// What the line and floating-bar graph paints, in pixels of a client area of
// a given size.
#include <cstdint>
#include <string>
#include <vector>

#include "LFGraphData.h"
#include "PageGeometry.h"

namespace graphing {

struct LFPageLayout {
    double width = 0.0, height = 0.0;
    uint32_t pageRGB = 0xFFFFFF, borderRGB = 0, plotRGB = 0xFFFFFF;
    bool drawn = false;  // False: nothing below is set
    PxRect plot;
    std::vector<TickMark> xTicks, yTicks;

    struct Bar {
        size_t plot = 0;  // index of its floating-bar plot
        uint32_t rgb = 0;
        PxRect box;
    };
    std::vector<Bar> bars;
    std::vector<PxLine> verticalLines;  // one per floating-bar plot

    struct Line {
        uint32_t rgb = 0;
        // Runs of points between missing ones.
        std::vector<std::vector<PxPoint>> pieces;
    };
    std::vector<Line> lines;

    std::string title, xTitle, yTitle;
};

LFPageLayout LayoutLFPage(const LFGraphData& data, double width, double height);

// Decimals enough to tell ticks of this spacing apart.
int TickDecimals(double tick);

}  // namespace graphing
