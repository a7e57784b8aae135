#pragma once
// The window of the two-list choice: a prompt, the two lists with their
// headings and move buttons, OK and Cancel. OK hides it with bOK True;
// Cancel, Escape and the close button with bOK False.
#include <QDialog>

#include "MultiPickModel.h"

class QLabel;
class QPushButton;
class TwoListPanel;

class frmMultiPickItem final : public QDialog {
    Q_OBJECT

  public:
    explicit frmMultiPickItem(QWidget* parent = nullptr);

    MultiPickModel model;
    bool bOK = false;

    QLabel* Label1;
    TwoListPanel* lists;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // Rebuilds the lists from the model.
    void RefreshListBoxes();
    void cmdOK_Click();
    void cmdCancel_Click();
};
