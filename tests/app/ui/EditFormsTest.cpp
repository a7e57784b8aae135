// The models of the editing dialogs and commands: number formats, the new
// data set's checks, the row and column commands. No window.
#include <gtest/gtest.h>

#include <regex>

#include "NewDataSetForm.h"
#include "NumberFormatForm.h"
#include "RowColumnCommands.h"
#include "clsMIVOData.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

// Category 1 is plain, 2 groups thousands and 3 is scientific; an unlisted one such as 7 falls
// back to plain. With no decimals the point goes as well, so category 3 gives "0E+" and not
// "0.E+".
TEST(NumberFormatBuilder, CategoriesAndDecimals) {
    struct Case {
        int32_t category;
        int16_t dec;
        const char* format;
    } cases[] = {
        {1, 2, "0.00"},   {1, 0, "0"},   {2, 2, "#,0.00"}, {2, 0, "#,0"},
        {3, 2, "0.00E+"}, {3, 0, "0E+"}, {7, 1, "0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberFormatForm::BuildFormat(c.category, c.dec), c.format)
            << c.category << " " << c.dec;
}

TEST(NumberFormatBuilder, LoadClampsAndShowsTheSample) {
    NumberFormatForm f(2, 2, 1234.5f);
    EXPECT_EQ(f.NumFormat(), "#,0.00");
    EXPECT_EQ(f.SampleText(), "1,234.50");
    // Select takes the category first and the decimals second, the reverse of the constructor: 2,
    // 3 keeps the thousands separator and shows three decimals.
    f.Select(2, 3);
    EXPECT_EQ(f.SampleText(), "1,234.500") << "only the decimals changed";
    // Decimals are held to 0 to 15: 40 comes down to 15, and -3 comes up to 0. Category 9 is
    // outside the list and gives the plain format, hence "0".
    EXPECT_EQ(NumberFormatForm(40, 1, 0).DecPlaces(), 15);
    EXPECT_EQ(NumberFormatForm(-3, 9, 0).NumFormat(), "0");
}

// The preset is read from how a value is shown: an E makes it category 3, a comma category 2,
// anything else category 1. Decimals are the digits after the point and before any E, so
// "1.234568E-05" has 6, and a minus sign changes nothing.
TEST(NumberFormatPreset, FromAValuesText) {
    struct Case {
        const char* text;
        int16_t dec;
        int32_t tFormat;
    } cases[] = {
        {"12", 0, 1},      {"12.25", 2, 1},        {"1,234.5", 1, 2},    {"1E+07", 0, 3},
        {"1.5E+07", 1, 3}, {"1.234568E-05", 6, 3}, {"-0.1234567", 7, 1}, {"-1", 0, 1},
    };
    for (const Case& c : cases) {
        const NumberFormatPreset p = PresetFromText(c.text);
        EXPECT_EQ(p.decPlaces, c.dec) << c.text;
        EXPECT_EQ(p.tFormat, c.tFormat) << c.text;
    }
}

// A period is a whole number from 1 to 32767, the most an int16_t holds. Fractions are rounded
// first, with halves going to the even number: 2.5 gives 2, 3.5 gives 4, and 0.4 gives 0, which is
// refused. Spaces around the number are allowed; hexadecimal is not.
TEST(NewDataSetChecks, PeriodTexts) {
    struct Case {
        const char* text;
        std::optional<int32_t> period;
    } cases[] = {
        {"1", 1},         {"1990", 1990}, {"2.5", 2},  {"3.5", 4},   {" 7 ", 7},
        {"0", {}},        {"0.4", {}},    {"-3", {}},  {"abc", {}},  {"", {}},
        {"32767", 32767}, {"32768", {}},  {"1e9", {}}, {"0x10", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(NewDataSetForm::Period(c.text), c.period) << c.text;
}

// Each text must be a period by itself (1918, pointing at the field that fails) before the two are
// compared (1922, pointing at the first field). The comparison is of numbers, so 9 to 12 passes
// though "9" sorts after "12" as text. A range may hold 1 to 200 periods, both ends counted. It is
// taken after rounding: 2.5 to 201.5 becomes 2 to 202, which is 201 periods and one too many.
TEST(NewDataSetChecks, OkChecksInOrder) {
    struct Case {
        const char* lo;
        const char* hi;
        bool column;
        int32_t message;
        NewDataSetForm::Field field;
    } cases[] = {
        {"9", "12", true, 0, {}},
        {"1", "200", true, 0, {}},
        {"5", "5", true, 0, {}},
        {"12", "9", true, 1922, NewDataSetForm::Field::MinPeriod},
        {"1", "201", true, 1922, NewDataSetForm::Field::MinPeriod},
        {"2.5", "201.5", true, 1922, NewDataSetForm::Field::MinPeriod},  // 2 to 202
        {"x", "10", true, 1918, NewDataSetForm::Field::MinPeriod},
        {"1", "0", true, 1918, NewDataSetForm::Field::MaxPeriod},
        {"1", "40000", true, 1918, NewDataSetForm::Field::MaxPeriod},
        {"1", "10", false, 1919, NewDataSetForm::Field::SelectOne},
    };
    for (const Case& c : cases) {
        NewDataSetForm f;
        f.PeriodText(0, c.lo);
        f.PeriodText(1, c.hi);
        // The first entry is highlighted in a new form, so SelectOne alone is enough to choose a
        // column.
        if (c.column) f.Columns().SelectOne();
        const auto r = f.Accept();
        // Message 0 marks a range that must be accepted; Accept then returns nothing, and there is
        // no message or field to compare.
        if (c.message == 0) {
            EXPECT_FALSE(r) << c.lo << " " << c.hi;
            continue;
        }
        // A missing refusal has to stop the test here, since the next lines read through r.
        ASSERT_TRUE(r) << c.lo << " " << c.hi;
        EXPECT_EQ(r->message, c.message) << c.lo << " " << c.hi;
        EXPECT_EQ(r->field, c.field) << c.lo << " " << c.hi;
        EXPECT_EQ(r->style, c.message == 1919 ? 0 : 16432);
    }
}

// An untouched form already has a usable description and range; one column is all it lacks.
// Columns are numbered from 1 in the answer but from 0 in the list, so the first entry sets
// colChosen[1], and Item(8) is the ninth and last.
TEST(NewDataSetChecks, DefaultsWithOneColumn) {
    NewDataSetForm f;
    EXPECT_EQ(f.Columns().UnselectedHighlight(), 0);
    f.Columns().SelectOne();
    ASSERT_FALSE(f.Accept());
    const mivo::NewDataSetAnswer a = f.Answer();
    EXPECT_EQ(a.description, "NewDataSet");
    EXPECT_EQ(a.minTimeP, 1);
    EXPECT_EQ(a.maxTimeP, 10);
    EXPECT_TRUE(a.colChosen[1]);
    for (int c = 2; c <= 9; ++c) EXPECT_FALSE(a.colChosen[static_cast<size_t>(c)]);
    EXPECT_EQ(f.Columns().Item(8), "Recruit. Index");

    f.Description(std::string(45, 'x'));
    EXPECT_EQ(f.Description().size(), 40u);
    // The limit counts characters, not bytes. The accented letter takes two bytes and is followed
    // by 39 of the 45 y's, which makes 40 characters in 41 bytes; a cut by bytes would keep one
    // letter fewer.
    f.Description("\xC3\xA9" + std::string(45, 'y'));
    EXPECT_EQ(f.Description().substr(0, 2), "\xC3\xA9");
    EXPECT_EQ(f.Description().size(), 41u) << "forty characters, the first of two bytes";
}

// The chosen columns are kept in column order, not in the order they were moved: 3 and then 0
// gives {0, 3}. After the second move column 0 stands at position 0, yet the highlight is at 1,
// the end of the list. Seven of the nine entries are left on the other side, so its last position
// is 6.
TEST(NewDataSetChecks, MovedColumnsHighlightTheLastEntry) {
    NewDataSetForm f;
    MultiPickModel& m = f.Columns();
    m.HighlightUnselected(3);  // Effort
    m.SelectOne();
    m.HighlightUnselected(0);  // Tot. Catch Wt
    m.SelectOne();
    EXPECT_EQ(m.Selected(), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(m.SelectedHighlight(), 1) << "the last entry, not the one moved";
    EXPECT_EQ(m.UnselectedHighlight(), 6);
    m.SelectAll();
    EXPECT_EQ(m.Selected().size(), 9u);
    // Moving everything leaves no highlight at all, shown by -1, rather than one on the last
    // entry.
    EXPECT_EQ(m.SelectedHighlight(), -1);
}

// ---- rows and columns ------------------------------------------------------------

TEST(RowCommands, SelectionToShift) {
    using O = RowShift::Outcome;
    // Periods 1990..1999 (ten), one fixed row: grid rows 1..10.
    struct Case {
        const char* what;
        // The kind picks the planner to call: adding has its own, while insert and delete share
        // one and differ by a flag.
        int kind;  // 0 add, 1 insert, 2 delete
        // These are the two ends of the grid selection, and they may come in either order: 4 to 3
        // inserts two rows above 3, just as 3 to 4 would. A heading row in the selection is not
        // counted, so 0 to 2 stands for two periods starting at 1.
        int32_t row, rowSel, minT, maxT;
        O outcome;
        // The shift is the number of periods gained, or lost when negative; start is the first
        // period affected. Adding starts after the last period wherever the selection is: rows 2
        // to 4 of ten periods give shift 3 and start 11. Deleting the same rows gives shift -3 and
        // start 2.
        int16_t shift, start;
        // Only the end of the range moves, by the shift: 1999 with three periods added is 2002 and
        // 13 periods. The total may reach 200 but not pass it, so 190 periods take 10 more and
        // refuse 11.
        int32_t maxTimeP, timeInts;
    } cases[] = {
        {"add three", 0, 2, 4, 1990, 1999, O::Go, 3, 11, 2002, 13},
        {"add one", 0, 5, 5, 1990, 1999, O::Go, 1, 11, 2000, 11},
        {"add to 200", 0, 1, 10, 1, 190, O::Go, 10, 191, 200, 200},
        {"add past 200", 0, 1, 11, 1, 190, O::Refused, 0, 0, 0, 0},
        {"insert two above 3", 1, 4, 3, 1990, 1999, O::Go, 2, 3, 2001, 12},
        {"insert past 200", 1, 1, 2, 1, 199, O::Refused, 0, 0, 0, 0},
        {"insert with heading row", 1, 0, 2, 1990, 1999, O::Go, 2, 1, 2001, 12},
        {"insert on heading only", 1, 0, 0, 1990, 1999, O::Nothing, 0, 0, 0, 0},
        {"delete 2..4", 2, 2, 4, 1990, 1999, O::Go, -3, 2, 1996, 7},
        {"delete last", 2, 10, 10, 1990, 1999, O::Go, -1, 10, 1998, 9},
        {"delete all", 2, 1, 10, 1990, 1999, O::Refused, 0, 0, 0, 0},
        {"delete all with heading", 2, 0, 10, 1990, 1999, O::Refused, 0, 0, 0, 0},
        {"delete on heading only", 2, 0, 0, 1990, 1999, O::Nothing, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Insert and delete are also told the number of fixed rows, here 1, which they need to
        // turn grid rows into periods and to leave the heading out.
        const RowShift p =
            c.kind == 0 ? PlanAddRows(c.row, c.rowSel, c.minT, c.maxT)
                        : PlanInsertDeleteRows(c.kind == 2, c.row, c.rowSel, 1, c.minT, c.maxT);
        EXPECT_EQ(p.outcome, c.outcome) << c.what;
        // A refusal must bring a text to show the user. A selection of the heading alone is a
        // different outcome, Nothing.
        if (c.outcome == O::Refused) {
            EXPECT_FALSE(p.refusal.empty()) << c.what;
        }
        // The numbers of a plan mean something only when it is to be carried out, so the zeros in
        // the other cases are placeholders and are not compared.
        if (c.outcome != O::Go) continue;
        EXPECT_EQ(p.shift, c.shift) << c.what;
        EXPECT_EQ(p.start, c.start) << c.what;
        EXPECT_EQ(p.maxTimeP, c.maxTimeP) << c.what;
        EXPECT_EQ(p.timeInts, c.timeInts) << c.what;
    }
}

TEST(RowCommands, AddedPeriodsAreAllEmpty) {
    InitGlobals();
    clsMIVOData d;
    d.MinTimeP(1);
    d.MaxTimeP(3);
    d.TimeInts(3);
    d.AddColumn(4);
    // Periods 4 and 5 lie past the three in the set and are given values on purpose. When two
    // periods are added they come into range, and those old values would show if the shift did not
    // overwrite them with -1, the mark of an empty cell.
    for (int t = 1; t <= 5; ++t) d.DB(4, t, static_cast<float>(t));  // beyond the range too
    ApplyRowShift(d, PlanAddRows(1, 2, 1, 3));
    EXPECT_EQ(d.TimeInts(), 5);
    EXPECT_EQ(d.DB(4, 3), 3.0f);
    EXPECT_EQ(d.DB(4, 4), -1.0f) << "the first appended period is emptied too";
    EXPECT_EQ(d.DB(4, 5), -1.0f);
    EXPECT_FALSE(d.Included(4));
}

// The questions of Delete Row(s) and Insert Row(s) say which times change.
// Each "A becomes B" is checked against the data set after the shift, whose
// values are their periods' old times, and the first and last named moves
// against every period the shift relabelled.
TEST(RowCommands, QuestionsSayWhatBecomesOfTheLaterPeriods) {
    // Periods 1990..1999 (ten), one fixed row: period t is grid row t.
    const struct {
        bool fDelete;
        // The first period is counted from 1 within the set, not given as a year: 3 is 1990 + 3 -
        // 1, or 1992.
        int32_t first, count;
        const char* text;
    } cases[] = {
        {false, 3, 1,
         "An empty period will be inserted above period 3 (1992). It and the later periods move "
         "down one place: 1992 becomes 1993, \u2026, 1999 becomes 2000."},
        {false, 3, 3,
         "3 empty periods will be inserted above period 3 (1992). It and the later periods move "
         "down 3 places: 1992 becomes 1995, \u2026, 1999 becomes 2002."},
        {false, 9, 2,
         "2 empty periods will be inserted above period 9 (1998). It and the period after it move "
         "down 2 places: 1998 becomes 2000 and 1999 becomes 2001."},
        {false, 10, 1,
         "An empty period will be inserted above period 10 (1999). It moves down one place: 1999 "
         "becomes 2000."},
        {false, 1, 1,
         "An empty period will be inserted above period 1 (1990). It and the later periods move "
         "down one place: 1990 becomes 1991, \u2026, 1999 becomes 2000."},
        {true, 3, 1,
         "Period 3 (1992) will be deleted. The later periods move up one place: 1993 becomes "
         "1992, \u2026, 1999 becomes 1998."},
        {true, 3, 6,
         "The 6 periods from 3 (1992) to 8 (1997) will be deleted. The later periods move up 6 "
         "places: 1998 becomes 1992 and 1999 becomes 1993."},
        {true, 2, 8,
         "The 8 periods from 2 (1991) to 9 (1998) will be deleted. The period after them moves up "
         "8 places: 1999 becomes 1991."},
        // The last period: nothing after it is relabelled.
        {true, 10, 1, "Period 10 (1999) will be deleted."},
    };
    InitGlobals();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        clsMIVOData d;
        d.MinTimeP(1990);
        d.MaxTimeP(1999);
        d.TimeInts(10);
        d.AddColumn(Effort_);
        // Each cell holds its own period's year, 1990 in period 1 to 1999 in period 10, so a value
        // found after the shift tells which old period it came from.
        for (int32_t t = 1; t <= 10; ++t) d.DB(Effort_, t, static_cast<float>(1989 + t));
        const std::string text = c.fDelete ? PeriodsToDeleteText(d, c.first, c.count)
                                           : PeriodsToInsertText(d, c.first, c.count);
        EXPECT_EQ(text, c.text);

        // The selection is rebuilt from the same first and count as the text: 3 and 6 become rows
        // 3 to 8. This ties the wording to the plan that is really applied.
        const RowShift plan =
            PlanInsertDeleteRows(c.fDelete, c.first, c.first + c.count - 1, 1, 1990, 1999);
        ASSERT_EQ(plan.outcome, RowShift::Outcome::Go);
        ApplyRowShift(d, plan);
        // Looks up an old year among the shifted cells and returns the label its period has now.
        // With one period inserted above the third, 1992 is found in period 4 and the answer is
        // 1990 + 4 - 1 = 1993. The search ends at the new TimeInts, so leftovers past the end of a
        // shortened set are not taken for periods.
        auto labelOf = [&](int32_t oldTime) {
            for (int32_t t = 1; t <= d.TimeInts(); ++t)
                if (d.DB(Effort_, t) == static_cast<float>(oldTime)) return d.MinTimeP() + t - 1;
            return 0;  // deleted
        };
        // The moves that really happened, in order of time; periods that were deleted or kept
        // their label are left out.
        std::vector<std::pair<int32_t, int32_t>> relabelled;
        for (int32_t time = 1990; time <= 1999; ++time)
            if (const int32_t now = labelOf(time); now != 0 && now != time)
                relabelled.emplace_back(time, now);
        std::vector<std::pair<int32_t, int32_t>> named;
        // Reads the moves back out of the question. "1992 becomes 1993, …, 1999 becomes 2000"
        // gives two pairs, and the ellipsis matches nothing.
        const std::regex move("(\\d+) becomes (\\d+)");
        for (std::sregex_iterator m(text.begin(), text.end(), move), end; m != end; ++m)
            named.emplace_back(std::stoi((*m)[1]), std::stoi((*m)[2]));
        for (const auto& [from, to] : named) EXPECT_EQ(labelOf(from), to) << from;
        // When the last period is deleted nothing moves, and the question must not name a move.
        if (relabelled.empty()) {
            EXPECT_TRUE(named.empty());
        } else {
            ASSERT_FALSE(named.empty());
            // The true pairs could still be the wrong ones to name, so the ends are compared too.
            // With a single move, as when 1999 becomes 1991, both ends are that same pair.
            EXPECT_EQ(named.front(), relabelled.front());
            EXPECT_EQ(named.back(), relabelled.back());
            // Two moves are both named; more leave an ellipsis between the ends.
            EXPECT_EQ(named.size(), std::min<size_t>(relabelled.size(), 2));
        }
    }
}

// Only columns 1 to 9 can be inserted or deleted. The computed column 10 is present but appears in
// neither list, and it does not count as something left over: deleting 1 and 4 still erases every
// column.
TEST(ColumnCommands, AbsentPresentAndEveryColumn) {
    InitGlobals();
    clsMIVOData d;
    d.AddColumn(1);
    d.AddColumn(4);
    d.ColPresent(10, true);  // a computed column
    EXPECT_EQ(PresentDataColumns(d), (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(AbsentColumns(d), (std::vector<int32_t>{2, 3, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(ErasesEveryColumn(d, {1, 4}));
    EXPECT_FALSE(ErasesEveryColumn(d, {4}));
}

}  // namespace
