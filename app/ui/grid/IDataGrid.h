#pragma once
// The window side of an editable grid: a window that lets the user type into
// its grid implements this, and the in-cell editor (clsDataGrid) reaches the
// window's grid and edit box and asks it to judge, store and re-format values
// through it alone. Cells are (column, row) from 0 across the whole grid.
#include <cstdint>
#include <string>

#include "IEditBox.h"
#include "IGridControl.h"
#include "UserBoxes.h"

class IDataGrid {
  public:
    virtual ~IDataGrid() = default;

    // The text that stands for an empty cell.
    virtual std::string NoData() const = 0;
    virtual IEditBox& txtBox() = 0;
    // The number format of the value stored last.
    virtual std::string FormatString() const = 0;
    // The stored value behind a cell.
    virtual float Data(int32_t iGridCol, int32_t iGridRow) const = 0;
    virtual IGridControl& FlexGrid() = 0;
    virtual void GridPopUpMenu() = 0;
    // Stores the value; True when the cell took it. vVal comes back as
    // stored.
    virtual bool EditData(int32_t iGridCol, int32_t iGridRow, std::string& vVal) = 0;
    // Why the cell takes no value typed, pasted or cut, in the user's terms;
    // "" when it takes one. Such a cell is never offered to EditData.
    virtual std::string ReadOnlyReason(int32_t /*iGridCol*/, int32_t /*iGridRow*/) const {
        return {};
    }
    virtual void ChangeOfNumberFormat(int32_t iCol, int32_t iRow, const std::string& sFormat) = 0;
    virtual void ChangeOfTextFormat(int32_t iCol, int32_t iRow, const mivo::FontSpec& oFont) = 0;
    virtual int16_t OldCol() const = 0;
    virtual int16_t OldRow() const = 0;
    // Judges the edit box's text; tells the user and answers False to keep
    // the edit open.
    virtual bool IsValidData() = 0;
};
