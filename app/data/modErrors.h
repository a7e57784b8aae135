#pragma once
// Three fixed messages, the box that explains a file error and asks how to
// go on, and the check that a file to be opened exists.
#include <cstdint>
#include <string>
#include <vector>

#include "AppError.h"

// The answer of the file-error box.
enum FileErrorAction : int16_t {
    FileErrorRetry = 0,       // repeat the statement that failed
    FileErrorSkip = 1,        // go on with the next statement
    FileErrorAbandon = 2,     // leave the operation
    FileErrorNotHandled = 3,  // the caller raises or reports the error
};

// Why a fit, a bootstrap run or a contour grid stopped, in the user's
// terms, from the first error of the failure (mivo::RootCause), not the
// general one a model raised in its place: a clause that ends in a full
// stop ("a value had to be divided by zero."), or "" where the error says
// nothing a user could act on (a fault of the program, an exception of the
// C++ library).
std::string FailureCause(const mivo::AppError& e);

// A headline the program has always shown ("Unexpected Error.",
// "Minimisation Failed.") with a line after it saying what went wrong, from
// FailureCause; the headline alone where that is unknown.
std::string WithCause(const std::string& headline, const mivo::AppError& e);

// The text, its first letter a capital: a clause as a sentence of its own.
std::string AsSentence(std::string clause);

// A message: the fixed text first (its trailing blanks dropped), then the
// reason in the user's terms in a paragraph of its own.
std::string WithReason(const std::string& text, const std::string& reason);

// Items as a message lists them: "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items);

// Why a range from lo to hi of the named parameter is none, in the user's
// terms.
std::string RangeRuleText(const std::string& name, const std::string& lo, const std::string& hi);

// How a typed text that is not a number is named in a reason.
std::string NotANumberText(const std::string& typed);

// What a box's refused text is, said before the box's rule: not a number, a
// number beyond what a box can hold (a Single), or "You typed ...".
std::string TypedValueText(const std::string& typed);

extern std::string gPrinterErrorText;
extern std::string gColumnTooLargeText;
extern std::string gLogFailedText;

// Sets the three messages; only the first call does anything.
void InitErrorMessages();

// Explains err (a classic file-error number) in a box with the program's title
// and maps the button pressed to an action; any other number gets the
// default message and FileErrorNotHandled. The error is neither logged nor
// cleared.
FileErrorAction HandleFileError(const mivo::AppError& err);

// The action for a button of the file-error box (OK and Retry retry, Ignore
// skips, Cancel and Abort abandon, Yes and No are not handled here).
FileErrorAction FileErrorActionOf(int16_t button);

// True when the operation on fileName may go ahead. With mode 2 the file
// must exist as a plain file: a missing file, a folder or a hidden file
// (name starting with ".") shows "The file ... doesn't exist." and gives
// False. Other modes check nothing. A failing look-up goes to
// HandleFileError; Retry is honoured three times, then counts as abandon.
bool ConfirmFileAction(const std::string& fileName, int16_t mode);
