#pragma once
// The scripted user's boxes and lists: answers come from queues, every box
// and dialog shown is recorded. Part of ScriptedServices, which installs it.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "UserBoxes.h"

namespace mivo {

class ScriptedUserBoxes : public IMessageBox,
                          public IInputBox,
                          public IPickList,
                          public IRangeDialog,
                          public IEditDialogs,
                          public ITextImportWizard {
  public:
    struct Shown {
        std::string text;
        int32_t style;
        std::string title;
        std::string helpFile;
        int32_t context;
    };
    // Message boxes: answers queued in order; with none queued the box gets
    // its default button (as the headless box).
    std::deque<int16_t> messageAnswers;
    std::vector<Shown> messages;

    struct Asked {
        std::string prompt, title, defaultText;
        int32_t maxLength = 0;
    };
    // None queued: cancelled. An answer is cut to the box's limit, as typing stops there.
    std::deque<std::optional<std::string>> inputAnswers;
    std::vector<Asked> inputs;

    // Pick lists: answers queued (nullopt: Cancel); none queued means Cancel.
    struct Picked {
        std::string caption, label;
        std::vector<std::string> items;
    };
    std::deque<std::optional<std::string>> pickAnswers;
    std::vector<Picked> picks;

    // Range dialog: answers queued; none queued means Cancel.
    std::deque<std::optional<RangeAnswer>> rangeAnswers;
    std::vector<RangeRequest> rangeRequests;

    // Edit dialogs: answers queued per dialog; none queued means Cancel.
    std::deque<std::optional<NewDataSetAnswer>> newDataSetAnswers;
    int newDataSetAsked = 0;
    std::deque<std::optional<std::vector<bool>>> multiPickAnswers;
    std::vector<MultiPickRequest> multiPickRequests;
    std::deque<std::optional<std::string>> numberFormatAnswers;
    std::vector<NumberFormatRequest> numberFormatRequests;
    std::deque<std::optional<FontSpec>> fontAnswers;
    std::vector<FontSpec> fontRequests;

    // Text-import wizard: answers queued; none queued means Cancel.
    std::deque<std::optional<TextImportAnswer>> textImportAnswers;
    std::vector<TextImportRequest> textImportRequests;

    // IMessageBox
    int16_t Show(const std::string& text, int32_t style, const std::string& title,
                 const std::string& helpFile, int32_t context) override;
    // IInputBox
    std::optional<std::string> Ask(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText, int32_t maxLength) override;
    // IPickList
    std::optional<std::string> PickItem(const std::string& caption, const std::string& label,
                                        const std::vector<std::string>& items) override;
    // IRangeDialog
    std::optional<RangeAnswer> GetRange(const RangeRequest& r) override;
    // IEditDialogs
    std::optional<NewDataSetAnswer> NewDataSet() override;
    std::optional<std::vector<bool>> MultiPick(const MultiPickRequest& r) override;
    std::optional<std::string> NumberFormat(const NumberFormatRequest& r) override;
    std::optional<FontSpec> Font(const FontSpec& preset) override;
    // ITextImportWizard
    std::optional<TextImportAnswer> Run(const TextImportRequest& r) override;

  protected:
    ScriptedUserBoxes() = default;
    // Puts every seam of this family into t.
    void AddTo(ServiceTable& t);
};

}  // namespace mivo
