#pragma once
// The behaviour the fit's dialogs share: a typed value is checked when its
// box loses the focus, a refusal is told once in a message box, its text is
// selected and the focus goes back to the box. The check never re-enters
// itself while its message box is up, and a value already refused by the
// Enter key is not told again by the OK button that the same key presses.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

class FormDialog : public QDialog {
    Q_OBJECT

  public:
    explicit FormDialog(QWidget* parent, int32_t helpContext);

  protected:
    // check answers the refusal's message, or nothing when the value passes.
    void WatchBox(QLineEdit* box, std::function<std::optional<std::string>()> check);
    void Refuse(QLineEdit* box, const std::string& message);
    // True while a refusal of this very event is being or was just told.
    bool RefusedJustNow() const { return refusedJustNow_ || checking_; }
    QPushButton* AddButton(const QString& text, const char* name);
    // OK (the default button, running onOK), Cancel (rejecting) and Help in
    // a row, captioned from the string table.
    QHBoxLayout* AddButtons(int32_t okText, int32_t cancelText, std::function<void()> onOK);
    void ShowHelp() const;
    static QString Res(int32_t id);

  private:
    int32_t helpContext_;
    bool checking_ = false;
    bool refusedJustNow_ = false;
};
