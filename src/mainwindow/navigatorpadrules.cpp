/*
 * Plain arithmetic that turns the pad's position into a corner with two distances and back, puts
 * the pad at the pointer and finds the arm of the cross under a point.
 */
#include "navigatorpadrules.h"

#include <QSize>

TPadCorner PadCornerFor(const QPoint &padTopLeft, const QRect &window)
{
    const int dy = padTopLeft.y() - window.top();
    const int dx = padTopLeft.x() - window.left();
    const bool upper = dy < window.height() / 2;
    const bool left = dx <= window.width() / 2;
    TPadCorner c;
    c.quad = upper ? (left ? 1 : 2) : (left ? 3 : 4);
    // Left plus width is used because QRect::right() is one less. In a 1000 x 800 window at 0,0, a
    // pad at (900, 100) gives quad 2, left 100, top 100.
    c.left = left ? dx : window.left() + window.width() - padTopLeft.x();
    c.top = upper ? dy : window.top() + window.height() - padTopLeft.y();
    return c;
}

QPoint PadTopLeftFromCorner(const TPadCorner &corner, const QRect &window)
{
    const bool right = corner.quad == 2 || corner.quad == 4;
    const bool bottom = corner.quad == 3 || corner.quad == 4;
    return QPoint(right ? window.left() + window.width() - corner.left : window.left() + corner.left,
                  bottom ? window.top() + window.height() - corner.top : window.top() + corner.top);
}

QPoint PadTopLeftAtPointer(const QPoint &pointer, const QSize &padSize)
{
    return QPoint(qMax(0, pointer.x() - padSize.width() + 20), qMax(0, pointer.y() - padSize.height() + 25));
}

int PadCrossArm(int x, int y)
{
    // The areas overlap and the first match wins: (5, 40) also meets the test for 4 but returns 1.
    if (x >= 0 && x <= 20 && y > x && x < 55 - y)
        return 1;
    if ((y >= 0 && y <= 20 && x <= 20 && x >= y) || (x >= 20 && x - 20 <= 20 - y))
        return 2;
    if (x >= 20 && x <= 40 && y >= 40 - x && 40 - x < 55 - y)
        return 3;
    if ((y >= 35 && y <= 55 && x <= 20 && y >= x) || (x >= 20 && x - 20 >= 20 - y))
        return 4;
    return 0;
}
