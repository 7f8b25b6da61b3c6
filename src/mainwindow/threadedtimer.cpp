/*
 * Runs the 5 ms tick that scrolls the page for a held scroll button and moves the enlarged
 * thumbnail through its animation. A countdown in the host's marks serves as the animation's
 * clock: its value picks the thumbnail's size or the step of its slide. A held scroll button or a
 * pressed left button holds the drawing back while the count goes on. When the count has run out,
 * the tick itself switches back to the master timer and, if need be, puts the logo back.
 */
#include "threadedtimer.h"

#include "foundation/basiccontrols.h"
#include "foundation/controlhost.h"
#include "foundation/guardedstep.h"
#include "foundation/hintwindow.h"
#include "foundation/imagelistanim.h"
#include "foundation/inputhelpers.h"
#include "foundation/windowupdatelock.h"
#include "mastertimer.h"

namespace {

// The growth of the thumbnail: two ticks per size, from 155 x 97 at 361-362 to 450 x 248 at
// 321-322 (the row holds for t = low and t = low + 1).
struct GrowRow
{
    int low;
    int width;
    int height;
};
constexpr GrowRow kGrowRows[] = {
    { 361, 155, 97 },  { 359, 170, 105 }, { 357, 185, 112 }, { 355, 200, 120 }, { 353, 215, 127 }, { 351, 230, 135 },
    { 349, 245, 142 }, { 347, 260, 150 }, { 345, 275, 157 }, { 343, 290, 165 }, { 341, 305, 172 }, { 339, 320, 180 },
    { 337, 335, 187 }, { 335, 350, 195 }, { 333, 365, 202 }, { 331, 380, 210 }, { 329, 395, 217 }, { 327, 410, 225 },
    { 325, 425, 232 }, { 323, 440, 240 }, { 321, 450, 248 },
};

bool isSmallPlayerWidth(int width)
{
    return width == 43 || width == 100 || width == 140;
}

} // namespace

TThreadedTimer::TThreadedTimer(TMasterTimer &timer)
    : m_timer(timer)
{
    timerTHX.setInterval(5);
    timerTHX.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timerTHX, &QTimer::timeout, &timerTHX, [this] { timerThxTimer(); });
}

// Sizes follow from `t` alone, but the slide is relative to `before`, so each value of `t` has to
// be passed once and in turn: a skipped tick in the slide leaves the picture short of its end
// position. From 100 down the rectangle comes back unchanged, which keeps the finished picture in
// place for about half a second.
QRect TThreadedTimer::BigThumbGeometryForTick(int t, const QRect &before)
{
    QRect r = before;
    if (t > 362) {
        r.setSize({ 140, 90 });
        return r;
    }
    for (const GrowRow &row : kGrowRows) {
        // For example t = 360 fits the row with low 359 and gives 170 x 105; t = 358 is already
        // the next row, 185 x 112.
        if (t == row.low || t == row.low + 1) {
            r.setSize({ row.width, row.height });
            return r;
        }
    }
    if (t >= 269 && t <= 320) {
        // The slide in numbers: 52 ticks (320 to 269) move it 104 pixels left, the next 78 go 78
        // left and 78 up, and the last 90 go 90 up. The final size is set on the first of them,
        // when the width is still 450.
        if (r.width() != 456)
            r.setSize({ 456, 256 });
        r.translate(-2, 0);
    } else if (t >= 191 && t <= 268) {
        r.translate(-1, -1);
    } else if (t >= 101 && t <= 190) {
        r.translate(0, -1);
    }
    return r;
}

bool TThreadedTimer::switchOnAllowed()
{
    const TControlHost &host = m_timer.host;
    const TMasterTimerState &s = m_timer.state;
    // The !Enabled() near the end makes a second request to switch on do nothing, so a running
    // animation isn't set up again. The two close countdowns must have run out because they stand
    // still once the master timer is stopped.
    return !host.Run.bShuttingDown && (s.bShowAds || !s.bAdFlashFrameLoopBusy) && !bWindowUpdateLocked &&
        !host.Marks.bModalUIUp && !host.Run.bStartingUp && host.Marks.iPostStartupTicksLeft <= kCountdownIdle &&
        host.Run.bMultiLoadComplete && !s.bStartupStage1Running && !s.bPostStartupLoading && !host.Run.bClosingAllTabs &&
        !s.bClosingMultipleTabs && m_timer.Ticks(&TCountdowns::iTrashCloseTabTicksLeft) <= kCountdownIdle &&
        m_timer.Ticks(&TCountdowns::iHotTabCloseTicksLeft) <= kCountdownIdle && m_timer.jobs.MainWindowVisible() &&
        !Enabled() && !m_timer.jobs.MultiLoadOverlayVisible();
}

void TThreadedTimer::EnableTimerTHXIfTrue(bool enable)
{
    TControlHost &host = m_timer.host;
    if (enable) {
        if (!switchOnAllowed())
            return;
        GuardedStep([] { HideHintIfVisible(); });
        host.Marks.bTimerTHXEnabled = true;
        m_timer.timerMASTER.stop();
        GuardedStep([this] { m_timer.jobs.SetThreadPriorities(128); });
        // The ticks come from the main thread's own timer: there is no timer thread whose
        // priority would follow the browsers' ready state.
        timerTHX.start();
        return;
    }
    host.Marks.bTimerTHXEnabled = false;
    host.Marks.iTimerTHXTicksLeft = kCountdownIdle;
    timerTHX.stop();
    // Brings back the media window that the animation hid, but only if the player still exists,
    // still has one of the small widths and still has an item. The early return leaves just this
    // step, so the master timer below restarts in either case.
    GuardedStep([this] {
        if (!bSmallPlayerHidden)
            return;
        bSmallPlayerHidden = false;
        QWidget *player = m_timer.controls.ControlPanel.pnlWMPlayer1;
        if (m_timer.jobs.MediaPlayerExists() && player && isSmallPlayerWidth(player->width()) &&
            m_timer.jobs.MediaPlayerHasCurrentItem()) {
            player->show();
            if (QWidget *control = m_timer.jobs.MediaPlayerControl())
                control->show();
        }
    });
    m_timer.timerMASTER.start();
    GuardedStep([this] { m_timer.jobs.SetThreadPriorities(32); });
}

void TThreadedTimer::ShowLogoInBigThumb()
{
    TImage *thumb = m_timer.controls.ControlPanel.imageBigThumb;
    if (!thumb)
        return;
    thumb->setStretch(false);
    thumb->move(0, 0);
    const TImage *logo =
        m_timer.jobs.ControlPanelMode() == 2 ? m_timer.controls.ControlPanel.imageCorvalMedium : m_timer.controls.ControlPanel.imageCorval;
    // Without a logo image an empty pixmap is set, which clears the last thumbnail.
    thumb->setPicture(logo ? logo->Picture() : QPixmap());
}

void TThreadedTimer::timerThxTimer()
{
    try {
        TControlHost &host = m_timer.host;
        TMasterTimerJobs &jobs = m_timer.jobs;
        // A tick that arrives while a scroll step is still at work is dropped whole, without
        // counting down.
        if (bInProcessMessages || bScrollStepRunning)
            return;
        if (!jobs.MainWindowVisible()) {
            if (Enabled())
                EnableTimerTHXIfTrue(false);
            return;
        }
        int &t = host.Marks.iTimerTHXTicksLeft;
        // `t` refers to the host's counter itself, so EnableTimerTHXIfTrue changes it too.
        // Counting stops at -5, which still lies in the range tested for the end below: an
        // animation whose last ticks were held back by a button still gets its end.
        if (t >= -4)
            --t;
        if (!host.Run.bMultiLoadComplete || jobs.MainWindowMinimized() || host.Run.bStartingUp)
            return;

        // Held scroll buttons.
        if (host.Marks.bScrollDownHeld || host.Marks.bScrollUpHeld) {
            // With both buttons marked as held, down wins.
            const int dy = host.Marks.bScrollDownHeld ? iNavScrollSpeed : -iNavScrollSpeed;
            bScrollStepRunning = true;
            m_timer.state.bHoverReactionsOn = false;
            m_timer.Arm(&TCountdowns::iHoverReactionsOffTicks, 10);
            try {
                if (jobs.HaveActiveDocument())
                    jobs.ScrollActiveDocumentBy(dy);
            } catch (...) {
                // Cleared before the exception goes on; left set, it would make each later tick
                // return at the top.
                bScrollStepRunning = false;
                throw;
            }
            bScrollStepRunning = false;
            return;
        }
        if (!host.Marks.bLeftButtonUp)
            return;

        TImage *thumb = m_timer.controls.ControlPanel.imageBigThumb;
        // Start of the thumbnail animation.
        if (bNewBigThumb) {
            bNewBigThumb = false;
            // The count starts at 400, and the growth begins only at 362, so the picture first
            // stands at 140 x 90 for 38 ticks, about 190 ms.
            t = 400;
            if (thumb)
                thumb->setStretch(true);
            QWidget *player = m_timer.controls.ControlPanel.pnlWMPlayer1;
            if (ControlVisible(player) && isSmallPlayerWidth(player->width())) {
                player->hide();
                if (QWidget *control = m_timer.jobs.MediaPlayerControl())
                    control->hide();
                bSmallPlayerHidden = true;
            }
        }
        if (t >= 1 && thumb) {
            const QRect next = BigThumbGeometryForTick(t, thumb->geometry());
            if (next != thumb->geometry())
                thumb->setGeometry(next);
        }
        // End of the animation.
        if (t >= -8 && t <= 0) {
            t = kCountdownIdle;
            EnableTimerTHXIfTrue(false);
            auto *anim = qobject_cast<TAnimateImage *>(host.Widgets.AnimateImage1.data());
            if (ControlVisible(host.Widgets.AnimateImage1)) {
                host.Widgets.AnimateImage1->hide();
                if (anim)
                    anim->setActive(false);
                if (host.Widgets.pnlHDTVThumb) {
                    host.Widgets.pnlHDTVThumb->show();
                    RedrawWindowNowUnlessLocked(host.Widgets.pnlHDTVThumb);
                }
            }
            if (bThumbHoverIdle && ControlVisible(host.Widgets.pnlHDTVThumb))
                return;
            bThumbHoverIdle = true;
            if (host.Widgets.pnlHDTVThumb)
                host.Widgets.pnlHDTVThumb->show();
            ShowLogoInBigThumb();
        }
    } catch (const std::exception &) { }
}
