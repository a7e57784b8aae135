/*
 * Wraps one window that is created on first use and kept for the life of the object. Captions,
 * rows and flags are written straight into it, MultiPick shows it, and the caller then reads the
 * flags back from the same model.
 */
#include "clsMultiPickList.h"

#include <QLabel>

#include "AppError.h"
#include "TwoListPanel.h"
#include "frmMultiPickItem.h"

clsMultiPickList::clsMultiPickList() : show_([](frmMultiPickItem& w) { w.exec(); }) {}

clsMultiPickList::~clsMultiPickList() = default;

frmMultiPickItem& clsMultiPickList::Window() {
    if (!window_) window_ = std::make_unique<frmMultiPickItem>();
    return *window_;
}

// Turns a row number from 1 to Count into a table index from 0. The window test comes first so
// that a missing window raises the error instead of being dereferenced.
int32_t clsMultiPickList::Index(int16_t iIndex) const {
    if (!window_ || iIndex < 1 || iIndex > window_->model.Count())
        mivo::Raise(mivo::rt::SubscriptOutOfRange, "clsMultiPickList");
    return iIndex - 1;
}

void clsMultiPickList::Caption(const std::string& text) {
    Window().setWindowTitle(QString::fromStdString(text));
}
void clsMultiPickList::UnPickedLabel(const std::string& text) {
    Window().lists->lblUnSelected->setText(QString::fromStdString(text));
}
void clsMultiPickList::PickedLabel(const std::string& text) {
    Window().lists->lblSelected->setText(QString::fromStdString(text));
}
void clsMultiPickList::Label(const std::string& text) {
    Window().Label1->setText(QString::fromStdString(text));
}

void clsMultiPickList::iNumRows(int16_t n) {
    // Wipes earlier texts and flags, so it must come before the rows are filled.
    Window().model.Reset(n);
}

bool clsMultiPickList::bMasterFlag(int16_t iIndex) const {
    return window_->model.Flag(Index(iIndex));
}
void clsMultiPickList::bMasterFlag(int16_t iIndex, bool v) {
    const int32_t i = Index(iIndex);
    window_->model.Flag(i, v);
}
const std::string& clsMultiPickList::vMasterData(int16_t iIndex) const {
    return window_->model.Item(Index(iIndex));
}
void clsMultiPickList::vMasterData(int16_t iIndex, const std::string& v) {
    const int32_t i = Index(iIndex);
    window_->model.Item(i, v);
}

bool clsMultiPickList::MultiPick() {
    frmMultiPickItem& w = Window();
    w.RefreshListBoxes();
    // The window is reused, so an OK from an earlier showing must be cleared.
    w.bOK = false;
    show_(w);
    w.hide();
    return w.bOK;
}
