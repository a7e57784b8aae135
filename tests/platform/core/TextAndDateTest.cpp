#include <gtest/gtest.h>

#include "CodePage.h"
#include "OleDate.h"

using namespace mivo;

TEST(CodePageTest, Windows1252RoundTripsThroughUtf8) {
    // Bytes: 'A', 0xE9 (é), 0x80 (€), 0x96 (en dash), 0xA3 (£).
    const std::string bytes = "A\xE9\x80\x96\xA3";
    const std::string utf8 = Cp1252ToUtf8(bytes);
    EXPECT_EQ(utf8, "A\xC3\xA9\xE2\x82\xAC\xE2\x80\x93\xC2\xA3");
    EXPECT_EQ(Utf8ToCp1252(utf8), bytes);
    // Characters outside the code page, and broken UTF-8, become '?'.
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");
    // Every byte survives the round trip, the holes (0x81 …) included.
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(OleDateTest, CountsDaysFrom30December1899WithTimeAsFraction) {
    // Known values of the format: 1 January 1900 is day 2; 1 January 2000 is
    // day 36526; noon adds 0.5.
    EXPECT_DOUBLE_EQ(ToOleDate({1899, 12, 30, 0, 0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(ToOleDate({1900, 1, 1, 0, 0, 0}), 2.0);
    EXPECT_DOUBLE_EQ(ToOleDate({2000, 1, 1, 12, 0, 0}), 36526.5);
    // Before the epoch the fraction counts forward from the negative day.
    EXPECT_DOUBLE_EQ(ToOleDate({1899, 12, 29, 6, 0, 0}), -1.25);

    const DateParts p{2026, 12, 10, 14, 30, 15};
    EXPECT_EQ(FromOleDate(ToOleDate(p)), p);
    EXPECT_EQ(FromOleDate(-1.25), (DateParts{1899, 12, 29, 6, 0, 0}));
    EXPECT_EQ(FormatShortDate(p), "10/12/2026");
    EXPECT_EQ(FormatShortTime(p), "14:30:15");
}
