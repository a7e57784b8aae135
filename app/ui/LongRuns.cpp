/*
 * Wraps each progress window in an object that raises a shared count when made and lowers it when
 * destroyed, telling the one listener both times. The count thus follows the windows' lifetimes,
 * even when an exception ends the loop.
 */
#include "LongRuns.h"

#include <string>
#include <utility>

namespace {

int32_t gActive = 0;
std::function<void()> gListener;

void Changed() {
    if (gListener) gListener();
}

class TrackedProgress final : public mivo::IProgress {
  public:
    explicit TrackedProgress(std::unique_ptr<mivo::IProgress> inner) : inner_(std::move(inner)) {
        ++gActive;
        Changed();
    }
    ~TrackedProgress() override {
        // The real window goes before the count drops, so a listener that sees 0 does not find it
        // still open.
        inner_.reset();
        --gActive;
        Changed();
    }
    TrackedProgress(const TrackedProgress&) = delete;
    TrackedProgress& operator=(const TrackedProgress&) = delete;

    void Caption(const std::string& text) override { inner_->Caption(text); }
    void Max(int16_t max) override { inner_->Max(max); }
    void Value(int16_t v) override { inner_->Value(v); }
    bool CancelPressed() override { return inner_->CancelPressed(); }

  private:
    std::unique_ptr<mivo::IProgress> inner_;
};

}  // namespace

std::unique_ptr<mivo::IProgress> TrackedProgressFactory::NewProgress() {
    return std::make_unique<TrackedProgress>(inner_.NewProgress());
}

namespace LongRuns {

int32_t Active() {
    return gActive;
}

void OnChange(std::function<void()> listener) {
    gListener = std::move(listener);
}

}  // namespace LongRuns
