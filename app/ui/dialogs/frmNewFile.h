#pragma once
// The new-data-set dialog: description, first and last period, the data
// columns to include. A thin window over NewDataSetForm: a period box is
// checked when the focus leaves it for another field, and every field by OK;
// Cancel, Escape and the close button check nothing.
#include <QDialog>
#include <optional>

#include "NewDataSetForm.h"

class QLineEdit;
class QPushButton;
class TwoListPanel;

class frmNewFile final : public QDialog {
    Q_OBJECT

  public:
    explicit frmNewFile(QWidget* parent = nullptr);

    NewDataSetForm form;
    bool OK = false;

    QLineEdit* txtFileDesc;
    QLineEdit* TxtTimeP[2];
    TwoListPanel* lists;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

    void cmdOK_Click();
    void cmdCancel_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Refuse(const NewDataSetForm::Refusal& r);
};
