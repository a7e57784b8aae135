#pragma once
// The main window's test fixture: scripted services and file dialogs, and a
// private temporary folder, data folder and error-log folder, so that every
// working copy the window makes or deletes can be seen.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "IFileDialogs.h"
#include "QtFitServices.h"
#include "QtTextPrinter.h"
#include "ScriptedServices.h"
#include "TestSupport.h"

class QTimer;
class QWidget;
class clsMIVOData;
class frmMIVO3;

namespace uitest {

namespace fs = std::filesystem;
using mivo::test::WithoutWriteAccess;

class ScriptedFileDialogs final : public IFileDialogs {
  public:
    // Answers in order; none queued means Cancel.
    std::deque<std::optional<std::string>> answers;
    std::vector<FileDialogRequest> requests;
    // When set, these dialogs (the program's own) answer instead.
    IFileDialogs* shown = nullptr;

    std::optional<std::string> Ask(const FileDialogRequest& request) override {
        requests.push_back(request);
        if (shown) return shown->Ask(request);
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

std::string ReadAll(const fs::path& p);
void WriteAll(const fs::path& p, const std::string& bytes);
std::set<std::string> FilesIn(const fs::path& folder);
// The rows of a text data file read on their own, without the import:
// after the title and heading lines, each line's numbers (period first).
std::vector<std::vector<double>> TextFileRows(const fs::path& file);

// While alive, the fit's windows and the main window's services to the fit
// manager are the program's own, the other seams still scripted.
class ProgramFitWindows {
  public:
    ProgramFitWindows();
    ~ProgramFitWindows();
    ProgramFitWindows(const ProgramFitWindows&) = delete;
    ProgramFitWindows& operator=(const ProgramFitWindows&) = delete;

  private:
    QtFitServices fit_;
    mivo::ServiceTable previous_;
};

// While alive, the program's own printer is the printer seam: documents go
// into PDF files in pdfFolder as when no printer is installed, or, with
// Output::Printer, to the printer as if one were (set up by the print
// dialog's stand-in).
class ProgramPrinter {
  public:
    using Output = mivo::QtTextPrinter::Options::Output;
    explicit ProgramPrinter(const fs::path& pdfFolder, Output output = Output::Pdf);
    ~ProgramPrinter();
    ProgramPrinter(const ProgramPrinter&) = delete;
    ProgramPrinter& operator=(const ProgramPrinter&) = delete;

    mivo::QtTextPrinter printer;

  private:
    mivo::ServiceTable previous_;
};

// One step of a road through modal dialogs: what to do with the dialog up.
using Step = std::function<void(QWidget*)>;

// Acts on each modal dialog in turn as it opens; a dialog left over when the
// steps run out, or a step that times out, is rejected so the test ends. The
// driver belongs to its test: its timer goes with it, so a road that ends
// without letting events run (its last step inside a dialog) leaves nothing
// ticking that could take the next test's dialogs. A new Drive replaces the
// road before.
class DialogDriver {
  public:
    DialogDriver();
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    void Drive(std::vector<Step> steps);

  private:
    std::unique_ptr<QTimer> timer_;
};

class MainWindowTest : public ::testing::Test {
  protected:
    MainWindowTest();
    ~MainWindowTest() override;

    // A shown main window answering from `dialogs`.
    frmMIVO3& Window();

    // Opens the file through the Open command's dialog.
    void Open(const fs::path& file);
    // Opens examples/albacore.txt (catch weight and abundance index) through
    // the Open command and the text-import wizard.
    void OpenAlbacore();

    // Writes a data-set file of five periods (1990 to 1994) with effort and
    // catch weight, then lets `fill` change the data set before the save.
    // Leaves no working copy and the shared file names as they were.
    void WriteDataSet(const fs::path& file, const std::string& desc,
                      const std::function<void(clsMIVOData&)>& fill = {});

    // Fit > New Fit of the Schaefer model with the input parameters as
    // shown; the fit is defined after it.
    void FitSchaefer();

    // The texts of the message boxes shown so far, line breaks removed.
    std::vector<std::string> Shown() const;

    fs::path root, tmp, data, logs;
    mivo::ScriptedServices services;
    ScriptedFileDialogs dialogs;

  private:
    std::optional<std::string> oldTmpDir_;
    std::unique_ptr<frmMIVO3> window_;
};

}  // namespace uitest
