#include "WindowPlacement.h"

#include <algorithm>
#include <cstdlib>

namespace mivo {

namespace {

// One axis: the start and length of a span kept inside [lo, hi), its length
// cut to the room but never below least.
void FitSpan(int32_t lo, int32_t hi, int32_t least, int32_t& start, int32_t& length) {
    const int32_t room = std::max(hi - lo, 0);
    length = std::max(std::min(length, room), least);
    start = std::clamp(start, lo, std::max(lo, hi - length));
}

ScreenRect FitIn(const ScreenRect& area, ScreenRect r, ScreenSize minimum) {
    FitSpan(area.left, area.Right(), minimum.width, r.left, r.width);
    FitSpan(area.top, area.Bottom(), minimum.height, r.top, r.height);
    return r;
}

}  // namespace

ScreenRect PlaceWindow(const ScreenRect& available, const std::optional<ScreenRect>& menuBar,
                       const ScreenRect& wanted, ScreenSize minimum) {
    const ScreenRect inside = FitIn(available, wanted, minimum);
    if (!menuBar || !inside.Intersects(*menuBar)) return inside;

    // The parts of the available area that leave the menu bar clear, in
    // the order tried: below it, right of it, left of it.
    const ScreenRect below{available.left, menuBar->Bottom(), available.width,
                           available.Bottom() - menuBar->Bottom()};
    const ScreenRect right{menuBar->Right(), available.top, available.Right() - menuBar->Right(),
                           available.height};
    const ScreenRect left{available.left, available.top, menuBar->left - available.left,
                          available.height};
    for (const ScreenRect& room : {below, right, left}) {
        if (room.width < minimum.width || room.height < minimum.height) continue;
        const ScreenRect r = FitIn(room, inside, minimum);
        if (room.Contains(r)) return r;
    }
    return inside;
}

ScreenRect CascadeWindow(const ScreenRect& wanted, int32_t left, int32_t top, int32_t step,
                         const std::vector<ScreenRect>& shown) {
    // A corner within half a step of a shown window's corner hides that
    // window's title bar.
    const auto taken = [&](int32_t x, int32_t y) {
        return std::any_of(shown.begin(), shown.end(), [&](const ScreenRect& r) {
            return std::abs(r.left - x) < step / 2 && std::abs(r.top - y) < step / 2;
        });
    };
    ScreenRect r = wanted;
    for (int32_t k = 0; k < kMaxCascadeSteps; ++k) {
        r.left = left + k * step;
        r.top = top + k * step;
        if (!taken(r.left, r.top)) return r;
    }
    r.left = left;
    r.top = top;
    return r;
}

}  // namespace mivo
