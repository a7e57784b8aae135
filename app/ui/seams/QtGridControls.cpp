/*
 * Puts the Qt grid and edit box behind the plain interfaces the editor works with, converting
 * strings and turning twips into pixels on the way. Much of it passes straight through. The
 * cell-font methods and CurrentCellRect work on the grid's current cell, and the font methods put
 * that cell and the selection back afterwards. CurrentCellRect answers in the coordinates of the
 * grid's parent, so the edit box that Move places by it has to share that parent.
 */
#include "QtGridControls.h"

#include <QApplication>

#include "FontFamily.h"
#include "QtGrid.h"
#include "QtGridEditBox.h"
#include "Twips.h"

int32_t QtGridControl::Rows() const {
    return g_.Rows();
}
int32_t QtGridControl::Cols() const {
    return g_.Cols();
}
int32_t QtGridControl::FixedRows() const {
    return g_.FixedRows();
}
int32_t QtGridControl::FixedCols() const {
    return g_.FixedCols();
}
int32_t QtGridControl::Row() const {
    return g_.Row();
}
void QtGridControl::Row(int32_t r) {
    g_.Row(r);
}
int32_t QtGridControl::Col() const {
    return g_.Col();
}
void QtGridControl::Col(int32_t c) {
    g_.Col(c);
}
int32_t QtGridControl::RowSel() const {
    return g_.RowSel();
}
void QtGridControl::RowSel(int32_t r) {
    g_.RowSel(r);
}
int32_t QtGridControl::ColSel() const {
    return g_.ColSel();
}
void QtGridControl::ColSel(int32_t c) {
    g_.ColSel(c);
}
std::string QtGridControl::TextMatrix(int32_t row, int32_t col) const {
    return g_.TextMatrix(row, col).toStdString();
}
void QtGridControl::TextMatrix(int32_t row, int32_t col, const std::string& text) {
    g_.TextMatrix(row, col, QString::fromStdString(text));
}

mivo::FontSpec QtGridControl::CellFont(int32_t row, int32_t col) const {
    // The grid reads fonts of its current cell: visit the cell and come back.
    auto& g = const_cast<mivo::QtGrid&>(g_);
    // The selection's far corner is saved along with the current cell, since visiting another cell
    // can disturb both.
    const int32_t r = g.Row(), c = g.Col(), rs = g.RowSel(), cs = g.ColSel();
    const bool redraw = g.Redraw();
    g.Redraw(false);
    g.Row(row);
    g.Col(col);
    mivo::FontSpec f{g.CellFontName().toStdString(), g.CellFontSize(), g.CellFontBold(),
                     g.CellFontItalic()};
    // The cell is put back before the selection's ends, so that these moves cannot overwrite them.
    // Drawing returns to its former state, so a caller who had turned it off finds it still off.
    g.Row(r);
    g.Col(c);
    g.RowSel(rs);
    g.ColSel(cs);
    g.Redraw(redraw);
    return f;
}

void QtGridControl::CellFont(int32_t row, int32_t col, const mivo::FontSpec& font) {
    const int32_t r = g_.Row(), c = g_.Col(), rs = g_.RowSel(), cs = g_.ColSel();
    const int16_t fill = g_.FillStyle();
    const bool redraw = g_.Redraw();
    g_.Redraw(false);
    // Keeps the font change to the one visited cell; the caller's fill style is put back below.
    g_.FillStyle(mivo::QtGrid::FillSingle);
    g_.Row(row);
    g_.Col(col);
    g_.CellFontName(QString::fromStdString(font.name));
    g_.CellFontSize(font.size);
    g_.CellFontBold(font.bold);
    g_.CellFontItalic(font.italic);
    g_.FillStyle(fill);
    g_.Row(r);
    g_.Col(c);
    g_.RowSel(rs);
    g_.ColSel(cs);
    g_.Redraw(redraw);
}

CellRect QtGridControl::CurrentCellRect() const {
    // Cell positions are relative to the grid, so the grid's own position is added: a grid at 10
    // with a cell 40 pixels in gives a left of 50.
    return {g_.x() + mivo::TwipsToPixels(g_.CellLeft()), g_.y() + mivo::TwipsToPixels(g_.CellTop()),
            mivo::TwipsToPixels(g_.CellWidth()), mivo::TwipsToPixels(g_.CellHeight())};
}

bool QtGridControl::HasFocus() const {
    return g_.hasFocus();
}
void QtGridControl::SetFocus() {
    g_.SetFocus();
}
void QtGridControl::Beep() {
    QApplication::beep();
}

std::string QtEditBoxControl::Text() const {
    return b_.text().toStdString();
}
void QtEditBoxControl::Text(const std::string& text) {
    b_.setText(QString::fromStdString(text));
}
void QtEditBoxControl::Select(int32_t start, int32_t length) {
    const int n = static_cast<int>(b_.text().size());
    // Start and length are cut to the text: in five characters, start 3 with length 10 selects the
    // last two, and start 8 selects nothing at the end.
    const int s = std::min(static_cast<int>(start), n);
    b_.setSelection(s, std::min(static_cast<int>(length), n - s));
}
std::string QtEditBoxControl::SelText() const {
    return b_.selectedText().toStdString();
}
void QtEditBoxControl::SelText(const std::string& text) {
    // Replaces the selected text, or inserts at the caret when nothing is selected.
    b_.insert(QString::fromStdString(text));
}
void QtEditBoxControl::CaretToEnd() {
    // False moves the caret without extending a selection to it.
    b_.end(false);
}
bool QtEditBoxControl::Visible() const {
    // Stays true for an open edit while only the window around it is hidden.
    return !b_.isHidden();
}
void QtEditBoxControl::Visible(bool on) {
    b_.setVisible(on);
    // The box lies over the grid and has to be on top to be seen.
    if (on) b_.raise();
}
void QtEditBoxControl::Move(const CellRect& r) {
    b_.setGeometry(r.left, r.top, r.width, r.height);
}
bool QtEditBoxControl::HasFocus() const {
    return b_.hasFocus();
}
void QtEditBoxControl::SetFocus() {
    b_.setFocus(Qt::OtherFocusReason);
}
