/*
 * Asks for one file name in a modal dialog; the answer is nullopt when the user cancels.
 */
#pragma once
// The File commands' dialogs on QFileDialog.
#include "IFileDialogs.h"

class QWidget;

class QtFileDialogs final : public IFileDialogs {
  public:
    explicit QtFileDialogs(QWidget* parent) : parent_(parent) {}
    std::optional<std::string> Ask(const FileDialogRequest& request) override;

  private:
    QWidget* parent_;
};
