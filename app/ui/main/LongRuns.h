#pragma once
// Knows while a long computation runs: every long loop holds a progress
// window from its start to its end, and each counted progress window holds a
// mivo::BusyScope, the one program-wide busy flag that long fit-manager
// operations hold too. The main window refuses to close, open or replace the
// data set while it is held.
#include <cstdint>
#include <functional>
#include <memory>

#include "GraphSeams.h"

// Hands out the progress windows of another factory, counted.
class TrackedProgressFactory final : public mivo::IProgressFactory {
  public:
    explicit TrackedProgressFactory(mivo::IProgressFactory& inner) : inner_(inner) {}
    std::unique_ptr<mivo::IProgress> NewProgress() override;

  private:
    mivo::IProgressFactory& inner_;
};

namespace LongRuns {

// The number of busy scopes alive (counted progress windows among them).
int32_t Active();

// Called whenever the count changes; one listener, the main window.
void OnChange(std::function<void()> listener);

}  // namespace LongRuns
