#pragma once

#include <QRect>
#include <QTimer>

class TMasterTimer;

// The window's second scheduler: a 5 ms timer (timerTHX) for the short stretches in which only
// smooth movement matters, scrolling the page while a scroll button is held and the grow-and-slide
// animation of the enlarged thumbnail. The two schedulers never run together: switching to this
// one stops the master timer and raises the priorities; switching back restarts the master timer
// and sets them back to normal. Its ticks run on the main thread like the master timer's; the
// master timer's countdowns keep their values meanwhile.
class TThreadedTimer
{
public:
    explicit TThreadedTimer(TMasterTimer &timer);

    QTimer timerTHX; // 5 ms, created disabled
    bool bNewBigThumb = false; // a new picture went into imageBigThumb: the next tick animates it
    bool bSmallPlayerHidden = false; // the animation hid the small media window
    bool bScrollStepRunning = false;
    bool bThumbHoverIdle = true; // no thumbnail is hovered or shown
    int iNavScrollSpeed = 50; // [prf] 3dnscrlspd: pixels per tick of a held scroll button

    bool Enabled() const { return timerTHX.isActive(); }
    // The only switch between the two schedulers (TfrmCVN.EnableTimerTHXIfTrue). Switching on
    // happens only while the window is quiet; switching off always happens.
    void EnableTimerTHXIfTrue(bool enable);
    // One tick (the OnTimer handler; tests call it directly).
    void timerThxTimer();

    // The thumbnail's geometry after the animation's tick with value `t` (400 at the start,
    // counted down to 0), from its geometry before that tick.
    static QRect BigThumbGeometryForTick(int t, const QRect &before);
    // Shows the logo in imageBigThumb again: no stretching, at (0, 0), the medium logo in the
    // compact control panel.
    void ShowLogoInBigThumb();

private:
    TMasterTimer &m_timer;
    bool switchOnAllowed();
};
