// The Edit menu's items by edit mode, focus and clipboard.
#include <gtest/gtest.h>

#include "MenuState.h"

namespace {

// Copy needs the focus in the grid or its edit box, in either mode. Cut needs edit mode as well,
// and Paste needs edit mode, that focus and text on the clipboard. The row and column commands
// depend on edit mode alone, so they stay enabled while a period box has the focus.
TEST(EditMenuState, ItemsByModeFocusAndClipboard) {
    using F = MenuState::Focus;
    struct Case {
        const char* what;
        bool editMode;
        F focus;
        bool clip;
        // Edit Mode, rows and columns, Cut, Copy, Paste, Number
        bool mode, reshape, cut, copy, paste, number;
    } cases[] = {
        {"viewing, grid", false, F::Grid, true, true, false, false, true, false, true},
        {"viewing, box", false, F::EditBox, true, true, false, false, true, false, true},
        {"editing, grid", true, F::Grid, true, true, true, true, true, true, true},
        {"editing, grid, no text", true, F::Grid, false, true, true, true, true, false, true},
        {"editing, box", true, F::EditBox, true, true, true, true, true, true, true},
        {"editing, period box", true, F::Other, true, true, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        MenuState s;
        // A file is open in every case, so the table says nothing about the menu without one.
        s.fileOpen = true;
        s.editMode = c.editMode;
        s.focus = c.focus;
        s.clipboardHasText = c.clip;
        EXPECT_EQ(MenuEnabled("mnuEditMode", s), c.mode) << c.what;
        // These five share one expected value, since they are enabled and disabled together.
        for (const char* item :
             {"mnuAddRow", "mnuInsertRow", "mnuDeleteRow", "mnuInsertColumn", "mnuDeleteColumn"})
            EXPECT_EQ(MenuEnabled(item, s), c.reshape) << c.what << " " << item;
        EXPECT_EQ(MenuEnabled("mnuCut", s), c.cut) << c.what;
        EXPECT_EQ(MenuEnabled("mnuCopy", s), c.copy) << c.what;
        EXPECT_EQ(MenuEnabled("mnuPaste", s), c.paste) << c.what;
        EXPECT_EQ(MenuEnabled("mnuNumber", s), c.number) << c.what;
        // The Format item is expected to follow Number in each case.
        EXPECT_EQ(MenuEnabled("mnuFormat", s), c.number) << c.what;
    }
}

}  // namespace
