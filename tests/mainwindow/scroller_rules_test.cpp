// The clickless scroller's zones and slow-zone cycle, the two skid pads, the screen-mode cycle and
// the navigator pad's corner, placing and cross, on plain values.
#include "mainwindow/clicklessrules.h"
#include "mainwindow/navigatorpadrules.h"

#include <gtest/gtest.h>

// Feeds tables of plain values to the rule functions and compares the results, so no window or
// timer is needed. Each table row holds the inputs and the expected outputs, and the loop prints
// the inputs when a row fails. The rules build on one another: the zone under the pointer gives a
// step and a tick interval, the cycle turns that interval into single scrolls, and the image width
// must match the outermost zone. For the navigator pad, a position becomes a corner with two
// distances, which must lead back to the same position.
TEST(ClicklessScrollZones, EachZoneBoundaryGivesItsStepAndRateAtBothSpeeds)
{
    struct Row
    {
        int offset;
        int fastStep;
        int slowStep;
        // Ticks per scroll, the same at both speeds; 0 means that the offset does not scroll at
        // all.
        int every;
    };
    // The offsets sit mostly on both sides of a change: 12 still runs to the end while 13 steps
    // 78, and 68 still scrolls while 69 rests. From 69 to 84 lies the still band between the two
    // directions, where positive steps turn negative. The slower speed shrinks the step only:
    // offset 116 gives -21 at speed 4 and -12 at speed 2, both on every tick.
    const Row rows[] = {
        { -1, 0, 0, 0 },   { 1, 0, 0, 0 },     { 2, kScrollToEnd, 30, 1 }, { 5, kScrollToEnd, 30, 1 },
        { 12, kScrollToEnd, 30, 1 }, { 13, 78, 18, 1 }, { 27, 78, 18, 1 }, { 28, 34, 12, 1 },
        { 33, 17, 9, 1 },  { 38, 8, 6, 1 },     { 43, 3, 3, 1 },            { 48, 1, 1, 1 },
        { 52, 1, 1, 1 },   { 53, 1, 1, 3 },     { 55, 1, 1, 3 },            { 58, 1, 1, 5 },
        { 63, 1, 1, 7 },   { 68, 1, 1, 7 },     { 69, 0, 0, 0 },            { 70, 0, 0, 0 },
        { 84, 0, 0, 0 },   { 85, -1, -1, 7 },   { 91, -1, -1, 5 },          { 96, -1, -1, 3 },
        { 100, -1, -1, 3 }, { 101, -1, -1, 1 }, { 106, -4, -4, 1 },         { 111, -11, -8, 1 },
        { 116, -21, -12, 1 }, { 121, -40, -16, 1 }, { 126, -91, -24, 1 },   { 134, -91, -24, 1 },
        { 135, -kScrollToEnd, -40, 1 }, { 140, -kScrollToEnd, -40, 1 }, { 150, -kScrollToEnd, -40, 1 },
        { 151, 0, 0, 0 },  { 400, 0, 0, 0 },
    };
    for (const Row &r : rows) {
        const TClicklessZone fast = ClicklessScrollZone(r.offset, 4);
        const TClicklessZone slow = ClicklessScrollZone(r.offset, 2);
        EXPECT_EQ(fast.step, r.fastStep) << "offset " << r.offset;
        EXPECT_EQ(slow.step, r.slowStep) << "offset " << r.offset;
        EXPECT_EQ(fast.every, r.every) << "offset " << r.offset;
        EXPECT_EQ(slow.every, r.every) << "offset " << r.offset;
    }
}

// The interval found for a zone becomes a pattern of scrolling and waiting ticks, written out as
// text so that a shifted tick is visible in the failure message.
TEST(ClicklessScrollZones, ASlowZoneScrollsOnEveryNthTickOnly)
{
    struct Row
    {
        int every;
        const char *pattern; // one character per tick: x scrolls, . waits
    };
    const Row rows[] = { { 1, "xxxxxx" }, { 3, "..x..x..x" }, { 5, "....x....x" }, { 7, "......x......x" } };
    for (const Row &r : rows) {
        // The counter starts at 1 for each row and lives outside the tick loop, because the call
        // advances it from tick to tick. With an interval of 3, two ticks wait, the third scrolls
        // and the count begins again.
        int cycle = 1;
        std::string seen;
        for (size_t i = 0; r.pattern[i]; ++i)
            seen += ClicklessCycleScrolls(cycle, r.every) ? 'x' : '.';
        EXPECT_EQ(seen, r.pattern) << "every " << r.every;
    }
}

TEST(ClicklessScrollZones, TheScrollersImageReachesEveryZoneAndNothingBeyond)
{
    // Every offset that scrolls lies on the image; the first offset past it scrolls no more.
    int lastScrolling = -1;
    // The scan runs far past the image, so a zone lying beyond its width would be caught. Only the
    // last scrolling offset is kept, which is why the still band in the middle does not end the
    // search.
    for (int offset = 0; offset < 400; ++offset)
        if (ClicklessScrollZone(offset, 2).every != 0)
            lastScrolling = offset;
    EXPECT_EQ(lastScrolling, kClicklessScrollerWidth - 1);
    for (int speed : { 2, 4 }) {
        EXPECT_EQ(ClicklessScrollZone(kClicklessScrollerWidth - 1, speed).every, 1) << speed;
        EXPECT_EQ(ClicklessScrollZone(kClicklessScrollerWidth, speed).every, 0) << speed;
    }
}

// The scroller's left is half the spare width, cut to a whole number: (1024 - 151) / 2 gives 436,
// and (100 - 151) / 2 gives -25, rounded towards zero.
TEST(BottomBarPlaces, TheScrollerIsCentredAndTheRightHandControlsPackFromTheRightEnd)
{
    struct Row
    {
        int barWidth;
        std::vector<int> widths;
        int scrollerLeft;
        // Expected left edges, in the same order as the widths although the packing starts with
        // the last one.
        std::vector<int> lefts;
    };
    // The last control ends 4 pixels before the bar's end, and 2 pixels separate neighbours. In
    // the first row the lefts are therefore 968 for the 52 wide control, then 936 and 894.
    const Row rows[] = {
        { 1024, { 40, 30, 52 }, 436, { 1024 - 4 - 52 - 2 - 30 - 2 - 40, 1024 - 4 - 52 - 2 - 30, 1024 - 4 - 52 } },
        { 780, { 40 }, 314, { 736 } },
        { 151, {}, 0, {} },
        // A bar narrower than the scroller: the image starts left of the bar, the room rules
        // then hide it (its left is left of the media buttons).
        { 100, { 10 }, -25, { 86 } },
    };
    for (const Row &r : rows) {
        const TBottomBarPlaces p = BottomBarPlaces(r.barWidth, r.widths);
        EXPECT_EQ(p.scrollerLeft, r.scrollerLeft) << r.barWidth;
        EXPECT_EQ(p.rightLefts, r.lefts) << r.barWidth;
    }
}

TEST(SkidPads, TheNavigatorPadScrollsByTheAreaOverItsSpanAndTheBottomPadByItsRange)
{
    struct FactorRow
    {
        int height, span, factor;
    };
    // The factor is a whole-number division, so 600 / 56 gives 10. It never drops below 1 in these
    // rows, even where the height is smaller than the span, and a span of 0 yields the height
    // itself.
    for (const FactorRow &r : { FactorRow { 560, 56, 10 }, FactorRow { 600, 56, 10 }, FactorRow { 56, 56, 1 },
                                FactorRow { 40, 56, 1 }, FactorRow { 100, 0, 100 } })
        EXPECT_EQ(NavSkidPadFactor(r.height, r.span), r.factor) << r.height << "/" << r.span;

    struct NavRow
    {
        int d, factor;
        bool left, right;
        int step;
    };
    // Without a button the step is distance times factor and keeps its sign. With a button only
    // the size of the distance counts, a third of the product is taken and the button sets the
    // direction: 4 * 10 / 3 gives 13 for left and -13 for right.
    for (const NavRow &r : { NavRow { 3, 10, false, false, 30 }, NavRow { -3, 10, false, false, -30 },
                             NavRow { 3, 10, true, false, 10 }, NavRow { -3, 10, true, false, 10 },
                             NavRow { 4, 10, true, false, 13 }, NavRow { 4, 10, false, true, -13 },
                             NavRow { -4, 10, false, true, -13 } })
        EXPECT_EQ(NavSkidPadStep(r.d, r.factor, r.left, r.right), r.step) << r.d << " " << r.left << r.right;

    struct BottomRow
    {
        int d, range;
        bool right;
        int step;
    };
    // The sign of the distance is dropped here, and the right button turns the step negative. A
    // distance of 4 is multiplied by 5, 3 or 1 for range 2, 3 or 4; range 5 gives no movement.
    for (const BottomRow &r : { BottomRow { 4, 2, false, 20 }, BottomRow { -4, 2, false, 20 },
                                BottomRow { 4, 3, false, 12 }, BottomRow { 4, 4, false, 4 },
                                BottomRow { 4, 2, true, -20 }, BottomRow { 4, 5, false, 0 } })
        EXPECT_EQ(BottomSkidPadStep(r.d, r.range, r.right), r.step) << r.d << " range " << r.range;
}

TEST(ScreenModes, TheButtonsAndF11StepThroughTheModes)
{
    // The buttons: down 1, 2, 3, 1; up 1, 3, 2, 1.
    EXPECT_EQ(NextControlPanelMode(1, true), 2);
    EXPECT_EQ(NextControlPanelMode(2, true), 3);
    EXPECT_EQ(NextControlPanelMode(3, true), 1);
    EXPECT_EQ(NextControlPanelMode(1, false), 3);
    EXPECT_EQ(NextControlPanelMode(3, false), 2);
    EXPECT_EQ(NextControlPanelMode(2, false), 1);
    // F11: the bar is switched when it is on in mode 2 or 3, or off in mode 1.
    struct Row
    {
        int mode;
        bool barOn;
        bool toggle;
        int next;
    };
    // The mode steps 1, 3, 2, 1 whatever the bar's state. Starting in mode 1 with the bar off, the
    // bar goes on with mode 3, off with mode 2 and stays off with mode 1.
    for (const Row &r : { Row { 1, false, true, 3 }, Row { 1, true, false, 3 }, Row { 3, true, true, 2 },
                          Row { 3, false, false, 2 }, Row { 2, true, true, 1 }, Row { 2, false, false, 1 } }) {
        const TCleanScreenStep s = NextCleanScreenState(r.mode, r.barOn);
        EXPECT_EQ(s.toggleBar, r.toggle) << r.mode << " " << r.barOn;
        EXPECT_EQ(s.mode, r.next) << r.mode << " " << r.barOn;
    }
}

TEST(NavigatorPadPlace, TheCornerIsTheQuarterOfThePadsTopLeftAndPlacingInvertsIt)
{
    const QRect window(0, 0, 1000, 700);
    struct Row
    {
        QPoint at;
        // Corners count 1 upper left, 2 upper right, 3 lower left, 4 lower right. The distances
        // run from that corner to the pad's top left point, so (900, 600) in a 1000 by 700 window
        // is corner 4 with 100 and 100.
        int quad, left, top;
    };
    const Row rows[] = {
        { { 10, 20 }, 1, 10, 20 },     { { 500, 20 }, 1, 500, 20 },  // left exactly at half: left half
        { { 501, 20 }, 2, 499, 20 },   { { 10, 349 }, 1, 10, 349 },
        { { 10, 350 }, 3, 10, 350 },   // top exactly at half: lower half
        { { 900, 600 }, 4, 100, 100 },
    };
    for (const Row &r : rows) {
        const TPadCorner c = PadCornerFor(r.at, window);
        EXPECT_EQ(c.quad, r.quad) << r.at.x() << "," << r.at.y();
        EXPECT_EQ(c.left, r.left) << r.at.x() << "," << r.at.y();
        EXPECT_EQ(c.top, r.top) << r.at.x() << "," << r.at.y();
        // The way back must give the exact starting point, or a pad would drift each time it is
        // stored and placed.
        EXPECT_EQ(PadTopLeftFromCorner(c, window), r.at);
    }
    // After a resize the pad keeps its distances from its corner; an unknown corner counts as 1.
    EXPECT_EQ(PadTopLeftFromCorner({ 4, 100, 100 }, QRect(0, 0, 800, 600)), QPoint(700, 500));
    EXPECT_EQ(PadTopLeftFromCorner({ 7, 30, 40 }, window), QPoint(30, 40));
    // At the pointer: 20 left of the right edge, 25 above the bottom; never beyond 0.
    EXPECT_EQ(PadTopLeftAtPointer({ 200, 200 }, { 90, 73 }), QPoint(130, 152));
    // The pad's size is taken off the pointer and the margins added: 0 - 90 + 20 gives -70 and 0 -
    // 73 + 25 gives -48, and both are raised to 0.
    EXPECT_EQ(PadTopLeftAtPointer({ 0, 0 }, { 90, 73 }), QPoint(0, 0));
}

TEST(NavigatorPadCross, ArmsAtTheirEdges)
{
    struct Row
    {
        int x, y, arm;
    };
    // The edge cases decide between overlapping arms: x 41 belongs to arm 4 at all three heights,
    // even at the top, while x 30 at middle height is arm 3. The upper left corner goes to arm 2,
    // the lower left to arm 4.
    const Row rows[] = { { 20, 20, 2 }, { 0, 0, 2 }, { 0, 55, 4 }, { 41, 0, 4 }, { 41, 30, 4 }, { 41, 55, 4 },
                         { 2, 27, 1 },  { 30, 27, 3 }, { 20, 5, 2 }, { 20, 50, 4 } };
    for (const Row &r : rows)
        EXPECT_EQ(PadCrossArm(r.x, r.y), r.arm) << r.x << "," << r.y;
}
