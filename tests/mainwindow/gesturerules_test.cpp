// Mouse gestures as plain values: bearings, the classification of drawn strokes and the shapes
// they are recognised as.
#include "mainwindow/gesturerules.h"

#include <gtest/gtest.h>

#include <vector>

using namespace gestures;

TEST(GestureBearingTest, MeasuresClockwiseFromUp)
{
    struct Case
    {
        int dx, dy;
        double bearing;
    };
    // Screen y grows downwards, so a negative dy is up. No movement gives 90, the same as a move
    // to the right, so the bearing alone cannot tell the two apart. One pixel right and 1000 up is
    // atan(1/1000), about 0.0573 degrees, and must not collapse to 0.
    const Case cases[] = {
        { 0, -10, 0 },   { 10, 0, 90 },    { 0, 10, 180 },    { -10, 0, 270 },      { 0, 0, 90 }, { 10, -10, 45 },
        { 10, 10, 135 }, { -10, 10, 225 }, { -10, -10, 315 }, { 1, -1000, 0.0573 }, // nearly up stays just right of up
    };
    for (const Case &c : cases)
        EXPECT_NEAR(GestureBearing(c.dx, c.dy), c.bearing, 0.001) << c.dx << "," << c.dy;
}

namespace {

// An offset from the end of the segment before, not a position. One shorter than 4 pixels on both
// axes gives no moves in draw and vanishes.
struct Segment
{
    int dx, dy;
};

// Draws a stroke from `start` through the segments in moves of 4 pixels, the way the mouse
// reports a steady drag, and returns the record.
TGestureTrail draw(QPoint start, const std::vector<Segment> &segments)
{
    TGestureMoveClassifier classifier;
    // The classifier is handed positions only, so it needs the starting point to get a direction
    // out of the first move; the trail is given the same point below.
    classifier.ptLastMove = start;
    TGestureTrail trail;
    trail.Start(start);
    QPoint p = start;
    for (const Segment &s : segments) {
        // The longer axis sets the count: 100 pixels make 25 moves. The division rounds down, so
        // 21 pixels would be drawn in 5 moves, one of them 5 pixels long.
        const int steps = std::max(std::abs(s.dx), std::abs(s.dy)) / 4;
        const QPoint from = p;
        for (int i = 1; i <= steps; ++i) {
            // Each point is taken from the segment's fixed start and divided last, so rounding
            // does not add up and the final step lands exactly on the segment's end, where the
            // next one begins.
            p = from + QPoint(s.dx * i / steps, s.dy * i / steps);
            // Each point goes through the classifier once and in drawing order, because its answer
            // depends on the position before.
            trail.Record(p, classifier.Classify(p));
        }
    }
    return trail;
}

TGestureSwitches allOn()
{
    TGestureSwitches on;
    on.fill(true);
    return on;
}

} // namespace

TEST(GestureMoveClassifierTest, SteadyMovesGetTheirDirection)
{
    struct Case
    {
        int dx, dy;
        TGestDir expected;
    };
    const Case cases[] = {
        { 0, -4, DirUp },   { 0, 4, DirDown }, { 4, 0, DirRight },
        { -4, 0, DirLeft }, { 4, -4, DirUp }, // upward as far as sideways counts as up
        { 4, 4, DirNone }, // diagonals down are nothing
    };
    for (const Case &c : cases) {
        TGestureMoveClassifier classifier;
        QPoint p(300, 300);
        classifier.ptLastMove = p;
        TGestDir last = DirNone;
        // The += moves p and hands over the new position. Only the answer to the fourth move is
        // checked, so the test says nothing about what comes back while a drag is just starting.
        for (int i = 0; i < 4; ++i)
            last = classifier.Classify(p += QPoint(c.dx, c.dy));
        EXPECT_EQ(last, c.expected) << c.dx << "," << c.dy;
    }
}

TEST(GestureRecognizerTest, StrokeSequencesGiveTheirGesture)
{
    struct Case
    {
        const char *name;
        std::vector<Segment> strokes;
        TGestureId expected;
    };
    // The whole sequence has to match, not just its beginning: down, left is GestGoBack, but
    // followed by down, right it is nothing. A stroke of 20 pixels is too short to count, so the
    // gesture it belongs to does not come about.
    const Case cases[] = {
        { "down, left", { { 0, 100 }, { -100, 0 } }, GestGoBack },
        { "down, right", { { 0, 100 }, { 100, 0 } }, GestGoFwd },
        { "right, up", { { 100, 0 }, { 0, -100 } }, GestGoTop },
        { "right, down", { { 100, 0 }, { 0, 100 } }, GestGoBottom },
        { "down, right, up", { { 0, 100 }, { 100, 0 }, { 0, -100 } }, GestCloseTab },
        { "up, right, down", { { 0, -100 }, { 100, 0 }, { 0, 100 } }, GestNewTab },
        { "up, right", { { 0, -100 }, { 100, 0 } }, GestNextTab },
        { "up, left", { { 0, -100 }, { -100, 0 } }, GestPreviousTab },
        { "right, down, left", { { 100, 0 }, { 0, 100 }, { -100, 0 } }, GestHomePage },
        { "down alone", { { 0, 100 } }, GestNone },
        { "left, down", { { -100, 0 }, { 0, 100 } }, GestNone },
        { "down 20 then left", { { 0, 20 }, { -100, 0 } }, GestNone },
        { "down, left 20", { { 0, 100 }, { -20, 0 } }, GestNone },
        { "down, left, down, right", { { 0, 100 }, { -100, 0 }, { 0, 100 }, { 100, 0 } }, GestNone },
    };
    for (const Case &c : cases) {
        // From y 40 an upward first stroke ends at -60, so the shapes must be recognised at
        // negative coordinates too.
        const TGestureTrail trail = draw(QPoint(600, 40), c.strokes);
        EXPECT_EQ(RecognizeGesture(trail, allOn()), c.expected) << c.name;
    }
}

TEST(GestureRecognizerTest, ASegmentCountsFrom21To499Pixels)
{
    // One move from the start in each direction, of the given length.
    struct Case
    {
        TGestDir dir;
        int length;
        bool counts;
    };
    const Case cases[] = {
        { DirDown, 20, false }, { DirDown, 21, true },    { DirDown, 499, true }, { DirDown, 500, false },
        { DirUp, 21, true },    { DirUp, 500, false },    { DirLeft, 20, false }, { DirLeft, 499, true },
        { DirRight, 21, true }, { DirRight, 500, false },
    };
    const QPoint start(600, 600);
    // Indexed by TGestDir, so the order must follow the enum: none, up, down, left, right.
    // Renumbering the enum would send the moves the wrong way and still compile.
    const QPoint unit[] = { {}, { 0, -1 }, { 0, 1 }, { -1, 0 }, { 1, 0 } };
    for (const Case &c : cases) {
        TGestureTrail trail;
        trail.Start(start);
        // The direction is passed in and the whole length is covered in one move, which tests the
        // trail's limits without the classifier.
        trail.Record(start + unit[c.dir] * c.length, c.dir);
        EXPECT_EQ(trail.iGestDir[0] == c.dir, c.counts) << c.dir << " " << c.length;
        // A stroke of the wrong length must leave the whole trail without a direction, not only
        // its first place.
        EXPECT_EQ(trail.AnyDirection(), c.counts) << c.dir << " " << c.length;
    }
    // A drag of 20 pixels sets nothing however it is drawn.
    EXPECT_FALSE(draw(QPoint(600, 10), { { 0, 20 } }).AnyDirection());
}

TEST(GestureRecognizerTest, ASwitchedOffGestureRunsNothingAndTheActionsFollowTheTable)
{
    const TGestureTrail back = draw(QPoint(600, 40), { { 0, 100 }, { -100, 0 } });
    TGestureSwitches on = allOn();
    // A gesture's switch is stored one place below its number.
    on[GestGoBack - 1] = false;
    EXPECT_EQ(RecognizeGesture(back, on), GestNone);

    struct Case
    {
        TGestureId id;
        int action;
        const char *name;
    };
    // The action numbers are a numbering of their own and do not follow the order of this list: Go
    // to Top is 1, Go Back 3. GestNone gives action 0.
    const Case cases[] = {
        { GestGoBack, 3, "Go Back" },
        { GestGoFwd, 4, "Go Forward" },
        { GestGoTop, 1, "Go to Top" },
        { GestGoBottom, 2, "Go to Bottom" },
        { GestCloseTab, 5, "Close Current Tab" },
        { GestNewTab, 6, "New Tab" },
        { GestNextTab, 7, "Activate Tab to Right" },
        { GestPreviousTab, 8, "Activate Tab to Left" },
        { GestHomePage, 9, "New Tab with Home Page" },
        { GestNone, 0, "" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GestureAction(c.id), c.action) << c.name;
        // The name is looked up by action, not by gesture. EXPECT_STREQ compares the characters
        // and tells a null pointer from "", so action 0 must give an empty string.
        EXPECT_STREQ(GestureActionName(c.action), c.name);
    }
}

TEST(GestureDragKindTest, OnlyThePageBackgroundAndPlainTextElementsDrawGestures)
{
    struct Case
    {
        const char *tag;
        // The element's own cursor comes first, then those of its parents going up. "auto",
        // "default" and an empty entry do not block a gesture. The element and three parents are
        // looked at, so "pointer" blocks at index 3 and is ignored at index 4.
        QStringList cursors;
        TDragKind kind;
    };
    // Where no cursor blocks, the tag decides: BODY and HTML give Gesture, P and DIV
    // GestureUnlessSelecting, while BUTTON, INPUT and B are refused even with an empty cursor
    // list.
    const Case cases[] = {
        { "BODY", { "auto" }, TDragKind::Gesture },
        { "HTML", {}, TDragKind::Gesture },
        { "P", { "auto", "", "default" }, TDragKind::GestureUnlessSelecting },
        { "H3", { "text" }, TDragKind::NotGesture }, // a cursor of its own
        { "DIV", { "auto", "auto", "auto", "pointer" }, TDragKind::NotGesture }, // the third parent's
        { "DIV", { "auto", "auto", "auto", "auto", "pointer" }, TDragKind::GestureUnlessSelecting }, // too far up
        { "A", { "auto" }, TDragKind::NotGesture },
        { "BUTTON", {}, TDragKind::NotGesture },
        { "INPUT", {}, TDragKind::NotGesture },
        { "B", {}, TDragKind::NotGesture }, // not among the page's plain elements
        { "", {}, TDragKind::NotGesture }, // no element
    };
    for (const Case &c : cases)
        EXPECT_EQ(GestureDragKind(QLatin1String(c.tag), c.cursors), c.kind)
            << c.tag << " " << c.cursors.join(',').toStdString();
}
