#pragma once
// The in-cell editor of an editable grid, and its clipboard and format
// commands. It knows nothing of what the cells mean: the owning window
// implements IDataGrid, creates one clsDataGrid, hands itself to Create and
// forwards the events of its grid and edit box.
//
// An edit is open exactly while the owner's edit box is shown. It opens on
// the current cell (never a fixed one) and, when it is committed, its value
// always goes to that cell: Enter, Up, Down, a click on the grid or a button
// coming up on it commit it once the owner accepts the text; Up and Down then
// move, and only then. A refused value keeps the edit open on its own cell.
// Escape, or the grid taking the focus otherwise, closes it without storing;
// Escape also empties the box.
//
// A cell the owner holds read-only (IDataGrid::ReadOnlyReason) opens no edit
// and takes nothing pasted or cut: the user is told which cells kept their
// values and why, and a paste counts only the cells that kept what was
// pasted. A value below the no-data mark that the owner stores as missing
// is said, once for an edit or a paste, and a paste counts such cells apart.
//
// Qt-free: the clipboard and the format dialogs are reached through the
// program's seams.
#include <cstdint>
#include <string>
#include <vector>

#include "IDataGrid.h"

class clsDataGrid {
  public:
    // Message texts.
    static constexpr int32_t kNonNumericPaste = 1935;  // "Cannot paste non numeric data"

    void Create(IDataGrid& oForm) { owner_ = &oForm; }
    int16_t OldRow() const { return oldRow_; }
    int16_t OldCol() const { return oldCol_; }

    void CopyClick() { CopyOrCut(false); }
    void GridGotFocus();
    // Opens the edit box over the current cell; key is the character that
    // opened it, as its code point (0 to 32 for a double click). A typed
    // character is the first of the value.
    void GridEdit(int32_t key);
    // Lets the owner judge the open edit; on False the edit is open again on
    // its own cell with its text selected.
    bool IsValidData();
    // Enter 13, Escape 27, Up 38, Down 40; other keys are the box's own.
    void EditKeyCode(int16_t keyCode, int16_t shift);
    // button: 1 left, 2 right, 4 middle. A left press has made the clicked
    // cell current.
    void GridMouseDown(int16_t button);
    void GridMouseUp();
    void TextGotFocus() {}
    // Enter makes no beep in the box: it is handled on key down.
    void TextKeyPress(int16_t& keyAscii);
    void TextKeyDown(int16_t keyCode, int16_t shift) { EditKeyCode(keyCode, shift); }
    void TextLostFocus();
    void PasteClick();
    void CutClick() { CopyOrCut(true); }
    void FormatNumber();
    void FormatCol();

  private:
    // What a paste or a cut did to the cells it was offered: the cells that
    // kept the value (count, first and last cell), those that stored it as
    // missing (count, first and last cell, and the value when one), and the
    // read-only cells left as they were (count, their columns' headings and
    // the reasons, each once).
    struct Tally {
        int32_t kept = 0;
        std::string first, last;
        int32_t asNoData = 0;
        std::string firstNoData, lastNoData, noDataValue;
        int32_t readOnly = 0;
        std::vector<std::string> readOnlyColumns, reasons;
    };

    IDataGrid& Owner() const;
    // Stores the open edit in its cell; False when the owner refused it.
    bool Commit();
    // The selected block, limited to the grid; columns from the first
    // scrolling column when scrolling only.
    struct Block {
        int32_t top, bottom, left, right;
    };
    Block Selection(bool scrollingOnly) const;
    // Selects whole columns below the fixed rows; False when no scrolling
    // column is selected.
    bool SelectWholeColumns(int32_t& first, int32_t& last);
    void CopyOrCut(bool cut);
    // The selected block's clipboard text; a cut stores no-data in its
    // cells and counts them in tally.
    std::string TakeBlock(bool cut, Tally& tally);
    // What became of a value offered to a cell.
    enum class Stored { Kept, AsNoData, ReadOnly, Nothing };
    // Offers a value to a cell and shows it as stored; a read-only cell is
    // left as it is.
    Stored Store(int32_t row, int32_t col, std::string value);
    // Store, counted in tally.
    void Offer(Tally& tally, int32_t row, int32_t col, const std::string& value);
    // "3 cells were pasted, from A to B; the 2 cells of Effort and Catch Wt
    // kept their values", with verb "pasted" or "cut"; cells stored as
    // missing are counted apart from those that took the value as given.
    static std::string TallyText(const Tally& tally, const std::string& verb);
    // The message of read-only cells met by a paste or a cut that went
    // through: the columns, what was done, and why.
    static std::string ReadOnlyText(const Tally& tally, const std::string& verb);
    // The message with each reason of the read-only cells as a paragraph.
    static std::string WithReadOnlyReasons(std::string message, const Tally& tally);
    // What the user reads of the cells that stored a value as missing, and
    // that with what to do.
    std::string NoDataHeadline(const Tally& tally) const;
    std::string NoDataNote(const Tally& tally) const;
    // The message with what became of values below the no-data mark, when
    // there were any.
    std::string WithNoDataNote(std::string message, const Tally& tally) const;
    // A cell as a message names it: its column's heading and its row's label.
    std::string CellName(int32_t row, int32_t col) const;

    IDataGrid* owner_ = nullptr;
    int16_t oldRow_ = 0;
    int16_t oldCol_ = 0;
    // A value refused on a mouse press: the grid takes the focus after the
    // press, and the edit must stay open.
    bool keepOpen_ = false;
    bool refusedPress_ = false;
};
