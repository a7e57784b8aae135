#pragma once
// Message boxes and input boxes on Qt for the core's seams.
#include <QWidget>

#include "UserBoxes.h"

namespace mivo {

class QtMessageBox final : public IMessageBox {
  public:
    int16_t Show(const std::string& text, int32_t style, const std::string& title,
                 const std::string& helpFile, int32_t context) override;
};

class QtInputBox final : public IInputBox {
  public:
    std::optional<std::string> Ask(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText, int32_t maxLength) override;
};

}  // namespace mivo
