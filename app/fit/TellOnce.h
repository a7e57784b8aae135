#pragma once
// Notes whether the user was told something (a message box with an OK
// button alone) while it lives, so a command whose failure was already told
// where it happened does not tell it a second time. Questions do not count.
#include "UserBoxes.h"

class TellOnce final : public mivo::IMessageBox {
  public:
    TellOnce();
    ~TellOnce() override;
    TellOnce(const TellOnce&) = delete;
    TellOnce& operator=(const TellOnce&) = delete;

    bool Told() const { return told_; }

    int16_t Show(const std::string& text, int32_t style, const std::string& title,
                 const std::string& helpFile, int32_t context) override;

  private:
    mivo::IMessageBox& inner_;
    mivo::IMessageBox* previous_;
    bool told_ = false;
};
