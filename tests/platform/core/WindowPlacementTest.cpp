/*
 * Checks where windows are placed, on plain rectangles and without opening any window. PlaceWindow
 * moves a wanted rectangle into the screen and clear of an optional menu bar, and cuts its size
 * when moving is not enough. CascadeWindow picks the first free corner along a diagonal.
 * Rectangles are given as left, top, width and height, so right and bottom edges have to be added
 * up when following a case.
 */
#include <gtest/gtest.h>

#include "WindowPlacement.h"

using mivo::PlaceWindow;
using mivo::ScreenRect;
using mivo::ScreenSize;

namespace {

// A 1400 x 900 screen with a 30-pixel panel at the bottom; the main window
// at (100, 50) with its menu bar 900 wide and 25 high under a 30-pixel
// caption.
const ScreenRect kScreen{0, 0, 1400, 870};
// Covers x from 100 to 1000 and y from 80 to 105; 105 is therefore the first clear row below it.
const ScreenRect kMenuBar{100, 80, 900, 25};

struct Case {
    const char* what;
    ScreenRect wanted;
    ScreenSize minimum;
    ScreenRect placed;
};

}  // namespace

TEST(WindowPlacementTest, EveryWindowOpensInsideTheScreenAndClearOfTheMenuBar) {
    // Moving comes before cutting, and the minimum decides how far cutting may go. Below the menu
    // bar there are 870 - 105 = 765 pixels: a minimum height of 200 allows the cut to 765, but one
    // of 800 does not, so that window goes to the right of the bar, at 1000, and up to 870 - 850 =
    // 20. A minimum width of 1300 fits on neither side, so only the screen limits that window.
    const Case cases[] = {
        {"a window that fits keeps its place", {300, 200, 400, 300}, {}, {300, 200, 400, 300}},
        {"past the bottom moves up", {300, 536, 300, 379}, {}, {300, 491, 300, 379}},
        {"past the right moves left", {1200, 300, 480, 360}, {}, {920, 300, 480, 360}},
        {"above the top moves down", {300, -40, 300, 200}, {}, {300, 105, 300, 200}},
        {"over the menu bar goes below it", {2, 40, 480, 360}, {}, {2, 105, 480, 360}},
        {"touching the menu bar's bottom edge is clear",
         {300, 105, 200, 100},
         {},
         {300, 105, 200, 100}},
        {"taller than the room below the menu bar is cut to it",
         {300, 100, 400, 1000},
         {100, 200},
         {300, 105, 400, 765}},
        {"wider than the screen is cut to it",
         {-50, 200, 1600, 300},
         {200, 100},
         {0, 200, 1400, 300}},
        {"too tall for below the menu bar goes beside it",
         {300, 60, 300, 850},
         {200, 800},
         {1000, 20, 300, 850}},
        {"too large for every room keeps to the screen",
         {300, 60, 1300, 850},
         {1300, 800},
         {100, 20, 1300, 850}},
        {"larger than the screen even at its minimum starts at its corner",
         {100, 100, 1500, 1000},
         {1500, 1000},
         {0, 0, 1500, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenRect r = PlaceWindow(kScreen, kMenuBar, c.wanted, c.minimum);
        EXPECT_EQ(r.left, c.placed.left);
        EXPECT_EQ(r.top, c.placed.top);
        EXPECT_EQ(r.width, c.placed.width);
        EXPECT_EQ(r.height, c.placed.height);
    }
}

TEST(WindowPlacementTest, WithoutAMenuBarOnlyTheScreenCounts) {
    // The main window itself, and any window before it is shown.
    const ScreenRect r = PlaceWindow({0, 0, 1024, 738}, std::nullopt, {2, 40, 900, 760}, {});
    // The height is cut from 760 to 738, which leaves 0 as the only possible top. Left stays at 2
    // because 2 + 900 is within 1024.
    EXPECT_EQ(r, (ScreenRect{2, 0, 900, 738}));
}

TEST(WindowPlacementTest, AScreenThatDoesNotStartAtTheOriginIsHonoured) {
    // A second screen to the right, with a panel on its left edge.
    const ScreenRect second{1448, 0, 976, 768};
    const ScreenRect r = PlaceWindow(second, std::nullopt, {1300, 500, 400, 400}, {});
    // Left is raised to the screen's own edge, 1448, not to 0; top becomes 768 - 400 = 368.
    EXPECT_EQ(r, (ScreenRect{1448, 368, 400, 400}));
}

TEST(WindowPlacementTest, ModelessWindowsCascadeSoThatEachTitleBarStaysInSight) {
    using mivo::CascadeWindow;
    const ScreenRect graph{0, 0, 480, 360};
    struct Row {
        const char* what;
        std::vector<ScreenRect> shown;
        int32_t left, top;
    };
    const Row rows[] = {
        {"nothing shown: the first corner", {}, 130, 135},
        {"the first corner held: one step on", {{130, 135, 300, 200}}, 160, 165},
        {"a corner a few pixels off still counts as held", {{134, 131, 300, 200}}, 160, 165},
        {"two held: two steps on", {{130, 135, 300, 200}, {160, 165, 480, 360}}, 190, 195},
        {"a window elsewhere leaves the first corner free", {{700, 400, 300, 200}}, 130, 135},
    };
    for (const Row& row : rows) {
        // Only corners are compared: the window chosen at (160, 165) overlaps the one shown at
        // (130, 135), and that is accepted.
        const ScreenRect r = CascadeWindow(graph, 130, 135, 30, row.shown);
        EXPECT_EQ(r, (ScreenRect{row.left, row.top, 480, 360})) << row.what;
    }
    // Holds the corners of steps 0 to kMaxCascadeSteps - 1, so the search has to give up and
    // return the first corner instead of going on.
    std::vector<ScreenRect> full;
    for (int32_t k = 0; k < mivo::kMaxCascadeSteps; ++k)
        full.push_back({130 + 30 * k, 135 + 30 * k, 480, 360});
    EXPECT_EQ(CascadeWindow(graph, 130, 135, 30, full), (ScreenRect{130, 135, 480, 360}))
        << "every corner held: the cascade starts again";
}
