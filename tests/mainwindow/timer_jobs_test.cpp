// The master timer's tick in a real main window: the work it hands out reaches the operations of
// the window's modules, so that a job routed nowhere shows here.
#include "support/browserfixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/tabpanel.h"
#include "mainwindow/browsertimerjobs.h"
#include "foundation/imgbtn.h"
#include "platform/system.h"
#include "slots/tabslotsmodule.h"

namespace {

class TimerJobsTest : public BrowserWindowTest
{
protected:
    // A started window whose timer is driven tick by tick.
    void start()
    {
        writePrefs({});
        create();
        showAndFinishStartup();
        browser->timerMASTER().stop();
    }
    TMasterTimer &timer() { return *browser->MasterTimer; }
    int lastStep() const
    {
        const std::vector<int> &steps = browser->MasterTimer->lastTickSteps();
        return steps.empty() ? 0 : steps.back();
    }
};

} // namespace

TEST_F(TimerJobsTest, ActiveSlotIsTheSlotOfTheActiveTab)
{
    start();
    const auto activeTabSlot = [this] {
        for (int n = 1; n <= 32; ++n)
            if (browser->Slots.TP[n] && browser->Slots.TP[n] == browser->Slots.pGlobalActiveTP)
                return n;
        return 0;
    };
    EXPECT_EQ(browser->TimerJobs->ActiveSlot(), 1);
    browser->TabSlots->CycleToNextLayerByKey(); // to layer 2
    ASSERT_NE(activeTabSlot(), 1);
    EXPECT_EQ(browser->TimerJobs->ActiveSlot(), activeTabSlot());
}

TEST_F(TimerJobsTest, DoubleClickMenuGoesOnlyToTheTabItWasMadeIn)
{
    // With both menus switched off, a double click on the active tab ends the tick at its
    // countdown (no menu to show); one made on another tab lets the tick go on.
    start();
    timer().state.bImageDblClickMenuOn = timer().state.bWordDblClickMenuOn = false;
    struct Case
    {
        const char *what;
        int slot;
        bool endsTick;
    };
    const Case cases[] = {
        { "the active tab", 1, true },
        { "another tab", 31, false },
    };
    for (const Case &c : cases) {
        timer().ArmDblClickMenu(c.slot, 0);
        tick();
        EXPECT_EQ(lastStep() == 31, c.endsTick) << c.what;
        EXPECT_EQ(timer().DblClickMenuSlot(), -99) << c.what;
    }
}

TEST_F(TimerJobsTest, TickRepairsTheTabPicturesThroughTheSlots)
{
    // A tab's navigate picture two rounds before its end: the tick's repair of the tab
    // pictures (three rounds a tick) ends it.
    start();
    TTabPanel *tab = browser->Host->GetTabPanelFromPanelNumFunc(31);
    ASSERT_TRUE(tab);
    tab->Tab().iYellowTicks = 43;
    tick();
    EXPECT_EQ(tab->Tab().iYellowTicks, 100);
}

TEST_F(TimerJobsTest, ExpiredOneTimePopupPermissionPutsItsButtonBack)
{
    start();
    const QString restingHint = ControlHint(browser->StatusBar.btnNext1);
    ASSERT_FALSE(restingHint.isEmpty());
    browser->StatusBar.btnNext1->setTag(1);
    SetControlHint(browser->StatusBar.btnNext1, QStringLiteral("armed"));
    timer().state.dwAllow1PopupTick = PlatformSystem::monotonicMs() - 6000;
    tick();
    EXPECT_EQ(browser->StatusBar.btnNext1->Tag(), 0);
    EXPECT_EQ(ControlHint(browser->StatusBar.btnNext1), restingHint);
    EXPECT_EQ(timer().Ticks(&TCountdowns::iNotifyPanelTicksLeft), 175 - 1) << "the expiry is announced";
}
