// A close that arrives while a File command is between its steps (from
// inside its file dialog, or while a status text lets events run) is refused:
// the command finishes on the data set it holds, and the program ends
// cleanly afterwards with no working copy left behind.
#include <QTimer>

#include "BusyScope.h"
#include "UiTestSupport.h"
#include "clsMIVOData.h"
#include "frmMIVO3.h"
#include "modObjIO.h"

namespace {

using namespace uitest;

// The scripted dialogs, with a close of the main window delivered while the
// chosen dialog is up.
class ClosingDialogs final : public IFileDialogs {
  public:
    explicit ClosingDialogs(ScriptedFileDialogs& inner) : inner_(inner) {}
    frmMIVO3* window = nullptr;
    FileDialogRequest::Kind closeAt = FileDialogRequest::Kind::Save;
    std::vector<bool> closeResults;

    std::optional<std::string> Ask(const FileDialogRequest& request) override {
        if (window && request.kind == closeAt) closeResults.push_back(window->close());
        return inner_.Ask(request);
    }

  private:
    ScriptedFileDialogs& inner_;
};

class CloseDuringFileCommand : public MainWindowTest {};

TEST_F(CloseDuringFileCommand, IsRefusedFromInsideTheFileDialogs) {
    struct Case {
        const char* name;
        FileDialogRequest::Kind closeAt;
        bool openFirst;
        std::function<void(frmMIVO3&)> command;
    } cases[] = {
        {"Save As", FileDialogRequest::Kind::Save, true, [](frmMIVO3& w) { w.mnuSaveAs_Click(); }},
        {"New (its Save As)", FileDialogRequest::Kind::Save, false,
         [](frmMIVO3& w) { w.mnuNew_Click(); }},
        {"Open", FileDialogRequest::Kind::Open, false, [](frmMIVO3& w) { w.mnuOpen_Click(); }},
    };
    const fs::path file = data / "stock.mv3";
    WriteDataSet(file, "Stock");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        dialogs.answers.clear();
        ClosingDialogs closing(dialogs);
        {
            frmMIVO3 w(&closing);
            w.show();
            if (c.openFirst) {
                dialogs.answers.push_back(file.string());
                w.mnuOpen_Click();
                ASSERT_TRUE(w.FileOpen());
            }
            closing.window = &w;
            closing.closeAt = c.closeAt;
            if (c.closeAt == FileDialogRequest::Kind::Open)
                dialogs.answers.push_back(file.string());
            else
                dialogs.answers.push_back((data / "saved.mv3").string());
            services.newDataSetAnswers.push_back(mivo::NewDataSetAnswer{"new", 1, 3, {true}});

            c.command(w);

            ASSERT_EQ(closing.closeResults, std::vector<bool>{false});
            EXPECT_TRUE(w.isVisible());
            EXPECT_TRUE(w.FileOpen());
            EXPECT_TRUE(services.messages.empty()) << "no save question under the command";
            EXPECT_FALSE(mivo::BusyScope::Held());
            if (c.closeAt == FileDialogRequest::Kind::Save) {
                EXPECT_EQ(w.objData().DSFName(), (data / "saved.mv3").string());
                EXPECT_FALSE(w.objData().IsDirty());
                EXPECT_TRUE(fs::exists(data / "saved.mv3"));
            } else {
                EXPECT_EQ(w.objData().DSDesc(), "Stock");
            }
            EXPECT_FALSE(FilesIn(tmp).empty());

            closing.window = nullptr;
            EXPECT_TRUE(w.close()) << "the program ends once the command is over";
        }
        EXPECT_TRUE(FilesIn(tmp).empty()) << "no working copy outlives the program";
        EXPECT_TRUE(gSource.empty());
        fs::remove(data / "saved.mv3");
    }
}

// Save's status text lets pending events run; a close queued before the
// save arrives in the middle of it.
TEST_F(CloseDuringFileCommand, IsRefusedWhileTheSaveStatusLetsEventsRun) {
    const fs::path file = data / "stock.mv3";
    WriteDataSet(file, "Stock");
    {
        frmMIVO3& w = Window();
        Open(file);
        w.objData().DB(Effort_, 2, 42.0f);
        std::optional<bool> closed;
        QTimer::singleShot(0, &w, [&] { closed = w.close(); });

        w.mnuSave_Click();

        ASSERT_TRUE(closed.has_value()) << "the close arrived during the save";
        EXPECT_FALSE(*closed);
        EXPECT_TRUE(services.messages.empty());
        EXPECT_FALSE(w.objData().IsDirty());
        EXPECT_EQ(w.objData().DB(Effort_, 2), 42.0f);
        EXPECT_TRUE(w.close());
    }
    EXPECT_TRUE(FilesIn(tmp).empty());
    clsMIVOData back;
    back.Source(file.string());
    int32_t pos = 0;
    back.Read(pos);
    gSource.clear();
    EXPECT_EQ(back.DB(Effort_, 2), 42.0f);
}

}  // namespace
