#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "LineWrap.h"

namespace {

// A monospaced page for the tests: every character one unit wide (a UTF-8
// sequence is one character), a tab moving on to the next multiple of 8.
double Columns(const std::string& s) {
    double x = 0.0;
    for (const char c : s) {
        if (c == '\t')
            x = (static_cast<int>(x) / 8 + 1) * 8.0;
        else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            x += 1.0;
    }
    return x;
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

}  // namespace

TEST(LineWrapTest, BreaksAtBlanksAndInsideWordsTooLongForTheLine) {
    using Pieces = std::vector<std::string>;
    const struct {
        const char* text;
        double width;
        Pieces pieces;
    } cases[] = {
        {"", 10.0, {""}},                           // a blank line still takes a line
        {"abcde fghij", 11.0, {"abcde fghij"}},     // exactly the width
        {"abcde fghij", 10.0, {"abcde", "fghij"}},  // one short
        {"abc   def", 5.0, {"abc", "def"}},         // the blanks at the break go
        {"ab  ", 4.0, {"ab  "}},                    // a line that fits is kept as it is
        {"abcdefghijklm", 5.0, {"abcde", "fghij", "klm"}},
        {"ab cdefghijkl m", 5.0, {"ab", "cdefg", "hijkl", "m"}},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         2.0,  // é never split
         {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
        {"ab", 0.0, {"a", "b"}},  // no room: one character a line, and it ends
        // A label and its value stay on their columns while they fit; a
        // tab is a place to break too.
        {"K\t1.5", 12.0, {"K\t1.5"}},
        {"Label\tvalue value", 12.0, {"Label", "value value"}},
        {"Label\tab cd", 12.0, {"Label\tab", "cd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" in " << c.width);
        EXPECT_EQ(mivo::WrapLine(c.text, c.width, Columns), c.pieces);
    }
}

// Random sentences of words of 1 to 14 letters on lines 6 to 40 wide: no
// word is lost or reordered, every piece fits unless it is part of a word
// longer than the line, and a line is never closed while the next word would
// still have fitted on it.
TEST(LineWrapTest, RandomSentencesKeepEveryWordAndFillEachLine) {
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<int> wordCount(0, 30), wordLength(1, 14), width(6, 40),
        letter('a', 'z');
    for (int trial = 0; trial < 500; ++trial) {
        std::string text;
        const int n = wordCount(rng);
        for (int i = 0; i < n; ++i) {
            if (i > 0) text += ' ';
            for (int k = wordLength(rng); k > 0; --k) text += static_cast<char>(letter(rng));
        }
        const double w = width(rng);
        SCOPED_TRACE(testing::Message() << '"' << text << "\" in " << w);
        const std::vector<std::string> pieces = mivo::WrapLine(text, w, Columns);

        // The pieces read back as the text, in order, broken at blanks or
        // inside a word that cannot fit on a line.
        size_t pos = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            while (i > 0 && pos < text.size() && text[pos] == ' ') ++pos;
            ASSERT_EQ(text.compare(pos, pieces[i].size(), pieces[i]), 0) << pieces[i];
            pos += pieces[i].size();
            EXPECT_LE(Columns(pieces[i]), w) << pieces[i];
            if (i + 1 == pieces.size() || (pos < text.size() && text[pos] == ' ')) continue;
            const size_t blank = text.rfind(' ', pos);
            const size_t from = blank == std::string::npos ? 0 : blank + 1;
            const size_t to = std::min(text.find(' ', pos), text.size());
            EXPECT_GT(static_cast<double>(to - from), w) << "a word that fits was split";
        }
        EXPECT_EQ(pos, text.size());

        for (size_t i = 0; i + 1 < pieces.size(); ++i) {
            const std::vector<std::string> next = Words(pieces[i + 1]);
            ASSERT_FALSE(next.empty());
            EXPECT_GT(Columns(pieces[i] + " " + next.front()), w)
                << "\"" << next.front() << "\" would have fitted after \"" << pieces[i] << '"';
        }
    }
}
