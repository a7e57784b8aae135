/*
 * Shows texts in a list and records which one the user accepted. vntListContents replaces the
 * items and has FillList rebuild the list; the OK button, a double click and Enter in the list
 * then meet in cmdOK_Click, which stores the choice. A caller checks mblnOK before reading
 * intChosen and strChosen, as a cancel leaves those two untouched.
 */
#include "frmPickItem.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "AppError.h"
#include "Convert.h"

frmPickItem::frmPickItem(QWidget* parent)
    : QDialog(parent),
      lblPickList(new QLabel(QStringLiteral("lblPickList"), this)),
      lstPickList(new QListWidget(this)),
      cmdOK(new QPushButton(QStringLiteral("&OK"), this)),
      cmdCancel(new QPushButton(QStringLiteral("&Cancel"), this)) {
    setWindowTitle(QStringLiteral("frmPickList"));
    lstPickList->setSelectionMode(QAbstractItemView::SingleSelection);
    lstPickList->setSortingEnabled(false);
    // The filter sees the list's key presses before the list does, which lets eventFilter claim
    // Enter.
    lstPickList->installEventFilter(this);
    lblPickList->setBuddy(lstPickList);

    // Enter belongs to the list (below), not to a default button.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPickList);
    layout->addWidget(lstPickList);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmPickItem::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPickItem::cmdCancel_Click);
    connect(lstPickList, &QListWidget::itemDoubleClicked, this, &frmPickItem::cmdOK_Click);
    // Escape and the window's close button reach reject(): mblnOK stays False.
    connect(this, &QDialog::rejected, this, [this] { mblnOK = false; });
}

void frmPickItem::vntListContents(const mivo::Array1<std::string>& items) {
    // Checked before anything is replaced, so a refused array leaves the earlier items and list as
    // they were.
    if (items.UBound() < 1) mivo::Raise(mivo::rt::SubscriptOutOfRange, "frmPickItem");
    mivo::Array1<std::string> copy(items.UBound());
    for (int32_t i = 1; i <= items.UBound(); ++i) copy(i) = items(i);
    items_ = std::move(copy);
    FillList();
}

void frmPickItem::FillList() {
    lstPickList->clear();
    for (int32_t k = 0; k < items_.Count(); ++k) {
        auto* entry = new QListWidgetItem(QString::fromStdString(items_(k + 1)));
        // Each entry carries its 1-based position, so row 0 holds 1 and row 2 holds 3; cmdOK_Click
        // reads the index from here.
        entry->setData(Qt::UserRole, k + 1);
        lstPickList->addItem(entry);
    }
    if (lstPickList->count() > 0) lstPickList->setCurrentRow(0);
}

void frmPickItem::cmdOK_Click() {
    QListWidgetItem* entry = lstPickList->currentItem();
    // Being current is not enough: a Ctrl+click can deselect an entry that stays current.
    if (entry == nullptr || !entry->isSelected()) return;  // OK without a choice does nothing
    intChosen = mivo::CInt(entry->data(Qt::UserRole).toInt());
    strChosen = entry->text().toStdString();
    mblnOK = true;
    accept();
}

void frmPickItem::cmdCancel_Click() {
    mblnOK = false;
    reject();
}

bool frmPickItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstPickList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdOK_Click();
            // The key is consumed even when nothing was selected, so it goes no further than this
            // filter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
