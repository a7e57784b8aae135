// The menu rule as a table over the program's states. An item of a disabled
// menu is disabled too: Qt would otherwise run its shortcut.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "MenuState.h"

namespace {

MenuState Started() {
    return {};
}
MenuState WithData() {
    MenuState s;
    s.fileOpen = true;
    return s;
}
MenuState Fitted(int32_t type) {
    MenuState s = WithData();
    s.methDefined = true;
    s.currMethType = type;
    s.newParamsOK = true;
    s.numProjScenarios = 2;
    return s;
}

TEST(MenuState, EnablesTheMenusAndItemsOfEachState) {
    MenuState editing = WithData();
    editing.editMode = true;
    MenuState abandoned = WithData();  // a New Fit ran but no model type is known
    abandoned.newParamsOK = true;

    struct Case {
        const char* state;
        MenuState s;
        std::map<std::string, bool> enabled;
    };
    const std::vector<Case> cases = {
        {"started",
         Started(),
         {{"mnuFile", true},
          {"mnuOptions", true},
          {"mnuHelp", true},
          {"mnuAbout", true},
          {"mnuEdit", false},
          {"mnuData", false},
          {"mnuFit", false},
          {"mnuProjection", false},
          {"mnuWindow", false},
          {"mnuNewModel", false},
          {"mnuClose", false},
          {"mnuNew", true}}},
        {"data",
         WithData(),
         {{"mnuFit", true},
          {"mnuNewModel", true},
          {"mnuParameters", false},
          {"mnuNewParams", false},
          {"mnuGenerateConfInts", false},
          {"mnuDisplayConfInts", false},
          {"mnuProjection", true},
          {"mnuViewProj", false},
          {"mnuProject", false},
          {"mnuProjWithCI", false},
          {"mnuEdit", true},
          {"mnuClose", true}}},
        {"abandoned first fit", abandoned, {{"mnuNewParams", false}, {"mnuParameters", false}}},
        {"fitted",
         Fitted(5),
         {{"mnuNewParams", true}, {"mnuParameters", true}, {"mnuNewModel", true}}},
        {"edit mode",
         editing,
         {{"mnuFile", false},
          {"mnuNew", false},
          {"mnuOpen", false},
          {"mnuFit", false},
          {"mnuNewModel", false},
          {"mnuProjection", false},
          {"mnuData", false},
          {"mnuOptions", false},
          {"mnuEdit", true},
          {"mnuFileDescription", true}}},
    };
    for (const Case& c : cases)
        for (const auto& [name, enabled] : c.enabled)
            EXPECT_EQ(MenuEnabled(name, c.s), enabled) << c.state << ": " << name;
}

// While a bootstrap, a projection with bands or a fit that draws its path
// holds the busy scope, whatever reads or writes the set as a whole waits:
// a projection's temporary periods are in the set until it ends. Viewing,
// the graphs, help and the clipboard's Copy stay.
TEST(MenuState, WhileTheBusyScopeIsHeldNothingReadsOrWritesTheWholeSet) {
    MenuState bands = Fitted(5);  // a projection with bands over bootstraps
    bands.isBSDone = true;
    bands.numGraphs = 3;
    bands.focus = MenuState::Focus::Grid;
    bands.busy = true;
    MenuState contour = WithData();  // a fit drawing its path on a contour plot
    contour.newParamsOK = true;
    contour.currMethType = 5;
    contour.busy = true;

    const std::map<std::string, bool> whileBusy = {
        {"mnuFile", true},
        {"mnuNew", false},
        {"mnuOpen", false},
        {"mnuSave", false},
        {"mnuSaveAs", false},
        {"mnuPrint", false},
        {"mnuTextExport", false},
        {"mnuClose", false},
        {"mnuExit", false},
        {"mnuEdit", true},
        {"mnuEditMode", false},
        {"mnuFileDescription", false},
        {"mnuFormat", false},
        {"mnuNumber", false},
        {"mnuNewModel", false},
        {"mnuNewParams", false},
        {"mnuGenerateConfInts", false},
        {"mnuDisplayConfInts", false},
        {"mnuViewProj", false},
        {"mnuProject", false},
        {"mnuProjWithCI", false},
        {"mnuSettings", false},
        {"mnuFitManager", true},
        {"mnuHelpContents", true},
        {"mnuAbout", true},
    };
    for (const auto& [name, enabled] : whileBusy) {
        EXPECT_EQ(MenuEnabled(name, bands), enabled) << "bands: " << name;
        EXPECT_EQ(MenuEnabled(name, contour), enabled) << "contour: " << name;
    }
    // What only shows stays as its state says.
    EXPECT_TRUE(MenuEnabled("mnuParameters", bands));
    EXPECT_TRUE(MenuEnabled("mnuWindow", bands));
    EXPECT_TRUE(MenuEnabled("mnuCopy", bands));
    // The same states free: the whole-set commands come back.
    bands.busy = false;
    for (const char* item : {"mnuSave", "mnuSaveAs", "mnuPrint", "mnuTextExport",
                             "mnuFileDescription", "mnuFormat", "mnuNumber", "mnuProjWithCI"})
        EXPECT_TRUE(MenuEnabled(item, bands)) << item;
}

TEST(MenuState, ItemsOfADisabledMenuAreDisabledSoTheirShortcutsDoNothing) {
    MenuState editing = WithData();
    editing.editMode = true;
    // Save and New have shortcuts (Ctrl+S, Ctrl+N) and their own rules allow
    // them; the File menu is off in edit mode.
    EXPECT_FALSE(MenuEnabled("mnuFile", editing));
    EXPECT_FALSE(MenuEnabled("mnuSave", editing));
    EXPECT_FALSE(MenuEnabled("mnuNew", editing));
    EXPECT_FALSE(MenuEnabled("mnuPrint", editing));
    // Before a data set the Edit menu is off, and so are Cut, Copy and Paste.
    for (const char* item : {"mnuCut", "mnuCopy", "mnuPaste", "mnuEditMode"})
        EXPECT_FALSE(MenuEnabled(item, Started())) << item;
}

}  // namespace
