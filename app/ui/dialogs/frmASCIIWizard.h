#pragma once
// The two-step text-import wizard. Step 1: the user picks the column of
// the text file that holds the periods. Step 2: the user gives each other
// column one of the data columns 1 to 9 or none. The importer sets the
// headings and the values, shows the window modally and reads OK, the first
// and last period and the data column of every text column. The wizard
// shows no message boxes: it steers by what it enables and what it offers,
// and says under the grid why a column cannot give the periods and what
// the import left out of the file; under the list, why data columns are
// not offered. A column's heading shows the data column it goes to, and
// Finish needs one.
#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Array1.h"
#include "TimingColumnCheck.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace mivo {
class QtGrid;
}

class frmASCIIWizard final : public QDialog {
    Q_OBJECT

  public:
    static constexpr int32_t kHelpContext = 61;
    static constexpr int32_t kNumMIVOCols = 9;  // the data columns a text column can take

    explicit frmASCIIWizard(QWidget* parent = nullptr);

    // The file's headings, one per text column, and the values of each text
    // column (all of the same length). Setting the data fills the window
    // anew at step 1 with nothing assigned.
    const std::vector<std::string>& collFlexHeadings() const { return headings_; }
    void collFlexHeadings(const std::vector<std::string>& headings);
    const std::vector<std::vector<std::string>>& collFlexData() const { return data_; }
    void collFlexData(const std::vector<std::vector<std::string>>& data);
    // What the import tells about the file (lines left out, a description
    // cut), shown under the grid with the reason a column cannot give the
    // periods.
    void Notes(const std::vector<std::string>& notes);

    bool OK() const { return ok_; }
    int16_t intMinTimeP() const { return minTimeP_; }
    void intMinTimeP(int16_t v) { minTimeP_ = v; }
    int16_t intMaxTimeP() const { return maxTimeP_; }
    void intMaxTimeP(int16_t v) { maxTimeP_ = v; }
    // By text column from 1; error 9 outside.
    int32_t enuUserColRef(int32_t col) const { return userColRef_(col); }
    void enuUserColRef(int32_t col, int32_t dataCol) { userColRef_(col) = dataCol; }
    // By data column 1 to 9; error 9 outside.
    bool blnMIVOColSel(int32_t k) const { return colSel_(k) != 0; }
    int32_t TimingColumn() const { return timingColumn_; }
    int Step() const { return step_; }

    QGroupBox* fmeSel;
    QLabel* LblSel;
    QLabel* lblASCII;
    mivo::QtGrid* grdASCII;
    QLabel* lblNotes;
    QLabel* lblMIVO;
    QComboBox* cboDBCols;
    QLabel* lblNotOffered;
    QPushButton* cmdHelp;
    QPushButton* cmdCancel;
    QPushButton* cmdBack;
    QPushButton* cmdNext;
    QPushButton* cmdFinish;

    // What the buttons do; public so a caller can act without a click.
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdFinish_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

    // Data column k may join what is assigned: effort and catch (4 to 6)
    // exclude the abundance index and its variance (7, 8), and the reverse.
    bool IsColumnAllowed(int32_t k) const;
    // The data column of each text column, in file order.
    std::vector<int32_t> Assignments() const;

  private:
    void LoadTexts();
    void FillGrid();
    void ShowStep();
    void SelectFirstVisibleColumn();
    void FillColumnList();
    void StoreColumnChoice();
    void ClearAssignments();
    void UpdateMarks();
    void UpdateNotOffered();
    void KeepNotesWhole();
    void UpdateFinish();
    void grdASCII_RowColChange();
    void grdASCII_LeaveCell();
    // The timing column and columns hidden with it take no data column.
    bool Assignable(int32_t gridCol) const;
    // The periods a grid column gives, or why it gives none; nullopt when
    // there is no such column.
    std::optional<TimingColumnCheck> TimingOf(int32_t gridCol) const;
    // Next and the notes follow the column marked in step 1.
    void UpdateTiming();

    std::vector<std::string> headings_;
    std::vector<std::vector<std::string>> data_;
    std::vector<std::string> notes_;
    mivo::Array1<int32_t> userColRef_;
    mivo::Array1<uint8_t> colSel_{kNumMIVOCols};
    int16_t minTimeP_ = 0, maxTimeP_ = 0;
    int32_t timingColumn_ = -1;
    int step_ = 1;
    bool filling_ = false;
    bool ok_ = false;
};
