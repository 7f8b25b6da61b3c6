/*
 * Turns the moves of a mouse drag into a gesture and the action it runs. Classify smooths the
 * bearing of each move into a direction, Record collects those directions in a TGestureTrail, and
 * RecognizeGesture compares the finished trail with fixed shapes. GestureAction and
 * GestureActionName then map the result to a number and a text. The classifier and the trail each
 * carry state from move to move, so moves must be given in order. GestureDragKind and
 * PointInPageExcludingScrollBars answer separately whether an element or a point suits a gesture.
 */
#include "gesturerules.h"

#include <cmath>
#include <cstdlib>

namespace gestures {

namespace {

// Degrees per radian, 180 / pi rounded to four decimals.
constexpr double kDegrees = 57.2958;

bool within(int value, int low, int high)
{
    return value >= low && value <= high;
}

} // namespace

double GestureBearing(int dx, int dy)
{
    // The screen angle: 0 right, 90 down.
    double a = 0;
    // Vertical moves are settled first because the other branches divide by dx. No movement
    // matches none of the branches and leaves a at 0.
    if (dx == 0 && dy < 0)
        a = 270;
    else if (dx == 0 && dy > 0)
        a = 90;
    else if (dx > 0 && dy >= 0)
        a = std::atan(double(dy) / dx) * kDegrees;
    else if (dx < 0 && dy > 0)
        a = 180 - std::atan(double(dy) / std::abs(dx)) * kDegrees;
    else if (dx < 0 && dy <= 0)
        a = 180 + std::atan(double(dy) / dx) * kDegrees;
    else if (dx > 0 && dy < 0)
        a = 360 - std::atan(double(std::abs(dy)) / dx) * kDegrees;
    if (a < 0)
        a = 0;
    // A quarter turn makes up the zero: a move of (10, -10) has the screen angle 315 and the
    // bearing 45.
    return a < 270 ? a + 90 : a - 270;
}

// The first call measures from whatever ptLastMove holds, which is (0, 0) unless it has been set
// to the drag's start.
TGestDir TGestureMoveClassifier::Classify(const QPoint &p)
{
    // Must be read before ptLastMove is overwritten. A rise at least as large as the sideways
    // shift counts as up whatever the averages say: bearings 350 and 10 average to 180, which
    // would otherwise look like down.
    const bool vertical = p.y() < ptLastMove.y() && std::abs(p.x() - ptLastMove.x()) <= ptLastMove.y() - p.y();
    dPrevMoveAngle = dLastMoveAngle;
    dLastMoveAngle = GestureBearing(p.x() - ptLastMove.x(), p.y() - ptLastMove.y());
    ptLastMove = p;

    // The mean of the last two bearings, rounded half to even; then averaged once more with the
    // mean before, leaning towards up near the 0/360 seam.
    const int A = int(std::nearbyint((dLastMoveAngle + dPrevMoveAngle) / 2));
    // H is the plain mean and decides right and left, which lie far from the seam. V, corrected
    // near the seam, decides up and down. With A = 20 after 10 the plain mean is 15, just outside
    // up, while V is (10 + 20 + 1) / 3 = 10 and counts as up.
    const int H = (A + iPrevMoveAngle) / 2;
    int V = A;
    if (A > 90 && A < 270)
        V = (A + iPrevMoveAngle) / 2;
    else if (A == 0 || A >= 360)
        V = 0;
    else if (A <= 90)
        V = iPrevMoveAngle < 1 ? A : iPrevMoveAngle < 30 ? (iPrevMoveAngle + A + 1) / 3 : (A + iPrevMoveAngle) / 2;
    else
        V = iPrevMoveAngle > 359 ? A : iPrevMoveAngle > 330 ? (iPrevMoveAngle + A + 359) / 3 : (A + iPrevMoveAngle) / 2;
    // Stores A rather than V, so the smoothing does not feed on itself and a result depends on the
    // last three bearings at most.
    iPrevMoveAngle = A;

    // The bands leave gaps between them, so a steady slant such as 135 degrees gives DirNone
    // instead of a guess.
    if (vertical || V >= 345 || V < 15)
        return DirUp;
    if (V > 165 && V <= 195)
        return DirDown;
    if (H >= 74 && H < 120)
        return DirRight;
    if (H > 251 && H <= 285)
        return DirLeft;
    return DirNone;
}

void TGestureTrail::Start(const QPoint &p)
{
    *this = TGestureTrail();
    ptGestStart = p;
}

bool TGestureTrail::Record(const QPoint &p, TGestDir moveClass)
{
    // The first point only starts the record; its direction is ignored.
    if (!Started()) {
        Start(p);
        return false;
    }
    // A change of direction, once the current segment has a direction and the drag has left its
    // reference by more than 8 pixels.
    if (iGestCurrentDir != DirNone && ptGestRef.x() > 0 && ptGestRef.y() > 0 &&
        (std::abs(p.x() - ptGestRef.x()) > 8 || std::abs(p.y() - ptGestRef.y()) > 8)) {
        // d stays DirNone when the move is unclassified or continues the current direction, so
        // neither starts a new segment.
        int d = DirNone;
        if (moveClass == DirDown && iGestCurrentDir != DirDown)
            d = DirDown;
        else if (moveClass == DirRight && iGestCurrentDir != DirRight)
            d = DirRight;
        else if (moveClass == DirLeft && iGestCurrentDir != DirLeft)
            d = DirLeft;
        else if (moveClass == DirUp && iGestCurrentDir != DirUp)
            d = DirUp;
        if (d != DirNone) {
            // The second slot is filled only by a direction other than the first, and later slots
            // only by one not yet recorded. Down, right, down therefore keeps just down and right.
            if (iGestDir[1] != DirNone || d == iGestDir[0]) {
                if (iGestDir[2] == DirNone && d != iGestDir[1] && d != iGestDir[0]) {
                    iGestDir[2] = d;
                    ptGestTurn[1] = p;
                } else if (iGestDir[3] == DirNone && d != iGestDir[0] && d != iGestDir[1] && d != iGestDir[2]) {
                    iGestDir[3] = d;
                    ptGestTurn[2] = p;
                }
            } else {
                iGestDir[1] = d;
                ptGestTurn[0] = p;
            }
        }
    }
    // Set after the turn is stored, so a new segment is measured from its own turning point. If a
    // downward stroke turns right at (110, 150), right starts counting at x = 131.
    ptGestRef = iGestDir[3] ? ptGestTurn[2] : iGestDir[2] ? ptGestTurn[1] : iGestDir[1] ? ptGestTurn[0] : ptGestStart;

    // A segment counts from 21 to 499 pixels.
    int counted = DirNone;
    if (moveClass == DirUp && within(ptGestRef.y() - p.y(), 21, 499)) {
        bGestUp = true;
        counted = DirUp;
    } else if (moveClass == DirDown && within(p.y() - ptGestRef.y(), 21, 499)) {
        bGestDown = true;
        counted = DirDown;
    } else if (moveClass == DirRight && within(p.x() - ptGestRef.x(), 21, 499)) {
        bGestRight = true;
        counted = DirRight;
    } else if (moveClass == DirLeft && within(ptGestRef.x() - p.x(), 21, 499)) {
        bGestLeft = true;
        counted = DirLeft;
    }
    // Only a counted segment changes the current direction; a turn alone does not. The first
    // counted one also fills the first slot.
    if (counted != DirNone) {
        iGestCurrentDir = counted;
        if (iGestDir[0] == DirNone && counted != iGestDir[1] && counted != iGestDir[2] && counted != iGestDir[3])
            iGestDir[0] = counted;
    }
    // Close to the start of an unturned stroke nothing is drawn yet.
    return iGestDir[1] != DirNone || std::abs(p.x() - ptGestRef.x()) > 5 || std::abs(p.y() - ptGestRef.y()) > 5;
}

TGestureId RecognizeGesture(const TGestureTrail &t, const TGestureSwitches &on)
{
    const bool up = t.bGestUp, down = t.bGestDown, left = t.bGestLeft, right = t.bGestRight;
    const int first = t.iGestDir[0], second = t.iGestDir[1];
    struct Shape
    {
        TGestureId id;
        bool matches;
    };
    // Each shape names the directions that must and must not have counted, and the first direction
    // tells apart strokes using the same set, such as down-right and right-down. An extra counted
    // segment therefore spoils a two-part gesture.
    const Shape shapes[] = {
        { GestGoBack, down && left && !up && !right && first == DirDown },
        { GestGoFwd, down && right && !up && !left && first == DirDown },
        { GestGoTop, right && up && !down && !left && first == DirRight },
        { GestGoBottom, right && down && !up && !left && first == DirRight },
        { GestCloseTab, down && right && up && !left && first == DirDown && second == DirRight },
        { GestNewTab, up && right && down && !left && first == DirUp && second == DirRight },
        { GestNextTab, up && right && !left && !down && first == DirUp },
        { GestPreviousTab, up && left && !right && !down && first == DirUp },
        { GestHomePage, right && down && left && !up && first == DirRight && second == DirDown },
    };
    // The shapes exclude one another, so switching one off yields GestNone, not another gesture.
    // The ids start at 1, hence the - 1.
    for (const Shape &shape : shapes)
        if (shape.matches && on[shape.id - 1])
            return shape.id;
    return GestNone;
}

int GestureAction(TGestureId id)
{
    // Indexed by TGestureId, so its order must follow the enum: GestGoTop is 3 and actions[3] is
    // 1, "Go to Top".
    constexpr int actions[] = { 0, 3, 4, 1, 2, 5, 6, 7, 8, 9 };
    return id >= GestNone && id <= GestHomePage ? actions[id] : 0;
}

const char *GestureActionName(int action)
{
    constexpr const char *names[] = { "",
                                      "Go to Top",
                                      "Go to Bottom",
                                      "Go Back",
                                      "Go Forward",
                                      "Close Current Tab",
                                      "New Tab",
                                      "Activate Tab to Right",
                                      "Activate Tab to Left",
                                      "New Tab with Home Page" };
    return action >= 1 && action <= 9 ? names[action] : "";
}

bool ElementOrParentsHaveOwnCursorFunc(const QStringList &cursors)
{
    // Four levels are the element and three parents; further entries are ignored.
    for (int i = 0; i < cursors.size() && i < 4; ++i) {
        const QString value = cursors.at(i).trimmed().toUpper();
        if (value.isEmpty() || value == QLatin1String("AUTO") || QStringLiteral("xDEFAULTx").contains(value))
            continue;
        return true;
    }
    return false;
}

TDragKind GestureDragKind(const QString &tag, const QStringList &cursors)
{
    // The lower-case x on both sides forces whole-tag matches: a link's "A" is sought as "xAx" and
    // is not found inside "xAREAx". A lower-case tag finds nothing and is no gesture.
    static const QString kGestureTags = QStringLiteral(
        "xBODYxCENTERxHTMLxTDxDIVxSPANxTABLExHRxFRAMESETxIFRAMExIMGxAREAxBRxPxLIxH1xH2xH3xH4xH5xH6xFORMx");
    if (tag.isEmpty() || !kGestureTags.contains(QLatin1Char('x') + tag + QLatin1Char('x')) ||
        ElementOrParentsHaveOwnCursorFunc(cursors))
        return TDragKind::NotGesture;
    if (tag == QLatin1String("BODY") || tag == QLatin1String("HTML"))
        return TDragKind::Gesture;
    return TDragKind::GestureUnlessSelecting;
}

bool PointInPageExcludingScrollBars(const QPoint &at, const QSize &page, int scrollBar)
{
    // The far limits are exclusive: an 800 x 600 page with 17-pixel bars accepts x from 0 to 782
    // and y from 0 to 582.
    return at.x() >= 0 && at.y() >= 0 && at.x() < page.width() - scrollBar && at.y() < page.height() - scrollBar;
}

} // namespace gestures
