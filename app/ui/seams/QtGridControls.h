/*
 * Two adapters let code that knows only IGridControl and IEditBox drive the Qt widgets. Each holds
 * a reference to its widget and no other data, so the widget must outlive the adapter, and copies
 * of an adapter act on the same widget. A getter and its setter share one name and differ by their
 * arguments: Row() reads the row and Row(3) sets it.
 */
#pragma once
// Our grid and its overlay edit box seen through the in-cell editor's
// interfaces. Positions are pixels in the grid's parent window, where the
// edit box lies.
#include "IEditBox.h"
#include "IGridControl.h"

namespace mivo {
class QtGrid;
class QtGridEditBox;
}  // namespace mivo

class QtGridControl final : public IGridControl {
  public:
    explicit QtGridControl(mivo::QtGrid& grid) : g_(grid) {}

    int32_t Rows() const override;
    int32_t Cols() const override;
    int32_t FixedRows() const override;
    int32_t FixedCols() const override;
    int32_t Row() const override;
    void Row(int32_t r) override;
    int32_t Col() const override;
    void Col(int32_t c) override;
    int32_t RowSel() const override;
    void RowSel(int32_t r) override;
    int32_t ColSel() const override;
    void ColSel(int32_t c) override;
    std::string TextMatrix(int32_t row, int32_t col) const override;
    void TextMatrix(int32_t row, int32_t col, const std::string& text) override;
    mivo::FontSpec CellFont(int32_t row, int32_t col) const override;
    void CellFont(int32_t row, int32_t col, const mivo::FontSpec& font) override;
    // The edit box's Move takes the same type, so the current cell's rectangle can be handed to it
    // as it stands.
    CellRect CurrentCellRect() const override;
    bool HasFocus() const override;
    void SetFocus() override;
    void Beep() override;

  private:
    // Borrowed, not owned. A reference can't be reseated, so an adapter can't be assigned to
    // another.
    mivo::QtGrid& g_;
};

class QtEditBoxControl final : public IEditBox {
  public:
    explicit QtEditBoxControl(mivo::QtGridEditBox& box) : b_(box) {}

    std::string Text() const override;
    void Text(const std::string& text) override;
    void Select(int32_t start, int32_t length) override;
    std::string SelText() const override;
    void SelText(const std::string& text) override;
    void CaretToEnd() override;
    bool Visible() const override;
    void Visible(bool on) override;
    void Move(const CellRect& r) override;
    bool HasFocus() const override;
    void SetFocus() override;

  private:
    mivo::QtGridEditBox& b_;
};
