#pragma once
// The text import's wizard seam on the Qt window: the file's headings and
// columns go into a modal frmASCIIWizard, and its result comes back as the
// first and last period and the data column of every file column.
#include "UserBoxes.h"

class QWidget;

class QtTextImportWizard final : public mivo::ITextImportWizard {
  public:
    // The wizard is shown over parent, or over the active window when none.
    explicit QtTextImportWizard(QWidget* parent = nullptr) : parent_(parent) {}

    std::optional<mivo::TextImportAnswer> Run(const mivo::TextImportRequest& r) override;

  private:
    QWidget* parent_;
};
