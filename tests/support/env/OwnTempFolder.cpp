// Linked into every test executable: the whole run works in a temporary
// folder of its own, which goes with everything left in it when the
// program ends, so no test leaves files in the system's temporary folder or
// in the user's settings, and no error log lands beside the test programs.
// It is made before main, so that what main makes (the window tests'
// application keeps its runtime folder under TMPDIR) lands in it too.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "ErrorLogging.h"

namespace {

namespace fs = std::filesystem;

// Where the run's folder is made: the temporary folder TMPDIR names, or /tmp
// when it names none (unset, empty, missing, or not a folder).
fs::path BaseFolder() {
    std::error_code ec;
    const fs::path named = fs::temp_directory_path(ec);
    return !ec && fs::is_directory(named, ec) ? named : fs::path("/tmp");
}

class OwnTempFolder {
  public:
    OwnTempFolder() {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        std::string tmpl = (BaseFolder() / "mivo_run_XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) return;  // the tests then work in the system's folder
        folder_ = tmpl;
        ::setenv("TMPDIR", folder_.c_str(), 1);
        ErrorLogging::SetLogFolder(folder_);
        // Qt's own dialogs keep their state (a file dialog's folders and
        // view) in the user's configuration folder: the run keeps its own.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfig_ = old;
        std::error_code ec;
        if (fs::create_directory(folder_ / "config", ec))
            ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    }
    ~OwnTempFolder() {
        if (folder_.empty()) return;
        Restore("TMPDIR", old_);
        Restore("XDG_CONFIG_HOME", oldConfig_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    OwnTempFolder(const OwnTempFolder&) = delete;
    OwnTempFolder& operator=(const OwnTempFolder&) = delete;

  private:
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    std::optional<std::string> old_, oldConfig_;
    fs::path folder_;
};

const OwnTempFolder kOwnTempFolder;

}  // namespace
