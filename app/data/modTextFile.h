#pragma once
// The pieces of a column-oriented text file that the text import and
// export share: lines, tokens and numbers as the export writes them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Appends the tokens of line to tokens, in order. Only spaces and tabs
// separate tokens; a run of them counts as one and those at either end are
// ignored. Every other character, a comma too, belongs to its token.
void ParseLine(std::string_view line, std::vector<std::string>& tokens);

// The lines of a text. A line ends at CR LF, LF or a CR alone; a break at
// the very end starts no further line, so "a\r\n" is one line and "" none.
std::vector<std::string> SplitLines(std::string_view text);

// Numbers in the platform's print convention: a space before a number that
// is not negative and one after every number. Integers in plain decimal,
// Singles as SingleText (up to 7 significant digits).
std::string PrintedNumber(int32_t n);
std::string PrintedNumber(float x);
