/*
 * Turns a grid position into a data-set cell by taking off the view's fixed rows and columns and
 * looking the column up in the view's layout map, then reads or stores the value there. The
 * constructor hands this object to the in-cell editor as its IDataGrid and wires the signals of
 * the grid and the edit box to it. Both position helpers answer 0 for no cell, which callers test
 * before touching the data set. The data set is asked for again through data_ at each use, so it
 * may be replaced or absent between calls.
 */
#include "MainDataGrid.h"

#include <QFont>
#include <cmath>
#include <limits>

#include "Convert.h"
#include "DataGridView.h"
#include "GridEditRules.h"
#include "QtGrid.h"
#include "QtGridControls.h"
#include "QtGridEditBox.h"
#include "UserBoxes.h"
#include "clsMIVOData.h"
#include "modMIVOGlobals.h"

namespace {
constexpr const char* kTitle = mivo::kProgramTitle;
constexpr const char* kNotNumeric = "Data must be numeric.";
constexpr const char* kEditFont = "Arial";
constexpr int kEditFontPoints = 9;
constexpr int16_t kDoubleClickKey = 13;
}  // namespace

MainDataGrid::MainDataGrid(DataGridView& view, std::function<clsMIVOData*()> data,
                           std::function<void()> popUp, std::function<bool()> editMode)
    : QObject(&view),
      view_(view),
      data_(std::move(data)),
      popUp_(std::move(popUp)),
      editMode_(std::move(editMode)),
      box_(new mivo::QtGridEditBox(&view)),
      grid_(std::make_unique<QtGridControl>(view.grdData())),
      boxControl_(std::make_unique<QtEditBoxControl>(*box_)) {
    box_->setObjectName(QStringLiteral("txtEdit"));
    box_->setFont(QFont(QString::fromLatin1(kEditFont), kEditFontPoints));
    // The box and both control adapters exist by now, so txtBox and FlexGrid can answer the editor
    // from here on.
    editor_.Create(*this);

    mivo::QtGrid& g = view.grdData();
    connect(&g, &mivo::QtGrid::GotFocus, this, [this] { editor_.GridGotFocus(); });
    connect(&g, &mivo::QtGrid::KeyPress, this, [this](int32_t k) { GridKeyPress(k); });
    connect(&g, &mivo::QtGrid::DblClick, this, [this] { GridDblClick(); });
    connect(&g, &mivo::QtGrid::MouseDown, this,
            [this](int16_t button, int16_t, float, float) { editor_.GridMouseDown(button); });
    connect(&g, &mivo::QtGrid::MouseUp, this, [this] { editor_.GridMouseUp(); });
    // The box follows its cell as the grid scrolls.
    connect(&g, &mivo::QtGrid::Scroll, this, [this] {
        // The cell rectangle can be asked for the current cell alone, so the current cell moves to
        // the edited one for the measurement and back again. The box keeps its own width and
        // height; its position is all that changes.
        if (!box_->isHidden()) {
            const QRect r = box_->geometry();
            mivo::QtGrid& grid = view_.grdData();
            const int32_t row = grid.Row(), col = grid.Col();
            grid.Row(editor_.OldRow());
            grid.Col(editor_.OldCol());
            const CellRect cell = grid_->CurrentCellRect();
            grid.Row(row);
            grid.Col(col);
            box_->setGeometry(cell.left, cell.top, r.width(), r.height());
        }
    });
    connect(box_, &mivo::QtGridEditBox::GotFocus, this, [this] { editor_.TextGotFocus(); });
    connect(box_, &mivo::QtGridEditBox::LostFocus, this, [this] { editor_.TextLostFocus(); });
    connect(box_, &mivo::QtGridEditBox::KeyDown, this,
            [this](int16_t code, int16_t shift) { editor_.TextKeyDown(code, shift); });
    connect(box_, &mivo::QtGridEditBox::KeyPress, this,
            [this](int16_t& k) { editor_.TextKeyPress(k); });
}

MainDataGrid::~MainDataGrid() = default;

bool MainDataGrid::Editing() const {
    // isHidden tells whether the box itself was hidden, so an open edit still counts while the
    // whole window is out of sight, where isVisible would say no.
    return !box_->isHidden();
}

IEditBox& MainDataGrid::txtBox() {
    return *boxControl_;
}

IGridControl& MainDataGrid::FlexGrid() {
    return *grid_;
}

int32_t MainDataGrid::ColumnOf(int32_t gridCol) const {
    // With 2 fixed columns, grid column 4 gives i = 2, and grid column 1 gives -1 and so 0. The
    // range test must come before the lookup, which throws for an index outside its array.
    const int32_t i = gridCol - view_.FixedCols();
    if (i < 0 || i >= NumDataColumns) return 0;
    return view_.ColOfGridCol(i);
}

int32_t MainDataGrid::PeriodOf(int32_t gridRow) const {
    const clsMIVOData* d = data_();
    // With 1 fixed row, grid row 1 is period 1, while row 0 gives t = 0 and so no period.
    const int32_t t = gridRow - view_.FixedRows() + 1;
    if (!d || t < 1 || t > std::min(d->TimeInts(), MaxPeriods)) return 0;
    return t;
}

float MainDataGrid::Data(int32_t iGridCol, int32_t iGridRow) const {
    const int32_t c = ColumnOf(iGridCol), t = PeriodOf(iGridRow);
    // A period other than 0 also means that a data set is present, so the next line needs no null
    // test.
    if (c == 0 || t == 0) return MissingValue;
    return data_()->DB(c, t);
}

bool MainDataGrid::EditData(int32_t iGridCol, int32_t iGridRow, std::string& vVal) {
    // Cells with no data-set cell behind them (past the last period or
    // column, or fixed) store nothing.
    const int32_t c = ColumnOf(iGridCol), t = PeriodOf(iGridRow);
    // Text that is no number, or a cell without data behind it, returns false with vVal and the
    // data set untouched.
    const std::optional<double> v = GridNumber(vVal);
    if (c == 0 || t == 0 || !v) return false;
    float x = mivo::CSng(*v);
    // Any value below the missing-value mark is missing.
    if (x < MissingValue) x = MissingValue;
    // The caller's text is rewritten from the stored Single, so it shows what was kept, including
    // the missing-value mark, and not what was typed.
    vVal = mivo::NumText(x);
    clsMIVOData& d = *data_();
    // The value is stored before the column is shown again, because ShowColumnValues takes the
    // column's values from the data set.
    d.DB(c, t, x);
    // A value the column's format would show as another number widens the
    // column, whose other cells then show in the new format too.
    if (d.WidenFormatFor(c, x)) view_.ShowColumnValues(d, c);
    // Read after the possible widening, so FormatString answers the format now in force.
    lastFormat_ = d.ColFormat(c);
    return true;
}

std::string MainDataGrid::ReadOnlyReason(int32_t iGridCol, int32_t iGridRow) const {
    const clsMIVOData* d = data_();
    const int32_t c = ColumnOf(iGridCol);
    // An empty text means there is no reason to refuse: no data cell lies here, or the column is
    // not derived.
    if (!d || c == 0 || PeriodOf(iGridRow) == 0 || !d->DerivedColumn(c)) return {};
    const std::string index = gColLongNames(Abund_Index), effort = gColLongNames(Effort_),
                      catchWt = gColLongNames(Catch_Wt);
    return "While the data set has an " + index + ", " + effort + " and " + catchWt +
           " are worked out from it each time edit mode is left: " + effort + " is 1 and " +
           catchWt +
           " the index in every period that has one, so that the catch per unit effort "
           "is the index. A value entered in them would be replaced. Enter the index in the " +
           index +
           " column, or delete that column (Edit, Delete Column) to enter an effort and a "
           "catch of your own.";
}

void MainDataGrid::ChangeOfNumberFormat(int32_t iCol, int32_t, const std::string& sFormat) {
    // The row is ignored because a format belongs to the whole column.
    if (const int32_t c = ColumnOf(iCol); c != 0 && data_()) data_()->ColFormat(c, sFormat);
}

void MainDataGrid::ChangeOfTextFormat(int32_t iCol, int32_t, const mivo::FontSpec& oFont) {
    if (const int32_t c = ColumnOf(iCol); c != 0) {
        QFont font(QString::fromStdString(oFont.name));
        font.setPointSizeF(oFont.size);
        font.setBold(oFont.bold);
        font.setItalic(oFont.italic);
        // The view keeps the font for its next rebuild; nothing is redrawn here.
        view_.ColFont(c, font);
    }
}

int16_t MainDataGrid::OldCol() const {
    return view_.OldCol();
}

int16_t MainDataGrid::OldRow() const {
    return view_.OldRow();
}

bool MainDataGrid::IsValidData() {
    const std::string typed = box_->text().toStdString();
    // The test is on the magnitude, so -1e39 fails just as 1e39 does, a Single ending near 3.4e38.
    const std::optional<double> v = GridNumber(typed);
    // A number beyond the Single range cannot be stored either.
    if (v && std::abs(*v) <= std::numeric_limits<float>::max()) return true;
    mivo::Services::MessageBox().Show(
        GridNumberTooLarge(typed) ? GridTooLargeText(typed) : std::string(kNotNumeric),
        mivo::vbExclamation, kTitle, {}, 0);
    return false;
}

void MainDataGrid::GridKeyPress(int32_t key) {
    if (editMode_())
        editor_.GridEdit(key);
    else
        mivo::Services::MessageBox().Show(ResText(kNotInEditMode), mivo::vbExclamation, kTitle, {},
                                          0);
}

void MainDataGrid::GridDblClick() {
    // A double click takes the same path into the editor as a key press with code 13.
    if (editMode_())
        editor_.GridEdit(kDoubleClickKey);
    else
        mivo::Services::MessageBox().Show(ResText(kNotInEditMode), mivo::vbExclamation, kTitle, {},
                                          0);
}
