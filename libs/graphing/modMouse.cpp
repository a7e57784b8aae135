/*
 * Keeps one non-owning pointer, shared by all callers, and forwards right clicks to it.
 */
#include "modMouse.h"

#include "clsContour.h"

namespace modMouse {

namespace {
clsContour*& Target() {
    static clsContour* target = nullptr;
    return target;
}
}  // namespace

void SetRightClickTarget(clsContour* target) {
    Target() = target;
}

clsContour* RightClickTarget() {
    return Target();
}

void ForgetRightClickTarget(const clsContour* target) {
    // Compared first, so an older object being destroyed does not remove a newer target.
    if (Target() == target) Target() = nullptr;
}

int32_t MouseCallback() {
    if (clsContour* t = Target()) t->MouseDown();
    return 0;
}

}  // namespace modMouse
