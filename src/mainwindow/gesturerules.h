#pragma once

// Mouse gestures as plain values: the bearing of a mouse move, the smoothing that turns a run of
// moves into one of four directions, the stroke record of a drag (up to four successive
// directions, each at least 21 and less than 500 pixels long), and the nine gesture shapes.
// Points are page points (the page view's own coordinates).
#include <QPoint>
#include <QSize>
#include <QStringList>

#include <array>

namespace gestures {

// Directions as the stroke record numbers them; 0 is none.
enum TGestDir : int { DirNone = 0, DirUp = 1, DirDown = 2, DirLeft = 3, DirRight = 4 };

// The bearing of a move in degrees clockwise from up (0 up, 90 right, 180 down, 270 left), in
// [0, 360). No movement gives 90.
double GestureBearing(int dx, int dy);

// The smoothing of successive mouse moves: each move is averaged with the one before and the
// result classified as up, down, left, right or none.
struct TGestureMoveClassifier
{
    QPoint ptLastMove;
    double dLastMoveAngle = 0;
    double dPrevMoveAngle = 0;
    int iPrevMoveAngle = 0;

    // Classifies the move from ptLastMove to p and makes p the last position.
    TGestDir Classify(const QPoint &p);
};

// The stroke record of one drag.
struct TGestureTrail
{
    static constexpr QPoint kNoPoint { -99999999, -99999999 };

    bool bGestUp = false;
    bool bGestDown = false;
    bool bGestLeft = false;
    bool bGestRight = false;
    int iGestCurrentDir = DirNone;
    std::array<int, 4> iGestDir {}; // first to fourth stroke direction
    QPoint ptGestStart = kNoPoint;
    std::array<QPoint, 3> ptGestTurn {}; // where the second, third and fourth direction began
    QPoint ptGestRef;

    bool Started() const { return ptGestStart != kNoPoint; }
    bool AnyDirection() const { return bGestUp || bGestDown || bGestLeft || bGestRight; }
    // A stroke starts at p: the record is cleared and p is its start.
    void Start(const QPoint &p);
    // One move of the drag to p, classified as `moveClass`: records a change of direction and a
    // segment long enough to count. Returns true when the trail should be drawn to p (the drag
    // left the close surroundings of its reference or has turned).
    bool Record(const QPoint &p, TGestDir moveClass);
};

// The nine gestures in the order they are tested; each has its switch and its action number.
enum TGestureId : int {
    GestNone = 0,
    GestGoBack,
    GestGoFwd,
    GestGoTop,
    GestGoBottom,
    GestCloseTab,
    GestNewTab,
    GestNextTab,
    GestPreviousTab,
    GestHomePage,
};
// The switches, indexed by TGestureId - 1.
using TGestureSwitches = std::array<bool, 9>;

// The first gesture whose shape the record matches and whose switch is on; GestNone otherwise.
TGestureId RecognizeGesture(const TGestureTrail &trail, const TGestureSwitches &switches);
// The action a gesture runs (1 top, 2 bottom, 3 back, 4 forward, 5 close tab, 6 new tab, 7 next
// tab, 8 previous tab, 9 new tab with the home page), 0 for none.
int GestureAction(TGestureId id);
// The text the notification panel shows for an action; empty for none.
const char *GestureActionName(int action);

// TRUE when the element or one of its three nearest parents shows a cursor of its own: the
// cursor styles are given nearest first; an empty style, the default and "auto" (the computed
// value of an element that sets none) go on to the next level.
bool ElementOrParentsHaveOwnCursorFunc(const QStringList &cursors);

// What a left-button drag over an element is, from its upper-case tag and cursor styles: a
// gesture (the page's background), no gesture (a link, a control, an element with a cursor of
// its own), or a gesture only while it selects no text.
enum class TDragKind { Gesture, NotGesture, GestureUnlessSelecting };
TDragKind GestureDragKind(const QString &tag, const QStringList &cursors);

// The point lies on a page of that size off its scroll bars (`scrollBar` pixels wide at the right
// and the bottom).
bool PointInPageExcludingScrollBars(const QPoint &at, const QSize &page, int scrollBar);

} // namespace gestures
