#pragma once

#include <QPoint>
#include <QRect>

// The 3D navigator pad's place on plain values. The pad is a child of the main window, so every
// position here is in the window's coordinates: `window` is the window's rectangle in the same
// coordinates as the pad (its left and top 0 for a child).

// The corner of the window the pad's top left lies nearest to, and the pad's distances from it,
// as the "ThreeDeeNav" section keeps them: 1 top left, 2 top right, 3 bottom left, 4 bottom right.
// Left is measured from the window's left for 1 and 3, from its right for 2 and 4; Top from the
// top for 1 and 2, from the bottom for 3 and 4. A top exactly at half the height counts as in
// the lower half, a left exactly at half the width as in the left half.
struct TPadCorner
{
    int quad = 1;
    int left = 0;
    int top = 0;
};
TPadCorner PadCornerFor(const QPoint &padTopLeft, const QRect &window);
// The pad's top left from a corner and its distances (any quad but 2, 3 and 4 counts as 1).
QPoint PadTopLeftFromCorner(const TPadCorner &corner, const QRect &window);
// The pad put at the pointer: the pointer rests 20 pixels left of the pad's right edge and 25
// above its bottom; never left of or above 0.
QPoint PadTopLeftAtPointer(const QPoint &pointer, const QSize &padSize);

// The pad's cross (42 x 56): the arm under (x, y): 1 left, 2 up, 3 right, 4 down, 0 none.
int PadCrossArm(int x, int y);
