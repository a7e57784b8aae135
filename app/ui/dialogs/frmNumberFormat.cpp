/*
 * Lets the user pick a number format and a count of decimal places from two lists, and shows a
 * sample of the result. Any change of row runs Rebuild, which passes both choices to the
 * NumberFormatForm and fetches the new sample text. The form is therefore up to date at all times,
 * and OK or Cancel only sets the flag that tells the caller whether to use it.
 */
#include "frmNumberFormat.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "SystemServices.h"
#include "modMIVOGlobals.h"

namespace {
QString R(int32_t id) {
    return QString::fromStdString(ResText(id));
}
}  // namespace

frmNumberFormat::frmNumberFormat(int16_t decPlaces, int32_t tFormat, float sample, QWidget* parent)
    : QDialog(parent),
      form(decPlaces, tFormat, sample),
      lstFormat(new QListWidget(this)),
      lstDecPlaces(new QListWidget(this)),
      lblSample(new QLabel(this)),
      cmdOK(new QPushButton(R(608), this)),
      cmdCancel(new QPushButton(R(609), this)),
      cmdHelp(new QPushButton(R(1955), this)) {
    setObjectName(QStringLiteral("frmNumberFormat"));
    setWindowTitle(R(604));
    setProperty("helpContext", NumberFormatForm::kHelpContext);
    lstFormat->setObjectName(QStringLiteral("lstFormat"));
    lstDecPlaces->setObjectName(QStringLiteral("lstDecPlaces"));
    lblSample->setObjectName(QStringLiteral("lblSample"));
    // Formats count from 1: captions come from resources 601 to 603, and each item carries its
    // number for Rebuild to read.
    for (int k = 1; k <= 3; ++k) {
        auto* item = new QListWidgetItem(R(600 + k));
        item->setData(Qt::UserRole, k);
        lstFormat->addItem(item);
    }
    // The largest count comes first, so row and value run in opposite directions. The value is
    // stored with the item, which spares Rebuild the conversion.
    for (int d = NumberFormatForm::kMaxDecPlaces; d >= 0; --d) {
        auto* item = new QListWidgetItem(QString::number(d));
        item->setData(Qt::UserRole, d);
        lstDecPlaces->addItem(item);
    }
    // Turns a count into its row in the descending list: were the maximum 6, 2 places would be in
    // row 4. These first selections come before the signals are connected, so the sample text is
    // set by hand below.
    lstDecPlaces->setCurrentRow(NumberFormatForm::kMaxDecPlaces - form.DecPlaces());
    lstFormat->setCurrentRow(form.Category() - 1);
    lblSample->setText(QString::fromStdString(form.SampleText()));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // With automatic defaults off, no button takes Enter on behalf of the dialog. Enter in either
    // list is handled by eventFilter instead.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    cmdHelp->setAutoDefault(false);
    lstFormat->installEventFilter(this);
    lstDecPlaces->installEventFilter(this);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(R(605), this), 0, 0);
    lists->addWidget(new QLabel(R(607), this), 0, 1);
    lists->addWidget(lstFormat, 1, 0);
    lists->addWidget(lstDecPlaces, 1, 1);
    auto* sampleFrame = new QGroupBox(R(606), this);
    (new QVBoxLayout(sampleFrame))->addWidget(lblSample);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(sampleFrame);
    layout->addLayout(buttons);

    connect(lstFormat, &QListWidget::currentRowChanged, this, &frmNumberFormat::Rebuild);
    connect(lstDecPlaces, &QListWidget::currentRowChanged, this, &frmNumberFormat::Rebuild);
    // Scrolling by the user (wheel, arrows, page, drag, but not the scroll
    // that follows a new selection) selects the first entry then visible,
    // once the list has moved.
    connect(lstDecPlaces->verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] {
        // The scroll bar emits actionTriggered before its new value takes effect. Asking for the
        // top item at once would give the old one, so the call is queued.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The point (1, 1) lies just inside the list's visible area. Making the item there
                // current emits currentRowChanged, which updates the sample through Rebuild.
                if (QListWidgetItem* top = lstDecPlaces->itemAt(1, 1))
                    lstDecPlaces->setCurrentItem(top);
            },
            Qt::QueuedConnection);
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmNumberFormat::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmNumberFormat::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this,
            [] { mivo::Services::Help().ShowHelp(gHelpFile, NumberFormatForm::kHelpContext); });
    // Covers Escape and the close button, which reject the dialog without going through
    // cmdCancel_Click.
    connect(this, &QDialog::rejected, this, [this] { OK = false; });
}

void frmNumberFormat::Rebuild() {
    const QListWidgetItem* k = lstFormat->currentItem();
    const QListWidgetItem* d = lstDecPlaces->currentItem();
    // Either list can be without a current item, and then the form keeps its last choice.
    if (!k || !d) return;
    form.Select(k->data(Qt::UserRole).toInt(), static_cast<int16_t>(d->data(Qt::UserRole).toInt()));
    lblSample->setText(QString::fromStdString(form.SampleText()));
}

// Nothing is copied here, because Rebuild has already given the form the current selection.
void frmNumberFormat::cmdOK_Click() {
    OK = true;
    accept();
}

void frmNumberFormat::cmdCancel_Click() {
    OK = false;
    reject();
}

// Return and the keypad's Enter, pressed in either list, act as OK. Returning true keeps the key
// from the list; all other events take their usual course.
bool frmNumberFormat::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdOK_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
