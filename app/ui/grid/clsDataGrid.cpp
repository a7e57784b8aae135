/*
 * Lets the user edit one grid cell at a time in an edit box laid over it, and cut, copy, paste and
 * format blocks of cells. GridEdit opens the box and records its cell in oldRow_ and oldCol_;
 * Commit has the owner judge the text and stores it in that recorded cell, wherever the current
 * cell has moved since. Typed, pasted and cut values share one path: Offer calls Store, which asks
 * the owner to take the value and shows the result, and Offer counts the outcome in a Tally that
 * the text builders turn into a message. A value refused on a mouse press is carried to the focus
 * and release events that follow by keepOpen_ and refusedPress_. Create has to come before any
 * other call that needs the window.
 */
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
    // Reports error 91 while Create has not yet handed over a window, ahead of the dereference
    // below.
    if (!owner_) mivo::Raise(91, "clsDataGrid");
    return *owner_;
}

// ---- the in-cell editor ----------------------------------------------------------

void clsDataGrid::GridEdit(int32_t key) {
    IDataGrid& owner = Owner();
    IGridControl& grid = owner.FlexGrid();
    IEditBox& box = owner.txtBox();
    const int32_t row = grid.Row(), col = grid.Col();
    // An empty grid or a current cell among the headings and labels opens nothing, without a
    // message.
    if (!grid.IsCell(row, col) || grid.IsFixedCell(row, col)) return;
    // A cell whose value would not last opens no edit: the user is told why.
    if (const std::string why = owner.ReadOnlyReason(col, row); !why.empty()) {
        mivo::Services::MessageBox().Show(
            WithReason(CellName(row, col) + " cannot be edited.", why), mivo::vbExclamation, kTitle,
            {}, 0);
        return;
    }
    // The rectangle is that of the grid's current cell, so Row and Col must not change between the
    // checks above and this call.
    box.Move(grid.CurrentCellRect());
    switch (FirstKeyAction(key)) {
        case FirstKey::CellText:
            // The edit starts from the text the grid shows, not from the owner's Data. It is
            // selected whole, so the first character typed replaces it.
            box.Text(grid.TextMatrix(row, col));
            box.Select(0, kSelectAll);
            break;
        case FirstKey::TypedChar:
            // The typed character is already part of the value, so the caret goes behind it; a
            // selection here would let the next key overwrite it.
            box.Text(KeyText(key));
            box.CaretToEnd();
            break;
        case FirstKey::Refused:
            grid.Beep();
            box.Select(0, kSelectAll);
            break;
    }
    // A click makes another cell current before the edit is committed, so the edit's own cell is
    // kept here for Commit and IsValidData to return to.
    oldRow_ = mivo::CInt(row);
    oldCol_ = mivo::CInt(col);
    keepOpen_ = false;
    box.Visible(true);
    box.SetFocus();
}

bool clsDataGrid::IsValidData() {
    IDataGrid& owner = Owner();
    IEditBox& box = owner.txtBox();
    // An emptied box stands for a missing value, so the owner judges the no-data text instead of
    // an empty string.
    if (box.Text().empty()) box.Text(owner.NoData());
    if (owner.IsValidData()) return true;
    IGridControl& grid = owner.FlexGrid();
    // The click that ended the edit may have moved the current cell; it is put back so that the
    // grid and the reopened box agree.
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
    // With no edit open the answer is the same as for a refused value, so Up and Down do not move
    // the current cell in either case.
    if (!box.Visible()) return false;
    if (!IsValidData()) return false;
    IGridControl& grid = owner.FlexGrid();
    // Read after IsValidData, which may have replaced an empty text by the no-data text.
    const std::string value = box.Text();
    box.Visible(false);
    grid.Row(oldRow_);
    grid.Col(oldCol_);
    Tally tally;
    // Going through Offer instead of Store fills the tally with the cell's name and value, which
    // the message below needs.
    Offer(tally, oldRow_, oldCol_, value);
    box.Text({});
    keepOpen_ = false;
    grid.SetFocus();
    // The message comes last, when the box is closed, the flags are settled and the grid has the
    // focus, because a message box takes the focus in its turn.
    if (tally.asNoData > 0)
        mivo::Services::MessageBox().Show(NoDataNote(tally), mivo::vbExclamation, kTitle, {}, 0);
    // True says that the edit is closed and the current cell may move. It does not tell whether
    // EditData took the value.
    return true;
}

clsDataGrid::Stored clsDataGrid::Store(int32_t row, int32_t col, std::string value) {
    IDataGrid& owner = Owner();
    // GridEdit has already asked this for a typed value, but pasted and cut values reach Store
    // without passing there.
    if (!owner.ReadOnlyReason(col, row).empty()) return Stored::ReadOnly;
    // EditData rewrites value to what it stored, so the original is kept to tell a value stored as
    // given from one turned into missing.
    const std::string given = value;
    if (!owner.EditData(col, row, value)) return Stored::Nothing;
    // FormatString belongs to the value stored last, so it must be read right after EditData and
    // before another cell is stored. The owner takes column then row, the grid row then column.
    owner.FlexGrid().TextMatrix(row, col, FormatCellText(value, owner.FormatString()));
    return StoredAsNoData(given, value, owner.NoData()) ? Stored::AsNoData : Stored::Kept;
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
            // Cleared before the grid takes the focus; otherwise GridGotFocus would hand the focus
            // back to the box just closed.
            keepOpen_ = false;
            grid.SetFocus();
            break;
        }
        case kUp:
            if (!Commit()) break;
            // Pending events run before the row is read again, so the step counts from the row
            // that is current afterwards.
            mivo::Services::DoEvents();
            // With one fixed row, row 2 moves up to row 1, while row 1 fails the test and beeps
            // instead of entering the heading.
            if (grid.Row() > grid.FixedRows())
                grid.Row(grid.Row() - 1);
            else
                grid.Beep();
            break;
        case kDown:
            if (!Commit()) break;
            mivo::Services::DoEvents();
            // In a grid of 10 rows the last is row 9: 9 < 9 fails, so Down beeps there.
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
        // The flag is spent before the focus moves, so it saves the edit once; the next time the
        // grid gets the focus the edit closes.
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
    // The clicked cell and selection are read before Commit, which makes the edit's cell current
    // again.
    const int32_t row = grid.Row(), col = grid.Col();
    const int32_t rowSel = grid.RowSel(), colSel = grid.ColSel();
    if (!owner.txtBox().Visible()) return;
    if (Commit()) {
        // The press's cell and selection (a whole row, from its label) stand.
        grid.Row(row);
        grid.Col(col);
        // The selection's far corner is restored after Row and Col, since setting either of those
        // shrinks the selection to the current cell.
        grid.RowSel(rowSel);
        grid.ColSel(colSel);
    } else {
        // Two flags, because two later events each need to know: GridGotFocus spends keepOpen_ and
        // GridMouseUp spends refusedPress_.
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
    // An edit can still be open here after a right press, for instance, which returns from
    // GridMouseDown before any Commit.
    if (Owner().txtBox().Visible()) Commit();
}

void clsDataGrid::TextKeyPress(int16_t& keyAscii) {
    if (keyAscii == kEnter) keyAscii = 0;
}

void clsDataGrid::TextLostFocus() {
    IDataGrid& owner = Owner();
    IEditBox& box = owner.txtBox();
    // Only the text is completed here; judging and storing it are left to Commit.
    if (box.Text().empty()) box.Text(owner.NoData());
}

// ---- the clipboard ---------------------------------------------------------------

clsDataGrid::Block clsDataGrid::Selection(bool scrollingOnly) const {
    IGridControl& grid = Owner().FlexGrid();
    // Row and Col are one corner of the selection and RowSel and ColSel the opposite one, in
    // either order: dragging up from row 5 to row 2 gives top 2 and bottom 5.
    Block b{std::min(grid.Row(), grid.RowSel()), std::max(grid.Row(), grid.RowSel()),
            std::min(grid.Col(), grid.ColSel()), std::max(grid.Col(), grid.ColSel())};
    b.bottom = std::min(b.bottom, grid.Rows() - 1);
    b.right = std::min(b.right, grid.Cols() - 1);
    if (scrollingOnly) {
        // A selection wholly inside the fixed cells becomes an empty block: with one fixed row,
        // row 0 alone gives top 1 and bottom 0, and the callers' loops do not run.
        b.top = std::max(b.top, grid.FixedRows());
        b.left = std::max(b.left, grid.FixedCols());
    }
    return b;
}

std::string clsDataGrid::TakeBlock(bool cut, Tally& tally) {
    IDataGrid& owner = Owner();
    IGridControl& grid = owner.FlexGrid();
    // Headings, labels and include boxes are not the owner's data: a cut
    // leaves them alone.
    const Block b = Selection(cut);
    std::vector<std::vector<std::string>> rows;
    for (int32_t r = b.top; r <= b.bottom; ++r) {
        std::vector<std::string>& line = rows.emplace_back();
        for (int32_t c = b.left; c <= b.right; ++c) {
            // The text must be taken before Offer overwrites the cell with no-data. A read-only
            // cell's text still reaches the clipboard, though the cell keeps its value.
            line.push_back(grid.TextMatrix(r, c));
            if (cut) Offer(tally, r, c, owner.NoData());
        }
    }
    return CopyText(rows);
}

void clsDataGrid::CopyOrCut(bool cut) {
    IDataGrid& owner = Owner();
    mivo::IClipboard& clipboard = mivo::Services::Clipboard();
    // The clipboard is emptied even when neither the box nor the grid has the focus, and then
    // stays empty.
    clipboard.Clear();
    IEditBox& box = owner.txtBox();
    // While the user works in the box, the command concerns the characters selected there and
    // leaves the grid's block alone.
    if (box.Visible() && box.HasFocus()) {
        clipboard.Text(box.SelText());
        if (cut) box.SelText({});
    } else if (owner.FlexGrid().HasFocus()) {
        Tally tally;
        clipboard.Text(TakeBlock(cut, tally));
        if (tally.readOnly > 0)
            mivo::Services::MessageBox().Show(ReadOnlyText(tally, "cut"), mivo::vbExclamation,
                                              kTitle, {}, 0);
    }
}

std::string clsDataGrid::CellName(int32_t row, int32_t col) const {
    IGridControl& grid = Owner().FlexGrid();
    const std::string heading =
        grid.FixedRows() > 0 ? mivo::Trim(grid.TextMatrix(grid.FixedRows() - 1, col)) : "";
    const std::string label = grid.FixedCols() > 0 ? mivo::Trim(grid.TextMatrix(row, 0)) : "";
    // Column 3 headed "Effort" in the row labelled "1990" reads "Effort of 1990". If either text
    // is blank, the name falls back to the position, "row 4, column 3", counted from 0 with the
    // fixed cells included.
    if (heading.empty() || label.empty())
        return "row " + std::to_string(row) + ", column " + std::to_string(col);
    return heading + " of " + label;
}

void clsDataGrid::Offer(Tally& tally, int32_t row, int32_t col, const std::string& value) {
    switch (Store(row, col, value)) {
        case Stored::Kept:
            // The test sees the count before it is raised, so the first name is set once while the
            // last name follows each further cell.
            if (tally.kept++ == 0) tally.first = CellName(row, col);
            tally.last = CellName(row, col);
            break;
        case Stored::AsNoData:
            if (tally.asNoData++ == 0) {
                tally.firstNoData = CellName(row, col);
                // Store works on its own copy, so this is still the value as offered, not what the
                // owner made of it.
                tally.noDataValue = value;
            }
            tally.lastNoData = CellName(row, col);
            break;
        case Stored::ReadOnly: {
            ++tally.readOnly;
            IGridControl& grid = Owner().FlexGrid();
            const std::string heading =
                grid.FixedRows() > 0 ? mivo::Trim(grid.TextMatrix(grid.FixedRows() - 1, col)) : "";
            // Store reports just the outcome, so the owner is asked again for the wording.
            const std::string why = Owner().ReadOnlyReason(col, row);
            auto add = [](std::vector<std::string>& list, const std::string& v) {
                if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
            };
            // Headings and reasons are listed once each while readOnly counts cells: ten cells of
            // one column add 10 to the count and one heading to the list.
            add(tally.readOnlyColumns, heading.empty() ? "column " + std::to_string(col) : heading);
            add(tally.reasons, why);
            break;
        }
        case Stored::Nothing:
            // A value that EditData did not take is left out of the counts, so no message counts
            // the cell as changed.
            break;
    }
}

std::string clsDataGrid::TallyText(const Tally& tally, const std::string& verb) {
    // "n cells were <done>, from A to B", or of one cell "(A)".
    auto counted = [](int32_t n, const std::string& done, const std::string& first,
                      const std::string& last) {
        if (n == 0) return "Nothing was " + done;
        if (n == 1) return "1 cell was " + done + " (" + first + ")";
        return std::to_string(n) + " cells were " + done + ", from " + first + " to " + last;
    };
    std::string text;
    if (tally.asNoData == 0) {
        text = counted(tally.kept, verb, tally.first, tally.last);
    } else {
        // With 2 cells kept and 1 turned into missing, a paste reads "2 cells were pasted as
        // given, from A to B; 1 cell was stored as missing (C)".
        text = counted(tally.kept, verb + " as given", tally.first, tally.last) + "; " +
               counted(tally.asNoData, "stored as missing", tally.firstNoData, tally.lastNoData);
    }
    if (tally.readOnly == 1)
        text += "; the 1 cell of " + Listed(tally.readOnlyColumns) + " kept its value";
    else if (tally.readOnly > 1)
        text += "; the " + std::to_string(tally.readOnly) + " cells of " +
                Listed(tally.readOnlyColumns) + " kept their values";
    // The text has no closing full stop, because callers either add one or go on with the
    // sentence.
    return text;
}

std::string clsDataGrid::WithReadOnlyReasons(std::string message, const Tally& tally) {
    for (const std::string& why : tally.reasons) message = WithReason(message, why);
    return message;
}

std::string clsDataGrid::NoDataHeadline(const Tally& tally) const {
    return BelowNoDataText(tally.asNoData, tally.noDataValue, tally.firstNoData, Owner().NoData());
}

std::string clsDataGrid::NoDataNote(const Tally& tally) const {
    return WithReason(NoDataHeadline(tally), BelowNoDataAdvice(Owner().NoData()));
}

std::string clsDataGrid::WithNoDataNote(std::string message, const Tally& tally) const {
    // Without such cells the message passes through unchanged, so callers can wrap any message
    // without testing first.
    return tally.asNoData == 0 ? message : WithReason(message, NoDataNote(tally));
}

std::string clsDataGrid::ReadOnlyText(const Tally& tally, const std::string& verb) {
    return WithReadOnlyReasons(WithReason(Listed(tally.readOnlyColumns) + " cannot be edited.",
                                          TallyText(tally, verb) + "."),
                               tally);
}

void clsDataGrid::PasteClick() {
    IDataGrid& owner = Owner();
    IEditBox& box = owner.txtBox();
    IGridControl& grid = owner.FlexGrid();
    const std::string text = mivo::Services::Clipboard().Text();
    if (box.Visible() && box.HasFocus()) {
        // Text pasted into an open edit is not judged here; the owner sees it when the edit is
        // committed.
        box.SelText(text);
        return;
    }
    if (!grid.HasFocus()) return;
    const PastePlan plan = PlanPaste(text);
    // Only the cells that keep what was pasted count as pasted.
    Tally tally;
    const int32_t row = grid.Row(), col = grid.Col();
    // A refused single value stores nothing and goes straight to the message at the end, whereas a
    // refused block first stores the cells the plan holds.
    if (plan.single && !plan.refused) {
        // One value fills the whole selection: with rows 2 to 4 of one column selected it is
        // offered to three cells.
        const Block b = Selection(true);
        for (int32_t r = b.top; r <= b.bottom; ++r)
            for (int32_t c = b.left; c <= b.right; ++c) Offer(tally, r, c, plan.value);
    } else if (!plan.single) {
        if (grid.IsCell(row, col) && !grid.IsFixedCell(row, col)) {
            // Cells past the grid's edge have nothing behind them: nothing is stored.
            for (const PasteCell& cell : plan.cells) {
                // Offsets count from the current cell, whatever the selection: from row 3, column
                // 2, an offset of 1 row and 2 columns lands on row 4, column 4.
                const int32_t r = row + cell.dRow, c = col + cell.dCol;
                if (grid.IsCell(r, c)) Offer(tally, r, c, cell.value);
            }
        }
    }
    if (!plan.refused) {
        // One box for the paste: the read-only cells' message carries the
        // values stored as missing too.
        if (tally.readOnly > 0) {
            mivo::Services::MessageBox().Show(WithNoDataNote(ReadOnlyText(tally, "pasted"), tally),
                                              mivo::vbExclamation, kTitle, {}, 0);
        } else if (tally.asNoData > 0) {
            mivo::Services::MessageBox().Show(
                WithReason(WithReason(NoDataHeadline(tally), TallyText(tally, "pasted") + "."),
                           BelowNoDataAdvice(owner.NoData())),
                mivo::vbExclamation, kTitle, {}, 0);
        }
        return;
    }
    // The cells before the bad value keep what was pasted into them; the
    // second line says which they are and where the paste stopped.
    const int32_t r = row + plan.stop.dRow, c = col + plan.stop.dCol;
    // The stop can lie outside the grid when the pasted block overruns it, and CellName reads grid
    // texts, so the position is checked first.
    const std::string stopCell =
        grid.IsCell(r, c) ? CellName(r, c) : std::string("a cell past the grid's edge");
    const std::string headline =
        plan.tooLarge.empty()
            ? ResText(kNonNumericPaste)
            : "Cannot paste " + plan.tooLarge + ": it is too large a number for a cell.";
    const std::string met =
        plan.stop.value.empty() ? "an empty value" : "\"" + mivo::Trim(plan.stop.value) + "\"";
    // The message is built from the inside out: the headline with the tally and the stop, then the
    // read-only reasons, then the note on missing values. The last two add nothing when they do
    // not apply.
    mivo::Services::MessageBox().Show(
        WithNoDataNote(
            WithReadOnlyReasons(
                WithReason(headline, TallyText(tally, "pasted") + "; the paste stopped at " +
                                         stopCell + ", where it met " + met + "."),
                tally),
            tally),
        mivo::vbExclamation, kTitle, {}, 0);
}

// ---- number formats and fonts ----------------------------------------------------

bool clsDataGrid::SelectWholeColumns(int32_t& first, int32_t& last) {
    IGridControl& grid = Owner().FlexGrid();
    first = std::max(std::min(grid.Col(), grid.ColSel()), grid.FixedCols());
    last = std::min(std::max(grid.Col(), grid.ColSel()), grid.Cols() - 1);
    // With two fixed columns, a selection of columns 0 to 1 gives first 2 and last 1, hence False;
    // so does a grid without rows below its headings.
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
    // Taken before SelectWholeColumns makes the first data row current, so the dialog's sample is
    // the cell the user was on, moved off the fixed cells if need be.
    const int32_t row = std::max(grid.Row(), grid.FixedRows());
    const int32_t col = std::max(grid.Col(), grid.FixedCols());
    int32_t first = 0, last = 0;
    if (!grid.IsCell(row, col) || !SelectWholeColumns(first, last)) return;
    const float v = owner.Data(col, row);
    const NumberFormatPreset preset = PresetFromText(mivo::SingleText(v));
    const std::optional<std::string> format =
        mivo::Services::EditDialogs().NumberFormat({preset.decPlaces, preset.tFormat, v});
    // Cancelling changes no format, but the selection stays widened to whole columns.
    if (!format) return;
    grid.SetFocus();
    for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) {
        for (int32_t c = first; c <= last; ++c) {
            owner.ChangeOfNumberFormat(c, r, *format);
            // The leading :: is needed, since the member of the same name hides the free function
            // that formats a value.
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
        // The dialog starts from the font of the first selected column's top data cell, even if
        // the other cells differ.
        const std::optional<mivo::FontSpec> font =
            mivo::Services::EditDialogs().Font(grid.CellFont(grid.FixedRows(), first));
        if (!font) return;
        for (int32_t c = first; c <= last; ++c) {
            for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) {
                // The grid goes first: if it throws on the font, the owner has not been told of a
                // change to this cell.
                grid.CellFont(r, c, *font);
                owner.ChangeOfTextFormat(c, r, *font);
            }
        }
    } catch (const mivo::AppError&) {
        // A font that cannot be applied ends the command; the cells changed stay.
    }
}
