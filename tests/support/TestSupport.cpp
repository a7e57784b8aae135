/*
 * Gives tests temporary folders, a changed TMPDIR, paths they cannot write to, captured log lines
 * and small file and shell helpers. The classes change process or thread state in their
 * constructors and put it back in their destructors, so objects that touch the same state must end
 * in reverse order of creation. LoggedTest builds on TempFolder for its log folder and reads the
 * logs back through ReadBytes.
 */
#include "TestSupport.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "AppError.h"
#include "ErrorLogging.h"

namespace fs = std::filesystem;

namespace {

// The capability sets of the calling thread, by the raw calls (the C library
// has no wrapper of its own).
struct Capabilities {
    // Version 3 splits each capability set into two 32-bit words, and pid 0 means the calling
    // thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
};

bool Read(Capabilities& c) {
    return ::syscall(SYS_capget, &c.header, c.data) == 0;
}

bool Effective(const Capabilities& c, int cap) {
    // The index picks the word and the mask the bit: CAP_DAC_OVERRIDE is 1, so word 0, mask 2.
    return (c.data[CAP_TO_INDEX(cap)].effective & CAP_TO_MASK(cap)) != 0;
}

// Sets one capability of the effective set; it stays in the permitted set,
// so it can be raised again.
bool SetEffective(int cap, bool on) {
    Capabilities c;
    // capset replaces all the sets at once, so the change starts from the current ones.
    if (!Read(c)) return false;
    if (on)
        c.data[CAP_TO_INDEX(cap)].effective |= CAP_TO_MASK(cap);
    else
        c.data[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
    return ::syscall(SYS_capset, &c.header, c.data) == 0;
}

}  // namespace

namespace mivo::test {

int32_t ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        // Only AppError is caught; another exception passes through to the test.
        return e.Number();
    }
    return 0;
}

TempFolder::TempFolder() {
    std::string tmpl = (fs::temp_directory_path() / "mivo_test_XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so tmpl is the real path afterwards.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = tmpl;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

WithoutWriteAccess::WithoutWriteAccess(const fs::path& path)
    : path_(path), before_(fs::status(path).permissions()) {
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
    Capabilities c;
    if (Read(c) && Effective(c, CAP_DAC_OVERRIDE)) {
        dropped_ = SetEffective(CAP_DAC_OVERRIDE, false);
        // A test that meant to fail a write must not pass with the write allowed.
        if (!dropped_) {
            // The destructor does not run when the constructor throws, so the bits are put back
            // here.
            fs::permissions(path_, before_);
            throw std::runtime_error("cannot give up the right to ignore permission bits");
        }
    }
}

WithoutWriteAccess::~WithoutWriteAccess() {
    // A destructor cannot report the failure by throwing, and going on would leave later tests on
    // this thread without the right.
    if (dropped_ && !SetEffective(CAP_DAC_OVERRIDE, true)) std::abort();
    std::error_code ec;
    fs::permissions(path_, before_, ec);
}

ScopedTmpDir::ScopedTmpDir(const fs::path& folder) {
    // Copied before setenv, which may invalidate the pointer from getenv.
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    ::setenv("TMPDIR", folder.c_str(), 1);
}

ScopedTmpDir::~ScopedTmpDir() {
    if (old_)
        ::setenv("TMPDIR", old_->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

LoggedTest::LoggedTest() {
    ErrorLogging::SetLogFolder(logFolder_.Path());
    // Log file names and the purge follow the scripted clock: start it at now.
    services_.now = std::chrono::system_clock::now();
}

LoggedTest::~LoggedTest() {
    // logFolder_ is removed after this body, so logging must point elsewhere first.
    ErrorLogging::SetLogFolder(fs::temp_directory_path());
}

std::vector<std::string> LoggedTest::LogLines() const {
    std::vector<std::string> lines;
    for (const auto& entry : fs::directory_iterator(logFolder_.Path())) {
        const std::string text = ReadBytes(entry.path());
        size_t start = 0, end;
        // Only text ended by CR LF counts: "a\r\nb" yields just "a". Files come in no fixed order.
        while ((end = text.find("\r\n", start)) != std::string::npos) {
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
    }
    return lines;
}

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string CommandOutput(const std::string& command) {
    std::string out;
    // If popen fails the result is empty; the command's exit status is not reported.
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        while (const size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

TextImportAnswer WizardAnswer(int16_t minTimeP, int16_t maxTimeP, std::vector<int32_t> cols,
                              int32_t timingColumn) {
    TextImportAnswer a;
    a.timingColumn = timingColumn;
    a.minTimeP = minTimeP;
    a.maxTimeP = maxTimeP;
    a.userColRef = std::move(cols);
    return a;
}

}  // namespace mivo::test
