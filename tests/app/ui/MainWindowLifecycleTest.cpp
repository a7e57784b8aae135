// Start-up, closing with the save question, the end of the program's
// working copies, the refusals while a long computation runs, and the
// hourglass pointer.
#include <QAction>
#include <QCheckBox>
#include <QMenu>

#include "ErrorNumbers.h"
#include "LongRuns.h"
#include "QtGrid.h"
#include "UiTestSupport.h"
#include "clsMIVOData.h"
#include "frmMIVO3.h"
#include "modObjIO.h"

namespace {

using namespace uitest;

class MainWindowLifecycle : public MainWindowTest {};

TEST_F(MainWindowLifecycle, StartsWithTheEmptyDataSetAndTheFileMenuOnly) {
    frmMIVO3& w = Window();
    EXPECT_EQ(w.windowTitle(), "MIVO 3.0");
    EXPECT_EQ(w.StatusPanel(), "Ready...");
    EXPECT_EQ(w.NumberPanel(), "");
    EXPECT_FALSE(w.FileOpen());
    EXPECT_FALSE(w.grdData().isVisible());
    EXPECT_EQ(w.grdData().FixedRows(), 1);
    EXPECT_EQ(w.grdData().FixedCols(), 2);

    const auto boxes = w.findChildren<QCheckBox*>();
    EXPECT_EQ(boxes.size(), 200);
    for (int t = 1; t <= 200; ++t) EXPECT_FALSE(w.chkTogg(t)->isVisible()) << t;
    EXPECT_FALSE(w.chkTogg(1)->isChecked());
    EXPECT_TRUE(w.chkTogg(2)->isChecked());
    EXPECT_TRUE(w.chkTogg(200)->isChecked());

    // Captions come from the string table; the actions themselves are
    // disabled, since Qt runs the shortcuts of a disabled menu's items.
    EXPECT_EQ(w.Menu("mnuFile")->title(), "&File");
    EXPECT_EQ(w.Menu("mnuEdit")->title(), "&Edit");
    struct Item {
        const char* name;
        const char* text;
        bool enabled;
    } items[] = {{"mnuNew", "&New", true},
                 {"mnuOpen", "&Open", true},
                 {"mnuSave", "&Save", false},
                 {"mnuSaveAs", "Save &As", false},
                 {"mnuPrint", "&Print", false},
                 {"mnuTextExport", "&Text Export", false},
                 {"mnuClose", "&Close", false},
                 {"mnuExit", "E&xit", true},
                 {"mnuFileDescription", "Fil&e Description", false}};
    for (const Item& i : items) {
        SCOPED_TRACE(i.name);
        QAction* a = w.Action(i.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), i.text);
        EXPECT_EQ(a->isEnabled(), i.enabled);
    }
    EXPECT_FALSE(w.Menu("mnuEdit")->menuAction()->isEnabled());
    EXPECT_EQ(w.Action("mnuOpen")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(w.Action("mnuSave")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
}

// The close matrix: an unchanged set closes without a question; a changed
// one asks (Yes, No, Cancel, exclamation) and stays on Cancel, and on Yes
// when the save did not happen.
TEST_F(MainWindowLifecycle, ClosingAsksToSaveAChangedDataSet) {
    struct Case {
        const char* name;
        bool dirty;
        std::optional<int16_t> answer;
        bool closes;
    } cases[] = {
        {"clean", false, std::nullopt, true},
        {"dirty, Cancel", true, mivo::vbCancel, false},
        {"dirty, Yes, Save As cancelled", true, mivo::vbYes, false},
        {"dirty, No", true, mivo::vbNo, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        dialogs.requests.clear();
        frmMIVO3 w(&dialogs);
        w.show();
        if (c.dirty) w.objData().DSDesc("changed");
        if (c.answer) services.messageAnswers.push_back(*c.answer);

        EXPECT_EQ(w.close(), c.closes);

        if (c.dirty) {
            ASSERT_EQ(services.messages.size(), 1u);
            EXPECT_EQ(services.messages[0].text,
                      "Do you wish to save changes to current data set?");
            EXPECT_EQ(services.messages[0].style, 51);
            EXPECT_EQ(services.messages[0].title, "MIVO 3.0");
        } else {
            EXPECT_TRUE(services.messages.empty());
        }
        // Yes on an unnamed set goes to Save As, which the script cancels.
        EXPECT_EQ(dialogs.requests.size(), c.answer == mivo::vbYes ? 1u : 0u);
        if (!c.closes) {
            EXPECT_TRUE(w.isVisible());
            EXPECT_TRUE(w.objData().IsDirty());
        }
    }
}

TEST_F(MainWindowLifecycle, ClosingAfterYesSavesAndCloses) {
    WriteDataSet(data / "stock.mv3", "Stock");
    dialogs.answers.push_back((data / "stock.mv3").string());
    frmMIVO3 w(&dialogs);
    w.show();
    w.mnuOpen_Click();
    ASSERT_TRUE(w.FileOpen());
    w.objData().DB(Effort_, 2, 99.0f);
    services.messageAnswers.push_back(mivo::vbYes);

    EXPECT_TRUE(w.close());

    EXPECT_EQ(dialogs.requests.size(), 1u) << "a named set is saved without a dialog";
    clsMIVOData back;
    back.Source((data / "stock.mv3").string());
    int32_t pos = 0;
    back.Read(pos);
    gSource.clear();
    EXPECT_EQ(back.DB(Effort_, 2), 99.0f);
    EXPECT_TRUE(FilesIn(tmp).empty());
}

// Every working copy made on the way (opening, saving, opening another
// file) is gone when the program ends; a fresh start deletes nothing.
TEST_F(MainWindowLifecycle, EndingLeavesNoWorkingCopy) {
    WriteDataSet(data / "a.mv3", "A");
    WriteDataSet(data / "b.mv3", "B");
    WriteAll(tmp / "someone_else.tmp", "not ours");
    {
        frmMIVO3 w(&dialogs);
        w.show();
        dialogs.answers.push_back((data / "a.mv3").string());
        w.mnuOpen_Click();
        w.objData().DSDesc("A changed");
        w.mnuSave_Click();
        dialogs.answers.push_back((data / "b.mv3").string());
        w.mnuOpen_Click();
        ASSERT_EQ(w.objData().DSDesc(), "B");
        EXPECT_EQ(FilesIn(tmp).size(), 2u) << "one working copy besides the other file";
        EXPECT_TRUE(w.close());
    }
    EXPECT_EQ(FilesIn(tmp), std::set<std::string>{"someone_else.tmp"});
    EXPECT_TRUE(gSource.empty());

    {
        frmMIVO3 w(&dialogs);
        w.show();
        EXPECT_TRUE(w.close());
    }
    EXPECT_EQ(FilesIn(tmp), std::set<std::string>{"someone_else.tmp"});
}

// While a progress window is up, nothing may close, open or replace the
// data set: the commands do nothing, their items are disabled and the
// window stays open.
TEST_F(MainWindowLifecycle, ALongComputationHoldsTheDataSet) {
    TrackedProgressFactory tracked(services);
    mivo::ServiceTable table = mivo::Services::Current();
    table.progress = &tracked;
    const mivo::ServiceTable previous = mivo::Services::Install(table);

    WriteDataSet(data / "stock.mv3", "Stock");
    frmMIVO3& w = Window();
    dialogs.answers.push_back((data / "stock.mv3").string());
    w.mnuOpen_Click();
    ASSERT_TRUE(w.FileOpen());
    w.objData().DSDesc("changed");
    clsMIVOData* before = &w.objData();
    dialogs.requests.clear();
    {
        std::unique_ptr<mivo::IProgress> progress = mivo::Services::NewProgress();
        EXPECT_FALSE(w.Action("mnuNew")->isEnabled());
        EXPECT_FALSE(w.Action("mnuOpen")->isEnabled());
        EXPECT_FALSE(w.Action("mnuClose")->isEnabled());
        EXPECT_FALSE(w.Action("mnuExit")->isEnabled());
        // Nor is the set written while the run may have it half changed.
        EXPECT_FALSE(w.Action("mnuSave")->isEnabled());

        w.mnuNew_Click();
        w.mnuOpen_Click();
        w.mnuClose_Click();
        EXPECT_FALSE(w.close());

        EXPECT_TRUE(dialogs.requests.empty());
        EXPECT_TRUE(services.messages.empty());
        EXPECT_EQ(&w.objData(), before);
        EXPECT_TRUE(w.FileOpen());
    }
    EXPECT_TRUE(w.Action("mnuOpen")->isEnabled());
    EXPECT_TRUE(w.Action("mnuClose")->isEnabled());
    EXPECT_TRUE(w.Action("mnuSave")->isEnabled());
    mivo::Services::Install(previous);
}

TEST_F(MainWindowLifecycle, TwoHourGlassCallsPutThePointerBack) {
    frmMIVO3& w = Window();
    QWidget other;
    other.setCursor(Qt::CrossCursor);
    w.HourGlass(&other);
    EXPECT_EQ(other.cursor().shape(), Qt::WaitCursor);
    w.HourGlass(&other);
    EXPECT_EQ(other.cursor().shape(), Qt::CrossCursor);

    QWidget parent;
    auto* plain = new QWidget(&parent);
    w.HourGlass(plain);
    EXPECT_EQ(plain->cursor().shape(), Qt::WaitCursor);
    w.HourGlass(plain);
    EXPECT_FALSE(plain->testAttribute(Qt::WA_SetCursor))
        << "a widget without a pointer of its own gets none";
}

}  // namespace
