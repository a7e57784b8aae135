/*
 * Asks the user the questions of data-set editing, each in a modal dialog, and returns the answer,
 * or nullopt when the dialog was not confirmed. Dialogs are built anew for each call, so what a
 * caller wants preset has to come in the request.
 */
#include "QtEditDialogs.h"

#include <QFontDialog>
#include <algorithm>

#include "Convert.h"
#include "FontFamily.h"
#include "clsMultiPickList.h"
#include "frmNewFile.h"
#include "frmNumberFormat.h"

namespace {
constexpr float kMinFontPoints = 1.0f;
constexpr float kMaxFontPoints = 20.0f;
}  // namespace

std::optional<mivo::NewDataSetAnswer> QtEditDialogs::NewDataSet() {
    frmNewFile dialog(parent_);
    dialog.exec();
    if (!dialog.OK) return std::nullopt;
    return dialog.form.Answer();
}

std::optional<std::vector<bool>> QtEditDialogs::MultiPick(const mivo::MultiPickRequest& r) {
    clsMultiPickList list;
    list.Caption(r.caption);
    list.PickedLabel(r.pickedLabel);
    list.UnPickedLabel(r.unpickedLabel);
    list.Label(r.label);
    const int16_t n = mivo::CInt(static_cast<double>(r.items.size()));
    list.iNumRows(n);
    for (int16_t i = 1; i <= n; ++i) {
        list.vMasterData(i, r.items.at(static_cast<size_t>(i - 1)));
        // Rows count from 1 and the vectors from 0. A flag list shorter than the items leaves the
        // rest unpicked: three items with one flag start with rows 2 and 3 false.
        list.bMasterFlag(i, i - 1 < static_cast<int16_t>(r.flags.size()) &&
                                r.flags.at(static_cast<size_t>(i - 1)));
    }
    if (!list.MultiPick()) return std::nullopt;
    std::vector<bool> flags;
    for (int16_t i = 1; i <= n; ++i) flags.push_back(list.bMasterFlag(i));
    return flags;
}

std::optional<std::string> QtEditDialogs::NumberFormat(const mivo::NumberFormatRequest& r) {
    frmNumberFormat dialog(r.decPlaces, r.tFormat, r.sample, parent_);
    dialog.exec();
    if (!dialog.OK) return std::nullopt;
    return dialog.form.NumFormat();
}

std::optional<mivo::FontSpec> QtEditDialogs::Font(const mivo::FontSpec& preset) {
    QFont font(mivo::FontFamilyOrSans(QString::fromStdString(preset.name)));
    font.setPointSizeF(std::clamp(preset.size, kMinFontPoints, kMaxFontPoints));
    font.setBold(preset.bold);
    font.setItalic(preset.italic);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent_);
    if (!ok) return std::nullopt;
    // The dialog offers sizes beyond the limits, so the choice is clamped as the preset was: 36
    // points comes back as 20. A font sized in pixels reports -1 and comes back as 1.
    return mivo::FontSpec{
        chosen.family().toStdString(),
        std::clamp(static_cast<float>(chosen.pointSizeF()), kMinFontPoints, kMaxFontPoints),
        chosen.bold(), chosen.italic()};
}
