#pragma once
// Breaking a line of text so that each piece fits a given width, for output
// whose width is fixed (a printed page). Widths come from the caller, who
// knows the font.
#include <functional>
#include <string>
#include <vector>

namespace mivo {

// How far a piece of text reaches when laid out from the start of a line
// (tab stops included).
using TextExtent = std::function<double(const std::string&)>;

// The pieces of text, in order, each reaching no further than width: a line
// that fits is one piece, as it is (tabs and blanks kept); otherwise it
// breaks at the last blank or tab that lets the piece fit, the blanks at the
// break dropped, and a word longer than the line breaks between characters
// (UTF-8 sequences kept whole). Every piece holds at least one character,
// so a width too small for anything still ends, one character a piece.
// Empty text is one empty piece.
std::vector<std::string> WrapLine(const std::string& text, double width, const TextExtent& extent);

}  // namespace mivo
