#include "clsDataGrid.h"

#include <algorithm>

#include "AppError.h"
#include "Convert.h"
#include "GridEditRules.h"
#include "NumberFormat.h"
#include "NumberFormatForm.h"
#include "SystemServices.h"
#include "UserBoxes.h"
#include "modErrors.h"
#include "modMIVOGlobals.h"

namespace {

constexpr const char* kTitle = mivo::kProgramTitle;
// An edit's text is selected over this many characters: all of it.
constexpr int32_t kSelectAll = 100;
constexpr int16_t kEnter = 13, kEscape = 27, kUp = 38, kDown = 40;
constexpr int16_t kRightButton = 2;

}  // namespace

IDataGrid& clsDataGrid::Owner() const {
    if (!owner_) mivo::Raise(91, "clsDataGrid");
    return *owner_;
}

// ---- the in-cell editor ----------------------------------------------------------

void clsDataGrid::GridEdit(int32_t key) {
    IDataGrid& owner = Owner();
    IGridControl& grid = owner.FlexGrid();
    IEditBox& box = owner.txtBox();
    const int32_t row = grid.Row(), col = grid.Col();
    if (!grid.IsCell(row, col) || grid.IsFixedCell(row, col)) return;
    box.Move(grid.CurrentCellRect());
    switch (FirstKeyAction(key)) {
        case FirstKey::CellText:
            box.Text(grid.TextMatrix(row, col));
            box.Select(0, kSelectAll);
            break;
        case FirstKey::TypedChar:
            box.Text(KeyText(key));
            box.CaretToEnd();
            break;
        case FirstKey::Refused:
            grid.Beep();
            box.Select(0, kSelectAll);
            break;
    }
    oldRow_ = mivo::CInt(row);
    oldCol_ = mivo::CInt(col);
    keepOpen_ = false;
    box.Visible(true);
    box.SetFocus();
}

bool clsDataGrid::IsValidData() {
    IDataGrid& owner = Owner();
    IEditBox& box = owner.txtBox();
    if (box.Text().empty()) box.Text(owner.NoData());
    if (owner.IsValidData()) return true;
    IGridControl& grid = owner.FlexGrid();
    grid.Row(oldRow_);
    grid.Col(oldCol_);
    box.Select(0, kSelectAll);
    box.Visible(true);
    box.SetFocus();
    return false;
}

bool clsDataGrid::Commit() {
    IDataGrid& owner = Owner();
    IEditBox& box = owner.txtBox();
    if (!box.Visible()) return false;
    if (!IsValidData()) return false;
    IGridControl& grid = owner.FlexGrid();
    std::string value = box.Text();
    box.Visible(false);
    grid.Row(oldRow_);
    grid.Col(oldCol_);
    Store(oldRow_, oldCol_, std::move(value));
    box.Text({});
    keepOpen_ = false;
    grid.SetFocus();
    return true;
}

void clsDataGrid::Store(int32_t row, int32_t col, std::string value) {
    IDataGrid& owner = Owner();
    if (!owner.EditData(col, row, value)) return;
    owner.FlexGrid().TextMatrix(row, col, FormatCellText(value, owner.FormatString()));
}

void clsDataGrid::EditKeyCode(int16_t keyCode, int16_t /*shift*/) {
    IDataGrid& owner = Owner();
    IGridControl& grid = owner.FlexGrid();
    switch (keyCode) {
        case kEnter:
            Commit();
            break;
        case kEscape: {
            IEditBox& box = owner.txtBox();
            box.Visible(false);
            box.Text({});
            keepOpen_ = false;
            grid.SetFocus();
            break;
        }
        case kUp:
            if (!Commit()) break;
            mivo::Services::DoEvents();
            if (grid.Row() > grid.FixedRows())
                grid.Row(grid.Row() - 1);
            else
                grid.Beep();
            break;
        case kDown:
            if (!Commit()) break;
            mivo::Services::DoEvents();
            if (grid.Row() < grid.Rows() - 1)
                grid.Row(grid.Row() + 1);
            else
                grid.Beep();
            break;
        default:
            break;
    }
}

void clsDataGrid::GridGotFocus() {
    IEditBox& box = Owner().txtBox();
    if (keepOpen_) {
        // The press that found the value refused gives the grid the focus.
        keepOpen_ = false;
        box.SetFocus();
        return;
    }
    if (box.Visible()) box.Visible(false);
}

void clsDataGrid::GridMouseDown(int16_t button) {
    IDataGrid& owner = Owner();
    if (button == kRightButton) {
        owner.GridPopUpMenu();
        return;
    }
    IGridControl& grid = owner.FlexGrid();
    const int32_t row = grid.Row(), col = grid.Col();
    const int32_t rowSel = grid.RowSel(), colSel = grid.ColSel();
    if (!owner.txtBox().Visible()) return;
    if (Commit()) {
        // The press's cell and selection (a whole row, from its label) stand.
        grid.Row(row);
        grid.Col(col);
        grid.RowSel(rowSel);
        grid.ColSel(colSel);
    } else {
        keepOpen_ = true;
        refusedPress_ = true;
    }
}

void clsDataGrid::GridMouseUp() {
    // The press already told the user of a refused value.
    if (refusedPress_) {
        refusedPress_ = false;
        return;
    }
    if (Owner().txtBox().Visible()) Commit();
}

void clsDataGrid::TextKeyPress(int16_t& keyAscii) {
    if (keyAscii == kEnter) keyAscii = 0;
}

void clsDataGrid::TextLostFocus() {
    IDataGrid& owner = Owner();
    IEditBox& box = owner.txtBox();
    if (box.Text().empty()) box.Text(owner.NoData());
}

// ---- the clipboard ---------------------------------------------------------------

clsDataGrid::Block clsDataGrid::Selection(bool scrollingOnly) const {
    IGridControl& grid = Owner().FlexGrid();
    Block b{std::min(grid.Row(), grid.RowSel()), std::max(grid.Row(), grid.RowSel()),
            std::min(grid.Col(), grid.ColSel()), std::max(grid.Col(), grid.ColSel())};
    b.bottom = std::min(b.bottom, grid.Rows() - 1);
    b.right = std::min(b.right, grid.Cols() - 1);
    if (scrollingOnly) {
        b.top = std::max(b.top, grid.FixedRows());
        b.left = std::max(b.left, grid.FixedCols());
    }
    return b;
}

std::string clsDataGrid::TakeBlock(bool cut) {
    IDataGrid& owner = Owner();
    IGridControl& grid = owner.FlexGrid();
    // Headings, labels and include boxes are not the owner's data: a cut
    // leaves them alone.
    const Block b = Selection(cut);
    std::vector<std::vector<std::string>> rows;
    for (int32_t r = b.top; r <= b.bottom; ++r) {
        std::vector<std::string>& line = rows.emplace_back();
        for (int32_t c = b.left; c <= b.right; ++c) {
            line.push_back(grid.TextMatrix(r, c));
            if (cut) Store(r, c, owner.NoData());
        }
    }
    return CopyText(rows);
}

void clsDataGrid::CopyOrCut(bool cut) {
    IDataGrid& owner = Owner();
    mivo::IClipboard& clipboard = mivo::Services::Clipboard();
    clipboard.Clear();
    IEditBox& box = owner.txtBox();
    if (box.Visible() && box.HasFocus()) {
        clipboard.Text(box.SelText());
        if (cut) box.SelText({});
    } else if (owner.FlexGrid().HasFocus()) {
        clipboard.Text(TakeBlock(cut));
    }
}

std::string clsDataGrid::CellName(int32_t row, int32_t col) const {
    IGridControl& grid = Owner().FlexGrid();
    const std::string heading =
        grid.FixedRows() > 0 ? mivo::Trim(grid.TextMatrix(grid.FixedRows() - 1, col)) : "";
    const std::string label = grid.FixedCols() > 0 ? mivo::Trim(grid.TextMatrix(row, 0)) : "";
    if (heading.empty() || label.empty())
        return "row " + std::to_string(row) + ", column " + std::to_string(col);
    return heading + " of " + label;
}

std::string clsDataGrid::PasteStopReason(int32_t filled, const std::string& first,
                                         const std::string& last, const std::string& stopCell,
                                         const std::string& value) const {
    std::string text;
    if (filled == 0)
        text = "Nothing was pasted";
    else if (filled == 1)
        text = "1 cell was pasted (" + first + ")";
    else
        text = std::to_string(filled) + " cells were pasted, from " + first + " to " + last;
    const std::string met = value.empty() ? "an empty value" : "\"" + mivo::Trim(value) + "\"";
    return text + "; the paste stopped at " + stopCell + ", where it met " + met + ".";
}

void clsDataGrid::PasteClick() {
    IDataGrid& owner = Owner();
    IEditBox& box = owner.txtBox();
    IGridControl& grid = owner.FlexGrid();
    const std::string text = mivo::Services::Clipboard().Text();
    if (box.Visible() && box.HasFocus()) {
        box.SelText(text);
        return;
    }
    if (!grid.HasFocus()) return;
    const PastePlan plan = PlanPaste(text);
    int32_t filled = 0;
    std::string first, last;
    auto store = [&](int32_t r, int32_t c, const std::string& value) {
        Store(r, c, value);
        if (filled++ == 0) first = CellName(r, c);
        last = CellName(r, c);
    };
    const int32_t row = grid.Row(), col = grid.Col();
    if (plan.single && !plan.refused) {
        const Block b = Selection(true);
        for (int32_t r = b.top; r <= b.bottom; ++r)
            for (int32_t c = b.left; c <= b.right; ++c) Store(r, c, plan.value);
    } else if (!plan.single) {
        if (grid.IsCell(row, col) && !grid.IsFixedCell(row, col)) {
            // Cells past the grid's edge have nothing behind them: nothing is stored.
            for (const PasteCell& cell : plan.cells) {
                const int32_t r = row + cell.dRow, c = col + cell.dCol;
                if (grid.IsCell(r, c)) store(r, c, cell.value);
            }
        }
    }
    if (!plan.refused) return;
    // The cells before the bad value keep what was pasted into them; the
    // second line says which they are and where the paste stopped.
    const int32_t r = row + plan.stop.dRow, c = col + plan.stop.dCol;
    const std::string stopCell =
        grid.IsCell(r, c) ? CellName(r, c) : std::string("a cell past the grid's edge");
    const std::string headline =
        plan.tooLarge.empty()
            ? ResText(kNonNumericPaste)
            : "Cannot paste " + plan.tooLarge + ": it is too large a number for a cell.";
    mivo::Services::MessageBox().Show(
        WithReason(headline, PasteStopReason(filled, first, last, stopCell, plan.stop.value)),
        mivo::vbExclamation, kTitle, {}, 0);
}

// ---- number formats and fonts ----------------------------------------------------

bool clsDataGrid::SelectWholeColumns(int32_t& first, int32_t& last) {
    IGridControl& grid = Owner().FlexGrid();
    first = std::max(std::min(grid.Col(), grid.ColSel()), grid.FixedCols());
    last = std::min(std::max(grid.Col(), grid.ColSel()), grid.Cols() - 1);
    if (first > last || grid.Rows() <= grid.FixedRows()) return false;
    grid.Row(grid.FixedRows());
    grid.Col(first);
    grid.RowSel(grid.Rows() - 1);
    grid.ColSel(last);
    return true;
}

void clsDataGrid::FormatNumber() {
    IDataGrid& owner = Owner();
    IGridControl& grid = owner.FlexGrid();
    const int32_t row = std::max(grid.Row(), grid.FixedRows());
    const int32_t col = std::max(grid.Col(), grid.FixedCols());
    int32_t first = 0, last = 0;
    if (!grid.IsCell(row, col) || !SelectWholeColumns(first, last)) return;
    const float v = owner.Data(col, row);
    const NumberFormatPreset preset = PresetFromText(mivo::SingleText(v));
    const std::optional<std::string> format =
        mivo::Services::EditDialogs().NumberFormat({preset.decPlaces, preset.tFormat, v});
    if (!format) return;
    grid.SetFocus();
    for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) {
        for (int32_t c = first; c <= last; ++c) {
            owner.ChangeOfNumberFormat(c, r, *format);
            grid.TextMatrix(r, c, ::FormatNumber(owner.Data(c, r), *format));
        }
    }
}

void clsDataGrid::FormatCol() {
    IDataGrid& owner = Owner();
    IGridControl& grid = owner.FlexGrid();
    int32_t first = 0, last = 0;
    if (!SelectWholeColumns(first, last)) return;
    try {
        const std::optional<mivo::FontSpec> font =
            mivo::Services::EditDialogs().Font(grid.CellFont(grid.FixedRows(), first));
        if (!font) return;
        for (int32_t c = first; c <= last; ++c) {
            for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) {
                grid.CellFont(r, c, *font);
                owner.ChangeOfTextFormat(c, r, *font);
            }
        }
    } catch (const mivo::AppError&) {
        // A font that cannot be applied ends the command; the cells changed stay.
    }
}
