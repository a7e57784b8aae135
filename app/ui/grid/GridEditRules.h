#pragma once
// The rules of editing a grid as text, apart from any grid: what a first
// key does to the edit box, the clipboard text of a block of cells, and how
// clipboard text is pasted. Qt-free.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the key that opens an edit puts into the edit box. The key is the
// typed character's code point (Unicode, so the Latin-1 codes below 256 are
// the classic key codes).
enum class FirstKey {
    CellText,   // space, Enter and control characters below it: the cell's text, all selected
    TypedChar,  // any printable character: that character, caret after it; it is the
                // first character of the value, whatever the owner accepts on commit
    Refused,    // Delete, the other control codes and no character at all: a beep,
                // the box's own text selected
};
FirstKey FirstKeyAction(int32_t key);

// A typed character's code point as UTF-8 text; empty for no character.
std::string KeyText(int32_t key);

// A typed or pasted value as a number: the plain decimal forms, with
// thousands separators allowed between groups of three digits ("1,234.5",
// as the standard formats show numbers). nullopt when it is no number.
std::optional<double> GridNumber(std::string_view text);

// A typed or pasted value that is a number too large for a cell, which
// holds a Single: "1e300", and "1e400" that GridNumber refuses. The user is
// told so, not that the value is no number.
bool GridNumberTooLarge(std::string_view text);
// What the user reads then.
std::string GridTooLargeText(std::string_view text);

// A value given to a cell that its owner stored as the no-data mark, the
// value being below the mark: the owner took it as missing. given and
// stored are the texts before and after the store.
bool StoredAsNoData(std::string_view given, std::string_view stored, std::string_view noData);
// What the user reads when values below the no-data mark were stored as
// missing: one cell names its value and itself, more their number.
std::string BelowNoDataText(int32_t cells, std::string_view value, const std::string& cell,
                            std::string_view noData);
// What to do about them.
std::string BelowNoDataAdvice(std::string_view noData);

// A shown text formatted with a number format, when it is a number; any
// other text as it stands.
std::string FormatCellText(const std::string& text, const std::string& format);

// The clipboard text of a block: cells of a row separated by one tab, every
// row, the last included, ended by carriage return and line feed.
std::string CopyText(const std::vector<std::vector<std::string>>& rows);

// Clipboard text taken apart for pasting. A line ends at "\r\n", "\n" or
// "\r", or at the end of the text.
struct PasteCell {
    int32_t dRow = 0, dCol = 0;  // from the cell the paste starts at
    std::string value;
};
struct PastePlan {
    // No tab and at most one line break: one value for every selected cell.
    bool single = false;
    std::string value;
    // A block: its cells in order, up to the first bad value.
    std::vector<PasteCell> cells;
    // An empty or non-numeric value, or a number too large for a cell, was
    // met: the paste stops there (after the cells before it) and the user is
    // told.
    bool refused = false;
    // That value, when it was a number too large for a cell.
    std::string tooLarge;
    // Where the paste stopped and the value it met there, when refused.
    PasteCell stop;
};
PastePlan PlanPaste(std::string_view text);
