// Mouse moves over the page as plain values: the hover pause and the skid pads' scroll steps.
#include "mainwindow/pagemoverules.h"

#include <gtest/gtest.h>

using namespace pagemoves;

TEST(PageMoveRulesTest, HoverMovesAreHandledAfterTheirPauseOnASignedClock)
{
    struct Case
    {
        qint64 now, last;
        int interval;
        bool due;
    };
    const Case cases[] = {
        { 1000, 950, 50, false },       { 1000, 949, 50, true },
        { 1000, 1000, -1, true }, // no limit: every move
        { 1000, 1000, 0, false },       { 1001, 1000, 0, true },
        { 1000, 1400, 50, false }, // a stamp ahead of now is not long ago
        { 5, -4294967000LL, 50, true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(HoverMoveDue(c.now, c.last, c.interval), c.due) << c.now << " " << c.last << " " << c.interval;
}

TEST(PageMoveRulesTest, SkidPadsScrollByTheirRules)
{
    struct NavCase
    {
        int d, height, span;
        bool left, right;
        int step;
    };
    const NavCase nav[] = {
        { 3, 560, 56, false, false, 30 },  { -3, 560, 56, false, false, -30 },
        { 3, 560, 56, true, false, 10 },   { -3, 560, 56, true, false, 10 },
        { 3, 560, 56, false, true, -10 },  { 2, 40, 56, false, false, 2 }, // a page lower than the pad: 1:1
        { 2, 560, 0, false, false, 1120 }, // a span of 0 counts as 1
    };
    for (const NavCase &c : nav)
        EXPECT_EQ(NavSkidPadStep(c.d, c.height, c.span, c.left, c.right), c.step) << c.d << " " << c.span;

    struct BottomCase
    {
        int d, range;
        bool right;
        int step;
    };
    const BottomCase bottom[] = {
        { 4, 2, false, 20 }, { -4, 2, false, 20 }, { 4, 3, false, 12 },
        { 4, 4, false, 4 },  { 4, 2, true, -20 },  { 4, 1, false, 0 },
    };
    for (const BottomCase &c : bottom)
        EXPECT_EQ(BottomSkidPadStep(c.d, c.range, c.right), c.step) << c.d << " " << c.range;
}
