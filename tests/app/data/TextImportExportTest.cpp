// Column-oriented text files: tokens and lines as the import reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modTextFile.h"

namespace {

using Tokens = std::vector<std::string>;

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

TEST(SplitLines, CrLfLfAndLoneCrAllEndALine) {
    struct Case {
        const char* text;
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
    };
    for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.expected) << "text #" << (&c - cases);
}

}  // namespace
