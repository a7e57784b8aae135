#pragma once
// The dialogs of editing a data set, on Qt, for the program's seam: the
// new-data-set dialog, the two-list choice, the number-format dialog and the
// font dialog.
#include <QWidget>

#include "UserBoxes.h"

class QtEditDialogs final : public mivo::IEditDialogs {
  public:
    explicit QtEditDialogs(QWidget* parent = nullptr) : parent_(parent) {}

    std::optional<mivo::NewDataSetAnswer> NewDataSet() override;
    std::optional<std::vector<bool>> MultiPick(const mivo::MultiPickRequest& r) override;
    std::optional<std::string> NumberFormat(const mivo::NumberFormatRequest& r) override;
    std::optional<mivo::FontSpec> Font(const mivo::FontSpec& preset) override;

  private:
    QWidget* parent_;
};
