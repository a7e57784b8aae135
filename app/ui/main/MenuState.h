#pragma once
// What the menus depend on, and the one rule that says which menus and items
// are enabled in a given state. Free of Qt so the rule reads, and is tested,
// as a table.
#include <cstdint>
#include <string_view>

struct MenuState {
    bool fileOpen = false;  // a data set is open and shown
    bool busy = false;      // a long operation holds the busy scope
    bool editMode = false;  // the Edit Mode item is checked
    // The fit manager: a fit is defined, its bootstraps are done, and the
    // model type of the last fit (0 before any).
    bool methDefined = false;
    bool isBSDone = false;
    int32_t currMethType = 0;
    int32_t numProjScenarios = 0;
    // New Input Parameters has been offered: a New Fit ran on this data set,
    // or a logged fit was reloaded since the program started.
    bool newParamsOK = false;
    int32_t numGraphs = 0;  // windows in the graph collection
    // Where the keyboard is in the main window, for the clipboard commands,
    // and whether the clipboard holds text to paste.
    enum class Focus { Other, Grid, EditBox };
    Focus focus = Focus::Other;
    bool clipboardHasText = false;
};

// Whether the menu or item of that object name is enabled in state s. A
// name without a rule is always enabled. A disabled menu's items are
// disabled too, since Qt runs the shortcuts of a disabled menu's items.
bool MenuEnabled(std::string_view name, const MenuState& s);
