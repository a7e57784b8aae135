#pragma once
// What the in-cell editor needs of a grid: its size, the current cell and the
// selection, cell texts and fonts, the focus and a beep. Cells are addressed
// by row and column from 0, fixed rows and columns included. Qt-free, so the
// editor runs against a fake in tests.
#include <cstdint>
#include <string>

#include "UserBoxes.h"

// A rectangle in the owner window's coordinates.
struct CellRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
};

class IGridControl {
  public:
    virtual ~IGridControl() = default;

    virtual int32_t Rows() const = 0;
    virtual int32_t Cols() const = 0;
    virtual int32_t FixedRows() const = 0;
    virtual int32_t FixedCols() const = 0;

    // Setting Row or Col makes the selection the current cell alone; RowSel
    // and ColSel then extend it.
    virtual int32_t Row() const = 0;
    virtual void Row(int32_t r) = 0;
    virtual int32_t Col() const = 0;
    virtual void Col(int32_t c) = 0;
    virtual int32_t RowSel() const = 0;
    virtual void RowSel(int32_t r) = 0;
    virtual int32_t ColSel() const = 0;
    virtual void ColSel(int32_t c) = 0;

    virtual std::string TextMatrix(int32_t row, int32_t col) const = 0;
    virtual void TextMatrix(int32_t row, int32_t col, const std::string& text) = 0;
    virtual mivo::FontSpec CellFont(int32_t row, int32_t col) const = 0;
    virtual void CellFont(int32_t row, int32_t col, const mivo::FontSpec& font) = 0;

    // Where the current cell lies in the owner window.
    virtual CellRect CurrentCellRect() const = 0;

    virtual bool HasFocus() const = 0;
    virtual void SetFocus() = 0;
    virtual void Beep() = 0;

    bool IsFixedCell(int32_t row, int32_t col) const {
        return row < FixedRows() || col < FixedCols();
    }
    bool IsCell(int32_t row, int32_t col) const {
        return row >= 0 && col >= 0 && row < Rows() && col < Cols();
    }
};
