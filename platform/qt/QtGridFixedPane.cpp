/*
 * Draws the grid's fixed cells inside the table's header views and passes their mouse and wheel
 * input on. Along a pane, positions come from the header's own scrolled sections; across it, from
 * the grid's stored pixel sizes, summed from the edge. Painting and hit testing must sum them
 * alike, or a click would reach a different cell than the one drawn.
 */
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "QtGrid.h"
#include "QtGridParts.h"

namespace mivo {

QSize FixedPane::sizeHint() const {
    return orientation() == Qt::Horizontal ? QSize(0, grid_->FixedHeightPx())
                                           : QSize(grid_->FixedWidthPx(), 0);
}

std::pair<int32_t, int32_t> FixedPane::CellAt(QPoint pos) const {
    const int section = logicalIndexAt(orientation() == Qt::Horizontal ? pos.x() : pos.y());
    if (section < 0) return {-1, -1};
    if (orientation() == Qt::Horizontal) {
        int y = 0;
        for (int32_t r = 0; r < grid_->fixedRows_; ++r) {
            y += grid_->rowPx_[static_cast<size_t>(r)];
            // The strict comparison passes over rows of height 0: with heights 20, 0 and 20, y =
            // 20 gives row 2.
            if (pos.y() < y) return {r, section};
        }
    } else {
        int x = 0;
        for (int32_t c = 0; c < grid_->fixedCols_; ++c) {
            x += grid_->colPx_[static_cast<size_t>(c)];
            if (pos.x() < x) return {section, c};
        }
    }
    return {-1, -1};
}

void FixedPane::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const bool across = orientation() == Qt::Horizontal;
    const int first = across ? grid_->fixedCols_ : grid_->fixedRows_;
    const int extent = across ? viewport()->width() : viewport()->height();
    for (int s = first; s < count(); ++s) {
        const int at = sectionViewportPosition(s);
        const int size = sectionSize(s);
        // A section scrolled partly out is still painted: at -30 with size 50 it shows 20 pixels,
        // while at -50 it is skipped.
        if (size <= 0 || at + size <= 0) continue;
        if (at >= extent) break;
        int offset = 0;
        if (across) {
            for (int32_t r = 0; r < grid_->fixedRows_; ++r) {
                const int h = grid_->rowPx_[static_cast<size_t>(r)];
                grid_->PaintFixedCell(p, QRect(at, offset, size, h), r, s);
                offset += h;
            }
        } else {
            for (int32_t c = 0; c < grid_->fixedCols_; ++c) {
                const int w = grid_->colPx_[static_cast<size_t>(c)];
                grid_->PaintFixedCell(p, QRect(offset, at, w, size), s, c);
                offset += w;
            }
        }
    }
}

void FixedPane::wheelEvent(QWheelEvent* e) {
    QCoreApplication::sendEvent(
        across() ? grid_->horizontalScrollBar() : grid_->verticalScrollBar(), e);
}

void FixedPane::Forward(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const auto [row, col] = CellAt(pos);
    // The event's position is relative to the viewport, while Mouse takes grid coordinates, hence
    // the mapping. The cell is looked up before that, in pane coordinates.
    grid_->Mouse(e->type(), e, viewport()->mapTo(grid_, pos), row, col);
}

}  // namespace mivo
