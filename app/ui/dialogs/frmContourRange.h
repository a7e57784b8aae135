#pragma once
// The region and the grid of the likelihood contour plot; over
// ContourRangeForm. Escape and the close button answer as Cancel does.
#include <array>

#include "FitDialogForms.h"
#include "FormDialog.h"

class QLineEdit;

class frmContourRange : public FormDialog {
    Q_OBJECT

  public:
    explicit frmContourRange(const mivo::ContourRangeRequest& r, QWidget* parent = nullptr);
    bool OK() const { return ok_; }
    const mivo::ContourRangeAnswer& Answer() const { return form_.Answer(); }
    QLineEdit* Box(ContourRangeForm::Box b) const { return boxes_[b]; }

  private:
    void cmdOK_Click();

    ContourRangeForm form_;
    bool ok_ = false;
    std::array<QLineEdit*, 5> boxes_{};
};
