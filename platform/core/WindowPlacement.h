#pragma once
// Where a top-level window opens. Plain rectangles in screen pixels, so the
// rule is tested by a table without a window system.
#include <cstdint>
#include <optional>
#include <vector>

namespace mivo {

struct ScreenRect {
    int32_t left = 0, top = 0, width = 0, height = 0;

    int32_t Right() const { return left + width; }  // one past the last column
    int32_t Bottom() const { return top + height; }
    bool Contains(const ScreenRect& r) const {
        return r.left >= left && r.top >= top && r.Right() <= Right() && r.Bottom() <= Bottom();
    }
    bool Intersects(const ScreenRect& r) const {
        return r.left < Right() && left < r.Right() && r.top < Bottom() && top < r.Bottom();
    }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct ScreenSize {
    int32_t width = 0, height = 0;
};

// The rectangle a window of the wanted rectangle opens in: wholly inside
// the available area and clear of the main window's menu bar. A wanted
// rectangle that already does both is kept; one that runs past an edge is
// moved in, and made smaller (never below minimum) only when it is larger
// than the room. A window that would cover the menu bar goes below it, or
// beside it when there is no room below; only a window too large for
// either keeps to the available area over the menu bar.
ScreenRect PlaceWindow(const ScreenRect& available, const std::optional<ScreenRect>& menuBar,
                       const ScreenRect& wanted, ScreenSize minimum);

// Where a modeless window that nobody placed opens: the first corner of a
// cascade that runs down and right from (left, top) in steps of step pixels
// and that no shown window already holds, so every window's title bar stays
// in sight. After kMaxCascadeSteps taken corners the cascade starts again.
constexpr int32_t kMaxCascadeSteps = 10;
ScreenRect CascadeWindow(const ScreenRect& wanted, int32_t left, int32_t top, int32_t step,
                         const std::vector<ScreenRect>& shown);

}  // namespace mivo
