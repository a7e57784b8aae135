#pragma once
// The one-line edit box that the in-cell editor lays over a grid cell: its
// text and selection, visibility, place and focus. Qt-free.
#include <cstdint>
#include <string>

#include "IGridControl.h"

class IEditBox {
  public:
    virtual ~IEditBox() = default;

    virtual std::string Text() const = 0;
    virtual void Text(const std::string& text) = 0;
    // Selects length characters from start (cut to the text).
    virtual void Select(int32_t start, int32_t length) = 0;
    virtual std::string SelText() const = 0;
    // Replaces the selection (or inserts at the caret) and leaves the caret
    // after the new text.
    virtual void SelText(const std::string& text) = 0;
    // Puts the caret at the end of the text.
    virtual void CaretToEnd() = 0;

    virtual bool Visible() const = 0;
    virtual void Visible(bool on) = 0;
    virtual void Move(const CellRect& r) = 0;

    virtual bool HasFocus() const = 0;
    virtual void SetFocus() = 0;
};
