#pragma once
// The main window: the one data set the user works on, shown in the data
// grid with one include box per period, its fit manager, and the File
// commands that open, save, export, print and close the data set. The
// window exists once while the program runs (Instance).
#include <QCursor>
#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataGridView.h"
#include "MenuState.h"
#include "PELK_Error.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class MainGraphs;
class MainMenus;
class PeriodBoxes;
class clsMIVOData;
class clsMethManager;
class frmProjections;
class IFileDialogs;
class MainDataGrid;
namespace mivo {
struct NewDataSetAnswer;
}

class frmMIVO3 : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr int32_t kHelpContext = 38;
    static constexpr int32_t kNumPeriodBoxes = DataGridView::kNumPeriodBoxes;

    // dialogs answers the File commands' file dialogs; Qt's when null.
    explicit frmMIVO3(IFileDialogs* dialogs = nullptr, QWidget* parent = nullptr);
    ~frmMIVO3() override;

    // The program's main window while one exists.
    static frmMIVO3* Instance();

    // A data set is open and shown.
    bool FileOpen() const { return fileOpen_; }
    // Shows or hides the grid and the boxes of the data set's periods.
    void GridVisible(bool v);
    clsMethManager& objMeth() const;
    clsMIVOData& objData() const;
    // The working copy made when a data-set file was last opened.
    const std::string& strTemp() const { return strTemp_; }
    // The status bar's "Status" panel shows text at once.
    void StatusText(const std::string& text);
    // Toggles obj's mouse pointer between the hourglass and the pointer it
    // had; calls come in pairs around a long operation.
    void HourGlass(QWidget* obj);

    // Rebuilds the grid, its headings and the period boxes from the data set.
    void SetUpDataGrid();
    // Sets the menus for the state of the data set and the program.
    void EnableControls();
    // Reads a data-set file through a new working copy into the (new,
    // empty) data set. A failed read raises, with the working copy gone and
    // the shared file names as they were.
    void OpenMivo3(const std::string& strFileName);

    // The File commands, and the Edit menu's File Description.
    void mnuNew_Click();
    void mnuOpen_Click();
    // Each is refused while a long run holds the busy scope.
    void mnuSave_Click() {
        if (!Refused()) Save();
    }
    void mnuSaveAs_Click() {
        if (!Refused()) SaveAs();
    }
    void mnuPrint_Click();
    void mnuTextExport_Click();
    void mnuClose_Click() { CloseDataSet(); }
    void mnuExit_Click();
    void mnuFileDescription_Click();
    // The File menu opens.
    void mnuFile_Click();

    // The graph windows: their collection, the Graph menu's list and the
    // graph events.
    MainGraphs& Graphs() const { return *graphs_; }
    // The period boxes beside the grid, and the moves of periods into or
    // out of the fit.
    PeriodBoxes& Periods() const { return *periods_; }
    // Frees every graph window, or only the bootstrap histograms.
    void ClearGraphs(bool fBSGraphsOnly);
    // The Data menu's Data Plots.
    void mnuDataPlots_Click();
    // Edit mode and the Edit menu's editing commands (frmMIVO3_Edit.cpp).
    bool EditMode() const { return editMode_; }
    void mnuEditMode_Click();
    void mnuAddRow_Click();
    void mnuInsertRow_Click() { InsertDeleteRows(false); }
    void mnuDeleteRow_Click() { InsertDeleteRows(true); }
    void mnuInsertColumn_Click();
    void mnuDeleteColumn_Click();
    void mnuCut_Click();
    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuFormat_Click();
    void mnuNumber_Click();
    // The Edit menu opens: an open cell edit is stored first.
    void mnuEdit_Click();
    // The in-cell editor of the data grid.
    MainDataGrid& GridEditor() const { return *gridEditor_; }

    // The Fit menu's commands of the new-fit road, and the Help menu.
    void mnuNewModel_Click();
    void mnuNewParams_Click();
    void mnuParameters_Click();
    // Bootstraps and intervals, the saved-fits window and the settings.
    void mnuGenerateConfInts_Click();
    void mnuDisplayConfInts_Click();
    void mnuFitManager_Click();
    void mnuSettings_Click();
    // The Projections menu's Project and Project With Conf. Ints.
    void mnuProject_Click();
    void mnuProjWithCI_Click();
    // Set Up Scenarios: the data set's scenario editor, shown modeless.
    void mnuViewProj_Click();
    frmProjections* ProjEditor() const { return projEditor_.get(); }
    void mnuHelpContents_Click();
    void mnuAbout_Click();

    // The data grid and the menus, for the window's tests.
    DataGridView& DataGrid() const { return *view_; }
    mivo::QtGrid& grdData() const { return view_->grdData(); }
    QCheckBox* chkTogg(int t) const { return view_->chkTogg(t); }
    QString StatusPanel() const;
    QString NumberPanel() const;
    QAction* Action(const char* name) const;
    QMenu* Menu(const char* name) const;
    int16_t GridColOfCol(int32_t c) const { return view_->GridColOfCol(c); }
    int32_t FixedRows() const { return view_->FixedRows(); }
    int32_t FixedCols() const { return view_->FixedCols(); }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void LoadWindow();
    void InitObjects();
    void ReleaseObjects();
    // Unloading: the objects go and the working copy is deleted.
    void Unload();
    int16_t AskSaveChanges();
    void SetNumberPanel(const std::string& s);
    void SetFileOpen(bool v);
    // The menus for the program's state, without the grid's.
    void UpdateMenus();
    MenuState CurrentMenuState() const;
    // New Fit and New Input Parameters: the question over a defined fit,
    // then the road.
    void RunFitRoad(bool fWithOldMethod);
    bool Refused() const;
    // The Edit Mode command without the busy check, for File, New, which
    // holds the busy scope itself.
    void SwitchEditMode();

    // The Close command; False when the data set stays (the question was
    // cancelled, or the save that Yes asked for did not happen).
    bool CloseDataSet();
    // The same, inside a command that already holds the busy scope.
    bool LetGoOfDataSet();
    // Deletes the working copies named by gSource and gTarget and forgets them.
    void DropWorkingCopies();
    // Save and Save As; True when the data set was saved.
    bool Save();
    bool SaveAs();
    void ReportError(const char* procedure);
    // Reads or imports the file into a new data set by its type.
    void ReadOrImport(const std::string& fileName);
    // Asks the save question and saves on Yes; True when the data set may
    // be let go.
    bool MayLetGoOfDataSet();

    // Before a period moves into or out of the fit: a defined fit is
    // dropped once the user agrees; False when the user keeps it.
    bool DropFitForToggle();

    // A data set just shown takes the keyboard in its grid.
    void FocusGrid();
    // Stores an open cell edit; False when its value was refused (the edit
    // stays open).
    bool FinishEdit();
    void InsertDeleteRows(bool fDelete);
    // Asks for data columns to insert (absent ones) or delete (present
    // ones); nullopt when there are none to offer, or none was chosen.
    std::optional<std::vector<int32_t>> SelectColumns(bool bInsert);
    // The New command's data set from the new-data-set dialog.
    void NewDataSetFrom(const mivo::NewDataSetAnswer& a);

    IFileDialogs* dialogs_;
    std::unique_ptr<IFileDialogs> ownDialogs_;
    std::unique_ptr<clsMIVOData> objData_;
    std::unique_ptr<clsMethManager> objMeth_;
    bool fileOpen_ = false;
    std::string strTemp_;
    bool busy_ = false;
    bool busyCursorSet_ = false;
    QCursor busyCursor_;
    bool unloaded_ = false;
    // New Input Parameters has been offered on this data set.
    bool mblnNewParamsOK_ = false;
    PELK_Error err_;

    DataGridView* view_ = nullptr;
    MainDataGrid* gridEditor_ = nullptr;
    bool editMode_ = false;
    std::unique_ptr<MainMenus> menus_;
    std::unique_ptr<MainGraphs> graphs_;
    std::unique_ptr<PeriodBoxes> periods_;
    // The scenario editor of the data set; made when first shown.
    std::unique_ptr<frmProjections> projEditor_;
    QLabel* statusPanel_ = nullptr;
    QLabel* numberPanel_ = nullptr;
};
