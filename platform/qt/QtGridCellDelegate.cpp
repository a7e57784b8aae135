/*
 * Turns alignment codes into Qt alignments for the table's scrolling cells. When a cell is
 * prepared for drawing or measuring, the delegate asks the grid for the code in force and
 * translates it together with the cell's text. It caches nothing, so a changed code takes effect
 * the next time the cell is painted.
 */
#include <QStyledItemDelegate>

#include "Convert.h"
#include "QtGrid.h"
#include "QtGridParts.h"

namespace mivo {

Qt::Alignment QtAlignment(int16_t code, const QString& text) {
    switch (code) {
        case QtGrid::AlignLeftTop:
            return Qt::AlignLeft | Qt::AlignTop;
        case QtGrid::AlignLeftCenter:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case QtGrid::AlignLeftBottom:
            return Qt::AlignLeft | Qt::AlignBottom;
        case QtGrid::AlignCenterTop:
            return Qt::AlignHCenter | Qt::AlignTop;
        case QtGrid::AlignCenterCenter:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case QtGrid::AlignCenterBottom:
            return Qt::AlignHCenter | Qt::AlignBottom;
        case QtGrid::AlignRightTop:
            return Qt::AlignRight | Qt::AlignTop;
        case QtGrid::AlignRightCenter:
            return Qt::AlignRight | Qt::AlignVCenter;
        case QtGrid::AlignRightBottom:
            return Qt::AlignRight | Qt::AlignBottom;
        default:
            // Any code outside 0 to 8 lands here, not just 9. Only here does the text matter.
            return (ParseNumber(text.toStdString()) ? Qt::AlignRight : Qt::AlignLeft) |
                   Qt::AlignVCenter;
    }
}

namespace {

// Scrolling cells: the alignment of their cell or column.
class CellDelegate final : public QStyledItemDelegate {
  public:
    explicit CellDelegate(QtGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call must come first: it fills option->text, which is read below, and sets a
        // displayAlignment that would otherwise replace this one.
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment =
            QtAlignment(grid_->EffectiveAlignment(index.row(), index.column()), option->text);
    }

  private:
    const QtGrid* grid_;
};

}  // namespace

QStyledItemDelegate* NewCellDelegate(QtGrid* grid) {
    return new CellDelegate(grid);
}

}  // namespace mivo
