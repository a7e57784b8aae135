#include "LineWrap.h"

namespace mivo {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The start of the UTF-8 character after the one that starts at i.
size_t NextChar(const std::string& s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// How much of text goes on a line of this width: the longest run of whole
// words that fits; failing that, the longest run of characters, at least one.
size_t PieceLength(const std::string& text, double width, const TextExtent& extent) {
    size_t end = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        if (!IsBlank(text[i]) || IsBlank(text[i - 1])) continue;
        if (extent(text.substr(0, i)) > width) break;
        end = i;
    }
    if (end > 0) return end;
    end = NextChar(text, 0);
    while (end < text.size()) {
        const size_t next = NextChar(text, end);
        if (extent(text.substr(0, next)) > width) break;
        end = next;
    }
    return end;
}

}  // namespace

std::vector<std::string> WrapLine(const std::string& text, double width, const TextExtent& extent) {
    std::vector<std::string> pieces;
    std::string rest = text;
    // Each pass takes at least one character, so the loop ends.
    while (!rest.empty() && extent(rest) > width) {
        size_t end = PieceLength(rest, width, extent);
        pieces.push_back(rest.substr(0, end));
        while (end < rest.size() && IsBlank(rest[end])) ++end;
        rest.erase(0, end);
        if (rest.empty()) return pieces;
    }
    pieces.push_back(rest);
    return pieces;
}

}  // namespace mivo
