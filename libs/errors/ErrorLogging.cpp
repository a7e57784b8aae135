#include "ErrorLogging.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <system_error>

#include "AppError.h"
#include "Convert.h"
#include "OleDate.h"
#include "Seams.h"

namespace ErrorLogging {

namespace fs = std::filesystem;

namespace {

constexpr int kZone = 14;
constexpr int kKeepDays = 7;
const char* kPrefix = "MIVOERROR";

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
        std::ofstream out(folder / LogFileName(now), std::ios::binary | std::ios::app);
        if (!out) return;
        out << FormatLogLine(number, description, source, now) << "\r\n";
    } catch (...) {
        // A log line that cannot be written is dropped: logging never fails its caller.
    }
}

}  // namespace ErrorLogging
