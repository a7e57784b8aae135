/*
 * Takes the message-box slot of the service table for its lifetime and forwards each box to the
 * one displaced, so nested instances must end in reverse order.
 */
#include "TellOnce.h"

TellOnce::TellOnce()
    : inner_(mivo::Services::MessageBox()), previous_(mivo::Services::Current().messageBox) {
    mivo::ServiceTable t = mivo::Services::Current();
    t.messageBox = this;
    mivo::Services::Install(t);
}

TellOnce::~TellOnce() {
    // Starts from the current table, so other services installed meanwhile are kept.
    mivo::ServiceTable t = mivo::Services::Current();
    t.messageBox = previous_;
    mivo::Services::Install(t);
}

int16_t TellOnce::Show(const std::string& text, int32_t style, const std::string& title,
                       const std::string& helpFile, int32_t context) {
    if ((style & 0xF) == mivo::vbOKOnly) told_ = true;
    return inner_.Show(text, style, title, helpFile, context);
}
