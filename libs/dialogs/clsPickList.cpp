/*
 * Runs one single-choice question: fills the window, shows it through a replaceable function and
 * copies the answer out before destroying the window.
 */
#include "clsPickList.h"

#include <QLabel>
#include <QString>

#include "AppError.h"
#include "frmPickItem.h"

namespace {
constexpr int32_t ObjectVariableNotSet = 91;
}

clsPickList::clsPickList()
    : window_(std::make_unique<frmPickItem>()), show_([](frmPickItem& w) { w.exec(); }) {}

clsPickList::~clsPickList() = default;

frmPickItem& clsPickList::Window() {
    if (!window_) mivo::Raise(ObjectVariableNotSet, "clsPickList");
    return *window_;
}

void clsPickList::Caption(const std::string& text) {
    Window().setWindowTitle(QString::fromStdString(text));
}

void clsPickList::Label(const std::string& text) {
    Window().lblPickList->setText(QString::fromStdString(text));
}

bool clsPickList::PickItem(const mivo::Array1<std::string>& vntData) {
    frmPickItem& w = Window();
    w.vntListContents(vntData);
    show_(w);
    const bool ok = w.mblnOK;
    if (ok) {
        chosenIndex_ = w.intChosen;
        chosenText_ = w.strChosen;
    }
    // An error raised before this point, such as the one for an array without element 1, leaves
    // the window in place, so the object can still be asked.
    window_.reset();
    return ok;
}
