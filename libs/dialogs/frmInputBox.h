#pragma once
// The window of the text-input dialog: a prompt, one text box, OK and
// Cancel (Escape). OK sets blnOK and hides; Cancel hides with blnOK False.
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class frmInputBox final : public QDialog {
    Q_OBJECT

  public:
    explicit frmInputBox(QWidget* parent = nullptr);

    std::string strText() const;
    void strText(const std::string& text);
    bool blnOK() const { return ok_; }

    QLabel* lblInput;
    QLineEdit* txtInput;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

  private:
    bool ok_ = false;
};
