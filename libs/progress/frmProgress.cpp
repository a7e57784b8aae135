#include "frmProgress.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmProgress::frmProgress()
    : QWidget(nullptr, Qt::Window),
      prgProgress(new QProgressBar(this)),
      lblTimeElapsed(new QLabel(this)),
      lblTimeLeft(new QLabel(this)),
      cmdCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(QStringLiteral("Progress..."));
    // A progress window must never end the program by being the last one closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    prgProgress->setRange(0, 100);
    prgProgress->setValue(0);
    prgProgress->setTextVisible(false);
    prgProgress->setMinimumWidth(300);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prgProgress);
    layout->addWidget(lblTimeElapsed);
    layout->addWidget(lblTimeLeft);
    layout->addLayout(buttons);

    connect(cmdCancel, &QPushButton::clicked, this, &frmProgress::cmdCancel_Click);
}

void frmProgress::closeEvent(QCloseEvent* event) {
    // The window has no other way to stop the run: closing it is Cancel.
    blnCancelPressed = true;
    event->accept();
}
