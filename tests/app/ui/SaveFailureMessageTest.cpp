// A save that fails is told once, in the user's words: what failed, why, and
// that the file on disk is unchanged; the object texts the program has
// always shown stay first.
#include <sys/resource.h>

#include <csignal>

#include "UiTestSupport.h"
#include "clsFit.h"
#include "clsMIVOData.h"
#include "frmMIVO3.h"
#include "modObjIO.h"

namespace {

using namespace uitest;

// While alive, no file of the process may grow past `bytes`: a write beyond
// fails as on a full disk (EFBIG), instead of the signal ending the process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // The default action of SIGXFSZ ends the process, so it is ignored before the limit comes
        // down; the write then returns an error the save can report.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = old_;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without special rights.
        l.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    // Undone in reverse order: the old limit returns first, so at no point can a write hit the
    // small limit with the old handler in force.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

class SaveFailureMessage : public MainWindowTest {};

TEST_F(SaveFailureMessage, IsShownOnceWithWhatFailedWhyAndThatTheFileIsUnchanged) {
    const fs::path file = data / "stock.mv3";
    WriteDataSet(file, "Stock");
    const std::string original = ReadAll(file);
    // The size of the file without logged fits. A limit 40 bytes above it leaves room for the data
    // set's record but not for the 100 bytes of fit results, so that case fails in the later
    // stage.
    const auto dataPart = static_cast<rlim_t>(original.size());

    struct Case {
        const char* name;
        // Each case gets both obstacles empty and fills the one it needs; the caller owns them and
        // so decides when they end.
        std::function<void(std::optional<FileSizeLimit>&, std::optional<WithoutWriteAccess>&)>
            inject;
        std::vector<std::string> says;
    } cases[] = {
        {"the data set's record cannot be written",
         [](auto& limit, auto&) { limit.emplace(100); },
         {"Save Method in clsMivoData failed",
          "could not be saved as stock.mv3 while writing the new file in the temporary folder. "
          "The disk could not be written to."}},
        {"a logged fit's results cannot be written",
         [&](auto& limit, auto&) { limit.emplace(dataPart + 40); },
         {"could not be saved as stock.mv3 while copying the logged fits into the new file. "
          "The disk could not be written to."}},
        {"the temporary folder is read-only",
         [&](auto&, auto& readOnly) { readOnly.emplace(tmp); },
         {"while making the new file in the temporary folder. The file or its folder may not be "
          "written to"}},
        {"the file's folder is read-only",
         [&](auto&, auto& readOnly) { readOnly.emplace(data); },
         {"while putting the new file in its place. The file or its folder may not be written "
          "to"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        frmMIVO3 w(&dialogs);
        w.show();
        dialogs.answers.push_back(file.string());
        w.mnuOpen_Click();
        ASSERT_TRUE(w.FileOpen());
        // A logged fit whose results are the working copy's first 100 bytes.
        auto fit = std::make_unique<clsFit>();
        fit->Create("Schaefer");
        fit->Start(1);
        // The end is one past the last byte: 101 - 1 = 100 bytes.
        fit->TheEnd(101);
        w.objData().AddLoggedFit(std::move(fit));
        w.objData().DB(Effort_, 1, 5.5f);
        {
            // The obstacle lasts for the save alone. It must be gone before the checks and the
            // next case, which need to read and write files normally.
            std::optional<FileSizeLimit> limit;
            std::optional<WithoutWriteAccess> readOnly;
            c.inject(limit, readOnly);
            w.mnuSave_Click();
        }

        EXPECT_EQ(ReadAll(file), original);
        EXPECT_TRUE(w.objData().IsDirty());
        const std::vector<std::string> shown = Shown();
        ASSERT_EQ(shown.size(), 1u) << "told once";
        for (const std::string& part : c.says)
            EXPECT_NE(shown[0].find(part), std::string::npos) << shown[0];
        EXPECT_NE(shown[0].find("stock.mv3 on disk is unchanged"), std::string::npos) << shown[0];
        EXPECT_EQ(shown[0].find("WriteObj"), std::string::npos) << shown[0];
        EXPECT_EQ(services.messages[0].style, mivo::vbCritical);

        // The set is still unsaved after the failure, so closing asks; No lets the window go
        // without another save.
        services.messageAnswers.push_back(mivo::vbNo);
        EXPECT_TRUE(w.close());
    }
    // Checked once all windows are gone: neither the working copies nor the half-written new files
    // may be left behind.
    EXPECT_TRUE(FilesIn(tmp).empty());
}

}  // namespace
