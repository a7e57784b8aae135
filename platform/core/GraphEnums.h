#pragma once
// Colours, marker shapes, pen styles and contour kinds of the graphing
// library, shared with the models that drive the contour window.
#include <cstdint>

enum GrColor : int32_t {
    BLACK = 0,
    LightCyan = 11,
    LightMagenta = 13,
    YELLOW = 14,
    OffWhite = 19,
};

enum GrShape : int32_t {
    ShapeCircle = 1,
    ShapeSquare = 2,
};

enum GrPenStyle : int32_t {
    PenSolid = 0,
};

enum GrContFill : int32_t {
    ContourLines = 20,
};
