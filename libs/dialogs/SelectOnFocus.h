#pragma once
// A text box whose whole text is selected when it receives the focus, as
// the program's dialogs do so a typed value replaces the old one.
#include <QLineEdit>

namespace mivo {

class SelectOnFocusEdit final : public QLineEdit {
    Q_OBJECT

  public:
    using QLineEdit::QLineEdit;

  protected:
    void focusInEvent(QFocusEvent* event) override;
};

}  // namespace mivo
