#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "ErrorLogging.h"
#include "MainThreadCalls.h"
#include "PELK_Error.h"
#include "QuietErrors.h"
#include "ScriptedServices.h"
#include "TestSupport.h"

using namespace mivo;
namespace fs = std::filesystem;

namespace {

class PELK_ErrorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ErrorLogging::SetLogFolder(dir_);
        // 10 December 2026, 14:30:00 local time.
        std::tm tm{};
        tm.tm_year = 126;
        tm.tm_mon = 11;
        tm.tm_mday = 10;
        tm.tm_hour = 14;
        tm.tm_min = 30;
        tm.tm_isdst = -1;
        services_.now = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    }
    std::string LogText() { return mivo::test::ReadBytes(dir_ / "MIVOERROR1012.TXT"); }

    ScriptedServices services_;
    mivo::test::TempFolder folder_;
    const fs::path& dir_ = folder_.Path();
    PELK_Error err_;
};

std::string Pad40(const std::string& s) {
    return s + std::string(40 - s.size(), ' ');
}

}  // namespace

TEST(FormatTitle, PadsOrCutsToExactly40) {
    EXPECT_EQ(PELK_Error::FormatTitle("clsNelMead"), "clsNelMead" + std::string(30, ' '));
    const std::string forty(40, 'x');
    EXPECT_EQ(PELK_Error::FormatTitle(forty), forty);
    const std::string fortyOne = std::string(40, 'a') + "b";
    EXPECT_EQ(PELK_Error::FormatTitle(fortyOne), std::string(37, 'a') + "...");
    EXPECT_EQ(PELK_Error::FormatTitle(""), std::string(40, ' '));
}

TEST(WrapPrompt, BreaksAtTheFirstSpaceFromColumn40) {
    struct Case {
        std::string in, out;
    };
    const std::string word60(60, 'w');
    const Case cases[] = {
        {"The File contains no file description, do you wish to continue?",
         "The File contains no file description, do \ryou wish to continue?\r"},
        {word60, word60 + "\r"},
        {"Short text   ", "Short text\r"},
        {"Short text \r\r", "Short text\r"},
        {"", "\r"},
        // A word crossing column 40 makes the line longer than 40; the break
        // comes at the space after it.
        {std::string(38, 'a') + " bbbbbbbb cc", std::string(38, 'a') + " bbbbbbbb \rcc\r"},
        // Two full lines.
        {std::string(39, 'a') + " " + std::string(39, 'b') + " c",
         std::string(39, 'a') + " \r" + std::string(39, 'b') + " \rc\r"},
        // A carriage return inside the text is a break of its own and the count restarts.
        {"Line one\rLine two", "Line one\rLine two\r"},
    };
    for (const Case& c : cases) EXPECT_EQ(PELK_Error::WrapPrompt(c.in), c.out) << c.in;
}

TEST_F(PELK_ErrorTest, ShowMessageUsesStyleTitleAndHelpAsGiven) {
    services_.messageAnswers = {vbOK, vbNo, vbOK, vbOK};
    EXPECT_EQ(err_.ShowMessage("Parameter out of Bounds", 48, std::string("clsNelMead")), vbOK);
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].text, "Parameter out of Bounds\r");
    EXPECT_EQ(services_.messages[0].title, Pad40("clsNelMead"));
    EXPECT_EQ(services_.messages[0].style, 48);

    // Default style 48 and the program's title.
    EXPECT_EQ(err_.ShowMessage("Save?", 51), vbNo);
    EXPECT_EQ(services_.messages[1].style, 51);
    EXPECT_EQ(services_.messages[1].title, Pad40(kProgramTitle));
    err_.ShowMessage("x");
    EXPECT_EQ(services_.messages[2].style, 48);

    // A help file without a context gives no Help button; with both, style + 16384.
    err_.ShowMessage("x", 48, std::string("p"), std::string("MIVO3.html"));
    EXPECT_EQ(services_.messages[3].style, 48);
    err_.ShowMessage("x", 48, std::string("p"), std::string("MIVO3.html"), 68);
    EXPECT_EQ(services_.messages[4].style, 48 + 16384);
    EXPECT_EQ(services_.messages[4].context, 68);
}

TEST_F(PELK_ErrorTest, EmptyPromptShowsNothingAndLogsError1) {
    EXPECT_EQ(err_.ShowMessage(""), 0);
    EXPECT_TRUE(services_.messages.empty());
    const std::string log = LogText();
    EXPECT_EQ(log.substr(0, 3), " 1 ");
    EXPECT_NE(log.find("PELK Error"), std::string::npos);
    EXPECT_NE(log.find("Null message passed to ShowMessage."), std::string::npos);
}

TEST_F(PELK_ErrorTest, HandleErrorShowsLogsAndClears) {
    AppError e(vbObjectError + 2982, "clsNelMead_SetParameter", "Parameter out of Bounds");
    EXPECT_TRUE(err_.HandleError(e, std::string("clsNelMead_SetParameter"), true, true));
    EXPECT_EQ(e.Number(), 0);  // cleared
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].style, vbCritical);
    // The user's box carries the program's title; the log names where.
    EXPECT_EQ(services_.messages[0].title, Pad40(kProgramTitle));
    EXPECT_NE(LogText().find("Parameter out of Bounds"), std::string::npos);
    EXPECT_NE(LogText().find("clsNelMead_SetParameter"), std::string::npos);

    // Neither shown nor logged, still cleared, still "real".
    AppError quiet(rt::Overflow, "src");
    EXPECT_TRUE(err_.HandleError(quiet, std::nullopt, false, false));
    EXPECT_EQ(quiet.Number(), 0);
    EXPECT_EQ(services_.messages.size(), 1u);

    // The log's source defaults to the error's; the box is the program's.
    AppError s(rt::FileNotFound, "clsMIVOData_Read");
    err_.HandleError(s, std::nullopt, true, true);
    EXPECT_EQ(services_.messages.back().title, Pad40(kProgramTitle));
    EXPECT_NE(LogText().find("clsMIVOData_Read"), std::string::npos);

    // 3146 is not a real error: nothing shown.
    AppError db(3146, "x");
    EXPECT_FALSE(err_.HandleError(db, std::nullopt, true, true));
    EXPECT_EQ(services_.messages.size(), 2u);
}

// A command that runs many evaluations holds QuietErrors: the boxes its
// handlers would show are logged only, also those a worker thread left to
// the main thread, and boxes come back when the last one goes.
TEST_F(PELK_ErrorTest, WhileQuietErrorsLivesHandledErrorsAreLoggedNotShown) {
    {
        QuietErrors outer;
        {
            QuietErrors inner;
            for (int i = 0; i < 3; ++i) {
                AppError e(rt::Overflow, "clsProduction_MinGammaFunction");
                EXPECT_TRUE(err_.HandleError(e, std::nullopt, true, true));
            }
            mivo::DeferredCalls fromWorker;
            std::thread([&] {
                mivo::DeferScope defer(fromWorker);
                AppError e(rt::DivisionByZero, "GCF");
                err_.HandleError(e, std::nullopt, true, true);
            }).join();
            fromWorker.Replay();
        }
        AppError e(rt::Overflow, "still quiet");
        err_.HandleError(e, std::nullopt, true, true);
        EXPECT_TRUE(services_.messages.empty());
    }
    EXPECT_NE(LogText().find("clsProduction_MinGammaFunction"), std::string::npos);
    EXPECT_NE(LogText().find("GCF"), std::string::npos);
    AppError e(rt::Overflow, "shown");
    err_.HandleError(e, std::nullopt, true, true);
    EXPECT_EQ(services_.messages.size(), 1u);
}

TEST_F(PELK_ErrorTest, LogLinesUseFourteenColumnZones) {
    const auto now = services_.now;
    EXPECT_EQ(ErrorLogging::LogFileName(now), "MIVOERROR1012.TXT");

    const std::string app = ErrorLogging::FormatLogLine(
        vbObjectError + 2982, "Parameter out of Bounds", "clsNelMead_SetParameter", now);
    // " 2982 " then zones at columns 15, 29, 43 (0-based 14, 28, 42); the
    // description runs past 42, so the source starts at the next zone (56).
    EXPECT_EQ(app.substr(0, 6), " 2982 ");
    EXPECT_EQ(app.substr(14, 10), "PELK Error");
    EXPECT_EQ(app.substr(28, 23), "Parameter out of Bounds");
    EXPECT_EQ(app.substr(56, 23), "clsNelMead_SetParameter");
    EXPECT_EQ(app.substr(84), "10/12/2026 14:30:00");

    const std::string sys = ErrorLogging::FormatLogLine(53, "File not found", "src", now);
    EXPECT_EQ(sys.substr(0, 4), " 53 ");
    EXPECT_EQ(sys.substr(14, 12), "System Error");

    // The base itself is no application error: the full negative number.
    const std::string base = ErrorLogging::FormatLogLine(vbObjectError, "d", "s", now);
    EXPECT_EQ(base.substr(0, 12), "-2147221504 ");
    EXPECT_EQ(base.substr(14, 12), "System Error");

    // A field ending exactly on a zone boundary is followed by a whole zone.
    const std::string exact = ErrorLogging::FormatLogLine(53, "", std::string(14, 'x'), now);
    EXPECT_EQ(exact.substr(42, 14), std::string(14, 'x'));
    EXPECT_EQ(exact.substr(56, 14), std::string(14, ' '));

    ErrorLogging::LogError(53, "File not found", "src");
    ErrorLogging::LogError(54, "Bad file mode", "src");
    const std::string text = LogText();
    EXPECT_EQ(text,
              sys + "\r\n" + ErrorLogging::FormatLogLine(54, "Bad file mode", "src", now) + "\r\n");
}

TEST_F(PELK_ErrorTest, PurgeDeletesLogsOlderThanSevenDays) {
    auto touch = [&](const std::string& name, int daysAgo) {
        const fs::path p = dir_ / name;
        std::ofstream(p) << "old";
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(24 * daysAgo));
        return p;
    };
    // The clock of the services is "now" in 2026; file times are real
    // times, so give the log its real now.
    services_.now = std::chrono::system_clock::now();
    const fs::path old8 = touch("MIVOERROR0101.TXT", 8);
    const fs::path old7 = touch("MIVOERROR0201.TXT", 7);
    const fs::path other = touch("OTHER0101.TXT", 30);
    // A read-only log is kept however old it is.
    const fs::path readOnly = touch("MIVOERROR0301.TXT", 30);
    fs::permissions(readOnly,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ErrorLogging::LogError(53, "File not found", "src");
    EXPECT_FALSE(fs::exists(old8));
    EXPECT_TRUE(fs::exists(old7));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(readOnly));
    EXPECT_TRUE(fs::exists(dir_ / ErrorLogging::LogFileName(services_.now)));
}

TEST_F(PELK_ErrorTest, LogsLieBesideTheProgramElseInTheUsersDataFolder) {
    // A folder that can be written is used as it is.
    EXPECT_EQ(ErrorLogging::DefaultLogFolder(dir_), dir_);

    // A program folder that cannot be written (here: none at all) sends the
    // log to $XDG_DATA_HOME/mivo, or to ~/.local/share/mivo without it.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            ::setenv(name, v->c_str(), 1);
        else
            ::unsetenv(name);
    };
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    const fs::path noProgram = dir_ / "no" / "program";
    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    const fs::path viaXdg = ErrorLogging::DefaultLogFolder(noProgram);
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    const fs::path viaHome = ErrorLogging::DefaultLogFolder(noProgram);
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);

    EXPECT_EQ(viaXdg, dir_ / "data" / "mivo");
    EXPECT_TRUE(fs::is_directory(viaXdg));
    EXPECT_EQ(viaHome, dir_ / "home" / ".local/share/mivo");
    EXPECT_TRUE(fs::is_directory(viaHome));
    EXPECT_FALSE(fs::exists(noProgram));
}

TEST_F(PELK_ErrorTest, AnUnwritableFolderLosesTheLineWithoutRaising) {
    ErrorLogging::SetLogFolder(dir_ / "no" / "such" / "folder");
    EXPECT_NO_THROW(ErrorLogging::LogError(53, "x", "y"));
    ErrorLogging::SetLogFolder(dir_);
}

namespace {

TEST_F(PELK_ErrorTest, ADaysLogIsCappedKeepingItsNewestWholeLines) {
    // A megabyte of numbered old lines, then one line more.
    std::string old;
    for (int i = 0; old.size() <= (1u << 20); ++i) old += "old line " + std::to_string(i) + "\r\n";
    mivo::test::WriteBytes(dir_ / "MIVOERROR1012.TXT", old);
    ErrorLogging::LogError(53, "File not found", "newest");

    const std::string log = LogText();
    EXPECT_LE(log.size(), 1u << 20);
    EXPECT_GE(log.size(), (1u << 20) / 2);  // trimmed, not emptied
    const std::string last =
        ErrorLogging::FormatLogLine(53, "File not found", "newest", services_.now) + "\r\n";
    ASSERT_GE(log.size(), last.size());
    EXPECT_EQ(log.substr(log.size() - last.size()), last);
    // What is kept is the old file's end, from the start of a line.
    const std::string kept = log.substr(0, log.size() - last.size());
    EXPECT_EQ(old.substr(old.size() - kept.size()), kept);
    EXPECT_EQ(kept.rfind("old line ", 0), 0u);
    EXPECT_EQ(old[old.size() - kept.size() - 1], '\n');
    EXPECT_FALSE(fs::exists(dir_ / "MIVOERROR1012.TXT.trim"));

    // A log under the cap grows as before.
    ErrorLogging::LogError(53, "File not found", "next");
    EXPECT_GT(LogText().size(), log.size());
}

}  // namespace
