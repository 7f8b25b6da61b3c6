#pragma once

#include <vector>

// The arithmetic of the clickless scroller, the two skid pads and the screen-mode cycle, on
// plain values.

// What the clickless scroller does with the pointer `offset` pixels from its image's left edge:
// `step` pixels per scroll (positive down, negative up; kScrollToEnd and -kScrollToEnd carry the
// page to its end or its top), on every `every`-th tick (0: never, 1: every tick).
struct TClicklessZone
{
    int step = 0;
    int every = 0;
};
constexpr int kScrollToEnd = 100000000;
// The scroller's image is as wide as its zones reach: offsets 0 to 150, so that every zone, from
// the fastest downwards at the left edge to the fastest upwards at the right, lies under it.
constexpr int kClicklessScrollerWidth = 151;
// `speed` 4 is "slow to very fast"; any other value the slower table.
TClicklessZone ClicklessScrollZone(int offset, int speed);

// Advances the slow zones' cycle: TRUE when this tick scrolls. Below the zone's limit the cycle
// counts up and the tick does not scroll; at the limit it starts again at 1 and scrolls.
bool ClicklessCycleScrolls(int &cycle, int every);

// The navigator pad's skid pad: the page moves `factor` pixels per pixel the pointer moves; the
// factor is the page area's height over the pad's span (1 when the area is not taller).
int NavSkidPadFactor(int pageAreaHeight, int span);
// The scroll for a move of `d` pixels (down positive): with no button d x factor; with the left
// button a third of |d| x factor downwards, with the right button as much upwards.
int NavSkidPadStep(int d, int factor, bool leftHeld, bool rightHeld);
// The bottom skid pad: |d| pixels of pointer move scroll 5, 3 or 1 pixels each for the range 2
// (large), 3 (medium) or 4 (small), up with the right button held; nothing for another range.
int BottomSkidPadStep(int d, int range, bool rightHeld);

// The clean-screen command (F11) from control-panel mode `mode` with the bottom bar on or off:
// whether the bar is switched first and the mode that follows.
struct TCleanScreenStep
{
    bool toggleBar = false;
    int mode = 1;
};
TCleanScreenStep NextCleanScreenState(int mode, bool bottomBarOn);
// The screen-mode buttons: the down button goes 1, 2, 3, 1; anything else 1, 3, 2, 1.
int NextControlPanelMode(int mode, bool downButton);

// The bottom control bar's places that follow its width: the scroller's image is centred in the
// bar, and the controls right of it are anchored to the bar's right end, packed from there in the
// order given (`rightWidths`, left to right, 2 pixels apart, 4 pixels from the end). The controls
// at the bar's left (media buttons, volume, skid pad) keep their places. A narrowing bar thus
// brings the right-hand controls towards the scroller, and the room rules hide those that run
// into it.
struct TBottomBarPlaces
{
    int scrollerLeft = 0;
    std::vector<int> rightLefts; // the lefts of the right-hand controls, in the order given
};
TBottomBarPlaces BottomBarPlaces(int barWidth, const std::vector<int> &rightWidths);
