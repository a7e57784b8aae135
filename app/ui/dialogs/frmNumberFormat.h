#pragma once
// The number-format dialog: a category list, a decimal-places list (15 down
// to 0) and a sample of the value in the chosen format. A thin window over
// NumberFormatForm. Enter in a list acts as OK, Escape as Cancel.
#include <QDialog>

#include "NumberFormatForm.h"

class QLabel;
class QListWidget;
class QPushButton;

class frmNumberFormat final : public QDialog {
    Q_OBJECT

  public:
    frmNumberFormat(int16_t decPlaces, int32_t tFormat, float sample, QWidget* parent = nullptr);

    NumberFormatForm form;
    bool OK = false;

    QListWidget* lstFormat;
    QListWidget* lstDecPlaces;
    QLabel* lblSample;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

    void cmdOK_Click();
    void cmdCancel_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Rebuild();
};
