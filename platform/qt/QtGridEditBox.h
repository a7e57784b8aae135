#pragma once
// The one-line edit box that a window lays over a cell of its grid to edit
// it. It raises the same key events as the grid (classic key codes, shift
// mask); a KeyPress handler may change the character or swallow it (0).
// The Enter, Escape, Up and Down keys are its owner's: the box does nothing
// of its own with them.
#include <QLineEdit>
#include <cstdint>

namespace mivo {

class QtGridEditBox final : public QLineEdit {
    Q_OBJECT

  public:
    explicit QtGridEditBox(QWidget* parent = nullptr);

  signals:
    void GotFocus();
    void LostFocus();
    void KeyDown(int16_t keyCode, int16_t shift);
    void KeyPress(int16_t& keyAscii);

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace mivo
