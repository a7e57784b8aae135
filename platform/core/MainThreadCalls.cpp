#include "MainThreadCalls.h"

#include <utility>

namespace mivo {

namespace {
thread_local DeferredCalls* tDeferred = nullptr;
}  // namespace

void DeferredCalls::Replay() {
    // A step may itself defer nothing (the main thread holds no scope), but
    // take the list first so that one step's failure cannot replay twice.
    std::vector<std::function<void()>> calls = std::move(calls_);
    calls_.clear();
    for (std::function<void()>& step : calls) step();
}

DeferScope::DeferScope(DeferredCalls& calls) : previous_(tDeferred) {
    tDeferred = &calls;
}

DeferScope::~DeferScope() {
    tDeferred = previous_;
}

void OnMainThread(std::function<void()> step) {
    if (tDeferred) {
        tDeferred->calls_.push_back(std::move(step));
        return;
    }
    step();
}

}  // namespace mivo
