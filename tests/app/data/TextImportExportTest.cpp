// Column-oriented text files: tokens and lines as the import reads them,
// the import through a scripted wizard, and the tab-separated export.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "ErrorNumbers.h"
#include "PELK_Error.h"
#include "TestSupport.h"
#include "clsMIVOData.h"
#include "modTextFile.h"

namespace {

using Tokens = std::vector<std::string>;
using mivo::test::ErrorOf;
using mivo::test::WizardAnswer;

TEST(ParseLine, OnlySpacesAndTabsSeparateTokens) {
    struct Case {
        const char* line;
        Tokens expected;
    };
    const Case cases[] = {
        {"1990\t 12.5   7", {"1990", "12.5", "7"}},
        {"1990,12.5,7", {"1990,12.5,7"}},  // commas belong to the token
        {"  lead and trail  ", {"lead", "and", "trail"}},
        {"\tTime\tEffort_\tCatch_Wt\t", {"Time", "Effort_", "Catch_Wt"}},
        {" 1990 \t-1 \t 0.5 \t", {"1990", "-1", "0.5"}},
        {"n/a;x 1,5", {"n/a;x", "1,5"}},
        {"last", {"last"}},  // the last token needs no separator after it
        {"", {}},
        {" \t \t ", {}},
    };
    for (const Case& c : cases) {
        Tokens got;
        ParseLine(c.line, got);
        EXPECT_EQ(got, c.expected) << "line: \"" << c.line << "\"";
    }
}

TEST(ParseLine, AppendsAfterTokensAlreadyCollected) {
    Tokens got{"Time"};
    ParseLine("Effort_ Catch_Wt", got);
    EXPECT_EQ(got, (Tokens{"Time", "Effort_", "Catch_Wt"}));
}

// A bound no line of these tests comes near.
constexpr size_t kAnyLine = 1 << 20;

// A source that hands out text in the pieces asked for.
TextLines::Source From(const std::string& text, size_t& at) {
    return [&text, &at](size_t n) {
        const std::string bytes = text.substr(at, n);
        at += bytes.size();
        return bytes;
    };
}

// Every line of a text, read in pieces of the given size.
Tokens AllLines(const std::string& text, size_t piece, size_t maxLine = kAnyLine) {
    size_t at = 0;
    TextLines lines(From(text, at), maxLine, piece);
    Tokens got;
    while (std::optional<std::string> line = lines.Next()) got.push_back(*line);
    return got;
}

// Pieces of one to three bytes cut the text at every place: a CR LF split
// between two pieces is still one break, and so is the byte-order mark.
TEST(TextLines, CrLfLfAndLoneCrEndALineInPiecesOfAnySize) {
    struct Case {
        std::string text;
        Tokens expected;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},  // an empty line in the middle is kept
        {"a\n\rb", {"a", "", "b"}},      // LF then CR are two breaks
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"\r\n", {""}},
        {"", {}},
        // UTF-8 after the byte-order mark, which is dropped; without it, a
        // line is UTF-8 when it is well-formed UTF-8, Windows-1252 otherwise;
        // lines come out in UTF-8 either way.
        {"C\xF4te\r\n", {"C\xC3\xB4te"}},
        {"C\xC3\xB4te\r\n", {"C\xC3\xB4te"}},
        {"Ann\xC3\xA9\x65s\r\nCatch \xE2\x82\xAC", {"Ann\xC3\xA9\x65s", "Catch \xE2\x82\xAC"}},
        {"C\xC3\xB4te\r\nC\xF4te", {"C\xC3\xB4te", "C\xC3\xB4te"}},
        {"\xC3", {"\xC3\x83"}},  // cut short: Windows-1252
        {"\xEF\xBB\xBF"
         "C\xC3\xB4te\r\n1 2",
         {"C\xC3\xB4te", "1 2"}},
        {"\xEF\xBB\xBF", {}},
        {"\xEF\xBB\xBF\r\nx", {"", "x"}},
        {"\xEF\xBB", {"\xC3\xAF\xC2\xBB"}},  // no whole mark: two Windows-1252 characters
        // A mark only counts first; later it is a character like another.
        {"a\r\n\xEF\xBB\xBF", {"a", "\xEF\xBB\xBF"}},
    };
    for (const Case& c : cases)
        for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, TextLines::kPieceBytes})
            EXPECT_EQ(AllLines(c.text, piece), c.expected)
                << "text #" << (&c - cases) << ", pieces of " << piece;
}

// The lines taken cost what they hold and one piece more, however long the
// text goes on.
TEST(TextLines, ReadsNoFurtherThanTheLinesTaken) {
    const std::string line = "1990 12.5 7\r\n";
    const size_t total = 1000000;
    size_t requested = 0;
    TextLines lines(
        [&](size_t n) {
            const size_t count = std::min(n, line.size() * total - requested);
            std::string bytes;
            for (size_t i = requested; i < requested + count; ++i) bytes += line[i % line.size()];
            requested += count;
            return bytes;
        },
        kAnyLine);
    for (int i = 0; i < 202; ++i) ASSERT_EQ(lines.Next(), "1990 12.5 7");
    EXPECT_LE(lines.BytesRead(), 202 * line.size() + TextLines::kPieceBytes);
    EXPECT_EQ(lines.BytesRead(), requested);
}

// A line of more than the bound (its break not counted) is refused with
// its number, however the pieces cut it; one of the bound passes.
TEST(TextLines, ALineBeyondTheBoundIsRefused) {
    constexpr size_t kBound = 4;
    struct Case {
        std::string text;
        Tokens before;   // the lines handed out first
        size_t refused;  // the line refused, from 1; 0: none
    };
    const Case cases[] = {
        {"abcd\r\nefgh", {"abcd", "efgh"}, 0},
        {"abcd\r\n", {"abcd"}, 0},
        {"abcd\r", {"abcd"}, 0},
        {"abcde\r\n", {}, 1},
        {"abcde", {}, 1},
        {"ab\r\nabcde", {"ab"}, 2},
        {"ab\r\n\r\nabcdefghijklmn\r\nx", {"ab", ""}, 3},
        {"\xEF\xBB\xBF"
         "abcd\r\n\xEF\xBB\xBF"
         "ab",
         {"abcd"},
         2},  // the mark counts only first
    };
    for (const Case& c : cases) {
        for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, TextLines::kPieceBytes}) {
            SCOPED_TRACE("text #" + std::to_string(&c - cases) + ", pieces of " +
                         std::to_string(piece));
            size_t at = 0;
            TextLines lines(From(c.text, at), kBound, piece);
            Tokens got;
            try {
                while (std::optional<std::string> line = lines.Next()) got.push_back(*line);
                EXPECT_EQ(c.refused, 0u);
            } catch (const TextLines::LineTooLong& e) {
                EXPECT_EQ(e.line, c.refused);
                EXPECT_EQ(e.maxLineBytes, kBound);
            }
            EXPECT_EQ(got, c.before);
        }
    }
}

// A text without line breaks is refused after the bound and one piece,
// however long it goes on: what is held stays that small.
TEST(TextLines, ATextWithoutBreaksIsRefusedAfterTheBoundAndOnePiece) {
    constexpr size_t kBound = 4096;
    const size_t total = 16 * TextLines::kPieceBytes;
    size_t requested = 0;
    TextLines lines(
        [&](size_t n) {
            const size_t count = std::min(n, total - requested);
            requested += count;
            return std::string(count, 'x');
        },
        kBound);
    EXPECT_THROW(lines.Next(), TextLines::LineTooLong);
    EXPECT_LE(lines.BytesRead(), kBound + TextLines::kPieceBytes);
}

class TextFileTest : public datatest::ImportTest {
  protected:
    void ExpectGeneralError(clsMIVOData& data, const std::string& path) {
        ImportTest::ExpectGeneralError([&] { data.ImportASCIIFile(path); }, path);
    }
};

TEST_F(TextFileTest, ImportHandsTheColumnsToTheWizardAndStoresItsMapping) {
    // CR LF, LF and a lone CR all end lines; the rows are periods by position.
    const std::string path = Write("survey.txt",
                                   "  Trawl survey 1990s  \r\n"
                                   "Year\tEffort\tCatch\tWeight\r\n"
                                   "1990\t 12.5   7 2\r\n"
                                   "1991 13 8 4\n"
                                   "1992 1.5e1 -1 5\r");
    services.textImportAnswers.push_back(WizardAnswer(1990, 1992, {0, Effort_, Catch_Wt, Mean_Wt}));
    clsMIVOData data;
    data.ImportASCIIFile(path);

    ASSERT_EQ(services.textImportRequests.size(), 1u);
    const mivo::TextImportRequest& r = services.textImportRequests[0];
    EXPECT_EQ(r.headings, (Tokens{"Year", "Effort", "Catch", "Weight"}));
    ASSERT_EQ(r.columns.size(), 4u);
    EXPECT_EQ(r.columns[0], (Tokens{"1990", "1991", "1992"}));
    EXPECT_EQ(r.columns[1], (Tokens{"12.5", "13", "1.5e1"}));
    EXPECT_EQ(r.columns[2], (Tokens{"7", "8", "-1"}));
    EXPECT_TRUE(services.messages.empty());

    EXPECT_EQ(data.DSDesc(), "Trawl survey 1990s");
    EXPECT_EQ(data.DSFName(), path);
    EXPECT_EQ(data.MinTimeP(), 1990);
    EXPECT_EQ(data.MaxTimeP(), 1992);
    EXPECT_EQ(data.TimeInts(), 3);
    EXPECT_EQ(data.NAPoints(), 3);
    EXPECT_EQ(data.NDPoints(), 4);
    EXPECT_EQ(data.OrigNAPoints(), 0);  // the text import leaves it alone
    const float effort[] = {12.5f, 13.0f, 15.0f, -1.0f};
    const float catchWt[] = {7.0f, 8.0f, -1.0f, -1.0f};
    for (int32_t t = 1; t <= 4; ++t) {
        EXPECT_EQ(data.Effort(t), effort[t - 1]) << t;
        EXPECT_EQ(data.CatchWt(t), catchWt[t - 1]) << t;
        EXPECT_EQ(data.Included(t), t <= 3) << t;
    }
    EXPECT_FALSE(data.ColPresent(Tot_Catch_wt));  // the time column went nowhere
    // The conversions ran: catch numbers = catch weight / mean weight.
    EXPECT_TRUE(data.ColPresent(Catch_Nums));
    EXPECT_EQ(data.CatchNums(1), 3.5f);
    EXPECT_EQ(data.CatchNums(2), 2.0f);
    EXPECT_EQ(data.CatchNums(3), -1.0f);
    EXPECT_FALSE(data.ToggledIn(4));
    EXPECT_EQ(data.NNtPoints(), 3);
    EXPECT_TRUE(data.IsDirty());
}

// What the import hands the wizard beside the columns: the description
// without a byte-order mark and cut where a data set cuts it, said so, and
// no more data lines than a data set holds, said so when the file goes on.
TEST_F(TextFileTest, TheWizardGetsWhatASetCanHoldAndWhatWasLeftOut) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string fortyOne = "Namibian hake, catch and CPUE, 1965-1987";  // 40 characters
    const std::string cutNote =
        "The first line is longer than the 40 characters a data set keeps as its description: it "
        "is cut to \"";
    const std::string moreNote =
        "The file goes on after line 202: only its first 200 data lines are shown and imported, "
        "as a data set holds at most 200 periods.";
    // n data lines from 1801 on; the lines after the first 200 may hold
    // anything, as they are not read.
    auto years = [](int n, const std::string& after = "") {
        std::string text;
        for (int t = 0; t < n; ++t)
            text += std::to_string(1801 + t) + " " + std::to_string(t) + "\r\n";
        return text + after;
    };
    struct Case {
        const char* what;
        std::string text;
        std::string desc;
        size_t rows;
        Tokens notes;
    };
    const Case cases[] = {
        {"byte-order mark", bom + "Hake\r\nYear Catch\r\n" + years(3), "Hake", 3, {}},
        {"UTF-8 after the mark",
         bom + "C\xC3\xB4te\r\nYear Catch\r\n" + years(3),
         "C\xC3\xB4te",
         3,
         {}},
        {"UTF-8 without the mark",
         "C\xC3\xB4te\r\nYear Catch\r\n" + years(3),
         "C\xC3\xB4te",
         3,
         {}},
        {"Windows-1252", "C\xF4te\r\nYear Catch\r\n" + years(3), "C\xC3\xB4te", 3, {}},
        {"a line as long as a data file's can be",
         "S\r\nYear" + std::string(4096 - 9, ' ') + "Catch\r\n" + years(3),
         "S",
         3,
         {}},
        {"40 characters", fortyOne + "\r\nYear Catch\r\n" + years(3), fortyOne, 3, {}},
        {"41 characters",
         fortyOne + "!\r\nYear Catch\r\n" + years(3),
         fortyOne,
         3,
         {cutNote + fortyOne + "\"."}},
        {"cut before a space",
         "  " + std::string(39, 'x') + " and more  \r\nYear Catch\r\n" + years(3),
         std::string(39, 'x'),
         3,
         {cutNote + std::string(39, 'x') + "\"."}},
        {"non-ASCII counted as characters",
         std::string(39, 'x') + "\xE9\xE9\r\nYear Catch\r\n" + years(3),
         std::string(39, 'x') + "\xC3\xA9",
         3,
         {cutNote + std::string(39, 'x') + "\xC3\xA9\"."}},
        {"characters the data-set file cannot store",
         "Łosoś Bałtyk ≈ test\r\nYear Catch\r\n" + years(3),
         "?oso? Ba?tyk ? test",
         3,
         {"The description \"Łosoś Bałtyk ≈ test\" holds characters that the data-set file "
          "cannot store (Ł ś ł ≈): it is kept as \"?oso? Ba?tyk ? test\"."}},
        {"cut, and a character the file cannot store",
         std::string(39, 'x') + "ŁŁ\r\nYear Catch\r\n" + years(3),
         std::string(39, 'x') + "?",
         3,
         {cutNote + std::string(39, 'x') + "?\".",
          "The description \"" + std::string(39, 'x') +
              "Ł\" holds characters that the data-set file cannot store (Ł): it is kept as \"" +
              std::string(39, 'x') + "?\"."}},
        {"200 lines", "S\r\nYear Catch\r\n" + years(200), "S", 200, {}},
        {"200 lines and blank ones",
         "S\r\nYear Catch\r\n" + years(200, "\r\n \t\r\n\r\n"),
         "S",
         200,
         {}},
        {"201 lines", "S\r\nYear Catch\r\n" + years(201), "S", 200, {moreNote}},
        {"unread lines",
         "S\r\nYear Catch\r\n" + years(200, "\r\nn/a\r\n1 2 3 4\r\n"),
         "S",
         200,
         {moreNote}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services.messages.clear();
        services.textImportRequests.clear();
        services.textImportAnswers.push_back(
            WizardAnswer(1801, static_cast<int16_t>(1800 + c.rows), {0, Tot_Catch_wt}));
        clsMIVOData set;
        set.ImportASCIIFile(Write("notes.txt", c.text));
        EXPECT_TRUE(services.messages.empty());
        ASSERT_EQ(services.textImportRequests.size(), 1u);
        const mivo::TextImportRequest& r = services.textImportRequests[0];
        EXPECT_EQ(r.headings, (Tokens{"Year", "Catch"}));
        EXPECT_EQ(r.columns[0].size(), c.rows);
        EXPECT_EQ(r.notes, c.notes);
        EXPECT_EQ(set.DSDesc(), c.desc);
        EXPECT_EQ(set.TimeInts(), static_cast<int32_t>(c.rows));
        EXPECT_EQ(set.TotCatchWt(static_cast<int32_t>(c.rows)), static_cast<float>(c.rows - 1));
    }
}

// A heading line of numbers alone is most likely a first data line: the
// file had no description line, and the wizard says what was taken for what.
TEST_F(TextFileTest, AHeadingLineOfNumbersIsTold) {
    const std::string note =
        "The second line holds only numbers: the first line was taken as the description and "
        "the second as the column headings. A file with no description line needs one added at "
        "the top.";
    struct Case {
        const char* what;
        std::string firstLines;
        Tokens headings;
        bool told;
    };
    const Case cases[] = {
        {"a table as R writes it", "Year Catch\n1990 5\n", {"1990", "5"}, true},
        {"signs, points and exponents", "Year Catch\n-1 2.5e3\n", {"-1", "2.5e3"}, true},
        {"one heading a word", "Survey\n1990 Catch\n", {"1990", "Catch"}, false},
        {"headings", "Survey\nYear Catch\n", {"Year", "Catch"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services.textImportRequests.clear();
        services.textImportAnswers.push_back(WizardAnswer(1991, 1992, {0, Tot_Catch_wt}));
        clsMIVOData set;
        set.ImportASCIIFile(Write("r.txt", c.firstLines + "1991 6\n1992 7\n"));
        ASSERT_EQ(services.textImportRequests.size(), 1u);
        EXPECT_EQ(services.textImportRequests[0].headings, c.headings);
        EXPECT_EQ(services.textImportRequests[0].notes, c.told ? Tokens{note} : Tokens{});
        EXPECT_TRUE(services.messages.empty());
    }
}

// Each bad file or answer gives its message (or none for Cancel),
// ERR_GENERAL, and a set with nothing of the file in it.
TEST_F(TextFileTest, ImportFailuresLeaveAnEmptySet) {
    const std::string head = "Survey\r\nYear Effort\r\n";
    const std::string unable = "Unable to Load ASCII File : ";
    const std::string columns =
        unable + "Bad number of data columns. Please correct and reload file. Line ";
    const std::string data =
        unable + "Invalid or missing data. Please correct and reload file. Line ";
    const std::string steps = "the time column must run in steps of one, one line per period.";
    // A line holds at most 16 values of 256 bytes: 4096 bytes.
    auto tooLong = [&unable](int line) {
        return unable + "Line " + std::to_string(line) +
               " runs past 4096 bytes without a line break. A line of a data file holds at most "
               "16 values, the period and a set's 15 columns, of at most 256 bytes each: this is "
               "not a text file of columns with one line per period.";
    };
    struct Case {
        const char* what;
        std::string text;
        std::optional<mivo::TextImportAnswer> answer;  // nullopt: Cancel
        std::optional<std::string> message;            // nullopt: no box
        bool wizardAsked;
    };
    const auto ok = WizardAnswer(1990, 1991, {0, Effort_});
    const Case cases[] = {
        {"short row", head + "1990 3\r\n1991\r\n", ok,
         columns + "4 holds 1 value; the second line names 2 columns.", false},
        {"long row", head + "1990 3 4\r\n", ok,
         columns + "3 holds 3 values; the second line names 2 columns.", false},
        {"empty line", head + "1990 3\r\n\r\n1991 4\r\n", ok,
         columns + "4 holds 0 values; the second line names 2 columns.", false},
        {"n/a", head + "1990 n/a\r\n", ok, data + "3: \"n/a\" is not a number.", false},
        {"comma", head + "1990 1,5\r\n", ok, data + "3: \"1,5\" is not a number.", false},
        {"nan", head + "1990 nan\r\n", ok, data + "3: \"nan\" is not a number.", false},
        {"inf", head + "1990 inf\r\n", ok, data + "3: \"inf\" is not a number.", false},
        {"infinity", head + "1990 -Infinity\r\n", ok, data + "3: \"-Infinity\" is not a number.",
         false},
        {"hex", head + "1990 0x1A\r\n", ok, data + "3: \"0x1A\" is not a number.", false},
        {"beyond a single", head + "1990 1e39\r\n", ok, data + "3: \"1e39\" is not a number.",
         false},
        {"cancel", head + "1990 3\r\n1991 4\r\n", std::nullopt, std::nullopt, true},
        {"too few rows", head + "1990 3\r\n1991 4\r\n", WizardAnswer(1990, 1999, {0, Effort_}),
         unable + "The file ends at line 4 before the last period 1999: " + steps, true},
        {"201 periods", head + "1990 3\r\n", WizardAnswer(1800, 2000, {0, Effort_}),
         unable + "Invalid Time Interval: 1800 to 2000 is not 1 to 200 periods.", true},
        {"backwards", head + "1990 3\r\n", WizardAnswer(1991, 1990, {0, Effort_}),
         unable + "Invalid Time Interval: 1991 to 1990 is not 1 to 200 periods.", true},
        {"no timing column", head + "1990 3\r\n", WizardAnswer(1990, 1990, {0, Effort_}, -1),
         unable + "No column of the file was chosen for the periods.", true},
        {"no data lines", head, ok,
         unable + "The file has no data lines: one line per period must follow the line of "
                  "column names.",
         false},
        {"no heading line", "Survey\r\n", ok,
         unable + "The file ends after its first line: the first line describes the data, the "
                  "second names the columns, and one line per period follows.",
         false},
        {"blank heading line", "Survey\r\n \t\r\n1990\r\n", ok,
         unable + "The second line names no columns.", false},
        {"empty file", "", ok, unable + "The file is empty.", false},
        {"data line too long", head + "1990" + std::string(4092, ' ') + "3\r\n", ok, tooLong(3),
         false},
        {"no line break", std::string(5000, 'x'), ok, tooLong(1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services.messages.clear();
        services.textImportRequests.clear();
        services.textImportAnswers.clear();
        services.textImportAnswers.push_back(c.answer);
        clsMIVOData set;
        ExpectGeneralError(set, Write("bad.txt", c.text));
        EXPECT_EQ(services.textImportRequests.size(), c.wizardAsked ? 1u : 0u);
        if (c.message) {
            ASSERT_EQ(services.messages.size(), 1u);
            EXPECT_EQ(services.messages[0].text, PELK_Error::WrapPrompt(*c.message));
            EXPECT_EQ(services.messages[0].style, mivo::vbExclamation);
            EXPECT_EQ(services.messages[0].title, PELK_Error::FormatTitle("MIVO 3.0"));
        } else {
            EXPECT_TRUE(services.messages.empty());
        }
        ExpectEmpty(set);
    }
}

// The wizard takes the first and last period from the first and last line
// of the time column; what lies between must follow in steps of one, or
// values would land under the wrong periods.
TEST_F(TextFileTest, TheTimeColumnMustRunInStepsOfOneOneLinePerPeriod) {
    const std::string steps = "the time column must run in steps of one, one line per period.";
    struct Case {
        const char* what;
        std::vector<const char*> years;  // first line of data is line 3
        std::string message;
    };
    const Case cases[] = {
        {"duplicated year",
         {"1990", "1991", "1991", "1992"},
         "Line 5 holds the period 1991 where 1992 should be: " + steps},
        {"swapped years",
         {"1990", "1992", "1991", "1993"},
         "Line 4 holds the period 1992 where 1991 should be: " + steps},
        {"skipped year",
         {"1990", "1991", "1993"},
         "Line 5 holds the period 1993 where 1992 should be: " + steps},
        {"year changed in the middle",
         {"1990", "1991", "2001", "1993"},
         "Line 5 holds the period 2001 where 1992 should be: " + steps},
        {"not a whole period",
         {"1990", "1990.5", "1992"},
         "Line 4 holds the period 1990.5 where 1991 should be: " + steps},
        {"last line swapped in",
         {"1990", "1992", "1993", "1991"},
         "Line 4 holds the period 1992 where 1991 should be: " + steps},
        {"extra line past the last",
         {"1990", "1991", "1992", "1991"},
         "Line 5 holds the period 1992 after the last period 1991: " + steps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services.messages.clear();
        std::string text = "Survey\r\nYear Effort\r\n";
        for (const char* y : c.years) text += std::string(y) + " 5\r\n";
        const auto first = static_cast<int16_t>(std::stoi(c.years.front()));
        const auto last = static_cast<int16_t>(std::stoi(c.years.back()));
        services.textImportAnswers.push_back(WizardAnswer(first, last, {0, Effort_}));
        clsMIVOData set;
        ExpectGeneralError(set, Write("years.txt", text));
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text,
                  PELK_Error::WrapPrompt("Unable to Load ASCII File : " + c.message));
        ExpectEmpty(set);
    }

    // The time column need not be the first; a file that follows the rule
    // imports whole.
    services.messages.clear();
    services.textImportAnswers.push_back(WizardAnswer(2001, 2003, {Effort_, 0}, 1));
    clsMIVOData set;
    set.ImportASCIIFile(Write("ok.txt", "S\r\nE Y\r\n4 2001\r\n5 2002.0\r\n6 2003\r\n"));
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(set.TimeInts(), 3);
    EXPECT_EQ(set.Effort(3), 6.0f);
}

// Each imported column shows its values with the decimals they were typed
// with; a column the conversions work out shows its values in full.
TEST_F(TextFileTest, ImportedColumnsShowTheDecimalsTheyWereTypedWith) {
    const std::string path = Write("hake.txt",
                                   "Hake\r\nYear Index Catch Weight Effort\r\n"
                                   "1990 0.45 1200 1.5e-3 3\r\n"
                                   "1991 0.450 1300 2 4\r\n"
                                   "1992 -1 1.5e3 0.25 5\r\n");
    services.textImportAnswers.push_back(
        WizardAnswer(1990, 1992, {0, Abund_Index, Tot_Catch_wt, Mean_Wt, 0}));
    clsMIVOData data;
    data.ImportASCIIFile(path);
    EXPECT_EQ(data.ColFormat(Abund_Index), "0.000");  // 0.450 was typed with three
    EXPECT_EQ(data.ColFormat(Tot_Catch_wt), "0");     // 1.5e3 needs none
    EXPECT_EQ(data.ColFormat(Mean_Wt), "0.0000");     // 1.5e-3 needs four
    // The index stands for catch per unit effort, worked out by the import.
    ASSERT_TRUE(data.ColPresent(Catch_Wt));
    EXPECT_EQ(data.ColFormat(Catch_Wt), "General Number");
    EXPECT_EQ(data.ColFormat(Effort_), "General Number");
    EXPECT_EQ(data.ColFormat(Pop_Nums), "General Number");  // as every column starts

    // Whole catches typed as catch weight give way to the index's values:
    // they show as they are, not as whole numbers.
    services.textImportAnswers.push_back(
        WizardAnswer(1990, 1992, {0, Abund_Index, Catch_Wt, 0, 0}));
    clsMIVOData overwritten;
    overwritten.ImportASCIIFile(path);
    EXPECT_EQ(overwritten.CatchWt(1), 0.45f);
    EXPECT_EQ(overwritten.ColFormat(Catch_Wt), "0.00");
}

// A value typed into a column of one decimal widens the column where the
// format would show it as another number, as the import settles a column;
// a format chosen with Edit > Number stays.
TEST_F(TextFileTest, ATypedValueWidensTheColumnUnlessTheUserChoseItsFormat) {
    const std::string path = Write("index.txt", "S\r\nYear Index\r\n1990 0.5\r\n1991 1.2\r\n");
    struct Case {
        float typed;
        bool userFormat;
        const char* format;  // after the value is stored
    } cases[] = {
        {0.8442f, false, "0.0000"},
        {94.036315f, false, "0.00000"},  // a Single's seven
                                         // digits: 94.03632
        {0.25f, false, "0.00"},
        {1e-7f, false, "0.0000000"},
        {0.7f, false, "0.0"},
        {-1.0f, false, "0.0"},        // missing
        {12345678.0f, false, "0.0"},  // shown in full without decimals
        {0.8442f, true, "0.0"},
        {94.036315f, true, "0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        services.textImportAnswers.push_back(WizardAnswer(1990, 1991, {0, Abund_Index}));
        clsMIVOData data;
        data.ImportASCIIFile(path);
        ASSERT_EQ(data.ColFormat(Abund_Index), "0.0");
        if (c.userFormat) data.ColFormat(Abund_Index, "0.0");
        data.DB(Abund_Index, 2, c.typed);
        EXPECT_EQ(data.WidenFormatFor(Abund_Index, c.typed), std::string(c.format) != "0.0");
        EXPECT_EQ(data.ColFormat(Abund_Index), c.format);
    }
}

// A set with two data columns and a computed one; every value is one that
// seven significant digits write exactly.
void FillExportSet(clsMIVOData& data) {
    data.DSDesc("C\xC3\xB4te survey");  // "Côte survey": one character outside ASCII
    data.MinTimeP(1990);
    data.MaxTimeP(1992);
    data.TimeInts(3);
    data.AddColumn(Effort_);
    data.AddColumn(Catch_Wt);
    data.ColPresent(Pop_Nums, true);
    const float effort[] = {12.5f, 1234567.0f, 1.5e7f};
    const float catchWt[] = {-1.0f, 0.001f, 1.5e-5f};
    const float pop[] = {1000.0f, 2.5f, 0.0f};
    for (int32_t t = 1; t <= 3; ++t) {
        data.Effort(t, effort[t - 1]);
        data.CatchWt(t, catchWt[t - 1]);
        data.PopNums(t, pop[t - 1]);
    }
}

TEST_F(TextFileTest, ExportWritesTheGoldenTextAndReadsBack) {
    clsMIVOData data;
    FillExportSet(data);
    // An older, longer file under the name is replaced, not overwritten in part.
    const std::string path = Write("export.txt", std::string(1000, 'x'));
    data.ExportToASCIIFile(path);

    // Written out by hand: description (Windows-1252), "Time" and the short
    // names, then label and cells, each number with a space after it and one
    // before unless negative, every cell followed by a tab.
    const std::string golden =
        "C\xF4te survey\r\n"
        "Time\tEffort_\tCatch_Wt\tPop_Nums\t\r\n"
        " 1990 \t 12.5 \t-1 \t 1000 \t\r\n"
        " 1991 \t 1234567 \t 0.001 \t 2.5 \t\r\n"
        " 1992 \t 1.5E+07 \t 1.5E-05 \t 0 \t\r\n";
    EXPECT_EQ(mivo::test::ReadBytes(path), golden);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "File Exported Successfully to ASCII file " + path);
    EXPECT_EQ(services.messages[0].style, mivo::vbInformation);
    EXPECT_EQ(services.messages[0].title, "MIVO 3.0");

    services.textImportAnswers.push_back(
        WizardAnswer(1990, 1992, {0, Effort_, Catch_Wt, Pop_Nums}));
    clsMIVOData back;
    back.ImportASCIIFile(path);
    ASSERT_EQ(services.textImportRequests.size(), 1u);
    EXPECT_EQ(services.textImportRequests[0].headings,
              (Tokens{"Time", "Effort_", "Catch_Wt", "Pop_Nums"}));
    EXPECT_EQ(services.textImportRequests[0].columns[0], (Tokens{"1990", "1991", "1992"}));
    EXPECT_EQ(back.DSDesc(), data.DSDesc());
    EXPECT_EQ(back.MinTimeP(), 1990);
    EXPECT_EQ(back.TimeInts(), 3);
    for (int32_t c : {Effort_, Catch_Wt, Pop_Nums})
        for (int32_t t = 1; t <= 4; ++t) EXPECT_EQ(back.DB(c, t), data.DB(c, t)) << c << "/" << t;
}

TEST_F(TextFileTest, ExportFileErrorsEndWithoutSuccessMessage) {
    clsMIVOData data;
    FillExportSet(data);
    const std::filesystem::path missing = dir / "no folder" / "export.txt";
    const std::string noPath = PELK_Error::WrapPrompt("That path doesn't exist.");

    // Cancel abandons the export quietly.
    services.messageAnswers.push_back(mivo::vbCancel);
    EXPECT_EQ(ErrorOf([&] { data.ExportToASCIIFile(missing.string()); }), 0);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, noPath);

    // Retry cannot make the folder appear: after three retries it gives up.
    services.messages.clear();
    for (int i = 0; i < 10; ++i) services.messageAnswers.push_back(mivo::vbRetry);
    EXPECT_EQ(ErrorOf([&] { data.ExportToASCIIFile(missing.string()); }), 0);
    EXPECT_EQ(services.messages.size(), 4u);
    for (const auto& m : services.messages) EXPECT_EQ(m.text, noPath);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
