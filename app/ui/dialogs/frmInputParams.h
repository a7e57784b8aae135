#pragma once
// The input parameters of a fit, over InputParamsForm: the boxes the model
// uses, the error model and the two options. OK hands the form's values back.
#include <array>
#include <optional>

#include "ErrorModel.h"
#include "FitDialogForms.h"
#include "FormDialog.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

class frmInputParams : public FormDialog {
    Q_OBJECT

  public:
    explicit frmInputParams(const mivo::InputParamsRequest& r, QWidget* parent = nullptr);
    bool blnOK() const { return ok_; }
    const mivo::InputParams& Values() const { return form_.Values(); }

    QLineEdit* Box(InputParamsForm::Box b) const { return boxes_[b]; }
    QRadioButton* Option(int32_t errorModel) const { return options_[errorModel - 1]; }
    QCheckBox* chkSetMan() const { return setMan_; }
    QCheckBox* chkViewMin() const { return viewMin_; }

  private:
    void Refresh();
    void cmdOK_Click();

    InputParamsForm form_;
    bool ok_ = false;
    std::array<QLineEdit*, 4> boxes_{};
    std::array<QRadioButton*, ErrorModel::Count()> options_{};  // by FitOp from 1
    QCheckBox* setMan_ = nullptr;
    QCheckBox* viewMin_ = nullptr;
};
