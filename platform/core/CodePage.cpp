/*
 * Converts text between Windows-1252 bytes and UTF-8, and tells whether bytes are well-formed
 * UTF-8. Both directions share one table for bytes 0x80 to 0x9F, the only range where byte and
 * code point can differ: Cp1252ToUtf8 indexes it and ToCp1252 searches it. Characters that
 * Windows-1252 cannot hold become question marks instead of errors.
 */
#include "CodePage.h"

#include <cstdint>

namespace mivo {

namespace {

// Code points of bytes 0x80..0x9F; 0 where Windows-1252 leaves a hole
// (those bytes map to the C1 control of the same value).
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char ToCp1252(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i) {
        // A hole stands for the code point equal to its byte, so U+0081 returns byte 0x81 and
        // survives a round trip, while U+0080 matches no slot, because byte 0x80 means U+20AC, and
        // becomes '?'.
        const uint32_t m = kHigh[i] ? kHigh[i] : static_cast<uint32_t>(0x80 + i);
        if (m == cp) return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace

// The lead byte holds the top bits and each further byte six more: U+20AC takes three, E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // A lower bound only: byte 0x80 alone grows to three UTF-8 bytes.
    out.reserve(bytes.size());
    for (unsigned char b : bytes) {
        if (b >= 0x80 && b <= 0x9F)
            AppendUtf8(out, kHigh[b - 0x80] ? kHigh[b - 0x80] : b);
        else
            AppendUtf8(out, b);
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte fixes the length and the range of the second byte
        // (Unicode's table of well-formed sequences).
        size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;  // overlong below
            if (c == 0xED) hi = 0x9F;  // surrogates above
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;  // overlong below
            if (c == 0xF4) hi = 0x8F;  // beyond 0x10FFFF above
        } else {
            return false;
        }
        // Must come before the loop, which reads bytes[i + k] unchecked; a text ending in a lone
        // lead byte is refused here.
        if (bytes.size() - i < len) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto d = static_cast<unsigned char>(bytes[i + k]);
            if (d < (k == 1 ? lo : 0x80) || d > (k == 1 ? hi : 0xBF)) return false;
        }
        i += len;
    }
    return true;
}

std::string Utf8ToCp1252(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0;
        size_t len = 0;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            out += '?';
            ++i;
            continue;
        }
        bool ok = i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        // A whole character with no byte gives one '?', whatever its length, so the output is
        // never longer than the input and the reservation is enough.
        out += ToCp1252(cp);
        i += len;
    }
    return out;
}

}  // namespace mivo
