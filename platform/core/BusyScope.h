#pragma once
// One program-wide "a long operation is under way" flag. A long fit, a
// bootstrap run, a projection, a log or reload, and a File command between
// its steps each hold a BusyScope for their whole length; while any is held,
// commands that would release or replace the data set, the fit manager or
// the model are refused (or deferred) by whoever offers them.
#include <cstdint>
#include <functional>

namespace mivo {

class BusyScope {
  public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    // True while at least one scope is alive.
    static bool Held() { return Depth() > 0; }
    static int32_t Depth();
    // Called whenever the depth changes; one listener (the main window).
    static void OnChange(std::function<void()> listener);
};

}  // namespace mivo
