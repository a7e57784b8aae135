#pragma once
// The projection-scenario editor's window: modeless beside the main window,
// one per data set. The grid, its edit box and the type list are laid out
// here and their events forwarded to the editor (ProjScenarioEditor), which
// does the work. Closing with the close box only hides the window, grid and
// all; Exit unloads it, so the next showing builds the grid afresh.
#include <QMainWindow>
#include <memory>
#include <string>

#include "PELK_Error.h"

class QAction;
class QComboBox;
class QMenu;
class ProjScenarioEditor;
class QtEditBoxControl;
class QtGridControl;
class clsMIVOData;

namespace mivo {
class QtGrid;
class QtGridEditBox;
}  // namespace mivo

class frmProjections final : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr int32_t kHelpContext = 107;

    explicit frmProjections(QWidget* parent = nullptr);
    ~frmProjections() override;

    // Keep the data set; nothing else.
    void Create(clsMIVOData& data) { data_ = &data; }
    void SetData(clsMIVOData& data) { data_ = &data; }
    // Shows the window without blocking, loading it (and building its grid)
    // when it is not loaded, and restores it when it was minimised.
    void ShowEditor();
    // Exit: hides the window and lets go of its grid and the data set.
    void Unload();
    bool Loaded() const { return editor_ != nullptr; }

    // The title of the current column.
    std::string ProjName() const;

    mivo::QtGrid& grdProj() const { return *grid_; }
    mivo::QtGridEditBox& txtEdit() const { return *box_; }
    QComboBox& cmbUnits() const { return *units_; }
    QAction* Action(const char* name) const;
    // The editor while the window is loaded.
    ProjScenarioEditor* Editor() const { return editor_.get(); }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class TypeList;
    void Load();
    void LayOutGrid();
    QSize FirstSize() const;
    void BuildMenus();
    void mnuEdit_Click();
    // Runs a command of the editor; an error it raises is shown and logged.
    template <typename F>
    void Run(const char* procedure, F&& command);

    clsMIVOData* data_ = nullptr;
    QWidget* pane_;
    mivo::QtGrid* grid_;
    mivo::QtGridEditBox* box_;
    QComboBox* units_;
    QMenu* mnuEdit_ = nullptr;
    std::unique_ptr<QtGridControl> gridControl_;
    std::unique_ptr<QtEditBoxControl> boxControl_;
    std::unique_ptr<TypeList> typeList_;
    std::unique_ptr<ProjScenarioEditor> editor_;
    PELK_Error err_;
};
