#include "modTextFile.h"

#include <utility>

#include "CodePage.h"
#include "Convert.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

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

TextLines::TextLines(Source source, size_t maxLineBytes, size_t pieceBytes)
    : source_(std::move(source)), maxLine_(maxLineBytes), piece_(pieceBytes < 1 ? 1 : pieceBytes) {}

void TextLines::ReadPiece() {
    buf_.erase(0, pos_);
    scan_ -= pos_;
    pos_ = 0;
    const std::string piece = source_(piece_);
    read_ += piece.size();
    buf_ += piece;
    if (piece.size() < piece_) ended_ = true;
}

std::string TextLines::Decoded(std::string line) const {
    return utf8_ || mivo::IsValidUtf8(line) ? line : mivo::Cp1252ToUtf8(line);
}

std::optional<std::string> TextLines::Next() {
    if (!started_) {
        started_ = true;
        while (!ended_ && buf_.size() < kUtf8Bom.size()) ReadPiece();
        if (buf_.compare(0, kUtf8Bom.size(), kUtf8Bom) == 0) {
            utf8_ = true;
            pos_ = scan_ = kUtf8Bom.size();
        }
    }
    for (;;) {
        const size_t i = buf_.find_first_of("\r\n", scan_);
        // The line so far runs to the break found or to the end of what has
        // been read; past the bound nothing more is read.
        if ((i != std::string::npos ? i : buf_.size()) - pos_ > maxLine_)
            throw LineTooLong{lines_ + 1, maxLine_};
        // A CR that ends what has been read may be the first half of CR LF.
        if (i != std::string::npos && !(buf_[i] == '\r' && i + 1 == buf_.size() && !ended_)) {
            std::string line = buf_.substr(pos_, i - pos_);
            pos_ = i + 1;
            if (buf_[i] == '\r' && pos_ < buf_.size() && buf_[pos_] == '\n') ++pos_;
            scan_ = pos_;
            ++lines_;
            return Decoded(std::move(line));
        }
        if (ended_) {
            if (pos_ >= buf_.size()) return std::nullopt;
            std::string line = buf_.substr(pos_);
            pos_ = scan_ = buf_.size();
            ++lines_;
            return Decoded(std::move(line));
        }
        scan_ = i != std::string::npos ? i : buf_.size();
        ReadPiece();
    }
}

std::string PrintedNumber(int32_t n) {
    return Printed(std::to_string(n), n < 0);
}

std::string PrintedNumber(float x) {
    const std::string digits = mivo::SingleText(x);
    return Printed(digits, digits.front() == '-');
}
