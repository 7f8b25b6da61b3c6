#pragma once

#include <QtGlobal>

// When the layers' sessions are written: a change arms one short delay (500 ms); further changes
// while it runs do not move it, so a burst of changes gives a single save. When the delay ends
// while the left mouse button is held (a drag may still change the tabs), the save waits and
// looks again every second until the button is up. A save that is not wanted at that moment
// (one already runs, a batch of pages is opening, several tabs are closing) is dropped; the next
// change arms the delay again.
//
// The schedule holds no timer of its own: the window starts a one-shot timer for Interval()
// whenever Request or Due says so, and calls Due when it fires. Times are milliseconds of any
// monotonic clock, so tests drive it without waiting.
class TAutosaveSchedule
{
public:
    static constexpr int kFirstDelayMs = 500;
    static constexpr int kHeldButtonRetryMs = 1000;

    enum class Fire {
        Wait, // not due yet, or stopped while the window closes: nothing to do
        Retry, // the button is held: start the timer again for Interval()
        Save, // write the sessions now
        Drop, // not now: the request is forgotten
    };

    // What the window reports at the moment of a request or of the timer.
    struct TState
    {
        bool anyLayerDirty = false;
        bool closingWindow = false; // shutting down or being destroyed
        bool batchLoading = false; // a batch of pages is opening (bMultiLoadComplete FALSE)
        bool closingTabs = false; // all tabs or several tabs are being closed
        bool autosaveRunning = false;
        bool leftButtonDown = false;
    };

    // A change asks for a save. TRUE when this armed the delay (the window starts its timer);
    // FALSE when nothing changed, the window is busy, or a save is already pending.
    bool Request(qint64 nowMs, const TState &state);
    // The timer fired at `nowMs`.
    Fire Due(qint64 nowMs, const TState &state);
    // The timer is freed (after a save, a drop, or by the window).
    void Cancel();

    bool Pending() const { return m_pending; }
    int Interval() const { return m_interval; }
    qint64 DueAt() const { return m_dueAt; }

private:
    bool m_pending = false;
    int m_interval = kFirstDelayMs;
    qint64 m_dueAt = 0;
};
