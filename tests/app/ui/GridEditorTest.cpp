// The in-cell editor and the grid's clipboard commands against a fake grid,
// edit box and owner: no window.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Convert.h"
#include "FakeGridControls.h"
#include "GridEditRules.h"
#include "IDataGrid.h"
#include "ScriptedServices.h"
#include "clsDataGrid.h"

namespace {

// Owner: a numeric store by cell; values below -1 are stored as -1.
class FakeOwner final : public IDataGrid {
  public:
    FakeGrid grid;
    FakeBox box;
    // Keyed column first, the reverse of the fake grid's text map, which takes row first. So
    // data.at({2, 1}) and TextMatrix(1, 2) are the same cell.
    std::map<std::pair<int32_t, int32_t>, float> data;  // (col, row)
    // A log in call order of stores, number formats and fonts. Each entry gives the column before
    // the row: "Edit 2,1=-1" is column 2 of row 1.
    std::vector<std::string> calls;
    std::string format = "0";
    int popups = 0;

    std::string NoData() const override { return "-1"; }
    IEditBox& txtBox() override { return box; }
    std::string FormatString() const override { return format; }
    // A cell that was never stored reads as -1, the same mark NoData gives, so formatting an
    // untouched cell shows the missing mark and not zero.
    float Data(int32_t c, int32_t r) const override {
        auto it = data.find({c, r});
        return it == data.end() ? -1.0f : it->second;
    }
    IGridControl& FlexGrid() override { return grid; }
    void GridPopUpMenu() override { ++popups; }
    // v is both input and output: "-5" comes in, x is raised to -1, and v goes back as "-1", so
    // the caller can show what was stored. GridNumber's result is used without a test here, so v
    // must already be a text that it accepts.
    bool EditData(int32_t c, int32_t r, std::string& v) override {
        float x = mivo::CSng(*GridNumber(v));
        if (x < -1) x = -1;
        v = mivo::NumText(x);
        data[{c, r}] = x;
        calls.push_back("Edit " + std::to_string(c) + "," + std::to_string(r) + "=" + v);
        return true;
    }
    void ChangeOfNumberFormat(int32_t c, int32_t r, const std::string& f) override {
        calls.push_back("Format " + std::to_string(c) + "," + std::to_string(r) + "=" + f);
    }
    void ChangeOfTextFormat(int32_t c, int32_t r, const mivo::FontSpec& f) override {
        calls.push_back("Font " + std::to_string(c) + "," + std::to_string(r) + "=" + f.name);
    }
    int16_t OldCol() const override { return 0; }
    int16_t OldRow() const override { return 0; }
    // Judges the text now in the box, not a stored value. A refusal shows one message, which is
    // why the tests can count messages to see how often a commit was tried.
    bool IsValidData() override {
        if (GridNumber(box.text)) return true;
        mivo::Services::MessageBox().Show("Data must be numeric.", mivo::vbExclamation, "MIVO 3.0",
                                          {}, 0);
        return false;
    }
};

class GridEditor : public ::testing::Test {
  protected:
    GridEditor() {
        o.grid.box = &o.box;
        o.grid.editor = &ed;
        o.box.grid = &o.grid;
        ed.Create(o);
        // Each editable cell gets a text that names its place: row 2, column 3 holds "v23".
        // Columns 0 and 1 get none, so a test that needs a period label in column 0 must set it.
        for (int32_t r = 1; r < 5; ++r)
            for (int32_t c = 2; c < 5; ++c) o.grid.text[{r, c}] = "v" + std::to_string(r * 10 + c);
    }
    // Puts each character in through the box's selection, passing by the editor's key handlers. It
    // relies on the caret that GridEdit leaves after the first character: '4' and then "2" make
    // 42.
    void Type(const std::string& keys) {
        for (char k : keys) o.box.SelText(std::string(1, k));
    }
    mivo::ScriptedServices services;
    // Members are destroyed in reverse order, so the editor declared after this owner goes first,
    // while the owner, grid and box it was given still exist.
    FakeOwner o;
    clsDataGrid ed;
};

TEST(FirstKeyTable, KeysThatOpenAnEdit) {
    // Every printable character is the first of the value: a title starts
    // with a letter, a number may start with "+"; the owner judges the text
    // on commit.
    struct Case {
        // Wide enough for any code point and for -1. The refused rows cover control codes (127,
        // 0x85), a surrogate (0xD800), the first value past Unicode's end (0x110000) and a
        // negative; the typed ones reach from one to four UTF-8 bytes.
        int32_t key;
        FirstKey action;
        const char* text;  // what the box starts with for a typed character
    } cases[] = {
        {0, FirstKey::CellText, ""},
        {8, FirstKey::CellText, ""},
        {13, FirstKey::CellText, ""},
        {32, FirstKey::CellText, ""},
        {'0', FirstKey::TypedChar, "0"},
        {'7', FirstKey::TypedChar, "7"},
        {'-', FirstKey::TypedChar, "-"},
        {'.', FirstKey::TypedChar, "."},
        {'+', FirstKey::TypedChar, "+"},
        {'a', FirstKey::TypedChar, "a"},
        {'C', FirstKey::TypedChar, "C"},
        {',', FirstKey::TypedChar, ","},
        {'~', FirstKey::TypedChar, "~"},
        {0xE9, FirstKey::TypedChar, "\xC3\xA9"},
        {0x20AC, FirstKey::TypedChar, "\xE2\x82\xAC"},
        {0x1F41F, FirstKey::TypedChar, "\xF0\x9F\x90\x9F"},
        {127, FirstKey::Refused, ""},
        {0x85, FirstKey::Refused, ""},
        {0xD800, FirstKey::Refused, ""},
        {0x110000, FirstKey::Refused, ""},
        {-1, FirstKey::Refused, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstKeyAction(c.key), c.action) << c.key;
        // KeyText must agree with FirstKeyAction: it gives a text just for keys that start a
        // value, and an empty one for those that open on the cell's text or are refused.
        EXPECT_EQ(KeyText(c.key), c.action == FirstKey::TypedChar ? c.text : "") << c.key;
    }
}

TEST_F(GridEditor, FirstKeyOpensTheBoxOverTheCurrentCell) {
    // The fields are set directly, so the selection's end has to be moved together with the
    // current cell to keep a single cell selected.
    o.grid.row = o.grid.rowSel = 2;
    o.grid.col = o.grid.colSel = 3;
    ed.GridEdit('7');
    EXPECT_TRUE(o.box.visible);
    EXPECT_TRUE(o.box.focus);
    EXPECT_EQ(o.box.text, "7");
    EXPECT_EQ(o.box.selStart, 1) << "caret after the digit";
    EXPECT_EQ(o.box.rect.left, 30);
    EXPECT_EQ(ed.OldRow(), 2);
    EXPECT_EQ(ed.OldCol(), 3);

    // 27 is Escape. It closes the first edit, so the next GridEdit starts afresh instead of adding
    // to the "7".
    ed.EditKeyCode(27, 0);
    ed.GridEdit(32);
    EXPECT_EQ(o.box.text, "v23");
    EXPECT_EQ(o.box.SelText(), "v23") << "the cell's text, all selected";

    // A letter is typed like a digit: the owner refuses it on commit.
    ed.EditKeyCode(27, 0);
    ed.GridEdit('x');
    EXPECT_EQ(o.box.text, "x");
    EXPECT_EQ(o.box.selStart, 1);
    EXPECT_EQ(o.grid.beeps, 0);

    ed.EditKeyCode(27, 0);
    // A refused first key still opens the box, with a beep. It puts nothing in, so the text is
    // what the last Escape left.
    ed.GridEdit(127);
    EXPECT_EQ(o.grid.beeps, 1);
    EXPECT_EQ(o.box.text, "") << "Escape emptied the box";
    EXPECT_TRUE(o.box.visible);
}

TEST_F(GridEditor, FixedCellsAreNeverEdited) {
    // Pairs are row, then column: the heading row, the label column and the include column. No
    // Escape is needed between the cases because the box never opens.
    for (auto [r, c] : {std::pair{0, 2}, std::pair{1, 0}, std::pair{1, 1}}) {
        o.grid.row = r;
        o.grid.col = c;
        ed.GridEdit('5');
        EXPECT_FALSE(o.box.visible) << r << "," << c;
    }
}

TEST_F(GridEditor, EnterStoresInTheCellTheEditOpenedOn) {
    // The opening cell, row 1 and column 2, is remembered here. The commit must use it and not the
    // grid's current cell, or the 42 would land in row 3.
    ed.GridEdit('4');
    Type("2");
    o.grid.row = 3;  // the current cell moved while the edit was open
    // Changed after the edit opened, so "42.0" can come only from a format read at the commit.
    o.format = "0.0";
    ed.EditKeyCode(13, 0);
    EXPECT_FALSE(o.box.visible);
    EXPECT_TRUE(o.grid.focus);
    EXPECT_EQ(o.data.at({2, 1}), 42.0f);
    EXPECT_EQ(o.grid.TextMatrix(1, 2), "42.0") << "shown in the column's format";
    EXPECT_EQ(o.grid.TextMatrix(3, 2), "v32");
    EXPECT_EQ(o.box.text, "");
}

TEST_F(GridEditor, StoredValueIsWhatTheCellShows) {
    // The typed text becomes "-5", which the owner raises to -1 and hands back through EditData.
    // Showing the typed text instead would leave the cell at odds with the store.
    ed.GridEdit('-');
    Type("5");
    ed.EditKeyCode(13, 0);
    EXPECT_EQ(o.data.at({2, 1}), -1.0f);
    EXPECT_EQ(o.grid.TextMatrix(1, 2), "-1");

    ed.GridEdit(13);
    // Opening with 13 fills the box with the cell's text, so it has to be emptied before the
    // commit to test an empty value.
    o.box.Text("");
    ed.EditKeyCode(13, 0);
    EXPECT_EQ(o.grid.TextMatrix(1, 2), "-1") << "an empty edit stores the owner's no-data mark";
}

// A value below the owner's no-data mark that the owner stores as missing
// is said in one box per edit or paste, naming the cell, and a paste counts
// such cells apart from those that took the value as given.
TEST_F(GridEditor, AValueStoredAsMissingIsSaidOncePerEditOrPaste) {
    o.grid.text[{0, 2}] = "Catch";
    o.grid.text[{0, 3}] = "Effort";
    for (int32_t r = 1; r < 5; ++r) o.grid.text[{r, 0}] = std::to_string(1989 + r);
    const std::string advice =
        "Values are 0 or more, and -1 marks a missing one: where a value is known, enter it again.";
    // The wording for exactly one such value, whether typed or pasted. With two or more the
    // message gives a count and names no cell in this sentence, so those cases spell it out.
    auto one = [&](const std::string& value, const std::string& cell) {
        return value + " is below -1, the mark of a missing value: " + cell +
               " is stored as missing.";
    };

    // Typed into Catch of 1990.
    const struct {
        const char* typed;
        // What the owner keeps as a Single. -1.00000001 rounds to exactly -1 there, so comparing
        // the stored value with the mark would miss it; the test for "below -1" has to use the
        // number before it is narrowed.
        float stored;
        bool told;
    } typed[] = {
        {"-5", -1.0f, true},          {"-1.5", -1.0f, true}, {"-1,000", -1.0f, true},
        {"-1.00000001", -1.0f, true},  // its Single is the mark, but it was typed below it
        {"-1", -1.0f, false},          // the mark itself
        {"-0.5", -0.5f, false},       {"0", 0.0f, false},
    };
    for (const auto& c : typed) {
        SCOPED_TRACE(c.typed);
        // Emptied for each case, so the count below is of this edit's messages alone.
        services.messages.clear();
        // The first character opens the edit and the rest are typed into it: "-1.5" goes in as '-'
        // and then "1.5". Enter leaves the current cell where it was, so each case edits row 1,
        // column 2 again.
        ed.GridEdit(c.typed[0]);
        Type(c.typed + 1);
        ed.EditKeyCode(13, 0);
        EXPECT_FALSE(o.box.visible);
        EXPECT_EQ(o.data.at({2, 1}), c.stored);
        if (!c.told) {
            EXPECT_TRUE(services.messages.empty());
            continue;
        }
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, one(c.typed, "Catch of 1990") + "\r\r" + advice);
        EXPECT_EQ(services.messages[0].style, mivo::vbExclamation);
    }

    // Pasted from Catch of 1990, with the selection's other end at rowSel.
    const struct {
        const char* clipboard;
        // Matters just for a single value, which fills the selection: 2 makes "-5" go into rows 1
        // and 2. A block of values runs down from the current cell whatever this is.
        int32_t rowSel;
        // In the first case 3, -5, 4 and -7 go to 1990, 1991, 1992 and 1993. Each group is named
        // by its first and last cell, so "1990 to 1992" and "1991 to 1993" overlap although no
        // cell is in both.
        std::string told;  // "" for no box
    } pastes[] = {
        {"3\r\n-5\r\n4\r\n-7\r\n", 1,
         "2 pasted values are below -1, the mark of a missing value: their cells are stored as "
         "missing.\r\r2 cells were pasted as given, from Catch of 1990 to Catch of 1992; 2 cells "
         "were stored as missing, from Catch of 1991 to Catch of 1993.\r\r" +
             advice},
        {"-5\t2\r\n", 1,
         one("-5", "Catch of 1990") +
             "\r\r1 cell was pasted as given (Effort of 1990); 1 cell was stored as missing "
             "(Catch of 1990).\r\r" +
             advice},
        // One value for every selected cell.
        {"-5\r\n", 2,
         "2 pasted values are below -1, the mark of a missing value: their cells are stored as "
         "missing.\r\rNothing was pasted as given; 2 cells were stored as missing, from Catch of "
         "1990 to Catch of 1991.\r\r" +
             advice},
        // Stopped by a bad value: the one box says both.
        {"-5\tx\r\n", 1,
         "Cannot paste non numeric data\r\rNothing was pasted as given; 1 cell was stored as "
         "missing (Catch of 1990); the paste stopped at Effort of 1990, where it met \"x\".\r\r" +
             one("-5", "Catch of 1990") + "\r\r" + advice},
        {"-1\t2\r\n", 1, ""},
    };
    for (const auto& p : pastes) {
        SCOPED_TRACE(p.clipboard);
        services.messages.clear();
        services.clipboard = p.clipboard;
        o.grid.Row(1);
        o.grid.Col(2);
        // Has to follow Row and Col, since moving the current cell shrinks the selection to that
        // cell.
        o.grid.RowSel(p.rowSel);
        ed.PasteClick();
        if (p.told.empty()) {
            EXPECT_TRUE(services.messages.empty());
        } else {
            ASSERT_EQ(services.messages.size(), 1u);
            EXPECT_EQ(services.messages[0].text, p.told);
        }
    }
}

TEST_F(GridEditor, UpAndDownMoveOnlyAfterACommit) {
    struct Case {
        int32_t row;
        // 38 is Up and 40 is Down, the key codes that EditKeyCode takes beside 13 for Enter and 27
        // for Escape.
        int16_t key;
        std::string typed;
        int32_t rowAfter;
        // Counts a move that the grid's first or last row stops. The value is stored all the same,
        // and a refused value makes no beep.
        int beeps;
        bool stored;
    } cases[] = {
        {2, 40, "1", 3, 0, true},     // Down
        {2, 38, "1", 1, 0, true},     // Up
        {1, 38, "1", 1, 1, true},     // Up on the first period: stored, then a beep
        {4, 40, "1", 4, 1, true},     // Down on the last period
        {2, 40, "abc", 2, 0, false},  // refused: no move, edit open on its cell
        {2, 38, "1e", 2, 0, false},
    };
    for (const Case& c : cases) {
        // Without this, a value stored by an earlier case could pass for one stored by this case.
        o.data.clear();
        o.grid.beeps = 0;
        o.grid.Row(c.row);
        o.grid.Col(3);
        ed.GridEdit(32);
        // Replaces the cell's own text, which GridEdit(32) loaded, so the commit judges just the
        // case's text.
        o.box.Text(c.typed);
        ed.EditKeyCode(c.key, 0);
        EXPECT_EQ(o.grid.row, c.rowAfter) << c.row << " " << c.key << " " << c.typed;
        EXPECT_EQ(o.grid.col, 3);
        EXPECT_EQ(o.grid.beeps, c.beeps);
        // Looked up by the row the edit opened on, not the row the grid moved to: Down from row 2
        // stores in row 2 and ends on row 3.
        EXPECT_EQ(o.data.count({3, c.row}), c.stored ? 1u : 0u);
        EXPECT_EQ(o.box.visible, !c.stored);
        if (!c.stored) {
            EXPECT_EQ(o.box.SelText(), c.typed) << "the refused text is selected";
            // A refused edit stays open, so it must be closed here or the next case would start
            // with the box still showing.
            ed.EditKeyCode(27, 0);
        }
    }
    // The two refused texts, "abc" and "1e", give one message each; stopping at the first or last
    // row gives none.
    EXPECT_EQ(services.messages.size(), 2u);
}

TEST_F(GridEditor, EscapeStoresNothingAndEmptiesTheBox) {
    ed.GridEdit('9');
    // Escape must not reach the owner at all: the store stays empty and the cell keeps "v12",
    // since the box is just hidden and emptied.
    ed.EditKeyCode(27, 0);
    EXPECT_FALSE(o.box.visible);
    EXPECT_TRUE(o.grid.focus);
    EXPECT_TRUE(o.data.empty());
    EXPECT_EQ(o.grid.TextMatrix(1, 2), "v12");
    EXPECT_EQ(o.box.text, "");
}

TEST_F(GridEditor, ClickElsewhereCommitsThenMoves) {
    ed.GridEdit('8');
    // The steps follow a real press: the grid moves its current cell, then the editor hears of the
    // press, then the focus changes, then the button is released. The 8 must still go to row 1,
    // column 2, where the edit opened.
    o.grid.Row(3);  // the press made its cell current
    o.grid.Col(4);
    ed.GridMouseDown(1);
    o.grid.SetFocus();
    ed.GridMouseUp();
    EXPECT_EQ(o.data.at({2, 1}), 8.0f);
    EXPECT_EQ(o.grid.row, 3);
    EXPECT_EQ(o.grid.col, 4);
    EXPECT_FALSE(o.box.visible);
}

TEST_F(GridEditor, ClickWithARefusedValueKeepsTheEditOnItsCell) {
    ed.GridEdit(32);
    o.box.Text("abc");
    o.grid.Row(3);
    o.grid.Col(4);
    ed.GridMouseDown(1);
    o.grid.SetFocus();  // the grid takes the focus after the press
    // The release has to give the focus back to the box, as the grid took it after the press was
    // refused. The current cell returns to row 1, column 2, so box and grid agree on the cell
    // being edited.
    ed.GridMouseUp();
    EXPECT_TRUE(o.box.visible);
    EXPECT_TRUE(o.box.focus);
    EXPECT_EQ(o.grid.row, 1);
    EXPECT_EQ(o.grid.col, 2);
    EXPECT_TRUE(o.data.empty());
    // The press has already judged the text, so neither the focus change nor the release may judge
    // it again.
    EXPECT_EQ(services.messages.size(), 1u) << "one message for one press";
}

TEST_F(GridEditor, RightClickShowsTheMenuAndKeepsTheEdit) {
    ed.GridEdit('3');
    // 2 is the right button. Unlike a left press it neither commits nor abandons, so the "3" stays
    // in the open box unstored.
    ed.GridMouseDown(2);
    EXPECT_EQ(o.popups, 1);
    EXPECT_TRUE(o.box.visible);
    EXPECT_TRUE(o.data.empty());
}

TEST_F(GridEditor, TheGridTakingTheFocusAbandonsTheEdit) {
    ed.GridEdit('3');
    // No press came first, so nothing has committed the text. Focus moving to the grid by itself
    // drops the edit.
    o.grid.SetFocus();
    EXPECT_FALSE(o.box.visible);
    EXPECT_TRUE(o.data.empty());
    // Passed by reference: the editor sets it to 0 to swallow Enter, even though the edit is
    // already closed.
    int16_t key = 13;
    ed.TextKeyPress(key);
    EXPECT_EQ(key, 0);
}

// ---- clipboard -------------------------------------------------------------------

TEST_F(GridEditor, CopyWritesTabsAndLineBreaks) {
    o.grid.text = {{{1, 2}, "a"}, {{1, 3}, "b"}, {{1, 4}, "c"},
                   {{2, 2}, "d"}, {{2, 3}, "e"}, {{2, 4}, "f"}};
    // The selection is made backwards, from the bottom right corner to the top left. The copy must
    // still run from the lowest row and column up, or the rows would come out reversed.
    o.grid.Row(2);
    o.grid.Col(4);
    o.grid.RowSel(1);
    o.grid.ColSel(2);
    ed.CopyClick();
    EXPECT_EQ(services.clipboard, "a\tb\tc\r\nd\te\tf\r\n");
    // Moving the current cell drops the old selection, so one cell is copied, still with its line
    // break.
    o.grid.Row(1);
    o.grid.Col(2);
    ed.CopyClick();
    EXPECT_EQ(services.clipboard, "a\r\n");

    o.grid.focus = false;
    ed.CopyClick();
    EXPECT_EQ(services.clipboard, "") << "no grid or box focused: the clipboard stays empty";
}

TEST_F(GridEditor, CutStoresNoDataAndLeavesLabelsAlone) {
    o.grid.Row(1);
    // Columns 0 to 2 are selected but just column 2 may be cut. The skipped columns leave no tabs
    // in the clipboard either: each line holds one value.
    o.grid.Col(0);  // the selection reaches into the label column
    o.grid.RowSel(2);
    o.grid.ColSel(2);
    ed.CutClick();
    EXPECT_EQ(services.clipboard, "v12\r\nv22\r\n");
    EXPECT_EQ(o.grid.TextMatrix(1, 2), "-1");
    EXPECT_EQ(o.grid.TextMatrix(2, 2), "-1");
    // Each cut cell goes through the owner as the no-data mark, top row first, so the store
    // changes along with the grid.
    EXPECT_EQ(o.calls, (std::vector<std::string>{"Edit 2,1=-1", "Edit 2,2=-1"}));
}

TEST_F(GridEditor, CutInTheBoxRemovesOnlyTheSelection) {
    ed.GridEdit(32);
    o.box.Text("12345");
    // Start 1, length 2, counted from 0: the "23" of "12345". The cut leaves the caret at 1, so
    // the paste below puts the text back in the same place.
    o.box.Select(1, 2);
    ed.CutClick();
    EXPECT_EQ(services.clipboard, "23");
    EXPECT_EQ(o.box.text, "145");
    ed.PasteClick();
    EXPECT_EQ(o.box.text, "12345");
}

TEST(PastePlanner, ClipboardTexts) {
    struct Case {
        std::string text;
        // In these cases a text with no tab and at most one line break is a single value, so
        // "1\r\n2" gives just "1", while "1\n2\n" has two breaks and is a column of two cells. A
        // refused text may be of either kind.
        bool single, refused;
        // Zero-based row and column offsets from the cell where the paste starts, row by row. On a
        // refusal the list ends before the bad cell: with "bad" as the fourth value, 1, 2 and 3
        // remain and the 5 and 6 after it are not planned.
        std::vector<std::tuple<int, int, std::string>> cells;
        // The text as it came, with its spaces and commas, and kept on a refusal too so that a
        // message can quote it.
        std::string value;
    } cases[] = {
        {"5\r\n", true, false, {}, "5"},
        {"5", true, false, {}, "5"},  // from another program, no line break
        {"1\r\n2", true, false, {}, "1"},
        {" 7.5e1 ", true, false, {}, " 7.5e1 "},
        {"1,234.5", true, false, {}, "1,234.5"},
        {"\r\n", true, true, {}, ""},
        {"x\r\n", true, true, {}, "x"},
        {"1,23", true, true, {}, "1,23"},
        {"1e300\r\n", true, true, {}, "1e300"},  // a number, but too large for a cell
        {"1\t2\r\n3\t4\r\n",
         false,
         false,
         {{0, 0, "1"}, {0, 1, "2"}, {1, 0, "3"}, {1, 1, "4"}},
         ""},
        {"1\t2\r\n3\t4", false, false, {{0, 0, "1"}, {0, 1, "2"}, {1, 0, "3"}, {1, 1, "4"}}, ""},
        {"1\n2\n", false, false, {{0, 0, "1"}, {1, 0, "2"}}, ""},
        {"1\t2\n3\t4\n", false, false, {{0, 0, "1"}, {0, 1, "2"}, {1, 0, "3"}, {1, 1, "4"}}, ""},
        {"1\tx\r\n", false, true, {{0, 0, "1"}}, ""},
        {"\t\r\n", false, true, {}, ""},
        {"1\t2\r\n3\tbad\r\n5\t6\r\n", false, true, {{0, 0, "1"}, {0, 1, "2"}, {1, 0, "3"}}, ""},
    };
    for (const Case& c : cases) {
        const PastePlan p = PlanPaste(c.text);
        EXPECT_EQ(p.single, c.single) << c.text;
        EXPECT_EQ(p.refused, c.refused) << c.text;
        if (c.single) {
            EXPECT_EQ(p.value, c.value) << c.text;
        }
        std::vector<std::tuple<int, int, std::string>> got;
        for (const PasteCell& cell : p.cells) got.emplace_back(cell.dRow, cell.dCol, cell.value);
        EXPECT_EQ(got, c.cells) << c.text;
    }
}

TEST_F(GridEditor, PasteOneValueIntoEverySelectedCell) {
    services.clipboard = "5\r\n";
    o.grid.Row(1);
    o.grid.Col(1);  // include column: skipped
    o.grid.RowSel(3);
    o.grid.ColSel(3);
    ed.PasteClick();
    // Three rows by columns 2 and 3 make six stores; the include column, though selected, gets
    // none.
    EXPECT_EQ(o.calls.size(), 6u);
    for (int32_t r = 1; r <= 3; ++r)
        for (int32_t c = 2; c <= 3; ++c) EXPECT_EQ(o.grid.TextMatrix(r, c), "5");
    EXPECT_EQ(o.grid.TextMatrix(1, 1), "");
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(GridEditor, PasteABlockFromTheCurrentCellAndStopAtTheEdge) {
    // Three by three, starting at row 3, column 3 of a grid that ends at row 4, column 4. Only 1,
    // 2, 4 and 5 fit; 3 and 6 fall past the last column and the third line past the last row. This
    // is no error, so no message is shown.
    services.clipboard = "1\t2\t3\r\n4\t5\t6\r\n7\t8\t9\r\n";
    o.grid.Row(3);
    o.grid.Col(3);
    o.grid.RowSel(1);  // the selection does not matter
    ed.PasteClick();
    EXPECT_EQ(o.calls,
              (std::vector<std::string>{"Edit 3,3=1", "Edit 4,3=2", "Edit 3,4=4", "Edit 4,4=5"}))
        << "nothing is stored past the last row or column";
    EXPECT_TRUE(services.messages.empty());
}

// The message's second line names the cells the paste filled and the one
// it stopped at, by their headings and labels.
TEST_F(GridEditor, PasteStopsAtABadCellAndKeepsWhatWasPasted) {
    o.grid.text[{0, 2}] = "Catch";
    o.grid.text[{0, 3}] = "Effort";
    o.grid.text[{1, 0}] = "1990";
    o.grid.text[{2, 0}] = "1991";
    const char* const nonNumeric = "Cannot paste non numeric data";
    const struct {
        const char* clipboard;
        // The owner's log for the case: the cells before the bad one are stored and stay stored,
        // and nothing after it is tried.
        std::vector<std::string> stored;
        // Tells text that is no number from a number out of range. 1e300 is past the largest
        // Single, and -1e400 is past even a Double.
        const char* headline;
        const char* reason;
    } cases[] = {
        {"1\tx\r\n3\t4\r\n",
         {"Edit 2,1=1"},
         nonNumeric,
         "1 cell was pasted (Catch of 1990); the paste stopped at Effort of 1990, where it met "
         "\"x\"."},
        // A number too large for a cell stops it too, saying so.
        {"1e300\r\n",
         {},
         "Cannot paste 1e300: it is too large a number for a cell.",
         "Nothing was pasted; the paste stopped at Catch of 1990, where it met \"1e300\"."},
        {"1\t-1e400\r\n",
         {"Edit 2,1=1"},
         "Cannot paste -1e400: it is too large a number for a cell.",
         "1 cell was pasted (Catch of 1990); the paste stopped at Effort of 1990, where it met "
         "\"-1e400\"."},
        {"1\t2\r\n3\t\r\n",
         {"Edit 2,1=1", "Edit 3,1=2", "Edit 2,2=3"},
         nonNumeric,
         "3 cells were pasted, from Catch of 1990 to Catch of 1991; the paste stopped at Effort "
         "of 1991, where it met an empty value."},
        {"abc\r\n",
         {},
         nonNumeric,
         "Nothing was pasted; the paste stopped at Catch of 1990, where it met \"abc\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipboard);
        services.messages.clear();
        o.calls.clear();
        services.clipboard = c.clipboard;
        // A paste leaves the current cell where it was, so each case starts again from row 1,
        // column 2, which is Catch of 1990.
        ed.PasteClick();
        EXPECT_EQ(o.calls, c.stored);
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, std::string(c.headline) + "\r\r" + c.reason);
        EXPECT_EQ(services.messages[0].style, mivo::vbExclamation);
    }
}

// ---- formats ---------------------------------------------------------------------

TEST_F(GridEditor, NumberFormatAppliesToWholeColumns) {
    o.data[{3, 2}] = 1234.5f;
    o.grid.Row(2);
    o.grid.Col(3);
    o.grid.ColSel(4);
    // One answer for two calls: the second FormatNumber finds none left, which counts as a cancel.
    services.numberFormatAnswers.push_back("0.00");
    ed.FormatNumber();
    ASSERT_EQ(services.numberFormatRequests.size(), 1u);
    EXPECT_EQ(services.numberFormatRequests[0].decPlaces, 1);
    EXPECT_EQ(services.numberFormatRequests[0].tFormat, 1);
    // The sample shown in the dialog is the value of the current cell, row 2 of column 3, read
    // before the selection grows to whole columns.
    EXPECT_EQ(services.numberFormatRequests[0].sample, 1234.5f);
    EXPECT_EQ(o.grid.row, 1);
    EXPECT_EQ(o.grid.rowSel, 4);
    EXPECT_EQ(o.grid.col, 3);
    EXPECT_EQ(o.grid.colSel, 4);
    // Two columns by four rows, one call for each cell.
    EXPECT_EQ(o.calls.size(), 8u);
    EXPECT_EQ(o.grid.TextMatrix(2, 3), "1234.50");
    // Nothing was stored in this cell, so the owner gives -1 and the new format turns it into
    // "-1.00".
    EXPECT_EQ(o.grid.TextMatrix(1, 4), "-1.00");

    o.calls.clear();
    ed.FormatNumber();  // cancelled
    EXPECT_TRUE(o.calls.empty());
}

TEST_F(GridEditor, FontAppliesToWholeColumns) {
    o.grid.Row(2);
    o.grid.Col(4);
    services.fontAnswers.push_back(mivo::FontSpec{"Serif", 12, true, false});
    ed.FormatCol();
    // Just the current column is selected, so its four rows each get one call and column 3 keeps
    // its old font.
    EXPECT_EQ(o.calls.size(), 4u);
    EXPECT_EQ(o.grid.CellFont(4, 4).name, "Serif");
    EXPECT_EQ(o.grid.CellFont(1, 3).name, "Sans");
}

}  // namespace
