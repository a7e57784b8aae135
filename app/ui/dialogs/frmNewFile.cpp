/*
 * Collects a description, two period limits and a choice of columns for a NewDataSetForm, which
 * holds the data and makes every check. Text changes are copied to the form as they happen, so
 * cmdOK_Click only has to call Accept. A refusal, from there or from the focus check in
 * eventFilter, goes through Refuse, which shows the message and returns the user to the field. The
 * caller can read OK and form after the dialog closes.
 */
#include "frmNewFile.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "SystemServices.h"
#include "TwoListPanel.h"
#include "UserBoxes.h"
#include "clsMIVOData.h"
#include "modMIVOGlobals.h"

namespace {
constexpr const char* kTitle = mivo::kProgramTitle;
QString R(int32_t id) {
    return QString::fromStdString(ResText(id));
}
}  // namespace

// The header declares form ahead of the widgets, so it is already constructed when the list panel
// takes form.Columns(). Moving form below lists would hand the panel an object not yet
// constructed.
frmNewFile::frmNewFile(QWidget* parent)
    : QDialog(parent),
      txtFileDesc(new QLineEdit(this)),
      TxtTimeP{new QLineEdit(this), new QLineEdit(this)},
      lists(new TwoListPanel(form.Columns(), false, this)),
      cmdOK(new QPushButton(R(109), this)),
      cmdCancel(new QPushButton(R(110), this)),
      cmdHelp(new QPushButton(R(112), this)) {
    setObjectName(QStringLiteral("frmNewFile"));
    setWindowTitle(R(101));
    setProperty("helpContext", NewDataSetForm::kHelpContext);
    txtFileDesc->setObjectName(QStringLiteral("txtFileDesc"));
    // Limits typing to DSDescLength characters.
    txtFileDesc->setMaxLength(DSDescLength);
    txtFileDesc->setText(QString::fromStdString(form.Description()));
    for (int i = 0; i < 2; ++i) {
        TxtTimeP[i]->setObjectName(QStringLiteral("TxtTimeP%1").arg(i));
        TxtTimeP[i]->setText(QString::fromStdString(form.PeriodText(i)));
        TxtTimeP[i]->installEventFilter(this);
    }
    txtFileDesc->installEventFilter(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK->setDefault(true);
    // Leaving a period box for a button is no reason to check it: OK checks
    // every field itself, Cancel and Help none.
    cmdOK->setFocusPolicy(Qt::NoFocus);
    cmdCancel->setFocusPolicy(Qt::NoFocus);
    cmdHelp->setFocusPolicy(Qt::NoFocus);

    auto* details = new QGroupBox(R(102), this);
    auto* grid = new QGridLayout(details);
    grid->addWidget(new QLabel(R(104), details), 0, 0);
    grid->addWidget(txtFileDesc, 0, 1, 1, 4);
    grid->addWidget(new QLabel(R(105), details), 1, 0);
    grid->addWidget(new QLabel(R(106), details), 1, 1);
    grid->addWidget(TxtTimeP[0], 1, 2);
    grid->addWidget(new QLabel(R(107), details), 1, 3);
    grid->addWidget(TxtTimeP[1], 1, 4);
    auto* columns = new QGroupBox(R(108), this);
    auto* columnsLayout = new QVBoxLayout(columns);
    columnsLayout->addWidget(lists);
    lists->lblSelected->hide();
    lists->lblUnSelected->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(details);
    layout->addWidget(columns);
    layout->addLayout(buttons);
    lists->Show();

    // Connected after the boxes were filled, so the starting texts are not written back to the
    // form. From here on, both typing and setText reach it.
    connect(txtFileDesc, &QLineEdit::textChanged, this,
            [this](const QString& t) { form.Description(t.toStdString()); });
    for (int i = 0; i < 2; ++i)
        connect(TxtTimeP[i], &QLineEdit::textChanged, this,
                [this, i](const QString& t) { form.PeriodText(i, t.toStdString()); });
    connect(cmdOK, &QPushButton::clicked, this, &frmNewFile::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmNewFile::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this,
            [] { mivo::Services::Help().ShowHelp(gHelpFile, NewDataSetForm::kHelpContext); });
    // Escape and the close button do not pass through cmdCancel_Click; this clears OK for them as
    // well.
    connect(this, &QDialog::rejected, this, [this] { OK = false; });
}

// Shows the message first and then moves the focus. SelectOne leads to the list panel's button,
// MinPeriod to the first period box, and any other field to the second.
void frmNewFile::Refuse(const NewDataSetForm::Refusal& r) {
    QWidget* field = r.field == NewDataSetForm::Field::SelectOne
                         ? static_cast<QWidget*>(lists->cmdSelectOne)
                         : TxtTimeP[r.field == NewDataSetForm::Field::MinPeriod ? 0 : 1];
    // The help file is named only when the refusal has a nonzero help context; otherwise an empty
    // string is passed.
    mivo::Services::MessageBox().Show(r.Text(), r.style, kTitle,
                                      r.helpContext ? gHelpFile : std::string(), r.helpContext);
    // OtherFocusReason is not among the reasons eventFilter checks for, so if this takes the focus
    // from the other period box, that box is not checked and no second message follows.
    field->setFocus(Qt::OtherFocusReason);
    if (auto* box = qobject_cast<QLineEdit*>(field)) box->selectAll();
}

void frmNewFile::cmdOK_Click() {
    if (const auto r = form.Accept()) {
        Refuse(*r);
        return;
    }
    OK = true;
    accept();
}

void frmNewFile::cmdCancel_Click() {
    OK = false;
    reject();
}

bool frmNewFile::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusIn) {
        // Selected once the click that brought the focus has placed the caret.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    } else if (box && box != txtFileDesc && event->type() == QEvent::FocusOut) {
        // Only a move to another field of this dialog checks the box.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Tab, Shift+Tab and a mouse click are the moves that count. Switching to another program
        // or opening a popup menu gives a different reason, and a dialog that is already hidden is
        // not checked at all.
        if (isVisible() && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                            reason == Qt::MouseFocusReason)) {
            const int i = box == TxtTimeP[0] ? 0 : 1;
            if (const auto r = form.CheckPeriod(i)) {
                // The message waits until the focus change is finished, since opening a box and
                // moving the focus inside the event would interfere with it. The refusal is
                // captured by value because r is gone by then.
                QTimer::singleShot(0, this, [this, r] { Refuse(*r); });
            }
        }
    }
    // The event is passed on in every case, so the boxes still handle their focus changes
    // normally.
    return QDialog::eventFilter(watched, event);
}
