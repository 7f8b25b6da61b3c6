// The order of the master timer's steps, where a tick ends early, and the periodic work.
#include "timerfixture.h"

#include "foundation/tabpanel.h"
#include "mainwindow/notifypanel.h"

#include "foundation/basiccontrols.h"
#include "foundation/favib.h"
#include "foundation/handoverreceivers.h"

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

// A tick records the number of each step it enters, and a step may end the tick. Each case changes
// a quiet rig just enough for one exit to apply; an untouched rig runs through to step 59.
TEST(MasterTimerTickTest, EarlyExitsEndTheTickAtTheirStep)
{
    struct Case
    {
        const char *what;
        // Runs on a new rig before its single tick. A countdown armed with 0 is due in that very
        // tick, one armed with more is still counting.
        std::function<void(TimerRig &)> setup;
        int lastStep;
    };
    // Rows stand in step order. A new step in the middle of the tick shifts the numbers of all
    // rows after it, and those in the other tests too.
    const Case cases[] = {
        { "destroying", [](TimerRig &r) { r.host.Run.bDestroying = true; }, 1 },
        { "first visible tick", [](TimerRig &r) { r.timer.state.bSkipFirstVisibleTick = true; }, 11 },
        { "first show counting", [](TimerRig &r) { r.timer.Arm(&TCountdowns::iFirstShowTicksLeft, 10); }, 12 },
        { "bring to front counting", [](TimerRig &r) { r.timer.Arm(&TCountdowns::iBringToFrontTicksLeft, 3); }, 13 },
        { "eyedropper", [](TimerRig &r) { r.timer.state.bEyedropperActive = true; }, 17 },
        { "title-bar click", [](TimerRig &r) { r.timer.Arm(&TCountdowns::iTitleBarClickTicksLeft, 0); }, 23 },
        { "first stage running", [](TimerRig &r) { r.timer.state.bStartupStage1Running = true; }, 28 },
        { "second stage loading", [](TimerRig &r) { r.timer.state.bPostStartupLoading = true; }, 28 },
        { "closing all tabs", [](TimerRig &r) { r.host.Run.bClosingAllTabs = true; }, 28 },
        { "closing several tabs", [](TimerRig &r) { r.timer.state.bClosingMultipleTabs = true; }, 28 },
        { "last mini browser gone",
          [](TimerRig &r) {
              // Three things are needed here: a hidden main window, a count of one mini browser,
              // and a clock moved past the 3 s probe interval. The probe then finds no window and
              // the tick ends.
              r.jobs.visible = false;
              r.timer.state.iBrowsePopCount = 1;
              r.input.ms += 3001;
          },
          33 },
        { "shutting down", [](TimerRig &r) { r.host.Run.bShuttingDown = true; }, 34 },
        { "close image held", [](TimerRig &r) { r.host.Run.bCloseOrRelaunchBtnDown = true; }, 34 },
        { "panels resizing", [](TimerRig &r) { r.timer.state.bResizingMasterPanels = true; }, 34 },
        { "left button held", [](TimerRig &r) { r.host.Marks.bLeftButtonUp = false; }, 38 },
        { "scroll button held", [](TimerRig &r) { r.host.Marks.bScrollDownHeld = true; }, 38 },
        { "step busy, title bar active", [](TimerRig &r) { r.timer.state.bTimerStepBusy = true; }, 39 },
        { "plug-in hover", [](TimerRig &r) { r.jobs.pluginEndsTick = true; }, 41 },
        { "not shown yet", [](TimerRig &r) { r.timer.state.bMainFormShown = false; }, 42 },
        { "first stage due", [](TimerRig &r) { r.timer.state.bStartupStage1Pending = true; }, 43 },
        { "second stage counting", [](TimerRig &r) { r.host.Marks.iPostStartupTicksLeft = 30; }, 44 },
        { "still starting", [](TimerRig &r) { r.host.Run.bStartingUp = true; }, 45 },
        { "window hidden", [](TimerRig &r) { r.jobs.visible = false; }, 45 },
        { "hand-over ran", [](TimerRig &r) { r.jobs.handOverEndsTick = true; }, 46 },
        { "hot tab closes", [](TimerRig &r) { r.timer.Arm(&TCountdowns::iHotTabCloseTicksLeft, 0); }, 47 },
        { "minimized", [](TimerRig &r) { r.jobs.minimized = true; }, 49 },
        { "overlay shown", [](TimerRig &r) { r.jobs.overlay = true; }, 49 },
        { "batch pages pending", [](TimerRig &r) { r.timer.state.iMultiPageCount = 2; }, 49 },
        { "paste into the word processor", [](TimerRig &r) { r.timer.Arm(&TCountdowns::iPasteIntoWPTicksLeft, 0); },
          50 },
        { "title bar inactive", [](TimerRig &r) { r.host.Marks.bTitleBarActive = false; }, 56 },
        { "tab switching", [](TimerRig &r) { r.timer.state.bTabSwitchInProgress = true; }, 56 },
        { "batch loading", [](TimerRig &r) { r.host.Run.bMultiLoadComplete = false; }, 56 },
        { "scroller moved", [](TimerRig &r) { r.jobs.clicklessMoved = true; }, 58 },
        { "quiet running window", [](TimerRig &) {}, 59 },
    };
    for (const Case &c : cases) {
        // A rig must not be reused: flags and countdowns set for one exit would end the next row's
        // tick too early.
        TimerRig rig;
        c.setup(rig);
        rig.tick();
        EXPECT_EQ(rig.lastStep(), c.lastStep) << c.what;
        // Every step before the end ran, in order.
        const auto &steps = rig.timer.lastTickSteps();
        // Steps are numbered from 1, so entry i holds i + 1; a tick ending at 11 must have
        // recorded 1 to 11 without a gap. The assertion stops at the first wrong entry, as those
        // after it would be wrong too.
        for (std::size_t i = 0; i < steps.size(); ++i)
            ASSERT_EQ(steps[i], static_cast<int>(i) + 1) << c.what;
    }
}

// Chains the countdowns of a start. Tick 1 is skipped, the first show counts 10 and acts on tick
// 12, bring-to-front counts 5 and acts on 18 together with stage 1, and stage 2 counts 30 and acts
// on 49.
TEST(MasterTimerTickTest, StartUpRunsItsStagesInOrder)
{
    TimerRig rig;
    rig.host.Run.bStartingUp = true;
    // Far beyond the 52 ticks driven here, so stage 2 cannot come due until stage 1 sets the real
    // wait of 30.
    rig.host.Marks.iPostStartupTicksLeft = 20000;
    rig.timer.state.bStartupStage1Pending = true;
    rig.timer.state.bSkipFirstVisibleTick = true;
    rig.timer.Arm(&TCountdowns::iFirstShowTicksLeft, 10); // set by the show handler
    // The hooks in during stand in for what the real job does when called. Here the first page
    // arms the next countdown, without which the window would not be brought to front.
    rig.jobs.during[QStringLiteral("StartFirstPage")] = [&] { rig.timer.Arm(&TCountdowns::iBringToFrontTicksLeft, 5); };
    // Ending bStartingUp and setting the wait for stage 2 is stage 1's task; the ticks after it
    // depend on both.
    rig.jobs.during[QStringLiteral("RunStartupStage1")] = [&] {
        rig.host.Run.bStartingUp = false;
        rig.host.Marks.iPostStartupTicksLeft = 30;
    };
    std::map<QString, int> tickOf;
    std::vector<int> lastSteps;
    for (int n = 1; n <= 52; ++n) {
        // Remembers how many calls were logged, so that the loop below sees just those made by
        // this tick.
        const qsizetype before = rig.jobs.calls.size();
        rig.tick();
        // emplace does not overwrite, so tickOf keeps the first tick in which a job ran. A job
        // that never ran reads as 0 below and fails its check.
        for (qsizetype i = before; i < rig.jobs.calls.size(); ++i)
            tickOf.emplace(rig.jobs.calls.at(i), n);
        lastSteps.push_back(rig.lastStep());
    }
    EXPECT_EQ(lastSteps[0], 11) << "the first visible tick does nothing";
    // The last of the 52 ticks comes after both stages and runs all 59 steps.
    EXPECT_EQ(rig.timer.lastTickSteps().size(), 59u);
    // lastSteps counts from 0, so entry 1 is tick 2: the first-show countdown is running and ends
    // the tick at step 12.
    EXPECT_EQ(lastSteps[1], 12);
    EXPECT_EQ(tickOf[QStringLiteral("StartFirstPage")], 12);
    // Tick 13 is the first to count the 5 armed in tick 12, as that tick ended at step 12. Six
    // ticks, 13 to 18, lead to BringToFront.
    EXPECT_EQ(lastSteps[12], 13);
    EXPECT_EQ(tickOf[QStringLiteral("BringToFront")], 18);
    EXPECT_EQ(tickOf[QStringLiteral("RunStartupStage1")], 18);
    EXPECT_EQ(lastSteps[18], 44);
    // Stage 1 set 30 in tick 18, so ticks 19 to 48 count it down and tick 49 acts. That tick still
    // ends at step 44, and tick 50 is the first full one.
    EXPECT_EQ(tickOf[QStringLiteral("RunStartupStage2")], 49);
    EXPECT_EQ(lastSteps[48], 44);
    EXPECT_EQ(lastSteps[49], 59);
    EXPECT_EQ(rig.host.Marks.iPostStartupTicksLeft, kCountdownIdle);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("RunStartupStage1")), 1);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("RunStartupStage2")), 1);
}

// A page handed over while the second start-up stage counts down opens at the next tick; a
// document handed over waits for the stage, as does everything else after step 44.
TEST(MasterTimerTickTest, PageHandedOverDuringTheSecondStageOpensAtOnce)
{
    const struct
    {
        int action;
        bool startingUp;
        // Hand-overs expected within the one tick, which ends at step 44 in each case. Just a
        // page, handed over once start-up is past, goes ahead of the stage.
        int handOversBeforeTheStage;
    } cases[] = { { kLaunchActionNewTab, false, 1 },
                  { kLaunchActionDocument, false, 0 },
                  { kLaunchActionNewTab, true, 0 },
                  { 0, false, 0 } };
    for (const auto &c : cases) {
        TimerRig rig;
        rig.host.Marks.iPostStartupTicksLeft = 30;
        rig.host.Run.bStartingUp = c.startingUp;
        // The pending launch lives in globals that outlast the rig, hence the reset at the end of
        // each round. Without it the next test would inherit a hand-over.
        iPendingLaunchAction = c.action;
        sPendingLaunchTarget = QStringLiteral("http://handed.example/");
        rig.tick();
        EXPECT_EQ(rig.lastStep(), 44) << c.action;
        EXPECT_EQ(rig.jobs.count(QStringLiteral("RunHandOverActions")), c.handOversBeforeTheStage) << c.action;
        // An early hand-over must not pull the stage forward: its countdown is still near 30.
        EXPECT_EQ(rig.jobs.count(QStringLiteral("RunStartupStage2")), 0) << c.action;
        iPendingLaunchAction = 0;
        sPendingLaunchTarget.clear();
    }
}

// The platform's readings are taken once a tick; outside a tick, and in a tick inside a tick,
// each call reads the pointer anew.
TEST(MasterTimerTickTest, APointerReadingLastsOneTickOnly)
{
    TMasterTimerInput input;
    const QPoint start(100, 100);
    QCursor::setPos(start);
    // A precondition, not a result: where the pointer cannot be placed, the checks below would say
    // nothing.
    ASSERT_EQ(input.cursorPos(), start) << "the platform cannot place the pointer";
    {
        // The scope object marks the tick: a reading taken inside is kept until the block ends.
        // The pointer is then moved under it to tell a kept reading from a new one.
        const TMasterTimerInput::TTickScope tick(input);
        EXPECT_EQ(input.cursorPos(), start);
        QCursor::setPos(start + QPoint(5, 0));
        EXPECT_EQ(input.cursorPos(), start) << "read twice in one tick";
        {
            const TMasterTimerInput::TTickScope inner(input);
            EXPECT_EQ(input.cursorPos(), start + QPoint(5, 0)) << "a tick inside a tick read an old position";
            // Moved while the inner tick is open. The outer one must not return to its 100 nor
            // take over the inner 105; it reads again and gets 110.
            QCursor::setPos(start + QPoint(10, 0));
        }
        EXPECT_EQ(input.cursorPos(), start + QPoint(10, 0)) << "the outer tick kept a reading from before";
        // The clock follows the same rule: two calls in one tick give the same time, however long
        // lies between them.
        EXPECT_EQ(input.now(), input.now());
    }
    QCursor::setPos(start + QPoint(15, 0));
    EXPECT_EQ(input.cursorPos(), start + QPoint(15, 0)) << "a reading outlived its tick";
}

TEST(MasterTimerTickTest, NotificationHidesOnTimeWhileTabsClose)
{
    TimerRig rig;
    QWidget status;
    auto *panel = rig.timer.notify.createPanel(&status);
    // Closing several tabs ends each tick at step 28, so the countdown and the hiding must both
    // happen by then. Further down, the message would stay up as long as tabs are closing.
    rig.timer.state.bClosingMultipleTabs = true;
    rig.timer.Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
    rig.timer.ShowNotifyPanel(true, 12, 5, QString());
    ASSERT_FALSE(panel->isHidden());
    rig.tick(175);
    EXPECT_FALSE(panel->isHidden());
    rig.tick();
    EXPECT_TRUE(panel->isHidden()) << "hidden on tick 176";
    EXPECT_EQ(rig.lastStep(), 28);
    EXPECT_EQ(rig.timer.notify.iNotifyLevel, 0);
}

TEST(MasterTimerTickTest, ElapsedTimeSlotsRunAtTheirIntervals)
{
    TimerRig rig;
    // A tick moves the rig's clock by 10 ms. Work with an interval runs on the first tick past it,
    // so 10,000 ms hold 27 runs at 360 ms, 21 at 460 ms and 9 at 1,010 ms.
    rig.tick(1000); // 10 s
    EXPECT_EQ(rig.jobs.count(QStringLiteral("UpdateGlobalWindowsSystemMetrics")), 3);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("Sweepwarden:998")), 3);
    // The helper answers its probes here, so there is no reason to start it.
    EXPECT_EQ(rig.jobs.count(QStringLiteral("StartCleanupHelper")), 0);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("ControlAreaHover")), 27); // every 360 ms
    EXPECT_EQ(rig.jobs.count(QStringLiteral("AutoHidePopOutPanels")), 21); // every 460 ms
    EXPECT_EQ(rig.jobs.count(QStringLiteral("PortablePanelCheck")), 9); // every 1,010 ms
    // The media slot keeps its next time: once at once, then every 460 ms, never on every tick.
    EXPECT_EQ(rig.jobs.count(QStringLiteral("MediaStatus")), 22);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("QGAudit")), 0);
    // One jump of the clock past the audit's interval brings a single run; missed time is not made
    // up for.
    rig.input.ms += 60000;
    rig.tick();
    EXPECT_EQ(rig.jobs.count(QStringLiteral("QGAudit")), 1);
}

TEST(MasterTimerTickTest, StampInTheFutureWaits)
{
    // A stamp set ahead of the clock (the next media refresh) waits for the clock to pass it.
    TimerRig rig;
    rig.timer.state.dwNextMediaAndAdCountTick = rig.input.ms + 2000;
    // 199 ticks are 1,990 ms, short of the stamp at 2,000. Two more give 2,010, and the refresh
    // runs once.
    rig.tick(199);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("MediaStatus")), 0);
    rig.tick(2);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("MediaStatus")), 1);
}

TEST(MasterTimerTickTest, HelperProbe)
{
    TimerRig rig;
    rig.jobs.helperAnswers = false;
    // 301 ticks are 3,010 ms, just past the 3 s interval. One probe goes unanswered, and that
    // leads to one start of the helper.
    rig.tick(301);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("Sweepwarden:998")), 1);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("StartCleanupHelper")), 1);
    // Only when the application is active.
    rig.input.active = false;
    // Another 3 s pass with the application inactive and the number of probes stays at 1.
    rig.tick(301);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("Sweepwarden:998")), 1);
    rig.input.active = true;
    // The main window hidden with one mini browser open: the probe goes on every 3 s.
    rig.jobs.visible = false;
    // With the main window hidden, an open mini browser is what keeps the probe going. The count
    // alone does not do it: the window is also looked up.
    rig.timer.state.iBrowsePopCount = 1;
    rig.jobs.popWindowExists = rig.jobs.popWindowVisible = true;
    rig.tick(301);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("Sweepwarden:998")), 2);
    // That window closed: the next probe resets the count and probing stops.
    rig.jobs.popWindowExists = false;
    rig.tick(301);
    EXPECT_EQ(rig.timer.state.iBrowsePopCount, 0);
    // With the count at 0 and the main window hidden, ticks now stop at step 33.
    EXPECT_EQ(rig.lastStep(), 33);
    rig.tick(1000);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("Sweepwarden:998")), 2);
}

TEST(MasterTimerTickTest, WorkingSetOnce5SecondsAfterTheLastMinimize)
{
    TimerRig rig;
    // Does what minimizing does to the timer: stamps the time and leaves a request pending.
    auto minimize = [&] {
        rig.timer.state.dwMinimizeTick = rig.input.ms;
        rig.timer.state.bWorkingSetResizePending = true;
    };
    minimize();
    rig.tick(200);
    // The second minimize comes 2 s after the first and restarts the wait. Counted from the first
    // it would end after about 300 ticks, not 501.
    minimize();
    EXPECT_EQ(rig.ticksUntil([&] { return rig.jobs.count(QStringLiteral("SetWorkingSetSize")) > 0; }), 501);
    // Two further waits' worth of time. The request is used up by the first run, so the old stamp
    // must not trigger it again.
    rig.tick(1000);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("SetWorkingSetSize")), 1);
}

TEST(MasterTimerTickTest, OneTimePopupPermissionExpires)
{
    TimerRig rig;
    QWidget status;
    TNotifyPanel *panel = rig.timer.notify.createPanel(&status);
    rig.timer.state.dwAllow1PopupTick = rig.input.ms;
    rig.timer.state.bAllow1PopupNextClick = true;
    // Exactly 5,000 ms, at which the permission still holds. It has to be exceeded, which the next
    // tick does.
    rig.tick(500);
    EXPECT_TRUE(rig.timer.state.bAllow1PopupNextClick);
    rig.tick();
    EXPECT_FALSE(rig.timer.state.bAllow1PopupNextClick);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("ResetAllow1")), 1);
    EXPECT_EQ(panel->Caption(), QStringLiteral("'Allow 1 set of popups' expired"));
    EXPECT_EQ(panel->Color(), QColor(0, 151, 0));
    EXPECT_EQ(rig.timer.Ticks(&TCountdowns::iNotifyPanelTicksLeft), 174) << "set to 175, counted once by the same tick";
}

TEST(MasterTimerTickTest, BlockedAdsCounterAndItsAnnouncement)
{
    // Larger counts are shown reduced: 47 gives 15, a third cut to a whole number, and 19 gives 9,
    // a half. 18 is the largest here shown unreduced, so the display drops from 18 to 9 at the
    // next ad.
    EXPECT_EQ(TMasterTimer::BlockedAdsShownCount(47), 15);
    EXPECT_EQ(TMasterTimer::BlockedAdsShownCount(19), 9);
    EXPECT_EQ(TMasterTimer::BlockedAdsShownCount(18), 18);
    TimerRig rig;
    QWidget status;
    TNotifyPanel *panel = rig.timer.notify.createPanel(&status);
    QLabel label;
    TTabPanel tab;
    tab.Tab().iAdsBlockedCount = 47;
    rig.host.Slots.pGlobalActiveTP = &tab;
    rig.timer.controls.StatusBar.lblAdsObjsKilled = &label;
    rig.timer.state.bShowAds = false;
    rig.tick();
    EXPECT_EQ(label.text(), QStringLiteral("15"));
    // The announcement is marked on the tab itself, not on the timer.
    EXPECT_TRUE(tab.Tab().bAdsAnnounced);
    EXPECT_EQ(panel->Caption(), QStringLiteral("~ 15 ads/trackers blocked.   (Ctrl+Alt+F5 shows all)"));
    // Still the full 250, unlike the popup expiry's 174: this message is set after the step that
    // counts the strip's time, so its first count falls in the next tick.
    EXPECT_EQ(rig.timer.Ticks(&TCountdowns::iNotifyPanelTicksLeft), 250);
    // tab is destroyed before rig, so the shared pointer to it is cleared first.
    rig.host.Slots.pGlobalActiveTP = nullptr;
}

TEST(MasterTimerTickTest, TitleGradientSteps)
{
    EXPECT_TRUE(TMasterTimer::TitleAnimStepTaken(3, 1));
    EXPECT_TRUE(TMasterTimer::TitleAnimStepTaken(2, 2));
    EXPECT_FALSE(TMasterTimer::TitleAnimStepTaken(2, 1));
    EXPECT_FALSE(TMasterTimer::TitleAnimStepTaken(1, 2));
    TimerRig rig;
    rig.timer.state.iTitleAnimSpeed = 1;
    rig.timer.state.bTitleAnimUpward = true;
    // One step below the upper end, so that the two steps to come show both the last angle and the
    // jump to the other end.
    rig.timer.state.iTitleGradientAngle = 99;
    // At speed 1 one tick in four takes a step, so 8 ticks give two: 99 goes to 100, then on to
    // -100 instead of 101.
    rig.tick(8);
    EXPECT_EQ(rig.jobs.calls.filter(QStringLiteral("Rotation:")),
              (QStringList { QStringLiteral("Rotation:100"), QStringLiteral("Rotation:-100") }));
    // Parked while nothing is busy when it only runs while busy.
    rig.timer.state.bTitleAnimOnlyWhileBusy = true;
    // Four ticks would have brought one more step upward, to -99. Parked, the angle stays at -100
    // and the track bar is set to match.
    rig.tick(4);
    EXPECT_EQ(rig.timer.state.iTitleGradientAngle, -100);
    EXPECT_EQ(rig.jobs.trackBar, -100);
}

TEST(MasterTimerTickTest, EngineVersionClass)
{
    const QString ie10 = QStringLiteral("Mozilla/4.0 (compatible; MSIE 10.0; Windows NT 6.1)");
    const QString ie6 = QStringLiteral("Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)");
    const QString chromium = QStringLiteral("Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 Chrome/108.0");
    // The version must be read as a whole number: taking just the first digit of 10.0 would make
    // it older than 6. An agent without MSIE also gets 7.
    EXPECT_EQ(TMasterTimer::EngineVersionClass(ie10), 7);
    EXPECT_EQ(TMasterTimer::EngineVersionClass(ie6), 6);
    EXPECT_EQ(TMasterTimer::EngineVersionClass(chromium), 7);
}

TEST(MasterTimerTickTest, HookComesBack25TicksAfterAPhantomClick)
{
    TimerRig rig;
    rig.timer.state.bHookReattachPending = true;
    // Acts on tick 25 itself, unlike the countdowns set through Arm(), which act one tick after
    // their number.
    EXPECT_EQ(rig.ticksUntil([&] { return rig.jobs.count(QStringLiteral("ReattachHook")) > 0; }), 25);
    EXPECT_TRUE(rig.timer.state.bHookReattachIdle);
    rig.tick(50);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("ReattachHook")), 1);
}

TEST(MasterTimerTickTest, QuickGroupAuditWaitsForABatch)
{
    TimerRig rig;
    // An audit armed with 0 is due at once, but the overlay is up. It is put off by 185 instead of
    // being dropped, and that value is not yet counted in the same tick.
    rig.timer.Arm(&TCountdowns::iQuickGroupAuditTicksLeft, 0);
    rig.jobs.overlay = true;
    rig.tick();
    EXPECT_EQ(rig.jobs.count(QStringLiteral("QGAudit")), 0);
    EXPECT_EQ(rig.timer.Ticks(&TCountdowns::iQuickGroupAuditTicksLeft), 185);
    rig.jobs.overlay = false;
    // 185 ticks of counting and one to act; the overlay is gone by then, so the audit runs.
    EXPECT_EQ(rig.ticksUntil([&] { return rig.jobs.count(QStringLiteral("QGAudit")) > 0; }), 186);
}

TEST(MasterTimerTickTest, DueNewsfeedUpdateEndsTheTick)
{
    TimerRig rig;
    // A feed has to be present for an update to have something to do.
    rig.jobs.feeds = QStringList { QStringLiteral("feed") };
    // 11,900 ticks are 119 s, one second short of the first update. The next 100 ticks complete
    // the 120 s.
    rig.tick(11900);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("NewsUpdate")), 0);
    rig.tick(100);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("NewsUpdate")), 1);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("LoadFeeds")), 1);
    rig.tick(12000);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("NewsUpdate")), 2) << "120 s later";
}

TEST(MasterTimerTickTest, MagnifierRefreshesEvery35Ms)
{
    TimerRig rig;
    QWidget zoomer;
    zoomer.show();
    rig.jobs.zoomer = &zoomer;
    rig.jobs.liveMovie = true;
    rig.timer.state.bMagnifierOn = true;
    int refreshes = 0;
    for (int n = 0; n < 40; ++n) {
        rig.tick();
        // A refresh ends its tick at step 15, so counting those ticks counts the refreshes. 35 ms
        // is no multiple of the 10 ms tick and is first passed at 40 ms: 400 ms hold 10.
        if (rig.lastStep() == 15)
            ++refreshes;
    }
    EXPECT_EQ(refreshes, 10); // every 40 ms
}

TEST(MasterTimerTickTest, SearchBoxModeNotices)
{
    struct Case
    {
        int mode;
        // Tells plain finding from find-and-highlight in mode 2. In mode 1 it is set as well, yet
        // the notice is that of web search.
        bool findText;
        QString notice;
        QString hintStart;
    };
    const Case cases[] = {
        { 2, true, QStringLiteral("Find text mode"), QStringLiteral("Find text mode.   Ctrl+F to focus") },
        { 2, false, QStringLiteral("Find-and-highlight mode"), QStringLiteral("Find-and-highlight mode.   Summary") },
        { 1, true, QStringLiteral("Web search mode"), QStringLiteral("Web search mode.   Ctrl+E to focus") },
    };
    for (const Case &c : cases) {
        TimerRig rig;
        QWidget status;
        TNotifyPanel *panel = rig.timer.notify.createPanel(&status);
        QComboBox search;
        // The box starts in its flash colour. The countdown armed with 0 below ends the flash in
        // this tick, which restores white and announces the mode.
        QPalette flashed = search.palette();
        flashed.setColor(QPalette::Base, Qt::yellow);
        search.setPalette(flashed);
        rig.timer.controls.ControlPanel.comboUSearch = &search;
        rig.timer.state.iUSearchMode = c.mode;
        rig.timer.state.bFindTextMode = c.findText;
        rig.timer.Arm(&TCountdowns::iSearchColorTicksLeft, 0);
        rig.tick();
        EXPECT_EQ(panel->Caption(), c.notice);
        // The lowest priority the tests use for a message, so a mode notice gives way to nearly
        // anything else.
        EXPECT_EQ(rig.timer.notify.iNotifyLevel, 1);
        EXPECT_TRUE(search.toolTip().startsWith(c.hintStart)) << search.toolTip().toStdString();
        EXPECT_EQ(search.palette().color(QPalette::Base), QColor(Qt::white));
    }
}

TEST(MasterTimerTickTest, StatusClockAndFavouriteButtonFade)
{
    TimerRig rig;
    TPanel status;
    status.resize(500, 20);
    TPanel clockPanel(&status);
    QLabel clock(&clockPanel);
    rig.controls.Panels.pnlStatus2 = &status;
    rig.controls.FeaturePages.pnlClockCalendar = &clockPanel;
    rig.controls.StatusBar.lblDateTime = &clock;
    TFavIB fading;
    TFavIB hovered;
    fading.setColor(Qt::red);
    hovered.setColor(Qt::red);
    fading.iHoverCountdown = 2;
    // Far from running out within the test, so this button has to keep its red while the other one
    // fades.
    hovered.iHoverCountdown = 50;
    rig.jobs.favButtons = { &fading, &hovered };
    rig.host.FavButtons.bFavFadePending = true;
    rig.tick();
    EXPECT_EQ(clock.text(), QStringLiteral("Wed 3/4/2026  10:00 AM"));
    EXPECT_EQ(fading.Color(), QColor(Qt::red)) << "still counting";
    // The count of 2 runs out on the second tick, and the colour changes in that same tick.
    rig.tick();
    EXPECT_EQ(fading.Color(), colorFromPlatformInt(rig.host.FavButtons.iFavButtonColor));
    EXPECT_EQ(fading.pnlPlus->Caption(), QStringLiteral("+"));
    EXPECT_EQ(hovered.Color(), QColor(Qt::red));
    // The flag may drop once no button is counting. Cleared now, it would leave the hovered button
    // red for good.
    EXPECT_TRUE(rig.host.FavButtons.bFavFadePending) << "the hovered one still fades";
    // A narrow status bar has no clock.
    status.resize(399, 20);
    // Two minutes on, a clock still being written would read 10:02. The old text shows that at 399
    // pixels it is left alone.
    rig.input.ms += 120000;
    rig.tick();
    EXPECT_EQ(clock.text(), QStringLiteral("Wed 3/4/2026  10:00 AM"));
}

TEST(MasterTimerTickTest, ReminderAlarmCountsDownAndRingsOnce)
{
    TimerRig rig;
    QWidget window;
    QPushButton arm(&window);
    arm.setCheckable(true);
    arm.setChecked(true);
    TPanel reminderIn(&window);
    QLabel reminderLabel(&reminderIn);
    TPanel alarmPanel(&window);
    alarmPanel.hide();
    QLabel alarmLabel(&alarmPanel);
    QLineEdit snooze(&window);
    TImage alarmImage(&alarmPanel);
    TBrowserControls &c = rig.controls;
    c.PendingPages.btnArmAlarm = &arm;
    c.FeaturePages.pnlReminderIn = &reminderIn;
    c.PendingPages.lblReminderIn = &reminderLabel;
    c.FeaturePages.pnlAlarm = &alarmPanel;
    c.PendingPages.lblAlarm = &alarmLabel;
    c.Reminder.editSnooze = &snooze;
    c.PendingPages.imageAlarm = &alarmImage;
    // The first tick takes 10 of the 2,005 ms, and the remaining 1,995 are shown as whole seconds,
    // cut off: 00:00:01.
    rig.timer.state.dAlarmTime = rig.input.now().addMSecs(2005);
    rig.timer.state.dAlarmRemaining = 0;
    // The reminder comes due while the application is in the background, where the window is
    // flashed.
    rig.input.active = false;
    rig.tick();
    EXPECT_EQ(reminderLabel.text(), QStringLiteral("00:00:01"));
    // With the first tick this makes 2,010 ms, just past the alarm time.
    rig.tick(200);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("ResetAlarm:1")), 1);
    EXPECT_FALSE(alarmPanel.isHidden());
    EXPECT_EQ(alarmLabel.text(), QStringLiteral("Reminder Alarm"));
    EXPECT_EQ(snooze.text(), QStringLiteral("5"));
    EXPECT_EQ(rig.jobs.count(QStringLiteral("Flash:5")), 1);
    // Ringing replaces the remaining time with this value, and the 1,000 ticks further down bring
    // no second ring although the alarm time is long past.
    EXPECT_EQ(rig.timer.state.dAlarmRemaining, -9999.0);
    // The picture blinks: hidden 35 ticks, shown 65.
    const bool before = alarmImage.isHidden();
    // One tick more than the shorter phase of 35, after which the picture must have changed over.
    rig.tick(36);
    EXPECT_NE(alarmImage.isHidden(), before);
    rig.tick(1000);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("ResetAlarm:1")), 1) << "rings once";
}
