// The File commands through scripted file dialogs: opening each kind of
// file, saving and reopening, saves that fail, Save As names, the
// description, and opens that fail.
#include <QAction>

#include "ErrorNumbers.h"
#include "FileCommandRules.h"
#include "QtGrid.h"
#include "UiTestSupport.h"
#include "clsFit.h"
#include "clsMIVOData.h"
#include "frmMIVO3.h"
#include "modObjIO.h"

namespace {

using namespace uitest;

class FileCommands : public MainWindowTest {};

TEST_F(FileCommands, OpeningADataSetFileShowsItThroughAWorkingCopy) {
    const fs::path file = data / "stock.mv3";
    WriteDataSet(file, "  North Sea  ");
    const std::string bytes = ReadAll(file);
    frmMIVO3& w = Window();

    Open(file);

    ASSERT_TRUE(w.FileOpen());
    ASSERT_EQ(dialogs.requests.size(), 1u) << "no Save As for the program's own file";
    const FileDialogRequest& r = dialogs.requests[0];
    EXPECT_EQ(r.kind, FileDialogRequest::Kind::Open);
    // Every kind the command opens is offered first, text files among them.
    EXPECT_EQ(r.filter,
              "All data files (*.mv3 *.MV3 *.mv2 *.MV2 *.txt *.TXT);;Mivo 3.0 (*.mv3 *.MV3);;"
              "Mivo 2.0 (*.mv2 *.MV2);;Text (*.txt *.TXT)");
    EXPECT_EQ(r.fileName, "");
    EXPECT_EQ(w.windowTitle(), "MIVO 3.0 - stock.mv3 - North Sea");
    EXPECT_EQ(w.StatusPanel(), "Ready...");
    EXPECT_TRUE(w.grdData().isVisible());
    EXPECT_EQ(w.grdData().TextMatrix(1, 0), "1990");
    EXPECT_EQ(w.grdData().TextMatrix(5, 3), "1005");
    EXPECT_FALSE(w.objData().IsDirty());

    EXPECT_EQ(fs::path(w.strTemp()).parent_path(), tmp);
    EXPECT_EQ(gSource, w.strTemp());
    EXPECT_EQ(gTarget, w.strTemp());
    EXPECT_EQ(ReadAll(w.strTemp()), bytes);
    EXPECT_EQ(ReadAll(file), bytes) << "opening never writes the file";
    for (const char* name :
         {"mnuSave", "mnuSaveAs", "mnuClose", "mnuPrint", "mnuTextExport", "mnuFileDescription"})
        EXPECT_TRUE(w.Action(name)->isEnabled()) << name;
}

TEST_F(FileCommands, SavingAndReopeningGivesTheSameData) {
    const fs::path file = data / "stock.mv3";
    WriteDataSet(file, "Stock", [](clsMIVOData& d) {
        d.AddColumn(Recruit_Index);
        d.DB(Recruit_Index, 3, 2.5f);
        d.ColFormat(Effort_, "0.00");
    });
    frmMIVO3& w = Window();
    Open(file);
    const std::string firstCopy = w.strTemp();
    w.objData().DB(Catch_Wt, 2, 777.25f);
    w.objData().DSDesc("Stock, revised");
    ASSERT_TRUE(w.objData().IsDirty());

    w.mnuSave_Click();

    EXPECT_FALSE(w.objData().IsDirty());
    EXPECT_EQ(w.windowTitle(), "MIVO 3.0 - stock.mv3 - Stock, revised");
    EXPECT_EQ(w.StatusPanel(), "Ready...");
    EXPECT_EQ(ReadAll(gSource), ReadAll(file)) << "the working copy follows the file";
    EXPECT_FALSE(fs::exists(firstCopy));
    EXPECT_EQ(FilesIn(tmp).size(), 1u);
    EXPECT_TRUE(services.busyCalls.empty() || services.busyCalls.size() % 2 == 0);

    Open(file);
    const clsMIVOData& d = w.objData();
    EXPECT_EQ(d.DSDesc(), "Stock, revised");
    EXPECT_EQ(d.MinTimeP(), 1990);
    EXPECT_EQ(d.TimeInts(), 5);
    EXPECT_EQ(d.DB(Catch_Wt, 2), 777.25f);
    EXPECT_EQ(d.DB(Recruit_Index, 3), 2.5f);
    EXPECT_EQ(d.ColFormat(Effort_), "0.00");
    EXPECT_TRUE(d.ColPresent(Recruit_Index));
    EXPECT_FALSE(d.ColPresent(Mean_Wt));
    EXPECT_EQ(w.grdData().TextMatrix(1, 2), "10.00");
    EXPECT_EQ(FilesIn(tmp).size(), 1u) << "reopening replaced the working copy";
}

// A save that fails keeps the user's file byte for byte, tells the user,
// and keeps the work unsaved: closing still asks, and Yes does not lose it.
TEST_F(FileCommands, AFailedSaveKeepsTheFileAndTheWork) {
    struct Case {
        const char* name;
        bool readOnlyFolder;
    } cases[] = {{"read-only folder", true}, {"record failure", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = data / "kept.mv3";
        WriteDataSet(file, "Kept");
        const std::string original = ReadAll(file);
        services.messages.clear();
        frmMIVO3 w(&dialogs);
        w.show();
        dialogs.answers.push_back(file.string());
        w.mnuOpen_Click();
        ASSERT_TRUE(w.FileOpen());
        const std::string copy = gSource;
        const std::string copyBytes = ReadAll(copy);
        w.objData().DB(Effort_, 1, 5.5f);
        if (!c.readOnlyFolder) {
            // A logged fit whose block lies beyond the working copy's end.
            auto fit = std::make_unique<clsFit>();
            fit->Create("lost block");
            fit->Start(static_cast<int32_t>(copyBytes.size()) + 100);
            fit->TheEnd(static_cast<int32_t>(copyBytes.size()) + 200);
            w.objData().AddLoggedFit(std::move(fit));
        }
        {
            std::optional<WithoutWriteAccess> guard;
            if (c.readOnlyFolder) guard.emplace(data);
            w.mnuSave_Click();
        }
        EXPECT_EQ(ReadAll(file), original);
        EXPECT_EQ(gSource, copy);
        EXPECT_EQ(ReadAll(copy), copyBytes);
        EXPECT_TRUE(w.objData().IsDirty());
        EXPECT_EQ(w.StatusPanel(), "Ready...");
        ASSERT_EQ(services.messages.size(), 1u) << "the failure is reported";
        EXPECT_EQ(services.messages[0].style, mivo::vbCritical);

        // Closing: Yes, and the save fails again (the folder is still
        // read-only, or the block still missing): the window stays open.
        services.messageAnswers.push_back(mivo::vbYes);
        {
            std::optional<WithoutWriteAccess> guard;
            if (c.readOnlyFolder) guard.emplace(data);
            EXPECT_FALSE(w.close());
        }
        EXPECT_TRUE(w.objData().IsDirty());
        EXPECT_EQ(ReadAll(file), original);
        services.messageAnswers.push_back(mivo::vbNo);
        EXPECT_TRUE(w.close());
        fs::remove(file);
    }
}

TEST_F(FileCommands, TheCloseCommandKeepsWorkWhoseSaveWasCancelled) {
    frmMIVO3& w = Window();
    services.newDataSetAnswers.push_back(mivo::NewDataSetAnswer{"", 1, 10, {false, true}});
    w.mnuNew_Click();  // a new, unnamed set; its Save As is cancelled
    ASSERT_TRUE(w.FileOpen());
    w.objData().DSDesc("typed in");
    dialogs.requests.clear();
    services.messageAnswers.push_back(mivo::vbYes);

    w.mnuClose_Click();

    EXPECT_EQ(dialogs.requests.size(), 1u);
    EXPECT_TRUE(w.FileOpen());
    EXPECT_EQ(w.objData().DSDesc(), "typed in");

    services.messageAnswers.push_back(mivo::vbNo);
    w.mnuClose_Click();
    EXPECT_FALSE(w.FileOpen());
    EXPECT_EQ(w.windowTitle(), "MIVO 3.0");
    EXPECT_FALSE(w.objData().IsDirty());
    EXPECT_FALSE(w.grdData().isVisible());
    EXPECT_FALSE(w.Action("mnuSave")->isEnabled());
}

// Save As offers the set's base name or its description, never a bare
// extension, and insists on a data-set file name. Names are made with the
// lower-case extension; one typed in capitals is a data-set name too, kept
// as typed.
TEST_F(FileCommands, SaveAsOffersANameAndSavesUnderADataSetName) {
    struct Case {
        std::string dsfName, desc, offered;
    } cases[] = {
        {"/d/stock.txt", "Hake", "stock.mv3"},
        {"/d/stock.mv3", "", "stock.mv3"},
        {"", "  Hake 1965  ", "Hake 1965.mv3"},
        {"", "a/b", "a_b.mv3"},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OfferedFileName(c.dsfName, c.desc, ".mv3"), c.offered) << c.desc;

    frmMIVO3& w = Window();
    services.newDataSetAnswers.push_back(mivo::NewDataSetAnswer{"", 1, 10, {false, true}});
    w.mnuNew_Click();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(dialogs.requests[0].filter, "MIVO3 (*.mv3 *.MV3)");
    EXPECT_EQ(dialogs.requests[0].defaultSuffix, "mv3") << "what a name typed without one gets";
    EXPECT_EQ(dialogs.requests[0].fileName, "");

    w.objData().DSDesc("Blank");
    dialogs.requests.clear();
    dialogs.answers = {(data / "blank.dat").string(), (data / "Blank.MV3").string()};
    w.mnuSaveAs_Click();
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_EQ(dialogs.requests[0].fileName, "Blank.mv3");
    EXPECT_EQ(dialogs.requests[1].fileName, "blank.mv3") << "another kind of name is offered again";
    EXPECT_EQ(dialogs.requests[1].folder, data.string());
    EXPECT_TRUE(fs::exists(data / "Blank.MV3"));
    EXPECT_FALSE(fs::exists(data / "blank.dat"));
    EXPECT_EQ(w.objData().DSFName(), (data / "Blank.MV3").string());
    EXPECT_EQ(w.windowTitle(), "MIVO 3.0 - Blank.MV3 - Blank");

    // A later Save keeps the upper-case name, and Save As offers that very
    // file, not another spelt in lower case.
    w.objData().DSDesc("Blank again");
    dialogs.requests.clear();
    w.mnuSave_Click();
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_EQ(FilesIn(data), std::set<std::string>{"Blank.MV3"});
    w.mnuSaveAs_Click();  // cancelled
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].fileName, "Blank.MV3");
}

TEST_F(FileCommands, TheDescriptionChangesOnlyForANewText) {
    WriteDataSet(data / "stock.mv3", "Old");
    frmMIVO3& w = Window();
    Open(data / "stock.mv3");
    services.inputAnswers = {std::nullopt, std::string(""), std::string("Old"),
                             std::string("New text")};
    for (int i = 0; i < 3; ++i) {
        w.mnuFileDescription_Click();
        EXPECT_FALSE(w.objData().IsDirty());
        EXPECT_EQ(w.windowTitle(), "MIVO 3.0 - stock.mv3 - Old");
    }
    w.mnuFileDescription_Click();
    EXPECT_EQ(w.objData().DSDesc(), "New text");
    EXPECT_TRUE(w.objData().IsDirty());
    EXPECT_EQ(w.windowTitle(), "MIVO 3.0 - stock.mv3 - New text");
    ASSERT_EQ(services.inputs.size(), 4u);
    EXPECT_EQ(services.inputs[0].prompt, "File Description ; ");
    EXPECT_EQ(services.inputs[0].title, "MIVO 3.0");
    EXPECT_EQ(services.inputs[0].defaultText, "Old");

    // The box takes no more than the 40 characters the file keeps, so what
    // the window shows is what is saved.
    EXPECT_EQ(services.inputs[0].maxLength, 40);
    services.inputAnswers = {std::string(50, 'x')};
    w.mnuFileDescription_Click();
    EXPECT_EQ(w.objData().DSDesc(), std::string(40, 'x'));
}

// A description with characters Windows-1252 lacks: one box says so, and
// the window shows it as the file keeps it, before the save and after the
// set is opened again.
TEST_F(FileCommands, ADescriptionTheFileCannotHoldIsToldOnceAndShownAsStored) {
    const std::string typed = "Łosoś Bałtyk ≈ test";
    const std::string stored = "?oso? Ba?tyk ? test";
    const std::string told = "The description \"" + typed +
                             "\" holds characters that the data-set file cannot store (Ł ś ł "
                             "≈): it is kept as \"" +
                             stored + "\".";
    WriteDataSet(data / "stock.mv3", "Old");
    frmMIVO3& w = Window();
    Open(data / "stock.mv3");
    services.inputAnswers = {typed};
    w.mnuFileDescription_Click();
    EXPECT_EQ(Shown(), std::vector<std::string>{told});
    EXPECT_EQ(w.objData().DSDesc(), stored);
    EXPECT_EQ(w.windowTitle().toStdString(), "MIVO 3.0 - stock.mv3 - " + stored);

    w.mnuSave_Click();
    w.mnuClose_Click();
    Open(data / "stock.mv3");
    ASSERT_TRUE(w.FileOpen());
    EXPECT_EQ(w.objData().DSDesc(), stored);
    EXPECT_EQ(Shown().size(), 1u);

    // A new set's description, from the New dialog.
    services.messages.clear();
    mivo::NewDataSetAnswer answer{typed, 1990, 1992, {}};
    answer.colChosen[Effort_] = true;
    services.newDataSetAnswers.push_back(answer);
    dialogs.answers.push_back((data / "new.mv3").string());
    w.Action("mnuNew")->trigger();
    ASSERT_TRUE(w.FileOpen());
    EXPECT_EQ(Shown(), std::vector<std::string>{told});
    EXPECT_EQ(w.objData().DSDesc(), stored);
}

TEST_F(FileCommands, CloseDeletesTheWorkingCopy) {
    WriteDataSet(data / "stock.mv3", "Stock");
    frmMIVO3& w = Window();
    Open(data / "stock.mv3");
    const std::string copy = w.strTemp();
    ASSERT_TRUE(fs::exists(copy));

    w.mnuClose_Click();

    EXPECT_FALSE(w.FileOpen());
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(gSource, "");
    EXPECT_EQ(gTarget, "");
    EXPECT_TRUE(fs::exists(data / "stock.mv3"));
    // The next open starts from the file again.
    Open(data / "stock.mv3");
    EXPECT_TRUE(w.FileOpen());
    EXPECT_EQ(w.objData().DSDesc(), "Stock");
}

// Opens that fail leave no data set, no working copy and the shared file
// names as they were, and say why.
TEST_F(FileCommands, AFailedOpenLeavesNothingHalfRead) {
    WriteDataSet(data / "good.mv3", "Good");
    const std::string good = ReadAll(data / "good.mv3");
    std::string wrongType = good;
    wrongType[10] = 2;  // a previous-version file under a data-set name
    WriteAll(data / "wrongtype.mv3", wrongType);
    WriteAll(data / "short.mv3", good.substr(0, 150));
    WriteAll(data / "notes.dat", "plain text");

    // Each message box by the start of its text.
    struct Case {
        const char* file;
        std::vector<std::string> messages;
    } cases[] = {
        {"wrongtype.mv3", {"File type not recognised."}},
        {"notes.dat", {"File type not recognised."}},
        {"missing.mv3",
         {"The file " + (data / "missing.mv3").string() + " doesn't exist.",
          "File type not recognised."}},
        {"short.mv3", {"Read Method in clsMivoData failed"}},
    };
    frmMIVO3& w = Window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        services.messages.clear();
        Open(data / c.file);
        EXPECT_FALSE(w.FileOpen());
        EXPECT_FALSE(w.grdData().isVisible());
        EXPECT_EQ(w.windowTitle(), "MIVO 3.0");
        EXPECT_EQ(w.StatusPanel(), "Ready...");
        EXPECT_EQ(w.objData().DSFName(), "") << "no half-read set under the file's name";
        EXPECT_EQ(w.objData().TimeInts(), 0);
        EXPECT_TRUE(gSource.empty());
        EXPECT_TRUE(FilesIn(tmp).empty());
        EXPECT_FALSE(w.Action("mnuSave")->isEnabled());
        EXPECT_TRUE(w.Action("mnuOpen")->isEnabled());
        const std::vector<std::string> shown = Shown();
        ASSERT_EQ(shown.size(), c.messages.size());
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].substr(0, c.messages[i].size()), c.messages[i]);
    }
    EXPECT_FALSE(fs::exists(data / "missing.mv3")) << "opening never creates a file";
    // The unrecognised type: exclamation with Help at the main window's topic.
    services.messages.clear();
    Open(data / "notes.dat");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].style, 16432);
    EXPECT_EQ(services.messages[0].title, "MIVO 3.0");
    EXPECT_EQ(services.messages[0].context, 38);
    EXPECT_FALSE(services.messages[0].helpFile.empty());

    // A cancelled dialog after an open set: the set is closed, nothing opened.
    Open(data / "good.mv3");
    ASSERT_TRUE(w.FileOpen());
    services.messages.clear();
    w.mnuOpen_Click();
    EXPECT_FALSE(w.FileOpen());
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(w.StatusPanel(), "Ready...");
}

// Text Export offers the set's name with ".txt" beside its file and writes
// the export there; a cancel writes nothing, a failure shows only the
// export's own message. Print sends the table to the printer.
TEST_F(FileCommands, TextExportAndPrintWorkOnTheOpenSet) {
    WriteDataSet(data / "stock.mv3", "Stock");
    frmMIVO3& w = Window();
    Open(data / "stock.mv3");
    ASSERT_TRUE(w.FileOpen());
    dialogs.requests.clear();
    services.messages.clear();

    w.mnuTextExport_Click();  // cancelled
    ASSERT_EQ(dialogs.requests.size(), 1u);
    const FileDialogRequest& r = dialogs.requests[0];
    EXPECT_EQ(r.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(r.title, "Text Export");
    EXPECT_EQ(r.filter, "ASCII Text (*.txt *.TXT)");
    EXPECT_EQ(r.defaultSuffix, "txt");
    EXPECT_EQ(r.fileName, "stock.txt");
    EXPECT_EQ(r.folder, data.string());
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(FilesIn(data), std::set<std::string>{"stock.mv3"});

    dialogs.answers.push_back((data / "stock.txt").string());
    w.mnuTextExport_Click();
    const std::string text = ReadAll(data / "stock.txt");
    EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2),
              "Stock\r\nTime\tEffort_\tCatch_Wt\t\r\n");
    EXPECT_NE(text.find(" 1994 \t 50 \t 1005 \t\r\n"), std::string::npos) << text;
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              "File Exported Successfully to ASCII file " + (data / "stock.txt").string());

    services.messages.clear();
    services.messageAnswers.push_back(mivo::vbCancel);  // to the file-error box
    dialogs.answers.push_back((data / "no folder" / "stock.txt").string());
    w.mnuTextExport_Click();
    EXPECT_EQ(Shown(), std::vector<std::string>{"That path doesn't exist."});

    services.messages.clear();
    w.mnuPrint_Click();
    ASSERT_GE(services.printed.size(), 8u);
    EXPECT_EQ(services.printed[1], "Page 1 Of 1");
    EXPECT_EQ(services.printed[4], (data / "stock.mv3").string());
    EXPECT_EQ(services.printed[6], "Stock");
    EXPECT_EQ(services.printed.back(), "<enddoc>");
    EXPECT_TRUE(services.messages.empty());
}

}  // namespace
