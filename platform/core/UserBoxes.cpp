/*
 * Supplies answers for dialogs when no user is there to give them, and the Services accessors
 * through which callers reach the dialogs. Each accessor passes the matching member of Current(),
 * together with its own fallback object, to Or and returns the resulting reference. The fallback
 * message box picks a button from the requested set; the other fallbacks return nullopt, which
 * their callers see as a cancelled dialog.
 */
#include "UserBoxes.h"

namespace mivo {

namespace {

// Headless defaults: nobody to ask, so every question gets its safe answer.
class HeadlessMessageBox final : public IMessageBox {
  public:
    int16_t Show(const std::string&, int32_t style, const std::string&, const std::string&,
                 int32_t) override {
        // Only the low four bits name the button set, so icon and Help bits must be masked off
        // first. For example vbYesNo + vbQuestion is 36, and 36 & 15 gives 4, which answers vbNo.
        switch (style & 0xF) {
            case vbOKCancel:
                return vbCancel;
            case vbAbortRetryIgnore:
                return vbAbort;
            case vbYesNoCancel:
                return vbCancel;
            case vbYesNo:
                return vbNo;
            case vbRetryCancel:
                return vbCancel;
            default:
                return vbOK;
        }
    }
};

class HeadlessInputBox final : public IInputBox {
  public:
    std::optional<std::string> Ask(const std::string&, const std::string&, const std::string&,
                                   int32_t) override {
        // A missing value means cancelled, which callers can tell apart from an empty text that
        // was entered.
        return std::nullopt;
    }
};

class CancelledPick final : public IPickList {
  public:
    std::optional<std::string> PickItem(const std::string&, const std::string&,
                                        const std::vector<std::string>&) override {
        return std::nullopt;
    }
};

class CancelledRange final : public IRangeDialog {
  public:
    std::optional<RangeAnswer> GetRange(const RangeRequest&) override { return std::nullopt; }
};

class CancelledEditDialogs final : public IEditDialogs {
  public:
    std::optional<NewDataSetAnswer> NewDataSet() override { return std::nullopt; }
    std::optional<std::vector<bool>> MultiPick(const MultiPickRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> NumberFormat(const NumberFormatRequest&) override {
        return std::nullopt;
    }
    std::optional<FontSpec> Font(const FontSpec&) override { return std::nullopt; }
};

class CancelledImport final : public ITextImportWizard {
  public:
    std::optional<TextImportAnswer> Run(const TextImportRequest&) override { return std::nullopt; }
};

}  // namespace

IMessageBox& Services::MessageBox() {
    // The static is built on the first call and lives until the program ends, so a returned
    // reference to it does not dangle.
    static HeadlessMessageBox fallback;
    return Or<IMessageBox>(Current().messageBox, fallback);
}
IInputBox& Services::InputBox() {
    static HeadlessInputBox fallback;
    return Or<IInputBox>(Current().inputBox, fallback);
}
IPickList& Services::PickList() {
    static CancelledPick fallback;
    return Or<IPickList>(Current().pickList, fallback);
}
IRangeDialog& Services::RangeDialog() {
    static CancelledRange fallback;
    return Or<IRangeDialog>(Current().rangeDialog, fallback);
}
IEditDialogs& Services::EditDialogs() {
    static CancelledEditDialogs fallback;
    return Or<IEditDialogs>(Current().editDialogs, fallback);
}
ITextImportWizard& Services::TextImport() {
    static CancelledImport fallback;
    return Or<ITextImportWizard>(Current().textImport, fallback);
}

}  // namespace mivo
