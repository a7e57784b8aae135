#pragma once
// While one lives, the errors that handlers would show in a box are only
// logged. A command that runs many evaluations (a fit, a bootstrap run, a
// contour grid) holds one, so that an error met in every evaluation does
// not open a box per evaluation: the command tells the user once, at its
// end, why it stopped. Held on the main thread; the boxes of worker threads
// reach it there, when their deferred calls are replayed.
#include <atomic>

class QuietErrors {
  public:
    QuietErrors() { ++depth_; }
    ~QuietErrors() { --depth_; }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

    static bool Active() { return depth_.load() > 0; }

  private:
    static inline std::atomic<int> depth_{0};
};
