#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

// The geometry and colours of the main window's own frame, as functions over plain values:
// the taskbar's edge and the maximised place and size, the border's colours, and which edges
// of the window a point on its border grabs.

// What the maximised-size rule reads: the screen the window is on, the part of it that
// panels leave free (the work area), the taskbar's rectangle in the screen's own coordinates
// (empty when there is none: it then counts as a zero rectangle), whether the taskbar hides
// itself and the window's state.
struct TMinMaxInput
{
    QRect screen;
    QRect available;
    QRect taskbar; // relative to the screen's top left; (left, top, right + 1, bottom + 1) edges
    bool taskbarAutoHides = false;
    Qt::WindowStates state = Qt::WindowNoState;
};

struct TMinMaxResult
{
    int taskbarEdge = 4; // 1 left, 2 right, 3 top, 4 bottom
    bool maximizedNow = false;
    bool placed = false; // FALSE for a window in the normal state: the rule stops there
    QPoint maxPosition; // relative to the screen's top left
    QSize maxSize;
    // The maximised rectangle in desktop coordinates (screen top left + maxPosition).
    QRect maxRect() const;
};

// The maximised place and size (WM_GETMINMAXINFO): the taskbar's edge from its rectangle, the
// work area's size less one pixel towards an auto-hiding taskbar so that it can still be
// reached, and on a 1024-pixel-wide work area with the taskbar at the top or bottom two more
// pixels at each side, which puts the side borders just off the screen.
TMinMaxResult WMGetMinMaxInfoRule(const TMinMaxInput &input);

// The border's colours: the outer edge, its shadow at the bottom and right, and the inner ring
// (drawn on displays without composition and a border of 5 pixels or more).
struct TBorderColors
{
    QColor outer;
    QColor shadow;
    QColor ring;
};
// `activeLook`: the title bar counts as active and the application is active; `titleBarActive`
// alone chooses the ring's colour. The active colours are the user's (platform colour values).
TBorderColors BorderColorsFor(bool activeLook, bool titleBarActive, int lightColor, int darkColor);

// The rectangles the border is drawn as, for a window of `size` with a border `borderWidth`
// pixels wide: the inner ring's one-pixel frames (the window's rectangle inset by 2, 3, ... up
// to borderWidth - 3; none with fewer than 5 pixels or with composition on).
QList<QRect> BorderRingFrames(const QSize &size, int borderWidth, bool compositionOn);

// Which edges a point of the window (in its own coordinates) grabs for resizing: the border
// band of `borderWidth` pixels, with the corners `cornerReach` pixels long along each side.
// No edges for a point inside the client area or outside the window.
Qt::Edges FrameEdgesAt(const QPoint &pos, const QSize &size, int borderWidth, int cornerReach);
// The pointer shape over a grabbed edge or corner.
Qt::CursorShape FrameCursorFor(Qt::Edges edges);

// The window's smallest size at the end of a frame drag: 512 x 320.
inline constexpr int kMinFormWidth = 512;
inline constexpr int kMinFormHeight = 320;
QSize MinFormSizeCheck(const QSize &size);
