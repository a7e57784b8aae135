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

// What decides whether a text file without a byte-order mark is UTF-8:
// Windows-1252 text beyond ASCII is almost never well-formed UTF-8, so the
// forms that are not must be refused exactly.
TEST(CodePageTest, WellFormedUtf8IsToldFromOtherBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"ASCII", "Year Catch", true},
        {"empty", "", true},
        {"two bytes", "C\xC3\xB4te", true},
        {"three bytes", "\xE2\x82\xAC", true},
        {"four bytes", "\xF0\x9F\x90\x9F", true},
        {"last code point", "\xF4\x8F\xBF\xBF", true},
        {"Windows-1252 letters", "C\xF4te \xE9t\xE9", false},
        {"Windows-1252 euro", "\x80 5", false},
        {"lone continuation", "a\xBF", false},
        {"cut at the end", "a\xC3", false},
        {"cut before ASCII", "\xE2\x82 ", false},
        {"overlong two bytes", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"overlong four bytes", "\xF0\x80\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"beyond 0x10FFFF", "\xF4\x90\x80\x80", false},
        {"no such lead byte", "\xF8\x88\x80\x80\x80", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.what;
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
