// The projection-scenario editor without its window: its rules as tables,
// then the editor against a fake grid, edit box and type list over a real
// data set.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "BusyScope.h"
#include "Convert.h"
#include "FakeGridControls.h"
#include "ProjScenarioEditor.h"
#include "ScenarioRules.h"
#include "ScriptedServices.h"
#include "clsMIVOData.h"
#include "modObjIO.h"

namespace {

const std::string kNotUnique = "Scenario names cannot be empty and must be unique";

// The lowest gap is filled, not the count plus one: with Scenario1 and Scenario3 held, the next
// name is Scenario2, where counting would give Scenario3 a second time.
TEST(ScenarioRules, NewNamesTakeTheFirstFreeNumber) {
    struct Case {
        std::set<std::string> held;
        std::string expected;
    } cases[] = {
        {{}, "Scenario1"},
        {{"Scenario1"}, "Scenario2"},
        {{"Scenario1", "Scenario3"}, "Scenario2"},
        {{"Scenario1", "Scenario2", "Scenario3"}, "Scenario4"},
        {{"scenario1"}, "Scenario2"},  // titles compare without regard to case
        {{"Base", "Scenario2"}, "Scenario1"},
    };
    for (const Case& c : cases) {
        // The rule knows no data set; it asks this predicate about each name. The predicate
        // ignores case, so a held "scenario1" blocks "Scenario1".
        const auto taken = [&](const std::string& t) {
            for (const std::string& h : c.held)
                if (mivo::EqualsNoCase(h, t)) return true;
            return false;
        };
        EXPECT_EQ(scenario::NewScenarioName("Scenario", taken), c.expected);
    }
}

// CheckTitle answers with the message to show, and an empty text means the title is accepted.
// Blanks around a title do not count, so three spaces are as bad as nothing, and the length limit
// is in characters, not in UTF-8 bytes.
TEST(ScenarioRules, TitlesMustBeNonEmptyUniqueAndFitTheFile) {
    const auto taken = [](const std::string& t) { return mivo::EqualsNoCase(t, "Base"); };
    struct Case {
        std::string text, current;
        bool accepted;
    } cases[] = {
        {"High effort", "Scenario1", true},
        {"  High effort  ", "Scenario1", true},
        {"Scenario1", "Scenario1", true},  // its own title again
        {"Base", "Scenario1", false},
        {"BASE", "Scenario1", false},
        {"", "Scenario1", false},
        {"   ", "Scenario1", false},
        {std::string(30, 'x'), "Scenario1", true},
        {std::string(31, 'x'), "Scenario1", false},
        {"\xC3\xA9t\xC3\xA9" + std::string(27, 'x'), "S", true},  // 30 characters, 32 bytes
        {"2025", "Scenario1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scenario::CheckTitle(c.text, c.current, taken).empty(), c.accepted)
            << "'" << c.text << "'";
    EXPECT_EQ(scenario::CheckTitle("Base", "S", taken), kNotUnique);
}

// CheckValue gives either a value and an empty message, or no value and the reason. The reasons
// differ on purpose: text that is no number, a number with a fraction, and a whole number outside
// the 32-bit range each get their own message.
TEST(ScenarioRules, ValuesAreWholeNumbersInTheLongRange) {
    struct Case {
        std::string text;
        std::optional<int32_t> value;
        std::string message;  // the start of it
    } cases[] = {
        {"250", 250, ""},
        {" 250 ", 250, ""},
        {"-3", -3, ""},
        {"1,500", 1500, ""},
        {"1e3", 1000, ""},
        {"2147483647", 2147483647, ""},
        {"-2147483648", INT32_MIN, ""},
        {"0", 0, ""},
        {"abc", std::nullopt, "Data must be numeric."},
        {"", std::nullopt, "Data must be numeric."},
        {"12.5", std::nullopt, "Scenario values must be whole numbers."},
        {"2147483648", std::nullopt, "Scenario values must lie between"},
        {"-3e9", std::nullopt, "Scenario values must lie between"},
        // Too large even for a Double, but a number all the same.
        {"1e400", std::nullopt, "Scenario values must lie between"},
        {"-1,000e400", std::nullopt, "Scenario values must lie between"},
        {"inf", std::nullopt, "Data must be numeric."},
    };
    for (const Case& c : cases) {
        const scenario::ValueCheck v = scenario::CheckValue(c.text);
        EXPECT_EQ(v.value, c.value) << c.text;
        EXPECT_EQ(v.message.substr(0, c.message.size()), c.message) << c.text;
        // An empty expected start matches any message, so this line is what proves that an
        // accepted value comes without one.
        EXPECT_EQ(v.message.empty(), c.message.empty()) << c.text;
    }
}

TEST(ScenarioRules, StepsLeaveRoomForTheProjection) {
    // NAPoints + steps + 1 periods must fit the models' 200.
    struct Case {
        int32_t naPoints, maxSteps;
    } cases[] = {{0, 199}, {20, 179}, {190, 9}, {198, 1}, {199, 0}, {200, 0}};
    // The room is 200 - 1 - NAPoints, and never below zero: 190 periods leave 9 steps, 199 leave
    // none, and 200 give 0 rather than -1.
    for (const Case& c : cases) EXPECT_EQ(scenario::MaxSteps(c.naPoints), c.maxSteps);
    // Step 1 is the period right after the data: 1990 + 20 + 1 - 1 = 2010, as the data's own 20
    // periods end in 2009.
    EXPECT_EQ(scenario::StepLabel(1990, 20, 1), 2010);
    EXPECT_EQ(scenario::StepLabel(1990, 20, 3), 2012);
}

TEST(ScenarioRules, TypeTextsReadBack) {
    for (int32_t t = 0; t < scenario::kNumVecTypes; ++t)
        EXPECT_EQ(scenario::VecTypeOf(scenario::VecTypeText(t)), t);
    EXPECT_EQ(scenario::VecTypeText(2), "Total Catch Numbers");
    // A text that names no type reads as 0, the same as effort, so a caller cannot tell an unknown
    // text from a real effort scenario by the result alone.
    EXPECT_EQ(scenario::VecTypeOf(""), 0);
    EXPECT_EQ(scenario::VecTypeOf("Catch"), 0);
}

// Stands in for the drop-down over a type cell. It keeps where it was shown and which type it was
// given; a test sets the selection itself to play the user's choice. Hiding leaves the selection
// as it is.
class FakeTypeList final : public IScenarioTypeList {
  public:
    bool visible = false;
    int32_t selection = 0;
    CellRect at;
    void ShowAt(const CellRect& cell, int32_t type) override {
        at = cell;
        selection = type;
        visible = true;
    }
    void Hide() override { visible = false; }
    bool Visible() const override { return visible; }
    int32_t Selection() const override { return selection; }
};

// The editor over a data set of 20 periods, no scenarios yet.
struct Harness {
    // The editor gets the fakes by name here and is declared after them, so they exist before it
    // and outlive it. The callback only counts its calls.
    Harness() : ed(grid, box, types, [this] { ++popups; }) {
        grid.rows = ProjScenarioEditor::kGridRows;
        // One label column plus a column for each possible scenario. No row is fixed, since row 0
        // holds the titles and row 1 the types, and both can be edited; step k stands in row k +
        // 1.
        grid.cols = 1 + scenario::kMaxScenarios;
        grid.fixedRows = 0;
        grid.fixedCols = 1;
        grid.box = &box;
        // The fakes are tied to each other and to the editor's edit handling before the data set
        // arrives, so no event can meet a half-connected grid.
        grid.editor = &ed.Editor();
        box.grid = &grid;
        data.NAPoints(20);
        ed.SetData(data);
    }
    void At(int32_t row, int32_t col) {
        grid.Row(row);
        grid.Col(col);
    }
    // Types text into the cell at (row, col) and presses Enter.
    void Enter(int32_t row, int32_t col, const std::string& text) {
        // Goes the user's way: the double-click opens the edit, and key code 13 is Enter. A
        // refused text leaves the box visible, which the tests read as the sign of refusal.
        At(row, col);
        ed.GridDblClick();
        box.Text(text);
        ed.Editor().EditKeyCode(13, 0);
    }
    std::string Cell(int32_t row, int32_t col) const { return grid.TextMatrix(row, col); }
    // Step k is stored behind the 20 data periods, at element 20 + k. The 20 is fixed, so tests
    // that change NAPoints read the vector directly.
    int32_t Stored(const std::string& title, int32_t k) {
        return static_cast<int32_t>(data.ProjScenario(title)->Vector(20 + k).ToDouble());
    }
    std::string LastMessage() const {
        return services.messages.empty() ? std::string() : services.messages.back().text;
    }

    // Declared first, so the scripted services are in place before the data set and the editor are
    // built, and go only after them.
    mivo::ScriptedServices services;
    clsMIVOData data;
    FakeGrid grid;
    FakeBox box;
    FakeTypeList types;
    int popups = 0;
    ProjScenarioEditor ed;
};

class ScenarioEditor : public ::testing::Test, public Harness {};

// Building over an empty set is itself a change: it adds a scenario, raises the number of steps to
// 1 and marks the set as changed.
TEST_F(ScenarioEditor, AnEmptySetStartsWithOneEffortScenarioOfOneStep) {
    ASSERT_FALSE(data.IsDirty());
    ed.Build();
    EXPECT_EQ(Cell(0, 0), "Time");
    EXPECT_EQ(Cell(0, 1), "Scenario1");
    EXPECT_EQ(Cell(1, 1), "Effort");
    EXPECT_EQ(Cell(2, 0), "20") << "MinTimeP 0 + 20 data periods";
    EXPECT_EQ(Cell(2, 1), "0");
    EXPECT_EQ(Cell(3, 0), "");
    ASSERT_EQ(data.NumProjScenarios(), 1);
    EXPECT_EQ(data.ProjScenario(1)->VecType(), 0);
    EXPECT_EQ(data.NumPts(), 1);
    EXPECT_TRUE(data.IsDirty());
    EXPECT_FALSE(types.visible);
}

TEST_F(ScenarioEditor, StepLabelsCountOnFromTheData) {
    data.MinTimeP(1990);
    // Row 4 is step 3, labelled 1990 + 20 + 3 - 1 = 2012.
    data.NumPts(3);
    ed.Build();
    EXPECT_EQ(Cell(2, 0), "2010");
    EXPECT_EQ(Cell(4, 0), "2012");
    EXPECT_EQ(ed.NumSteps(), 3);
}

// Base (effort) and Quota (catch weight) over two steps, as saved: the set
// is unchanged when the editor opens on it.
struct SavedHarness : Harness {
    SavedHarness() {
        for (const char* title : {"Base", "Quota"}) {
            auto s = std::make_unique<clsProjScenario>();
            s->Title(title);
            s->VecType(std::string(title) == "Quota" ? 1 : 0);
            // Elements 21 and 22 are steps 1 and 2 behind the 20 data periods.
            s->Vector(21, 100);
            s->Vector(22, 200);
            data.AddProjScenario(std::move(s), title);
        }
        data.NumPts(2);
        gTarget = (std::filesystem::temp_directory_path() / "scenarios.mv3").string();
        int32_t pos = 0;
        // Saving clears the changed mark left by adding the scenarios. It has to come before
        // Build, so that a changed set afterwards can only be the editor's doing.
        data.Save(pos);
        ed.Build();
    }
};

class ScenarioEditorOnSaved : public ::testing::Test, public SavedHarness {};

TEST_F(ScenarioEditorOnSaved, ShowingTheScenariosChangesNothing) {
    EXPECT_FALSE(data.IsDirty());
    EXPECT_EQ(Cell(0, 2), "Quota");
    EXPECT_EQ(Cell(1, 2), "Total Catch Weight");
    EXPECT_EQ(Cell(2, 1), "100");
    EXPECT_EQ(Cell(3, 2), "200");
    EXPECT_EQ(ed.NumScens(), 2);
    EXPECT_EQ(ed.NumSteps(), 2);
}

TEST_F(ScenarioEditorOnSaved, TypedValuesGoStraightIntoTheScenarioAndMarkTheSetChanged) {
    // Row 3 is step 2, so the value goes to element 22 of Quota; the thousands comma is read and
    // then dropped from the cell.
    Enter(3, 2, "1,250");
    EXPECT_FALSE(box.visible);
    EXPECT_EQ(Stored("Quota", 2), 1250);
    EXPECT_EQ(Cell(3, 2), "1250") << "whole numbers, as stored";
    EXPECT_TRUE(data.IsDirty());
    EXPECT_TRUE(services.messages.empty());

    // CheckValue alone refuses an empty text as not numeric; the editor treats an emptied value
    // cell as 0 instead of asking that rule.
    Enter(2, 1, "");  // an emptied cell stores 0
    EXPECT_EQ(Stored("Base", 1), 0);
    EXPECT_EQ(Cell(2, 1), "0");
}

TEST_F(ScenarioEditorOnSaved, RefusedValuesKeepTheEditOpenAndTheStoredValue) {
    struct Case {
        std::string typed, message;
    } cases[] = {
        {"abc", "Data must be numeric."},
        {"12.5", "Scenario values must be whole numbers."},
        {"3000000000", "Scenario values must lie between -2147483648 and 2147483647."},
    };
    for (const Case& c : cases) {
        // A refused edit stays open, so the box is closed by hand before each case; otherwise the
        // visible box of the last case would pass for this one's.
        box.Visible(false);
        Enter(2, 1, c.typed);
        EXPECT_EQ(LastMessage(), c.message) << c.typed;
        EXPECT_TRUE(box.visible) << c.typed;
        EXPECT_EQ(Stored("Base", 1), 100) << c.typed;
    }
    EXPECT_FALSE(data.IsDirty());
}

TEST_F(ScenarioEditorOnSaved, TitlesAreUniqueNonEmptyAndKeptAsTyped) {
    struct Case {
        std::string typed;
        bool accepted;
    } cases[] = {
        {"Quota", false},
        {"quota", false},
        {"   ", false},
        {"", false},
        {"Base", true},
        {"base", true},
        {std::string(31, 'x'), false},
    };
    // The cases build on each other: "base" is tried on the scenario titled "Base" and passes,
    // because a scenario's own title does not count as taken, even in another case.
    for (const Case& c : cases) {
        box.Visible(false);
        Enter(0, 1, c.typed);
        EXPECT_EQ(!box.visible, c.accepted) << "'" << c.typed << "'";
        // The 31-character title is refused for its length, so it is not held to the message about
        // empty and repeated names.
        if (!c.accepted && c.typed.size() <= 30) {
            EXPECT_EQ(LastMessage(), kNotUnique);
        }
    }
    // A title that reads as a number stays text, in the grid and the set.
    box.Visible(false);
    // The blanks are trimmed but the zeros stay: read as a number, the title would have become 7.
    Enter(0, 1, " 007 ");
    EXPECT_FALSE(box.visible);
    EXPECT_EQ(Cell(0, 1), "007");
    ASSERT_NE(data.ProjScenario("007"), nullptr);
    EXPECT_EQ(data.ProjScenario(1)->Title(), "007") << "the renamed scenario keeps its place";
    EXPECT_TRUE(data.IsDirty());
    // Values still reach it under its new name.
    Enter(2, 1, "5");
    EXPECT_EQ(Stored("007", 1), 5);
}

TEST_F(ScenarioEditorOnSaved, NewScenariosTakeTheFirstFreeName) {
    // The two scenarios take the numbers 3 and 1, so the first new one fills the gap at 2 and the
    // next one goes on to 4.
    Enter(0, 1, "Scenario3");
    Enter(0, 2, "Scenario1");
    ed.AddScenario();
    EXPECT_EQ(Cell(0, 3), "Scenario2");
    EXPECT_EQ(Cell(1, 3), "Effort");
    EXPECT_EQ(Cell(3, 3), "0");
    EXPECT_TRUE(types.visible) << "the type list over the new column's type";
    ed.AddScenario();
    EXPECT_EQ(Cell(0, 4), "Scenario4");
    EXPECT_EQ(data.NumProjScenarios(), 4);
}

TEST_F(ScenarioEditorOnSaved, TheTypeListSetsTheScenariosType) {
    At(1, 1);
    // On the type row a key opens the list instead of an edit, with the scenario's present type
    // already selected: 0 for Base.
    ed.GridKeyPress('x');
    ASSERT_TRUE(types.visible);
    EXPECT_EQ(types.selection, 0);
    types.selection = 2;
    // Changing the selection stores nothing by itself; this call writes the type to both the cell
    // and the scenario.
    ed.TypePicked();
    EXPECT_EQ(Cell(1, 1), "Total Catch Numbers");
    EXPECT_EQ(data.ProjScenario("Base")->VecType(), 2);
    EXPECT_TRUE(data.IsDirty());
    // Leaving the cell picks once more and hides the list.
    types.selection = 1;
    // TypePicked is not called for the new selection, so type 1 can only have been stored by
    // leaving the cell.
    ed.GridLeaveCell();
    EXPECT_FALSE(types.visible);
    EXPECT_EQ(data.ProjScenario("Base")->VecType(), 1);
}

TEST_F(ScenarioEditorOnSaved, KeysAndDoubleClicksDispatchByWhereTheyLand) {
    struct Case {
        int32_t row, col;
        bool dblClick;
        int32_t scens, steps;
        bool typeList, editing;
    } cases[] = {
        {2, 3, false, 3, 2, true, false},   // past the last scenario: a new one
        {9, 1, false, 2, 3, false, false},  // below the last step: one more
        {1, 2, false, 2, 2, true, false},   // the type row: the list
        {2, 2, false, 2, 2, false, true},   // a value: an edit
        {0, 2, true, 2, 2, false, true},    // a title: an edit
        {1, 1, true, 2, 2, true, false},
        {2, 0, false, 2, 2, false, false},  // the label column: over to the first scenario
    };
    // Some keys add a scenario or a step, so each case starts from a fresh harness with two of
    // each. A key far below the last step, as in row 9, still adds one step only and does not fill
    // up to that row.
    for (const Case& c : cases) {
        SavedHarness t;
        t.At(c.row, c.col);
        if (c.dblClick)
            t.ed.GridDblClick();
        else
            t.ed.GridKeyPress('5');
        EXPECT_EQ(t.ed.NumScens(), c.scens) << c.row << "," << c.col;
        EXPECT_EQ(t.ed.NumSteps(), c.steps) << c.row << "," << c.col;
        EXPECT_EQ(t.types.visible, c.typeList) << c.row << "," << c.col;
        EXPECT_EQ(t.box.visible, c.editing) << c.row << "," << c.col;
        // The label column takes no input; the cursor moves on to column 1 and nothing opens.
        if (c.col == 0) {
            EXPECT_EQ(t.grid.col, 1);
        }
    }
}

TEST_F(ScenarioEditorOnSaved, DeleteRowRemovesTheLastStepAndAddRowShowsItsStoredValueAgain) {
    ed.AddRow();
    EXPECT_EQ(Cell(4, 0), "22");
    EXPECT_EQ(data.NumPts(), 3);
    // The cursor is on step 1, yet the last step goes: steps can only be taken from the end. The
    // cursor then lands on the new last step, row 3.
    At(2, 1);
    ed.DeleteRow();
    EXPECT_EQ(data.NumPts(), 2);
    EXPECT_EQ(Cell(4, 0), "");
    EXPECT_EQ(grid.row, 3);
    ed.DeleteRow();
    EXPECT_EQ(ed.NumSteps(), 1);
    EXPECT_EQ(Cell(3, 1), "");
    // One step always remains, so this call changes nothing and only says why.
    ed.DeleteRow();
    EXPECT_EQ(LastMessage(), "Cannot remove all Points");
    EXPECT_EQ(ed.NumSteps(), 1);
    // Deleting a step lowers the number of steps shown and leaves the vectors alone, so element 22
    // still holds 200 when step 2 returns.
    ed.AddRow();
    EXPECT_EQ(Cell(3, 1), "200") << "the scenario kept step 2's value";
    EXPECT_EQ(Cell(3, 2), "200");
}

TEST_F(ScenarioEditor, StepsStopWhereTheProjectionWouldOutgrowTheModels) {
    data.NAPoints(196);  // room for 199 - 196 = 3 steps
    ed.Build();
    // Build gives one step and these two calls make three, which fills the room; the fourth is
    // refused with a message, and neither the grid nor the set grows.
    ed.AddRow();
    ed.AddRow();
    EXPECT_EQ(ed.NumSteps(), 3);
    EXPECT_TRUE(services.messages.empty());
    ed.AddRow();
    EXPECT_EQ(ed.NumSteps(), 3);
    EXPECT_EQ(data.NumPts(), 3);
    EXPECT_EQ(
        LastMessage(),
        "Cannot add a step: after the data's 196 periods a projection holds at most 3 steps.");
    // The last step's value lands in an element the scenario has.
    Enter(4, 1, "7");
    // Row 4 is step 3, stored at element 196 + 3 = 199.
    EXPECT_EQ(data.ProjScenario(1)->Vector(199).ToDouble(), 7);
}

TEST_F(ScenarioEditor, AtMostTwentyFiveScenarios) {
    ed.Build();
    // Build made the first scenario, so 24 more reach the limit of 25 without a message; the next
    // call is refused and adds no column.
    for (int i = 2; i <= 25; ++i) ed.AddScenario();
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(Cell(0, 25), "Scenario25");
    ed.AddScenario();
    EXPECT_EQ(LastMessage(), "At most 25 scenarios can be set up.");
    EXPECT_EQ(data.NumProjScenarios(), 25);
}

TEST_F(ScenarioEditorOnSaved, DeletingAScenarioAsksFirstAndRebuilds) {
    At(2, 2);
    // The cursor's column picks the scenario, and any row will do. Answering No leaves both the
    // set and the cursor alone, so the second call asks about Quota again.
    services.messageAnswers = {mivo::vbNo};
    ed.DeleteScenario();
    EXPECT_EQ(LastMessage(), "Are you sure you want to delete Scenario?Quota ? ");
    EXPECT_EQ(data.NumProjScenarios(), 2);

    services.messageAnswers = {mivo::vbYes};
    ed.DeleteScenario();
    EXPECT_EQ(data.NumProjScenarios(), 1);
    EXPECT_EQ(Cell(0, 2), "");
    EXPECT_TRUE(data.IsDirty());

    // The last one goes: a fresh Scenario1 over the same steps.
    At(2, 1);
    services.messageAnswers = {mivo::vbYes};
    // The editor never stays without a scenario. The replacement starts with zeros rather than
    // Base's values, while the two steps remain: row 3 is labelled 20 + 2 - 1 = 21.
    ed.DeleteScenario();
    EXPECT_EQ(Cell(0, 1), "Scenario1");
    EXPECT_EQ(ed.NumSteps(), 2);
    EXPECT_EQ(data.NumPts(), 2);
    EXPECT_EQ(Cell(3, 0), "21");
    EXPECT_EQ(Cell(3, 1), "0");

    // A column without a scenario asks nothing.
    const size_t shown = services.messages.size();
    At(2, 5);
    ed.DeleteScenario();
    EXPECT_EQ(services.messages.size(), shown);
}

TEST_F(ScenarioEditorOnSaved, PasteFillsStepValuesOnlyAndRefusesWhatTheyCannotHold) {
    grid.focus = true;
    services.clipboard = "1\t2\r\n3\t4\r\n";
    // The block is laid out from the cursor: row 2 takes 1 and 2, row 3 takes 3 and 4. So Base
    // gets 1 for step 1 and Quota gets 4 for step 2.
    At(2, 1);
    ed.PasteClick();
    EXPECT_EQ(Stored("Base", 1), 1);
    EXPECT_EQ(Stored("Quota", 2), 4);
    EXPECT_EQ(Cell(3, 1), "3");

    for (int32_t row : {0, 1}) {
        At(row, 1);
        services.clipboard = "77";
        ed.PasteClick();
        EXPECT_EQ(LastMessage(),
                  "Only step values can be pasted: titles and types are typed or picked.");
    }
    EXPECT_EQ(Cell(0, 1), "Base");
    EXPECT_EQ(data.ProjScenario(1)->Title(), "Base");
    // A selection reaching up into the titles is refused too.
    At(2, 1);
    // The selection now covers rows 0 to 2. Starting on a step value is not enough: the whole
    // selection has to stay clear of titles and types.
    grid.RowSel(0);
    ed.PasteClick();
    EXPECT_EQ(Cell(0, 1), "Base");

    At(2, 1);
    services.clipboard = "8.5\t9\r\n";
    // Pasting judges each value alone: 8.5 is left out and counted, while 9 beside it is still
    // stored.
    ed.PasteClick();
    EXPECT_EQ(Stored("Base", 1), 1) << "a fraction is refused";
    EXPECT_EQ(Stored("Quota", 1), 9);
    EXPECT_EQ(LastMessage().substr(0, 30), "1 pasted values were not store");
}

// Copy is offered wherever the grid or one of its two overlays has the focus. Paste also needs a
// cell that holds a step value, here rows 2 and 3 in columns 1 and 2; row 4 lies below the last
// step and column 3 past the last scenario.
TEST_F(ScenarioEditorOnSaved, TheEditMenuOffersPasteOnStepValuesOnly) {
    using F = ProjScenarioEditor::FocusOn;
    struct Case {
        int32_t row, col;
        F focus;
        bool copy, paste;
    } cases[] = {
        {2, 1, F::Grid, true, true},    {3, 2, F::EditBox, true, true},
        {0, 1, F::Grid, true, false},   {1, 1, F::TypeList, true, false},
        {4, 1, F::Grid, true, false},   {2, 3, F::Grid, true, false},
        {2, 1, F::Other, false, false},
    };
    for (const Case& c : cases) {
        At(c.row, c.col);
        const ProjScenarioEditor::EditMenu m = ed.EditMenuState(c.focus, true);
        EXPECT_EQ(m.copy, c.copy) << c.row << "," << c.col;
        EXPECT_EQ(m.paste, c.paste) << c.row << "," << c.col;
    }
    At(2, 1);
    // Even on a step value, paste is withheld when the second argument is false.
    EXPECT_FALSE(ed.EditMenuState(F::Grid, false).paste);
}

TEST_F(ScenarioEditorOnSaved, NothingChangesWhileALongRunHoldsTheSet) {
    // Marks a long run as under way until the test ends. Typing, adding a step and adding a
    // scenario are each turned down before they touch the set, so it stays unchanged.
    mivo::BusyScope busy;
    Enter(2, 1, "9");
    EXPECT_EQ(Stored("Base", 1), 100);
    ed.AddRow();
    ed.AddScenario();
    EXPECT_EQ(ed.NumSteps(), 2);
    EXPECT_EQ(ed.NumScens(), 2);
    EXPECT_FALSE(data.IsDirty());
    EXPECT_EQ(LastMessage(),
              "Scenarios cannot be changed while a projection or another long run is under way.");
}

TEST_F(ScenarioEditorOnSaved, AGridBuiltForOtherDataPeriodsIsBuiltAgainBeforeAnyChange) {
    // The grid was built when step 1 was element 21. With 21 data periods that element belongs to
    // the data and step 1 is element 22, so storing by the old layout would hit the wrong period.
    data.NAPoints(21);  // a period added to the data meanwhile
    ASSERT_TRUE(ed.Stale());
    // The attempt is given up in favour of a rebuild: the 9 is dropped, as the row it was typed in
    // now means another period.
    Enter(2, 1, "9");
    EXPECT_EQ(LastMessage(),
              "The data's periods have changed: the scenarios are shown again for the new steps.");
    EXPECT_EQ(Cell(2, 0), "21") << "step 1 is the period after the new last one";
    EXPECT_EQ(Cell(2, 1), "200") << "element 22 now";
    EXPECT_FALSE(ed.Stale());
    EXPECT_EQ(data.ProjScenario("Base")->Vector(22).ToDouble(), 200) << "nothing was stored";
    // The same entry now works, since the grid matches the data again: row 2 is step 1, at element
    // 21 + 1 = 22.
    Enter(2, 1, "9");
    EXPECT_EQ(data.ProjScenario("Base")->Vector(22).ToDouble(), 9);
}

}  // namespace
