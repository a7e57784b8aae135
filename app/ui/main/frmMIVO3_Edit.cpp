// The main window's edit mode and the Edit menu's editing commands: rows,
// columns, the clipboard and the formats of the data grid.
#include <QAction>
#include <QApplication>
#include <QMenu>

#include "AppError.h"
#include "Convert.h"
#include "DataGridView.h"
#include "MainDataGrid.h"
#include "MainGraphs.h"
#include "QtGrid.h"
#include "RowColumnCommands.h"
#include "UserBoxes.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "frmMIVO3.h"
#include "modErrors.h"
#include "modMIVOGlobals.h"

namespace {

constexpr const char* kTitle = mivo::kProgramTitle;
constexpr int32_t kClearFitQuestion = 1904;
constexpr int32_t kAddColumns = 1905;
constexpr int32_t kCannotEraseAll = 1931;
constexpr int32_t kDeleteColumns = 1932;
constexpr int32_t kDeletePeriods = 1943;
constexpr int32_t kInsertPeriods = 1944;
constexpr int32_t kPicked = 1884, kUnpicked = 1885;
constexpr int32_t kDeletingCaption = 55, kDeletingLabel = 54;
constexpr int32_t kInsertingCaption = 57, kInsertingLabel = 56;

int16_t Ask(int32_t id, int32_t style) {
    return mivo::Services::MessageBox().Show(ResText(id), style, kTitle, {}, 0);
}

}  // namespace

bool frmMIVO3::FinishEdit() {
    clsDataGrid& editor = gridEditor_->Editor();
    if (!gridEditor_->Editing()) return true;
    if (!editor.IsValidData()) return false;
    editor.EditKeyCode(13, 0);
    editor.GridGotFocus();
    return true;
}

void frmMIVO3::mnuEdit_Click() {
    FinishEdit();
    UpdateMenus();
}

void frmMIVO3::mnuEditMode_Click() {
    // Entering drops the fit: never under a fit, bootstrap or projection
    // that is still running.
    if (Refused()) {
        Action("mnuEditMode")->setChecked(editMode_);
        return;
    }
    SwitchEditMode();
}

void frmMIVO3::SwitchEditMode() {
    if (!FinishEdit()) {
        Action("mnuEditMode")->setChecked(editMode_);
        return;
    }
    if (!editMode_) {
        // Editing invalidates every plot as well as the fit: a data plot
        // alone is enough to ask.
        if (objMeth().MethDefined() || Graphs().Count() > 0) {
            if (Ask(kClearFitQuestion, mivo::vbYesNo + mivo::vbQuestion) != mivo::vbYes) {
                // The item's trigger has already ticked it.
                Action("mnuEditMode")->setChecked(false);
                UpdateMenus();
                return;
            }
            objMeth().Reset();
            ClearGraphs(false);
        }
        editMode_ = true;
    } else {
        // Derived columns that cannot be made (a zero mean weight under a
        // catch) leave the set as it was, and the user in edit mode to mend it.
        objData().DoColumnConversions();
        editMode_ = false;
    }
    view_->EditMode(editMode_);
    Action("mnuEditMode")->setChecked(editMode_);
    SetUpDataGrid();
    EnableControls();
}

void frmMIVO3::mnuAddRow_Click() {
    if (!editMode_ || !FinishEdit()) return;
    clsMIVOData& d = objData();
    const mivo::QtGrid& g = grdData();
    const RowShift plan = PlanAddRows(g.Row(), g.RowSel(), d.MinTimeP(), d.MaxTimeP());
    if (plan.outcome == RowShift::Outcome::Refused) {
        mivo::Services::MessageBox().Show(plan.refusal, mivo::vbExclamation, kTitle, {}, 0);
        return;
    }
    ApplyRowShift(d, plan);
    SetUpDataGrid();
}

void frmMIVO3::InsertDeleteRows(bool fDelete) {
    if (!editMode_ || !FinishEdit()) return;
    clsMIVOData& d = objData();
    mivo::QtGrid& g = grdData();
    const RowShift plan =
        PlanInsertDeleteRows(fDelete, g.Row(), g.RowSel(), FixedRows(), d.MinTimeP(), d.MaxTimeP());
    if (plan.outcome == RowShift::Outcome::Nothing) return;
    if (plan.outcome == RowShift::Outcome::Refused) {
        mivo::Services::MessageBox().Show(plan.refusal, mivo::vbExclamation, kTitle, {}, 0);
        return;
    }
    // The rows asked about, across the data columns.
    const int32_t top = plan.start + FixedRows() - 1;
    const int32_t count = plan.shift < 0 ? -plan.shift : plan.shift;
    g.Row(top);
    g.Col(FixedCols());
    g.RowSel(top + count - 1);
    g.ColSel(g.Cols() - 1);
    // The question names the periods it will delete or insert above (the
    // selection is the only sign of them, and a click can leave it elsewhere
    // than meant) and the later periods whose times change.
    const std::string question =
        fDelete ? WithReason(ResText(kDeletePeriods), PeriodsToDeleteText(d, plan.start, count))
                : WithReason(ResText(kInsertPeriods), PeriodsToInsertText(d, plan.start, count));
    if (mivo::Services::MessageBox().Show(question, mivo::vbYesNoCancel + mivo::vbQuestion, kTitle,
                                          {}, 0) != mivo::vbYes)
        return;
    ApplyRowShift(d, plan);
    SetUpDataGrid();
}

std::optional<std::vector<int32_t>> frmMIVO3::SelectColumns(bool bInsert) {
    const clsMIVOData& d = objData();
    const std::vector<int32_t> offered = bInsert ? AbsentColumns(d) : PresentDataColumns(d);
    if (offered.empty()) return std::nullopt;
    mivo::MultiPickRequest r;
    r.caption = ResText(bInsert ? kInsertingCaption : kDeletingCaption);
    r.label = ResText(bInsert ? kInsertingLabel : kDeletingLabel);
    r.pickedLabel = ResText(kPicked);
    r.unpickedLabel = ResText(kUnpicked);
    for (int32_t c : offered) r.items.push_back(gColLongNames(c));
    r.flags.assign(offered.size(), false);
    const std::optional<std::vector<bool>> flags = mivo::Services::EditDialogs().MultiPick(r);
    if (!flags) return std::nullopt;
    std::vector<int32_t> chosen;
    for (size_t i = 0; i < offered.size() && i < flags->size(); ++i)
        if ((*flags)[i]) chosen.push_back(offered[i]);
    if (chosen.empty()) return std::nullopt;
    return chosen;
}

void frmMIVO3::mnuInsertColumn_Click() {
    if (!editMode_ || !FinishEdit()) return;
    const std::optional<std::vector<int32_t>> chosen = SelectColumns(true);
    if (!chosen) return;
    // An index replaces the effort and catches present when edit mode is
    // left: the question says so.
    const std::string replaced = ColumnsReplacedText(objData(), *chosen);
    const std::string question =
        replaced.empty() ? ResText(kAddColumns) : WithReason(ResText(kAddColumns), replaced);
    if (mivo::Services::MessageBox().Show(question, mivo::vbYesNo + mivo::vbInformation, kTitle, {},
                                          0) != mivo::vbYes)
        return;
    for (int32_t c : *chosen) objData().AddColumn(c);
    SetUpDataGrid();
}

void frmMIVO3::mnuDeleteColumn_Click() {
    if (!editMode_ || !FinishEdit()) return;
    const std::optional<std::vector<int32_t>> chosen = SelectColumns(false);
    if (!chosen || Ask(kDeleteColumns, mivo::vbYesNo + mivo::vbInformation) != mivo::vbYes) return;
    if (ErasesEveryColumn(objData(), *chosen)) {
        Ask(kCannotEraseAll, mivo::vbExclamation);
        return;
    }
    for (int32_t c : *chosen) objData().EraseColumn(c);
    SetUpDataGrid();
}

void frmMIVO3::mnuCut_Click() {
    if (editMode_) gridEditor_->Editor().CutClick();
}

void frmMIVO3::mnuCopy_Click() {
    gridEditor_->Editor().CopyClick();
}

void frmMIVO3::mnuPaste_Click() {
    if (editMode_) gridEditor_->Editor().PasteClick();
}

void frmMIVO3::mnuFormat_Click() {
    if (Refused()) return;
    if (!FinishEdit()) return;
    gridEditor_->Editor().FormatCol();
}

void frmMIVO3::mnuNumber_Click() {
    if (Refused()) return;
    if (!FinishEdit()) return;
    gridEditor_->Editor().FormatNumber();
}

void frmMIVO3::NewDataSetFrom(const mivo::NewDataSetAnswer& a) {
    clsMIVOData& d = objData();
    d.DSDesc(a.description);
    d.MinTimeP(a.minTimeP);
    d.MaxTimeP(a.maxTimeP);
    d.TimeInts(a.maxTimeP - a.minTimeP + 1);
    for (int32_t c = 1; c <= 9; ++c)
        if (a.colChosen.at(static_cast<size_t>(c))) d.AddColumn(c);
}
