/*
 * Shows two rows of name, value text and tick box, filled from form_. Box watchers write edited
 * text back to form_ and check it; OK copies both rows again and closes the dialog only when
 * form_.Accept() returns no refusal.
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

namespace {
QString Res(int32_t id) {
    return QString::fromStdString(ResText(id));
}
}  // namespace

frmStartVals::frmStartVals(const mivo::StartValsRequest& r, QWidget* parent)
    : FormDialog(parent, StartValsForm::kHelpContext), form_(r) {
    setObjectName(QStringLiteral("frmStartVals"));
    setWindowTitle(Res(1101));
    auto* layout = new QVBoxLayout(this);
    auto* ok = AddButton(Res(1104), "cmdOK");
    ok->setDefault(true);
    auto* cancel = AddButton(Res(1105), "cmdCancel");
    auto* help = AddButton(Res(1955), "cmdHelp");

    auto* frame = new QGroupBox(Res(1102), this);
    auto* grid = new QGridLayout(frame);
    for (int32_t i = 1; i <= 2; ++i) {
        // Rows, object names and form_ count from 1, the arrays from 0: row 2 is txtParam2 and
        // boxes_[1].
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
        // The text is stored first because Check(i) is given only the row number. nullopt means no
        // refusal.
        WatchBox(box, [this, i, box]() -> std::optional<std::string> {
            form_.Text(i) = box->text().toStdString();
            if (auto refusal = form_.Check(i)) return refusal->message;
            return std::nullopt;
        });
    }
    layout->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &frmStartVals::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
    // OK holds the focus when the dialog opens, so Enter takes the values shown.
    ok->setFocus();
}

void frmStartVals::cmdOK_Click() {
    if (RefusedJustNow()) return;
    // The watchers copy text only, so the tick boxes reach form_ here, before Accept() judges both
    // rows.
    for (int32_t i = 1; i <= 2; ++i) {
        form_.Text(i) = txtParam(i)->text().toStdString();
        form_.Fixed(i) = chkParam(i)->isChecked();
    }
    // refusal->box goes to txtParam(), so it counts from 1; returning here leaves ok_ unset and
    // the dialog open.
    if (const auto refusal = form_.Accept()) {
        Refuse(txtParam(refusal->box), refusal->message);
        return;
    }
    // Set before accept(), which emits the dialog's signals, so a receiver already finds ok_ true.
    ok_ = true;
    accept();
}
