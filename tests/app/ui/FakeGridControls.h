#pragma once
// A fake grid and edit box for the in-cell editor's tests: text by cell,
// the current cell and selection, and a focus that moves between the two as
// in a window (the grid taking it raises the editor's GridGotFocus).
#include <algorithm>
#include <map>
#include <string>

#include "IEditBox.h"
#include "IGridControl.h"
#include "clsDataGrid.h"

// A grid of 1 fixed row and 2 fixed columns over 4 periods and 3 data columns.
class FakeGrid final : public IGridControl {
  public:
    int32_t rows = 5, cols = 5, fixedRows = 1, fixedCols = 2;
    int32_t row = 1, col = 2, rowSel = 1, colSel = 2;
    std::map<std::pair<int32_t, int32_t>, std::string> text;
    std::map<std::pair<int32_t, int32_t>, mivo::FontSpec> fonts;
    bool focus = true;
    int beeps = 0;

    int32_t Rows() const override { return rows; }
    int32_t Cols() const override { return cols; }
    int32_t FixedRows() const override { return fixedRows; }
    int32_t FixedCols() const override { return fixedCols; }
    int32_t Row() const override { return row; }
    void Row(int32_t r) override { row = rowSel = r, colSel = col; }
    int32_t Col() const override { return col; }
    void Col(int32_t c) override { col = colSel = c, rowSel = row; }
    int32_t RowSel() const override { return rowSel; }
    void RowSel(int32_t r) override { rowSel = r; }
    int32_t ColSel() const override { return colSel; }
    void ColSel(int32_t c) override { colSel = c; }
    std::string TextMatrix(int32_t r, int32_t c) const override {
        auto it = text.find({r, c});
        return it == text.end() ? std::string() : it->second;
    }
    void TextMatrix(int32_t r, int32_t c, const std::string& t) override { text[{r, c}] = t; }
    mivo::FontSpec CellFont(int32_t r, int32_t c) const override {
        auto it = fonts.find({r, c});
        return it == fonts.end() ? mivo::FontSpec{"Sans", 8, false, false} : it->second;
    }
    void CellFont(int32_t r, int32_t c, const mivo::FontSpec& f) override { fonts[{r, c}] = f; }
    CellRect CurrentCellRect() const override { return {col * 10, row * 5, 10, 5}; }
    bool HasFocus() const override { return focus; }
    void SetFocus() override;
    void Beep() override { ++beeps; }

    class FakeBox* box = nullptr;
    clsDataGrid* editor = nullptr;
};

class FakeBox final : public IEditBox {
  public:
    std::string text;
    int32_t selStart = 0, selLength = 0;
    bool visible = false, focus = false;
    CellRect rect;

    std::string Text() const override { return text; }
    void Text(const std::string& t) override {
        text = t;
        selStart = selLength = 0;
    }
    void Select(int32_t start, int32_t length) override {
        selStart = std::min<int32_t>(start, static_cast<int32_t>(text.size()));
        selLength = std::min<int32_t>(length, static_cast<int32_t>(text.size()) - selStart);
    }
    std::string SelText() const override {
        return text.substr(static_cast<size_t>(selStart), static_cast<size_t>(selLength));
    }
    void SelText(const std::string& t) override {
        text.replace(static_cast<size_t>(selStart), static_cast<size_t>(selLength), t);
        selStart += static_cast<int32_t>(t.size());
        selLength = 0;
    }
    void CaretToEnd() override {
        selStart = static_cast<int32_t>(text.size());
        selLength = 0;
    }
    bool Visible() const override { return visible; }
    void Visible(bool on) override { visible = on; }
    void Move(const CellRect& r) override { rect = r; }
    bool HasFocus() const override { return focus; }
    void SetFocus() override;
    FakeGrid* grid = nullptr;
};

// Focus moves as in a window: one of the two has it, and the grid taking
// it raises its GotFocus.
inline void FakeGrid::SetFocus() {
    const bool had = focus;
    focus = true;
    box->focus = false;
    if (!had) editor->GridGotFocus();
}
inline void FakeBox::SetFocus() {
    focus = true;
    grid->focus = false;
}
