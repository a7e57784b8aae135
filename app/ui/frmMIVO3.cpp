/*
 * Runs the main window: it owns the open data set and its fit manager, and drives the menus, the
 * grid and the period check boxes laid over it. Opening goes from CloseDataSet through the file
 * dialog and ReadOrImport to SetUpDataGrid; saving goes through Save, or SaveAs for a set without
 * a data-set file name. InitObjects puts fresh objects in place when a set is let go, and
 * EnableControls must follow to bring menus and grid into line. fileOpen_ and the count of long
 * runs decide which commands are enabled; gSource and gTarget name the working copies that Unload
 * deletes.
 */
#include "frmMIVO3.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "AppError.h"
#include "Convert.h"
#include "ErrorNumbers.h"
#include "FileCommandRules.h"
#include "FontFamily.h"
#include "LoadResStrings.h"
#include "LongRuns.h"
#include "MUtility.h"
#include "NumberFormat.h"
#include "QtFileDialogs.h"
#include "QtGrid.h"
#include "Seams.h"
#include "Twips.h"
#include "clsFit.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "modErrors.h"
#include "modMIVOGlobals.h"
#include "modObjIO.h"
#include "modPELK.h"
#include "modWorkingCopy.h"

namespace fs = std::filesystem;

namespace {

// The window last constructed, for code that reaches it through Instance(); null before the first
// one and after that window is destroyed.
frmMIVO3* gInstance = nullptr;

constexpr const char* kTitle = "MIVO 3.0";
constexpr const char* kDesignFont = "MS Sans Serif";
constexpr int32_t kBoxWidthTwips = 255;
constexpr int32_t kBoxHeightTwips = 200;
constexpr int32_t kBoxTopOffsetTwips = 60;
// The include column's width is divided by this to find a box's left edge: 960 / 2.2 puts it about
// 436 twips into the column.
constexpr double kBoxLeftDivisor = 2.2;
constexpr int32_t kMinColWidthTwips = 960;
// Column widths get a fifth more than the measured text.
constexpr double kWidthAllowance = 1.2;
constexpr int32_t kMinWindowWidthTwips = 3000;
constexpr int32_t kMinGridHeightTwips = 230;
constexpr int32_t kUnrecognisedStyle = mivo::vbExclamation + mivo::vbMsgBoxHelpButton;  // 16432

constexpr const char* kOpenFilter =
    "Mivo 3.0 (*.mv3 *.MV3);;Mivo 2.0 (*.mv2 *.MV2);;Text (*.txt *.TXT)";
constexpr const char* kSaveFilter = "MIVO3 (*.mv3 *.MV3)";
constexpr const char* kExportFilter = "ASCII Text (*.txt *.TXT)";

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Gives an empty folder for an empty name and for a bare file name, so the dialog request then
// names no folder.
std::string FolderOf(const std::string& name) {
    if (name.empty()) return {};
    return fs::path(name).parent_path().string();
}

// The periods a loop over the data set may touch.
int32_t PeriodCount(const clsMIVOData& d) {
    // A negative count becomes 0, so loops that start at period 1 do not run; a count above
    // MaxPeriods is cut to it.
    return std::clamp(d.TimeInts(), 0, MaxPeriods);
}

}  // namespace

// The order matters. InitObjects runs before the menus exist, which SetFileOpen allows for, and
// the long-run callback is registered last because UpdateFileMenu uses the menu items that
// LoadWindow makes.
frmMIVO3::frmMIVO3(IFileDialogs* dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs) {
    gInstance = this;
    // A dialog service passed in stays the caller's; only the one made here is owned and freed
    // with the window.
    if (!dialogs_) {
        ownDialogs_ = std::make_unique<QtFileDialogs>(this);
        dialogs_ = ownDialogs_.get();
    }
    InitFileSignature();
    InitGlobals();
    InitErrorMessages();
    InitObjects();
    LoadWindow();
    LongRuns::OnChange([this] { UpdateFileMenu(); });
}

frmMIVO3::~frmMIVO3() {
    // The callback holds this window's pointer, so it is removed before anything is torn down.
    LongRuns::OnChange(nullptr);
    Unload();
    // A window constructed later may have taken the place; its pointer must stay.
    if (gInstance == this) gInstance = nullptr;
}

frmMIVO3* frmMIVO3::Instance() {
    return gInstance;
}

// ---- loading -------------------------------------------------------------------

void frmMIVO3::BuildMenus() {
    // Each caption is its string-table number until the window loads.
    auto item = [this](QMenu* menu, const char* name, const char* id, QKeySequence key,
                       void (frmMIVO3::*command)(), const char* procedure) {
        QAction* a = menu->addAction(QString::fromLatin1(id));
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) a->setShortcut(key);
        // The command and its name are captured by value because the connection outlives this
        // call. The name must be a string that lasts, as the literals below do.
        connect(a, &QAction::triggered, this, [this, command, procedure] {
            // A command's error never ends the program.
            try {
                (this->*command)();
            } catch (...) {
                ReportError(procedure);
            }
        });
        return a;
    };
    mnuFile_ = menuBar()->addMenu(QStringLiteral("1"));
    mnuFile_->setObjectName(QStringLiteral("mnuFile"));
    mnuNew_ = item(mnuFile_, "mnuNew", "2", QKeySequence(Qt::CTRL | Qt::Key_N),
                   &frmMIVO3::mnuNew_Click, "mnuNew_Click");
    mnuOpen_ = item(mnuFile_, "mnuOpen", "3", QKeySequence(Qt::CTRL | Qt::Key_O),
                    &frmMIVO3::mnuOpen_Click, "_mnuOpen_Click");
    mnuFile_->addSeparator();
    mnuSave_ = item(mnuFile_, "mnuSave", "5", QKeySequence(Qt::CTRL | Qt::Key_S),
                    &frmMIVO3::mnuSave_Click, "_mnuSave_Click");
    mnuSaveAs_ =
        item(mnuFile_, "mnuSaveAs", "6", {}, &frmMIVO3::mnuSaveAs_Click, "_mnuSaveAs_Click");
    mnuFile_->addSeparator();
    mnuPrint_ = item(mnuFile_, "mnuPrint", "8", QKeySequence(Qt::CTRL | Qt::Key_P),
                     &frmMIVO3::mnuPrint_Click, "_mnuPrint_Click");
    mnuTextExport_ = item(mnuFile_, "mnuTextExport", "9", {}, &frmMIVO3::mnuTextExport_Click,
                          "_mnuTextExport_Click");
    mnuFile_->addSeparator();
    mnuClose_ = item(mnuFile_, "mnuClose", "12", {}, &frmMIVO3::mnuClose_Click, "_mnuClose_Click");
    mnuExit_ = item(mnuFile_, "mnuExit", "13", {}, &frmMIVO3::mnuExit_Click, "_mnuExit_Click");
    // Refreshed as the menu opens too, so the items shown match the state at that moment.
    connect(mnuFile_, &QMenu::aboutToShow, this, [this] { mnuFile_Click(); });

    mnuEdit_ = menuBar()->addMenu(QStringLiteral("14"));
    mnuEdit_->setObjectName(QStringLiteral("mnuEdit"));
    mnuFileDescription_ = item(mnuEdit_, "mnuFileDescription", "17", {},
                               &frmMIVO3::mnuFileDescription_Click, "_mnuFileDescription_Click");
}

// Builds the widgets in the order they depend on each other: the canvas, the grid on it, the
// status panels, the menus, then the period boxes. EnableControls comes last because it touches
// the menus, the grid and the boxes.
void frmMIVO3::LoadWindow() {
    setProperty("helpContext", kHelpContext);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this,
            [] { mivo::Services::Help().ShowHelp(gHelpFile, kHelpContext); });
    setWindowTitle(QString::fromLatin1(kTitle));
    setMinimumWidth(mivo::TwipsToPixels(kMinWindowWidthTwips));

    canvas_ = new QWidget(this);
    setCentralWidget(canvas_);
    // The grid has to follow the canvas, whose size differs from the window's by the menu and
    // status bars, so its resize events are the ones watched.
    canvas_->installEventFilter(this);

    // The grid is laid out with one fixed heading row and two fixed
    // columns: the period labels and the include boxes.
    grid_ = new mivo::QtGrid(canvas_);
    grid_->setObjectName(QStringLiteral("grdData"));
    grid_->Cols(3);
    grid_->FixedCols(2);
    grid_->setFont(QFont(mivo::FontFamilyOrSans(QString::fromLatin1(kDesignFont)), 8));
    connect(grid_, &mivo::QtGrid::Scroll, this, [this] { grdData_Scroll(); });
    connect(grid_, &mivo::QtGrid::MouseMove, this, [this] { grdData_MouseMove(); });
    connect(grid_, &mivo::QtGrid::EnterCell, this, [this] { grdData_EnterCell(); });

    statusPanel_ = new QLabel(this);
    statusPanel_->setObjectName(QStringLiteral("Status"));
    numberPanel_ = new QLabel(this);
    numberPanel_->setObjectName(QStringLiteral("Number"));
    numberPanel_->setMinimumWidth(120);
    statusBar()->addWidget(statusPanel_, 1);
    statusBar()->addPermanentWidget(numberPanel_);

    BuildMenus();
    // Runs after BuildMenus, since the numbers standing in the captions are what it has to
    // replace.
    LoadResStrings(this);
    StatusText(gReadyText);

    grid_->Visible(false);
    QFont f = grid_->font();
    f.setBold(false);
    grid_->setFont(f);
    grid_->FillStyle(mivo::QtGrid::FillRepeat);
    grid_->CellAlignment(mivo::QtGrid::AlignRightCenter);

    // The boxes are made once and reused for each data set; they stay hidden until PlacePeriodBox
    // shows them. The states given here last until SetPeriodBoxes sets those of the periods in
    // use.
    for (int t = 1; t <= kNumPeriodBoxes; ++t) {
        auto* box = new QCheckBox(canvas_);
        box->setObjectName(QStringLiteral("chkTogg%1").arg(t));
        box->setFixedSize(mivo::TwipsToPixels(kBoxWidthTwips),
                          mivo::TwipsToPixels(kBoxHeightTwips));
        if (t > 1) box->setChecked(true);
        box->hide();
        boxes_.push_back(box);
    }
    // The later row and column sums start from these two, so they are read after the grid has its
    // fixed columns.
    fixedRows_ = grid_->FixedRows();
    fixedCols_ = grid_->FixedCols();
    resize(900, 600);
    EnableControls();
}

// Replaces the data set and the fit manager with new ones and marks no file as open. It asks
// nothing about unsaved changes and leaves the title, grid and Edit menu alone, so callers settle
// the first before and the others after.
void frmMIVO3::InitObjects() {
    for (int32_t c = 1; c <= NumDataColumns; ++c) {
        QFont font(mivo::FontFamilyOrSans(QString::fromLatin1(kDesignFont)), 8);
        font.setBold(false);
        font.setItalic(false);
        // Indexed by the column number itself, which starts at 1.
        colFonts_.at(static_cast<size_t>(c)) = font;
    }
    SetFileOpen(false);
    // The fit manager holds the data set: it goes first.
    ReleaseObjects();
    objData_ = std::make_unique<clsMIVOData>();
    objMeth_ = std::make_unique<clsMethManager>();
    // The manager is tied to this data set object, so the two are replaced together.
    objMeth_->Create(*objData_);
}

// From here until InitObjects runs again, objMeth() and objData() raise an error.
void frmMIVO3::ReleaseObjects() {
    objMeth_.reset();
    objData_.reset();
}

void frmMIVO3::Unload() {
    // Reached from closeEvent and again from the destructor; the flag makes the second call do
    // nothing.
    if (unloaded_) return;
    unloaded_ = true;
    ReleaseObjects();
    DeleteWorkingCopy(gSource);
    // OpenMivo3 points both names at one copy, which is then deleted just once.
    if (gTarget != gSource) DeleteWorkingCopy(gTarget);
    gSource.clear();
    gTarget.clear();
}

// ---- properties and services ----------------------------------------------------

clsMethManager& frmMIVO3::objMeth() const {
    // Callers get an error they can report instead of a reference through a null pointer.
    if (!objMeth_) mivo::Raise(91, "frmMIVO3");
    return *objMeth_;
}

clsMIVOData& frmMIVO3::objData() const {
    if (!objData_) mivo::Raise(91, "frmMIVO3");
    return *objData_;
}

// The boxes are children of the canvas, not of the grid, so hiding the grid would leave them on
// screen. When showing, the grid goes first because PlacePeriodBox shows a box only over a visible
// grid.
void frmMIVO3::GridVisible(bool v) {
    grid_->Visible(v);
    if (v) {
        PlaceAllPeriodBoxes();
    } else {
        for (QCheckBox* box : boxes_) box->hide();
    }
}

// Events other than user input, such as paints and timers, are handled inside this call, so the
// window's state must be fit for them before it is made.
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

// Looks the item up by the object name that BuildMenus gave it; null when no action has that name.
QAction* frmMIVO3::Action(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}
QMenu* frmMIVO3::Menu(const char* name) const {
    return findChild<QMenu*>(QString::fromLatin1(name));
}

// A toggle: the first call saves the cursor and shows the wait cursor, the next one restores it.
// There is a single flag and a single saved cursor, so calls must come in pairs on the same widget
// and must not be nested.
void frmMIVO3::HourGlass(QWidget* obj) {
    if (!obj) return;
    if (busy_) {
        // A widget without a cursor of its own goes back to inheriting its parent's; setting the
        // saved shape would pin it.
        if (busyCursorSet_)
            obj->setCursor(busyCursor_);
        else
            obj->unsetCursor();
        busy_ = false;
    } else {
        busyCursorSet_ = obj->testAttribute(Qt::WA_SetCursor);
        busyCursor_ = obj->cursor();
        obj->setCursor(Qt::WaitCursor);
        busy_ = true;
    }
}

// Called from catch blocks, where CurrentError can take up the exception being handled. The
// procedure name is joined straight to the form's name: "_mnuSave_Click" is logged under
// "frmMIVO3_mnuSave_Click".
void frmMIVO3::ReportError(const char* procedure) {
    mivo::AppError e = mivo::CurrentError();
    err_.HandleError(e, std::string("frmMIVO3") + procedure, true, true);
}

// ---- menus -----------------------------------------------------------------------

void frmMIVO3::SetFileOpen(bool v) {
    fileOpen_ = v;
    // The constructor comes here through InitObjects before there is a menu. Only the File menu is
    // updated; the Edit menu and the grid wait for EnableControls.
    if (mnuFile_) UpdateFileMenu();
}

void frmMIVO3::EnableControls() {
    // Qt runs the shortcuts of a disabled menu's items: the items go too.
    mnuEdit_->menuAction()->setEnabled(fileOpen_);
    mnuFileDescription_->setEnabled(fileOpen_);
    UpdateFileMenu();
    // Closing a set hides its grid and boxes; showing them again is left to SetUpDataGrid.
    if (!fileOpen_) {
        grid_->Visible(false);
        for (QCheckBox* box : boxes_) box->hide();
    }
}

// New, Open, Close and Exit would release the data set that a long run may be using, so they wait
// until no run is active. Saving, printing and exporting need only an open file.
void frmMIVO3::UpdateFileMenu() {
    const bool free = LongRuns::Active() == 0;
    mnuNew_->setEnabled(free);
    mnuOpen_->setEnabled(free);
    mnuSave_->setEnabled(fileOpen_);
    mnuSaveAs_->setEnabled(fileOpen_);
    mnuClose_->setEnabled(fileOpen_ && free);
    mnuPrint_->setEnabled(fileOpen_);
    mnuTextExport_->setEnabled(fileOpen_);
    mnuExit_->setEnabled(free);
}

void frmMIVO3::mnuFile_Click() {
    UpdateFileMenu();
}

// The title bar's close button does not go through the menu, so disabled items alone cannot hold
// back a close during a long run.
bool frmMIVO3::Refused() const {
    if (LongRuns::Active() == 0) return false;
    QApplication::beep();
    return true;
}

// ---- closing ---------------------------------------------------------------------

int16_t frmMIVO3::AskSaveChanges() {
    // An unchanged set counts as answered with No, without a question.
    if (!objData().IsDirty()) return mivo::vbNo;
    return mivo::Services::MessageBox().Show(
        ResText(1926), mivo::vbYesNoCancel + mivo::vbExclamation, kTitle, {}, 0);
}

bool frmMIVO3::MayLetGoOfDataSet() {
    const int16_t a = AskSaveChanges();
    // Save runs only after a Yes. If the user then cancels Save As, Save returns false and unsaved
    // is true; it is also true when the set is still dirty after a save. MayLetGo decides from
    // this and the answer.
    const bool unsaved = a == mivo::vbYes && (!Save() || objData().IsDirty());
    return MayLetGo(a, unsaved);
}

void frmMIVO3::closeEvent(QCloseEvent* event) {
    // After Unload there is no data set left to ask about, and objData() would raise an error.
    if (unloaded_) {
        event->accept();
        return;
    }
    if (Refused()) {
        event->ignore();
        return;
    }
    // Starts as false so that an error while asking or saving keeps the window and its data open.
    bool letGo = false;
    try {
        letGo = MayLetGoOfDataSet();
    } catch (...) {
        ReportError("_Form_QueryUnload");
    }
    if (!letGo) {
        event->ignore();
        return;
    }
    event->accept();
    // The program's other windows go with it.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != this && top->isVisible()) top->close();
    // The objects are released only after the other windows have been told to close.
    Unload();
}

// False means that a long run or the user held on to the set, and nothing has been replaced;
// callers must then stop.
bool frmMIVO3::CloseDataSet() {
    if (Refused() || !MayLetGoOfDataSet()) return false;
    InitObjects();
    setWindowTitle(QString::fromLatin1(kTitle));
    SetNumberPanel({});
    EnableControls();
    return true;
}

void frmMIVO3::mnuExit_Click() {
    // Goes through closeEvent, so Exit asks the same questions as the title bar.
    close();
}

// ---- New and Open ----------------------------------------------------------------

void frmMIVO3::mnuNew_Click() {
    if (!CloseDataSet()) return;
    try {
        // A blank data set: the new-data-set dialog that fills it comes with
        // its own command.
        InitObjects();
        // The result is not tested: when the user cancels Save As, the blank set is still shown
        // and open.
        Save();  // an unnamed set goes to Save As
        SetUpDataGrid();
        SetFileOpen(true);
    } catch (...) {
        // A cancel raised as an error is the user's own choice and gets no message.
        mivo::AppError e = mivo::CurrentError();
        if (e.Number() != ERR_USER_CANCELLED)
            err_.HandleError(e, std::string("frmMIVO3mnuNew_Click"), true, true);
    }
    EnableControls();
}

// Picks the reader by file type and throws when nothing could be read. failureReported_ tells
// mnuOpen_Click whether the user has already been told, so it is true while an import runs and
// cleared only after success.
void frmMIVO3::ReadOrImport(const std::string& fileName) {
    // A file that ConfirmFileAction turns down gets type 0 and so takes the default branch below.
    const FileTypeCode t = ConfirmFileAction(fileName, 2) ? GetFileType(fileName) : FileTypeCode{0};
    InitObjects();
    switch (t) {
        case 3:
            OpenMivo3(fileName);
            break;
        case 2:
        case 5:
            // The imports tell the user of their own failures.
            failureReported_ = true;
            if (t == 2)
                objMeth().ImportMIVO2File(fileName);
            else
                objMeth().ImportASCIIFile(fileName);
            break;
        default:
            mivo::Services::MessageBox().Show(ResText(60), kUnrecognisedStyle, kTitle, gHelpFile,
                                              kHelpContext);
            failureReported_ = true;
            // Thrown after the message so that the catch in mnuOpen_Click resets the window
            // without a second message.
            mivo::RaiseApp(ERR_GENERAL - mivo::vbObjectError, "frmMIVO3_mnuOpen_Click",
                           "Default Error Message: An internal unidentified error has occured.");
    }
    failureReported_ = false;
}

void frmMIVO3::mnuOpen_Click() {
    // The old set is let go before the file dialog appears, so cancelling that dialog leaves no
    // set open.
    if (!CloseDataSet()) return;
    // Keeps the old rows and boxes off the screen while the dialog is up and the file is read.
    GridVisible(false);
    failureReported_ = false;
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
            grid_->Visible(true);
            // An imported set is saved in the program's own format at once.
            if (!IsDataSetFileName(objData().DSFName())) SaveAs();
        } else {
            StatusText(gReadyText);
            SetFileOpen(false);
        }
    } catch (...) {
        // Takes the error before the cleanup below. InitObjects marks no file as open, and
        // EnableControls at the end then hides the grid and disables the file commands.
        mivo::AppError e = mivo::CurrentError();
        if (!failureReported_)
            err_.HandleError(e, std::string("frmMIVO3_mnuOpen_Click"), true, true);
        // Nothing half read stays under the file's name.
        InitObjects();
        setWindowTitle(QString::fromLatin1(kTitle));
        StatusText(gReadyText);
    }
    failureReported_ = false;
    EnableControls();
}

// Reads from a temporary copy, not from the user's file. The two working-copy names change only
// once the data set has been read, and a failure at any step puts the old names back and deletes
// the new copy.
void frmMIVO3::OpenMivo3(const std::string& strFileName) {
    clsMIVOData& data = objData();
    const std::string previousSource = gSource;
    const std::string previousTarget = gTarget;
    std::string copy;
    try {
        copy = GetTempFile();
        fs::copy_file(strFileName, copy, fs::copy_options::overwrite_existing);
        data.LogOrReload(false);
        data.DSFName(strFileName);
        data.Source(copy);
        // This one position is handed from the data set to its fits in turn, so they must be read
        // in this order.
        int32_t pos = 0;
        // Raised only now: a failure to make or fill the copy has told the user nothing yet, and
        // mnuOpen_Click must report it.
        failureReported_ = true;  // the data set and the fits tell the user of a failed read
        data.Read(pos);
        gTarget = copy;
        gSource = copy;
        for (int32_t i = 1; i <= data.M2KLoggedFits(); ++i) {
            auto fit = std::make_unique<clsFit>();
            fit->Source(copy);
            fit->Read(pos);
            data.AddLoggedFit(std::move(fit));
        }
        failureReported_ = false;
    } catch (...) {
        // The error is held while the names are restored and the copy deleted, then thrown on for
        // mnuOpen_Click to deal with.
        mivo::AppError e = mivo::CurrentError();
        gSource = previousSource;
        gTarget = previousTarget;
        DeleteWorkingCopy(copy);
        throw e;
    }
    strTemp_ = copy;
    // The working copy of the data set opened before is no longer needed.
    if (previousSource != copy) DeleteWorkingCopy(previousSource);
    // When both old names meant one file, the line above has dealt with it.
    if (previousTarget != copy && previousTarget != previousSource)
        DeleteWorkingCopy(previousTarget);
}

// ---- Save, Save As, Export, Print, Description ----------------------------------

bool frmMIVO3::Save() {
    clsMIVOData& data = objData();
    // SaveAs calls back here, but only after it has set a name that passes this test, so the two
    // do not go round in circles.
    if (!IsDataSetFileName(data.DSFName())) return SaveAs();
    StatusText(gSavingFileText);
    bool saved = false;
    try {
        // Restores the cursor in its destructor, so HourGlass gets its second call even when the
        // save throws.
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
    // The caption follows the file name only after a successful save; the ready text returns
    // either way.
    if (saved) setWindowTitle(Q(MainCaption(data.DSFName(), data.DSDesc())));
    StatusText(gReadyText);
    return saved;
}

bool frmMIVO3::SaveAs() {
    clsMIVOData& data = objData();
    FileDialogRequest r;
    r.kind = FileDialogRequest::Kind::Save;
    r.filter = kSaveFilter;
    r.defaultSuffix = "MV3";
    std::string offeredFrom = data.DSFName();
    std::optional<std::string> name;
    // A name of another kind is offered again as a data-set file name, so
    // the dialog itself confirms the replacing of an existing file.
    for (;;) {
        r.fileName = OfferedFileName(offeredFrom, data.DSDesc(), ".MV3");
        r.folder = FolderOf(offeredFrom);
        name = dialogs_->Ask(r);
        // Cancelling leaves the data set's name as it was.
        if (!name) return false;
        if (IsDataSetFileName(*name)) break;
        offeredFrom = *name;
    }
    const std::string previous = data.DSFName();
    // Save writes under the set's own name, so the new one goes in first and is taken back if the
    // save fails.
    data.DSFName(*name);
    if (Save()) return true;
    data.DSFName(previous);
    return false;
}

void frmMIVO3::mnuTextExport_Click() {
    clsMIVOData& data = objData();
    FileDialogRequest r;
    r.kind = FileDialogRequest::Kind::Save;
    r.title = gTextExportText;
    r.filter = kExportFilter;
    r.defaultSuffix = "txt";
    r.fileName = OfferedFileName(data.DSFName(), data.DSDesc(), ".txt");
    r.folder = FolderOf(data.DSFName());
    const std::optional<std::string> name = dialogs_->Ask(r);
    if (!name) return;
    // Only AppError is swallowed; another kind of exception goes on to the handler set up in
    // BuildMenus.
    try {
        data.ExportToASCIIFile(*name);
    } catch (const mivo::AppError&) {
        // The export has told the user and logged its failure.
    }
}

void frmMIVO3::mnuPrint_Click() {
    objData().PrintData();  // reports its own failures
}

void frmMIVO3::mnuFileDescription_Click() {
    clsMIVOData& data = objData();
    const std::optional<std::string> answer =
        mivo::Services::InputBox().Ask(ResText(50), kTitle, data.DSDesc());
    // A cancelled, empty or unchanged answer leaves the data set untouched, so a description
    // cannot be cleared here.
    if (!answer || answer->empty() || *answer == data.DSDesc()) return;
    data.DSDesc(*answer);
    setWindowTitle(Q(MainCaption(data.DSFName(), data.DSDesc())));
}

// ---- the data grid ---------------------------------------------------------------

void frmMIVO3::SetUpDataGrid() {
    // Lays the grid out afresh for the current data set: size, headings, values, then the boxes.
    // SetGridHeadings must come before FillGridValues because it builds the column maps that the
    // values are placed by.
    clsMIVOData& d = objData();
    setWindowTitle(Q(MainCaption(d.DSFName(), d.DSDesc())));
    int32_t n = 0;
    for (int32_t c = 1; c <= NumDataColumns; ++c)
        if (d.ColPresent(c)) ++n;
    const int32_t periods = PeriodCount(d);
    // With 1 fixed row, 2 fixed columns, 20 periods and 4 columns present, this gives 21 rows and
    // 6 columns.
    SetGridSize(*grid_, mivo::CInt(fixedRows_ + periods), mivo::CInt(fixedCols_ + n));
    // Besides sparing repaints, this makes grdData_EnterCell ignore the moves of the current cell
    // while the grid is filled.
    grid_->Redraw(false);
    // The heading row gets twice the height of the first data row, which exists only when there is
    // a period.
    if (periods > 0) grid_->RowHeight(fixedRows_ - 1, 2 * grid_->RowHeight(fixedRows_));
    grid_->FillStyle(mivo::QtGrid::FillRepeat);
    // Selects the label column from top to bottom; SetGridHeadings relies on this selection for
    // its first alignment.
    grid_->Row(0);
    grid_->Col(0);
    grid_->RowSel(fixedRows_ + periods - 1);
    for (int32_t i = 0; i <= n + fixedCols_ - 1; ++i) {
        grid_->ColAlignment(i, mivo::QtGrid::AlignLeftCenter);
        grid_->FixedAlignment(i, mivo::QtGrid::AlignCenterTop);
    }
    SetGridHeadings();
    FillGridValues();
    oldRow_ = mivo::CInt(grid_->Row());
    oldCol_ = mivo::CInt(grid_->Col());
    grid_->ZOrder(1);
    grid_->Redraw(true);
    grid_->Visible(true);
    update();
    // Comes after the grid is visible, since PlacePeriodBox would otherwise leave the boxes
    // hidden.
    SetPeriodBoxes();
    SetFileOpen(true);
    EnableControls();
}

void frmMIVO3::SetGridHeadings() {
    clsMIVOData& d = objData();
    QFont f = grid_->font();
    f.setBold(false);
    grid_->setFont(f);
    // With the label column selected, its heading and labels are centred.
    grid_->CellAlignment(mivo::QtGrid::AlignCenterCenter);
    const QColor face = palette().color(QPalette::Button);
    const QColor highlight = palette().color(QPalette::Highlight);
    auto heading = [&](int32_t col, const std::string& text) {
        // Making the cell current comes first, because the calls after it act on the current cell.
        grid_->Row(fixedRows_ - 1);
        grid_->Col(col);
        grid_->Text(Q(text));
        grid_->CellAlignment(mivo::QtGrid::AlignCenterCenter);
        grid_->CellBackColor(face);
        grid_->CellForeColor(highlight);
    };
    heading(fixedCols_ - 2, gTimeText);
    heading(fixedCols_ - 1, gIncludeText);
    // Two maps are built together. With 2 fixed columns and data columns 1 and 3 present,
    // gridColOfCol_ holds 2, 0 and 3 for columns 1 to 3, and colOfGridCol_ starts with 1, 3. A 0
    // can mean absent because grid column 0 holds the labels.
    colOfGridCol_.fill(0);
    int32_t g = fixedCols_;
    for (int32_t c = 1; c <= NumDataColumns; ++c) {
        if (d.ColPresent(c)) {
            heading(g, gColLongNames(c));
            gridColOfCol_.at(static_cast<size_t>(c)) = mivo::CInt(g);
            colOfGridCol_.at(static_cast<size_t>(g - fixedCols_)) = c;
            ++g;
        } else {
            gridColOfCol_.at(static_cast<size_t>(c)) = 0;
        }
    }
    // Rows are labelled with the data's own period numbers: when MinTimeP() is 5, the first row
    // reads 5 and the second 6.
    for (int32_t i = 1; i <= PeriodCount(d); ++i)
        grid_->TextArray(
            GridCellIndex(*grid_, mivo::CInt(fixedRows_ + i - 1), mivo::CInt(fixedCols_ - 2)),
            QString::number(d.MinTimeP() - 1 + i));
}

void frmMIVO3::FillGridValues() {
    clsMIVOData& d = objData();
    const QFontMetrics metrics(font());
    const int32_t periods = PeriodCount(d);
    for (int32_t c = 1; c <= NumDataColumns; ++c) {
        const std::string fmt = d.ColFormat(c);
        const int32_t g = gridColOfCol_.at(static_cast<size_t>(c));
        // Columns absent from the data set have no place in the grid.
        if (g == 0) continue;
        double widest = 0.0;
        if (periods > 0) {
            // The column's cells, selected, take its alignment and font at once.
            const QFont& font = colFonts_.at(static_cast<size_t>(c));
            // Sets the current cell to the first period and stretches the selection to the last,
            // so the format calls below cover the column without its heading.
            grid_->Row(fixedRows_);
            grid_->Col(g);
            grid_->RowSel(fixedRows_ + periods - 1);
            grid_->CellAlignment(mivo::QtGrid::AlignRightCenter);
            grid_->CellFontBold(font.bold());
            grid_->CellFontItalic(font.italic());
            grid_->CellFontName(font.family());
            grid_->CellFontSize(static_cast<float>(font.pointSizeF()));
        }
        for (int32_t t = 1; t <= periods; ++t) {
            const QString text = Q(FormatNumber(d.DB(c, t), fmt));
            grid_->TextArray(GridCellIndex(*grid_, mivo::CInt(fixedRows_ + t - 1), mivo::CInt(g)),
                             text);
            // Measured with the window's font and turned into twips, the unit that ColWidth takes.
            widest = std::max(
                widest, static_cast<double>(mivo::PixelsToTwips(metrics.horizontalAdvance(text))));
        }
        // A widest text of 900 twips gives a column of 1080; one of 600 would give 720 and is
        // raised to 960.
        grid_->ColWidth(
            g, std::max<int32_t>(kMinColWidthTwips,
                                 static_cast<int32_t>(std::lround(kWidthAllowance * widest))));
    }
}

void frmMIVO3::SetPeriodBoxes() {
    clsMIVOData& d = objData();
    // The set shown before may have had more periods, whose boxes must not stay.
    for (QCheckBox* box : boxes_) box->hide();
    for (int32_t t = 1; t <= PeriodCount(d); ++t) {
        PlacePeriodBox(t);
        QCheckBox* box = chkTogg(t);
        // A period that is not included keeps its box, greyed out; the tick shows whether the
        // period is toggled in.
        box->setEnabled(d.Included(t));
        box->setChecked(d.ToggledIn(t));
    }
}

void frmMIVO3::PlacePeriodBox(int32_t t) {
    QCheckBox* box = chkTogg(t);
    // Period 1 sits in the first row below the headings: with one fixed row, period t is in row t.
    const int32_t r = t + fixedRows_ - 1;
    const int32_t i = fixedCols_ - 1;
    // Hidden first, so that a box whose row is missing or scrolled out of sight does not stay at
    // its old place.
    box->hide();
    if (r >= grid_->Rows()) return;
    const int32_t top = grid_->RowPos(r) + kBoxTopOffsetTwips;
    const double left = grid_->ColPos(i) + grid_->ColWidth(i) / kBoxLeftDivisor;
    // Cell positions count from the grid's corner but the box lies on the canvas, so the grid's
    // own position is added.
    box->move(grid_->x() + mivo::TwipsToPixels(left), grid_->y() + mivo::TwipsToPixels(top));
    if (grid_->RowIsVisible(r) && grid_->Visible()) {
        box->raise();
        box->show();
    }
}

void frmMIVO3::PlaceAllPeriodBoxes() {
    // Scroll and resize events can arrive after Unload has released the data set.
    if (!objData_) return;
    for (int32_t t = 1; t <= PeriodCount(*objData_); ++t) PlacePeriodBox(t);
}

bool frmMIVO3::eventFilter(QObject* watched, QEvent* event) {
    if (watched == canvas_ && event->type() == QEvent::Resize) Form_Resize();
    return QMainWindow::eventFilter(watched, event);
}

void frmMIVO3::Form_Resize() {
    const int32_t width = mivo::PixelsToTwips(canvas_->width());
    // The floor keeps the grid from being given a height near zero when the canvas is squeezed.
    const int32_t height = std::max(mivo::PixelsToTwips(canvas_->height()), kMinGridHeightTwips);
    grid_->Move(0, 0, width, height);
    // The visible rows change with the height, so the boxes are placed again as after a scroll.
    grdData_Scroll();
}

void frmMIVO3::grdData_Scroll() {
    PlaceAllPeriodBoxes();
}

void frmMIVO3::grdData_MouseMove() {
    const int32_t include = fixedCols_ - 1;
    // An include column that has become narrower than the least width is widened again, and the
    // boxes move with it because their left edge depends on that width.
    if (grid_->ColWidth(include) >= kMinColWidthTwips) return;
    grid_->ColWidth(include, kMinColWidthTwips);
    PlaceAllPeriodBoxes();
}

void frmMIVO3::grdData_EnterCell() {
    if (!objData_ || !grid_->Redraw()) return;
    const int32_t col = grid_->Col(), row = grid_->Row();
    // Heading, label and include cells hold no data value, and a fixed column would give a
    // negative index below.
    if (col < fixedCols_ || row < fixedRows_) return;
    const int32_t c = colOfGridCol_.at(static_cast<size_t>(col - fixedCols_));
    // Shows the value stored in the data set, not the cell's formatted text. With one heading row,
    // grid row 3 is period 3 - 1 + 1 = 3.
    SetNumberPanel(mivo::SingleText(objData_->DB(c, row - fixedRows_ + 1)));
}
