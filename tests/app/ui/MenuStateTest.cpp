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
    MenuState busy = Fitted(5);
    busy.busy = true;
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
        {"busy",
         busy,
         {{"mnuNewModel", false},
          {"mnuNewParams", false},
          {"mnuClose", false},
          {"mnuNew", false},
          {"mnuOpen", false},
          {"mnuEditMode", false},
          {"mnuParameters", true},
          {"mnuSave", true}}},
    };
    for (const Case& c : cases)
        for (const auto& [name, enabled] : c.enabled)
            EXPECT_EQ(MenuEnabled(name, c.s), enabled) << c.state << ": " << name;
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
