/*
 * Tracks whether modal UI is up and when the busy state ends, working on the host, countdowns and
 * jobs of the master timer passed to the constructor. Calls to WriteSupplementalModelessFlag come
 * in pairs around a dialog and keep the flags and the cleanup helper in step. Two query methods
 * read page and program state for callers that must hold back. The reset methods stop the threaded
 * timer and use a countdown to hand the return of the logo to the master timer.
 */
#include "modalbracket.h"

#include "foundation/controlhost.h"
#include "foundation/messagedlg.h"
#include "mastertimer.h"

#include <QProgressBar>

namespace {

// Command codes of the cleanup helper (foundation/copydatamessages.h: SweepwardenCommandText).
constexpr int kHeartbeat = 1; // "d1   " + pid
constexpr int kWaitingForUser = 2; // "d+   " + pid
constexpr int kDoneWaiting = 3; // "d-   " + pid

} // namespace

TModalBracket::TModalBracket(TMasterTimer &timer)
    : m_timer(timer)
{ }

void TModalBracket::WriteSupplementalModelessFlag(bool modeless)
{
    try {
        TControlHost &host = m_timer.host;
        // From here on neither the flags nor the helper are touched, so a dialog that closes
        // during shut-down leaves bModalUIUp as it was.
        if (host.Run.bShuttingDown || host.Run.bDestroying)
            return;
        // A trail started before the dialog must not survive it.
        if (bGesturesOn)
            ResetDrawingFlagsRedrawIfTrueParam(false);
        if (modeless) {
            host.Marks.bModalUIUp = false;
            bOwnModalUp = false;
            m_timer.jobs.SendTheSweepwardenACopyDataMessage(kDoneWaiting);
            m_timer.jobs.SendTheSweepwardenACopyDataMessage(kHeartbeat);
            // The stamp is shared with the message hook, which therefore waits a full 3.5 s from
            // this heartbeat before it sends another.
            dwLastSweepwardenHeartbeatTick = m_timer.input.monotonicMs();
        } else {
            // During start-up the helper is told all the same, but the window's flags stay.
            if (!host.Run.bStartingUp) {
                host.Marks.bModalUIUp = true;
                bOwnModalUp = true;
            }
            m_timer.jobs.SendTheSweepwardenACopyDataMessage(kWaitingForUser);
        }
        if (bVistaOrLater && !bAeroGlassEnabled && host.Metrics.iSideBorderCX > 4 && m_timer.jobs.MainWindowVisible() &&
            !m_timer.jobs.MainWindowMinimized())
            m_timer.jobs.DoNCBorderRedrawNow();
    } catch (const std::exception &) { }
}

bool TModalBracket::AnyWebBrowsersAreStillBusyAndNotInteractive()
{
    try {
        TControlHost &host = m_timer.host;
        for (int slot = 1; slot <= 32; ++slot) {
            // An empty slot yields null and counts as not busy.
            QWidget *wb = host.GetWBFromPanelNumFunc(slot);
            if (wb && host.WBReadyState(wb) < 3)
                return true;
        }
    } catch (const std::exception &) { }
    return false;
}

bool TModalBracket::StartingUpShuttingDownORAnyFormOfBusinessOrAppNotVisibleORActive()
{
    const TControlHost &host = m_timer.host;
    if (host.Run.bStartingUp || host.Run.bShuttingDown || host.Run.bDestroying || host.Run.bClosingAllTabs ||
        m_timer.state.bClosingMultipleTabs || !host.Run.bMultiLoadComplete)
        return true;
    return !(m_timer.input.applicationActive() && host.Marks.bTitleBarActive);
}

void TModalBracket::ResetToCorvalLogoIfNotShowing(bool noLogoReset)
{
    // A pending refresh is used up here and lets the reset go on even when the threaded timer is
    // already off.
    if (bRefreshPending)
        bRefreshPending = false;
    else if (!m_timer.thx.Enabled())
        return; // nothing is busy
    m_timer.Arm(&TCountdowns::iBusyAnimTicks, 0);
    m_timer.host.Marks.iTimerTHXTicksLeft = kCountdownIdle;
    try {
        if (m_timer.thx.Enabled())
            m_timer.thx.EnableTimerTHXIfTrue(false);
    } catch (const std::exception &) {
        return;
    }
    if (noLogoReset)
        return;
    const TControlHost &host = m_timer.host;
    const bool animationHidden = !ControlVisible(host.Widgets.AnimateImage1);
    const bool thumbShowing = ControlVisible(host.Widgets.pnlHDTVThumb);
    // The countdown is left at 0 only when the animation is hidden, the thumbnail hover is idle
    // and the thumbnail shows, all three together.
    if (!(animationHidden && m_timer.thx.bThumbHoverIdle && thumbShowing))
        m_timer.Arm(&TCountdowns::iBusyAnimTicks, 30); // the tick shows the logo when it runs out
}

void TModalBracket::StopAnimationInclResetCorvalLogoAndResetProgBarProc()
{
    try {
        ResetToCorvalLogoIfNotShowing(false);
    } catch (const std::exception &) { }
    if (QProgressBar *bar = m_timer.controls.Panels.ProgressBar1) {
        // The maximum goes first because QProgressBar ignores a value outside its range.
        bar->setMaximum(10000);
        bar->setValue(10000);
    }
}

void TModalBracket::ResetDrawingFlagsRedrawIfTrueParam(bool)
{
    // A fresh trail replaces the old one, so points and directions recorded so far are gone;
    // callers that still need them must read them first.
    gestureTrail = gestures::TGestureTrail();
}

void InstallModalBracket(TModalBracket *bracket)
{
    InstallModalUIBracket(bracket);
}
