#pragma once
// The window of the pick list: a prompt, an unsorted single-choice list and
// OK / Cancel. OK hides the window with the choice in intChosen and
// strChosen; Cancel, Escape and the close button hide it with mblnOK False.
#include <QDialog>
#include <cstdint>
#include <string>

#include "Array1.h"

class QLabel;
class QListWidget;
class QPushButton;

class frmPickItem final : public QDialog {
    Q_OBJECT

  public:
    explicit frmPickItem(QWidget* parent = nullptr);

    // Replaces the items with elements 1..UBound of the array (an element 0
    // is never shown) and fills the list with the first entry selected.
    // Error 9 when the array has no element 1.
    void vntListContents(const mivo::Array1<std::string>& items);

    bool mblnOK = false;
    int16_t intChosen = 0;  // 1-based position of the chosen item
    std::string strChosen;

    QLabel* lblPickList;
    QListWidget* lstPickList;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // What the buttons do; public so a caller can answer without a click.
    void cmdOK_Click();
    void cmdCancel_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FillList();

    mivo::Array1<std::string> items_;
};
