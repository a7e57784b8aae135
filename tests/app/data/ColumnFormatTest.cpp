// The formats the program gives the columns it makes: a value is never shown
// as another number, and a format the user chose stays theirs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NumberFormat.h"
#include "clsMIVOData.h"
#include "modColumnFormat.h"
#include "modDataStatics.h"

namespace {

// "As it is" is the value to a Single's seven significant digits, the text
// the status bar shows for the cell.
TEST(ColumnFormatTable, AFormatShowsAValueAsItIsOnlyWhenItsTextReadsBackAsTheValue) {
    struct Case {
        float value;
        const char* format;
        bool asItIs;
    } cases[] = {
        {0.45f, "0", false},  // shows 0
        {0.45f, "0.0", false},
        {0.45f, "0.00", true},
        {0.45f, "0.000", true},
        {61.89f, "0", false},  // shows 62
        {61.89f, "0.00", true},
        {1234.5f, "#,0.0", true},
        {1234.5f, "#,0", false},
        {12345678.0f, "0", true},
        {-1.0f, "0", true},  // the missing-value mark
        {1.5e-12f, "0.000000000", false},
        {1.5e-12f, "0.000000E+00", true},
        {0.4523817f, "0.000", false},
        {0.4523817f, "0.0000000", true},
        {0.45f, "0%", false},  // 45% is no number to read back
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShowsAsItIs(c.value, c.format), c.asItIs) << c.value << " " << c.format;
}

TEST(ColumnFormatTable, TheGeneralFormatShowsEveryValueAsItIs) {
    for (float v : {0.45f, 61.89f, 0.4523817f, 0.00045f, 1.5e-12f, 12345678.0f, 3.4028235e38f,
                    -1.0f, 0.0f, 100.5f}) {
        EXPECT_TRUE(ShowsAsItIs(v, kGeneralColumnFormat)) << v;
    }
    EXPECT_EQ(FormatNumber(0.45f, kGeneralColumnFormat), "0.45");
    EXPECT_EQ(FormatNumber(61.89f, kGeneralColumnFormat), "61.89");
    EXPECT_EQ(FormatNumber(0.4523817f, kGeneralColumnFormat), "0.4523817");
    EXPECT_EQ(FormatNumber(12345678.0f, kGeneralColumnFormat), "1.234568E+07");
}

// An import keeps the decimals the file gives or the values were typed
// with, unless a value would read as another number.
TEST(ColumnFormatTable, AnImportedColumnTakesTheFewestDecimalsThatShowEveryValue) {
    struct Case {
        const char* wanted;
        std::vector<float> values;
        const char* format;
    } cases[] = {
        {"0.00", {0.45f, 1.5f, -1.0f}, "0.00"},  // typed with two: kept, 1.50 included
        {"0", {1200.0f, 1300.0f, -1.0f}, "0"},
        {"0", {12.0f, 0.45f}, "0.00"},  // whole catches overwritten by the index
        {"0.0", {0.4523817f}, "0.0000000"},
        {"0", {1.5e-12f}, kGeneralColumnFormat},  // beyond nine decimals
        {"0.000000E+00", {1.5e-12f, 2.0f}, "0.000000E+00"},
        {"0.00", {}, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatShowingValues(c.wanted, c.values), c.format) << c.wanted;
}

// The columns the program makes start with the general format; only the
// user changes it.
TEST(ColumnFormatTable, NewAndComputedColumnsShowTheirValuesAndTheUsersFormatStays) {
    clsMIVOData d;
    for (int32_t c = 1; c <= NumDataColumns; ++c) EXPECT_EQ(d.ColFormat(c), kGeneralColumnFormat);

    // A column erased and added again is a new column.
    d.AddColumn(Abund_Index);
    d.ColFormat(Abund_Index, "0");
    d.EraseColumn(Abund_Index);
    d.AddColumn(Abund_Index);
    EXPECT_EQ(d.ColFormat(Abund_Index), kGeneralColumnFormat);

    // A computed column keeps the user's format through a cleared fit and
    // the next fit filling it again.
    d.ColPresent(Exp_CPUE, true);
    d.ColFormat(Exp_CPUE, "0.0");
    d.Reset();
    d.ColPresent(Exp_CPUE, true);
    EXPECT_EQ(d.ColFormat(Exp_CPUE), "0.0");
}

}  // namespace
