#include "ErrorLogging.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "AppError.h"
#include "Convert.h"
#include "OleDate.h"
#include "SystemServices.h"

namespace ErrorLogging {

namespace fs = std::filesystem;

namespace {

constexpr int kZone = 14;
constexpr int kKeepDays = 7;
const char* kPrefix = "MIVOERROR";
// A day of bad files must not fill the disk: past kMaxLogBytes the oldest
// lines go, down to kTrimmedLogBytes, so the file is not rewritten on every
// later line.
constexpr std::uintmax_t kMaxLogBytes = std::uintmax_t{1} << 20;
constexpr std::uintmax_t kTrimmedLogBytes = kMaxLogBytes * 3 / 4;
constexpr char kLineEnd[] = "\r\n";

std::optional<fs::path>& FolderOverride() {
    static std::optional<fs::path> folder;
    return folder;
}

bool IsWritableFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec) && ::access(p.c_str(), W_OK) == 0;
}

fs::path ProgramFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

fs::path UserDataFolder() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "mivo";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local/share/mivo";
    return fs::temp_directory_path() / "mivo";
}

// Appends a field at the start of the next print zone after the text so far.
void AppendZoned(std::string& line, const std::string& field) {
    if (!line.empty()) {
        // A field that ends exactly on a zone boundary is followed by a whole
        // empty zone, so two fields never run together.
        const size_t next = (line.size() / kZone + 1) * kZone;
        line.append(next - line.size(), ' ');
    }
    line += field;
}

// Number of local-calendar day boundaries between two times.
long DayBoundaries(std::chrono::system_clock::time_point from,
                   std::chrono::system_clock::time_point to) {
    auto day = [](std::chrono::system_clock::time_point t) {
        const mivo::DateParts p = mivo::LocalParts(t);
        return static_cast<long>(std::floor(mivo::ToOleDate({p.year, p.month, p.day, 0, 0, 0})));
    };
    return day(to) - day(from);
}

bool MatchesPattern(const std::string& name) {
    // MIVOERROR????.TXT, compared without regard to case.
    if (name.size() != 17) return false;
    return mivo::EqualsNoCase(name.substr(0, 9), kPrefix) &&
           mivo::EqualsNoCase(name.substr(13), ".TXT");
}

// Keeps the newest whole lines of a log grown past kMaxLogBytes. The tail is
// written beside the log and renamed over it, so a failure leaves the log
// as it was.
void CapLog(const fs::path& log) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(log, ec);
    if (ec || size <= kMaxLogBytes) return;
    std::ifstream in(log, std::ios::binary);
    if (!in) return;
    in.seekg(static_cast<std::streamoff>(size - kTrimmedLogBytes));
    std::string tail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The first line of the tail is a part line unless the cut fell on a line's start.
    const size_t start = tail.find(kLineEnd);
    tail.erase(0, start == std::string::npos ? tail.size() : start + 2);
    fs::path trimmed = log;
    trimmed += ".trim";
    {
        std::ofstream out(trimmed, std::ios::binary | std::ios::trunc);
        if (!(out << tail) || !out.flush()) {
            out.close();
            fs::remove(trimmed, ec);
            return;
        }
    }
    fs::rename(trimmed, log, ec);
    if (ec) fs::remove(trimmed, ec);
}

}  // namespace

fs::path DefaultLogFolder(const fs::path& programFolder) {
    if (!programFolder.empty() && IsWritableFolder(programFolder)) return programFolder;
    const fs::path user = UserDataFolder();
    std::error_code ec;
    fs::create_directories(user, ec);
    return user;
}

fs::path LogFolder() {
    if (FolderOverride()) return *FolderOverride();
    return DefaultLogFolder(ProgramFolder());
}

void SetLogFolder(const fs::path& folder) {
    FolderOverride() = folder;
}

std::string LogFileName(std::chrono::system_clock::time_point now) {
    const mivo::DateParts p = mivo::LocalParts(now);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%02d%02d.TXT", kPrefix, p.day, p.month);
    return buf;
}

std::string FormatLogLine(int32_t number, const std::string& description, const std::string& source,
                          std::chrono::system_clock::time_point now) {
    const int64_t rel = static_cast<int64_t>(number) - mivo::vbObjectError;
    const bool app = rel >= 1 && rel <= 65534;
    const int64_t shown = app ? rel : number;
    // A positive number takes the sign's place as a blank.
    std::string line = shown >= 0 ? " " : "";
    line += std::to_string(shown);
    line += ' ';
    AppendZoned(line, app ? "PELK Error" : "System Error");
    AppendZoned(line, description);
    AppendZoned(line, source);
    const mivo::DateParts p = mivo::LocalParts(now);
    AppendZoned(line, mivo::FormatShortDate(p) + " " + mivo::FormatShortTime(p));
    return line;
}

void LogError(int32_t number, const std::string& description, const std::string& source) {
    try {
        const auto now = mivo::Services::Clock().Now();
        const fs::path folder = LogFolder();
        std::error_code ec;
        // Purge logs older than a week, ignoring any that cannot be removed.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (!MatchesPattern(name)) continue;
            std::error_code tec;
            // A read-only log is kept, as its owner asked.
            const fs::perms p = fs::status(it->path(), tec).permissions();
            if (tec || (p & fs::perms::owner_write) == fs::perms::none) continue;
            auto ft = fs::last_write_time(it->path(), tec);
            if (tec) continue;
            auto mod = std::chrono::file_clock::to_sys(ft);
            if (DayBoundaries(mod, now) > kKeepDays) fs::remove(it->path(), tec);
        }
        const fs::path log = folder / LogFileName(now);
        {
            std::ofstream out(log, std::ios::binary | std::ios::app);
            if (!out) return;
            out << FormatLogLine(number, description, source, now) << kLineEnd;
        }
        CapLog(log);
    } catch (...) {
        // A log line that cannot be written is dropped: logging never fails its caller.
    }
}

}  // namespace ErrorLogging
