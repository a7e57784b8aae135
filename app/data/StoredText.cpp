/*
 * Works out what a text becomes after a trip through Windows-1252 and back, and words the message
 * about it. AsStored makes the trip and lists the lost characters only when something changed;
 * UnstorableText turns its result into a sentence, or into an empty string.
 */
#include "StoredText.h"

#include <algorithm>

#include "CodePage.h"

namespace {

// The bytes of the UTF-8 sequence that lead byte c begins; 1 for a byte
// that begins none, which the conversion turns into '?' on its own.
size_t SequenceLength(unsigned char c) {
    if (c >= 0xC0 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF7) return 4;
    return 1;
}

}  // namespace

StoredText AsStored(std::string_view text) {
    StoredText s;
    s.kept = mivo::Cp1252ToUtf8(mivo::Utf8ToCp1252(text));
    s.changed = s.kept != text;
    if (!s.changed) return s;
    std::string seen;
    for (size_t i = 0; i < text.size();) {
        // A sequence cut off by the end of the text is limited to the bytes left, which keeps the
        // step below within the text.
        const size_t n =
            std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::string_view c = text.substr(i, n);
        if (n > 1 && mivo::IsValidUtf8(c)) {
            // Only sequences of several bytes get here, so a question mark the user typed is not
            // taken for a lost character.
            if (mivo::Utf8ToCp1252(c) == "?" && seen.find(c) == std::string::npos) {
                seen += c;
                if (!s.lost.empty()) s.lost += ' ';
                s.lost += c;
            }
            i += n;
        } else {
            ++i;
        }
    }
    return s;
}

std::string UnstorableText(std::string_view what, std::string_view text, const StoredText& s) {
    if (!s.changed) return {};
    std::string message = std::string(what) + " \"" + std::string(text) +
                          "\" holds characters that the data-set file cannot store";
    if (!s.lost.empty()) message += " (" + s.lost + ")";
    return message + ": it is kept as \"" + s.kept + "\".";
}
