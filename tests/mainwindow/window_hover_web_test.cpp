// The master timer's hover look-ups in a real window over a page of the loopback server: the
// pointer resting over a plug-in (an OBJECT element) starts the plug-in hover, which looks the
// element up again while it counts down and ends once the pointer is elsewhere; the pointer over
// the control panel brings its zoom buttons up in the medium and full modes, also at 100 %.
#include "support/browserpagefixture.h"

#include "foundation/imgbtn.h"
#include "mainwindow/floatingpanels.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/pagemoves.h"
#include "mainwindow/windowlayout.h"
#include "platform/processes.h"

#include <QCursor>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// A plug-in's box in the page's top-left corner and a plain block beside it.
const QByteArray kPluginPage =
    "<html><head><title>Plugin</title></head><body style='margin:0'>"
    "<object id='plugin' type='application/x-corvalon-test' "
    "style='position:absolute;display:block;left:0;top:0;width:300px;height:200px;background:#ccc'></object>"
    "<div style='position:absolute;left:320px;top:0;width:300px;height:200px'>a block</div>"
    "</body></html>";
const QPoint kOnPlugin(100, 100);
const QPoint kOnBlock(450, 100);

} // namespace

class HoverWebTest : public BrowserPageTest
{
protected:
    // The window past its whole start-up (the master timer's hover steps run only then), active,
    // with every page move looked up.
    void openAndSettle(const QStringList &prefs = {})
    {
        openWindow(prefs);
        for (int i = 0; i < 300 && browser->Marks.iPostStartupTicksLeft != -9; ++i)
            tick();
        browser->activateWindow();
        QCoreApplication::processEvents();
        for (int i = 0; i < 300 && browser->MasterTimer->Ticks(&TCountdowns::iDeactivatedTicksLeft) > 0; ++i)
            tick();
        browser->Navigation->iPageMouseMoveIntervalMs = -1;
    }

    int &pluginTicks() { return browser->MasterTimer->state.iPluginHoverTicks; }

    // Ticks until the plug-in hover has asked the page and had its answer (the countdown is
    // above 9 again, or idle); FALSE when it never does.
    bool tickThroughALookUp()
    {
        for (int i = 0; i < 300 && pluginTicks() > 9; ++i)
            tick();
        return waitFor([&] {
            tick();
            return pluginTicks() > 9 || pluginTicks() == kCountdownIdle;
        });
    }
};

TEST_F(HoverWebTest, ThePluginHoverFollowsThePointerAndEndsOffThePlugin)
{
    server.page("/plugin", kPluginPage);
    openAndSettle();
    ASSERT_TRUE(load(QStringLiteral("/plugin"), QStringLiteral("  Plugin ")));
    if (!browser->Host->ApplicationActive())
        GTEST_SKIP() << "the platform does not make the application active";

    // Resting on the plug-in starts its hover.
    ASSERT_TRUE(restPointerAt(kOnPlugin, true));
    ASSERT_TRUE(waitFor([&] { return pluginTicks() > 0; })) << "no plug-in hover began";
    EXPECT_TRUE(browser->Navigation->sHRefUnderMouse.startsWith(QStringLiteral("GetHRefFromAnchor (OBJECT)")))
        << qPrintable(browser->Navigation->sHRefUnderMouse);

    // While it counts down the rest of each tick waits; once near its end the element is looked
    // up again: still the plug-in, so the hover goes on for another 480 ticks.
    pluginTicks() = 40;
    ASSERT_TRUE(tickThroughALookUp());
    EXPECT_GT(pluginTicks(), 400);

    // Off the plug-in: the next look-up ends the hover, and the priorities go back to normal.
    // The pointer rests on the block first, and the page has told what lies there, so that the
    // look-up cannot meet the plug-in's answer still on its way.
    pluginTicks() = 480;
    ASSERT_TRUE(restPointerAt(kOnBlock, true));
    pluginTicks() = 12;
    ASSERT_TRUE(tickThroughALookUp());
    EXPECT_EQ(pluginTicks(), kCountdownIdle);
    EXPECT_EQ(browser->Navigation->sHRefUnderMouse, QStringLiteral("GetHRefFromAnchor"));
    EXPECT_EQ(browser->TabSlots->sLinkPreviewURL, QStringLiteral("HakaTaka"));
    tick();
    EXPECT_FALSE(browser->FloatingPanels->bPriorityRestorePending);
    EXPECT_EQ(Processes::priorityClass(), Processes::PriorityClass::Normal);

    // Off the page altogether: the hover ends without asking the page.
    pluginTicks() = 9;
    QCursor::setPos(browser->mapToGlobal(QPoint(browser->width() / 2, 2)));
    tick();
    EXPECT_EQ(pluginTicks(), kCountdownIdle);
}

// The zoom buttons of the medium and full control panel come with the pointer over the panel
// right of the Stop button, also while the page is at 100 % (they go again once it leaves). They
// come only once the pointer moved: resting where it last reacted does nothing.
TEST_F(HoverWebTest, TheControlPanelsZoomButtonsComeWithThePointerAt100Percent)
{
    for (const int mode : { 2, 3 }) {
        SCOPED_TRACE(mode);
        openAndSettle({ QStringLiteral("lgtpctp=%1").arg(mode) });
        browser->resize(1280, 860);
        QCoreApplication::processEvents();
        ASSERT_EQ(browser->Layout->iControlPanelMode, mode);
        ASSERT_EQ(tp->Tab().iZoomPct, 100);
        TImgBtn *zoomIn = browser->ControlPanel.btnZoomIn;
        // Off the panel, at 100 %: no zoom buttons.
        browser->Layout->ShowOrHideExtraControlPanelButtons(false, 0);
        ASSERT_TRUE(zoomIn->isHidden());

        QWidget *panel = browser->Panels.pnlControls;
        const QWidget *stop = browser->ControlPanel.btnStop;
        const QPoint over(stop->geometry().right() + 30, stop->geometry().center().y());
        QCursor::setPos(panel->mapToGlobal(over));
        browser->MasterTimer->state.dwControlsHoverTick = 0;
        tick();
        EXPECT_TRUE(zoomIn->isVisible());
        EXPECT_TRUE(browser->ControlPanel.btnZoomOut->isVisible());
        EXPECT_TRUE(browser->ControlPanel.lblZoomPercent->isVisible());

        // The pointer leaves over the page: the buttons go. Back at the same place it reacts no
        // more; moved a little, it does.
        browser->Layout->ShowOrHideExtraControlPanelButtons(false, 0);
        ASSERT_TRUE(zoomIn->isHidden());
        browser->MasterTimer->state.dwControlsHoverTick = 0;
        tick();
        EXPECT_TRUE(zoomIn->isHidden());
        QCursor::setPos(panel->mapToGlobal(over + QPoint(6, 0)));
        browser->MasterTimer->state.dwControlsHoverTick = 0;
        tick();
        EXPECT_TRUE(zoomIn->isVisible());
        destroyWindows();
    }
}
