/*
 * Turns error numbers and refused input into text for the user, and file errors into a decision on
 * how to go on. HandleFileError finds the message, shows the box and maps the button with
 * FileErrorActionOf; ConfirmFileAction calls it in a loop around its file look-up. On the text
 * side, WithCause joins a headline to what FailureCause finds, and TypedValueText falls back on
 * NotANumberText. The three global messages are empty until InitErrorMessages has run.
 */
#include "modErrors.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <limits>

#include "Checked.h"
#include "Convert.h"
#include "ErrorNumbers.h"
#include "PELK_Error.h"
#include "UserBoxes.h"

std::string gPrinterErrorText;
std::string gColumnTooLargeText;
std::string gLogFailedText;

namespace {

constexpr int kMaxRetries = 3;  // a look-up that keeps failing ends as abandon

constexpr char kDefaultMessage[] =
    "Default Error Message: An internal unidentified error has occured.";

struct FileErrorText {
    int32_t number;
    const char* message;
    int32_t style;
};

constexpr int32_t kOKCancel = mivo::vbExclamation + mivo::vbOKCancel;        // 49
constexpr int32_t kRetryCancel = mivo::vbExclamation + mivo::vbRetryCancel;  // 53
constexpr int32_t kYesNoCancel = mivo::vbExclamation + mivo::vbYesNoCancel;  // 51

// The style limits the possible answers: a Retry/Cancel row can only lead to retry or abandon,
// while Yes or No in the disk-full row comes back as FileErrorNotHandled. Numbers must stay
// unique, since the first match wins.
constexpr FileErrorText kFileErrors[] = {
    {52, "That file number or name is illegal", kOKCancel},
    {54, "Can't open your file for that type of access", kRetryCancel},
    {55, "This file is already open.", kRetryCancel},
    {57, "Internal disk error.", kRetryCancel},
    {61, "Disk is full. Continue?", kYesNoCancel},
    {62,
     "This file has a nonstandard end-of-file marker, or an attempt was made to read beyond the "
     "end-of-file marker.",
     kRetryCancel},
    {64, "That filename is illegal.", kOKCancel},
    {68, "That device appears unavailable.", kRetryCancel},
    {71, "Insert a disk in the drive and make sure door is closed", kRetryCancel},
    {75, "That path or filename cannot be accessed.", kRetryCancel},
    {76, "That path doesn't exist.", kRetryCancel},
};

const PELK_Error& Reporter() {
    static const PELK_Error reporter;
    return reporter;
}

// The classic file-error number for a failed look-up.
int32_t LookUpErrorNumber(int err) {
    switch (err) {
        case ENAMETOOLONG:
            return mivo::rt::BadFileName;
        case EIO:
            return mivo::rt::DeviceIOError;
        // Anything not listed, such as EACCES from a folder that may not be searched, counts as a
        // path access error.
        default:
            return mivo::rt::PathFileAccessError;
    }
}

// True when fileName names a plain, visible file. Missing names, folders,
// devices and names starting with "." are not found; other failures raise.
bool FindPlainFile(const std::string& fileName) {
    // stat reads the name as a C string and would stop at an embedded null, checking a shorter
    // name than the one given.
    if (fileName.find('\0') != std::string::npos)
        mivo::Raise(mivo::rt::BadFileNameOrNumber, "ConfirmFileAction");
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is the base. A
    // name ending in a slash has an empty base and is not found.
    const std::string base = fileName.substr(fileName.rfind('/') + 1);
    if (base.empty() || base.front() == '.') return false;
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0) {
        // ENOTDIR means that a part of the path taken for a folder is something else, so the file
        // cannot exist either.
        if (errno == ENOENT || errno == ENOTDIR) return false;
        mivo::Raise(LookUpErrorNumber(errno), "ConfirmFileAction");
    }
    // stat follows symbolic links, so a link to a plain file passes.
    return S_ISREG(st.st_mode);
}

}  // namespace

void InitErrorMessages() {
    static bool done = false;
    if (done) return;
    gPrinterErrorText = "Unable to Print. Check Printer is set up correctly.";
    gColumnTooLargeText =
        "A single data column is too large to print. Alter column formats and retry.";
    gLogFailedText = "Log Failed.";
    done = true;
}

FileErrorAction FileErrorActionOf(int16_t button) {
    switch (button) {
        case mivo::vbOK:
        case mivo::vbRetry:
            return FileErrorRetry;
        case mivo::vbIgnore:
            return FileErrorSkip;
        case mivo::vbCancel:
        case mivo::vbAbort:
            return FileErrorAbandon;
        default:
            return FileErrorNotHandled;
    }
}

FileErrorAction HandleFileError(const mivo::AppError& err) {
    for (const FileErrorText& e : kFileErrors)
        if (e.number == err.Number())
            return FileErrorActionOf(
                Reporter().ShowMessage(e.message, e.style, mivo::kProgramTitle));
    // The button is ignored here: an unlisted number is left to the caller whatever the user
    // presses.
    Reporter().ShowMessage(kDefaultMessage, mivo::vbExclamation, mivo::kProgramTitle);
    return FileErrorNotHandled;
}

bool ConfirmFileAction(const std::string& fileName, int16_t mode) {
    if (mode != 2) return true;
    bool exists = false;
    // A break inside the switch leaves only the switch; the break after it ends the loop, and
    // continue starts another look-up.
    for (int retries = 0;;) {
        try {
            exists = FindPlainFile(fileName);
            break;
        } catch (...) {
            const mivo::AppError e = mivo::CurrentError();
            switch (HandleFileError(e)) {
                case FileErrorRetry:
                    // Three Retry answers give up to four look-ups in all; the fourth Retry makes
                    // the count 4 and returns false.
                    if (++retries > kMaxRetries) return false;
                    continue;
                case FileErrorSkip:
                    // Treated as found, so that the message about a missing file is not shown
                    // after the error box.
                    exists = true;
                    break;
                case FileErrorAbandon:
                    return false;
                default:
                    // Raised from within the handler, this leaves the function and does not come
                    // back to the catch above.
                    mivo::Raise(ERR_GENERAL, "ConfirmFileAction");
            }
            break;
        }
    }
    if (!exists) {
        mivo::Services::MessageBox().Show(
            "The file " + fileName + " doesn't exist.\r\n\r\nPlease select another file. ",
            mivo::vbOKOnly, mivo::kProgramTitle, "", 0);
        return false;
    }
    return true;
}

std::string FailureCause(const mivo::AppError& e) {
    switch (e.Number()) {
        case mivo::rt::Overflow:
            return "a value grew beyond the range of numbers the program computes with.";
        case mivo::rt::DivisionByZero:
            return "a value had to be divided by zero.";
        case mivo::rt::OutOfMemory:
            return "the computer ran out of memory.";
        case ERR_UNEXPECTED:
            return "the model could not compute with these values.";
        case ERR_CONTOURS_FAILED:
            return "no point of the grid could be evaluated: at each one the stock died out under "
                   "the catches, or a parameter left the range the model allows.";
        default:
            break;
    }
    // Tested before the general rule below, which drops a run-time error that has no source or
    // only its classic text.
    if (mivo::IsDomainFault(e))
        return "the logarithm of zero or of a negative number, or the square root of a negative "
               "number, was needed.";
    // A run-time number raised without a source of its own (a checked index,
    // an exception of the C++ library) or with its classic text is a fault
    // of the program, which a user cannot act on; the other descriptions are
    // written for the user.
    const std::string& d = e.Description();
    const bool runtime = e.AppNumber() < 0;
    if (d.empty() || (runtime && (e.Source().empty() || d == mivo::RuntimeErrorText(e.Number()))))
        return {};
    // d is not empty here, so back() is valid. The added full stop keeps the promise that each
    // clause ends in one.
    return d.back() == '.' ? d : d + ".";
}

std::string AsSentence(std::string clause) {
    // Only plain a to z change, whatever the locale; a digit, a quote or the first byte of an
    // accented letter stays as it is.
    if (!clause.empty() && clause[0] >= 'a' && clause[0] <= 'z') clause[0] -= 'a' - 'A';
    return clause;
}

std::string WithCause(const std::string& headline, const mivo::AppError& e) {
    // The comparison below is exact, full stop included: a description "Minimisation Failed" gains
    // its stop in FailureCause and so equals the headline "Minimisation Failed."
    const std::string cause = AsSentence(FailureCause(e));
    // An error whose own text says what went wrong is not said twice.
    return cause.empty() || cause == headline ? headline : headline + "\r\n" + cause;
}

std::string WithReason(const std::string& text, const std::string& reason) {
    const size_t end = text.find_last_not_of(' ');
    // A text that is empty or all blanks keeps nothing, and the result starts with the paragraph
    // break.
    return text.substr(0, end == std::string::npos ? 0 : end + 1) + "\r\r" + reason;
}

std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        // For three items, i = 1 adds a comma and i = 2, the last, adds " and ".
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

std::string NotANumberText(const std::string& typed) {
    // Only a text of no characters counts as empty; one of blanks is quoted as not a number.
    return typed.empty() ? "The box is empty." : "\"" + typed + "\" is not a number.";
}

std::string TypedValueText(const std::string& typed) {
    const std::optional<double> v = mivo::ParseNumber(typed);
    // Checked ahead of the test for a missing value, so that a number beyond a double is reported
    // by its size and not as text that is no number.
    const mivo::BeyondDouble beyond = mivo::NumberBeyondDouble(typed);
    if (beyond == mivo::BeyondDouble::TooLarge ||
        (v && std::fabs(*v) > std::numeric_limits<float>::max()))
        return typed + " is too large a number.";
    if (beyond == mivo::BeyondDouble::TooSmall) return typed + " is too small a number.";
    if (!v) return NotANumberText(typed);
    // A double can hold "1e-50", but the smallest Single is about 1.4E-45, so it would be stored
    // as 0. A typed 0 is excluded because nothing is lost there.
    if (*v != 0.0 && std::fabs(*v) < std::numeric_limits<float>::denorm_min())
        return typed + " is too small a number: it is kept as 0.";
    return "You typed " + typed + ".";
}

std::string RangeRuleText(const std::string& name, const std::string& lo, const std::string& hi) {
    return name + " runs from " + lo + " to " + hi +
           ": each range's high bound must be greater than its low bound.";
}
