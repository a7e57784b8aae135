// Linked into every test executable: the whole run works in a temporary
// folder of its own, which goes with everything left in it when the run
// ends, so no test leaves files in the system's temporary folder (the
// program's own temporary files follow TMPDIR there too).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class OwnTempFolder final : public ::testing::Environment {
  public:
    void SetUp() override {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        std::string tmpl = (fs::temp_directory_path() / "mivo_run_XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) return;  // the tests then work in the system's folder
        folder_ = tmpl;
        // Traversable by others: tests that drop root's rights to make a
        // folder read-only still reach their own folders inside.
        std::error_code ec;
        fs::permissions(folder_, fs::perms::others_exec | fs::perms::group_exec,
                        fs::perm_options::add, ec);
        ::setenv("TMPDIR", folder_.c_str(), 1);
    }
    void TearDown() override {
        if (old_)
            ::setenv("TMPDIR", old_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
    }

  private:
    std::optional<std::string> old_;
    fs::path folder_;
};

[[maybe_unused]] ::testing::Environment* const kOwnTempFolder =
    ::testing::AddGlobalTestEnvironment(new OwnTempFolder);

}  // namespace
