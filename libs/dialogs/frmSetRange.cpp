/*
 * Edits a low and a high number in two text boxes and closes with OK only when CheckRange passes
 * the pair. The constructor shows the starting values and wires the buttons; cmdOK_Click then
 * reads both texts and either stores the checked pair and accepts, or reports the refusal and
 * keeps the window open. sngLow and sngHigh therefore hold the starting pair until an OK succeeds.
 */
#include "frmSetRange.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Convert.h"
#include "RangeCheck.h"
#include "SelectOnFocus.h"
#include "UserBoxes.h"

namespace {
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
}  // namespace

// Members are initialised in the order the header declares them, so Frame1 has to stay declared
// ahead of the labels and boxes that take it as their parent.
frmSetRange::frmSetRange(float low, float high, QWidget* parent)
    : QDialog(parent),
      sngLow(low),
      sngHigh(high),
      Frame1(new QGroupBox(QStringLiteral("Input Range"), this)),
      lblHigh(new QLabel(QStringLiteral("High"), Frame1)),
      lblLow(new QLabel(QStringLiteral("Low"), Frame1)),
      txtHigh(new mivo::SelectOnFocusEdit(Q(mivo::NumText(high)), Frame1)),
      txtLow(new mivo::SelectOnFocusEdit(Q(mivo::NumText(low)), Frame1)),
      cmdOK(new QPushButton(QStringLiteral("&OK"), this)),
      cmdCancel(new QPushButton(QStringLiteral("&Cancel"), this)) {
    setWindowTitle(QStringLiteral("Input Range"));
    txtHigh->setObjectName(QStringLiteral("txtHigh"));
    txtLow->setObjectName(QStringLiteral("txtLow"));
    lblHigh->setBuddy(txtHigh);
    lblLow->setBuddy(txtLow);
    cmdOK->setDefault(true);

    auto* boxes = new QFormLayout(Frame1);
    boxes->addRow(lblHigh, txtHigh);
    boxes->addRow(lblLow, txtLow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmSetRange::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSetRange::cmdCancel_Click);
    // Escape and the window's close button reach reject(): mblnOK stays False.
    connect(this, &QDialog::rejected, this, [this] { mblnOK = false; });
}

void frmSetRange::cmdOK_Click() {
    const RangeCheck r = CheckRange(txtLow->text().toStdString(), txtHigh->text().toStdString());
    if (r.ok) {
        sngLow = r.low;
        sngHigh = r.high;
        mblnOK = true;
        accept();
        return;
    }
    // The box carries this dialog's title.
    const std::string title =
        windowTitle().isEmpty() ? std::string(mivo::kProgramTitle) : windowTitle().toStdString();
    // The current label texts go along with the entries, so the refusal can use the wording the
    // caller gave the boxes.
    mivo::Services::MessageBox().Show(
        RangeRefusalText(txtLow->text().toStdString(), txtHigh->text().toStdString(),
                         lblLow->text().toStdString(), lblHigh->text().toStdString()),
        mivo::vbExclamation, title, "", 0);
    // Runs once the message has been answered: focus goes to the box CheckRange picked, with its
    // text selected so that typing replaces it.
    QLineEdit* box = r.focus == RangeCheck::Focus::High ? txtHigh : txtLow;
    box->setFocus();
    box->selectAll();
}

void frmSetRange::cmdCancel_Click() {
    mblnOK = false;
    reject();
}
