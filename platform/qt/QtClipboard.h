#pragma once
// The system clipboard's plain text for the core's seam.
#include "SystemServices.h"

namespace mivo {

class QtClipboard final : public IClipboard {
  public:
    std::string Text() override;
    void Text(const std::string& text) override;
    void Clear() override;
};

}  // namespace mivo
