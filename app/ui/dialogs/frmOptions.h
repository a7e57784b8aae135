#pragma once
// The minimiser-options dialog: maximum iterations, bootstrap replicates,
// the two tolerances and the convergence test. Each box is checked when it
// is left (OptionsForm holds the rules and the values); Defaults restores
// the built-in settings.
#include <QDialog>
#include <array>

#include "OptionsForm.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

class frmOptions final : public QDialog {
    Q_OBJECT

  public:
    explicit frmOptions(const mivo::MinimiserOptions& values, QWidget* parent = nullptr);

    bool blnOK = false;
    const mivo::MinimiserOptions& Values() const { return form_.Values(); }

    std::array<QLineEdit*, OptionsForm::kNumBoxes> txtOption{};
    std::array<QRadioButton*, 2> optCO{};  // tags 0 and 3
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdDefault;
    QPushButton* cmdHelp;

    // What the buttons do; public so a test can answer without a click.
    void cmdOK_Click();
    void cmdDefault_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The check of box i on leaving it; False when refused (told, focus back).
    bool CheckBox(int i);
    void ShowForm();

    OptionsForm form_;
    bool checking_ = false;
};

// The options-dialog seam on the window above.
class QtOptionsDialog final : public mivo::IOptionsDialog {
  public:
    std::optional<mivo::MinimiserOptions> EditOptions(
        const mivo::MinimiserOptions& current) override;
};
