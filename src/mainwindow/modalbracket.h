#pragma once

#include "foundation/messagedlg.h"
#include "mainwindow/gesturerules.h"

#include <QPoint>
#include <QtGlobal>

#include <array>

class TMasterTimer;

// The modal bracket and the window's busy state.
//
// The program calls WriteSupplementalModelessFlag with FALSE just before anything modal goes up
// (its own boxes and dialogs, the page menus) and with TRUE just after it closed. The bracket
// keeps bModalUIUp (with the controls' host) and bOwnModalUp, and tells the user's
// CorvalSweepwarden that the browser waits for the user ("d+   " + process id) and when it
// stops waiting ("d-   " + process id, then the heartbeat "d1   " + process id), so that the
// helper's freeze watch does not take a waiting browser for a hung one.
class TModalBracket : public TModalUIBracket
{
public:
    explicit TModalBracket(TMasterTimer &timer);

    bool bOwnModalUp = false; // one of the program's own modal dialogs is up
    qint64 dwLastSweepwardenHeartbeatTick = 0; // monotonic ms of the last "d1" heartbeat
    bool bRefreshPending = false; // a page refresh has started
    bool bGesturesOn = false;
    bool bVistaOrLater = true;
    bool bAeroGlassEnabled = true; // desktop composition: the window manager always composes
    gestures::TGestureTrail gestureTrail; // the stroke record of the mouse gesture being drawn

    // FALSE: modal UI goes up; TRUE: it went down. Never raises.
    void WriteSupplementalModelessFlag(bool modeless) override;
    // TRUE when any browser control of slots 1 to 32 reports a ready state below interactive.
    bool AnyWebBrowsersAreStillBusyAndNotInteractive();
    // The common guard of hover and click handlers: TRUE while the program starts, shuts down,
    // closes tabs or opens a batch of them, and while it is not the active application with its
    // main window active.
    bool StartingUpShuttingDownORAnyFormOfBusinessOrAppNotVisibleORActive();
    // End of the busy state: the master timer shows the logo again 30 ticks later.
    void ResetToCorvalLogoIfNotShowing(bool noLogoReset);
    void StopAnimationInclResetCorvalLogoAndResetProgBarProc();
    // Clears the gesture trail (the argument has no effect).
    void ResetDrawingFlagsRedrawIfTrueParam(bool redraw);

private:
    TMasterTimer &m_timer;
};

// Makes `bracket` the message boxes' modal bracket (foundation/messagedlg.h); null unplugs it.
// The shared controls reach it through the main window (TfrmBrowser::WriteSupplementalModelessFlag).
void InstallModalBracket(TModalBracket *bracket);
