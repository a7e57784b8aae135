/*
 * Shows five edit boxes, two for each of two parameters and one for the points, over a form object
 * that holds their texts and judges them. Each box is checked on its own through WatchBox, and
 * cmdOK_Click copies all five before the form accepts them together. A refusal keeps the dialog
 * open; success sets ok_ before it closes.
 */
#include "frmContourRange.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "SelectOnFocus.h"
#include "modMIVOGlobals.h"

frmContourRange::frmContourRange(const mivo::ContourRangeRequest& r, QWidget* parent)
    : FormDialog(parent, ContourRangeForm::kHelpContext), form_(r) {
    setObjectName(QStringLiteral("frmContourRange"));
    setWindowTitle(Res(401));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(Res(402), this);
    auto* grid = new QGridLayout(frame);
    // Indexed by the value of ContourRangeForm::Box, as boxes_ is, so this order has to match that
    // enumeration.
    const char* names[] = {"txtP1Lo", "txtP1HI", "txtP2Lo", "txtP2Hi", "txtPoints"};
    for (int32_t b = 0; b < 5; ++b) {
        const auto box = static_cast<ContourRangeForm::Box>(b);
        auto* edit = new mivo::SelectOnFocusEdit(QString::fromStdString(form_.Text(box)), frame);
        edit->setObjectName(QString::fromLatin1(names[b]));
        boxes_[static_cast<size_t>(b)] = edit;
        WatchBox(edit, [this, box, edit]() -> std::optional<std::string> {
            form_.Text(box) = edit->text().toStdString();
            if (auto refusal = form_.Check(box)) return refusal->message;
            return std::nullopt;
        });
    }
    for (int32_t i = 1; i <= 2; ++i) {
        auto* label = new QLabel(QString::fromStdString(form_.Name(i)), frame);
        label->setObjectName(QStringLiteral("Label%1").arg(i));
        grid->addWidget(label, i - 1, 0);
        // Parameter i owns boxes 2(i - 1) and the one after: parameter 1 has 0 and 1, parameter 2
        // has 2 and 3.
        grid->addWidget(boxes_[static_cast<size_t>(2 * (i - 1))], i - 1, 1);
        grid->addWidget(boxes_[static_cast<size_t>(2 * (i - 1) + 1)], i - 1, 2);
    }
    grid->addWidget(new QLabel(Res(403), frame), 2, 0, 1, 2);
    grid->addWidget(boxes_[ContourRangeForm::Points], 2, 2);
    layout->addWidget(frame);

    layout->addLayout(AddButtons(404, 405, [this] { cmdOK_Click(); }));
}

void frmContourRange::cmdOK_Click() {
    if (RefusedJustNow()) return;
    // The form otherwise learns a box's text only when that box's check runs, so all are copied
    // again before Accept.
    for (size_t b = 0; b < boxes_.size(); ++b)
        form_.Text(static_cast<ContourRangeForm::Box>(b)) = boxes_[b]->text().toStdString();
    if (const auto refusal = form_.Accept()) {
        Refuse(boxes_[static_cast<size_t>(refusal->box)], refusal->message);
        return;
    }
    ok_ = true;
    accept();
}
