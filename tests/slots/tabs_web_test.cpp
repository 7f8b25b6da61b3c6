// The tabs of a real main window: one tab per layer at the start, a new tab in a prepared slot
// loading a loopback page, the layer key cycling the layers, activation carrying the address
// bar and the caption, and the re-use and disposal of retired browsers.
#include "httpserver.h"
#include "support/browserfixture.h"

#include "foundation/ellipsislabel.h"
#include "foundation/tabpanel.h"
#include "foundation/wbpanel.h"
#include "foundation/imgbtn.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/navigatorpad.h"
#include "platform/webbrowser.h"
#include "platform/websecurity.h"
#include "slots/tabslotsmodule.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace {

QByteArray titled(const QByteArray &title, const QByteArray &body = QByteArray())
{
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

} // namespace

class TabsWebTest : public BrowserWindowTest
{
protected:
    void SetUp() override
    {
        BrowserWindowTest::SetUp();
        ASSERT_TRUE(server.start());
        server.page("/one", titled("Page One"));
        server.page("/two", titled("Page Two"));
        server.page("/script", titled("Script", "<script>document.title = 'ran';</script>"));
        writePrefs({ QStringLiteral("mXdOneX=0"), QStringLiteral("iTPonExi=0"), QStringLiteral("iLFonExi=0"),
                     QStringLiteral("iWDonExi=1000"), QStringLiteral("iHTonExi=700") });
        create();
        showAndFinishStartup();
        slots_ = browser->TabSlots.get();
        // The blank first tabs of layers 2 and 3 have shown their blank page by the time a user
        // acts.
        ASSERT_TRUE(waitFor([&] {
            for (int n : { 31, 32 })
                if (slots_->Slot[n].EWB->LocationURL() != QLatin1String("about:blank"))
                    return false;
            return true;
        }));
    }

    static bool waitFor(const std::function<bool()> &done, int timeoutMs = 20000)
    {
        return QTest::qWaitFor(done, timeoutMs);
    }

    // Opens a tab for `path` in the next free slot on the active layer, activated.
    int openTab(const QString &path, int trustLevel = 0)
    {
        const int n = slots_->GetNextAvailablePanel();
        if (n == 0)
            return 0;
        slots_->CreateNextWBandNavIt(browser->Slots.iActiveLayer, n, trustLevel, false, QString(), true,
                                     server.url(path).toString(), QString(), QString(), QString(), QString(), false, 0,
                                     false, false);
        return n;
    }

    bool loaded(int slot, const QString &path)
    {
        return waitFor([&] {
            TEmbeddedWB *wb = slots_->Slot[slot].EWB;
            return wb && wb->LocationURL() == server.url(path).toString() && wb->ReadyState() == READYSTATE_COMPLETE;
        });
    }

    TestHttpServer server;
    TTabSlotsModule *slots_ = nullptr;
};

TEST_F(TabsWebTest, WindowOpensWithOneTabPerLayerAndPreparedSlots)
{
    const QList<QPair<int, int>> firstTabs = { { 1, 1 }, { 31, 2 }, { 32, 3 } };
    for (const auto &[slot, layer] : firstTabs) {
        TTabPanel *tp = browser->Slots.TP[slot];
        ASSERT_TRUE(tp) << slot;
        EXPECT_EQ(tp->objectName(), QStringLiteral("TP") + QString::number(slot));
        EXPECT_EQ(tp->Tab().iLayer, layer);
        EXPECT_EQ(tp->Tab().iTabIndex, 0);
        EXPECT_TRUE(tp->Tab().bIsActiveTab); // each layer remembers its one tab
        EXPECT_EQ(tp->isVisible(), layer == 1);
        EXPECT_EQ(browser->Slots.iLayerTabCount[layer], 1);
        ASSERT_TRUE(slots_->Slot[slot].EWB);
        EXPECT_EQ(slots_->Slot[slot].EWB->Tag, slot);
        ASSERT_TRUE(slots_->Slot[slot].SecurityManager);
        EXPECT_EQ(slots_->Slot[slot].SecurityManager->Name, QStringLiteral("SecurityManager") + QString::number(slot));
        // A layer whose only tab is blank hides its count.
        ASSERT_TRUE(slots_->lblLayerButton[layer]);
        EXPECT_TRUE(slots_->lblLayerButton[layer]->isHidden()) << layer;
    }
    EXPECT_EQ(browser->Slots.iActiveLayer, 1);
    EXPECT_EQ(slots_->iActivePanelNum, 1);
    EXPECT_EQ(browser->Slots.pGlobalActiveTP, browser->Slots.TP[1]);
    EXPECT_EQ(slots_->sActiveTPName[2], QStringLiteral("TP31"));
    // Slots 2 to 30 hold nothing until a tab takes them: no browser, panel or security manager
    // waits unseen.
    for (int n = 2; n <= 30; ++n) {
        EXPECT_FALSE(browser->Slots.TP[n]);
        EXPECT_FALSE(slots_->Slot[n].EWB) << n;
        EXPECT_FALSE(slots_->Slot[n].PnlWB) << n;
        EXPECT_FALSE(slots_->Slot[n].SecurityManager) << n;
    }
    EXPECT_EQ(slots_->GetNextAvailablePanel(), 2);
    // The active tab's page fills the page area below the tab row.
    TWBPanel *panel = slots_->Slot[1].PnlWB;
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->height(), browser->Widgets.pnlMaster->height() - 27); // below the 26-pixel tab row and a line
}

TEST_F(TabsWebTest, NewTabMakesItsSlotsBrowserAndLoadsALoopbackPage)
{
    const int n = openTab(QStringLiteral("/one"));
    ASSERT_EQ(n, 2);
    ASSERT_TRUE(loaded(2, QStringLiteral("/one")));
    // The tab made its slot's browser, panel and security manager, the page events bound.
    TEmbeddedWB *made = slots_->Slot[2].EWB;
    ASSERT_TRUE(made);
    ASSERT_TRUE(slots_->Slot[2].SecurityManager);
    EXPECT_EQ(slots_->Slot[2].SecurityManager->Name, QStringLiteral("SecurityManager2"));
    EXPECT_EQ(made->Tag, 2);
    EXPECT_TRUE(made->OnBeforeNavigate2);
    EXPECT_TRUE(made->OnQueryService);

    TTabPanel *tp = browser->Slots.TP[2];
    ASSERT_TRUE(tp);
    EXPECT_EQ(tp->Tab().iLayer, 1);
    EXPECT_EQ(tp->Tab().iTabIndex, 1);
    EXPECT_EQ(tp->Tab().iTrustLevel, 3); // the default level for new tabs
    EXPECT_EQ(browser->Slots.iLayerTabCount[1], 2);
    EXPECT_EQ(slots_->iActivePanelNum, 2);
    EXPECT_TRUE(tp->Tab().bIsActiveTab);
    EXPECT_FALSE(browser->Slots.Tab[1].bIsActiveTab);
    EXPECT_TRUE(slots_->Slot[2].PnlWB->isVisible());
    EXPECT_FALSE(slots_->Slot[1].PnlWB->isVisible());
    EXPECT_EQ(browser->ControlPanel.editAddress->text(), server.url(QStringLiteral("/one")).toString());
    // The count shows from the second tab on.
    EXPECT_TRUE(slots_->lblLayerButton[1]->isVisible());
    EXPECT_EQ(slots_->lblLayerButton[1]->text(), QStringLiteral("2"));
    // The strip: the tabs side by side from x = 2, the last one ending at the add-tab button.
    const int masterWidth = browser->Widgets.pnlMaster->width();
    EXPECT_EQ(browser->Slots.TP[1]->x(), 2);
    EXPECT_EQ(tp->x(), 2 + browser->Slots.TP[1]->width());
    EXPECT_EQ(tp->x() + tp->width(), masterWidth - 22); // the add-tab button is 22 wide
    EXPECT_EQ(browser->TabArea.pnlAddTab->x(), masterWidth - 22);
    EXPECT_GE(tp->width(), 323); // the active tab's least width
    // The strip follows the window's width.
    browser->resize(browser->width() + 300, browser->height());
    ASSERT_TRUE(waitFor([&] { return browser->Widgets.pnlMaster->width() == masterWidth + 300; }));
    EXPECT_EQ(tp->x() + tp->width(), masterWidth + 300 - 22);
    EXPECT_EQ(slots_->Slot[2].PnlWB->height(), browser->Widgets.pnlMaster->height() - 27);
    // The next new tab takes slot 3.
    EXPECT_EQ(slots_->GetNextAvailablePanel(), 3);
}

TEST_F(TabsWebTest, LayerKeyCyclesTheLayersAndEachKeepsItsActiveTab)
{
    ASSERT_EQ(openTab(QStringLiteral("/one")), 2);
    ASSERT_TRUE(loaded(2, QStringLiteral("/one")));
    browser->activateWindow();

    const QList<QPair<int, int>> cycle = { { 2, 31 }, { 3, 32 }, { 1, 2 } };
    for (const auto &[layer, slot] : cycle) {
        QTest::keyClick(browser, Qt::Key_F3, Qt::ControlModifier);
        EXPECT_EQ(browser->Slots.iActiveLayer, layer);
        EXPECT_EQ(slots_->iActivePanelNum, slot) << layer;
        for (int n : { 1, 2, 31, 32 }) {
            TTabPanel *tp = browser->Slots.TP[n];
            EXPECT_EQ(tp->isVisible(), tp->Tab().iLayer == layer) << "layer " << layer << " tab " << n;
            EXPECT_EQ(slots_->Slot[n].PnlWB->isVisible(), n == slot) << "layer " << layer << " panel " << n;
        }
    }
    // Back on layer 1 the tab that was active there is active again.
    EXPECT_TRUE(browser->Slots.Tab[2].bIsActiveTab);
    EXPECT_FALSE(browser->Slots.Tab[1].bIsActiveTab);
    EXPECT_EQ(browser->ControlPanel.editAddress->text(), server.url(QStringLiteral("/one")).toString());

    // The layer hints list each layer's pages.
    browser->Slots.TP[1]->TitleLabel->setCaption(QStringLiteral("Start"));
    browser->Slots.TP[2]->TitleLabel->setCaption(QStringLiteral("Page One"));
    slots_->AssembleLAYERHintStringsProc();
    EXPECT_EQ(ControlHint(browser->TabArea.btnMasterPanel1), QStringLiteral("Pages on Layer 1 - \r\r - Start\r - Page One"));
    EXPECT_EQ(ControlHint(browser->TabArea.btnMasterPanel2), QStringLiteral(" (no pages on layer 2) "));
}

TEST_F(TabsWebTest, ActivationCarriesTheAddressBarAndTheCaption)
{
    ASSERT_EQ(openTab(QStringLiteral("/one")), 2);
    ASSERT_EQ(openTab(QStringLiteral("/two")), 3);
    ASSERT_TRUE(loaded(2, QStringLiteral("/one")));
    ASSERT_TRUE(loaded(3, QStringLiteral("/two")));
    browser->Slots.TP[2]->TitleLabel->setCaption(QStringLiteral("Page One"));
    browser->Slots.TP[3]->TitleLabel->setCaption(QStringLiteral("Page Two"));

    slots_->MakeTabActiveTabAndSetiActivePageNDX(1, 2, true);
    EXPECT_EQ(slots_->iActivePanelNum, 2);
    EXPECT_EQ(slots_->iActivePageNDX[1], 1);
    EXPECT_EQ(slots_->sActiveTPName[1], QStringLiteral("TP2"));
    EXPECT_EQ(browser->ControlPanel.editAddress->text(), server.url(QStringLiteral("/one")).toString());
    EXPECT_EQ(browser->TitleStrip.lblTitleBarCaption->Caption(), QStringLiteral("Page One"));
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("Corvalon - Page One     (tester)"));
    EXPECT_TRUE(slots_->Slot[2].PnlWB->isVisible());
    EXPECT_FALSE(slots_->Slot[3].PnlWB->isVisible());
    // The floating tab-button panel rides on the active tab, left of its check box.
    ASSERT_TRUE(browser->Widgets.pnlPortable);
    EXPECT_EQ(browser->Widgets.pnlPortable->parentWidget(), browser->Slots.TP[2].data());
    EXPECT_TRUE(browser->Widgets.pnlPortable->isVisible());

    slots_->MakeTabActiveTabAndSetiActivePageNDX(1, 3, false);
    EXPECT_EQ(browser->ControlPanel.editAddress->text(), server.url(QStringLiteral("/two")).toString());
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("Corvalon - Page Two     (tester)"));
    EXPECT_TRUE(browser->Slots.TP[3]->CloseBtnImage->isVisible());
    EXPECT_FALSE(browser->Slots.TP[2]->CloseBtnImage->isVisible());
    EXPECT_FALSE(browser->Widgets.pnlPortable->isVisible());

    // A blank tab (the first tab of layer 2) clears the address bar and the caption.
    slots_->LayerButtonMouseDown(browser->TabArea.btnMasterPanel2, Qt::LeftButton);
    EXPECT_EQ(slots_->iActivePanelNum, 31);
    EXPECT_EQ(browser->ControlPanel.editAddress->text(), QString());
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("Corvalon     (tester)"));
    slots_->LayerButtonMouseDown(browser->TabArea.btnMasterPanel1, Qt::LeftButton);
    EXPECT_EQ(slots_->iActivePanelNum, 3);
    // The address a user is typing is left alone.
    browser->ControlPanel.editAddress->setText(QStringLiteral("typing"));
    browser->Marks.iAddressEditPanelNum = 1;
    slots_->MakeTabActiveTabAndSetiActivePageNDX(1, 2, false);
    EXPECT_EQ(browser->ControlPanel.editAddress->text(), QStringLiteral("typing"));
    browser->Marks.iAddressEditPanelNum = 0;

    // A tab on another layer, or a slot without a tab, is refused and changes nothing.
    slots_->MakeTabActiveTabAndSetiActivePageNDX(2, 31, false);
    slots_->MakeTabActiveTabAndSetiActivePageNDX(1, 9, false);
    EXPECT_EQ(slots_->iActivePanelNum, 2);
    EXPECT_EQ(browser->Slots.pGlobalActiveTP, browser->Slots.TP[2]);
}

// The previous- and next-tab commands show the floating panel's move buttons on the new active
// tab when a tab control asked for the switch, not when the navigator pad's cross or the
// keyboard did.
TEST_F(TabsWebTest, OnlyTheFloatingPanelsSwitchesShowItsMoveButtons)
{
    ASSERT_EQ(openTab(QStringLiteral("/one")), 2);
    ASSERT_EQ(openTab(QStringLiteral("/two")), 3);
    ASSERT_TRUE(loaded(2, QStringLiteral("/one")));
    ASSERT_TRUE(loaded(3, QStringLiteral("/two")));
    browser->NavPad->btnInvoke3DNavClick(browser->ControlPanel.btnInvoke3DNav);
    Tfrm3DNavigator *pad = browser->NavPad->NavigatorPad();
    ASSERT_NE(pad, nullptr);
    pad->show();
    // Points on the cross's left and right arms, in the pad.
    const QPoint leftArm(24, 45), rightArm(54, 45);
    struct Case
    {
        const char *what;
        std::function<void()> press;
        int activeAfter;
        bool moveButtons;
    };
    const Case cases[] = {
        { "the pad's right arm", [&] { QTest::mouseClick(pad, Qt::LeftButton, {}, rightArm); }, 1, false },
        { "the pad's left arm", [&] { QTest::mouseClick(pad, Qt::LeftButton, {}, leftArm); }, 3, false },
        { "the next-tab key", [&] { slots_->btnNextTabClick(browser->State.pShortcutSender); }, 1, false },
        { "the floating panel's move button",
          [&] { slots_->btnNextTabClick(browser->NavPanels.pnlButtonMoveRight); }, 2, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.press();
        EXPECT_EQ(slots_->iActivePanelNum, c.activeAfter);
        EXPECT_EQ(browser->Widgets.pnlPortable->isVisible(), c.moveButtons);
    }
}

TEST_F(TabsWebTest, ClickingATabButtonActivatesItsTabThroughTheWindow)
{
    ASSERT_EQ(openTab(QStringLiteral("/one")), 2);
    ASSERT_EQ(openTab(QStringLiteral("/two")), 3);
    ASSERT_TRUE(loaded(2, QStringLiteral("/one")));
    ASSERT_TRUE(loaded(3, QStringLiteral("/two")));
    ASSERT_EQ(slots_->iActivePanelNum, 3);

    TTabPanel *tab = browser->Slots.TP[2];
    const QPoint middle(tab->width() / 2, tab->height() / 2);
    QTest::mousePress(tab, Qt::LeftButton, Qt::NoModifier, middle);
    QTest::mouseRelease(tab, Qt::LeftButton, Qt::NoModifier, middle);
    EXPECT_TRUE(waitFor([&] { return slots_->iActivePanelNum == 2; }, 5000));
    EXPECT_EQ(browser->ControlPanel.editAddress->text(), server.url(QStringLiteral("/one")).toString());
    EXPECT_TRUE(slots_->Slot[2].PnlWB->isVisible());
    EXPECT_FALSE(slots_->Slot[3].PnlWB->isVisible());
}

TEST_F(TabsWebTest, ReusedBrowserKeepsItsPanelAndItsPolicyWhileItsDisposalRuns)
{
    // The master timer's disposal step is driven by hand here: running, it would free the
    // retired browser before the test takes it back into use.
    browser->timerMASTER().stop();
    // A closed tab's browser still shows its page while its blank page loads: the free-slot
    // search passes it by and retires it.
    ASSERT_EQ(openTab(QStringLiteral("/two")), 2);
    ASSERT_TRUE(loaded(2, QStringLiteral("/two")));
    TEmbeddedWB *wb = slots_->Slot[2].EWB;
    slots_->DestroyBrowserNumber(nullptr, 2, true, -1, false);
    ASSERT_FALSE(browser->Slots.TP[2]);
    ASSERT_EQ(wb->LocationURL(), server.url(QStringLiteral("/two")).toString());
    EXPECT_EQ(slots_->GetNextAvailablePanel(), 3);
    EXPECT_EQ(wb->Tag, 2000);
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iSlotDisposeTicksLeft, 2), 3);
    EXPECT_FALSE(slots_->Slot[2].SecurityManager->OnProcessUrlAction);
    EXPECT_FALSE(slots_->Slot[2].SecurityManager->OnProcessUrlActionEx2);

    // It shows the blank page before its countdown runs out and is taken for a new tab.
    ASSERT_TRUE(waitFor([&] { return wb->LocationURL() == QLatin1String("about:blank"); }));
    ASSERT_EQ(openTab(QStringLiteral("/script"), 1), 2);
    EXPECT_EQ(slots_->Slot[2].EWB, wb);
    EXPECT_EQ(wb->Tag, 2);
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iSlotDisposeTicksLeft, 2), -9);
    // The page has arrived when the tab heard of it: its page list names it. (The browser's
    // address and ready state alone may still be those of the blank page's load.)
    QStringList &pages = slots_->Slot[2].PnlWB->slistURLBackHist;
    const QString script = server.url(QStringLiteral("/script")).toString();
    ASSERT_TRUE(waitFor([&] {
        return !pages.isEmpty() && pages.last().contains(script) && wb->ReadyState() == READYSTATE_COMPLETE;
    })) << pages.join('\n').toStdString();

    // Its security manager answers for the Jungle-safe tab again: no scripts on its page.
    ASSERT_TRUE(slots_->Slot[2].SecurityManager->OnProcessUrlAction);
    ASSERT_TRUE(slots_->Slot[2].SecurityManager->OnProcessUrlActionEx2);
    quint32 policy = URLPOLICY_ALLOW;
    EXPECT_EQ(slots_->Slot[2].SecurityManager->QueryUrlAction(server.url(QStringLiteral("/script")).toString(),
                                                              URLACTION_SCRIPT_RUN, policy),
              WebResult::Ok);
    EXPECT_EQ(policy, URLPOLICY_DISALLOW);
    EXPECT_TRUE(wb->AppliedPolicy().hasManager);
    EXPECT_FALSE(wb->AppliedPolicy().scripts);

    // The countdown's end (had it still run) leaves the live tab's page shown.
    pages << QStringLiteral("page line");
    const QStringList before = pages;
    slots_->DisposeOfSlotLeftovers(2);
    EXPECT_TRUE(slots_->Slot[2].PnlWB->isVisible());
    EXPECT_EQ(slots_->Slot[2].PnlWB->slistURLBackHist, before);
    EXPECT_EQ(slots_->Slot[2].EWB, wb);
}

TEST_F(TabsWebTest, RetiredBrowserIsFreedWithItsPanelAndSecurityManager)
{
    for (int n = 2; n <= 4; ++n)
        ASSERT_EQ(openTab(QStringLiteral("/two")), n);
    ASSERT_EQ(openTab(QStringLiteral("/one")), 5);
    ASSERT_TRUE(loaded(5, QStringLiteral("/one")));
    TEmbeddedWB *wb = slots_->Slot[5].EWB;
    // Closed, its browser still shows the page while its blank page loads.
    slots_->DestroyBrowserNumber(nullptr, 5, true, -1, false);
    ASSERT_EQ(wb->LocationURL(), server.url(QStringLiteral("/one")).toString());
    QPointer<TEmbeddedWB> watched(wb);
    QPointer<TWBPanel> panel(slots_->Slot[5].PnlWB);
    EXPECT_EQ(slots_->GetNextAvailablePanel(), 6);
    ASSERT_EQ(wb->Tag, 5000);
    // The master timer's disposal step when the slot's countdown runs out.
    slots_->DisposeOfSlotLeftovers(5);
    EXPECT_FALSE(watched);
    EXPECT_FALSE(panel);
    EXPECT_FALSE(slots_->Slot[5].EWB);
    EXPECT_FALSE(slots_->Slot[5].SecurityManager);
    // The empty slot is free again and gets new objects with its next tab.
    ASSERT_EQ(openTab(QStringLiteral("/two")), 5);
    EXPECT_TRUE(slots_->Slot[5].EWB);
    EXPECT_TRUE(slots_->Slot[5].PnlWB);
    EXPECT_TRUE(slots_->Slot[5].SecurityManager);
    EXPECT_TRUE(loaded(5, QStringLiteral("/two")));
}

TEST_F(TabsWebTest, LayerButtonsHideAndShowByKeyAndTellTheLayerAndMissingTabs)
{
    browser->activateWindow();
    const int masterWidth = browser->Widgets.pnlMaster->width();
    // Ctrl+L hides the layer buttons and records it; the page area takes their room.
    QTest::keyClick(browser, Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(browser->Panels.pnlLayerPanel->isHidden());
    EXPECT_EQ(slots_->LayerPanelAdjWidthFunc(), 0);
    EXPECT_EQ(prf(QStringLiteral("lbts")), QStringLiteral("0"));
    EXPECT_GT(browser->Widgets.pnlMaster->width(), masterWidth);
    // The layer key shows them again before it switches the layer.
    QTest::keyClick(browser, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_FALSE(browser->Panels.pnlLayerPanel->isHidden());
    EXPECT_EQ(prf(QStringLiteral("lbts")), QStringLiteral("1"));
    EXPECT_EQ(browser->Slots.iActiveLayer, 2);
    TNotifyPanel *notify = browser->MasterTimer->notify.pnlNotify;
    ASSERT_TRUE(notify);
    EXPECT_EQ(notify->Caption(), QStringLiteral("Working on 3D Layer 2"));
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iNotifyPanelTicksLeft), 175);
    // A middle press on a layer button switches nothing.
    slots_->LayerButtonMouseDown(browser->TabArea.btnMasterPanel1, Qt::MiddleButton);
    EXPECT_EQ(browser->Slots.iActiveLayer, 2);

    // The request for more tabs than are free waits for the layer's notice to go.
    browser->MasterTimer->ShowNotifyPanel(false, 0, 9, QString());
    slots_->ShowNotEnoughFreeTabsNotification();
    EXPECT_EQ(notify->Caption(), QStringLiteral("(Not enough tabs available)"));
}
