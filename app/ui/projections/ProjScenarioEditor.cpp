/*
 * Keeps a data set's scenarios and a grid showing them in agreement. Build copies the set into the
 * grid, and the commands and edits then change both, after Refused has let them through. The
 * counts numScens_ and numSteps_ mark how much of the grid is in use, and the row and column tests
 * rest on them. Typed and pasted cells come back from editor_ through IsValidData and EditData. A
 * data set must be given before Build or a command runs, since Set raises an error without one.
 */
#include "ProjScenarioEditor.h"

#include <algorithm>
#include <memory>

#include "BusyScope.h"
#include "Convert.h"
#include "ScenarioRules.h"
#include "UserBoxes.h"
#include "clsMIVOData.h"
#include "clsProjScenario.h"
#include "modMIVOGlobals.h"

namespace {

constexpr const char* kTitle = mivo::kProgramTitle;
constexpr int32_t kTimeText = 1877;
constexpr int16_t kEditCellText = 32;

// The detour through a 64-bit integer drops the decimals that std::to_string would print for a
// double, so 12.0 shows as 12.
std::string ValueText(const clsProjScenario& s, int32_t element) {
    return std::to_string(static_cast<int64_t>(s.Vector(element).ToDouble()));
}

}  // namespace

ProjScenarioEditor::ProjScenarioEditor(IGridControl& grid, IEditBox& box, IScenarioTypeList& types,
                                       std::function<void()> popUp)
    : grid_(grid), box_(box), types_(types), popUp_(std::move(popUp)) {
    editor_.Create(*this);
}

clsMIVOData& ProjScenarioEditor::Set() const {
    if (!data_) mivo::Raise(91, "frmProjections");
    return *data_;
}

void ProjScenarioEditor::Tell(const std::string& text) const {
    mivo::Services::MessageBox().Show(text, mivo::vbExclamation, kTitle, {}, 0);
}

// Labels and vector elements are both counted from these two numbers. If NAPoints goes from 20 to
// 21, step 1 moves from element 21 to 22, and a grid built before would store values one step off.
bool ProjScenarioEditor::Stale() const {
    const clsMIVOData& d = Set();
    return d.NAPoints() != builtNAPoints_ || d.MinTimeP() != builtMinTimeP_;
}

// True means the caller must stop at once. The grid may have been rebuilt by then, so rows,
// columns and scenario pointers read earlier no longer hold.
bool ProjScenarioEditor::Refused() {
    if (mivo::BusyScope::Held()) {
        Tell("Scenarios cannot be changed while a projection or another long run is under way.");
        return true;
    }
    if (!Stale()) return false;
    // An open edit keeps its text, to be stored again in the new grid.
    box_.Visible(false);
    Tell("The data's periods have changed: the scenarios are shown again for the new steps.");
    Build();
    return true;
}

// The row-0 text is the lookup key, so a title cell must hold exactly the title the set knows, or
// its column counts as having no scenario. The set keeps ownership of the result.
clsProjScenario* ProjScenarioEditor::ScenarioAt(int32_t col) const {
    if (!IsScenarioCol(col)) return nullptr;
    clsMIVOData::ScenarioCollection& scens = Set().ProjScens();
    const std::optional<int32_t> i = scens.IndexOf(grid_.TextMatrix(0, col));
    return i ? scens.Item(*i).get() : nullptr;
}

// Leaving out the column's own scenario lets a title change only in case, as from "low" to "Low".
// With col -1 there is no own scenario, so all of them are compared.
bool ProjScenarioEditor::TitleTaken(const std::string& title, int32_t col) const {
    const clsProjScenario* own = ScenarioAt(col);
    const std::string t = mivo::Trim(title);
    for (const auto& [key, s] : Set().ProjScens())
        if (s.get() != own && mivo::EqualsNoCase(s->Title(), t)) return true;
    return false;
}

std::string ProjScenarioEditor::ProjName() const {
    return grid_.TextMatrix(0, grid_.Col());
}

// The set is marked changed only when its count really differs. Build assigns numSteps_ directly
// instead, so cutting the count down to what fits does not alter the set.
void ProjScenarioEditor::StepCount(int32_t n) {
    numSteps_ = n;
    clsMIVOData& d = Set();
    if (d.NumPts() == n) return;
    d.NumPts(n);
    d.ProjScenariosChanged();
}

// ---- building --------------------------------------------------------------------

void ProjScenarioEditor::Build() {
    clsMIVOData& d = Set();
    // Recorded before anything else because AddScenario and AddRow below call Refused, which would
    // otherwise still find the grid stale and call Build again without end.
    builtNAPoints_ = d.NAPoints();
    builtMinTimeP_ = d.MinTimeP();
    types_.Hide();
    for (int32_t r = 0; r < grid_.Rows(); ++r)
        for (int32_t c = 0; c < grid_.Cols(); ++c) grid_.TextMatrix(r, c, {});
    grid_.TextMatrix(0, LabelCol(), ResText(kTimeText));
    numScens_ = 0;
    // A set made elsewhere may hold more than the grid or a projection can:
    // the rest stays in the set untouched.
    const int32_t room = std::min(scenario::MaxSteps(d.NAPoints()), grid_.Rows() - kFirstRow);
    // With 30 data periods room is min(169, 200) = 169 in a grid of 202 rows, so a set of 180
    // steps shows 169 and the message below appears.
    numSteps_ = std::clamp(d.NumPts(), 0, room);
    const int32_t scens = std::min(d.NumProjScenarios(), scenario::kMaxScenarios);
    // Scenarios go in before steps, since ShowStep finds each column's scenario by the title
    // already written in row 0.
    for (int32_t i = 1; i <= scens; ++i) ShowScenario(*d.ProjScens().Item(i));
    for (int32_t k = 1; k <= numSteps_; ++k) ShowStep(k);
    if (scens < d.NumProjScenarios() || numSteps_ < d.NumPts())
        Tell("Only the first " + std::to_string(scens) + " scenarios and " +
             std::to_string(numSteps_) + " steps can be shown and edited here.");
    grid_.Row(kFirstRow);
    grid_.Col(FirstCol());
    oldRow_ = mivo::CInt(grid_.Row());
    oldCol_ = mivo::CInt(grid_.Col());
    // For an empty set AddScenario writes only the title and type, as there are no step rows yet;
    // AddRow then fills in step 1. The order matters, because ShowStep covers only the columns
    // counted so far.
    if (numScens_ == 0) AddScenario();
    if (numSteps_ == 0) AddRow();
    // AddScenario ends by opening the type list, which must not stay open after a mere build.
    types_.Hide();
}

void ProjScenarioEditor::ShowScenario(clsProjScenario& s) {
    const int32_t col = FirstCol() + numScens_;
    ++numScens_;
    grid_.TextMatrix(0, col, s.Title());
    grid_.TextMatrix(1, col, scenario::VecTypeText(s.VecType()));
}

// With 20 data periods, step 3 lies in grid row 4 and vector element 23. EditData makes the same
// match from the row: 20 + 4 - 1 = 23.
void ProjScenarioEditor::ShowStep(int32_t k) {
    clsMIVOData& d = Set();
    const int32_t row = kFirstRow + k - 1;
    grid_.TextMatrix(row, LabelCol(),
                     std::to_string(scenario::StepLabel(d.MinTimeP(), d.NAPoints(), k)));
    for (int32_t col = FirstCol(); col < FirstCol() + numScens_; ++col)
        if (const clsProjScenario* s = ScenarioAt(col))
            grid_.TextMatrix(row, col, ValueText(*s, d.NAPoints() + k));
}

// ---- the menu commands -----------------------------------------------------------

void ProjScenarioEditor::AddRow() {
    if (Refused()) return;
    const clsMIVOData& d = Set();
    const int32_t room = std::min(scenario::MaxSteps(d.NAPoints()), grid_.Rows() - kFirstRow);
    if (numSteps_ >= room) {
        Tell("Cannot add a step: after the data's " + std::to_string(d.NAPoints()) +
             " periods a projection holds at most " + std::to_string(room) + " steps.");
        return;
    }
    // The count rises first, because LastStepRow on the next line must already mean the new row.
    StepCount(numSteps_ + 1);
    grid_.Row(LastStepRow());
    grid_.Col(LabelCol());
    // The scenarios keep the values of a step deleted before: they show again.
    ShowStep(numSteps_);
}

// Removes the last step whatever row is current. Its cells are cleared before StepCount, while
// LastStepRow still points at them; the scenarios' vectors are left alone.
void ProjScenarioEditor::DeleteRow() {
    if (Refused()) return;
    if (numSteps_ <= 1) {
        Tell(ResText(kCannotRemoveAll));
        return;
    }
    const int32_t row = LastStepRow();
    for (int32_t col = LabelCol(); col < FirstCol() + numScens_; ++col)
        grid_.TextMatrix(row, col, {});
    StepCount(numSteps_ - 1);
    grid_.Row(LastStepRow());
}

void ProjScenarioEditor::AddScenario() {
    if (Refused()) return;
    if (numScens_ >= scenario::kMaxScenarios) {
        Tell("At most " + std::to_string(scenario::kMaxScenarios) + " scenarios can be set up.");
        return;
    }
    const int32_t col = FirstCol() + numScens_;
    grid_.Row(0);
    grid_.Col(col);
    const std::string name = scenario::NewScenarioName(
        ResText(kPrefix), [this](const std::string& t) { return TitleTaken(t, -1); });
    grid_.TextMatrix(0, col, name);
    grid_.TextMatrix(1, col, scenario::VecTypeText(scenario::Effort));
    // The type list opens over the current cell, so the type row is made current here.
    // ShowTypeList also needs numScens_ to include the new column, or it returns without showing
    // anything.
    grid_.Row(1);
    for (int32_t row = kFirstRow; row <= LastStepRow(); ++row) grid_.TextMatrix(row, col, "0");
    auto s = std::make_unique<clsProjScenario>();
    s->Title(name);
    s->VecType(scenario::Effort);
    ++numScens_;
    try {
        Set().AddProjScenario(std::move(s), name);
    } catch (...) {
        // The data set has told the user; the column goes back to free.
        --numScens_;
        for (int32_t row = 0; row <= LastStepRow(); ++row) grid_.TextMatrix(row, col, {});
        return;
    }
    ShowTypeList();
}

// The columns after the deleted one move left when Build fills the grid again. Deleting the only
// scenario makes Build start a new one through AddScenario.
void ProjScenarioEditor::DeleteScenario() {
    if (Refused()) return;
    const int32_t col = grid_.Col();
    // Only a scenario's column has a scenario to delete.
    if (!ScenarioAt(col)) return;
    const std::string title = grid_.TextMatrix(0, col);
    if (mivo::Services::MessageBox().Show(ResText(kDeleteQuestion) + title + " ? ",
                                          mivo::vbYesNoCancel, kTitle, {}, 0) != mivo::vbYes)
        return;
    // An open edit closes without storing.
    box_.Visible(false);
    box_.Text({});
    Set().RemoveProjScenario(title);
    Build();
}

// Row and RowSel may come in either order, depending on which way the selection was dragged, hence
// the minimum and maximum.
bool ProjScenarioEditor::OnStepValues() const {
    const int32_t top = std::min(grid_.Row(), grid_.RowSel());
    const int32_t bottom = std::max(grid_.Row(), grid_.RowSel());
    return top >= kFirstRow && bottom <= LastStepRow() && grid_.Col() < FirstCol() + numScens_;
}

void ProjScenarioEditor::PasteClick() {
    if (Refused()) return;
    if (!OnStepValues()) {
        Tell("Only step values can be pasted: titles and types are typed or picked.");
        return;
    }
    // EditData counts each value it refuses, typed or pasted, so the count starts from zero here
    // to cover this paste alone. One message then reports them all.
    refusedPastes_ = 0;
    editor_.PasteClick();
    if (refusedPastes_ > 0)
        Tell(std::to_string(refusedPastes_) +
             " pasted values were not stored: scenario values are whole numbers in the range "
             "-2147483648 to 2147483647.");
    refusedPastes_ = 0;
}

ProjScenarioEditor::EditMenu ProjScenarioEditor::EditMenuState(FocusOn focus,
                                                               bool clipboardHasText) const {
    // Away from step values the defaults stand: Copy on, Paste off. On step values Paste follows
    // the clipboard, and with the focus elsewhere both are off.
    EditMenu m;
    if (!OnStepValues()) return m;
    if (focus == FocusOn::Other)
        m.copy = false;
    else
        m.paste = clipboardHasText;
    return m;
}

// ---- keys, clicks and the type list ----------------------------------------------

void ProjScenarioEditor::GridKeyPress(int32_t key) {
    const int32_t row = grid_.Row(), col = grid_.Col();
    // The column is tested first, so a key in the free corner right of the scenarios and below the
    // steps adds a scenario, not a step.
    if (col >= FirstCol() + numScens_)
        AddScenario();
    else if (row > LastStepRow())
        AddRow();
    else if (row == 1)
        ShowTypeList();
    else if (col != LabelCol())
        editor_.GridEdit(key);
    else
        grid_.Col(FirstCol());
}

void ProjScenarioEditor::GridDblClick() {
    const int32_t row = grid_.Row(), col = grid_.Col();
    if (col >= FirstCol() + numScens_)
        AddScenario();
    else if (row > LastStepRow())
        AddRow();
    else if (row != 1)
        editor_.GridEdit(kEditCellText);
    else
        ShowTypeList();
}

void ProjScenarioEditor::ShowTypeList() {
    const int32_t col = grid_.Col();
    if (!IsScenarioCol(col)) return;
    // The cell is remembered because the current cell may have moved by the time the pick arrives.
    typeRow_ = grid_.Row();
    typeCol_ = col;
    types_.ShowAt(grid_.CurrentCellRect(), scenario::VecTypeOf(grid_.TextMatrix(1, col)));
}

void ProjScenarioEditor::Pick(int32_t row, int32_t col) {
    clsProjScenario* s = ScenarioAt(col);
    // Refused comes last so that a pick meant for no scenario brings up no message and no rebuild.
    if (row != 1 || !s || Refused()) return;
    const int32_t type = types_.Selection();
    grid_.TextMatrix(1, col, scenario::VecTypeText(type));
    if (s->VecType() == type) return;
    s->VecType(type);
    Set().ProjScenariosChanged();
}

void ProjScenarioEditor::TypePicked() {
    Pick(typeRow_, typeCol_);
}

void ProjScenarioEditor::TypeListEnter() {
    if (grid_.Row() < grid_.Rows() - 1) grid_.Row(grid_.Row() + 1);
}

void ProjScenarioEditor::GridLeaveCell() {
    if (!types_.Visible()) return;
    Pick(typeRow_, typeCol_);
    types_.Hide();
}

// ---- IDataGrid -------------------------------------------------------------------

bool ProjScenarioEditor::EditData(int32_t iGridCol, int32_t iGridRow, std::string& vVal) {
    // Returns false when nothing was stored; on success vVal holds the text as stored. The
    // scenario is looked up before a rename, while the cell's old title still finds it.
    clsProjScenario* s = ScenarioAt(iGridCol);
    if (!s || iGridRow > LastStepRow()) return false;
    const std::string text = mivo::Trim(vVal);
    if (iGridRow == 0) {
        try {
            Set().RenameProjScenario(s->Title(), text);
        } catch (...) {
            return false;  // the data set has told the user
        }
        // The cell names the scenario as the data set keeps the title, and
        // a title that reads as a number is no number.
        vVal = s->Title();
        lastFormat_ = scenario::LiteralFormat(vVal);
        return true;
    }
    // Types come from the type list only.
    if (iGridRow == 1) return false;
    const scenario::ValueCheck v = scenario::CheckValue(text);
    if (!v.value) {
        ++refusedPastes_;
        return false;
    }
    clsMIVOData& d = Set();
    s->Vector(d.NAPoints() + iGridRow - 1, *v.value);
    d.ProjScenariosChanged();
    vVal = std::to_string(*v.value);
    lastFormat_ = std::string(kValueFormat);  // assigning the pointer draws a false -Wrestrict
    return true;
}

bool ProjScenarioEditor::IsValidData() {
    if (Refused()) return false;
    // The checks apply to the cell the edit was opened on, which need not be the current one. A
    // type cell passes unchecked here, and EditData then declines to store it.
    const int32_t row = editor_.OldRow(), col = editor_.OldCol();
    const std::string text = box_.Text();
    std::string message;
    if (row == 0)
        message = scenario::CheckTitle(text, grid_.TextMatrix(0, col),
                                       [this, col](const auto& t) { return TitleTaken(t, col); });
    else if (row != 1)
        message = scenario::CheckValue(text).message;
    if (message.empty()) return true;
    Tell(message);
    return false;
}
