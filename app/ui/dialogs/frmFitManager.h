#pragma once
// The saved-fits window: the fits logged in the data set, with commands to
// add the current fit, load a logged fit and delete one. Modeless; the fit
// manager shows it (which refills it) and hides it. The rules and commands
// live in SavedFits; this window only shows them.
#include <QWidget>
#include <memory>

#include "SavedFits.h"

class QLabel;
class QMenu;
class QPushButton;
class clsMIVOData;
class clsMethManager;

namespace mivo {
class QtGrid;
}

class frmFitManager final : public QWidget {
    Q_OBJECT

  public:
    explicit frmFitManager(QWidget* parent = nullptr);
    ~frmFitManager() override;

    // Keeps the fit manager and the data set, then Restore.
    void Create(clsMethManager& meth, clsMIVOData& data);
    // Fills the grid and the label and sets the buttons from the log.
    void Restore();

    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdLoad_Click();

    QLabel* lblMsg;
    mivo::QtGrid* grdFits;
    QPushButton* cmdLoad;
    QPushButton* cmdDelete;
    QPushButton* cmdAdd;
    QPushButton* cmdExit;
    QPushButton* cmdHelp;
    QMenu* mnuFit;

  private:
    // The name in column 0 of the current row; empty on the heading row.
    QString CurrentName() const;

    std::unique_ptr<SavedFits> fits_;
};
