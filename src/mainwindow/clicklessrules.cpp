/*
 * Turns plain numbers into scroll steps, screen modes and control positions. A pointer offset
 * gives a step and a tick interval, and the cycle counter then tells on which ticks to scroll. The
 * caller owns that counter; nothing is kept here between calls.
 */
#include "clicklessrules.h"

#include <cstdlib>

TClicklessZone ClicklessScrollZone(int offset, int speed)
{
    struct Row
    {
        int last; // the zone's last offset
        int fast; // step at speed 4
        int slow; // step at other speeds
        int every;
    };
    // From the left edge: no scroll, fast downwards, slower and slower down to a step every
    // 7th tick, the neutral middle, then the same upwards; beyond the image nothing.
    static constexpr Row rows[] = {
        { 1, 0, 0, 0 },
        { 12, kScrollToEnd, 30, 1 },
        { 27, 78, 18, 1 },
        { 32, 34, 12, 1 },
        { 37, 17, 9, 1 },
        { 42, 8, 6, 1 },
        { 47, 3, 3, 1 },
        { 52, 1, 1, 1 },
        { 57, 1, 1, 3 },
        { 62, 1, 1, 5 },
        { 68, 1, 1, 7 },
        { 84, 0, 0, 0 },
        { 90, -1, -1, 7 },
        { 95, -1, -1, 5 },
        { 100, -1, -1, 3 },
        { 105, -1, -1, 1 },
        { 110, -4, -4, 1 },
        { 115, -11, -8, 1 },
        { 120, -21, -12, 1 },
        { 125, -40, -16, 1 },
        { 134, -91, -24, 1 },
        { 150, -kScrollToEnd, -40, 1 },
    };
    // The first row that reaches the offset wins, so rows must stay in ascending order. Offset 20
    // takes the row ending at 27; a negative offset takes the first and scrolls nothing.
    for (const Row &r : rows)
        if (offset <= r.last)
            return r.every == 0 ? TClicklessZone {} : TClicklessZone { speed == 4 ? r.fast : r.slow, r.every };
    return {};
}

bool ClicklessCycleScrolls(int &cycle, int every)
{
    if (every <= 1)
        return true;
    // With every 3, cycle goes 1, 2, 3 and the third tick scrolls. A higher count left by a slower
    // zone scrolls at once.
    if (cycle < every) {
        ++cycle;
        return false;
    }
    cycle = 1;
    return true;
}

int NavSkidPadFactor(int pageAreaHeight, int span)
{
    if (span <= 0)
        span = 1;
    return span < pageAreaHeight ? pageAreaHeight / span : 1;
}

int NavSkidPadStep(int d, int factor, bool leftHeld, bool rightHeld)
{
    // Multiplying before dividing keeps small moves: d 2 with factor 4 gives 8 / 3 = 2. Left wins
    // when both buttons are held.
    if (leftHeld)
        return std::abs(d) * factor / 3;
    if (rightHeld)
        return -(std::abs(d) * factor / 3);
    return d * factor;
}

int BottomSkidPadStep(int d, int range, bool rightHeld)
{
    const int per = range == 2 ? 5 : (range == 3 ? 3 : (range == 4 ? 1 : 0));
    const int step = std::abs(d) * per;
    return rightHeld ? -step : step;
}

TCleanScreenStep NextCleanScreenState(int mode, bool bottomBarOn)
{
    TCleanScreenStep s;
    // Repeated steps settle into mode 3 with the bar, then 2 and 1 without it. The switch is
    // relative, so bottomBarOn must be the bar's present state.
    s.toggleBar = bottomBarOn ? (mode == 2 || mode == 3) : mode == 1;
    s.mode = NextControlPanelMode(mode, false);
    return s;
}

int NextControlPanelMode(int mode, bool downButton)
{
    if (downButton)
        return mode == 1 ? 2 : (mode == 2 ? 3 : 1);
    return mode == 1 ? 3 : (mode == 3 ? 2 : 1);
}

TBottomBarPlaces BottomBarPlaces(int barWidth, const std::vector<int> &rightWidths)
{
    TBottomBarPlaces places;
    places.scrollerLeft = (barWidth - kClicklessScrollerWidth) / 2;
    places.rightLefts.resize(rightWidths.size());
    int right = barWidth - 4;
    // Runs from the last control to the first, since each place depends on its right neighbour.
    // Bar 500 with widths 20 and 30 gives lefts 444 and 466.
    for (std::size_t i = rightWidths.size(); i-- > 0;) {
        places.rightLefts[i] = right - rightWidths[i];
        right = places.rightLefts[i] - 2;
    }
    return places;
}
