/*
 * Shows two parameters, with a text box and a check box for holding the value fixed beside each,
 * and moves the entries into a StartValsForm. A text box is checked through its watcher, and both
 * are read again on OK, where the form's Accept decides whether the dialog closes.
 */
#include "frmStartVals.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "modMIVOGlobals.h"

frmStartVals::frmStartVals(const mivo::StartValsRequest& r, QWidget* parent)
    : FormDialog(parent, StartValsForm::kHelpContext), form_(r) {
    setObjectName(QStringLiteral("frmStartVals"));
    setWindowTitle(Res(1101));
    auto* layout = new QVBoxLayout(this);

    auto* frame = new QGroupBox(Res(1102), this);
    auto* grid = new QGridLayout(frame);
    for (int32_t i = 1; i <= 2; ++i) {
        // Parameters are numbered from 1 in form_ and in the widget names, while the arrays start
        // at 0: parameter 2 is boxes_[1].
        const auto k = static_cast<size_t>(i - 1);
        auto* label = new QLabel(QString::fromStdString(form_.Name(i)), frame);
        label->setObjectName(QStringLiteral("lblParam%1").arg(i));
        boxes_[k] = new QLineEdit(QString::fromStdString(form_.Text(i)), frame);
        boxes_[k]->setObjectName(QStringLiteral("txtParam%1").arg(i));
        fixed_[k] = new QCheckBox(Res(1103), frame);
        fixed_[k]->setObjectName(QStringLiteral("chkParam%1").arg(i));
        fixed_[k]->setChecked(form_.Fixed(i));
        grid->addWidget(label, i, 0);
        grid->addWidget(boxes_[k], i, 1);
        grid->addWidget(fixed_[k], i, 2);
        QLineEdit* box = boxes_[k];
        // The text goes into form_ first, because Check is given only the number and has to judge
        // the stored text.
        WatchBox(box, [this, i, box]() -> std::optional<std::string> {
            form_.Text(i) = box->text().toStdString();
            if (auto refusal = form_.Check(i)) return refusal->message;
            return std::nullopt;
        });
    }
    layout->addWidget(frame);
    layout->addLayout(AddButtons(1104, 1105, [this] { cmdOK_Click(); }));
    // OK holds the focus when the dialog opens, so Enter takes the values shown.
    findChild<QPushButton*>(QStringLiteral("cmdOK"))->setFocus();
}

void frmStartVals::cmdOK_Click() {
    if (RefusedJustNow()) return;
    // The check boxes have no watcher, so their state reaches form_ only here.
    for (int32_t i = 1; i <= 2; ++i) {
        form_.Text(i) = txtParam(i)->text().toStdString();
        form_.Fixed(i) = chkParam(i)->isChecked();
    }
    if (const auto refusal = form_.Accept()) {
        Refuse(txtParam(refusal->box), refusal->message);
        return;
    }
    ok_ = true;
    accept();
}
