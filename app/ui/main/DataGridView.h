#pragma once
// The main window's view of the data set: the data grid (one fixed heading
// row; fixed columns for the period labels and the include boxes; one column
// per column present in the data set) and the 200 include boxes laid over
// the include column, one per period, kept in place as the grid scrolls and
// resizes. The layout maps say which grid column shows which data column.
#include <QFont>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class clsMIVOData;

namespace mivo {
class QtGrid;
}

class DataGridView : public QWidget {
  public:
    static constexpr int32_t kNumPeriodBoxes = 200;

    // data answers the data set shown, null while there is none; number
    // receives the text of the data cell entered, for the window's status bar.
    DataGridView(QWidget* parent, std::function<clsMIVOData*()> data,
                 std::function<void(const std::string&)> number);

    // Rebuilds the grid, its headings, values and the period boxes from d.
    void SetUpDataGrid(clsMIVOData& d);
    // Data column c's values again in its format, and its width to fit
    // them; the current cell and selection stay.
    void ShowColumnValues(const clsMIVOData& d, int32_t c);
    // Shows or hides the grid and the boxes of the data set's periods.
    void GridVisible(bool v);
    // Every data column's font back to the design's plain font.
    void ResetColumnFonts();

    mivo::QtGrid& grdData() const { return *grid_; }
    QCheckBox* chkTogg(int t) const { return boxes_.at(static_cast<size_t>(t - 1)); }
    // The grid column that shows data column c (1..15), 0 when absent.
    int16_t GridColOfCol(int32_t c) const { return gridColOfCol_.at(static_cast<size_t>(c)); }
    int32_t FixedRows() const { return fixedRows_; }
    int32_t FixedCols() const { return fixedCols_; }
    // The data column shown in scrolling grid column i (grid column less
    // the fixed columns, 0..14); 0 for none.
    int32_t ColOfGridCol(int32_t i) const { return colOfGridCol_.at(static_cast<size_t>(i)); }
    // The font of data column c's cells from the next rebuild on.
    void ColFont(int32_t c, const QFont& font) { colFonts_.at(static_cast<size_t>(c)) = font; }
    // The grid's current cell at the end of the last rebuild.
    int16_t OldRow() const { return oldRow_; }
    int16_t OldCol() const { return oldCol_; }
    // In edit mode the grid is light cyan and every period box is disabled.
    void EditMode(bool on);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // The cells' area shrinks or grows as the scroll bars come and go.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SetGridHeadings(clsMIVOData& d);
    void FillGridValues(clsMIVOData& d);
    void SetPeriodBoxes(clsMIVOData& d);
    void PlacePeriodBox(int32_t t);
    void PlaceAllPeriodBoxes();
    void grdData_Scroll();
    void grdData_MouseMove();
    void grdData_EnterCell();

    std::function<clsMIVOData*()> data_;
    std::function<void(const std::string&)> number_;
    mivo::QtGrid* grid_ = nullptr;
    std::vector<QCheckBox*> boxes_;
    std::array<QFont, 16> colFonts_{};  // by data column 1..15
    int32_t fixedRows_ = 0;
    int32_t fixedCols_ = 0;
    std::array<int16_t, 16> gridColOfCol_{};  // by data column 1..15; 0 absent
    std::array<int32_t, 15> colOfGridCol_{};  // by grid column - fixed columns
    int16_t oldRow_ = 0;
    int16_t oldCol_ = 0;
    bool editMode_ = false;
};
