// The periodic work of the master timer: jobs that run on every tick or once their interval has
// passed since their time stamp.
#include "foundation/basiccontrols.h"
#include "foundation/controlhost.h"
#include "foundation/favib.h"
#include "foundation/imagelistanim.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/timeedit.h"
#include "foundation/windowsearch.h"
#include "mastertimer.h"
#include "navigatorpad.h"
#include "platform/system.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>

namespace {

// A null label is skipped, so callers can pass a control without checking it first.
void setTextIfDiffers(QLabel *label, const QString &text)
{
    if (label && label->text() != text)
        label->setText(text);
}

// "hh:nn:ss" of a span of time (the hours run on from 0 to 23 like a time of day).
QString spanText(qint64 ms)
{
    // Whole days drop out: 90,061,000 ms is 90,061 s, which leaves 3,661 s and reads "01:01:01".
    const qint64 secs = (ms / 1000) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(secs / 3600, 2, 10, QLatin1Char('0'))
        .arg((secs / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// --- Pure rules.

bool TMasterTimer::TitleAnimStepTaken(int speed, int phase)
{
    // The phase runs from 0 to 3, so speed 3 and above moves on four calls in four, speed 2 on
    // two, speed 1 on one, and 0 or less on none.
    if (speed >= 3)
        return true;
    if (speed == 2)
        return phase == 0 || phase == 2;
    return speed == 1 && phase == 0;
}

// --- Every tick.

void TMasterTimer::NavigatorPadTransparency(bool fired)
{
    auto *pad = qobject_cast<Tfrm3DNavigator *>(jobs.frm3DNavigator());
    if (!ControlVisible(pad))
        return;
    // The pad's rectangle is built in screen coordinates because the cursor position is compared
    // in them.
    const bool inside = QRect(pad->mapToGlobal(QPoint()), pad->size()).contains(input.cursorPos());
    const auto setAlpha = [pad](int alpha) { pad->SetAlpha(alpha); };
    // The two mixed cases, fired with the cursor outside and not fired with it inside, leave the
    // present alpha alone.
    if (fired && inside)
        setAlpha(state.i3DNavHoverAlpha);
    else if (!fired && !inside)
        setAlpha(state.i3DNavIdleAlpha);
}

// Returns true only when the zoomer's image was redrawn in this call.
bool TMasterTimer::MagnifierSlot()
{
    if (msSince(state.dwMagnifierTick) <= 35)
        return false;
    // The stamp is renewed before the other checks, so a call that finds the magnifier off or its
    // window hidden also waits out the next interval.
    state.dwMagnifierTick = input.monotonicMs();
    if (!state.bMagnifierOn)
        return false;
    QWidget *zoomer = jobs.frmZoomer();
    if (!zoomer || !zoomer->isVisible() || zoomer->isMinimized())
        return false;
    // Live movie mode redraws even under a resting cursor, so the test for cursor movement below
    // has to come after it.
    if (jobs.MagnifierLiveMovieMode()) {
        jobs.UpdateZoomerImageAtCursor();
        return true;
    }
    const QPoint cursor = input.cursorPos();
    if (cursor == state.ptMagnifierLastCursor)
        return false;
    state.ptMagnifierLastCursor = cursor;
    jobs.UpdateZoomerImageAtCursor();
    return true;
}

void TMasterTimer::Allow1PopupExpiry()
{
    if (msSince(state.dwAllow1PopupTick) <= 5000)
        return;
    // Either sign of a pending permission is enough to go on, the armed button or the waiting
    // click. Both are cleared below, so the notice is not repeated on the next call.
    if (!jobs.Allow1PopupButtonArmed() && !state.bAllow1PopupNextClick)
        return;
    state.bAllow1PopupNextClick = false;
    jobs.ResetAllow1PopupButton();
    cd.iNotifyPanelTicksLeft = 175;
    ShowNotifyPanel(true, 17, 9, QStringLiteral("'Allow 1 set of popups' expired"));
}

// Returns true only when the main window is hidden and the last mini browser window has gone;
// every other way out, including a completed probe, returns false.
bool TMasterTimer::HelperProbe()
{
    if (host.Run.bStartingUp)
        return false;
    const bool mainVisible = jobs.MainWindowVisible();
    if (!mainVisible && state.iBrowsePopCount <= 0)
        return false;
    if (msSince(state.dwLastSweepwardenProbeTick) <= 3000)
        return false;
    if (!mainVisible) {
        // Only mini browser windows keep the program alive: stop probing when the last is gone.
        bool popVisible = false;
        if (!jobs.FindBrowsePopWindow(popVisible) || !popVisible) {
            // With the count at zero and the main window still hidden, later calls leave at the
            // second check above.
            state.iBrowsePopCount = 0;
            state.dwLastSweepwardenProbeTick = input.monotonicMs();
            return true;
        }
    }
    // Stamped before the test for an active application, so an inactive one is looked at again
    // only after another 3 seconds.
    state.dwLastSweepwardenProbeTick = input.monotonicMs();
    if (!input.applicationActive())
        return false;
    // The flag is cleared first and read straight after the send, so only an answer that arrives
    // before the send returns keeps the helper from being started.
    bSweepwardenWindowFound = false;
    jobs.SendTheSweepwardenACopyDataMessage(998);
    if (!bSweepwardenWindowFound)
        jobs.StartCleanupHelper();
    return false;
}

void TMasterTimer::TitleGradientAnimation()
{
    // While the speed is zero or a plugin hover count is running, the angle and phase stay where
    // they are and the animation resumes from there.
    if (state.iTitleAnimSpeed <= 0 || state.iPluginHoverTicks >= 0)
        return;
    const auto *anim = qobject_cast<const TAnimateImage *>(host.Widgets.AnimateImage1.data());
    const bool busy = anim && anim->Active();
    if (state.bTitleAnimOnlyWhileBusy && !busy &&
        !jobs.IsPowerToolsPageShowingFunc(QStringLiteral("tsQuickSettings"), 225)) {
        // Parked while nothing is busy.
        state.iTitleGradientAngle = -100;
        // Reading before writing keeps the repeated calls of the parked state from setting the
        // same value again.
        if (jobs.RotationTrackBarPosition() != -100)
            jobs.SetRotationTrackBar(-100);
        if (jobs.TitleGradientRotation() != -100)
            jobs.SetTitleGradientRotation(-100);
        return;
    }
    const int phase = state.iTitleAnimPhase;
    // The phase must advance even when no step is taken: at speed 1 it would otherwise stop at 1
    // and never return to 0.
    state.iTitleAnimPhase = (phase + 1) % 4;
    if (!TitleAnimStepTaken(state.iTitleAnimSpeed, phase))
        return;
    if (jobs.TitleGradientReverse() != state.bTitleGradientReverse)
        jobs.SetTitleGradientReverse(state.bTitleGradientReverse);
    int &angle = state.iTitleGradientAngle;
    // The angle runs through the 201 values from -100 to 100 and jumps from one end to the other.
    // At speed 1, with one step in four calls, a full round takes 804 calls.
    if (state.bTitleAnimUpward)
        angle = angle >= 100 ? -100 : angle + 1;
    else
        angle = angle <= -100 ? 100 : angle - 1;
    jobs.SetTitleGradientRotation(angle);
}

void TMasterTimer::QuickGroupAudit(bool fired)
{
    // A standard exception from the audit ends here, and the stamp is renewed either way, so a
    // failing audit is not retried on every call.
    const auto audit = [this] {
        try {
            jobs.AuditQuickGroupsAndRestoreZeroedGroupsIfAny();
        } catch (const std::exception &) { }
        state.dwQuickGroupAuditTick = input.monotonicMs();
    };
    if (fired) {
        if (batchLoading() || jobs.MultiLoadOverlayVisible()) {
            cd.iQuickGroupAuditTicksLeft = 185; // the audit waits for the batch
            return;
        }
        audit();
        return;
    }
    // The time stamp is a second trigger beside the countdown: the audit also runs once more than
    // a minute has passed since the last one.
    if (msSince(state.dwQuickGroupAuditTick) > 60000) {
        state.dwQuickGroupAuditTick = input.monotonicMs();
        audit();
    }
}

void TMasterTimer::HookReattach()
{
    // A phantom click took the message hook off: it comes back 25 ticks later.
    if (state.bHookReattachPending && state.bHookReattachIdle) {
        // Clearing the idle flag lets the countdown be set once per request; it would otherwise
        // start again at 25 on every call and never run out.
        state.bHookReattachIdle = false;
        state.iHookReattachTicksLeft = 25;
    }
    if (state.iHookReattachTicksLeft > 0)
        --state.iHookReattachTicksLeft;
    // The call that sets the count to 25 also takes the first one off, so this is reached on the
    // 25th call, counting that one.
    if (state.iHookReattachTicksLeft < 1 && state.bHookReattachPending) {
        state.bHookReattachPending = false;
        state.bHookReattachIdle = true;
        state.iHookReattachTicksLeft = 0;
        if (!host.Run.bStartingUp)
            jobs.ReattachApplicationMessageHook();
    }
}

// --- The running window.

void TMasterTimer::VolumeTest()
{
    if (PlatformSystem::platformVersion().major < 6 || state.bVolumeTestDone)
        return;
    // The stamp lies in the future until the test is due, and the difference stays at or below
    // zero until then.
    if (msSince(state.dwVolumeTestDueTick) <= 0)
        return;
    state.bVolumeTestDone = true;
    jobs.DoInitialVolumeTestAndResetIfZero();
}

void TMasterTimer::ReminderAlarm()
{
    const TBrowserControls &c = controls;
    const QDateTime now = input.now();
    if (c.PendingPages.btnArmAlarm && c.PendingPages.btnArmAlarm->isChecked()) {
        if (now < state.dAlarmTime) {
            const qint64 left = now.msecsTo(state.dAlarmTime);
            // The remainder is kept as a fraction of a day: six hours, 21,600,000 ms, gives 0.25.
            // Any value above -9999 also marks the alarm as not yet rung.
            state.dAlarmRemaining = left / 86400000.0;
            const QString text = spanText(left);
            if (jobs.IsPowerToolsPageShowingFunc(QStringLiteral("tsInfoCenter/tsCalendar"), 91))
                setTextIfDiffers(c.PendingPages.lblCountdown, text);
            // A hidden panel is only switched to what its check box says; its text follows on the
            // next call that finds it visible.
            if (ControlVisible(c.FeaturePages.pnlReminderIn))
                setTextIfDiffers(c.PendingPages.lblReminderIn, text);
            else if (c.FeaturePages.pnlReminderIn && c.Reminder.cbShowReminderStatusPanel)
                c.FeaturePages.pnlReminderIn->setVisible(c.Reminder.cbShowReminderStatusPanel->isChecked());
        } else if (now > state.dAlarmTime && state.dAlarmRemaining > -9999) {
            // The reset parks the alarm (remaining -9999, alarm time 9 days back) so that it rings
            // once; its owner also sets its buttons back.
            state.dAlarmRemaining = -9999.0;
            // With the alarm time in the past, the parked remainder is what keeps this branch
            // shut. It opens again once a later alarm time lets the countdown above store a real
            // remainder.
            state.dAlarmTime = now.addDays(-9);
            jobs.ResetReminderAlarmToStart(1);
            // An empty snooze field is filled before the tooltip is built, so that the tooltip
            // names a number of minutes.
            if (c.Reminder.editSnooze && c.Reminder.editSnooze->text().isEmpty())
                c.Reminder.editSnooze->setText(QStringLiteral("5"));
            if (c.PendingPages.btnSnooze)
                c.PendingPages.btnSnooze->setToolTip(QStringLiteral("Click to snooze the reminder alarm for ") +
                                        (c.Reminder.editSnooze ? c.Reminder.editSnooze->text() : QStringLiteral("5")) +
                                        QStringLiteral(" minutes"));
            if (c.PendingPages.lblAlarm) {
                const QString message = c.PendingPages.editReminderMessage ? c.PendingPages.editReminderMessage->text() : QString();
                const QString text = message.isEmpty() ? QStringLiteral("Reminder Alarm") : message;
                c.PendingPages.lblAlarm->setText(text);
                c.PendingPages.lblAlarm->setToolTip(text);
            }
            if (c.FeaturePages.pnlAlarm)
                c.FeaturePages.pnlAlarm->show();
            if (state.bAlarmSoundOn)
                jobs.PlayNotifySound(sUserKvdatDir + QStringLiteral("notify.wav"));
            if (!input.applicationActive() || jobs.MainWindowMinimized() || !host.Marks.bTitleBarActive)
                jobs.FlashTheTaskBarButton(2, 5, 1000);
        }
    }
    // The alarm's blink.
    if (ControlVisible(c.FeaturePages.pnlAlarm)) {
        // The count has to fall below zero, so a value of 35 holds the picture hidden for 36 calls
        // and 65 holds it shown for 66. The time label is refreshed at these changes only.
        if (--state.iAlarmBlinkTicks < 0) {
            setTextIfDiffers(c.PendingPages.lblAlertCurrTime, now.toString(QStringLiteral("h:mm ap")));
            if (c.PendingPages.imageAlarm) {
                // isHidden reads the picture's own flag, so a hidden parent does not upset the
                // alternation.
                const bool shown = !c.PendingPages.imageAlarm->isHidden();
                c.PendingPages.imageAlarm->setVisible(!shown);
                state.iAlarmBlinkTicks = shown ? 35 : 65;
            }
        }
    }
    // The InfoCenter clocks.
    if (jobs.IsPowerToolsPageShowingFunc(QStringLiteral("tsInfoCenter/tsCalendar"), 61)) {
        // The AP format gives twelve-hour time, and the first five characters drop the suffix:
        // "03:07 PM" shows as "03:07".
        if (c.PendingPages.lcdClock)
            c.PendingPages.lcdClock->display(now.toString(QStringLiteral("hh:mm AP")).left(5));
        // While a reminder is being set or is armed, the time field must keep its value, so the
        // running clock is not written into it.
        const bool setting =
            (c.PendingPages.btnSetReminder && c.PendingPages.btnSetReminder->isChecked()) || (c.PendingPages.btnArmAlarm && c.PendingPages.btnArmAlarm->isChecked());
        if (jobs.IsPowerToolsPageShowingFunc(QStringLiteral("tsInfoCenter/tsCalendar"), 141) &&
            ControlVisible(c.Reminder.editTimeFormat) && !setting)
            c.Reminder.editTimeFormat->SetTime(now);
    }
}

bool TMasterTimer::NewsfeedSchedule()
{
    if (jobs.MultiLoadOverlayVisible() || state.iMultiPageCount > 0 || state.bClearingStories)
        return false;
    // Due times count in seconds from a fixed base, not from the previous check.
    const qint64 secs = state.dtNewsCheckBase.secsTo(input.now());
    if (secs < state.iNextNewsCheckSecs)
        return false;
    // The feeds are loaded at the first check that falls due rather than at start.
    if (!state.bFeedsLoaded) {
        state.bFeedsLoaded = true;
        jobs.LoadFeedsFromINI();
        jobs.InitializeNewsFilterCombo();
    }
    // With no feeds the due time is not moved, so the next call tests again.
    if (!jobs.FeedManagerHasItems())
        return false;
    // A check at second 300 sets the next for second 420. This comes before the test for a running
    // update, so that case also waits two minutes.
    state.iNextNewsCheckSecs = secs + 120;
    if (state.bNewsUpdateRunning)
        return false;
    jobs.Check4AndPerformNewsUpdatesDue();
    return true;
}

// --- The last step of a running window's tick.

void TMasterTimer::SearchBoxModeNotice()
{
    if (QComboBox *box = controls.ControlPanel.comboUSearch) {
        const QColor normal = colorFromPlatformInt(state.iSearchBoxColor);
        QPalette palette = box->palette();
        if (palette.color(QPalette::Base) != normal) {
            palette.setColor(QPalette::Base, normal);
            box->setPalette(palette);
            box->update();
        }
    }
    QString hint;
    QString notice;
    if (state.iUSearchMode == 2 && state.bFindTextMode) {
        hint = QStringLiteral("Find text mode.   Ctrl+F to focus,  F3 for next,  Ctrl+E for web search mode");
        notice = QStringLiteral("Find text mode");
    } else if (state.iUSearchMode == 2) {
        hint = QStringLiteral("Find-and-highlight mode.   Summary table links jump to first match,  F4 for next");
        notice = QStringLiteral("Find-and-highlight mode");
    } else {
        hint = QStringLiteral("Web search mode.   Ctrl+E to focus,  Alt+1-9 to search,  Ctrl+F for find text mode");
        notice = QStringLiteral("Web search mode");
    }
    if (controls.ControlPanel.comboUSearch)
        controls.ControlPanel.comboUSearch->setToolTip(hint);
    cd.iNotifyPanelTicksLeft = 175;
    ShowNotifyPanel(true, 4, 1, notice);
}

void TMasterTimer::FavouriteButtonFade()
{
    if (!host.FavButtons.bFavFadePending)
        return;
    // The flag is taken down first, and any button still counting raises it again, so the work
    // stops by itself after the last one has faded.
    host.FavButtons.bFavFadePending = false;
    const QColor resting = colorFromPlatformInt(host.FavButtons.iFavButtonColor);
    for (TFavIB *button : jobs.FavouriteButtons()) {
        if (!button)
            continue;
        // A count of 2 falls to 1 and keeps the fade pending; a count of 1 falls to 0 and the
        // button takes its resting colour in this same call.
        if (button->iHoverCountdown > 0 && --button->iHoverCountdown > 0)
            host.FavButtons.bFavFadePending = true;
        if (button->iHoverCountdown >= 1 || button->Color() == resting)
            continue;
        button->setColor(resting);
        if (TPanel *plus = button->pnlPlus) {
            plus->setColor(resting);
            plus->setCaption(QStringLiteral("+"));
            QFont font = plus->font();
            // Points grow with the screen's resolution: 10 points at 96 dpi and 8 points at 120
            // dpi both come to about 13 pixels.
            font.setPointSize(host.Metrics.iScreenLogPixelsY < 111 ? 10 : 8);
            plus->setFont(font);
        }
    }
}

void TMasterTimer::StatusBarClock()
{
    // A status panel narrower than 400 pixels gets neither the clock text nor a change of the
    // clock's visibility.
    if (!controls.Panels.pnlStatus2 || controls.Panels.pnlStatus2->width() <= 399)
        return;
    if (ControlVisible(controls.FeaturePages.pnlClockCalendar))
        setTextIfDiffers(controls.StatusBar.lblDateTime, input.now().toString(QStringLiteral("ddd M/d/yyyy  h:mm AP")));
    else if (controls.FeaturePages.pnlClockCalendar && controls.Reminder.cbShowClockCalendar)
        controls.FeaturePages.pnlClockCalendar->setVisible(controls.Reminder.cbShowClockCalendar->isChecked());
}

void TMasterTimer::PeriodicRelayout()
{
    if (!jobs.PowerToolsOpen())
        return;
    // The counter moves only while the page is active, so the layout runs on every 21st such call.
    if (jobs.WPPageActive() && ++state.iWPLayoutPasses > 20) {
        state.iWPLayoutPasses = 0;
        jobs.SizeWPDocAndRulerPanels();
    }
    if (jobs.QGPageActive() && ++state.iQGLayoutPasses > 20) {
        state.iQGLayoutPasses = 0;
        jobs.GoSizeQGControls();
    }
}

void TMasterTimer::MediaStatusAndAdsCounter()
{
    // The stamp holds the time of the next refresh; a signed difference lets it wait.
    if (msSince(state.dwNextMediaAndAdCountTick) <= 0)
        return;
    state.dwNextMediaAndAdCountTick = input.monotonicMs() + 450;
    if (jobs.MediaPlayerExists())
        setTextIfDiffers(controls.PendingPages.lblPlayerStatus, jobs.MediaPlayerStatusText());
    TTabPanel *tab = host.Slots.pGlobalActiveTP;
    if (state.bShowAds || !tab)
        return;
    const int blocked = tab->Tab().iAdsBlockedCount;
    QLabel *label = controls.StatusBar.lblAdsObjsKilled;
    const int shown = BlockedAdsShownCount(blocked);
    if (label) {
        bool isNumber = false;
        const int onLabel = label->text().toInt(&isNumber);
        // Text that is not a number counts as 0, so an empty label stays empty until there is
        // something to show.
        if ((isNumber ? onLabel : 0) != shown)
            label->setText(QString::number(shown));
    }
    // Each tab is announced once. While startup, a batch or the overlay holds the notice back, the
    // tab's flag stays unset and a later refresh shows it.
    if (!state.bAdFlashFrameLoopBusy && blocked > 0 && !tab->Tab().bAdsAnnounced && startupOver() && !batchLoading() &&
        !jobs.MultiLoadOverlayVisible()) {
        tab->Tab().bAdsAnnounced = true;
        cd.iNotifyPanelTicksLeft = 250;
        const QString number = label ? label->text() : QString::number(shown);
        ShowNotifyPanel(true, 7, 9,
                        QStringLiteral("~ ") + number +
                            QStringLiteral(" ads/trackers blocked.   (Ctrl+Alt+F5 shows all)"));
    }
}
