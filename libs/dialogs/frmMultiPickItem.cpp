/*
 * Joins a MultiPickModel to the panel that shows it and records in bOK how the window was closed.
 * RefreshListBoxes carries changes made to the model from outside into the lists.
 */
#include "frmMultiPickItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "TwoListPanel.h"

// model is declared ahead of lists in the class, so it is already constructed when the panel
// receives it.
frmMultiPickItem::frmMultiPickItem(QWidget* parent)
    : QDialog(parent),
      Label1(new QLabel(QStringLiteral("Label1"), this)),
      lists(new TwoListPanel(model, true, this)),
      cmdOK(new QPushButton(QStringLiteral("&OK"), this)),
      cmdCancel(new QPushButton(QStringLiteral("&Cancel"), this)) {
    setWindowTitle(QStringLiteral("Form1"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter belongs to the lists, which move their entry.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(lists);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &frmMultiPickItem::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMultiPickItem::cmdCancel_Click);
    // Escape and the close button skip cmdCancel_Click, so without this a window shown again after
    // an OK would keep its old True.
    connect(this, &QDialog::rejected, this, [this] { bOK = false; });
}

void frmMultiPickItem::RefreshListBoxes() {
    model.Refresh();
    lists->Show();
}

void frmMultiPickItem::cmdOK_Click() {
    bOK = true;
    accept();
}

void frmMultiPickItem::cmdCancel_Click() {
    bOK = false;
    reject();
}
