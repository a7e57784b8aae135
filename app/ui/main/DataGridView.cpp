/*
 * Shows the data set as a grid with one row per period and one column per data column present, and
 * lays a check box for each period over the include column. SetUpDataGrid sizes the grid, then
 * writes the headings, which also builds the two maps between data columns and grid columns, then
 * fills in the values through those maps, and places the boxes last. The boxes are widgets beside
 * the grid, not cells of it, so scrolling, resizing and a change of the include column's width
 * each have to place them again. Handlers fetch the data set through data_ and do nothing when it
 * gives null. Entering a data cell sends its unformatted value to number_.
 */
#include "DataGridView.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "Convert.h"
#include "FontFamily.h"
#include "NumberFormat.h"
#include "QtGrid.h"
#include "Twips.h"
#include "clsMIVOData.h"
#include "modMIVOGlobals.h"

namespace {

constexpr const char* kDesignFont = "MS Sans Serif";
// The lengths here are twips, the unit of the grid's own calls; they are turned into pixels only
// for Qt's widget calls.
constexpr int32_t kBoxWidthTwips = 255;
constexpr int32_t kBoxHeightTwips = 200;
constexpr int32_t kBoxTopOffsetTwips = 60;
constexpr double kBoxLeftDivisor = 2.2;
constexpr int32_t kMinColWidthTwips = 960;
constexpr double kWidthAllowance = 1.2;
constexpr int32_t kMinGridHeightTwips = 230;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QFont DesignFont() {
    QFont font(mivo::FontFamilyOrSans(QString::fromLatin1(kDesignFont)), 8);
    font.setBold(false);
    font.setItalic(false);
    return font;
}

// The periods a loop over the data set may touch.
int32_t PeriodCount(const clsMIVOData& d) {
    // A negative count becomes 0 and one above MaxPeriods is cut to it, so loops from 1 to the
    // result stay within the limit.
    return std::clamp(d.TimeInts(), 0, MaxPeriods);
}

}  // namespace

DataGridView::DataGridView(QWidget* parent, std::function<clsMIVOData*()> data,
                           std::function<void(const std::string&)> number)
    : QWidget(parent), data_(std::move(data)), number_(std::move(number)) {
    ResetColumnFonts();
    // The grid is laid out with one fixed heading row and two fixed
    // columns: the period labels and the include boxes.
    grid_ = new mivo::QtGrid(this);
    grid_->setObjectName(QStringLiteral("grdData"));
    grid_->Cols(3);
    grid_->FixedCols(2);
    grid_->setFont(DesignFont());
    connect(grid_, &mivo::QtGrid::Scroll, this, [this] { grdData_Scroll(); });
    connect(grid_, &mivo::QtGrid::MouseMove, this, [this] { grdData_MouseMove(); });
    connect(grid_, &mivo::QtGrid::EnterCell, this, [this] { grdData_EnterCell(); });
    grid_->Visible(false);
    grid_->FillStyle(mivo::QtGrid::FillRepeat);
    grid_->CellAlignment(mivo::QtGrid::AlignRightCenter);

    for (int t = 1; t <= kNumPeriodBoxes; ++t) {
        // The boxes are made once and reused for each data set; they stay hidden until
        // PlacePeriodBox finds room for them.
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("chkTogg%1").arg(t));
        box->setFixedSize(mivo::TwipsToPixels(kBoxWidthTwips),
                          mivo::TwipsToPixels(kBoxHeightTwips));
        if (t > 1) box->setChecked(true);
        box->hide();
        boxes_.push_back(box);
    }
    // Row and column arithmetic in the other methods starts from these two values, so they are
    // read back after the grid has been laid out.
    fixedRows_ = grid_->FixedRows();
    fixedCols_ = grid_->FixedCols();
    // The viewport can change size while this widget does not, as when a scroll bar appears, and
    // resizeEvent would miss that.
    grid_->viewport()->installEventFilter(this);
}

bool DataGridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_->viewport() && event->type() == QEvent::Resize) PlaceAllPeriodBoxes();
    return QWidget::eventFilter(watched, event);
}

void DataGridView::ResetColumnFonts() {
    // Data columns count from 1, so slot 0 of the array is not used.
    for (int32_t c = 1; c <= NumDataColumns; ++c)
        colFonts_.at(static_cast<size_t>(c)) = DesignFont();
}

void DataGridView::GridVisible(bool v) {
    grid_->Visible(v);
    if (v) {
        // Placed after the grid's visibility is set, because PlacePeriodBox shows a box only if
        // the grid is visible.
        PlaceAllPeriodBoxes();
    } else {
        for (QCheckBox* box : boxes_) box->hide();
    }
}

void DataGridView::SetUpDataGrid(clsMIVOData& d) {
    int32_t n = 0;
    for (int32_t c = 1; c <= NumDataColumns; ++c)
        if (d.ColPresent(c)) ++n;
    const int32_t periods = PeriodCount(d);
    // With 1 fixed row, 2 fixed columns, 30 periods and 4 columns present, the grid becomes 31
    // rows by 6 columns.
    SetGridSize(*grid_, mivo::CInt(fixedRows_ + periods), mivo::CInt(fixedCols_ + n));
    // Besides saving repaints, this silences grdData_EnterCell while the code below moves the
    // current cell about.
    grid_->Redraw(false);
    // The heading row gets twice the height of the first data row, which exists only when there is
    // a period.
    if (periods > 0) grid_->RowHeight(fixedRows_ - 1, 2 * grid_->RowHeight(fixedRows_));
    grid_->FillStyle(mivo::QtGrid::FillRepeat);
    grid_->Row(0);
    grid_->Col(0);
    // Column 0 is selected from top to bottom for the alignment at the start of SetGridHeadings,
    // so the current cell must not move before that.
    grid_->RowSel(fixedRows_ + periods - 1);
    for (int32_t i = 0; i <= n + fixedCols_ - 1; ++i) {
        grid_->ColAlignment(i, mivo::QtGrid::AlignLeftCenter);
        grid_->FixedAlignment(i, mivo::QtGrid::AlignCenterTop);
    }
    // Must run before FillGridValues, which finds each column's place in the map filled here.
    SetGridHeadings(d);
    FillGridValues(d);
    // The first data cell is current, so that no command starts on a
    // heading, a label or an include box.
    if (grid_->Rows() > fixedRows_ && grid_->Cols() > fixedCols_) {
        grid_->Row(fixedRows_);
        grid_->Col(fixedCols_);
    }
    oldRow_ = mivo::CInt(grid_->Row());
    oldCol_ = mivo::CInt(grid_->Col());
    grid_->ZOrder(1);
    grid_->Redraw(true);
    grid_->Visible(true);
    update();
    // Comes last because the boxes are placed from the finished row positions and need a visible
    // grid.
    SetPeriodBoxes(d);
}

void DataGridView::EditMode(bool on) {
    // The check boxes take this up at the next SetPeriodBoxes; nothing here enables or disables
    // them.
    editMode_ = on;
    grid_->BackColor(on ? QColor(0xC0, 0xFF, 0xFF) : QColor(Qt::white));
}

void DataGridView::SetGridHeadings(clsMIVOData& d) {
    QFont f = grid_->font();
    f.setBold(false);
    grid_->setFont(f);
    // With the label column selected, its heading and labels are centred.
    grid_->CellAlignment(mivo::QtGrid::AlignCenterCenter);
    const QColor face = palette().color(QPalette::Button);
    const QColor highlight = palette().color(QPalette::Highlight);
    auto heading = [&](int32_t col, const std::string& text) {
        grid_->Row(fixedRows_ - 1);
        grid_->Col(col);
        grid_->Text(Q(text));
        grid_->CellAlignment(mivo::QtGrid::AlignCenterCenter);
        grid_->CellBackColor(face);
        grid_->CellForeColor(highlight);
    };
    heading(fixedCols_ - 2, gTimeText);
    heading(fixedCols_ - 1, gIncludeText);
    // Entries left by an earlier data set with more columns are wiped; 0 marks a grid column
    // without data.
    colOfGridCol_.fill(0);
    int32_t g = fixedCols_;
    for (int32_t c = 1; c <= NumDataColumns; ++c) {
        if (d.ColPresent(c)) {
            heading(g, gColLongNames(c));
            // The maps are each other's inverse: with two fixed columns and data columns 1 and 4
            // present, column 4 sits in grid column 3, and entry 3 - 2 = 1 of colOfGridCol_ holds
            // 4.
            gridColOfCol_.at(static_cast<size_t>(c)) = mivo::CInt(g);
            colOfGridCol_.at(static_cast<size_t>(g - fixedCols_)) = c;
            ++g;
        } else {
            gridColOfCol_.at(static_cast<size_t>(c)) = 0;
        }
    }
    // The labels run on from the first period's time: if MinTimeP is 1980, period 1 reads 1980 and
    // period 3 reads 1982.
    for (int32_t i = 1; i <= PeriodCount(d); ++i)
        grid_->TextArray(
            GridCellIndex(*grid_, mivo::CInt(fixedRows_ + i - 1), mivo::CInt(fixedCols_ - 2)),
            QString::number(d.MinTimeP() - 1 + i));
}

void DataGridView::FillGridValues(clsMIVOData& d) {
    const int32_t periods = PeriodCount(d);
    for (int32_t c = 1; c <= NumDataColumns; ++c) {
        const int32_t g = gridColOfCol_.at(static_cast<size_t>(c));
        // 0 marks a column that the data set does not have.
        if (g == 0) continue;
        if (periods > 0) {
            // The column's cells, selected, take its alignment and font at once.
            const QFont& font = colFonts_.at(static_cast<size_t>(c));
            grid_->Row(fixedRows_);
            grid_->Col(g);
            grid_->RowSel(fixedRows_ + periods - 1);
            grid_->CellAlignment(mivo::QtGrid::AlignRightCenter);
            grid_->CellFontBold(font.bold());
            grid_->CellFontItalic(font.italic());
            grid_->CellFontName(font.family());
            grid_->CellFontSize(static_cast<float>(font.pointSizeF()));
        }
        ShowColumnValues(d, c);
    }
}

void DataGridView::ShowColumnValues(const clsMIVOData& d, int32_t c) {
    const int32_t g = gridColOfCol_.at(static_cast<size_t>(c));
    if (g == 0) return;
    const QFontMetrics metrics(font());
    const std::string fmt = d.ColFormat(c);
    double widest = 0.0;
    for (int32_t t = 1; t <= PeriodCount(d); ++t) {
        const QString text = Q(FormatNumber(d.DB(c, t), fmt));
        // Writing by cell index leaves the current cell and the selection where they are.
        grid_->TextArray(GridCellIndex(*grid_, mivo::CInt(fixedRows_ + t - 1), mivo::CInt(g)),
                         text);
        widest = std::max(
            widest, static_cast<double>(mivo::PixelsToTwips(metrics.horizontalAdvance(text))));
    }
    // The widest text gets a fifth more room, but no less than the minimum: 1000 twips give 1200,
    // while 700 would give 840 and are raised to 960.
    grid_->ColWidth(g,
                    std::max<int32_t>(kMinColWidthTwips,
                                      static_cast<int32_t>(std::lround(kWidthAllowance * widest))));
}

void DataGridView::SetPeriodBoxes(clsMIVOData& d) {
    // An earlier data set may have had more periods, and the loop below does not reach their
    // boxes.
    for (QCheckBox* box : boxes_) box->hide();
    for (int32_t t = 1; t <= PeriodCount(d); ++t) {
        PlacePeriodBox(t);
        QCheckBox* box = chkTogg(t);
        // A period's box can be clicked only if the data set includes the period and the grid is
        // not being edited.
        box->setEnabled(d.Included(t) && !editMode_);
        box->setChecked(d.ToggledIn(t));
    }
}

void DataGridView::PlacePeriodBox(int32_t t) {
    QCheckBox* box = chkTogg(t);
    const int32_t r = t + fixedRows_ - 1;
    const int32_t i = fixedCols_ - 1;
    // Hidden first, so that each way out that does not show the box leaves it hidden.
    box->hide();
    // A scroll or resize can come while the data set has more periods than the grid has rows.
    if (r >= grid_->Rows()) return;
    const int32_t top = grid_->RowPos(r) + kBoxTopOffsetTwips;
    // In an include column 960 twips wide, the box starts about 436 twips from the column's left
    // edge.
    const double left = grid_->ColPos(i) + grid_->ColWidth(i) / kBoxLeftDivisor;
    // The box is a child of this widget, not of the grid, so the grid's own position is added.
    box->move(grid_->x() + mivo::TwipsToPixels(left), grid_->y() + mivo::TwipsToPixels(top));
    // A box is shown only where the whole of it lies beside the scrolling
    // rows: the last row, half hidden, would put it over the scroll bar.
    // (The include column is a fixed pane left of the scrolling cells.)
    const QWidget* cells = grid_->viewport();
    const int cellsTop = cells->mapTo(this, QPoint(0, 0)).y();
    // With cells from y 40 and 200 pixels high, a box 13 high shows from y 40 down to 227; at 228
    // its lower edge would pass 240.
    const bool whole =
        box->y() >= cellsTop && box->y() + box->height() <= cellsTop + cells->height();
    if (grid_->RowIsVisible(r) && grid_->Visible() && whole) {
        // The grid is a sibling widget and could otherwise cover the box.
        box->raise();
        box->show();
    }
}

void DataGridView::PlaceAllPeriodBoxes() {
    clsMIVOData* d = data_();
    if (!d) return;
    for (int32_t t = 1; t <= PeriodCount(*d); ++t) PlacePeriodBox(t);
}

void DataGridView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int32_t w = mivo::PixelsToTwips(width());
    const int32_t h = std::max(mivo::PixelsToTwips(height()), kMinGridHeightTwips);
    grid_->Move(0, 0, w, h);
    // The grid's new size changes which rows are in view, so the boxes are placed after the move.
    grdData_Scroll();
}

void DataGridView::grdData_Scroll() {
    PlaceAllPeriodBoxes();
}

void DataGridView::grdData_MouseMove() {
    const int32_t include = fixedCols_ - 1;
    if (grid_->ColWidth(include) >= kMinColWidthTwips) return;
    // An include column made too narrow is widened at the next mouse move over the grid. The boxes
    // take their place from its width and have to follow.
    grid_->ColWidth(include, kMinColWidthTwips);
    PlaceAllPeriodBoxes();
}

void DataGridView::grdData_EnterCell() {
    clsMIVOData* d = data_();
    // While SetUpDataGrid has redrawing off, the current cell moves for formatting alone and must
    // not report values.
    if (!d || !grid_->Redraw()) return;
    const int32_t col = grid_->Col(), row = grid_->Row();
    if (col < fixedCols_ || row < fixedRows_) return;
    // With 1 fixed row and 2 fixed columns, grid column 3 in row 5 looks up entry 1 for the data
    // column and reads period 5.
    const int32_t c = colOfGridCol_.at(static_cast<size_t>(col - fixedCols_));
    number_(mivo::SingleText(d->DB(c, row - fixedRows_ + 1)));
}
