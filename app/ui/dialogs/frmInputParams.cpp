/*
 * Puts four parameter boxes, a set of error model buttons and two check boxes over an
 * InputParamsForm, which holds the values and decides what is enabled or refused. User edits go
 * straight into the form, and Refresh carries the form's choices back to the buttons and check
 * boxes. cmdOK_Click sends every box text once more, asks the form to accept them, and sets ok_
 * only if it does.
 */
#include "frmInputParams.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "SelectOnFocus.h"
#include "modMIVOGlobals.h"

frmInputParams::frmInputParams(const mivo::InputParamsRequest& r, QWidget* parent)
    : FormDialog(parent, InputParamsForm::kHelpContext), form_(r) {
    setObjectName(QStringLiteral("frmInputParams"));
    setWindowTitle(QString::fromStdString(form_.Title()));
    auto* layout = new QVBoxLayout(this);

    // Two rows of label and box: initial proportion and lag, then Z and M.
    auto* grid = new QGridLayout;
    // One entry for each box: its index in the form, its caption's resource number, its object
    // name, and the grid cell of its label. The edit box goes one column to the right, so a label
    // in column 2 has its box in column 3.
    const struct {
        InputParamsForm::Box box;
        int32_t label;
        const char* name;
        int row, col;
    } boxes[] = {{InputParamsForm::InitProp, 302, "txtInitProp", 0, 0},
                 {InputParamsForm::Lag, 303, "txtLag", 0, 2},
                 {InputParamsForm::ZShape, 304, "txtZ", 1, 0},
                 {InputParamsForm::Mort, 305, "txtMort", 1, 2}};
    for (const auto& b : boxes) {
        auto* label = new QLabel(Res(b.label), this);
        auto* edit = new mivo::SelectOnFocusEdit(this);
        edit->setObjectName(QString::fromLatin1(b.name));
        label->setBuddy(edit);
        label->setEnabled(form_.BoxEnabled(b.box));
        edit->setEnabled(form_.BoxEnabled(b.box));
        edit->setText(QString::fromStdString(form_.BoxText(b.box)));
        grid->addWidget(label, b.row, b.col);
        grid->addWidget(edit, b.row, b.col + 1);
        boxes_[b.box] = edit;
        const InputParamsForm::Box which = b.box;
        // textEdited reports only the user's typing, not setText, so texts written by the code
        // below do not come back through here.
        connect(edit, &QLineEdit::textEdited, this,
                [this, which](const QString& t) { form_.BoxText(which, t.toStdString()); });
        // The box is rewritten from the form after the check, even when the check refuses, so both
        // hold the same text.
        WatchBox(edit, [this, which, edit]() -> std::optional<std::string> {
            auto refusal = form_.Check(which);
            edit->setText(QString::fromStdString(form_.BoxText(which)));
            if (refusal) return refusal->message;
            return std::nullopt;
        });
    }
    layout->addLayout(grid);

    auto* errorFrame = new QGroupBox(Res(306), this);
    auto* errorLayout = new QVBoxLayout(errorFrame);
    constexpr const char* optionNames[] = {"optLSQ", "optLogT", "optGamma", "optLSQW"};
    // A new error model without an object name here stops the build, instead of letting the loop
    // read past the end of the array.
    static_assert(std::size(optionNames) == ErrorModel::Count());
    for (int32_t em = 1; em <= ErrorModel::Count(); ++em) {
        auto* o = new QRadioButton(QString::fromStdString(ErrorModel::ForFitOp(em).LongName()),
                                   errorFrame);
        o->setObjectName(QString::fromLatin1(optionNames[em - 1]));
        o->setEnabled(form_.ErrorModelEnabled(em));
        errorLayout->addWidget(o);
        // Error models count from 1 and the array from 0: model 3 is kept in options_[2].
        options_[static_cast<size_t>(em - 1)] = o;
        // clicked comes only from the user, while toggled would also fire when Refresh sets the
        // buttons. Refresh follows the choice because the state of the two check boxes may depend
        // on the error model.
        connect(o, &QRadioButton::clicked, this, [this, em] {
            form_.ChooseErrorModel(em);
            Refresh();
        });
    }
    layout->addWidget(errorFrame);

    auto* optionsFrame = new QGroupBox(Res(311), this);
    auto* optionsLayout = new QVBoxLayout(optionsFrame);
    setMan_ = new QCheckBox(Res(312), optionsFrame);
    setMan_->setObjectName(QStringLiteral("chkSetMan"));
    viewMin_ = new QCheckBox(Res(313), optionsFrame);
    viewMin_->setObjectName(QStringLiteral("chkViewMin"));
    optionsLayout->addWidget(setMan_);
    optionsLayout->addWidget(viewMin_);
    connect(setMan_, &QCheckBox::toggled, this, [this](bool v) { form_.SetMan(v); });
    connect(viewMin_, &QCheckBox::toggled, this, [this](bool v) { form_.ViewMin(v); });
    layout->addWidget(optionsFrame);

    layout->addLayout(AddButtons(314, 315, [this] { cmdOK_Click(); }));
    Refresh();
}

void frmInputParams::Refresh() {
    const int32_t em = form_.ErrorModel();
    // The buttons exclude one another, and Qt ignores unchecking the one that is checked. Going
    // from model 1 to 3, the false for button 1 has no effect; checking button 3 is what clears
    // it.
    for (int32_t i = 1; i <= ErrorModel::Count(); ++i)
        options_[static_cast<size_t>(i - 1)]->setChecked(i == em);
    // Setting a check box emits toggled, which would write the value back into the form in the
    // middle of the update. The blockers hold that off until Refresh returns.
    const QSignalBlocker b1(setMan_), b2(viewMin_);
    setMan_->setEnabled(form_.SetManEnabled());
    setMan_->setChecked(form_.SetMan());
    viewMin_->setEnabled(form_.ViewMinEnabled());
    viewMin_->setChecked(form_.ViewMin());
}

void frmInputParams::cmdOK_Click() {
    if (RefusedJustNow()) return;
    // Every box is sent, disabled ones included, so the form judges exactly the texts on display.
    for (size_t i = 0; i < boxes_.size(); ++i)
        form_.BoxText(static_cast<InputParamsForm::Box>(i), boxes_[i]->text().toStdString());
    if (const auto refusal = form_.Accept()) {
        Refuse(boxes_[static_cast<size_t>(refusal->box)], refusal->message);
        return;
    }
    // Accept may leave different texts in the form, so the boxes are filled from it again before
    // the dialog closes.
    for (size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setText(
            QString::fromStdString(form_.BoxText(static_cast<InputParamsForm::Box>(i))));
    ok_ = true;
    accept();
}
