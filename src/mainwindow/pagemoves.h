#pragma once

#include "platform/webdocument.h"

#include <QPoint>
#include <QString>
#include <QtGlobal>

// The state of the mouse moves over the page (browserpagemoves.cpp): the hover timing, the two
// skid pads, the element under the pointer and the frame it lies in. Points are page points:
// the page view's own coordinates. The window makes it with itself and keeps it as PageMoves.
class TPageMoves
{
public:
    qint64 dwLastPageMouseMoveTick = 0; // monotonic ms of the last hover move handled
    qint64 dwLastExtraButtonsTick = 0; // monotonic ms of the optional buttons' last refresh
    qint64 dwHoverStartTick = 0; // monotonic ms since which the pointer rests
    int iSkidPadMoves = 0; // moves counted on the bottom skid pad
    int iSkidPadAnchor = -1; // where the pointer entered it, -1 outside
    int iSkidPadLastPos = -1;
    QString sLastTagUnderMouse;
    QString sLastStatusTextSeen;
    QString sHRefFromAnchor;
    // The navigator pad's skid pad: moves counted over it, where the pointer entered it (-1
    // outside) and its span; iSkidPadLastPos is the last position on either pad.
    int iNavSkidPadMoves = 0;
    int iNavSkidPadAnchor = -1;
    int iSkidPadSpan = 56;
    // The look-up point in the page, its copy for a frame, and the offset of the frame the
    // element under the pointer lies in.
    QPoint ptDocHitPoint;
    QPoint ptFrameHitPoint;
    QPoint ptFrameDrillOffset;
    bool bHRefLookupBusy = false; // GetHRefFromAnchor runs
    bool bFrameDrillMenuMode = false; // DrillToFrameElement works for the page menu
    // The element under the pointer inside a frame (invalid when it lies in the top document),
    // and the IFRAME it lies in (an empty tag when none).
    TPointerInfo pFrameElementUnderMouse;
    TFrameHop pIFrameUnderMouse;
};
