/*
 * Wraps the progress windows of another factory so that each one holds a busy scope for as long as
 * it lives; calls pass straight through to the inner window.
 */
#include "LongRuns.h"

#include <string>
#include <utility>

#include "BusyScope.h"

namespace {

class TrackedProgress final : public mivo::IProgress {
  public:
    explicit TrackedProgress(std::unique_ptr<mivo::IProgress> inner) : inner_(std::move(inner)) {}
    // The inner window is destroyed here while busy_ is still held, so the count drops after it
    // has gone.
    ~TrackedProgress() override { inner_.reset(); }
    TrackedProgress(const TrackedProgress&) = delete;
    TrackedProgress& operator=(const TrackedProgress&) = delete;

    void Caption(const std::string& text) override { inner_->Caption(text); }
    void Max(int16_t max) override { inner_->Max(max); }
    void Value(int16_t v) override { inner_->Value(v); }
    bool CancelPressed() override { return inner_->CancelPressed(); }

  private:
    // Declared first so that it ends after the inner window is gone.
    mivo::BusyScope busy_;
    std::unique_ptr<mivo::IProgress> inner_;
};

}  // namespace

std::unique_ptr<mivo::IProgress> TrackedProgressFactory::NewProgress() {
    // The inner window is made first, so a throw there leaves the busy count unchanged.
    return std::make_unique<TrackedProgress>(inner_.NewProgress());
}

namespace LongRuns {

int32_t Active() {
    return mivo::BusyScope::Depth();
}

void OnChange(std::function<void()> listener) {
    mivo::BusyScope::OnChange(std::move(listener));
}

}  // namespace LongRuns
