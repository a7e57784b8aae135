/*
 * Runs a modal dialog over an OptionsForm, which holds the values while the widgets show them.
 * Text goes from a box into form_, is judged there and comes back as the form gives it, both when
 * a box loses the focus and when OK is pressed. checking_ is raised around the message boxes so
 * that the focus they take starts no second check. blnOK tells EditOptions whether to hand the
 * values back.
 */
#include "frmOptions.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "FitSeams.h"
#include "SelectOnFocus.h"
#include "SystemServices.h"
#include "UserBoxes.h"
#include "modMIVOGlobals.h"

namespace {

QString Res(int32_t id) {
    return QString::fromStdString(ResText(id));
}

// Indexed by the box number that OptionsForm uses, so the order here must follow the form's order.
constexpr int32_t kBoxCaptions[OptionsForm::kNumBoxes] = {703, 704, 705, 706};

}  // namespace

frmOptions::frmOptions(const mivo::MinimiserOptions& values, QWidget* parent)
    : QDialog(parent),
      cmdOK(new QPushButton(Res(707), this)),
      cmdCancel(new QPushButton(Res(708), this)),
      cmdDefault(new QPushButton(Res(709), this)),
      cmdHelp(new QPushButton(Res(1955), this)),
      form_(values) {
    setWindowTitle(Res(701));
    auto* frame = new QGroupBox(Res(702), this);
    auto* boxes = new QFormLayout;
    for (int i = 0; i < OptionsForm::kNumBoxes; ++i) {
        auto* box = new mivo::SelectOnFocusEdit(frame);
        box->setObjectName(QStringLiteral("txtOption%1").arg(i));
        box->installEventFilter(this);
        txtOption[static_cast<size_t>(i)] = box;
        boxes->addRow(Res(kBoxCaptions[i]), box);
    }
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(boxes);
    frameLayout->addWidget(new QLabel(Res(712), frame));
    optCO[0] = new QRadioButton(Res(713), frame);
    optCO[1] = new QRadioButton(Res(714), frame);
    frameLayout->addWidget(optCO[0]);
    frameLayout->addWidget(optCO[1]);

    // Enter in a text box can press the default button without the box losing the focus, which is
    // why cmdOK_Click checks the focused box itself.
    cmdOK->setDefault(true);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdOK, cmdCancel, cmdDefault, cmdHelp}) buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, cmdDefault);
    setTabOrder(cmdDefault, txtOption[0]);
    for (size_t i = 1; i < txtOption.size(); ++i) setTabOrder(txtOption[i - 1], txtOption[i]);

    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdDefault, &QPushButton::clicked, this, &frmOptions::cmdDefault_Click);
    connect(cmdHelp, &QPushButton::clicked, this,
            [] { mivo::Services::Help().ShowHelp(gHelpFile, OptionsForm::kHelpContext); });
    // The two radio buttons share a parent and so exclude one another. Watching the first is
    // enough: when it goes off the second is on, which is stored as 3.
    connect(optCO[0], &QRadioButton::toggled, this, [this](bool on) {
        form_.ConvergeOn(on ? 0 : 3);
        cmdDefault->setEnabled(form_.DefaultsEnabled());
    });
    connect(this, &QDialog::rejected, this, [this] { blnOK = false; });
    ShowForm();
}

void frmOptions::ShowForm() {
    for (int i = 0; i < OptionsForm::kNumBoxes; ++i)
        txtOption[static_cast<size_t>(i)]->setText(QString::fromStdString(form_.Text(i)));
    // A stored value other than 0 shows as the second button.
    optCO[form_.ConvergeOn() == 0 ? 0 : 1]->setChecked(true);
    cmdDefault->setEnabled(form_.DefaultsEnabled());
}

// Stores the box's text in form_, then lets LeaveBox judge it. On success the box is rewritten
// from form_, whose text may differ from what was typed; on refusal the text stays selected for
// retyping.
bool frmOptions::CheckBox(int i) {
    QLineEdit* box = txtOption[static_cast<size_t>(i)];
    form_.Text(i, box->text().toStdString());
    const std::optional<std::string> message = form_.LeaveBox(i);
    if (!message) {
        box->setText(QString::fromStdString(form_.Text(i)));
        cmdDefault->setEnabled(form_.DefaultsEnabled());
        return true;
    }
    // The message box takes the focus; its own focus-out is no new check.
    checking_ = true;
    mivo::Services::MessageBox().Show(*message, mivo::vbExclamation, mivo::kProgramTitle, "", 0);
    checking_ = false;
    box->setFocus();
    box->selectAll();
    return false;
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !checking_) {
        for (int i = 0; i < OptionsForm::kNumBoxes; ++i)
            if (watched == txtOption[static_cast<size_t>(i)]) CheckBox(i);
    }
    // The event is passed on after the check, so the box still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

void frmOptions::cmdOK_Click() {
    std::optional<int> focus;
    for (int i = 0; i < OptionsForm::kNumBoxes; ++i)
        if (focusWidget() == txtOption[static_cast<size_t>(i)]) focus = i;
    // The focused box may hold text that no focus-out has checked yet; a refusal here keeps the
    // dialog open.
    if (focus && !CheckBox(*focus)) return;
    for (int i = 0; i < OptionsForm::kNumBoxes; ++i)
        form_.Text(i, txtOption[static_cast<size_t>(i)]->text().toStdString());
    // Accept names the box it refuses, so the focus can be sent there.
    if (const auto refused = form_.Accept(std::nullopt)) {
        QLineEdit* box = txtOption[static_cast<size_t>(refused->box)];
        checking_ = true;
        mivo::Services::MessageBox().Show(refused->message, mivo::vbExclamation,
                                          mivo::kProgramTitle, "", 0);
        checking_ = false;
        box->setFocus();
        box->selectAll();
        return;
    }
    // Set before accept(), because EditOptions reads it once exec() has returned.
    blnOK = true;
    accept();
}

void frmOptions::cmdDefault_Click() {
    form_.Defaults();
    ShowForm();
}

std::optional<mivo::MinimiserOptions> QtOptionsDialog::EditOptions(
    const mivo::MinimiserOptions& current) {
    frmOptions dialog(current);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
    if (!dialog.blnOK) return std::nullopt;
    return dialog.Values();
}
