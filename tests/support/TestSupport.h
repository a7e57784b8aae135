#pragma once
// Shared test helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ScriptedServices.h"

namespace mivo::test {

// The number of the AppError the call raises, 0 when it raises none.
int32_t ErrorOf(const std::function<void()>& f);

// A new, empty folder of its own under the system's temporary folder,
// removed with everything in it when the object goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// TMPDIR pointed at a folder for the object's life, so that the program's
// temporary files land there; then set back as it was, or unset.
class ScopedTmpDir {
  public:
    explicit ScopedTmpDir(const std::filesystem::path& folder);
    ~ScopedTmpDir();
    ScopedTmpDir(const ScopedTmpDir&) = delete;
    ScopedTmpDir& operator=(const ScopedTmpDir&) = delete;

  private:
    std::optional<std::string> old_;
};

// While alive, the calling thread cannot write into the folder or file, even
// as root: its write bits are cleared and root gives up the right to ignore
// them (CAP_DAC_OVERRIDE). Root keeps its identity, so it still reaches the
// folder through a private TMPDIR; the bits and the right come back after.
class WithoutWriteAccess {
  public:
    explicit WithoutWriteAccess(const std::filesystem::path& path);
    ~WithoutWriteAccess();
    WithoutWriteAccess(const WithoutWriteAccess&) = delete;
    WithoutWriteAccess& operator=(const WithoutWriteAccess&) = delete;

  private:
    std::filesystem::path path_;
    std::filesystem::perms before_;
    bool dropped_ = false;
};

// A test whose errors are logged to a folder of its own and whose message
// boxes, inputs and other seams are scripted.
class LoggedTest : public ::testing::Test {
  protected:
    LoggedTest();
    ~LoggedTest() override;

    // Every line of every log file written during the test, without line ends.
    std::vector<std::string> LogLines() const;

    TempFolder logFolder_;
    ScriptedServices services_;
};

// The text-import wizard's answer: the first and last period, per file
// column the data column it goes to (0 for none), and the file column that
// holds the periods.
TextImportAnswer WizardAnswer(int16_t minTimeP, int16_t maxTimeP, std::vector<int32_t> cols,
                              int32_t timingColumn = 0);

// The whole content of a file as bytes.
std::string ReadBytes(const std::filesystem::path& p);
void WriteBytes(const std::filesystem::path& p, const std::string& bytes);

// What a shell command writes to its standard output (redirect the error
// output in the command to have it too).
std::string CommandOutput(const std::string& command);

}  // namespace mivo::test
