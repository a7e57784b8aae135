/*
 * Plays the user at boxes, lists and dialogs: a call is recorded first, then answered from the
 * queue of its own kind. Because the queues are separate, the order of answers matters only within
 * one kind. Message boxes differ when their queue is empty, as the answer then follows from the
 * buttons in the style and not from Cancel. Typed text is the one answer that may be altered on
 * its way out.
 */
#include "ScriptedUserBoxes.h"

#include "ScriptedQueue.h"

namespace mivo {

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
    // A queued answer is returned as it is, even if the style shows no such button.
    if (!messageAnswers.empty()) {
        int16_t a = messageAnswers.front();
        messageAnswers.pop_front();
        return a;
    }
    // The low four bits of style select the button set, and the icon and other bits above them are
    // masked off. Style 36 is vbYesNo (4) plus the question icon (32); 36 & 0xF is 4, so the
    // answer is vbYes. Retry/Cancel is the set answered with its second button.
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
    std::optional<std::string> a = NextAnswer(inputAnswers);
    // A cancelled box has no text to cut, and a maxLength of zero or less means no limit.
    if (a && maxLength > 0) {
        // Characters, not bytes: a UTF-8 continuation byte starts none.
        int32_t n = 0;
        // n counts the characters begun so far, and the cut falls where one too many would begin,
        // so no character is split. With a limit of 2, "aéb" holds a at byte 0, é at bytes 1 and 2
        // and b at byte 3; at b, n is already 2, and resize(3) leaves "aé".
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
    return NextAnswer(pickAnswers);
}

std::optional<RangeAnswer> ScriptedUserBoxes::GetRange(const RangeRequest& r) {
    rangeRequests.push_back(r);
    return NextAnswer(rangeAnswers);
}

std::optional<NewDataSetAnswer> ScriptedUserBoxes::NewDataSet() {
    // This dialog takes no request, so a count is all there is to record.
    ++newDataSetAsked;
    return NextAnswer(newDataSetAnswers);
}

std::optional<std::vector<bool>> ScriptedUserBoxes::MultiPick(const MultiPickRequest& r) {
    multiPickRequests.push_back(r);
    return NextAnswer(multiPickAnswers);
}

std::optional<std::string> ScriptedUserBoxes::NumberFormat(const NumberFormatRequest& r) {
    numberFormatRequests.push_back(r);
    return NextAnswer(numberFormatAnswers);
}

std::optional<FontSpec> ScriptedUserBoxes::Font(const FontSpec& preset) {
    fontRequests.push_back(preset);
    return NextAnswer(fontAnswers);
}

std::optional<TextImportAnswer> ScriptedUserBoxes::Run(const TextImportRequest& r) {
    textImportRequests.push_back(r);
    return NextAnswer(textImportAnswers);
}

}  // namespace mivo
