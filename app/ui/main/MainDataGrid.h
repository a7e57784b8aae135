#pragma once
// Editing the data set in the main window's grid: the window's IDataGrid,
// which turns grid cells into data-set cells, its edit box laid over the
// grid, and the forwarding of the grid's and the box's events to the in-cell
// editor. Typing and double clicks edit only in edit mode; outside it they
// bring the edit-mode message.
#include <QObject>
#include <array>
#include <functional>
#include <memory>

#include "IDataGrid.h"
#include "clsDataGrid.h"

class clsMIVOData;
class DataGridView;
class QtEditBoxControl;
class QtGridControl;
namespace mivo {
class QtGridEditBox;
}

class MainDataGrid final : public QObject, public IDataGrid {
    Q_OBJECT

  public:
    static constexpr int32_t kNotInEditMode = 1928;  // "You must be in Edit Mode to Edit Data"

    // data answers the data set shown; popUp shows the Edit menu at the
    // mouse; editMode answers whether edit mode is on.
    MainDataGrid(DataGridView& view, std::function<clsMIVOData*()> data,
                 std::function<void()> popUp, std::function<bool()> editMode);
    ~MainDataGrid() override;

    clsDataGrid& Editor() { return editor_; }
    mivo::QtGridEditBox& txtEdit() const { return *box_; }
    // An edit is open.
    bool Editing() const;

    // IDataGrid
    std::string NoData() const override { return "-1"; }
    IEditBox& txtBox() override;
    std::string FormatString() const override { return lastFormat_; }
    float Data(int32_t iGridCol, int32_t iGridRow) const override;
    IGridControl& FlexGrid() override;
    void GridPopUpMenu() override { popUp_(); }
    bool EditData(int32_t iGridCol, int32_t iGridRow, std::string& vVal) override;
    // Effort and Catch Wt while the data set has an Abundance Index: leaving
    // edit mode works them out from the index again.
    std::string ReadOnlyReason(int32_t iGridCol, int32_t iGridRow) const override;
    void ChangeOfNumberFormat(int32_t iCol, int32_t iRow, const std::string& sFormat) override;
    void ChangeOfTextFormat(int32_t iCol, int32_t iRow, const mivo::FontSpec& oFont) override;
    int16_t OldCol() const override;
    int16_t OldRow() const override;
    bool IsValidData() override;

  private:
    // The data column behind a grid column; 0 for none.
    int32_t ColumnOf(int32_t gridCol) const;
    // The period behind a grid row; 0 for none.
    int32_t PeriodOf(int32_t gridRow) const;
    void GridKeyPress(int32_t key);
    void GridDblClick();

    DataGridView& view_;
    std::function<clsMIVOData*()> data_;
    std::function<void()> popUp_;
    std::function<bool()> editMode_;
    mivo::QtGridEditBox* box_;
    std::unique_ptr<QtGridControl> grid_;
    std::unique_ptr<QtEditBoxControl> boxControl_;
    clsDataGrid editor_;
    std::string lastFormat_;
};
