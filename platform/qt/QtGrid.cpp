/*
 * Shows a table whose first rows and columns can be fixed, with a current cell and a rectangular
 * selection that callers address from 0. Widths and heights are stored in pixels in rowPx_ and
 * colPx_ and converted to twips at the interface; the table lays out the scrolling cells, while
 * panes and the corner widget paint the fixed ones. Moves of the current cell go through
 * SetCurrent, which raises the signals, and ShowSelection then copies the selection to the table.
 * Mouse events from the viewport and the corner meet in Mouse, which updates the selection before
 * it reports the event. Formats apply to the current cell or, with FillRepeat, to the whole
 * selected block.
 */
#include "QtGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

#include "AppError.h"
#include "Convert.h"
#include "FontFamily.h"
#include "QtGridParts.h"
#include "Twips.h"

namespace mivo {

namespace {

constexpr const char* kSource = "QtGrid";
constexpr int kAlignRole = Qt::UserRole + 1;  // a cell's own alignment code
constexpr int kDefaultColPx = 64;             // 960 twips
constexpr int kCellPaddingPx = 2;

// The bounds check relies on AlignLeftTop being the lowest code and AlignGeneral the highest, so a
// new code has to lie between them.
void CheckAlignment(int16_t code) {
    if (code < QtGrid::AlignLeftTop || code > QtGrid::AlignGeneral) Raise(rt::InvalidCall, kSource);
}

}  // namespace

QtGrid::QtGrid(QWidget* parent) : QTableWidget(parent) {
    setHorizontalHeader(new FixedPane(Qt::Horizontal, this));
    setVerticalHeader(new FixedPane(Qt::Vertical, this));
    setItemDelegate(NewCellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table's own selecting is off because the grid keeps its selection in row_, col_, rowSel_
    // and colSel_. ShowSelection writes to the selection model directly, which this mode does not
    // prevent.
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(false);
    setAutoScroll(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    // The grid takes the focus itself after a press has been reported, so
    // that MouseDown comes before GotFocus (see Mouse).
    setFocusPolicy(Qt::TabFocus);
    // With tracking on, Qt delivers moves while no button is down, so MouseMove is raised for a
    // hovering pointer too.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);

    // The table's corner button becomes the pane of the corner cells.
    corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    // The button is found by type among the direct children and may be missing, so corner_ can be
    // null and UpdatePanes tests it as well.
    if (corner_) {
        corner_->setMouseTracking(true);
        corner_->installEventFilter(this);
    }

    // The default sizes must be known before Rows and Cols are called below, since both fill new
    // entries with them. A font 16 pixels high gives rows of 16 + 2 * 2 = 20 pixels.
    defaultRowPx_ = fontMetrics().height() + 2 * kCellPaddingPx;
    defaultColPx_ = kDefaultColPx;
    verticalHeader()->setDefaultSectionSize(defaultRowPx_);
    horizontalHeader()->setDefaultSectionSize(defaultColPx_);

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
    // A changed item may be a fixed cell, which the table itself keeps hidden, so the panes are
    // repainted on any change of data.
    connect(model(), &QAbstractItemModel::dataChanged, this, [this] { UpdatePanes(); });

    Rows(2);
    Cols(2);
}

// ---- structure ----

void QtGrid::Rows(int32_t n) {
    // Refusing fewer rows than are fixed also refuses negative counts, as FixedRows never stores a
    // value below 0.
    if (n < fixedRows_) Raise(rt::InvalidCall, kSource);
    // A current cell that goes moves to the last row left, while its own
    // row still exists for the LeaveCell handlers.
    const auto last = std::max<int32_t>(n - 1, 0);
    // Going from 10 rows to 4 makes last 3, so a current row 7 moves to row 3 and raises the cell
    // signals. With 0 rows row_ stays at 0 although no such row exists; the cell properties then
    // fail in CheckRow.
    if (row_ > last) SetCurrent(last, col_);
    rowSel_ = std::min(rowSel_, last);
    setRowCount(n);
    // Rows that stay keep their height; only added ones get the default.
    rowPx_.resize(static_cast<size_t>(n), defaultRowPx_);
    ApplyFixedLayout();
}

// Works as Rows does, and also keeps one entry per column in both alignment lists, which
// EffectiveAlignment indexes without a check of its own.
void QtGrid::Cols(int32_t n) {
    if (n < fixedCols_) Raise(rt::InvalidCall, kSource);
    const auto last = std::max<int32_t>(n - 1, 0);
    if (col_ > last) SetCurrent(row_, last);
    colSel_ = std::min(colSel_, last);
    setColumnCount(n);
    colPx_.resize(static_cast<size_t>(n), defaultColPx_);
    colAlign_.resize(static_cast<size_t>(n), AlignGeneral);
    fixedAlign_.resize(static_cast<size_t>(n), AlignLeftCenter);
    ApplyFixedLayout();
}

// The count may equal Rows(), which leaves no scrolling row; keyPressEvent and ShowSelection allow
// for that.
void QtGrid::FixedRows(int32_t n) {
    if (n < 0 || n > Rows()) Raise(rt::InvalidCall, kSource);
    fixedRows_ = n;
    ApplyFixedLayout();
}

void QtGrid::FixedCols(int32_t n) {
    if (n < 0 || n > Cols()) Raise(rt::InvalidCall, kSource);
    fixedCols_ = n;
    ApplyFixedLayout();
}

// Has to run after the counts and the pixel lists agree, because it reads a stored size for each
// scrolling row and column. Sizes are applied again here since a row that was fixed before may now
// be scrolling and needs its stored height in the table.
void QtGrid::ApplyFixedLayout() {
    // Fixed rows and columns are painted by the panes; the table shows only
    // the scrolling ones.
    for (int32_t r = 0; r < Rows(); ++r) {
        setRowHidden(r, r < fixedRows_);
        if (r >= fixedRows_) setRowHeight(r, rowPx_[static_cast<size_t>(r)]);
    }
    for (int32_t c = 0; c < Cols(); ++c) {
        setColumnHidden(c, c < fixedCols_);
        if (c >= fixedCols_) setColumnWidth(c, colPx_[static_cast<size_t>(c)]);
    }
    // Lays out the headers and the viewport afresh, because the room taken by the fixed cells may
    // have changed.
    updateGeometries();
    ShowSelection();
    UpdatePanes();
}

int QtGrid::FixedWidthPx() const {
    int w = 0;
    // Sizes may lag the counts while the table tells its panes of a change.
    for (size_t c = 0; c < static_cast<size_t>(fixedCols_) && c < colPx_.size(); ++c)
        w += colPx_[c];
    return w;
}

int QtGrid::FixedHeightPx() const {
    int h = 0;
    for (size_t r = 0; r < static_cast<size_t>(fixedRows_) && r < rowPx_.size(); ++r)
        h += rowPx_[r];
    return h;
}

// Removing the items removes the cells' own colours, fonts and alignments along with their texts.
// Column alignments, stored sizes and the current cell remain.
void QtGrid::Clear() {
    clearContents();
    UpdatePanes();
}

void QtGrid::UpdatePanes() {
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
    if (corner_) corner_->update();
}

// ---- current cell and selection ----

void QtGrid::CheckRow(int32_t row) const {
    if (row < 0 || row >= Rows()) Raise(rt::SubscriptOutOfRange, kSource);
}

void QtGrid::CheckCol(int32_t col) const {
    if (col < 0 || col >= Cols()) Raise(rt::SubscriptOutOfRange, kSource);
}

// LeaveCell is raised while row_ and col_ still name the old cell, EnterCell and RowColChange once
// they name the new one. Setting the same cell again raises nothing. The selection's far end is
// left to the caller, which must set it and call ShowSelection.
void QtGrid::SetCurrent(int32_t row, int32_t col) {
    if (row == row_ && col == col_) return;
    emit LeaveCell();
    row_ = row;
    col_ = col;
    emit EnterCell();
    emit RowColChange();
}

void QtGrid::Row(int32_t r) {
    CheckRow(r);
    SetCurrent(r, col_);
    // Moving the current cell shrinks the selection to that cell. The values are read back from
    // row_ and col_ rather than from r, as a handler of the signals may have moved the cell again.
    rowSel_ = row_;
    colSel_ = col_;
    ShowSelection();
}

void QtGrid::Col(int32_t c) {
    CheckCol(c);
    SetCurrent(row_, c);
    rowSel_ = row_;
    colSel_ = col_;
    ShowSelection();
}

// Moves only the far end of the selection; the current cell stays as the other corner and no cell
// signal is raised.
void QtGrid::RowSel(int32_t r) {
    CheckRow(r);
    rowSel_ = r;
    ShowSelection();
}

void QtGrid::ColSel(int32_t c) {
    CheckCol(c);
    colSel_ = c;
    ShowSelection();
}

void QtGrid::ShowSelection() {
    QItemSelectionModel* sm = selectionModel();
    if (sm == nullptr || Rows() == 0 || Cols() == 0) return;
    // Only scrolling cells are highlighted; fixed cells never are.
    const int r0 = std::max(std::min(row_, rowSel_), fixedRows_);
    const int r1 = std::max(row_, rowSel_);
    const int c0 = std::max(std::min(col_, colSel_), fixedCols_);
    const int c1 = std::max(col_, colSel_);
    QItemSelection selection;
    if (r0 <= r1 && c0 <= c1) selection.select(model()->index(r0, c0), model()->index(r1, c1));
    sm->select(selection, QItemSelectionModel::ClearAndSelect);
    // NoUpdate keeps the highlight just set while the table's own current index follows the
    // grid's.
    sm->setCurrentIndex(model()->index(row_, col_), QItemSelectionModel::NoUpdate);
}

// ---- text ----

QString QtGrid::TextMatrix(int32_t row, int32_t col) const {
    CheckRow(row);
    CheckCol(col);
    // A cell that was never written has no item and reads as empty text; reading does not create
    // one.
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void QtGrid::TextMatrix(int32_t row, int32_t col, const QString& text) {
    CheckRow(row);
    CheckCol(col);
    Cell(row, col)->setText(text);
}

QString QtGrid::TextArray(int32_t index) const {
    if (Cols() == 0 || index < 0 || index >= Rows() * Cols())
        Raise(rt::SubscriptOutOfRange, kSource);
    // The index counts along each row in turn: with 5 columns, index 7 is row 7 / 5 = 1, column 7
    // % 5 = 2.
    return TextMatrix(index / Cols(), index % Cols());
}

void QtGrid::TextArray(int32_t index, const QString& text) {
    if (Cols() == 0 || index < 0 || index >= Rows() * Cols())
        Raise(rt::SubscriptOutOfRange, kSource);
    TextMatrix(index / Cols(), index % Cols(), text);
}

// Creates the item on first use, so cells without text or format cost nothing. The table owns the
// item from setItem on. Row and column must already be checked.
QTableWidgetItem* QtGrid::Cell(int32_t row, int32_t col) {
    QTableWidgetItem* it = item(row, col);
    if (it == nullptr) {
        it = new QTableWidgetItem;
        setItem(row, col, it);
    }
    return it;
}

// ---- current-cell formats ----

template <typename F>
void QtGrid::ForFormatCells(F&& apply) {
    // Runs apply on the current cell, or on each cell of the selected block with FillRepeat. The
    // block is not cut to the scrolling cells, so fixed cells inside it are formatted too: current
    // row 3 and far end 0 cover rows 0 to 3.
    CheckRow(row_);
    CheckCol(col_);
    if (fillStyle_ == FillRepeat) {
        for (int32_t r = std::min(row_, rowSel_); r <= std::max(row_, rowSel_); ++r)
            for (int32_t c = std::min(col_, colSel_); c <= std::max(col_, colSel_); ++c)
                apply(r, c);
    } else {
        apply(row_, col_);
    }
    UpdatePanes();
}

// A cell's own code comes first, then the column's: fixedAlign_ for fixed cells, colAlign_ for the
// others. Later changes to a column's alignment therefore do not reach cells that have a code of
// their own.
int16_t QtGrid::EffectiveAlignment(int32_t row, int32_t col) const {
    if (const QTableWidgetItem* it = item(row, col)) {
        const QVariant own = it->data(kAlignRole);
        if (own.isValid()) return static_cast<int16_t>(own.toInt());
    }
    const auto c = static_cast<size_t>(col);
    return IsFixedCell(row, col) ? fixedAlign_[c] : colAlign_[c];
}

int16_t QtGrid::CellAlignment() const {
    CheckRow(row_);
    CheckCol(col_);
    return EffectiveAlignment(row_, col_);
}

void QtGrid::CellAlignment(int16_t align) {
    // Checked before the loop, so a bad code changes no cell.
    CheckAlignment(align);
    ForFormatCells([&](int32_t r, int32_t c) { Cell(r, c)->setData(kAlignRole, align); });
}

QColor QtGrid::CellBackColor() const {
    CheckRow(row_);
    CheckCol(col_);
    if (const QTableWidgetItem* it = item(row_, col_)) {
        const QVariant b = it->data(Qt::BackgroundRole);
        if (b.isValid()) return b.value<QBrush>().color();
    }
    // Without a colour of its own, a fixed cell reports the same button colour that PaintFixedCell
    // fills it with.
    return IsFixedCell(row_, col_) ? palette().color(QPalette::Button) : BackColor();
}

void QtGrid::CellBackColor(const QColor& color) {
    ForFormatCells([&](int32_t r, int32_t c) { Cell(r, c)->setBackground(color); });
}

QColor QtGrid::CellForeColor() const {
    CheckRow(row_);
    CheckCol(col_);
    if (const QTableWidgetItem* it = item(row_, col_)) {
        const QVariant f = it->data(Qt::ForegroundRole);
        if (f.isValid()) return f.value<QBrush>().color();
    }
    return palette().color(IsFixedCell(row_, col_) ? QPalette::ButtonText : QPalette::Text);
}

void QtGrid::CellForeColor(const QColor& color) {
    ForFormatCells([&](int32_t r, int32_t c) { Cell(r, c)->setForeground(color); });
}

// Gives the cell's own font or else the grid's. Callers check the position first.
QFont QtGrid::CellFont(int32_t row, int32_t col) const {
    if (const QTableWidgetItem* it = item(row, col)) {
        const QVariant f = it->data(Qt::FontRole);
        if (f.isValid()) return f.value<QFont>();
    }
    return font();
}

QFont QtGrid::CurrentFont() const {
    CheckRow(row_);
    CheckCol(col_);
    return CellFont(row_, col_);
}

void QtGrid::CellFontName(const QString& name) {
    const QString family = FontFamilyOrSans(name);
    // Each cell starts from its own font, so a block of mixed sizes and weights keeps them and
    // only the family changes. The other font setters work the same way.
    ForFormatCells([&](int32_t r, int32_t c) {
        QFont f = CellFont(r, c);
        f.setFamily(family);
        Cell(r, c)->setFont(f);
    });
}

void QtGrid::CellFontSize(float points) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(points > 0.0f)) Raise(rt::InvalidCall, kSource);
    ForFormatCells([&](int32_t r, int32_t c) {
        QFont f = CellFont(r, c);
        f.setPointSizeF(points);
        Cell(r, c)->setFont(f);
    });
}

void QtGrid::CellFontBold(bool bold) {
    ForFormatCells([&](int32_t r, int32_t c) {
        QFont f = CellFont(r, c);
        f.setBold(bold);
        Cell(r, c)->setFont(f);
    });
}

void QtGrid::CellFontItalic(bool italic) {
    ForFormatCells([&](int32_t r, int32_t c) {
        QFont f = CellFont(r, c);
        f.setItalic(italic);
        Cell(r, c)->setFont(f);
    });
}

// ---- columns and rows ----

int16_t QtGrid::ColAlignment(int32_t col) const {
    CheckCol(col);
    return colAlign_[static_cast<size_t>(col)];
}

void QtGrid::ColAlignment(int32_t col, int16_t align) {
    CheckCol(col);
    CheckAlignment(align);
    colAlign_[static_cast<size_t>(col)] = align;
    // No item changes here, so no dataChanged arrives and the repaint has to be asked for.
    viewport()->update();
}

int16_t QtGrid::FixedAlignment(int32_t col) const {
    CheckCol(col);
    return fixedAlign_[static_cast<size_t>(col)];
}

void QtGrid::FixedAlignment(int32_t col, int16_t align) {
    CheckCol(col);
    CheckAlignment(align);
    fixedAlign_[static_cast<size_t>(col)] = align;
    UpdatePanes();
}

int32_t QtGrid::ColWidth(int32_t col) const {
    CheckCol(col);
    return PixelsToTwips(colPx_[static_cast<size_t>(col)]);
}

// A col of -1 stands for all columns and a width of -1 for the default, so (-1, -1) resets the
// whole grid to default widths. Other negative values are errors.
void QtGrid::ColWidth(int32_t col, int32_t twips) {
    if (twips < -1) Raise(rt::InvalidCall, kSource);
    if (col != -1) CheckCol(col);
    const int px = twips == -1 ? defaultColPx_ : TwipsToPixels(twips);
    const int32_t first = col == -1 ? 0 : col;
    const int32_t last = col == -1 ? Cols() - 1 : col;
    bool fixedChanged = false;
    for (int32_t c = first; c <= last; ++c) {
        colPx_[static_cast<size_t>(c)] = px;
        // Fixed columns are hidden in the table, so their width only goes into colPx_ and takes
        // effect through updateGeometries. That is done once after the loop rather than per
        // column.
        if (c < fixedCols_) {
            fixedChanged = true;
        } else {
            setColumnWidth(c, px);
        }
    }
    if (fixedChanged) updateGeometries();
    UpdatePanes();
}

// Only ever widens: a column at width 0 stays hidden, and one wider than its texts is left alone.
// Fixed rows count as well, each text measured in its cell's font. A column of 64 pixels with an
// 80 pixel text becomes 80 + 8 = 88.
void QtGrid::ColWidthToText(int32_t col) {
    CheckCol(col);
    const int shown = colPx_[static_cast<size_t>(col)];
    if (shown == 0) return;
    // Room either side of the text, as the cells draw it.
    constexpr int kTextMarginPx = 8;
    int widest = shown;
    for (int32_t r = 0; r < Rows(); ++r) {
        const QString text = TextMatrix(r, col);
        if (text.isEmpty()) continue;
        const int px = QFontMetrics(CellFont(r, col)).horizontalAdvance(text) + kTextMarginPx;
        widest = std::max(widest, px);
    }
    if (widest > shown) ColWidth(col, PixelsToTwips(widest));
}

int32_t QtGrid::RowHeight(int32_t row) const {
    CheckRow(row);
    return PixelsToTwips(rowPx_[static_cast<size_t>(row)]);
}

// Unlike ColWidth this takes no -1 for the row, which CheckRow refuses; a height of -1 still means
// the default.
void QtGrid::RowHeight(int32_t row, int32_t twips) {
    CheckRow(row);
    if (twips < -1) Raise(rt::InvalidCall, kSource);
    const int px = twips == -1 ? defaultRowPx_ : TwipsToPixels(twips);
    rowPx_[static_cast<size_t>(row)] = px;
    if (row < fixedRows_) {
        updateGeometries();
    } else {
        setRowHeight(row, px);
    }
    UpdatePanes();
}

// ---- geometry ----

int32_t QtGrid::RowPos(int32_t row) const {
    CheckRow(row);
    const int top = viewport()->geometry().top();
    if (row < fixedRows_) {
        // Fixed rows lie directly above the viewport, so counting starts FixedHeightPx above its
        // top. With the viewport at 41 and two fixed rows of 20, row 0 is at 1 and row 1 at 21
        // pixels.
        int y = top - FixedHeightPx();
        for (int32_t r = 0; r < row; ++r) y += rowPx_[static_cast<size_t>(r)];
        return PixelsToTwips(y);
    }
    // The viewport position includes scrolling, so a row scrolled off the top gives a position
    // above the viewport.
    return PixelsToTwips(top + rowViewportPosition(row));
}

int32_t QtGrid::ColPos(int32_t col) const {
    CheckCol(col);
    const int left = viewport()->geometry().left();
    if (col < fixedCols_) {
        int x = left - FixedWidthPx();
        for (int32_t c = 0; c < col; ++c) x += colPx_[static_cast<size_t>(c)];
        return PixelsToTwips(x);
    }
    return PixelsToTwips(left + columnViewportPosition(col));
}

bool QtGrid::RowIsVisible(int32_t row) const {
    CheckRow(row);
    const int h = rowPx_[static_cast<size_t>(row)];
    if (row < fixedRows_) return h > 0;
    const int y = rowViewportPosition(row);
    // The row's top edge decides: a row cut off at the bottom counts as visible, one whose top has
    // scrolled away does not. Height 0 is never visible.
    return h > 0 && y >= 0 && y < viewport()->height();
}

// ---- whole grid ----

QColor QtGrid::BackColor() const {
    return palette().color(QPalette::Base);
}

void QtGrid::BackColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void QtGrid::Redraw(bool on) {
    redraw_ = on;
    // Qt repaints the widget when updates are enabled again, so changes made meanwhile appear
    // together.
    setUpdatesEnabled(on);
}

void QtGrid::FillStyle(int16_t style) {
    if (style != FillSingle && style != FillRepeat) Raise(rt::InvalidCall, kSource);
    fillStyle_ = style;
}

// ---- placement ----

int32_t QtGrid::Left() const {
    return PixelsToTwips(x());
}
void QtGrid::Left(int32_t twips) {
    move(TwipsToPixels(twips), y());
}
int32_t QtGrid::Top() const {
    return PixelsToTwips(y());
}
void QtGrid::Top(int32_t twips) {
    move(x(), TwipsToPixels(twips));
}
int32_t QtGrid::Width() const {
    return PixelsToTwips(width());
}
void QtGrid::Width(int32_t twips) {
    resize(TwipsToPixels(twips), height());
}
int32_t QtGrid::Height() const {
    return PixelsToTwips(height());
}
void QtGrid::Height(int32_t twips) {
    resize(width(), TwipsToPixels(twips));
}

void QtGrid::Move(int32_t left, int32_t top, int32_t width, int32_t height) {
    // One call sets position and size together, so the grid is laid out once instead of after each
    // of four changes.
    setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                TwipsToPixels(height));
}

void QtGrid::ZOrder(int16_t position) {
    if (position == 0) {
        raise();
    } else {
        lower();
    }
}

// ---- painting of the fixed cells ----

void QtGrid::PaintFixedCell(QPainter& p, const QRect& rect, int32_t row, int32_t col) const {
    // A row or column of size 0 is hidden, and without this its border lines would still be drawn.
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const QTableWidgetItem* it = item(row, col);
    QColor back = palette().color(QPalette::Button);
    QColor fore = palette().color(QPalette::ButtonText);
    if (it) {
        if (const QVariant b = it->data(Qt::BackgroundRole); b.isValid())
            back = b.value<QBrush>().color();
        if (const QVariant f = it->data(Qt::ForegroundRole); f.isValid())
            fore = f.value<QBrush>().color();
    }
    p.save();
    // Clipping keeps long text out of the neighbouring cells; save and restore keep the clip from
    // affecting the next cell drawn with the same painter.
    p.setClipRect(rect);
    p.fillRect(rect, back);
    p.setPen(palette().color(QPalette::Dark));
    // Only the right and bottom edges are drawn, as the neighbours above and to the left supply
    // the other two.
    p.drawLine(rect.topRight(), rect.bottomRight());
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (it && !it->text().isEmpty()) {
        p.setFont(CellFont(row, col));
        p.setPen(fore);
        const QRect inner = rect.adjusted(kCellPaddingPx, 1, -kCellPaddingPx, -1);
        // Headings wrap: a heading row is made high enough for two lines.
        p.drawText(inner,
                   static_cast<int>(QtAlignment(EffectiveAlignment(row, col), it->text())) |
                       Qt::TextWordWrap,
                   it->text());
    }
    p.restore();
}

// Draws the cells that are fixed in both directions, with the same running sums that eventFilter
// uses to find the cell under the pointer; the two must stay in step.
void QtGrid::PaintCorner(QWidget* corner) const {
    QPainter p(corner);
    int y = 0;
    for (int32_t r = 0; r < fixedRows_; ++r) {
        int x = 0;
        const int h = rowPx_[static_cast<size_t>(r)];
        for (int32_t c = 0; c < fixedCols_; ++c) {
            const int w = colPx_[static_cast<size_t>(c)];
            PaintFixedCell(p, QRect(x, y, w, h), r, c);
            x += w;
        }
        y += h;
    }
}

bool QtGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched != corner_) return QTableWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Paint:
            PaintCorner(corner_);
            // Returning true keeps the button from painting itself over the cells and, for the
            // mouse events below, from acting on the click.
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            const QPoint pos = e->position().toPoint();
            int32_t row = -1, col = -1;
            // Finds the first row whose lower edge lies below the pointer. With two rows of 20
            // pixels, y = 25 is not under 20 but is under 40, so it is row 1. A row of height 0
            // can never match.
            for (int32_t r = 0, y = 0; r < fixedRows_; ++r) {
                y += rowPx_[static_cast<size_t>(r)];
                if (pos.y() < y) {
                    row = r;
                    break;
                }
            }
            for (int32_t c = 0, x = 0; c < fixedCols_; ++c) {
                x += colPx_[static_cast<size_t>(c)];
                if (pos.x() < x) {
                    col = c;
                    break;
                }
            }
            // A pointer outside in one direction is in no cell, so both numbers become -1.
            if (row < 0 || col < 0) row = col = -1;
            Mouse(event->type(), e, corner_->mapTo(this, pos), row, col);
            return true;
        }
        default:
            return QTableWidget::eventFilter(watched, event);
    }
}

// ---- events ----

void QtGrid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    emit GotFocus();
}

// Reports the key first and moves the cell afterwards. row_ and rowSel_ are read only after the
// signals, so a move made by a handler is the starting point here.
void QtGrid::keyPressEvent(QKeyEvent* event) {
    const int16_t shift = ShiftMask(event->modifiers());
    if (const int16_t code = KeyCode(event)) emit KeyDown(code, shift);
    // A shortcut chord (Ctrl+X, Alt+F) types nothing, whether or not a menu
    // command took it: its modifiers are the event's own, which the
    // application's modifier state need not match when the event arrives.
    const bool chord = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
    // Counting code points instead of QString units makes a character outside the 16-bit range one
    // key press. Keys that produce no text raise no KeyPress.
    if (const QList<uint> typed = event->text().toUcs4(); typed.size() == 1 && !chord)
        emit KeyPress(static_cast<int32_t>(typed.front()));

    // With Shift the far end of the selection moves and the current cell stays; without it the
    // current cell moves and the selection shrinks to it.
    const bool extend = (shift & 1) != 0;
    int32_t r = extend ? rowSel_ : row_;
    int32_t c = extend ? colSel_ : col_;
    // A page is counted in default row heights, whatever the real ones: a 200 pixel viewport with
    // 20 pixel rows moves 10. The inner maximum prevents division by zero, the outer one a page of
    // no rows.
    const int32_t page = std::max(1, viewport()->height() / std::max(1, defaultRowPx_));
    switch (event->key()) {
        case Qt::Key_Up:
            --r;
            break;
        case Qt::Key_Down:
            ++r;
            break;
        case Qt::Key_Left:
            --c;
            break;
        case Qt::Key_Right:
            ++c;
            break;
        case Qt::Key_PageUp:
            r -= page;
            break;
        case Qt::Key_PageDown:
            r += page;
            break;
        case Qt::Key_Home:
            c = fixedCols_;
            break;
        case Qt::Key_End:
            c = Cols() - 1;
            break;
        default:
            // Other keys are left unaccepted so that Qt can offer them to the parent widget.
            event->ignore();
            return;
    }
    event->accept();
    if (Rows() <= fixedRows_ || Cols() <= fixedCols_) return;  // no cell to move to
    // The keys move among the scrolling cells only.
    r = std::clamp(r, fixedRows_, Rows() - 1);
    c = std::clamp(c, fixedCols_, Cols() - 1);
    if (!extend) SetCurrent(r, c);
    rowSel_ = r;
    colSel_ = c;
    ShowSelection();
    scrollTo(model()->index(r, c));
}

// Takes the position in the grid's coordinates and the cell under it, or -1 where there is none.
// Cells in the corner have a row below fixedRows_, so a press there is reported but selects
// nothing.
void QtGrid::Mouse(QEvent::Type type, QMouseEvent* e, QPoint gridPos, int32_t row, int32_t col) {
    const int16_t shift = ShiftMask(e->modifiers());
    const auto x = static_cast<float>(PixelsToTwips(gridPos.x()));
    const auto y = static_cast<float>(PixelsToTwips(gridPos.y()));
    const bool scrollingRow = row >= fixedRows_ && row < Rows() && Cols() > fixedCols_;
    const bool scrollingCell = scrollingRow && col >= fixedCols_ && col < Cols();
    // A row's label (a fixed cell beside it) stands for the whole row.
    const bool rowLabel = scrollingRow && col >= 0 && col < fixedCols_;
    switch (type) {
        case QEvent::MouseButtonPress:
            if (e->button() == Qt::LeftButton && (scrollingCell || rowLabel)) {
                draggingRows_ = rowLabel;
                // Without Shift the pressed cell becomes current; with Shift the current row stays
                // as the anchor. A label spans all scrolling columns: with 1 fixed column of 5, a
                // press beside row 3 selects columns 1 to 4, and a Shift press beside row 6 then
                // extends that to rows 3 to 6.
                if (!(shift & 1))
                    SetCurrent(row, rowLabel ? fixedCols_ : col);
                else if (rowLabel)
                    SetCurrent(row_, fixedCols_);
                rowSel_ = row;
                colSel_ = rowLabel ? Cols() - 1 : col;
                ShowSelection();
                dragging_ = true;
            }
            emit MouseDown(ButtonMask(e->button()), shift, x, y);
            // After MouseDown: a window can still commit an open edit there
            // before the grid's GotFocus closes it.
            setFocus(Qt::MouseFocusReason);
            break;
        case QEvent::MouseMove:
            // When whole rows are dragged only the row matters, so the pointer may be over any
            // column. The comparison with the current far end saves a new selection for each pixel
            // moved.
            if (dragging_ && draggingRows_ && scrollingRow && row != rowSel_) {
                rowSel_ = row;
                ShowSelection();
            } else if (dragging_ && !draggingRows_ && scrollingCell &&
                       (row != rowSel_ || col != colSel_)) {
                rowSel_ = row;
                colSel_ = col;
                ShowSelection();
            }
            // A move has no button of its own in Qt, so the buttons held down are reported here,
            // while press and release report the one that changed.
            emit MouseMove(ButtonMask(e->buttons()), shift, x, y);
            break;
        case QEvent::MouseButtonRelease:
            if (e->button() == Qt::LeftButton) dragging_ = false;
            emit MouseUp(ButtonMask(e->button()), shift, x, y);
            break;
        case QEvent::MouseButtonDblClick:
            // Qt sends this event in place of the second press, so a double click raises MouseDown
            // only once and starts no drag.
            emit DblClick();
            break;
        default:
            break;
    }
}

void QtGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // rowAt and columnAt expect viewport coordinates, while Mouse expects the grid's, so only the
    // position passed on is mapped. The base class is not called in these four handlers, which
    // keeps the table's own mouse handling out.
    Mouse(event->type(), event, viewport()->mapTo(this, pos), rowAt(pos.y()), columnAt(pos.x()));
}

void QtGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    Mouse(event->type(), event, viewport()->mapTo(this, pos), rowAt(pos.y()), columnAt(pos.x()));
}

void QtGrid::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    Mouse(event->type(), event, viewport()->mapTo(this, pos), rowAt(pos.y()), columnAt(pos.x()));
}

void QtGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    Mouse(event->type(), event, viewport()->mapTo(this, pos), rowAt(pos.y()), columnAt(pos.x()));
}

}  // namespace mivo
