/*
 * Decides what typed keys, cell texts and clipboard text mean for a grid, as functions that keep
 * no state between calls. Typed and pasted numbers take one path: WithoutSeparators strips the
 * commas, then the library parses the rest. PlanPaste puts every value through that path by way of
 * Acceptable and returns a plan that the caller carries out.
 */
#include "GridEditRules.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "CodePage.h"
#include "Convert.h"
#include "NumberFormat.h"

namespace {

constexpr int32_t kDelete = 127;
// The C1 control codes, and the code points that are no characters.
constexpr int32_t kFirstC1 = 0x80, kLastC1 = 0x9F;
constexpr int32_t kFirstSurrogate = 0xD800, kLastSurrogate = 0xDFFF;
constexpr int32_t kLastCodePoint = 0x10FFFF;

// Negative keys fail the first comparison, so KeyText never casts one to unsigned.
bool IsCharacter(int32_t key) {
    return key > ' ' && key != kDelete && !(key >= kFirstC1 && key <= kLastC1) &&
           !(key >= kFirstSurrogate && key <= kLastSurrogate) && key <= kLastCodePoint;
}

}  // namespace

FirstKey FirstKeyAction(int32_t key) {
    // Tested first because IsCharacter also says no to these keys, which would make them Refused.
    // Delete (127) and negative keys fall through to that.
    if (key >= 0 && key <= ' ') return FirstKey::CellText;
    return IsCharacter(key) ? FirstKey::TypedChar : FirstKey::Refused;
}

std::string KeyText(int32_t key) {
    std::string out;
    if (IsCharacter(key)) mivo::AppendUtf8(out, static_cast<uint32_t>(key));
    return out;
}

namespace {

// A typed value with its thousands separators taken out, when they stand
// between groups of three digits of the integer part; nullopt otherwise.
std::optional<std::string> WithoutSeparators(std::string_view text) {
    // Without a comma the text goes on unchanged, and judging it is left to the parser.
    if (text.find(',') == std::string_view::npos) return std::string(text);
    std::string plain;
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '+' || text[i] == '-'))
        plain += text[i++];
    // "1,234.5" counts one digit, meets the comma, counts three more and stops at the point,
    // giving "1234.5".
    size_t groupDigits = 0;
    bool grouped = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            plain += c;
            ++groupDigits;
        } else if (c == ',') {
            // A comma needs digits before it: one to three in the first group, exactly three in
            // later ones. So ",123" and "1234,567" are refused.
            if (groupDigits == 0 || (grouped && groupDigits != 3) || (!grouped && groupDigits > 3))
                return std::nullopt;
            grouped = true;
            groupDigits = 0;
        } else {
            break;
        }
    }
    // The last group has no comma after it to trigger the check above; this refuses "12,34".
    if (grouped && groupDigits != 3) return std::nullopt;
    const std::string_view rest = text.substr(i);
    // Separators belong to the integer part, so "1,234.5,6" is no number.
    if (rest.find(',') != std::string_view::npos) return std::nullopt;
    plain += rest;
    return plain;
}

}  // namespace

std::optional<double> GridNumber(std::string_view text) {
    const std::optional<std::string> plain = WithoutSeparators(text);
    if (!plain) return std::nullopt;
    return mivo::ParseNumber(*plain);
}

bool GridNumberTooLarge(std::string_view text) {
    const std::optional<std::string> plain = WithoutSeparators(text);
    if (!plain) return false;
    // A number such as 1e39 fits a double but not a Single and is caught here; one beyond even a
    // double does not parse and is left to the last line.
    if (const std::optional<double> v = mivo::ParseNumber(*plain))
        return std::fabs(*v) > std::numeric_limits<float>::max();
    return mivo::NumberBeyondDouble(*plain) == mivo::BeyondDouble::TooLarge;
}

std::string GridTooLargeText(std::string_view text) {
    return mivo::Trim(text) +
           " is too large a number: a cell holds numbers from -3.4E+38 to 3.4E+38.";
}

bool StoredAsNoData(std::string_view given, std::string_view stored, std::string_view noData) {
    // Compared as numbers, so "-1" and "-1.00" are the same mark. With the mark -1, a given -5
    // stored as -1 yields true; a given -1 yields false, being the mark itself. A text that is no
    // number yields false.
    const std::optional<double> g = GridNumber(given), s = GridNumber(stored),
                                n = GridNumber(noData);
    return g && s && n && *s == *n && *g < *n;
}

std::string BelowNoDataText(int32_t cells, std::string_view value, const std::string& cell,
                            std::string_view noData) {
    const std::string mark = mivo::Trim(noData) + ", the mark of a missing value: ";
    if (cells == 1)
        return mivo::Trim(value) + " is below " + mark + cell + " is stored as missing.";
    return std::to_string(cells) + " pasted values are below " + mark +
           "their cells are stored as missing.";
}

std::string BelowNoDataAdvice(std::string_view noData) {
    return "Values are 0 or more, and " + mivo::Trim(noData) +
           " marks a missing one: where a value is known, enter it again.";
}

std::string FormatCellText(const std::string& text, const std::string& format) {
    const std::optional<double> v = GridNumber(text);
    if (!v) return text;
    // Narrowed to the Single a cell holds, so the text shows the precision kept: 16777217 is
    // formatted as 16777216.
    return FormatNumber(static_cast<float>(*v), format);
}

std::string CopyText(const std::vector<std::vector<std::string>>& rows) {
    std::string out;
    for (const auto& row : rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c > 0) out += '\t';
            out += row[c];
        }
        // A single copied cell thus reads "5\r\n", which PlanPaste still takes as one value
        // because it allows one line break.
        out += "\r\n";
    }
    return out;
}

namespace {

// A number a cell can hold; a value that is not is noted in the plan.
bool Acceptable(const std::string& v, PastePlan& plan) {
    if (!v.empty() && GridNumber(v).has_value() && !GridNumberTooLarge(v)) return true;
    if (GridNumberTooLarge(v)) plan.tooLarge = mivo::Trim(v);
    return false;
}

// Length of the line break at i (0 when there is none).
size_t BreakAt(std::string_view s, size_t i) {
    if (i >= s.size()) return 0;
    // A carriage return with its line feed is one break of length 2; counted separately, they
    // would make a single copied cell look like a block.
    if (s[i] == '\r') return i + 1 < s.size() && s[i + 1] == '\n' ? 2 : 1;
    return s[i] == '\n' ? 1 : 0;
}

}  // namespace

PastePlan PlanPaste(std::string_view text) {
    PastePlan plan;
    size_t breaks = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t b = BreakAt(text, i);
        if (b > 0) {
            ++breaks;
            // The loop's own increment supplies the last step over the break.
            i += b - 1;
        }
    }
    if (text.find('\t') == std::string_view::npos && breaks <= 1) {
        plan.single = true;
        // With no break the search returns npos, and substr then takes the whole text.
        plan.value = std::string(text.substr(0, text.find_first_of("\r\n")));
        plan.refused = !Acceptable(plan.value, plan);
        plan.stop = {0, 0, plan.value};
        return plan;
    }
    int32_t dRow = 0, dCol = 0;
    size_t i = 0;
    // Ends with the text, so a line break after the last row opens no further row.
    // "1\t2\r\n3\t4\r\n" gives 1 at (0,0), 2 at (0,1), 3 at (1,0) and 4 at (1,1).
    while (i < text.size()) {
        const size_t end = text.find_first_of("\t\r\n", i);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        std::string v(text.substr(i, stop - i));
        if (!Acceptable(v, plan)) {
            plan.refused = true;
            plan.stop = {dRow, dCol, std::move(v)};
            // For "1\tx\r\n3" the plan holds the cell 1 and stops at (0,1) with "x"; the 3 is
            // never looked at.
            return plan;
        }
        plan.cells.push_back({dRow, dCol, std::move(v)});
        if (stop < text.size() && text[stop] == '\t') {
            i = stop + 1;
            ++dCol;
        } else {
            // At the end of the text the break length is 0, so i equals the size and the loop
            // ends.
            i = stop + BreakAt(text, stop);
            ++dRow;
            dCol = 0;
        }
    }
    return plan;
}
