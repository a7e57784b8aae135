/*
 * Converts packed colours, page geometry and pen styles into the Qt types that painting code
 * passes to a painter.
 */
#pragma once
// Small conversions shared by the graph windows' painting.
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <Qt>
#include <cstdint>

#include "GraphEnums.h"
#include "PageGeometry.h"

namespace graphing {

// Red is taken from bits 16 to 23 and blue from the lowest byte, so 0xFF8000 gives (255, 128, 0).
inline QColor ToQColor(uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
inline QPointF ToQPoint(PxPoint p) {
    return {p.x, p.y};
}
// normalized() swaps reversed edges, so the width and height are not negative.
inline QRectF ToQRect(const PxRect& r) {
    return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)).normalized();
}

inline Qt::PenStyle ToQtPen(GrPenStyle s) {
    switch (s) {
        case Dash:
            return Qt::DashLine;
        case Dot:
            return Qt::DotLine;
        case DashDot:
            return Qt::DashDotLine;
        case DashDotDot:
            return Qt::DashDotDotLine;
        case Nowt:
            return Qt::NoPen;
        default:
            return Qt::SolidLine;  // PenSolid, InsideFrame
    }
}

}  // namespace graphing
