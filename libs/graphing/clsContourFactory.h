#pragma once
// Makes the contour windows the models ask for; the program installs one at start-up.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "GraphSeams.h"

class clsContourFactory final : public mivo::IContourWindowFactory {
  public:
    // parent: the window the contour windows open over (none: on their own).
    explicit clsContourFactory(QWidget* parent = nullptr) : parent_(parent) {}
    std::unique_ptr<mivo::IContourWindow> NewContourWindow() override;

  private:
    QPointer<QWidget> parent_;
};
