// Column-oriented text files: the import, whose columns the user maps in the
// import wizard, and the tab-separated export. Both are Windows-1252 text.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "CodePage.h"
#include "Convert.h"
#include "ErrorNumbers.h"
#include "StoredText.h"
#include "UserBoxes.h"
#include "clsMIVOData.h"
#include "modColumnFormat.h"
#include "modErrors.h"
#include "modImport.h"
#include "modMIVOGlobals.h"
#include "modPELK.h"
#include "modTextFile.h"

namespace {

const char* kClass = "clsMIVODATA";
const char* kBoxTitle = mivo::kProgramTitle;
const char* kBadColumnCountText = "Bad number of data columns. Please correct and reload file.";
const char* kBadDataText = "Invalid or missing data. Please correct and reload file.";
const char* kEmptyFileText = "The file is empty.";
const char* kNoHeadingText =
    "The file ends after its first line: the first line describes the data, the second names "
    "the columns, and one line per period follows.";
const char* kNoColumnsText = "The second line names no columns.";
const char* kNoDataLinesText =
    "The file has no data lines: one line per period must follow the line of column names.";
const char* kNoTimingColumnText = "No column of the file was chosen for the periods.";
const char* kPeriodsRuleText = "the time column must run in steps of one, one line per period.";
const char* kNumericHeadingsText =
    "The second line holds only numbers: the first line was taken as the description and the "
    "second as the column headings. A file with no description line needs one added at the top.";
// The first data line is line 3 of the file.
constexpr size_t kFirstDataLine = 3;
// The longest line a data file can need: a column for the periods and one
// for each of a set's columns, each value with the blanks around it in at
// most kMaxFieldBytes. A Single is written in 13 characters at most
// ("-1.175494E-38"); 256 bytes leave room for digits typed beyond a
// Single's, aligning blanks and headings in UTF-8. A longer line belongs to
// no data file, and reading stops there rather than holding a file without
// line breaks in memory.
constexpr size_t kMaxFileColumns = 1 + NumDataColumns;
constexpr size_t kMaxFieldBytes = 256;
constexpr size_t kMaxLineBytes = kMaxFileColumns * kMaxFieldBytes;
constexpr char kEndOfLine[] = "\r\n";
constexpr char kTab = '\t';
// A file error that retrying cannot cure must not keep the box coming back.
constexpr int kMaxRetries = 3;

// A token the import can store: a plain decimal number within the range of
// a Single ("inf", "nan", hex and locale forms are not numbers).
bool IsSingle(const std::string& token) {
    const std::optional<double> v = mivo::ParseNumber(token);
    return v && std::fabs(*v) <= static_cast<double>(std::numeric_limits<float>::max());
}

std::string DescriptionCutNote(const std::string& kept) {
    return "The first line is longer than the " + std::to_string(DSDescLength) +
           " characters a data set keeps as its description: it is cut to \"" + kept + "\".";
}

std::string MoreLinesNote() {
    const std::string periods = std::to_string(MaxPeriods);
    return "The file goes on after line " + std::to_string(MaxPeriods + kFirstDataLine - 1) +
           ": only its first " + periods +
           " data lines are shown and imported, as a data set holds at most " + periods +
           " periods.";
}

// Whether a line with anything on it follows; blank lines at the end of a
// file are no data, and a line too long to read is something.
bool GoesOn(TextLines& lines) {
    try {
        while (const std::optional<std::string> text = lines.Next()) {
            std::vector<std::string> tokens;
            ParseLine(*text, tokens);
            if (!tokens.empty()) return true;
        }
    } catch (const TextLines::LineTooLong&) {
        return true;
    }
    return false;
}

std::string LineTooLongText(const TextLines::LineTooLong& e) {
    return "Line " + std::to_string(e.line) + " runs past " + std::to_string(e.maxLineBytes) +
           " bytes without a line break. A line of a data file holds at most " +
           std::to_string(kMaxFileColumns) + " values, the period and a set's " +
           std::to_string(NumDataColumns) + " columns, of at most " +
           std::to_string(kMaxFieldBytes) +
           " bytes each: this is not a text file of columns with one line per period.";
}

// The next line of the file; a line too long for a data file ends the
// import with ERR_BAD_DATA.
std::optional<std::string> NextLine(TextLines& lines) {
    try {
        return lines.Next();
    } catch (const TextLines::LineTooLong& e) {
        mivo::Raise(ERR_BAD_DATA, kClass, LineTooLongText(e));
    }
}

// Every heading is a number: the file's first line was most likely its
// heading line, and its first data line was taken for the headings.
bool AllNumbers(const std::vector<std::string>& tokens) {
    return std::all_of(tokens.begin(), tokens.end(),
                       [](const std::string& t) { return mivo::ParseNumber(t).has_value(); });
}

std::string Counted(size_t n, const char* noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// The periods of the time column must be the first period, then each one
// more, one line per period: a repeated, swapped or skipped period would put
// values under the wrong periods. Raises ERR_BAD_DATA naming the first line
// that breaks the rule.
void CheckPeriods(const std::vector<std::string>& times, int32_t first, int32_t periods) {
    for (size_t r = 0; r < times.size(); ++r) {
        const int64_t expected = static_cast<int64_t>(first) + static_cast<int64_t>(r);
        const std::string line = "Line " + std::to_string(r + kFirstDataLine);
        if (r >= static_cast<size_t>(periods))
            mivo::Raise(ERR_BAD_DATA, kClass,
                        line + " holds the period " + times[r] + " after the last period " +
                            std::to_string(first + periods - 1) + ": " + kPeriodsRuleText);
        if (mivo::CDbl(times[r]) != static_cast<double>(expected))
            mivo::Raise(ERR_BAD_DATA, kClass,
                        line + " holds the period " + times[r] + " where " +
                            std::to_string(expected) + " should be: " + kPeriodsRuleText);
    }
    if (times.size() < static_cast<size_t>(periods))
        mivo::Raise(ERR_BAD_DATA, kClass,
                    "The file ends at line " + std::to_string(times.size() + kFirstDataLine - 1) +
                        " before the last period " + std::to_string(first + periods - 1) + ": " +
                        kPeriodsRuleText);
}

enum class StatementOutcome { Done, Skipped, Abandoned };

// Runs one file statement of the export under the file-error box. An error
// the box cannot handle is raised again.
template <typename Statement>
StatementOutcome RunStatement(Statement statement) {
    for (int retries = 0;;) {
        try {
            statement();
            return StatementOutcome::Done;
        } catch (...) {
            const mivo::AppError e = mivo::CurrentError();
            switch (HandleFileError(e)) {
                case FileErrorRetry:
                    if (++retries > kMaxRetries) return StatementOutcome::Abandoned;
                    continue;
                case FileErrorSkip:
                    return StatementOutcome::Skipped;
                case FileErrorAbandon:
                    return StatementOutcome::Abandoned;
                default:
                    throw e;
            }
        }
    }
}

void CloseQuietly(mivo::BinaryFile& f) {
    try {
        f.Close();
    } catch (...) {  // the operation has failed already
    }
}

}  // namespace

void clsMIVOData::ImportASCIIFile(const std::string& sPath) {
    // A file that fails half way leaves nothing of itself behind.
    const Data before = d_;
    mivo::BinaryFile f;
    OpenForImport(f, sPath);
    try {
        int64_t left = f.Length();
        TextLines lines(
            [&f, &left](size_t n) {
                const auto count =
                    static_cast<int32_t>(std::min<int64_t>(left, static_cast<int64_t>(n)));
                left -= count;
                return count > 0 ? f.GetBytes(count) : std::string();
            },
            kMaxLineBytes);
        mivo::TextImportRequest request;

        const std::optional<std::string> title = NextLine(lines);
        if (!title) mivo::Raise(ERR_BAD_DATA, kClass, kEmptyFileText);
        const std::string desc = mivo::Trim(*title);
        const std::string cut = mivo::Trim(KeptDescription(desc));
        const StoredText stored = AsStored(cut);
        d_.dsDesc = stored.kept;
        if (cut.size() < desc.size()) request.notes.push_back(DescriptionCutNote(d_.dsDesc));
        if (stored.changed)
            request.notes.push_back(UnstorableText(kStoredDescription, cut, stored));
        d_.dsFName = sPath;
        d_.isDirty = true;

        const std::optional<std::string> headingLine = NextLine(lines);
        if (!headingLine) mivo::Raise(ERR_BAD_DATA, kClass, kNoHeadingText);
        std::vector<std::string>& headings = request.headings;
        ParseLine(*headingLine, headings);
        const size_t n = headings.size();
        if (n == 0) mivo::Raise(ERR_BAD_DATA, kClass, kNoColumnsText);
        if (AllNumbers(headings)) request.notes.push_back(kNumericHeadingsText);
        std::vector<std::vector<std::string>>& columns = request.columns;
        columns.resize(n);
        // Only what a data set can hold is read: the lines after it are
        // neither checked nor kept.
        size_t rows = 0;
        for (; rows < static_cast<size_t>(MaxPeriods); ++rows) {
            const std::optional<std::string> text = NextLine(lines);
            if (!text) break;
            const size_t line = rows + kFirstDataLine;
            std::vector<std::string> tokens;
            ParseLine(mivo::Trim(*text), tokens);
            if (tokens.size() != n)
                mivo::Raise(ERR_BAD_COLUMN_COUNT, kClass,
                            std::string(kBadColumnCountText) + " Line " + std::to_string(line) +
                                " holds " + Counted(tokens.size(), "value") +
                                "; the second line names " + Counted(n, "column") + ".");
            for (const std::string& token : tokens)
                if (!IsSingle(token))
                    mivo::Raise(ERR_BAD_DATA, kClass,
                                std::string(kBadDataText) + " Line " + std::to_string(line) +
                                    ": \"" + token + "\" is not a number.");
            for (size_t i = 0; i < n; ++i) columns[i].push_back(std::move(tokens[i]));
        }
        if (rows == 0) mivo::Raise(ERR_BAD_DATA, kClass, kNoDataLinesText);
        if (rows == static_cast<size_t>(MaxPeriods) && GoesOn(lines))
            request.notes.push_back(MoreLinesNote());
        f.Close();

        const std::optional<mivo::TextImportAnswer> answer =
            mivo::Services::TextImport().Run(request);
        if (!answer)
            mivo::Raise(ERR_USER_CANCELLED, std::string(kClass) + "_IMportASCIIFile",
                        "User Cancelled.");

        // Everything is checked before anything is stored.
        const int32_t timeInts = CheckedTimeInts(answer->minTimeP, answer->maxTimeP);
        auto columnOf = [&answer](size_t i) {
            return i < answer->userColRef.size() ? answer->userColRef[i] : 0;
        };
        for (size_t i = 0; i < n; ++i) {
            const int32_t c = columnOf(i);
            if (c == 0) continue;
            if (c < 1 || c > NumDataColumns)
                mivo::Raise(mivo::rt::SubscriptOutOfRange, kClass, "No such data column");
        }
        const int32_t timing = answer->timingColumn;
        if (timing < 0 || static_cast<size_t>(timing) >= n)
            mivo::Raise(ERR_BAD_DATA, kClass, kNoTimingColumnText);
        CheckPeriods(columns[static_cast<size_t>(timing)], answer->minTimeP, timeInts);

        d_.minTimeP = answer->minTimeP;
        d_.maxTimeP = answer->maxTimeP;
        d_.timeInts = d_.naPoints = timeInts;
        d_.ndPoints = timeInts + 1;
        for (size_t i = 0; i < n; ++i) {
            const int32_t c = columnOf(i);
            if (c == 0) continue;
            d_.colPresent(c) = true;
            d_.colFormat(c) = PadString(FormatForTypedValues(columns[i]), ColFormatLength);
            for (int32_t t = 1; t <= timeInts; ++t)
                d_.cells(c, t) = mivo::CSng(mivo::CDbl(columns[i][static_cast<size_t>(t - 1)]));
        }
        for (int32_t t = 1; t <= timeInts; ++t) {
            d_.included(t) = true;
            d_.toggledIn(t) = true;
        }
        const FlagArray typed = d_.colPresent;
        DoColumnConversions();
        // Columns the conversions worked out were typed by no one; a typed
        // column they overwrote shows its new values as they are.
        for (int32_t c = 1; c <= NumDataColumns; ++c)
            if (d_.colPresent(c))
                d_.colFormat(c) = typed(c) ? FormatShowingColumn(c, mivo::Trim(d_.colFormat(c)))
                                           : PadString(kGeneralColumnFormat, ColFormatLength);
    } catch (...) {
        const mivo::AppError e = mivo::CurrentError();
        CloseQuietly(f);
        d_ = before;
        const int32_t number = e.Number();
        if (number == ERR_BAD_COLUMN_COUNT || number == ERR_BAD_DATA ||
            number == ERR_INVALID_TIME_INTERVAL)
            err_.ShowMessage(ResText(1311) + e.Description(), mivo::vbExclamation,
                             std::string(kBoxTitle));
        else if (number != ERR_USER_CANCELLED)
            err_.ShowMessage(ResText(1311), mivo::vbExclamation, std::string(kBoxTitle));
        mivo::Raise(ERR_GENERAL, kClass, kImportFailedText);
    }
}

void clsMIVOData::ExportToASCIIFile(const std::string& strFName) {
    mivo::BinaryFile f;
    try {
        std::string text = d_.dsDesc + kEndOfLine;
        text += gTimeText + kTab;
        for (int32_t c = 1; c <= NumDataColumns; ++c)
            if (d_.colPresent(c)) text += gColShortNames(c) + kTab;
        text += kEndOfLine;
        for (int32_t t = 1; t <= d_.timeInts; ++t) {
            text += PrintedNumber(d_.minTimeP + t - 1) + kTab;
            for (int32_t c = 1; c <= NumDataColumns; ++c)
                if (d_.colPresent(c)) text += PrintedNumber(d_.cells(c, t)) + kTab;
            text += kEndOfLine;
        }
        const std::string bytes = mivo::Utf8ToCp1252(text);

        const auto open = [&] {
            f.Open(strFName, mivo::BinaryFile::Mode::ReadWrite);
            // The export replaces what the file held.
            std::error_code ec;
            std::filesystem::resize_file(strFName, 0, ec);
            if (ec) mivo::Raise(mivo::rt::PathFileAccessError, kClass);
        };
        const auto write = [&] { f.PutBytes(bytes); };
        const auto close = [&] { f.Close(); };
        const std::function<void()> statements[] = {open, write, close};
        bool complete = true;
        for (const auto& statement : statements) {
            switch (RunStatement(statement)) {
                case StatementOutcome::Done:
                    break;
                case StatementOutcome::Skipped:
                    complete = false;
                    break;
                case StatementOutcome::Abandoned:
                    CloseQuietly(f);
                    return;
            }
        }
        // Only a file written whole is reported as exported.
        if (complete)
            mivo::Services::MessageBox().Show(ResText(1312) + strFName, mivo::vbInformation,
                                              kBoxTitle, "", 0);
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        const mivo::AppError raised = e;
        CloseQuietly(f);
        err_.HandleError(e, std::string(kClass) + "_ExporttoAsciiFile", true, true);
        throw raised;
    }
}
