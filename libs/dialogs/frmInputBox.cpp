/*
 * Builds the input window and its button handlers. The caller sets a starting text with strText,
 * shows the window, then checks blnOK before using the text, because strText returns what is in
 * the box after a Cancel too.
 */
#include "frmInputBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmInputBox::frmInputBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmInputBox"));
    setWindowTitle(QStringLiteral("frmInputBox"));
    auto* layout = new QVBoxLayout(this);
    lblInput = new QLabel(QStringLiteral("lblInput"), this);
    txtInput = new QLineEdit(this);
    cmdOK = new QPushButton(QStringLiteral("cmdOK"), this);
    cmdCancel = new QPushButton(QStringLiteral("cmdCancel"), this);
    // Enter in the text box presses OK.
    cmdOK->setDefault(true);
    layout->addWidget(lblInput);
    layout->addWidget(txtInput);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    // The flag is set before accept(), which ends a modal exec(), so the caller finds it in place.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        ok_ = true;
        accept();
    });
    // Escape rejects the dialog as Cancel does.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        ok_ = false;
        reject();
    });
}

std::string frmInputBox::strText() const {
    return txtInput->text().toStdString();
}

void frmInputBox::strText(const std::string& text) {
    txtInput->setText(QString::fromStdString(text));
}
