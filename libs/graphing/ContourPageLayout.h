#pragma once
// What a contour window paints, in pixels of a client area of a given size:
// the window draws exactly this, and tests read it instead of pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "ContourPlotData.h"
#include "PageGeometry.h"

namespace graphing {

struct ContourPageLayout {
    double width = 0.0, height = 0.0;
    uint32_t pageRGB = 0xFFFFFF;
    bool drawn = false;  // False: an empty page, nothing below is set
    PxRect plot;
    uint32_t plotRGB = 0xFFFFFF;
    std::vector<TickMark> xTicks, yTicks;
    bool gridLines = false;

    struct Contour {
        double level = 0.0;
        uint32_t rgb = 0;
        std::vector<PxLine> lines;
    };
    std::vector<Contour> contours;

    struct Label {
        PxPoint at;
        std::string text;
        uint32_t rgb = 0;
    };
    std::vector<Label> contourLabels;

    struct Path {
        uint32_t rgb = 0;
        GrPenStyle pen = PenSolid;
        int32_t thickness = 0;
        std::vector<PxLine> lines;  // the parts inside the plot of the lines so far, in order
    } path;

    struct Marker {
        int32_t number = 0;  // 1..m, as ShowShape numbers them
        GrShape shape = ShapeCircle;
        uint32_t rgb = 0;
        int32_t border = 0;
        PxRect box;
    };
    std::vector<Marker> markers;  // those centred inside the plot; drawn clipped to it

    std::string title, xTitle, yTitle;
};

ContourPageLayout LayoutContourPage(const ContourPlotData& data, double width, double height);

// Which ticks of an axis carry their label, so that labels labelPx long
// along the axis stand apart: every step-th one (1, 2, 5, 10, ... ticks
// apart), counted back from the end tick, which always keeps its label.
std::vector<bool> LabelledTicks(const std::vector<TickMark>& ticks, double labelPx);

}  // namespace graphing
