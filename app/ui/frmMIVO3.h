#pragma once
// The main window: the one data set the user works on, shown in the data
// grid with one include box per period, its fit manager, and the File
// commands that open, save, export, print and close the data set. The
// window exists once while the program runs (Instance).
#include <QCursor>
#include <QFont>
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PELK_Error.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class clsMIVOData;
class clsMethManager;
class IFileDialogs;

namespace mivo {
class QtGrid;
}

class frmMIVO3 : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr int32_t kHelpContext = 38;
    static constexpr int32_t kNumPeriodBoxes = 200;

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
    void mnuSave_Click() { Save(); }
    void mnuSaveAs_Click() { SaveAs(); }
    void mnuPrint_Click();
    void mnuTextExport_Click();
    void mnuClose_Click() { CloseDataSet(); }
    void mnuExit_Click();
    void mnuFileDescription_Click();
    // The File menu opens.
    void mnuFile_Click();

    // For the window's tests.
    mivo::QtGrid& grdData() const { return *grid_; }
    QCheckBox* chkTogg(int t) const { return boxes_.at(static_cast<size_t>(t - 1)); }
    QString StatusPanel() const;
    QString NumberPanel() const;
    QAction* Action(const char* name) const;
    QMenu* Menu(const char* name) const;
    int16_t GridColOfCol(int32_t c) const { return gridColOfCol_.at(static_cast<size_t>(c)); }
    int32_t FixedRows() const { return fixedRows_; }
    int32_t FixedCols() const { return fixedCols_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildMenus();
    void LoadWindow();
    void InitObjects();
    void ReleaseObjects();
    // Unloading: the objects go and the working copy is deleted.
    void Unload();
    int16_t AskSaveChanges();
    void SetNumberPanel(const std::string& s);
    void SetFileOpen(bool v);
    void UpdateFileMenu();
    bool Refused() const;

    // The Close command; False when the data set stays (the question was
    // cancelled, or the save that Yes asked for did not happen).
    bool CloseDataSet();
    // Save and Save As; True when the data set was saved.
    bool Save();
    bool SaveAs();
    void ReportError(const char* procedure);
    // Reads or imports the file into a new data set by its type.
    void ReadOrImport(const std::string& fileName);
    // Asks the save question and saves on Yes; True when the data set may
    // be let go.
    bool MayLetGoOfDataSet();

    void SetGridHeadings();
    void FillGridValues();
    void SetPeriodBoxes();
    void PlacePeriodBox(int32_t t);
    void PlaceAllPeriodBoxes();
    void Form_Resize();
    void grdData_Scroll();
    void grdData_MouseMove();
    void grdData_EnterCell();

    IFileDialogs* dialogs_;
    std::unique_ptr<IFileDialogs> ownDialogs_;
    std::unique_ptr<clsMIVOData> objData_;
    std::unique_ptr<clsMethManager> objMeth_;
    std::array<QFont, 16> colFonts_{};  // by data column 1..15
    bool fileOpen_ = false;
    std::string strTemp_;
    int32_t fixedRows_ = 0;
    int32_t fixedCols_ = 0;
    std::array<int16_t, 16> gridColOfCol_{};  // by data column 1..15; 0 absent
    std::array<int32_t, 15> colOfGridCol_{};  // by grid column - fixed columns
    int16_t oldRow_ = 0;
    int16_t oldCol_ = 0;
    bool busy_ = false;
    bool busyCursorSet_ = false;
    QCursor busyCursor_;
    // The failure in hand was told to the user where it happened.
    bool failureReported_ = false;
    bool unloaded_ = false;
    PELK_Error err_;

    QWidget* canvas_ = nullptr;
    mivo::QtGrid* grid_ = nullptr;
    std::vector<QCheckBox*> boxes_;
    QLabel* statusPanel_ = nullptr;
    QLabel* numberPanel_ = nullptr;
    QMenu* mnuFile_ = nullptr;
    QMenu* mnuEdit_ = nullptr;
    QAction* mnuNew_ = nullptr;
    QAction* mnuOpen_ = nullptr;
    QAction* mnuSave_ = nullptr;
    QAction* mnuSaveAs_ = nullptr;
    QAction* mnuPrint_ = nullptr;
    QAction* mnuTextExport_ = nullptr;
    QAction* mnuClose_ = nullptr;
    QAction* mnuExit_ = nullptr;
    QAction* mnuFileDescription_ = nullptr;
};
