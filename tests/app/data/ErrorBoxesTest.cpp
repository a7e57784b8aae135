// Raising errors from texts and system codes, the file-error box and its
// answers, the check that a file to be opened exists, and the general box.
#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AppError.h"
#include "Checked.h"
#include "ErrorLogging.h"
#include "ErrorNumbers.h"
#include "MErrors.h"
#include "PELK_Error.h"
#include "ScriptedServices.h"
#include "modERR_M2K.h"
#include "modErrors.h"
#include "modMIVOGlobals.h"

namespace fs = std::filesystem;

namespace {

// The program name as the C library saw it at start-up, independently of
// the link the raising routines read.
std::string ProgramName() {
    // glibc sets this from argv[0] with the folder part removed.
    return program_invocation_short_name;
}

// Expects at most 40 characters: for a longer text the unsigned subtraction would wrap and the
// string constructor would throw.
std::string Pad40(const std::string& s) {
    return s + std::string(40 - s.size(), ' ');
}

// Runs a step and returns the error it raised, so that number, source and description can be
// checked together. Number 0 means nothing was raised; exceptions of other types pass through and
// fail the test.
template <typename F>
mivo::AppError Raised(F f) {
    try {
        f();
    } catch (const mivo::AppError& e) {
        return e;
    }
    return mivo::AppError(0, "", "no error");
}

TEST(ErrRaise, UpTo1000IsTheRunTimeErrorFromTheProgram) {
    // 1000 is the last number treated as a run-time error, so it is tested as the boundary.
    for (int32_t n : {9, 1000}) {
        const mivo::AppError e = Raised([n] { ErrRaise(n); });
        EXPECT_EQ(e.Number(), n);
        EXPECT_EQ(e.Source(), ProgramName() + ".VBError");
        EXPECT_EQ(e.Description(), mivo::RuntimeErrorText(n));
    }
}

TEST(ErrRaise, Above1000TakesSourceAndDescriptionFromTheStringTable) {
    // 1857 is in the table, and so is 1850, its group's heading.
    const mivo::AppError e = Raised([] { ErrRaise(1857); });
    EXPECT_EQ(e.Number(), 1857);
    // The source names the error's group through the heading text 1850, while the description is
    // the text of 1857 itself.
    EXPECT_EQ(e.Source(), ProgramName() + "." + ResText(1850));
    EXPECT_EQ(e.Description(), ResText(1857));
}

TEST(ErrRaise, MissingTextRaisesTheLookUpErrorInstead) {
    // 1350 and 13000 have no text; 1301 has, but not its heading 1300.
    for (int32_t n : {1357, 1301, 13001})
        EXPECT_EQ(Raised([n] { ErrRaise(n); }).Number(), RESOURCE_NOT_FOUND) << n;
}

TEST(ApiRaise, RaisesTheSystemCodeAboveTheApiBase) {
    const mivo::AppError e = Raised([] { ApiRaise(5); });
    // vbObjectError is 0x80040000 and 29005 is 0x714D; the last 5 is the system code on top of the
    // base. The cast gives the negative 32-bit number that AppError holds.
    EXPECT_EQ(e.Number(), static_cast<int32_t>(0x8004714Du));  // vbObjectError + 29005
    EXPECT_EQ(e.Source(), ProgramName() + ".Windows");
    EXPECT_EQ(e.Description(), std::string(::strerror(5)));

    // The base is already negative, so adding the lowest int32_t would pass the 32-bit range. It
    // has to raise Overflow and not wrap to an unrelated number.
    EXPECT_EQ(Raised([] { ApiRaise(INT32_MIN); }).Number(), mivo::rt::Overflow);
}

TEST(ApiRaiseIf, RaisesOnlyANonZeroCode) {
    EXPECT_NO_THROW(ApiRaiseIf(0));
    EXPECT_EQ(Raised([] { ApiRaiseIf(ENOENT); }).Number(), ERR_API_BASE + ENOENT);
}

TEST(ApiErrorText, SystemTextOrNothing) {
    EXPECT_EQ(ApiErrorText(ENOENT), std::string(::strerror(ENOENT)));
    // glibc's strerror would answer "Unknown error 99999", so the empty result shows that codes
    // without a real text are told apart.
    EXPECT_EQ(ApiErrorText(99999), "");
}

TEST(InitErrorMessages, SetsTheThreeTexts) {
    // The texts are globals filled by this call, so it comes before they are read.
    InitErrorMessages();
    EXPECT_EQ(gPrinterErrorText, "Unable to Print. Check Printer is set up correctly.");
    EXPECT_EQ(gColumnTooLargeText,
              "A single data column is too large to print. Alter column formats and retry.");
    EXPECT_EQ(gLogFailedText, "Log Failed.");
}

TEST(HandleFileError, MessageAndButtonsForEachFileError) {
    struct Case {
        int32_t number;
        const char* message;
        // The icon plus the buttons: 48 is the exclamation mark, to which 1 adds OK and Cancel, 3
        // adds Yes, No and Cancel, and 5 adds Retry and Cancel. So 53 is 48 + 5, and 48 alone
        // offers only OK.
        int32_t style;
    };
    const Case cases[] = {
        {52, "That file number or name is illegal", 49},
        {54, "Can't open your file for that type of access", 53},
        {55, "This file is already open.", 53},
        {57, "Internal disk error.", 53},
        {61, "Disk is full. Continue?", 51},
        {62,
         "This file has a nonstandard end-of-file marker, or an attempt was made to read beyond "
         "the end-of-file marker.",
         53},
        {64, "That filename is illegal.", 49},
        {68, "That device appears unavailable.", 53},
        {71, "Insert a disk in the drive and make sure door is closed", 53},
        {75, "That path or filename cannot be accessed.", 53},
        {76, "That path doesn't exist.", 53},
        {53, "Default Error Message: An internal unidentified error has occured.", 48},
        {ERR_GENERAL, "Default Error Message: An internal unidentified error has occured.", 48},
    };
    for (const Case& c : cases) {
        // New services for each row, so the count of one box below belongs to that row.
        mivo::ScriptedServices s;
        HandleFileError(mivo::AppError(c.number, "src"));
        ASSERT_EQ(s.messages.size(), 1u) << c.number;
        // The box shows its text wrapped, so the expected message goes through the same wrapping
        // before it is compared.
        EXPECT_EQ(s.messages[0].text, PELK_Error::WrapPrompt(c.message)) << c.number;
        EXPECT_EQ(s.messages[0].style, c.style) << c.number;
        EXPECT_EQ(s.messages[0].title, Pad40(mivo::kProgramTitle)) << c.number;
    }
}

TEST(HandleFileError, ButtonPressedGivesTheAction) {
    struct Case {
        int32_t number;
        int16_t button;
        FileErrorAction expected;
    };
    // What a button means can depend on the error: Retry gives a retry for 54 but is not handled
    // for 53. OK on 52 means retry, since that box offers only OK and Cancel.
    const Case cases[] = {
        {61, mivo::vbYes, FileErrorNotHandled},   {61, mivo::vbNo, FileErrorNotHandled},
        {61, mivo::vbCancel, FileErrorAbandon},   {54, mivo::vbRetry, FileErrorRetry},
        {54, mivo::vbCancel, FileErrorAbandon},   {52, mivo::vbOK, FileErrorRetry},
        {75, mivo::vbAbort, FileErrorAbandon},    {75, mivo::vbIgnore, FileErrorSkip},
        {53, mivo::vbOK, FileErrorNotHandled},  // not a file error of the table
        {53, mivo::vbRetry, FileErrorNotHandled},
    };
    for (const Case& c : cases) {
        mivo::ScriptedServices s;
        // The scripted answer need not be a button the box offers. Abort and Ignore for 75 test
        // the mapping of answers, though its box shows Retry and Cancel.
        s.messageAnswers = {c.button};
        mivo::AppError e(c.number, "src");
        EXPECT_EQ(HandleFileError(e), c.expected) << c.number << "/" << c.button;
        EXPECT_EQ(e.Number(), c.number);  // not cleared
    }
}

// Gives each test its own temporary folder, with the error log in a subfolder, so that LogText
// sees only what this test logged.
class FolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "mivo_errors_XXXXXX").string();
        // mkdtemp replaces the six X characters in place, which is why the path is built in a
        // string that can be changed and dir_ is set only afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fs::create_directory(dir_ / "log");
        // Has to precede the code under test, or its entries would go to another folder and
        // LogText would miss them.
        ErrorLogging::SetLogFolder(dir_ / "log");
    }
    void TearDown() override {
        // The overload with an error code keeps a failed removal from throwing out of the
        // clean-up.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Write(const std::string& name) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is returned.
        std::ofstream(dir_ / name) << "x";
        return (dir_ / name).string();
    }
    std::string LogText() const {
        std::string all;
        // Joins all files in the log folder, whose names the tests need not know. The order of the
        // files is unspecified, so tests search for pieces of text.
        for (const auto& f : fs::directory_iterator(dir_ / "log")) {
            std::ifstream in(f.path(), std::ios::binary);
            all += std::string(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }

    mivo::ScriptedServices services_;
    fs::path dir_;
};

std::string MissingMessage(const std::string& name) {
    return "The file " + name + " doesn't exist.\r\n\r\nPlease select another file. ";
}

using ConfirmFileActionTest = FolderTest;

TEST_F(ConfirmFileActionTest, ExistingFileGoesAheadSilently) {
    EXPECT_TRUE(ConfirmFileAction(Write("a.mv3"), 2));
    EXPECT_TRUE(services_.messages.empty());
}

TEST_F(ConfirmFileActionTest, MissingHiddenOrFolderIsReportedAsMissing) {
    // The folder has the extension of a data file, so only its being a folder can make it count as
    // missing.
    fs::create_directory(dir_ / "folder.mv3");
    // The hidden file does exist, yet it is reported as missing like the others. The path through
    // "nofolder" checks that an absent parent folder is an ordinary miss and not a failed look-up.
    const std::string names[] = {
        (dir_ / "missing.mv3").string(), Write(".hidden.mv3"),
        (dir_ / "folder.mv3").string(),  (dir_ / "nofolder" / "a.mv3").string(),
        "relative-missing.mv3",  // named as asked, not made absolute
    };
    for (const std::string& name : names) {
        // The services are shared by the whole test, so the boxes of the previous name are removed
        // before counting.
        services_.messages.clear();
        EXPECT_FALSE(ConfirmFileAction(name, 2)) << name;
        ASSERT_EQ(services_.messages.size(), 1u) << name;
        EXPECT_EQ(services_.messages[0].text, MissingMessage(name));
        EXPECT_EQ(services_.messages[0].style, mivo::vbOKOnly);
        EXPECT_EQ(services_.messages[0].title, mivo::kProgramTitle);
    }
}

TEST_F(ConfirmFileActionTest, OtherModesCheckNothing) {
    // The file is absent, so true without a box shows that mode 1 does not look for it.
    EXPECT_TRUE(ConfirmFileAction((dir_ / "missing.mv3").string(), 1));
    EXPECT_TRUE(services_.messages.empty());
}

TEST_F(ConfirmFileActionTest, RetryingALookUpThatKeepsFailingEndsAsAbandon) {
    // A name too long for the system fails on every look-up; its box offers
    // OK (retry) and Cancel, and an unanswered box presses OK.
    const std::string name = (dir_ / (std::string(300, 'n') + ".mv3")).string();
    EXPECT_FALSE(ConfirmFileAction(name, 2));
    ASSERT_EQ(services_.messages.size(), 4u);  // the first try and three retries
    for (const auto& m : services_.messages)
        EXPECT_EQ(m.text, PELK_Error::WrapPrompt("That filename is illegal."));
}

TEST_F(ConfirmFileActionTest, AnswersToAFailedLookUp) {
    const std::string name = (dir_ / (std::string(300, 'n') + ".mv3")).string();

    services_.messageAnswers = {mivo::vbCancel};
    EXPECT_FALSE(ConfirmFileAction(name, 2));
    // One box only: Cancel ends the attempt at once, without the retries seen above.
    EXPECT_EQ(services_.messages.size(), 1u);

    services_.messages.clear();
    services_.messageAnswers = {mivo::vbIgnore};  // go on as if the file were there
    EXPECT_TRUE(ConfirmFileAction(name, 2));
    EXPECT_EQ(services_.messages.size(), 1u);

    services_.messages.clear();
    // Yes belongs to no action for this error, so it comes back as not handled and
    // ConfirmFileAction raises the general error with no description.
    services_.messageAnswers = {mivo::vbYes};  // not handled here
    const mivo::AppError e = Raised([&] { ConfirmFileAction(name, 2); });
    EXPECT_EQ(e.Number(), ERR_GENERAL);
    EXPECT_EQ(e.Description(), "");

    // A name with a NUL cannot be looked up either.
    services_.messages.clear();
    services_.messageAnswers = {mivo::vbCancel};
    // The length 7 is passed explicitly, since a string made from the bare literal would end at
    // the NUL and become just "a".
    EXPECT_FALSE(ConfirmFileAction(std::string("a\0b.mv3", 7), 2));
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].text,
              PELK_Error::WrapPrompt("That file number or name is illegal"));
}

using HandleAppErrorTest = FolderTest;

TEST_F(HandleAppErrorTest, InvalidTimeIntervalIsShownNotLoggedAndCleared) {
    mivo::AppError e(ERR_INVALID_TIME_INTERVAL, "frmMain");
    // No answer is scripted, so the box is answered with OK, and that comes back as retry.
    EXPECT_EQ(HandleAppError(e), FileErrorRetry);
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].text, "Invalid Time Interval\r");
    EXPECT_EQ(services_.messages[0].style, 48);
    EXPECT_EQ(services_.messages[0].title, Pad40(mivo::kProgramTitle));
    // The handler resets the caller's error object to 0, unlike HandleFileError, which leaves the
    // number in place.
    EXPECT_EQ(e.Number(), 0);
    EXPECT_EQ(LogText(), "");
}

TEST_F(HandleAppErrorTest, OtherErrorsShowTheDefaultMessageAndAreLogged) {
    // The two answers are used in order: OK for the first error and Cancel for the one at the end
    // of the test.
    services_.messageAnswers = {mivo::vbOK, mivo::vbCancel};
    mivo::AppError e(mivo::rt::FileNotFound, "frmMain");
    EXPECT_EQ(HandleAppError(e), FileErrorRetry);
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].text,
              PELK_Error::WrapPrompt(
                  "Default Error Message: An internal unidentified error has occured."));
    EXPECT_EQ(services_.messages[0].style, 48);
    EXPECT_EQ(services_.messages[0].title, Pad40(mivo::kProgramTitle));
    EXPECT_EQ(e.Number(), 0);
    const std::string log = LogText();
    // The log keeps the real reason, although the user sees only the default message.
    EXPECT_NE(log.find("File not found"), std::string::npos) << log;
    EXPECT_NE(log.find("MIVO3"), std::string::npos) << log;

    mivo::AppError other(ERR_GENERAL, "frmMain", "x");
    EXPECT_EQ(HandleAppError(other), FileErrorAbandon);
}

}  // namespace

namespace {

// Any exception a step throws, as the handlers see it.
template <typename F>
mivo::AppError Caught(F f) {
    // CurrentError is called inside the handler because the exception is only current there.
    // Catching everything lets the tests pass library exceptions and even a thrown int.
    try {
        f();
    } catch (...) {
        return mivo::CurrentError();
    }
    return mivo::AppError(0, "", "no error");
}

// What each kind of error is told as after "The bootstrap was stopped by an
// error: " or below a headline: a clause in the user's terms, or nothing
// where the error says nothing a user could act on.
TEST(FailureCause, SaysWhatWentWrongInTheUsersTermsOrNothing) {
    // An error counts as meaningful to the user if it is one of the known arithmetic failures or
    // carries a text of its own. The same kind of run-time number therefore gives nothing with its
    // classic text but is passed on with a specific one. A closing full stop is added where the
    // text lacks it, as for "Period 3 has no catch".
    struct Case {
        const char* what;
        // Filled while the table is built: Caught runs the failing step there and then, so the
        // loop below only compares texts.
        mivo::AppError error;
        const char* cause;
    };
    const Case cases[] = {
        {"a checked overflow", Caught([] { mivo::CheckedExp(1000.0); }),
         "a value grew beyond the range of numbers the program computes with."},
        {"a checked division", Caught([] { mivo::CheckedDiv(1.0, 0.0); }),
         "a value had to be divided by zero."},
        {"a checked logarithm", Caught([] { mivo::CheckedLog(0.0); }),
         "the logarithm of zero or of a negative number, or the square root of a negative "
         "number, was needed."},
        {"a checked root", Caught([] { mivo::CheckedSqrt(-1.0); }),
         "the logarithm of zero or of a negative number, or the square root of a negative "
         "number, was needed."},
        {"a C++ library exception", Caught([] { static_cast<void>(std::vector<int>().at(3)); }),
         ""},
        {"an exception of unknown type", Caught([] { throw 42; }), ""},
        {"a checked index", Caught([] { mivo::RaiseSubscriptOutOfRange(); }), ""},
        {"a classic text with a source", mivo::AppError(mivo::rt::SubscriptOutOfRange, "clsX"), ""},
        {"the general error alone", mivo::AppError(ERR_UNEXPECTED, "m", "Unexpected Error."),
         "the model could not compute with these values."},
        {"a text written for the user", mivo::AppError(ERR_BAD_DATA, "m", "Period 3 has no catch"),
         "Period 3 has no catch."},
        {"a run-time number with a text of its own",
         mivo::AppError(mivo::rt::InvalidCall, "GSER",
                        "A catch below zero has no probability under the gamma error model."),
         "A catch below zero has no probability under the gamma error model."},
    };
    for (const Case& c : cases) EXPECT_EQ(FailureCause(c.error), c.cause) << c.what;
}

TEST(FailureCause, ALineAfterTheHeadlineOnlyWhereItSaysSomething) {
    // The cause starts with a small letter as a clause, but gets a capital when it stands on its
    // own line below the headline.
    EXPECT_EQ(WithCause("Unexpected Error.", Caught([] { mivo::CheckedDiv(1.0, 0.0); })),
              "Unexpected Error.\r\nA value had to be divided by zero.");
    // Without a cause the headline comes back alone, with no empty line after it.
    EXPECT_EQ(
        WithCause("Unexpected Error.", Caught([] { static_cast<void>(std::vector<int>().at(3)); })),
        "Unexpected Error.");
    const mivo::AppError own(ERR_BAD_DATA, "m", "Period 3 has no catch.");
    // Here the headline already is the cause, so it must not be repeated on a second line.
    EXPECT_EQ(WithCause(own.Description(), own), "Period 3 has no catch.");
}

}  // namespace
