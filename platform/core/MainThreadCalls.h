#pragma once
// What a worker thread leaves to the main thread. Code that may run on a
// worker (a bootstrap refit) and would show a message box or write the
// error log hands that step to OnMainThread: on a thread that holds a
// DeferScope the step is recorded, and the main thread replays the records
// in order when it takes the worker's result; anywhere else it runs at once.
#include <functional>
#include <vector>

namespace mivo {

class DeferredCalls {
  public:
    // Runs the recorded steps in the order recorded, then forgets them.
    void Replay();
    bool Empty() const { return calls_.empty(); }

  private:
    friend void OnMainThread(std::function<void()> step);
    std::vector<std::function<void()>> calls_;
};

// While alive, OnMainThread on this thread records into calls.
class DeferScope {
  public:
    explicit DeferScope(DeferredCalls& calls);
    ~DeferScope();
    DeferScope(const DeferScope&) = delete;
    DeferScope& operator=(const DeferScope&) = delete;

  private:
    DeferredCalls* previous_;
};

void OnMainThread(std::function<void()> step);

}  // namespace mivo
