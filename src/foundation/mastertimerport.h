#pragma once

#include "foundation/countdown.h"
#include "foundation/mastertimerstate.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>

class TPanel;

// What the feature modules see of the main window's master timer (mainwindow/mastertimer.h,
// TMasterTimer): the state the tick reads and the handlers set, the countdowns they arm and read,
// and the timer's operations they call. The timer implements it in full; a module holds it as
// a TPeer<TMasterTimerPort> (or a reference), so that it needs only this header.
class TMasterTimerPort
{
public:
    virtual ~TMasterTimerPort() = default;

    // The main window's flags and stamps the tick reads (foundation/mastertimerstate.h).
    TMasterTimerState state;

    // --- The countdowns (foundation/countdown.h), armed with a number of ticks (0: the next
    // tick, kCountdownIdle: cancelled) and read back, e.g.
    //     timer.Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
    using TCountdown = int TCountdowns::*;
    void Arm(TCountdown countdown, int ticks) { cd.*countdown = ticks; }
    int Ticks(TCountdown countdown) const { return cd.*countdown; }
    // A countdown of a row (per slot 1..32, per search button 1..9); an index outside the row is
    // ignored and reads idle.
    template<std::size_t N>
    void Arm(std::array<int, N> TCountdowns::*row, int index, int ticks)
    {
        if (index >= 0 && static_cast<std::size_t>(index) < N)
            (cd.*row)[static_cast<std::size_t>(index)] = ticks;
    }
    template<std::size_t N>
    int Ticks(std::array<int, N> TCountdowns::*row, int index) const
    {
        return index >= 0 && static_cast<std::size_t>(index) < N ? (cd.*row)[static_cast<std::size_t>(index)]
                                                                 : kCountdownIdle;
    }
    // The countdowns whose actions act on what they were armed with.
    virtual void ArmAdPass(int slot, int ticks) = 0;
    // The slot the pending ad pass is for (-99 none).
    virtual int AdPassSlot() const = 0;
    // The pending double-click menu is cancelled: idle, and its slot forgotten.
    virtual void CancelDblClickMenu() = 0;
    // Only the slot is forgotten (the active tab changed): the countdown still runs out, but
    // the menu no longer shows.
    virtual void ForgetDblClickMenuSlot() = 0;
    // The word processor's view is put back `ticks` ticks from now (after a drop into its
    // editor): the scroll position, and unless `itemNo` is -99 the caret, in paragraph `itemNo`
    // at `itemOffs` (the word processor's RestoreWPView reads them).
    virtual void ArmWPViewRestore(int scrollPos, int itemNo, int itemOffs, int ticks) = 0;

    // --- The clock.
    // Milliseconds of the monotonic clock the tick reads.
    virtual qint64 monotonicMs() = 0;
    // Time since a stamp on the monotonic clock, signed.
    virtual qint64 msSince(qint64 stamp) = 0;

    // --- The notification strip.
    // Shows or hides the notification strip (TfrmCVN.ShowNotifyPanel).
    virtual void ShowNotifyPanel(bool show, int code, int priority, const QString &text) = 0;
    // The strip itself; null before the window made it.
    virtual TPanel *pnlNotify() const = 0;

    // --- The modal bracket and the busy state.
    virtual void StopAnimationInclResetCorvalLogoAndResetProgBarProc() = 0;
    // Clears the gesture trail (the argument has no effect).
    virtual void ResetDrawingFlagsRedrawIfTrueParam(bool redraw) = 0;
    virtual bool bGesturesOn() const = 0;
    // One of the program's own modal dialogs is up.
    virtual bool bOwnModalUp() const = 0;
    virtual bool bVistaOrLater() const = 0;
    virtual bool bAeroGlassEnabled() const = 0;
    // Monotonic ms of the last "d1" heartbeat sent to the CorvalSweepwarden.
    virtual qint64 &dwLastSweepwardenHeartbeatTick() = 0;

    // The threaded timer runs (smooth scrolling or the thumbnail animation).
    virtual bool THXEnabled() const = 0;

    // --- Work of the window that the tick calls too.
    virtual bool IsPowerToolsPageShowingFunc(const QString &page, int minHeight) = 0;
    virtual bool MultiLoadOverlayVisible() = 0;
    virtual bool IsGlobalOffline() = 0;
    virtual void DoNCBorderRedrawNow() = 0;
    virtual void SendTheSweepwardenACopyDataMessage(int code) = 0;
    virtual void GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem() = 0;

    // --- Pure rules of the periodic work.
    // The number the blocked-ads label shows for a blocked count.
    static int BlockedAdsShownCount(int blocked)
    {
        if (blocked > 46)
            return blocked / 3;
        if (blocked > 18)
            return blocked / 2;
        return blocked;
    }
    // The engine class of a user-agent text: 7 for version 7 and later, else 6.
    static int EngineVersionClass(const QString &userAgent)
    {
        static const char *const newer[] = { " MSIE 7.", " MSIE 8.", " MSIE 9.", " MSIE 1" };
        for (const char *mark : newer)
            if (userAgent.contains(QLatin1String(mark)))
                return 7;
        // An engine that does not call itself MSIE at all is a current one.
        return userAgent.contains(QLatin1String(" MSIE ")) ? 6 : 7;
    }

protected:
    // The countdowns' values; the timer's countdown table serves them on every tick.
    TCountdowns cd;
};
