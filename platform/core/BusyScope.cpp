/*
 * Keeps one plain count of live scopes and tells a single listener after each change, once the
 * count already holds its new value.
 */
#include "BusyScope.h"

#include <utility>

namespace mivo {
namespace {

int32_t gDepth = 0;
std::function<void()> gListener;

void Changed() {
    if (gListener) gListener();
}

}  // namespace

BusyScope::BusyScope() {
    ++gDepth;
    Changed();
}

BusyScope::~BusyScope() {
    --gDepth;
    Changed();
}

int32_t BusyScope::Depth() {
    return gDepth;
}

void BusyScope::OnChange(std::function<void()> listener) {
    gListener = std::move(listener);
}

}  // namespace mivo
