/*
 * Builds the main window and runs its file commands over one data set and one fit manager, which
 * InitObjects replaces together. A command that replaces the set first refuses during a long run,
 * takes the busy scope and asks to let go of the present set; then it makes fresh objects, fills
 * them, sets up the grid and refreshes the menus. Menus, grid and period boxes reach the data set
 * through callbacks that look it up at each call, so none keeps a pointer to a released one. The
 * flag fileOpen_ tells them whether a set is shown.
 */
#include "frmMIVO3.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QStatusBar>

#include "AppError.h"
#include "BusyScope.h"
#include "Convert.h"
#include "ErrorNumbers.h"
#include "FileCommandRules.h"
#include "LoadResStrings.h"
#include "LongRuns.h"
#include "MainDataGrid.h"
#include "MainGraphs.h"
#include "MainMenus.h"
#include "PeriodBoxes.h"
#include "QtFileDialogs.h"
#include "QtGrid.h"
#include "SystemServices.h"
#include "Twips.h"
#include "UserBoxes.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "frmProjections.h"
#include "modDataSetFile.h"
#include "modErrors.h"
#include "modMIVOGlobals.h"
#include "modObjIO.h"
#include "modPELK.h"
#include "modWorkingCopy.h"

namespace {

// The window built last; a destructor clears it only if it still points to the window being
// destroyed.
frmMIVO3* gInstance = nullptr;

constexpr const char* kTitle = mivo::kProgramTitle;
constexpr int32_t kMinWindowWidthTwips = 3000;

// Every kind the command opens comes first, so the example text files show.
constexpr const char* kOpenFilter =
    "All data files (*.mv3 *.MV3 *.mv2 *.MV2 *.txt *.TXT);;Mivo 3.0 (*.mv3 *.MV3);;"
    "Mivo 2.0 (*.mv2 *.MV2);;Text (*.txt *.TXT)";
constexpr const char* kExportFilter = "ASCII Text (*.txt *.TXT)";

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

// The order matters: InitObjects runs before any widget or menu exists, which is why it and
// SetFileOpen test their pointers, and PeriodBoxes needs the view that LoadWindow creates.
frmMIVO3::frmMIVO3(IFileDialogs* dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs) {
    gInstance = this;
    // Dialogs passed in stay the caller's and must outlive the window; otherwise the window makes
    // and owns its own.
    if (!dialogs_) {
        ownDialogs_ = std::make_unique<QtFileDialogs>(this);
        dialogs_ = ownDialogs_.get();
    }
    InitFileSignature();
    InitGlobals();
    InitErrorMessages();
    graphs_ = std::make_unique<MainGraphs>(
        *this, [this] { EnableControls(); },
        [this](int32_t t) {
            // The graphs are built before the period boxes, so the pointer is tested when a point
            // is chosen, not when the callback is made.
            if (periods_) periods_->RequestToggle(t, true);
        });
    InitObjects();
    LoadWindow();
    periods_ = std::make_unique<PeriodBoxes>(
        *view_, [this] { return fileOpen_ ? objData_.get() : nullptr; },
        [this] { return DropFitForToggle(); },
        [this](int32_t t) {
            // Runs before the data set's own flag changes, as PeriodBoxes calls moved first and
            // Toggle after it.
            graphs_->Windows().TogglePoint(t);
            EnableControls();
        });
    LongRuns::OnChange([this] { UpdateMenus(); });
}

frmMIVO3::~frmMIVO3() {
    // The callback captures this window, so it's withdrawn before anything it uses is torn down.
    LongRuns::OnChange(nullptr);
    Unload();
    if (gInstance == this) gInstance = nullptr;
}

frmMIVO3* frmMIVO3::Instance() {
    return gInstance;
}

// ---- loading -------------------------------------------------------------------

void frmMIVO3::LoadWindow() {
    setProperty("helpContext", kHelpContext);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this,
            [] { mivo::Services::Help().ShowHelp(gHelpFile, kHelpContext); });
    setWindowTitle(QString::fromLatin1(kTitle));
    setMinimumWidth(mivo::TwipsToPixels(kMinWindowWidthTwips));

    // The window is the view's parent, so Qt deletes it. The callback returns objData_ afresh each
    // time, because InitObjects puts a new object there.
    view_ = new DataGridView(
        this, [this] { return objData_.get(); },
        [this](const std::string& s) { SetNumberPanel(s); });
    setCentralWidget(view_);
    gridEditor_ = new MainDataGrid(
        *view_, [this] { return objData_.get(); },
        [this] {
            if (QMenu* edit = Menu("mnuEdit")) edit->popup(QCursor::pos());
        },
        [this] { return editMode_; });

    statusPanel_ = new QLabel(this);
    statusPanel_->setObjectName(QStringLiteral("Status"));
    numberPanel_ = new QLabel(this);
    numberPanel_->setObjectName(QStringLiteral("Number"));
    numberPanel_->setMinimumWidth(120);
    statusBar()->addWidget(statusPanel_, 1);
    statusBar()->addPermanentWidget(numberPanel_);

    // From here on Action and Menu can be called; both go straight to menus_ without a test.
    menus_ = std::make_unique<MainMenus>(*this,
                                         [this](const char* procedure) { ReportError(procedure); });
    menus_->Build();
    menus_->OnWindowChosen([this](const std::string& title) { graphs_->ShowChosen(title); });
    Action("mnuEditMode")->setCheckable(true);
    // The clipboard commands follow the focus and the clipboard at once, so
    // no shortcut acts on a state the menu no longer shows.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        // Focus can still change while the window closes, after Unload has released the data set,
        // hence the test of unloaded_.
        if (menus_ && !unloaded_) UpdateMenus();
    });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (menus_ && !unloaded_) UpdateMenus();
    });
    // Comes after Build, so that the menu items exist when their caption ids are replaced by
    // texts.
    LoadResStrings(this);
    StatusText(gReadyText);
    resize(900, 600);
    EnableControls();
}

void frmMIVO3::InitObjects() {
    if (view_) view_->ResetColumnFonts();
    // A new data set starts without graphs.
    if (graphs_) graphs_->ClearGraphs(false);
    // Marked closed before the objects go, so callbacks see no shown set during the exchange.
    SetFileOpen(false);
    // The fit manager holds the data set: it goes first.
    ReleaseObjects();
    objData_ = std::make_unique<clsMIVOData>();
    objMeth_ = std::make_unique<clsMethManager>();
    // The manager is given the set by reference, so objData_ must be made before it and released
    // after it.
    objMeth_->Create(*objData_);
    mblnNewParamsOK_ = false;
}

void frmMIVO3::ReleaseObjects() {
    // The scenario editor holds the data set: it goes with it.
    projEditor_.reset();
    objMeth_.reset();
    objData_.reset();
}

void frmMIVO3::Unload() {
    // Makes a second call harmless: the destructor calls this even if the window has been unloaded
    // already.
    if (unloaded_) return;
    unloaded_ = true;
    if (graphs_) graphs_->ClearGraphs(false);
    ReleaseObjects();
    DropWorkingCopies();
}

void frmMIVO3::DropWorkingCopies() {
    DeleteWorkingCopy(gSource);
    // Source and target can name the same working copy, which is then deleted only once.
    if (gTarget != gSource) DeleteWorkingCopy(gTarget);
    gSource.clear();
    gTarget.clear();
    strTemp_.clear();
}

// ---- properties and services ----------------------------------------------------

clsMethManager& frmMIVO3::objMeth() const {
    // Raises an error rather than dereference a null pointer once ReleaseObjects has run.
    if (!objMeth_) mivo::Raise(91, "frmMIVO3");
    return *objMeth_;
}

clsMIVOData& frmMIVO3::objData() const {
    if (!objData_) mivo::Raise(91, "frmMIVO3");
    return *objData_;
}

void frmMIVO3::GridVisible(bool v) {
    view_->GridVisible(v);
}

void frmMIVO3::StatusText(const std::string& text) {
    statusPanel_->setText(Q(text));
    // Painted at once; user input waits, so no command starts inside another.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmMIVO3::SetNumberPanel(const std::string& s) {
    numberPanel_->setText(Q(s));
}

QString frmMIVO3::StatusPanel() const {
    return statusPanel_->text();
}
QString frmMIVO3::NumberPanel() const {
    return numberPanel_->text();
}

QAction* frmMIVO3::Action(const char* name) const {
    return menus_->Action(name);
}
QMenu* frmMIVO3::Menu(const char* name) const {
    return menus_->Menu(name);
}

// A toggle: the first call saves the cursor and shows the wait cursor, the next restores it. Calls
// must come in pairs on the same widget, since only one cursor is remembered.
void frmMIVO3::HourGlass(QWidget* obj) {
    if (!obj) return;
    if (busy_) {
        if (busyCursorSet_)
            obj->setCursor(busyCursor_);
        else
            obj->unsetCursor();
        busy_ = false;
    } else {
        // Remembers whether the widget had a cursor of its own. If not, the restore unsets it, so
        // the widget follows its parent again instead of keeping a fixed copy.
        busyCursorSet_ = obj->testAttribute(Qt::WA_SetCursor);
        busyCursor_ = obj->cursor();
        obj->setCursor(Qt::WaitCursor);
        busy_ = true;
    }
}

// Call it only inside a catch block: the error is taken from the exception being handled.
void frmMIVO3::ReportError(const char* procedure) {
    mivo::AppError e = mivo::CurrentError();
    err_.HandleError(e, std::string("frmMIVO3") + procedure, true, true);
}

// ---- menus -----------------------------------------------------------------------

void frmMIVO3::SetFileOpen(bool v) {
    fileOpen_ = v;
    if (menus_) UpdateMenus();
}

void frmMIVO3::EnableControls() {
    UpdateMenus();
    if (!fileOpen_) view_->GridVisible(false);
}

void frmMIVO3::UpdateMenus() {
    menus_->Update(CurrentMenuState());
    // With no graphs the list is left as it is; the Graph menu's rule needs numGraphs above zero
    // to enable it.
    if (graphs_ && graphs_->Count() > 0) menus_->WindowList(graphs_->MenuTitles());
}

void frmMIVO3::mnuFile_Click() {
    UpdateMenus();
}

// True means the caller must return at once; the beep is the only notice the user gets.
bool frmMIVO3::Refused() const {
    if (LongRuns::Active() == 0) return false;
    QApplication::beep();
    return true;
}

// ---- New and Open ----------------------------------------------------------------

void frmMIVO3::mnuNew_Click() {
    // Held from the first question to the end: nothing may release the data
    // set while the command still works on it.
    if (Refused()) return;
    mivo::BusyScope busy;
    if (!LetGoOfDataSet()) return;
    try {
        // A cancelled dialog is raised as an error to leave by the common catch, which stays
        // silent for that number. InitObjects hasn't run by then.
        const std::optional<mivo::NewDataSetAnswer> a = mivo::Services::EditDialogs().NewDataSet();
        if (!a)
            mivo::RaiseApp(ERR_USER_CANCELLED - mivo::vbObjectError, "frmMIVO3", "User Cancelled.");
        InitObjects();
        NewDataSetFrom(*a);
        Save();  // an unnamed set goes to Save As
        // The grid is set up before edit mode is switched on, so editing starts on the new set's
        // rows.
        SetUpDataGrid();
        // The user types the data at once.
        if (!editMode_) SwitchEditMode();
        SetFileOpen(true);
        FocusGrid();
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        if (e.Number() != ERR_USER_CANCELLED)
            err_.HandleError(e, std::string("frmMIVO3mnuNew_Click"), true, true);
    }
    EnableControls();
}

// The file is read into fresh objects, never over the old set. strTemp_ changes only when opening
// yields a working copy.
void frmMIVO3::ReadOrImport(const std::string& fileName) {
    InitObjects();
    if (std::optional<std::string> copy = OpenDataSetFile(objData(), fileName)) strTemp_ = *copy;
}

void frmMIVO3::mnuOpen_Click() {
    if (Refused()) return;
    mivo::BusyScope busy;
    if (!LetGoOfDataSet()) return;
    // Hidden while a file is chosen and read; a successful open shows it again below.
    GridVisible(false);
    try {
        FileDialogRequest r;
        r.kind = FileDialogRequest::Kind::Open;
        r.filter = kOpenFilter;
        const std::optional<std::string> name = dialogs_->Ask(r);
        if (name) {
            SetNumberPanel({});
            StatusText(ResText(61));
            ReadOrImport(*name);
            SetUpDataGrid();
            SetFileOpen(true);
            StatusText(gReadyText);
            view_->grdData().Visible(true);
            // An imported set is saved in the program's own format at once.
            if (!IsDataSetFileName(objData().DSFName())) SaveAs();
            FocusGrid();
        } else {
            StatusText(gReadyText);
            SetFileOpen(false);
        }
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        // An error already shown to the user isn't shown twice, but the clearing below is done for
        // either kind.
        if (!e.Reported()) err_.HandleError(e, std::string("frmMIVO3_mnuOpen_Click"), true, true);
        // Nothing half read stays under the file's name.
        InitObjects();
        setWindowTitle(QString::fromLatin1(kTitle));
        StatusText(gReadyText);
    }
    EnableControls();
}

void frmMIVO3::OpenMivo3(const std::string& strFileName) {
    // The leading :: picks the free function, which this member of the same name would otherwise
    // hide.
    strTemp_ = ::OpenMivo3(objData(), strFileName);
}

// ---- Export, Print, Description ----------------------------------------------

void frmMIVO3::mnuTextExport_Click() {
    if (Refused()) return;
    mivo::BusyScope busy;
    clsMIVOData& data = objData();
    FileDialogRequest r;
    r.kind = FileDialogRequest::Kind::Save;
    r.title = gTextExportText;
    r.filter = kExportFilter;
    r.defaultSuffix = "txt";
    // The dialog starts in the data set's own folder, with a name made from its file name and
    // description.
    r.fileName = OfferedFileName(data.DSFName(), data.DSDesc(), ".txt");
    r.folder = FolderOf(data.DSFName());
    const std::optional<std::string> name = dialogs_->Ask(r);
    if (!name) return;
    try {
        data.ExportToASCIIFile(*name);
    } catch (const mivo::AppError&) {
        // The export has told the user and logged its failure.
    }
}

void frmMIVO3::mnuPrint_Click() {
    if (Refused()) return;
    mivo::BusyScope busy;
    objData().PrintData();  // reports its own failures
}

void frmMIVO3::mnuFileDescription_Click() {
    if (Refused()) return;
    mivo::BusyScope busy;
    clsMIVOData& data = objData();
    const std::optional<std::string> answer =
        mivo::Services::InputBox().Ask(ResText(50), kTitle, data.DSDesc(), DSDescLength);
    // Cancelling, an empty answer and an unchanged one all leave the set alone, so a description
    // can't be emptied here.
    if (!answer || answer->empty() || *answer == data.DSDesc()) return;
    data.DSDesc(*answer);
    // The caption is made from the description too, so it's built again.
    setWindowTitle(Q(MainCaption(data.DSFName(), data.DSDesc())));
}

// ---- the data grid ---------------------------------------------------------------

void frmMIVO3::FocusGrid() {
    // The keyboard works in the set at once: Edit Mode, then typing.
    view_->grdData().setFocus(Qt::OtherFocusReason);
}

void frmMIVO3::SetUpDataGrid() {
    clsMIVOData& d = objData();
    setWindowTitle(Q(MainCaption(d.DSFName(), d.DSDesc())));
    view_->SetUpDataGrid(d);
    // Must precede EnableControls, which hides the grid whenever no file counts as open.
    SetFileOpen(true);
    EnableControls();
}
