#pragma once
// The pieces of a column-oriented text file that the text import and
// export share: lines, tokens and numbers as the export writes them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Appends the tokens of line to tokens, in order. Only spaces and tabs
// separate tokens; a run of them counts as one and those at either end are
// ignored. Every other character, a comma too, belongs to its token.
void ParseLine(std::string_view line, std::vector<std::string>& tokens);

// The lines of a text file, read a piece at a time, so that a long file
// costs only the lines taken from it. A line ends at CR LF, LF or a CR
// alone; a break at the very end starts no further line, so "a\r\n" is one
// line and "" none. Lines come out in UTF-8: after the UTF-8 byte-order
// mark, which is dropped, every line is taken as UTF-8; without it a line is
// taken as UTF-8 when it is well-formed UTF-8 and as Windows-1252 otherwise
// (text in Windows-1252 beyond ASCII is almost never well-formed UTF-8).
// A line longer than the reader's bound is refused as soon as the bytes
// read show it, so that a file without breaks never sits whole in memory:
// at most the bound and one piece are held.
class TextLines {
  public:
    // Up to n further bytes of the text; fewer only at its end.
    using Source = std::function<std::string(size_t n)>;
    static constexpr size_t kPieceBytes = 64 * 1024;

    // What Next throws for a line of more than maxLineBytes bytes (its
    // break not counted); the reader goes no further.
    struct LineTooLong {
        size_t line;  // from 1
        size_t maxLineBytes;
    };

    TextLines(Source source, size_t maxLineBytes, size_t pieceBytes = kPieceBytes);

    // The next line, or nullopt after the last.
    std::optional<std::string> Next();
    // Bytes taken from the source so far.
    size_t BytesRead() const { return read_; }

  private:
    void ReadPiece();
    std::string Decoded(std::string line) const;

    Source source_;
    size_t maxLine_;
    size_t piece_;
    std::string buf_;  // bytes read and not yet handed out, from pos_
    size_t pos_ = 0;
    size_t scan_ = 0;  // where the search for the next break resumes
    size_t read_ = 0;
    size_t lines_ = 0;  // lines handed out
    bool ended_ = false;
    bool started_ = false;
    bool utf8_ = false;
};

// Numbers in the platform's print convention: a space before a number that
// is not negative and one after every number. Integers in plain decimal,
// Singles as SingleText (up to 7 significant digits).
std::string PrintedNumber(int32_t n);
std::string PrintedNumber(float x);
