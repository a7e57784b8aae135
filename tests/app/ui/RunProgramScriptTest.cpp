// `make run` builds the program alone and starts it through
// scripts/run-program.sh; without a display the program runs under a
// virtual X server, which the terminal must say, since its windows then
// show nowhere.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(MIVO_EXAMPLES_DIR).parent_path();
const fs::path kScript = kSource / "scripts" / "run-program.sh";

// The output of a shell command and its standard error.
std::string Output(const std::string& command) {
    return mivo::test::CommandOutput(command + " 2>&1");
}

// The build commands a make goal would run (make -n runs nothing).
std::vector<std::string> BuildCommands(const std::string& goal) {
    std::istringstream lines(
        Output("make -n -C " + kSource.string() + " --no-print-directory " + goal));
    std::vector<std::string> builds;
    for (std::string line; std::getline(lines, line);)
        if (line.find("cmake --build") != std::string::npos) builds.push_back(line);
    return builds;
}

// Runs the script on `program` with the given environment settings and a
// stand-in xvfb-run first on the PATH; its output and standard error.
std::string RunScript(const fs::path& bin, const std::string& env, const std::string& program) {
    return Output("env " + env + " PATH=" + bin.string() + ":/usr/bin:/bin bash " +
                  kScript.string() + " " + program);
}

// The first window needs the program, not the tests: `make run` builds its
// target alone, and `make test` everything.
TEST(MakeGoals, RunBuildsTheProgramAloneAndTestBuildsEverything) {
    const std::vector<std::string> run = BuildCommands("run");
    ASSERT_EQ(run.size(), 1u);
    EXPECT_NE(run[0].find("--target MIVO31"), std::string::npos) << run[0];
    const std::vector<std::string> test = BuildCommands("test");
    ASSERT_EQ(test.size(), 1u);
    EXPECT_EQ(test[0].find("--target"), std::string::npos) << test[0];
}

TEST(RunProgramScript, WithoutADisplayItSaysSoAndRunsUnderAVirtualServer) {
    mivo::test::TempFolder bin;
    {
        std::ofstream fake(bin / "xvfb-run");
        fake << "#!/bin/sh\necho \"virtual server runs: $*\"\n";
    }
    fs::permissions(bin / "xvfb-run", fs::perms::owner_all);

    const std::string headless =
        RunScript(bin.Path(), "-u DISPLAY -u WAYLAND_DISPLAY", "/bin/true");
    EXPECT_NE(headless.find("No display found"), std::string::npos) << headless;
    EXPECT_NE(headless.find("virtual X server"), std::string::npos) << headless;
    EXPECT_NE(headless.find("virtual server runs: -a /bin/true"), std::string::npos) << headless;

    // With a display the program starts as it is, without a word.
    const std::string shown = RunScript(bin.Path(), "-u WAYLAND_DISPLAY DISPLAY=:99", "/bin/echo");
    EXPECT_EQ(shown, "\n");
}

}  // namespace
