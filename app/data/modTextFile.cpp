#include "modTextFile.h"

#include "Convert.h"

namespace {

bool IsSeparator(char c) {
    return c == ' ' || c == '\t';
}

std::string Printed(const std::string& digits, bool negative) {
    return (negative ? "" : " ") + digits + " ";
}

}  // namespace

void ParseLine(std::string_view line, std::vector<std::string>& tokens) {
    // The same tokens as repeatedly cutting at the first space or tab, in
    // one pass.
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSeparator(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !IsSeparator(line[i])) ++i;
        if (i > start) tokens.emplace_back(line.substr(start, i - start));
    }
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::string PrintedNumber(int32_t n) {
    return Printed(std::to_string(n), n < 0);
}

std::string PrintedNumber(float x) {
    const std::string digits = mivo::SingleText(x);
    return Printed(digits, digits.front() == '-');
}
