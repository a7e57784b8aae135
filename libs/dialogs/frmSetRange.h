#pragma once
// The window of the range dialog: a frame holding a high and a low box, OK
// and Cancel. OK accepts only a pair whose high value is greater than the
// low one; Cancel, Escape and the close button leave mblnOK False.
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmSetRange final : public QDialog {
    Q_OBJECT

  public:
    // The boxes show low and high; the texts are the load defaults.
    frmSetRange(float low, float high, QWidget* parent = nullptr);

    bool mblnOK = false;
    float sngLow = 0.0f, sngHigh = 0.0f;

    QGroupBox* Frame1;
    QLabel* lblHigh;  // lblHL(0)
    QLabel* lblLow;   // lblHL(1)
    QLineEdit* txtHigh;
    QLineEdit* txtLow;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // What the buttons do; public so a caller can answer without a click.
    void cmdOK_Click();
    void cmdCancel_Click();
};
