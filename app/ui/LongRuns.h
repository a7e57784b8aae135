#pragma once
// Knows while a long computation runs: every long loop holds a progress
// window from its start to its end, so the program counts the progress
// windows alive. The main window refuses to close, open or replace the data
// set while the count is above 0.
#include <cstdint>
#include <functional>
#include <memory>

#include "Seams.h"

// Hands out the progress windows of another factory, counted.
class TrackedProgressFactory final : public mivo::IProgressFactory {
  public:
    explicit TrackedProgressFactory(mivo::IProgressFactory& inner) : inner_(inner) {}
    std::unique_ptr<mivo::IProgress> NewProgress() override;

  private:
    mivo::IProgressFactory& inner_;
};

namespace LongRuns {

// The number of counted progress windows alive.
int32_t Active();

// Called whenever the count changes; one listener, the main window.
void OnChange(std::function<void()> listener);

}  // namespace LongRuns
