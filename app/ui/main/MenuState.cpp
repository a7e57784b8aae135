#include "MenuState.h"

#include "ModelCatalogue.h"

namespace {

struct Rule {
    std::string_view name;
    std::string_view menu;  // the menu the item sits in; empty for a menu
    bool (*enabled)(const MenuState&);
};

bool Always(const MenuState&) {
    return true;
}
bool Free(const MenuState& s) {
    return !s.busy;
}
bool Open(const MenuState& s) {
    return s.fileOpen;
}
bool OpenAndFree(const MenuState& s) {
    return s.fileOpen && !s.busy;
}
bool NotEditing(const MenuState& s) {
    return !s.editMode;
}
bool OpenNotEditing(const MenuState& s) {
    return !s.editMode && s.fileOpen;
}
bool Fitted(const MenuState& s) {
    return s.methDefined;
}
// A refit needs a model type to refit.
bool NewParams(const MenuState& s) {
    return s.newParamsOK && FindModelType(s.currMethType) && !s.busy;
}
// Bootstraps replace the model's run: not while another long run goes on.
bool FittedAndFree(const MenuState& s) {
    return s.methDefined && !s.busy;
}
bool Graphs(const MenuState& s) {
    return s.numGraphs > 0;
}
// The Edit menu's editing commands change the data set: edit mode only.
bool Editing(const MenuState& s) {
    return s.editMode && s.fileOpen;
}
bool OnCells(const MenuState& s) {
    return s.focus != MenuState::Focus::Other;
}
bool CanCopy(const MenuState& s) {
    return s.fileOpen && OnCells(s);
}
bool CanCut(const MenuState& s) {
    return Editing(s) && OnCells(s);
}
bool CanPaste(const MenuState& s) {
    return CanCut(s) && s.clipboardHasText;
}
// Projections carry a fit forward under the data set's scenarios; a model
// with no population to carry (the recruitment-index model) has none. With
// bands, they need the bootstrap replicates too.
bool Projectable(const MenuState& s) {
    const ModelTypeRow* row = FindModelType(s.currMethType);
    return !row || row->projectable;
}
bool CanProject(const MenuState& s) {
    return Projectable(s) && s.numProjScenarios > 0 && s.methDefined && !s.busy;
}
bool CanProjectWithCI(const MenuState& s) {
    return Projectable(s) && s.numProjScenarios > 0 && s.isBSDone && !s.busy;
}

// Commands that would release or replace the data set, the fit or the model
// wait for a long operation to end, and so do those that read or write the
// set as a whole (a projection leaves its temporary periods in the set until
// it ends); the others only need their state.
constexpr Rule kRules[] = {
    {"mnuFile", "", NotEditing},
    {"mnuNew", "mnuFile", Free},
    {"mnuOpen", "mnuFile", Free},
    {"mnuSave", "mnuFile", OpenAndFree},
    {"mnuSaveAs", "mnuFile", OpenAndFree},
    {"mnuPrint", "mnuFile", OpenAndFree},
    {"mnuTextExport", "mnuFile", OpenAndFree},
    {"mnuClose", "mnuFile", OpenAndFree},
    {"mnuExit", "mnuFile", Free},

    {"mnuEdit", "", Open},
    {"mnuEditMode", "mnuEdit", OpenAndFree},
    {"mnuFileDescription", "mnuEdit", OpenAndFree},
    {"mnuDeleteRow", "mnuEdit", Editing},
    {"mnuInsertRow", "mnuEdit", Editing},
    {"mnuDeleteColumn", "mnuEdit", Editing},
    {"mnuAddRow", "mnuEdit", Editing},
    {"mnuInsertColumn", "mnuEdit", Editing},
    {"mnuCut", "mnuEdit", CanCut},
    {"mnuCopy", "mnuEdit", CanCopy},
    {"mnuPaste", "mnuEdit", CanPaste},
    {"mnuFormat", "mnuEdit", OpenAndFree},
    {"mnuNumber", "mnuEdit", OpenAndFree},

    {"mnuData", "", OpenNotEditing},
    {"mnuDataPlots", "mnuData", Open},

    {"mnuFit", "", OpenNotEditing},
    {"mnuNewModel", "mnuFit", Free},
    {"mnuNewParams", "mnuFit", NewParams},
    {"mnuParameters", "mnuFit", Fitted},
    {"mnuGenerateConfInts", "mnuFit", FittedAndFree},
    {"mnuDisplayConfInts", "mnuFit", FittedAndFree},
    {"mnuFitManager", "mnuFit", Always},

    {"mnuProjection", "", OpenNotEditing},
    {"mnuViewProj", "mnuProjection", FittedAndFree},
    {"mnuProject", "mnuProjection", CanProject},
    {"mnuProjWithCI", "mnuProjection", CanProjectWithCI},

    {"mnuWindow", "", Graphs},

    {"mnuOptions", "", NotEditing},
    {"mnuSettings", "mnuOptions", Free},

    {"mnuHelp", "", Always},
    {"mnuHelpContents", "mnuHelp", Always},
    {"mnuAbout", "mnuHelp", Always},
};

const Rule* Find(std::string_view name) {
    for (const Rule& r : kRules)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace

bool MenuEnabled(std::string_view name, const MenuState& s) {
    const Rule* r = Find(name);
    if (!r) return true;
    if (!r->enabled(s)) return false;
    return r->menu.empty() || MenuEnabled(r->menu, s);
}
