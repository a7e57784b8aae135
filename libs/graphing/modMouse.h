#pragma once
// The library-wide right-click target: the contour object that ran Create
// last. A right click in any contour window reaches that object.
#include <cstdint>

class clsContour;

namespace modMouse {

void SetRightClickTarget(clsContour* target);
clsContour* RightClickTarget();

// Called by a contour object as it goes: a right click then reaches nobody.
void ForgetRightClickTarget(const clsContour* target);

// What a contour window calls on a right button press: MouseDown of the
// target, if there is one. Returns 0.
int32_t MouseCallback();

}  // namespace modMouse
