#pragma once
// What the menus depend on, and the one rule that says which menus and items
// are enabled in a given state. Free of Qt so the rule reads, and is tested,
// as a table.
#include <string_view>

struct MenuState {
    bool fileOpen = false;  // a data set is open and shown
    bool busy = false;      // a long operation holds the busy scope
};

// Whether the menu or item of that object name is enabled in state s. A
// name without a rule is always enabled. A disabled menu's items are
// disabled too, since Qt runs the shortcuts of a disabled menu's items.
bool MenuEnabled(std::string_view name, const MenuState& s);
