// Display formats of the grid columns: the forms the number-format dialog
// builds (fixed, standard, scientific with 0 to 15 decimals) and forms an
// older file may carry. Expected texts follow the placeholder rules by hand.
#include <gtest/gtest.h>

#include "NumberFormat.h"

namespace {

TEST(NumberFormat, ShowsValuesInTheColumnFormats) {
    struct Case {
        double value;
        const char* format;
        const char* shown;
    } cases[] = {
        // Fixed.
        {1234.5, "0", "1235"},
        {-1, "0", "-1"},  // a missing value shows as itself
        {0.4, "0", "0"},
        {0.5, "0", "1"},
        {2.5, "0", "3"},  // halves go away from zero
        {-2.5, "0", "-3"},
        {0.125, "0.00", "0.13"},
        {-0.001, "0.00", "0.00"},
        {3, "0.000", "3.000"},
        {99.996, "0.00", "100.00"},
        {1.5, "0.000000000000000", "1.500000000000000"},
        // Standard, with thousands.
        {1234567.891, "#,0.00", "1,234,567.89"},
        {999.995, "#,0.00", "1,000.00"},
        {12, "#,0", "12"},
        {-1234, "#,0", "-1,234"},
        {0.5, "#,##0.00", "0.50"},
        // Scientific.
        {12345, "0.00E+", "1.23E+4"},
        {0.000123, "0.00E+", "1.23E-4"},
        {0, "0.00E+", "0.00E+0"},
        {9.999, "0.00E+", "1.00E+1"},
        {12345, "0E+", "1E+4"},
        {12345, "0.00E+00", "1.23E+04"},
        {0.012, "0.0E-00", "1.2E-02"},
        {120, "0.0E-00", "1.2E02"},
        {-12345, "0.00E+", "-1.23E+4"},
        // Optional digits, literals, sections and scaling.
        {5, "#.##", "5."},
        {0.5, "#.##", ".5"},
        {0.25, "0%", "25%"},
        {12.5, "0.0 \"t\"", "12.5 t"},
        {-3, "0;(0)", "(3)"},
        {0, "0;(0);\"nil\"", "nil"},
        {1500000, "0,,", "2"},
        {1234567, "#,##0,", "1,235"},
        {1234.5, "Fixed", "1234.50"},
        {1234.5, "Standard", "1,234.50"},
        {1234.5, "Scientific", "1.23E+03"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.format), c.shown) << c.value << " with " << c.format;
}

// A Single shows the digits of its general conversion, at most seven
// significant, whatever places its pattern asks for; places within them
// keep the pattern's zeros. Expected texts: the typed value rounded by hand
// to seven significant digits, then to the pattern's places.
TEST(NumberFormat, ASingleNeverShowsMoreThanSevenSignificantDigits) {
    struct Case {
        float value;
        const char* format;
        const char* shown;
    } cases[] = {
        {94.036315f, "0.000000", "94.03632"},  // typed with six decimals
        {-94.036315f, "0.000000", "-94.03632"},
        {0.25690742f, "0.00000000", "0.2569074"},  // typed with eight
        {0.8442f, "0.00000000", "0.8442000"},      // beside it in that column
        {0.8442f, "0.0000", "0.8442"},
        {0.8442f, "General Number", "0.8442"},
        {0.00123456789f, "0.0000000000", "0.001234568"},
        {1.5f, "0.000", "1.500"},
        {0.125f, "0.00", "0.13"},
        {12345678.0f, "0.00", "12345680"},  // no point left behind the digits
        {12345678.0f, "#,0", "12,345,680"},
        {123456.78f, "0.000000000E+00", "1.234568E+05"},
        {0.8442f, "0.00%", "84.42%"},
        {0.0f, "0.00000000", "0.00000000"},  // zero holds every place exactly
        {-1.0f, "0.000000000", "-1.000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.format), c.shown) << c.value << " with " << c.format;
    // A Double keeps every place it asks for.
    EXPECT_EQ(FormatNumber(94.036315, "0.000000"), "94.036315");
}

// No format: the general conversion of the value's type.
TEST(NumberFormat, WithoutAFormatShowsTheGeneralForm) {
    EXPECT_EQ(FormatNumber(12.5f, ""), "12.5");
    EXPECT_EQ(FormatNumber(-1.0f, ""), "-1");
    EXPECT_EQ(FormatNumber(12345678.0f, ""), "1.234568E+07");
    EXPECT_EQ(FormatNumber(0.1f, "General Number"), "0.1");
    EXPECT_EQ(FormatNumber(0.1, ""), "0.1");
}

}  // namespace
