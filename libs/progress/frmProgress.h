#pragma once
// The progress window: a bar, the time elapsed, the estimated time left
// and Cancel. Cancel, or closing the window from its title bar, only sets
// blnCancelPressed; the loop that polls it ends the run.
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class frmProgress final : public QWidget {
    Q_OBJECT

  public:
    frmProgress();

    bool blnCancelPressed = false;

    QProgressBar* prgProgress;
    QLabel* lblTimeElapsed;
    QLabel* lblTimeLeft;
    QPushButton* cmdCancel;

    void cmdCancel_Click() { blnCancelPressed = true; }

  protected:
    void closeEvent(QCloseEvent* event) override;
};
