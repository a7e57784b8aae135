#pragma once
// Starting values of the two parameters a model minimises over, each of
// which may be held fixed; over StartValsForm.
#include <array>

#include "FitDialogForms.h"
#include "FormDialog.h"

class QCheckBox;
class QLineEdit;

class frmStartVals : public FormDialog {
    Q_OBJECT

  public:
    explicit frmStartVals(const mivo::StartValsRequest& r, QWidget* parent = nullptr);
    bool OK() const { return ok_; }
    const mivo::StartValsAnswer& Answer() const { return form_.Answer(); }
    QLineEdit* txtParam(int32_t i) const { return boxes_[static_cast<size_t>(i - 1)]; }
    QCheckBox* chkParam(int32_t i) const { return fixed_[static_cast<size_t>(i - 1)]; }

  private:
    void cmdOK_Click();

    StartValsForm form_;
    bool ok_ = false;
    std::array<QLineEdit*, 2> boxes_{};
    std::array<QCheckBox*, 2> fixed_{};
};
