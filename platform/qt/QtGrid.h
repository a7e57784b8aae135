#pragma once
// The program's grid: cells addressed by row and column from 0, with fixed
// heading rows and label columns first that stay in place while the other
// cells scroll. Sizes and positions are in twips, positions relative to the
// grid itself. The current cell and the selection are the grid's own
// (Row, Col, RowSel, ColSel); formats set on the current cell reach every
// selected cell when FillStyle is 1. Cells take no typing of their own: the
// windows edit them through an edit box laid over the current cell.
//
// Errors: a row, column or index outside the grid is error 9; an invalid
// size, count or alignment is error 5.
#include <QColor>
#include <QEvent>
#include <QString>
#include <QTableWidget>
#include <cstdint>
#include <vector>

class QKeyEvent;
class QPainter;

namespace mivo {

class QtGrid : public QTableWidget {
    Q_OBJECT

  public:
    // Alignment codes of cells and columns.
    enum Align : int16_t {
        AlignLeftTop = 0,
        AlignLeftCenter = 1,
        AlignLeftBottom = 2,
        AlignCenterTop = 3,
        AlignCenterCenter = 4,
        AlignCenterBottom = 5,
        AlignRightTop = 6,
        AlignRightCenter = 7,
        AlignRightBottom = 8,
        AlignGeneral = 9,  // numbers right, other text left; vertically centred
    };
    // FillStyle values.
    enum Fill : int16_t { FillSingle = 0, FillRepeat = 1 };

    // Two rows and columns, one of each fixed.
    explicit QtGrid(QWidget* parent = nullptr);

    // Structure. Rows and Cols never fall below the fixed counts.
    int32_t Rows() const { return rowCount(); }
    void Rows(int32_t n);
    int32_t Cols() const { return columnCount(); }
    void Cols(int32_t n);
    int32_t FixedRows() const { return fixedRows_; }
    void FixedRows(int32_t n);
    int32_t FixedCols() const { return fixedCols_; }
    void FixedCols(int32_t n);
    // Empties every cell of its text and formats; sizes and counts stay.
    void Clear();

    // Current cell and selection. Setting Row or Col makes the selection the
    // current cell alone; RowSel and ColSel then extend it.
    int32_t Row() const { return row_; }
    void Row(int32_t r);
    int32_t Col() const { return col_; }
    void Col(int32_t c);
    int32_t RowSel() const { return rowSel_; }
    void RowSel(int32_t r);
    int32_t ColSel() const { return colSel_; }
    void ColSel(int32_t c);

    // Text of the current cell, of any cell, and of any cell by index
    // row * Cols + col.
    QString Text() const { return TextMatrix(row_, col_); }
    void Text(const QString& text) { TextMatrix(row_, col_, text); }
    QString TextMatrix(int32_t row, int32_t col) const;
    void TextMatrix(int32_t row, int32_t col, const QString& text);
    QString TextArray(int32_t index) const;
    void TextArray(int32_t index, const QString& text);

    // Format of the current cell (read) and of the current cell or the
    // selection (write, by FillStyle).
    int16_t CellAlignment() const;
    void CellAlignment(int16_t align);
    QColor CellBackColor() const;
    void CellBackColor(const QColor& color);
    QColor CellForeColor() const;
    void CellForeColor(const QColor& color);
    QString CellFontName() const { return CurrentFont().family(); }
    void CellFontName(const QString& name);  // a missing font becomes the system sans family
    float CellFontSize() const { return static_cast<float>(CurrentFont().pointSizeF()); }
    void CellFontSize(float points);
    bool CellFontBold() const { return CurrentFont().bold(); }
    void CellFontBold(bool bold);
    bool CellFontItalic() const { return CurrentFont().italic(); }
    void CellFontItalic(bool italic);

    // Columns and rows. ColAlignment is for the scrolling cells of a column,
    // FixedAlignment for its fixed cells. ColWidth(-1, w) sets every
    // column; a width of 0 hides a column and -1 restores its default.
    int16_t ColAlignment(int32_t col) const;
    void ColAlignment(int32_t col, int16_t align);
    int16_t FixedAlignment(int32_t col) const;
    void FixedAlignment(int32_t col, int16_t align);
    int32_t ColWidth(int32_t col) const;
    void ColWidth(int32_t col, int32_t twips);
    // Widens a shown column until every text in it fits; a hidden column
    // (width 0) stays hidden and no column is made narrower.
    void ColWidthToText(int32_t col);
    int32_t RowHeight(int32_t row) const;
    void RowHeight(int32_t row, int32_t twips);

    // Geometry of the current cell and of rows and columns, relative to the
    // grid: add the grid's Left and Top for window positions. A scrolled row
    // or column reports where it is now; RowIsVisible is False once it is
    // out of view (fixed rows are always visible).
    int32_t CellLeft() const { return ColPos(col_); }
    int32_t CellTop() const { return RowPos(row_); }
    int32_t CellWidth() const { return ColWidth(col_); }
    int32_t CellHeight() const { return RowHeight(row_); }
    int32_t RowPos(int32_t row) const;
    int32_t ColPos(int32_t col) const;
    bool RowIsVisible(int32_t row) const;

    // Whole grid. Nothing is painted while Redraw is False.
    QColor BackColor() const;
    void BackColor(const QColor& color);
    bool Redraw() const { return redraw_; }
    void Redraw(bool on);
    int16_t FillStyle() const { return fillStyle_; }
    void FillStyle(int16_t style);

    // Placement in the parent window, in twips. ZOrder 0 brings the grid in
    // front of its sibling controls, 1 puts it behind them.
    int32_t Left() const;
    void Left(int32_t twips);
    int32_t Top() const;
    void Top(int32_t twips);
    int32_t Width() const;
    void Width(int32_t twips);
    int32_t Height() const;
    void Height(int32_t twips);
    bool Visible() const { return !isHidden(); }
    void Visible(bool on) { setVisible(on); }
    void Move(int32_t left, int32_t top, int32_t width, int32_t height);
    void ZOrder(int16_t position);
    void SetFocus() { setFocus(Qt::OtherFocusReason); }

    // Alignment code in force for a cell: its own, else its column's.
    int16_t EffectiveAlignment(int32_t row, int32_t col) const;
    bool IsFixedCell(int32_t row, int32_t col) const {
        return row < fixedRows_ || col < fixedCols_;
    }

    // The classic virtual-key number of a key (0 for keys it has none for),
    // and the shift mask of modifiers, as the key signals carry them.
    static int16_t KeyCode(const QKeyEvent* e);
    static int16_t ShiftMask(Qt::KeyboardModifiers m);

  signals:
    // Key codes are the classic virtual-key numbers (13 Enter, 27 Escape,
    // 38 Up, 40 Down, 65 A, 112 F1); shift is 1 Shift + 2 Ctrl + 4 Alt.
    void GotFocus();
    void KeyDown(int16_t keyCode, int16_t shift);
    // The character a key typed, as its code point (the classic key codes
    // below 256). A key held with Ctrl or Alt types none.
    void KeyPress(int32_t key);
    void DblClick();
    // button: 1 left, 2 right, 4 middle (for MouseMove, those held); x and
    // y in twips relative to the grid. A left press has made its cell
    // current before MouseDown is raised, and the grid takes the focus
    // after it.
    void MouseDown(int16_t button, int16_t shift, float x, float y);
    void MouseMove(int16_t button, int16_t shift, float x, float y);
    void MouseUp(int16_t button, int16_t shift, float x, float y);
    // Raised, in this order, whenever another cell becomes current.
    void LeaveCell();
    void EnterCell();
    void RowColChange();
    // The visible part of the grid has moved.
    void Scroll();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class FixedPane;

    void PaintFixedCell(QPainter& painter, const QRect& rect, int32_t row, int32_t col) const;
    // Paints the fixed cells where the heading rows meet the label columns.
    void PaintCorner(QWidget* corner) const;

    void CheckRow(int32_t row) const;
    void CheckCol(int32_t col) const;
    QTableWidgetItem* Cell(int32_t row, int32_t col);
    QFont CellFont(int32_t row, int32_t col) const;
    QFont CurrentFont() const;
    void UpdatePanes();
    // The cells a format applies to: the current cell, or the selection.
    template <typename F>
    void ForFormatCells(F&& apply);
    void SetCurrent(int32_t row, int32_t col);
    void ShowSelection();
    void ApplyFixedLayout();
    int FixedWidthPx() const;
    int FixedHeightPx() const;
    // A press, move, release or double click at pos (grid coordinates);
    // cell is the cell under it, or (-1, -1).
    void Mouse(QEvent::Type type, QMouseEvent* event, QPoint gridPos, int32_t row, int32_t col);

    int32_t fixedRows_ = 1;
    int32_t fixedCols_ = 1;
    int32_t row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0;
    int16_t fillStyle_ = FillSingle;
    bool redraw_ = true;
    bool dragging_ = false;
    bool draggingRows_ = false;  // the drag began on a row's label
    int defaultRowPx_ = 0;
    int defaultColPx_ = 0;
    std::vector<int> rowPx_, colPx_;
    std::vector<int16_t> colAlign_, fixedAlign_;
    QWidget* corner_ = nullptr;
};

}  // namespace mivo
