#pragma once
// Lets pending window events run while a computation holds the thread.
#include "SystemServices.h"

namespace mivo {

class QtEventPump final : public IEventPump {
  public:
    void DoEvents() override;
};

}  // namespace mivo
