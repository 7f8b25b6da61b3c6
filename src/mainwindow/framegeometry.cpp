/*
 * Derives the maximised rectangle, border colours, ring frames and resize zones from the values
 * passed in, keeping no state between calls. WMGetMinMaxInfoRule fills a TMinMaxResult, whose
 * maxRect joins place and size. FrameEdgesAt turns a point into edges and FrameCursorFor turns
 * edges into a pointer shape, so feeding one to the other keeps pointer and drag in agreement.
 */
#include "framegeometry.h"

#include "foundation/basiccontrols.h"
#include "foundation/windowhelpers.h"

#include <QList>

QRect TMinMaxResult::maxRect() const
{
    // maxPosition already contains the screen's top left, so adding that offset here would count
    // it twice.
    return QRect(maxPosition, maxSize);
}

TMinMaxResult WMGetMinMaxInfoRule(const TMinMaxInput &input)
{
    TMinMaxResult r;
    // A missing taskbar reads as a zero rectangle.
    const QRect bar = input.taskbar.isEmpty() ? QRect() : input.taskbar;
    const int left = bar.isNull() ? 0 : bar.x();
    const int top = bar.isNull() ? 0 : bar.y();
    const int right = bar.isNull() ? 0 : bar.x() + bar.width();
    const int bottom = bar.isNull() ? 0 : bar.y() + bar.height();
    r.taskbarEdge = TaskbarEdgeForRect(left, top, right, bottom);
    r.maximizedNow = input.state & Qt::WindowMaximized;
    // The normal state leaves with placed false, but taskbarEdge and maximizedNow are already
    // filled in.
    if (!(input.state & (Qt::WindowMaximized | Qt::WindowMinimized)))
        return r;
    r.placed = true;
    // Screen-relative from here on: with a screen starting at x = 1920, a work area at 1920
    // becomes 0. The offset returns when maxPosition is set.
    const QRect work = input.available.translated(-input.screen.topLeft());
    const bool side = r.taskbarEdge == 1 || r.taskbarEdge == 2;
    const bool topOrBottom = r.taskbarEdge == 3 || r.taskbarEdge == 4;
    const bool narrower = side && input.taskbarAutoHides;
    const bool lower = topOrBottom && input.taskbarAutoHides;
    int width = work.width() - (narrower ? 1 : 0);
    const int height = work.height() - (lower ? 1 : 0);
    int x = 0;
    int y = 0;
    switch (r.taskbarEdge) {
    case 1:
        x = work.x() + (narrower ? 1 : 0);
        break;
    case 3:
        y = work.y() + (lower ? 1 : 0);
        break;
    default:
        break;
    }
    // 1028 is 1024 plus two pixels at each side, hence x = -2. Only a side taskbar narrows the
    // width, so the comparison sees the full work width.
    if (topOrBottom && width == 1024) {
        width = 1028;
        x = -2;
    }
    r.maxPosition = QPoint(x, y) + input.screen.topLeft();
    r.maxSize = QSize(width, height);
    return r;
}

TBorderColors BorderColorsFor(bool activeLook, bool titleBarActive, int lightColor, int darkColor)
{
    TBorderColors c;
    c.outer = colorFromPlatformInt(activeLook ? lightColor : 14120759);
    c.shadow = colorFromPlatformInt(activeLook ? darkColor : 13398324);
    c.ring = colorFromPlatformInt(titleBarActive ? 14509377 : 16768143);
    return c;
}

QList<QRect> BorderRingFrames(const QSize &size, int borderWidth, bool compositionOn)
{
    QList<QRect> frames;
    if (compositionOn || borderWidth < 5)
        return frames;
    const QRect whole(QPoint(0, 0), size);
    // A width of 5 gives one frame at inset 2, and 8 gives four at insets 2 to 5.
    for (int inset = 2; inset <= borderWidth - 3; ++inset)
        frames << whole.adjusted(inset, inset, -inset, -inset);
    return frames;
}

Qt::Edges FrameEdgesAt(const QPoint &pos, const QSize &size, int borderWidth, int cornerReach)
{
    const int x = pos.x();
    const int y = pos.y();
    const int w = size.width();
    const int h = size.height();
    if (borderWidth <= 0 || x < 0 || y < 0 || x >= w || y >= h)
        return {};
    // Left is tested before right and top before bottom, so opposite sides never both hold, even
    // in a window narrower than two bands.
    const bool inLeft = x < borderWidth;
    const bool inRight = !inLeft && x >= w - borderWidth;
    const bool inTop = y < borderWidth;
    const bool inBottom = !inTop && y >= h - borderWidth;
    if (!inLeft && !inRight && !inTop && !inBottom)
        return {}; // the client area
    // The reach is at least the band's width, so a point in the left band is also nearLeft.
    // Otherwise the corner branch could report the right edge for it.
    const int reach = qMax(borderWidth, cornerReach);
    const bool nearLeft = x < reach;
    const bool nearRight = !nearLeft && x >= w - reach;
    const bool nearTop = y < reach;
    const bool nearBottom = !nearTop && y >= h - reach;
    // A corner: on a side's band within reach of the other direction's end.
    if (((inLeft || inRight) && (nearTop || nearBottom)) || ((inTop || inBottom) && (nearLeft || nearRight))) {
        Qt::Edges edges;
        // In a corner one near flag of each pair is set, so not left means right and not top means
        // bottom. With a band of 8 and a reach of 20, (3, 15) gives left and top.
        edges |= nearLeft ? Qt::LeftEdge : Qt::RightEdge;
        edges |= nearTop ? Qt::TopEdge : Qt::BottomEdge;
        return edges;
    }
    if (inLeft)
        return Qt::LeftEdge;
    if (inRight)
        return Qt::RightEdge;
    return inTop ? Qt::TopEdge : Qt::BottomEdge;
}

Qt::CursorShape FrameCursorFor(Qt::Edges edges)
{
    const bool l = edges & Qt::LeftEdge;
    const bool r = edges & Qt::RightEdge;
    const bool t = edges & Qt::TopEdge;
    const bool b = edges & Qt::BottomEdge;
    // Corners come first, because a corner also sets the single flags tested below.
    if ((l && t) || (r && b))
        return Qt::SizeFDiagCursor;
    if ((r && t) || (l && b))
        return Qt::SizeBDiagCursor;
    if (l || r)
        return Qt::SizeHorCursor;
    if (t || b)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

QSize MinFormSizeCheck(const QSize &size)
{
    // Each dimension is raised on its own: 400 x 900 becomes 512 x 900.
    return QSize(qMax(size.width(), kMinFormWidth), qMax(size.height(), kMinFormHeight));
}
