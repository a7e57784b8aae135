// `make run` starts the program through scripts/run-program.sh; without a
// display the program runs under a virtual X server, which the terminal
// must say, since its windows then show nowhere.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScript = fs::path(MIVO_EXAMPLES_DIR).parent_path() / "scripts" / "run-program.sh";

// Runs the script on `program` with the given environment settings and a
// stand-in xvfb-run first on the PATH; its output and standard error.
std::string RunScript(const fs::path& bin, const std::string& env, const std::string& program) {
    const std::string command = "env " + env + " PATH=" + bin.string() + ":/usr/bin:/bin bash " +
                                kScript.string() + " " + program + " 2>&1";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[512];
        while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        ::pclose(p);
    }
    return out;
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
