// The main window's save and close flow: the question over unsaved changes,
// Save and Save As, the Close command and the closing of the window itself.
#include <QApplication>
#include <QCloseEvent>
#include <optional>

#include "BusyScope.h"
#include "FileCommandRules.h"
#include "IFileDialogs.h"
#include "MUtility.h"
#include "UserBoxes.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "frmMIVO3.h"
#include "modMIVOGlobals.h"

namespace {

constexpr const char* kTitle = mivo::kProgramTitle;
constexpr const char* kSaveFilter = "MIVO3 (*.mv3 *.MV3)";
// What a saved data-set file is named with; a name typed with the extension
// in other letters keeps them.
constexpr const char* kDataSetSuffix = "mv3";

}  // namespace

int16_t frmMIVO3::AskSaveChanges() {
    if (!objData().IsDirty()) return mivo::vbNo;
    return mivo::Services::MessageBox().Show(
        ResText(1926), mivo::vbYesNoCancel + mivo::vbExclamation, kTitle, {}, 0);
}

bool frmMIVO3::MayLetGoOfDataSet() {
    const int16_t a = AskSaveChanges();
    const bool unsaved = a == mivo::vbYes && (!Save() || objData().IsDirty());
    return MayLetGo(a, unsaved);
}

void frmMIVO3::closeEvent(QCloseEvent* event) {
    if (unloaded_) {
        event->accept();
        return;
    }
    if (Refused()) {
        event->ignore();
        return;
    }
    bool letGo = false;
    {
        // Another close arriving during the question or the save is refused.
        mivo::BusyScope busy;
        try {
            letGo = MayLetGoOfDataSet();
        } catch (...) {
            ReportError("_Form_QueryUnload");
        }
    }
    if (!letGo) {
        event->ignore();
        return;
    }
    event->accept();
    // The program's other windows go with it.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != this && top->isVisible()) top->close();
    Unload();
}

bool frmMIVO3::CloseDataSet() {
    if (Refused()) return false;
    mivo::BusyScope busy;
    return LetGoOfDataSet();
}

bool frmMIVO3::LetGoOfDataSet() {
    if (!MayLetGoOfDataSet()) return false;
    InitObjects();
    // A closed set's working copy must not hold disk space until the next open.
    DropWorkingCopies();
    setWindowTitle(QString::fromLatin1(kTitle));
    SetNumberPanel({});
    EnableControls();
    return true;
}

void frmMIVO3::mnuExit_Click() {
    close();
}

// ---- Save and Save As ------------------------------------------------------------

bool frmMIVO3::Save() {
    // The status texts let events run: a close arriving then must wait.
    mivo::BusyScope busy;
    clsMIVOData& data = objData();
    if (!IsDataSetFileName(data.DSFName())) return SaveAs();
    StatusText(gSavingFileText);
    bool saved = false;
    try {
        struct Pointer {
            frmMIVO3* w;
            explicit Pointer(frmMIVO3* f) : w(f) { w->HourGlass(w); }
            ~Pointer() { w->HourGlass(w); }
        } pointer(this);
        objMeth().SaveAsMIVO3();
        saved = true;
    } catch (...) {
        ReportError("_mnuSave_Click");
    }
    if (saved) setWindowTitle(QString::fromStdString(MainCaption(data.DSFName(), data.DSDesc())));
    StatusText(gReadyText);
    return saved;
}

bool frmMIVO3::SaveAs() {
    mivo::BusyScope busy;
    clsMIVOData& data = objData();
    FileDialogRequest r;
    r.kind = FileDialogRequest::Kind::Save;
    r.filter = kSaveFilter;
    r.defaultSuffix = kDataSetSuffix;
    std::string offeredFrom = data.DSFName();
    std::optional<std::string> name;
    // A name of another kind is offered again as a data-set file name, so
    // the dialog itself confirms the replacing of an existing file.
    for (;;) {
        // A data-set file is offered as it is spelt: another spelling would
        // be another file.
        const std::string extension = IsDataSetFileName(offeredFrom)
                                          ? GetFileExt(offeredFrom)
                                          : std::string(".") + kDataSetSuffix;
        r.fileName = OfferedFileName(offeredFrom, data.DSDesc(), extension);
        r.folder = FolderOf(offeredFrom);
        name = dialogs_->Ask(r);
        if (!name) return false;
        if (IsDataSetFileName(*name)) break;
        offeredFrom = *name;
    }
    const std::string previous = data.DSFName();
    data.DSFName(*name);
    if (Save()) return true;
    data.DSFName(previous);
    return false;
}
