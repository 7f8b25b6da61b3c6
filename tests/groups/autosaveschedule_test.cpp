// When the session autosave runs: one save for a burst of changes, held mouse button delays it,
// busy windows drop it. Times are given by the test, so nothing waits.
#include "groups/autosaveschedule.h"

#include <gtest/gtest.h>

using Fire = TAutosaveSchedule::Fire;

namespace {

TAutosaveSchedule::TState dirty()
{
    TAutosaveSchedule::TState s;
    s.anyLayerDirty = true;
    return s;
}

} // namespace

TEST(AutosaveSchedule, TwoChangesCloseTogetherGiveOneSave)
{
    TAutosaveSchedule schedule;
    EXPECT_TRUE(schedule.Request(1000, dirty()));
    EXPECT_FALSE(schedule.Request(1100, dirty())); // pending: not moved
    EXPECT_EQ(schedule.DueAt(), 1500);
    EXPECT_EQ(schedule.Due(1499, dirty()), Fire::Wait);
    EXPECT_EQ(schedule.Due(1500, dirty()), Fire::Save);
    EXPECT_FALSE(schedule.Pending());
    EXPECT_EQ(schedule.Due(2000, dirty()), Fire::Wait); // nothing more to save
    // The next change arms a new delay.
    EXPECT_TRUE(schedule.Request(3000, dirty()));
    EXPECT_EQ(schedule.Due(3500, dirty()), Fire::Save);
}

TEST(AutosaveSchedule, HeldLeftButtonDelaysInSecondSteps)
{
    TAutosaveSchedule schedule;
    ASSERT_TRUE(schedule.Request(0, dirty()));
    TAutosaveSchedule::TState held = dirty();
    held.leftButtonDown = true;
    EXPECT_EQ(schedule.Due(500, held), Fire::Retry);
    EXPECT_EQ(schedule.Interval(), 1000);
    EXPECT_EQ(schedule.Due(1500, held), Fire::Retry);
    EXPECT_FALSE(schedule.Request(1700, dirty())); // still pending
    EXPECT_EQ(schedule.Due(2000, dirty()), Fire::Wait); // not due before the retry ends
    EXPECT_EQ(schedule.Due(2500, dirty()), Fire::Save);
    EXPECT_EQ(schedule.Interval(), 500);
}

TEST(AutosaveSchedule, BusyWindowsNeitherArmNorSave)
{
    struct Case
    {
        const char *what;
        void (*set)(TAutosaveSchedule::TState &);
        bool arms;
        Fire atDue; // when the state turns so after arming
    };
    const Case cases[] = {
        { "no layer changed", [](TAutosaveSchedule::TState &s) { s.anyLayerDirty = false; }, false, Fire::Save },
        { "window closing", [](TAutosaveSchedule::TState &s) { s.closingWindow = true; }, false, Fire::Wait },
        { "batch loading", [](TAutosaveSchedule::TState &s) { s.batchLoading = true; }, false, Fire::Drop },
        { "closing tabs", [](TAutosaveSchedule::TState &s) { s.closingTabs = true; }, false, Fire::Drop },
        { "save running", [](TAutosaveSchedule::TState &s) { s.autosaveRunning = true; }, true, Fire::Drop },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TAutosaveSchedule::TState busy = dirty();
        c.set(busy);
        TAutosaveSchedule refused;
        EXPECT_EQ(refused.Request(0, busy), c.arms);

        TAutosaveSchedule armed;
        ASSERT_TRUE(armed.Request(0, dirty()));
        EXPECT_EQ(armed.Due(500, busy), c.atDue);
        EXPECT_FALSE(armed.Pending()); // dropped or stopped: a later change arms again
        EXPECT_TRUE(armed.Request(600, dirty()));
    }
}
