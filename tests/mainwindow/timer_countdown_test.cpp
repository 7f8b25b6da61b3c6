// The countdown rules, alone and as the master timer serves them.
#include "timerfixture.h"

#include "foundation/helpercontrol.h"
#include "foundation/inputhelpers.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <set>

namespace {

// The ticks (1-based) on which a countdown of `rule` stored with `stored` fires, over 12 ticks.
std::vector<int> firingTicks(TCountdownRule rule, int stored, int *after = nullptr)
{
    std::vector<int> fired;
    int value = stored;
    // Twelve ticks are enough for the largest stored value used here, 3, to go down one by one to
    // -9, so the value left at the end is the one where the rule comes to rest.
    for (int tick = 1; tick <= 12; ++tick)
        if (StepCountdown(value, rule))
            fired.push_back(tick);
    if (after)
        *after = value;
    return fired;
}

} // namespace

TEST(CountdownRuleTest, EachRuleFiresOnItsTick)
{
    using R = TCountdownRule;
    struct Case
    {
        R rule;
        int stored;
        std::vector<int> fires;
        int after;
    };
    // The rules differ mostly around zero. Stored with 3, a firing countdown passes 2, 1 and 0 and
    // fires on the tick after, the fourth, while a zero-reaching one fires on arriving at 0, the
    // third. A stored 0 fires at once under three of the rules but never under zero-reaching, and
    // a small negative value still fires under the firing rule but not under exact-zero.
    const Case cases[] = {
        // Firing: N > 0 on tick N + 1; 0 to -4 on the next tick; below -4 never.
        { R::Firing, 3, { 4 }, -9 },
        { R::Firing, 0, { 1 }, -9 },
        { R::Firing, -4, { 1 }, -9 },
        { R::Firing, -5, {}, -9 },
        { R::Firing, -9, {}, -9 },
        // Zero-reaching: on tick N; 0 never.
        { R::ZeroReaching, 3, { 3 }, -9 },
        { R::ZeroReaching, 1, { 1 }, -9 },
        { R::ZeroReaching, 0, {}, -9 },
        { R::ZeroReaching, -9, {}, -9 },
        // Exact-zero: only at exactly 0.
        { R::ExactZero, 3, { 4 }, -9 },
        { R::ExactZero, 0, { 1 }, -9 },
        { R::ExactZero, -2, {}, -9 },
        // Poll: passing from 0 to -1; it rests at -1.
        { R::Poll, 3, { 4 }, -1 },
        { R::Poll, 0, { 1 }, -1 },
        { R::Poll, -1, {}, -1 },
    };
    for (const Case &c : cases) {
        int after = 0;
        EXPECT_EQ(firingTicks(c.rule, c.stored, &after), c.fires)
            << "rule " << static_cast<int>(c.rule) << " stored " << c.stored;
        // The resting value matters as much as the ticks: it has to be one from which the rule
        // does not fire again, -9 for three rules and -1 for the poll.
        EXPECT_EQ(after, c.after) << "rule " << static_cast<int>(c.rule) << " stored " << c.stored;
    }
}

TEST(CountdownRuleTest, CountersFollowTheirFloors)
{
    using R = TCountdownRule;
    struct Case
    {
        R rule;
        int stored;
        std::vector<int> values;
    };
    // From 2, the first rule counts through every value down to -9, the next two jump from 0
    // straight to -9, and the last stops at 0. That last rule also lifts an idle -9 up to 0, so
    // under it a parked counter does not stay at -9.
    const Case cases[] = {
        { R::CounterFloorIdle, 2, { 1, 0, -1, -2, -3, -4, -5, -6, -7, -8, -9, -9 } },
        { R::CounterNegativeIdle, 2, { 1, 0, -9, -9 } },
        { R::CounterOneOrLessIdle, 2, { 1, 0, -9, -9 } },
        { R::CounterFloorZero, 2, { 1, 0, 0, 0 } },
        { R::CounterFloorZero, -9, { 0, 0 } },
    };
    for (const Case &c : cases) {
        int value = c.stored;
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            // Counters are only read by other code, so no step may report a firing. The length of
            // the expected list sets how many ticks are run.
            EXPECT_FALSE(StepCountdown(value, c.rule));
            seen.push_back(value);
        }
        EXPECT_EQ(seen, c.values) << "rule " << static_cast<int>(c.rule);
    }
}

TEST(CountdownRuleTest, HoldKeepsTheSecondCountdownIdle)
{
    int hold = 3;
    int held = 4;
    std::vector<int> heldValues;
    for (int tick = 0; tick < 5; ++tick) {
        // While the hold runs, each step forces the held countdown to idle, so the 4 stored at the
        // start is lost. The hold of 3 is used up on the third step; the 2 stored after it then
        // stays, as StepHold does not count the held value down itself.
        StepHold(hold, held);
        heldValues.push_back(held);
        if (held == kCountdownIdle && hold == 0)
            held = 2; // stored again once the hold is over
    }
    EXPECT_EQ(heldValues, (std::vector<int> { -9, -9, -9, 2, 2 }));
}

TEST(MasterTimerCountdownTest, EveryCountdownStartsIdleExceptTheListedOnes)
{
    // The timer is put together here by hand and not through a TimerRig, so the values checked are
    // those its constructor leaves.
    RecordingHost host;
    TBrowserControls controls;
    FakeTimerInput input;
    RecordingJobs jobs;
    TMasterTimer timer(host, controls, jobs, &input);
    // Values of the foundation's own globals are theirs; the window's are all idle.
    const std::set<std::string> foundationGlobals { "iKindlemastLaunchHoldTicks", "iFeuxClickTicks" };
    std::set<std::string> names;
    for (const auto &e : timer.countdownTable()) {
        // Names are the keys with which countdown() finds an entry, so each may stand in the table
        // only once. The check comes before the skip below and so covers the foundation's globals
        // as well.
        EXPECT_TRUE(names.insert(e.name).second) << "twice in the table: " << e.name;
        if (foundationGlobals.count(e.name))
            continue;
        // The one countdown that is armed from the start. At the interval of 10 checked below,
        // 20000 ticks come to 200 seconds if each timeout serves one tick.
        const int expected = std::string(e.name) == "iPostStartupTicksLeft" ? 20000 : kCountdownIdle;
        EXPECT_EQ(e.ticks(), expected) << e.name;
    }
    // Slots use -99 for "none", which is not the idle value of the countdowns.
    EXPECT_EQ(timer.DblClickMenuSlot(), -99);
    EXPECT_EQ(timer.AdPassSlot(), -99);
    EXPECT_EQ(timer.Ticks(&TCountdowns::iHotTabCloseHoldTicks), kCountdownIdle);
    EXPECT_TRUE(timer.state.bSkipFirstVisibleTick);
    EXPECT_TRUE(timer.state.bStartupStage1Pending);
    EXPECT_TRUE(timer.state.bHookReattachIdle);
    // Building the timer does not start it, so in these tests a tick runs only when a test asks
    // for it.
    EXPECT_FALSE(timer.timerMASTER.isActive());
    EXPECT_EQ(timer.timerMASTER.interval(), 10);
    // 32 disposal countdowns, 9 search-click counters, and the steps in their order 1 to 59.
    EXPECT_NE(timer.countdown("iSlotDisposeTicksLeft[32]"), nullptr);
    EXPECT_NE(timer.countdown("iSearchClickTicks[9]"), nullptr);
    ASSERT_EQ(timer.stepTable().size(), 59u);
    // Step numbers follow the table's order without gaps, which is what lets the other tests tell
    // from lastStep() how far a tick came: 59 means that it ran to the end.
    for (std::size_t i = 0; i < timer.stepTable().size(); ++i)
        EXPECT_EQ(timer.stepTable()[i].number, static_cast<int>(i) + 1);
}

TEST(MasterTimerCountdownTest, StoredTicksRunTheActionOnTheRuleTick)
{
    // Through the running tick: store, count ticks until the action shows.
    struct Case
    {
        const char *what;
        std::function<void(TimerRig &)> store;
        QString call;
        int tick; // -1: never
    };
    // The same rules as above, now seen through the action that each countdown starts: 3 runs on
    // tick 4 under the firing and poll rules but on tick 3 under zero-reaching. Indexed countdowns
    // take the index before the ticks, and ArmAdPass the slot before the ticks, so a slot of 7
    // with 10 ticks shows as "AdPass:7" on tick 11.
    const Case cases[] = {
        { "firing 3", [](TimerRig &r) { r.timer.Arm(&TCountdowns::iHomePageDlgTicksLeft, 3); }, "HomePageDlg:", 4 },
        { "firing 0", [](TimerRig &r) { r.timer.Arm(&TCountdowns::iHomePageDlgTicksLeft, 0); }, "HomePageDlg:", 1 },
        { "parked", [](TimerRig &r) { r.timer.Arm(&TCountdowns::iHomePageDlgTicksLeft, -9); }, "HomePageDlg:", -1 },
        { "zero-reaching 3", [](TimerRig &r) { r.timer.Arm(&TCountdowns::iWPViewRestoreTicksLeft, 3); },
          "RestoreWPView", 3 },
        { "poll 3", [](TimerRig &r) { r.timer.Arm(&TCountdowns::iLinkPreviewPollTicks, 3); }, "LinkPreviewPoll", 4 },
        // The preview poll stands still while its hover step is skipped (pointer off the page).
        { "poll, hover skipped",
          [](TimerRig &r) {
              // Skipping the hover step also stops the poll countdown from being served, so the
              // action does not come at all within the 30 ticks.
              r.jobs.linkPreviewStepRuns = false;
              r.timer.Arm(&TCountdowns::iLinkPreviewPollTicks, 3);
          },
          "LinkPreviewPoll", -1 },
        { "slot 32 disposal", [](TimerRig &r) { r.timer.Arm(&TCountdowns::iSlotDisposeTicksLeft, 32, 3); },
          "Dispose:32", 4 },
        { "ad pass", [](TimerRig &r) { r.timer.ArmAdPass(7, 10); }, "AdPass:7", 11 },
    };
    for (const Case &c : cases) {
        TimerRig rig;
        c.store(rig);
        const int took = rig.ticksUntil([&] { return rig.jobs.count(c.call) > 0; }, 30);
        EXPECT_EQ(took, c.tick) << c.what;
        // Ticks on past the firing to catch a second run. The comparison is "at most one" because
        // the rows expecting -1 have none.
        rig.tick(30);
        EXPECT_LE(rig.jobs.count(c.call), 1) << c.what << ": ran once";
    }
}

TEST(MasterTimerCountdownTest, RestartingWhilePositiveRunsTheActionOnce)
{
    TimerRig rig;
    rig.timer.Arm(&TCountdowns::iHomePageDlgTicksLeft, 5);
    rig.tick(3);
    // After three ticks 2 are left; storing 5 again replaces that rest. The action therefore comes
    // 5 + 1 = 6 ticks from here, and not on the third, where the first countdown would have ended.
    rig.timer.Arm(&TCountdowns::iHomePageDlgTicksLeft, 5);
    EXPECT_EQ(rig.ticksUntil([&] { return rig.jobs.count(QStringLiteral("HomePageDlg:")) > 0; }), 6);
    rig.tick(20);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("HomePageDlg:")), 1);
}

TEST(MasterTimerCountdownTest, LeftButtonHeldHoldsTheGatedCountdowns)
{
    TimerRig rig;
    // Index 1 is the left button and index 2 the right one.
    rig.input.buttons[1] = true;
    rig.timer.Arm(&TCountdowns::iMinSizeCheckTicksLeft, 1);
    rig.tick(200);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("MinSizeCheck")), 0);
    EXPECT_EQ(rig.timer.Ticks(&TCountdowns::iMinSizeCheckTicksLeft), 1) << "not counted while held";
    rig.input.buttons[1] = false;
    // The stored 1 was kept in full during the 200 held ticks, so the usual N + 1 rule counts from
    // the release: two ticks.
    EXPECT_EQ(rig.ticksUntil([&] { return rig.jobs.count(QStringLiteral("MinSizeCheck")) > 0; }), 2);
}

TEST(MasterTimerCountdownTest, ReenteredTicksNeverRunAnActionTwice)
{
    // An action that lets further ticks run inside it (a dialog, a menu, a navigation).
    TimerRig rig;
    // The hook runs while the action is being carried out, so these five ticks are nested in the
    // outer one. The countdown must already have left its firing range when the action starts, or
    // the nested ticks would start it again.
    rig.jobs.during[QStringLiteral("HomePageDlg:")] = [&] { rig.tick(5); };
    rig.jobs.during[QStringLiteral("RunHandOverActions")] = [&] {
        // The call is counted before its hook runs, so this lets only the first hand-over call
        // nest further ticks and keeps the hook from recursing.
        if (rig.jobs.count(QStringLiteral("RunHandOverActions")) == 1)
            rig.tick(3);
    };
    rig.timer.Arm(&TCountdowns::iHomePageDlgTicksLeft, 0);
    rig.tick();
    EXPECT_EQ(rig.jobs.count(QStringLiteral("HomePageDlg:")), 1);
    // The hand-over work marks the step busy: a tick inside it ends before it (step 39).
    EXPECT_EQ(rig.jobs.count(QStringLiteral("RunHandOverActions")), 5 + 1);
    // Clearing the record resets the count, so the hand-over hook nests its three ticks once more.
    // They add no call, which leaves just the outer one.
    rig.jobs.calls.clear();
    rig.tick();
    EXPECT_EQ(rig.jobs.count(QStringLiteral("RunHandOverActions")), 1) << "the inner ticks stopped at step 39";
    // The busy mark has to be taken off once the work is done; left set, it would end every later
    // tick at step 39.
    EXPECT_FALSE(rig.timer.state.bTimerStepBusy);

    // The first start-up stage, re-entered before it marks itself running, still runs once.
    TimerRig start;
    start.timer.state.bStartupStage1Pending = true;
    // The pending mark has to be cleared before the stage's work is called, since the four nested
    // ticks would otherwise find it still set and run the stage again.
    start.jobs.during[QStringLiteral("RunStartupStage1")] = [&] { start.tick(4); };
    start.tick();
    EXPECT_EQ(start.jobs.count(QStringLiteral("RunStartupStage1")), 1);
}

TEST(MasterTimerCountdownTest, AFailingActionIsDroppedAndNotRetried)
{
    TimerRig rig;
    rig.jobs.during[QStringLiteral("HomePageDlg:")] = [] { throw std::runtime_error("dialog failed"); };
    rig.timer.Arm(&TCountdowns::iHomePageDlgTicksLeft, 0);
    rig.timer.Arm(&TCountdowns::iNotifyPanelTicksLeft, 1); // a later step of the same tick still runs
    rig.tick(3);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("HomePageDlg:")), 1);
    // The countdown is parked although its action threw, so the failure is not repeated on the
    // next two ticks.
    EXPECT_EQ(rig.timer.Ticks(&TCountdowns::iHomePageDlgTicksLeft), kCountdownIdle);
    EXPECT_EQ(rig.timer.Ticks(&TCountdowns::iNotifyPanelTicksLeft), kCountdownIdle);
    // The exception stays within its step: the tick goes on through the table to the last step.
    EXPECT_EQ(rig.lastStep(), 59);
}

TEST(MasterTimerCountdownTest, CountersOfTheHostAndTheHelpersAreServed)
{
    TimerRig rig;
    iFeuxClickTicks = 5;
    iKindlemastLaunchHoldTicks = 2;
    rig.host.TabStrip.iTabCloseClickTicksLeft = 2;
    // Three ticks take the plain counter from 5 to 2, while the two stored with 2 pass 1 and 0 and
    // drop to idle on the third.
    rig.tick(3);
    EXPECT_EQ(iFeuxClickTicks, 2);
    EXPECT_EQ(iKindlemastLaunchHoldTicks, kCountdownIdle);
    EXPECT_EQ(rig.host.TabStrip.iTabCloseClickTicksLeft, kCountdownIdle);
    // This is a global of the process, so the 2 that is left would otherwise carry over into tests
    // that run later. The other global is already idle.
    iFeuxClickTicks = kCountdownIdle;
}

TEST(MasterTimerCountdownTest, UserClickFlagsHeldFalseWhileIdle)
{
    TimerRig rig;
    rig.timer.Arm(&TCountdowns::iUserClickTicksLeft, 2);
    rig.timer.state.bUserClicked = rig.timer.state.bUserClickForNewTab = true;
    rig.tick(2);
    // After two ticks the countdown stands at 0, which still counts as running; the third takes it
    // below and clears both flags.
    EXPECT_TRUE(rig.timer.state.bUserClicked);
    rig.tick();
    EXPECT_FALSE(rig.timer.state.bUserClicked);
    EXPECT_FALSE(rig.timer.state.bUserClickForNewTab);
    rig.timer.state.bUserClicked = true; // without a countdown the click does not count
    rig.tick();
    EXPECT_FALSE(rig.timer.state.bUserClicked);
}

TEST(MasterTimerCountdownTest, PendingTitleBarClick)
{
    struct Case
    {
        const char *what;
        std::function<void(TimerRig &)> setup;
        bool clicks;
        int lastStep;
    };
    // Once the countdown fires, the tick ends at step 23 whether or not the click is passed on.
    // Only a title bar click released just before lets the tick run through to step 59, without a
    // click.
    const Case cases[] = {
        { "plain", [](TimerRig &) {}, true, 23 },
        { "skip flag", [](TimerRig &r) { r.timer.state.bSkipActivationClick = true; }, false, 23 },
        { "Ctrl held", [](TimerRig &r) { r.input.modifiers = Qt::ControlModifier; }, false, 23 },
        { "Alt is not tested", [](TimerRig &r) { r.input.modifiers = Qt::AltModifier; }, true, 23 },
        { "right button", [](TimerRig &r) { r.input.buttons[2] = true; }, false, 23 },
        { "just released", [](TimerRig &r) { r.timer.Arm(&TCountdowns::iTitleClickReleaseTicks, 5); }, false, 59 },
    };
    for (const Case &c : cases) {
        TimerRig rig;
        c.setup(rig);
        // Armed with 0, so the countdown fires on the very next tick, with the row's setup already
        // in place.
        rig.timer.Arm(&TCountdowns::iTitleBarClickTicksLeft, 0);
        rig.tick();
        EXPECT_EQ(rig.jobs.count(QStringLiteral("ActivationClick")), c.clicks ? 1 : 0) << c.what;
        EXPECT_EQ(rig.lastStep(), c.lastStep) << c.what;
        // The skip flag holds for one click only: the firing that honours it also clears it.
        EXPECT_FALSE(rig.timer.state.bSkipActivationClick) << c.what;
    }
}

TEST(MasterTimerCountdownTest, DoubleClickMenu)
{
    struct Case
    {
        const char *what;
        QString selection;
        QString tag;
        QString menu; // empty: none
        bool searchFilled;
        int lastStep;
    };
    const QString longWord(101, QLatin1Char('w'));
    // The element's tag is weighed along with the selection: over a picture the picture menu comes
    // even though a word is selected, and over a button none does. The word of 101 characters
    // still gets its menu but is not copied into the search box.
    const Case cases[] = {
        { "one word", QStringLiteral("word"), QString(), QStringLiteral("DictionaryMenu"), true, 59 },
        { "two words", QStringLiteral("two words"), QString(), QString(), false, 31 },
        { "101 characters", longWord, QString(), QStringLiteral("DictionaryMenu"), false, 59 },
        { "a button", QStringLiteral("word"), QStringLiteral("button"), QString(), false, 31 },
        { "a picture", QStringLiteral("word"), QStringLiteral("IMG"), QStringLiteral("PictureMenu"), false, 59 },
    };
    for (const Case &c : cases) {
        TimerRig rig;
        QComboBox search;
        // Without this the box would accept only texts from its list, which is empty, and the
        // filled cases could not show.
        search.setEditable(true);
        rig.timer.controls.ControlPanel.comboUSearch = &search;
        // Both menus are switched on in every row, so the choice between them rests on the
        // selection and the tag alone.
        rig.timer.state.bWordDblClickMenuOn = rig.timer.state.bImageDblClickMenuOn = true;
        rig.jobs.selection = c.selection;
        rig.jobs.elementTag = c.tag;
        rig.timer.ArmDblClickMenu(1, 0);
        rig.tick();
        // The two counts are added so that a second, unwanted menu fails the row too; the check
        // after it makes sure that the one shown is the right kind.
        EXPECT_EQ(rig.jobs.count(QStringLiteral("DictionaryMenu")) + rig.jobs.count(QStringLiteral("PictureMenu")),
                  c.menu.isEmpty() ? 0 : 1)
            << c.what;
        if (!c.menu.isEmpty()) {
            EXPECT_EQ(rig.jobs.count(c.menu), 1) << c.what;
        }
        EXPECT_EQ(search.currentText() == c.selection, c.searchFilled) << c.what;
        // A double click that is refused ends the tick at step 31, while one that opens a menu
        // lets the tick finish.
        EXPECT_EQ(rig.lastStep(), c.lastStep) << c.what;
        // The slot is given up in every row, menu or not, so one double click cannot bring up a
        // menu later.
        EXPECT_EQ(rig.timer.DblClickMenuSlot(), -99) << c.what;
    }
    // The menu waits while the left button is held, and goes nowhere when the tab changed.
    TimerRig rig;
    rig.timer.state.bWordDblClickMenuOn = true;
    rig.jobs.selection = QStringLiteral("word");
    rig.timer.ArmDblClickMenu(2, 0);
    rig.input.buttons[1] = true;
    rig.tick(100);
    // Under the held button the countdown rests at 0 for all 100 ticks, ready to fire on the first
    // tick after the release.
    EXPECT_EQ(rig.timer.Ticks(&TCountdowns::iDblClickMenuTicksLeft), 0);
    rig.input.buttons[1] = false;
    rig.tick();
    EXPECT_EQ(rig.jobs.count(QStringLiteral("DictionaryMenu")), 0) << "slot 1 is active, not 2";
    // A double click from a tab that is no longer active is dropped without ending the tick,
    // unlike the refusals above, which stop at step 31.
    EXPECT_EQ(rig.lastStep(), 59);
}
