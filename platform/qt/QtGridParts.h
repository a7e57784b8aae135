#pragma once
// The parts of QtGrid that are not the grid itself, for QtGrid's own files:
// how an alignment code places a cell's text, the cell delegate, the fixed
// panes and the translation of mouse buttons.
#include <QHeaderView>
#include <QString>
#include <cstdint>
#include <utility>

class QStyledItemDelegate;

namespace mivo {

class QtGrid;

// Where a cell's text goes for an alignment code; the general code puts
// numbers right and other texts left.
Qt::Alignment QtAlignment(int16_t code, const QString& text);

// The delegate of the scrolling cells: the alignment of their cell or
// column. The grid owns it.
QStyledItemDelegate* NewCellDelegate(QtGrid* grid);

// The mouse buttons as the grid's events report them: 1 left, 2 right,
// 4 middle.
int16_t ButtonMask(Qt::MouseButtons b);

// The fixed cells beside (vertical) and above (horizontal) the scrolling
// ones. They take the places of the table's own headers, so they scroll
// with the cells in the one direction and stay put in the other.
class FixedPane final : public QHeaderView {
  public:
    FixedPane(Qt::Orientation orientation, QtGrid* grid)
        : QHeaderView(orientation, grid), grid_(grid) {
        setSectionResizeMode(QHeaderView::Fixed);
        setMinimumSectionSize(0);
        setSectionsClickable(false);
        setHighlightSections(false);
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(true);
        viewport()->setMouseTracking(true);
    }

    QSize sizeHint() const override;

    // The fixed cell under a point of the pane, or (-1, -1).
    std::pair<int32_t, int32_t> CellAt(QPoint pos) const;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override { Forward(e); }
    void mouseMoveEvent(QMouseEvent* e) override { Forward(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { Forward(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { Forward(e); }
    void wheelEvent(QWheelEvent* e) override;

  private:
    bool across() const { return orientation() == Qt::Horizontal; }
    void Forward(QMouseEvent* e);

    QtGrid* grid_;
};

}  // namespace mivo
