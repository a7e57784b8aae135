/*
 * Gives dialogs a common way to check typed values and a common row of buttons. Leaving a watched
 * box runs its check, and a failure goes to Refuse, which shows the message and returns the focus.
 * Two flags, checking_ and refusedJustNow_, keep one mistake from being reported twice.
 */
#include "FormDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "SystemServices.h"
#include "UserBoxes.h"
#include "modMIVOGlobals.h"

namespace {
constexpr const char* kTitle = mivo::kProgramTitle;
constexpr int32_t kHelpText = 1955;  // "&Help"
}  // namespace

FormDialog::FormDialog(QWidget* parent, int32_t helpContext)
    : QDialog(parent), helpContext_(helpContext) {
    setProperty("helpContext", helpContext);
}

void FormDialog::WatchBox(QLineEdit* box, std::function<std::optional<std::string>()> check) {
    connect(box, &QLineEdit::editingFinished, this, [this, box, check] {
        if (checking_) return;
        // OK checks every box itself, and Cancel checks none; nor do Escape
        // and the close button, whose closing takes the focus from the box.
        if (isHidden() || qobject_cast<QPushButton*>(QApplication::focusWidget())) return;
        if (const auto message = check()) Refuse(box, *message);
    });
}

void FormDialog::Refuse(QLineEdit* box, const std::string& message) {
    // The message box takes the focus, which can make the edit box signal that editing has
    // finished; this flag makes WatchBox ignore that.
    checking_ = true;
    refusedJustNow_ = true;
    mivo::Services::MessageBox().Show(message, mivo::vbOKOnly | mivo::vbExclamation, kTitle, {}, 0);
    box->setFocus();
    box->selectAll();
    checking_ = false;
    // Cleared only once control is back in the event loop, so an OK click set off by the same
    // Enter key still sees the refusal. Started after the message box closes, as its own event
    // loop could otherwise clear the flag too early.
    QTimer::singleShot(0, this, [this] { refusedJustNow_ = false; });
}

QPushButton* FormDialog::AddButton(const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    // Buttons in a dialog are auto-default in Qt, so Enter could press the focused one instead of
    // OK.
    b->setAutoDefault(false);
    return b;
}

void FormDialog::ShowHelp() const {
    mivo::Services::Help().ShowHelp(gHelpFile, helpContext_);
}

QHBoxLayout* FormDialog::AddButtons(int32_t okText, int32_t cancelText,
                                    std::function<void()> onOK) {
    auto* row = new QHBoxLayout;
    auto* ok = AddButton(Res(okText), "cmdOK");
    ok->setDefault(true);
    auto* cancel = AddButton(Res(cancelText), "cmdCancel");
    auto* help = AddButton(Res(kHelpText), "cmdHelp");
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    connect(ok, &QPushButton::clicked, this, std::move(onOK));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
    return row;
}

QString FormDialog::Res(int32_t id) {
    return QString::fromStdString(ResText(id));
}
