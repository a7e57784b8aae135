#pragma once
// The projection-scenario editor without its window: every scenario of the
// data set side by side in one grid, one column per scenario (title in row
// 0, vector type in row 1) and one row per projection step (rows 2 on, the
// time label in the fixed column). Every change goes straight into the data
// set's scenarios and marks the set changed; there is no OK or Cancel.
//
// The owning window lays out the grid (202 rows, the fixed column and 25
// scenario columns), implements the type list and forwards its events here;
// the in-cell editing, Copy and Paste come from clsDataGrid, for which this
// class is the IDataGrid. Qt-free, so it runs against fakes in tests.
#include <cstdint>
#include <functional>
#include <string>

#include "IDataGrid.h"
#include "clsDataGrid.h"

class clsMIVOData;
class clsProjScenario;

// The drop-down list of the three vector types laid over a row-1 cell.
class IScenarioTypeList {
  public:
    virtual ~IScenarioTypeList() = default;
    // Shows the list over the cell with type selected.
    virtual void ShowAt(const CellRect& cell, int32_t type) = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    // The selected type, 0 to 2.
    virtual int32_t Selection() const = 0;
};

class ProjScenarioEditor final : public IDataGrid {
  public:
    static constexpr int32_t kFirstRow = 2;  // grid row of step 1
    static constexpr int32_t kGridRows = kFirstRow + 200;
    static constexpr int32_t kPrefix = 910;  // "Scenario"
    static constexpr int32_t kDeleteQuestion = 1933;
    static constexpr int32_t kCannotRemoveAll = 1934;
    static constexpr const char* kValueFormat = "0";  // values are whole numbers

    // popUp shows the Edit menu as a pop-up menu.
    ProjScenarioEditor(IGridControl& grid, IEditBox& box, IScenarioTypeList& types,
                       std::function<void()> popUp);

    void SetData(clsMIVOData& data) { data_ = &data; }
    bool HasData() const { return data_ != nullptr; }
    clsDataGrid& Editor() { return editor_; }

    // Fills the grid from the data set. A set without scenarios gets
    // Scenario1 of type Effort, with one step when it has none.
    void Build();

    // The menu commands.
    void AddScenario();
    void DeleteScenario();
    void AddRow();
    void DeleteRow();
    void CopyClick() { editor_.CopyClick(); }
    // Pastes numbers over step values only; titles and types take none.
    void PasteClick();

    // The grid's key press and double click, before any edit opens.
    void GridKeyPress(int32_t key);
    void GridDblClick();
    // The grid leaves its current cell: a shown type list picks and hides.
    void GridLeaveCell();
    // The grid scrolls: the type list hides without a pick.
    void GridScroll() { types_.Hide(); }
    // A pick in the type list; Enter in it moves one row down.
    void TypePicked();
    void TypeListEnter();

    // The title of the current column.
    std::string ProjName() const;
    int32_t NumScens() const { return numScens_; }
    int32_t NumSteps() const { return numSteps_; }
    // The data's periods have changed since the grid was built: its labels
    // and values belong to other steps.
    bool Stale() const;

    // The Edit menu's items for where the current cell lies and which
    // control has the focus.
    enum class FocusOn { EditBox, Grid, TypeList, Other };
    struct EditMenu {
        bool copy = true, paste = false;
    };
    EditMenu EditMenuState(FocusOn focus, bool clipboardHasText) const;

    // IDataGrid
    // An emptied value is 0; an emptied title stays empty, to be refused.
    std::string NoData() const override { return editor_.OldRow() == 0 ? "" : "0"; }
    IEditBox& txtBox() override { return box_; }
    std::string FormatString() const override { return lastFormat_; }
    float Data(int32_t, int32_t) const override { return 0; }
    IGridControl& FlexGrid() override { return grid_; }
    void GridPopUpMenu() override { popUp_(); }
    bool EditData(int32_t iGridCol, int32_t iGridRow, std::string& vVal) override;
    void ChangeOfNumberFormat(int32_t, int32_t, const std::string&) override {}
    void ChangeOfTextFormat(int32_t, int32_t, const mivo::FontSpec&) override {}
    int16_t OldCol() const override { return oldCol_; }
    int16_t OldRow() const override { return oldRow_; }
    bool IsValidData() override;

  private:
    clsMIVOData& Set() const;
    // Changes wait while a long run holds the data set (a projection
    // stretches its period counts meanwhile); the user is told. A grid
    // built for other data periods is built again first, so that no value
    // goes to a step it was not typed for.
    bool Refused();
    // The current cell and selection lie on step values.
    bool OnStepValues() const;
    int32_t FirstCol() const { return grid_.FixedCols(); }
    int32_t LabelCol() const { return grid_.FixedCols() - 1; }
    int32_t LastStepRow() const { return kFirstRow + numSteps_ - 1; }
    bool IsScenarioCol(int32_t col) const {
        return col >= FirstCol() && col < FirstCol() + numScens_;
    }
    // The scenario shown in a column (named by its row-0 text); null for
    // none.
    clsProjScenario* ScenarioAt(int32_t col) const;
    // A scenario other than the one in column col has this title.
    bool TitleTaken(const std::string& title, int32_t col) const;
    void ShowScenario(clsProjScenario& s);
    // Writes step k's label and every scenario's stored value for it.
    void ShowStep(int32_t k);
    void ShowTypeList();
    void Pick(int32_t row, int32_t col);
    void Tell(const std::string& text) const;
    void StepCount(int32_t n);

    IGridControl& grid_;
    IEditBox& box_;
    IScenarioTypeList& types_;
    std::function<void()> popUp_;
    clsMIVOData* data_ = nullptr;
    clsDataGrid editor_;
    int32_t numScens_ = 0;
    int32_t numSteps_ = 0;
    // The data's first period and number of periods the grid was built for.
    int32_t builtMinTimeP_ = 0, builtNAPoints_ = 0;
    int16_t oldRow_ = 0, oldCol_ = 0;
    // The cell the type list was shown over.
    int32_t typeRow_ = 1, typeCol_ = 0;
    std::string lastFormat_ = kValueFormat;
    // Pasted values the scenarios could not take.
    int32_t refusedPastes_ = 0;
};
