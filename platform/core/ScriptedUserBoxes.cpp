#include "ScriptedUserBoxes.h"

namespace mivo {

namespace {
template <typename T>
std::optional<T> Next(std::deque<std::optional<T>>& answers) {
    if (answers.empty()) return std::nullopt;
    std::optional<T> a = std::move(answers.front());
    answers.pop_front();
    return a;
}
}  // namespace

void ScriptedUserBoxes::AddTo(ServiceTable& t) {
    t.messageBox = this;
    t.inputBox = this;
    t.pickList = this;
    t.rangeDialog = this;
    t.editDialogs = this;
    t.textImport = this;
}

int16_t ScriptedUserBoxes::Show(const std::string& text, int32_t style, const std::string& title,
                                const std::string& helpFile, int32_t context) {
    messages.push_back({text, style, title, helpFile, context});
    if (!messageAnswers.empty()) {
        int16_t a = messageAnswers.front();
        messageAnswers.pop_front();
        return a;
    }
    switch (style & 0xF) {
        case vbOKCancel:
            return vbOK;
        case vbAbortRetryIgnore:
            return vbAbort;
        case vbYesNoCancel:
            return vbYes;
        case vbYesNo:
            return vbYes;
        case vbRetryCancel:
            return vbCancel;
        default:
            return vbOK;
    }
}

std::optional<std::string> ScriptedUserBoxes::Ask(const std::string& prompt,
                                                  const std::string& title,
                                                  const std::string& defaultText,
                                                  int32_t maxLength) {
    inputs.push_back({prompt, title, defaultText, maxLength});
    if (inputAnswers.empty()) return std::nullopt;
    auto a = inputAnswers.front();
    inputAnswers.pop_front();
    if (a && maxLength > 0) {
        // Characters, not bytes: a UTF-8 continuation byte starts none.
        int32_t n = 0;
        for (size_t i = 0; i < a->size(); ++i)
            if ((static_cast<unsigned char>((*a)[i]) & 0xC0) != 0x80 && n++ == maxLength) {
                a->resize(i);
                break;
            }
    }
    return a;
}

std::optional<std::string> ScriptedUserBoxes::PickItem(const std::string& caption,
                                                       const std::string& label,
                                                       const std::vector<std::string>& items) {
    picks.push_back({caption, label, items});
    if (pickAnswers.empty()) return std::nullopt;
    auto a = pickAnswers.front();
    pickAnswers.pop_front();
    return a;
}

std::optional<RangeAnswer> ScriptedUserBoxes::GetRange(const RangeRequest& r) {
    rangeRequests.push_back(r);
    if (rangeAnswers.empty()) return std::nullopt;
    auto a = rangeAnswers.front();
    rangeAnswers.pop_front();
    return a;
}

std::optional<NewDataSetAnswer> ScriptedUserBoxes::NewDataSet() {
    ++newDataSetAsked;
    return Next(newDataSetAnswers);
}

std::optional<std::vector<bool>> ScriptedUserBoxes::MultiPick(const MultiPickRequest& r) {
    multiPickRequests.push_back(r);
    return Next(multiPickAnswers);
}

std::optional<std::string> ScriptedUserBoxes::NumberFormat(const NumberFormatRequest& r) {
    numberFormatRequests.push_back(r);
    return Next(numberFormatAnswers);
}

std::optional<FontSpec> ScriptedUserBoxes::Font(const FontSpec& preset) {
    fontRequests.push_back(preset);
    return Next(fontAnswers);
}

std::optional<TextImportAnswer> ScriptedUserBoxes::Run(const TextImportRequest& r) {
    textImportRequests.push_back(r);
    std::optional<TextImportAnswer> a;
    if (!textImportAnswers.empty()) {
        a.swap(textImportAnswers.front());
        textImportAnswers.pop_front();
    }
    return a;
}

}  // namespace mivo
