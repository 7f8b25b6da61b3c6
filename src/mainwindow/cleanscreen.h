#pragma once

#include <QtGlobal>

// The clean screen's state: the bottom bar's clickless scroller and skid pad, and the bottom
// bar's pop-up (browserscroller.cpp). The window makes it with itself and keeps it as
// CleanScreen.
class TCleanScreen
{
public:
    int iScrollPointerOffset = -1; // pointer x over the scroller's image; -1 when away
    int iScrollDwellTicks = 0; // ticks the pointer has rested over the scroller
    int iScrollCycle = 1; // the slow zones' cycle
    bool bClicklessScrollClicked = false;
    int iClicklessScrollSpeed = 2; // [prf] clscrsp: 4 slow to very fast, 2 slow to medium
    int iSkidPadRange = 2; // [prf] clskdprg: 2 large, 3 medium, 4 small
    bool bClicklessScrollerVisible = true; // [prf] visclscr
    bool bSkidPadVisible = true; // [prf] visskpd
    qint64 dwLastBottomPanelMoveTick = 0; // monotonic ms of the last bottom-bar move acted on
};
