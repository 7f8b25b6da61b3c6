// Closing tabs in a real main window, its pages from the loopback server: a tab's own close
// button, the retirement and disposal of the closed browser, the blanking of a layer's last
// tab and closing all tabs but the active one.
#include "support/browserpagefixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/wbpanel.h"
#include "mainwindow/browsercontrols.h"
#include "foundation/imgbtn.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/notifypanel.h"
#include "platform/modalseam.h"
#include "platform/webbrowser.h"
#include "platform/webprint.h"
#include "platform/websecurity.h"
#include "slots/tabmodel.h"
#include "slots/tabslotsmodule.h"

#include <QDir>
#include <QLabel>
#include <QPdfDocument>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include <optional>

class TabCloseWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        serveNamedPages({ "one", "two", "three", "four" });
        openWindow();
        slots_ = browser->TabSlots.get();
    }

    TTabSlotsModule *slots_ = nullptr;
};

TEST_F(TabCloseWebTest, CloseButtonClosesTheMiddleTabAndItsBrowserIsFreedAfterItsBlankPage)
{
    ASSERT_TRUE(load("/one", "  Page One "));
    const int second = openTab("/two");
    const int third = openTab("/three");
    ASSERT_NE(second, 0);
    ASSERT_NE(third, 0);
    ASSERT_EQ(browser->Slots.iLayerTabCount[1], 3);
    ASSERT_EQ(position(1), 0);
    ASSERT_EQ(position(second), 1);
    ASSERT_EQ(position(third), 2);
    slots_->MakeTabActiveTabAndSetiActivePageNDX(1, second, false);
    ASSERT_EQ(browser->Slots.pGlobalActiveTP, browser->Slots.TP[second]);

    // The master timer is driven by hand from here, to count the disposal ticks.
    browser->timerMASTER().stop();
    QPointer<TEmbeddedWB> closed(slots_->Slot[second].EWB);
    QPointer<TWBPanel> panel(slots_->Slot[second].PnlWB);
    TTabPanel *tab = browser->Slots.TP[second];
    QTest::mouseClick(tab->CloseBtnImage, Qt::LeftButton);

    // The left neighbour is active, the positions have no gap, the count follows.
    EXPECT_FALSE(browser->Slots.TP[second]);
    EXPECT_EQ(slots_->iActivePanelNum, 1);
    EXPECT_EQ(browser->Slots.pGlobalActiveTP, browser->Slots.TP[1]);
    EXPECT_EQ(position(1), 0);
    EXPECT_EQ(position(third), 1);
    EXPECT_EQ(browser->Slots.iLayerTabCount[1], 2);
    EXPECT_EQ(slots_->lblLayerButton[1]->text(), QStringLiteral("2"));
    EXPECT_FALSE(browser->Run.bClosingAllTabs);
    EXPECT_FALSE(slots_->bClosingTab);
    EXPECT_FALSE(browser->MasterTimer->state.bTabSwitchInProgress);

    // The browser is retired, not freed: marked tag, no program handlers, the blank page.
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->Tag, second * 1000);
    EXPECT_TRUE(closed->Silent);
    EXPECT_FALSE(closed->OnNavigateComplete2);
    EXPECT_TRUE(slots_->Slot[second].bSlotClosed);
    ASSERT_TRUE(waitFor([&] { return browser->MasterTimer->Ticks(&TCountdowns::iSlotDisposeTicksLeft, second) == 3; }));
    EXPECT_EQ(closed->LocationURL(), QStringLiteral("about:blank"));
    // A retired browser refuses anything but the blank page.
    bool cancel = false;
    closed->OnBeforeNavigate2(closed, TWebDispatch {}, url("/four"), {}, {}, {}, {}, cancel);
    EXPECT_TRUE(cancel);

    // Freed on the fourth tick, with its panel and security manager.
    tick(3);
    EXPECT_TRUE(closed);
    tick();
    EXPECT_FALSE(closed);
    EXPECT_FALSE(panel);
    EXPECT_FALSE(slots_->Slot[second].EWB);
    EXPECT_FALSE(slots_->Slot[second].SecurityManager);
    browser->timerMASTER().start();

    // The slot is free for the next tab.
    EXPECT_EQ(openTab("/four"), second);
    EXPECT_EQ(position(second), 2);
}

// A tab closed while its page is being printed: the browser is retired and freed on its
// countdown as always, and the print goes on to its last page.
TEST_F(TabCloseWebTest, APrintGoesOnAfterItsTabClosedAndItsBrowserWasFreed)
{
    constexpr int kPages = 30;
    QByteArray body;
    for (int i = 1; i <= kPages; ++i)
        body += "<p style='page-break-after:always'>Page " + QByteArray::number(i) + "</p>";
    server.page("/long", "<html><head><title>Long</title></head><body>" + body + "</body></html>");
    ASSERT_TRUE(load("/one", "  Page One "));
    const int second = openTab("/long");
    ASSERT_NE(second, 0);
    QPointer<TEmbeddedWB> closed(slots_->Slot[second].EWB);
    const QString pdf = tree->path(QStringLiteral("long.pdf"));
    QPrinter *printer = closed->PrinterSettings();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    printer->setResolution(150);
    closed->Print(false);
    QPointer<TWebPrintJob> job = closed->PrintJob();
    ASSERT_TRUE(job);
    std::optional<bool> ended;
    QObject::connect(job, &TWebPrintJob::finished, job, [&](bool ok) { ended = ok; });
    ASSERT_TRUE(waitFor([&] { return job && job->Drawing(); }));

    browser->timerMASTER().stop();
    QTest::mouseClick(browser->Slots.TP[second]->CloseBtnImage, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return browser->MasterTimer->Ticks(&TCountdowns::iSlotDisposeTicksLeft, second) > 0; }));
    for (int i = 0; i < 10 && closed; ++i)
        tick();
    EXPECT_FALSE(closed);
    browser->timerMASTER().start();

    ASSERT_TRUE(waitFor([&] { return TWebPrintJob::Underway() == 0; }, 120000));
    EXPECT_EQ(ended, std::optional<bool>(true));
    QPdfDocument printed;
    ASSERT_EQ(printed.load(pdf), QPdfDocument::Error::None);
    EXPECT_EQ(printed.pageCount(), kPages);
}

TEST_F(TabCloseWebTest, RightActivationAndTheControlPanelCloseButton)
{
    ASSERT_TRUE(load("/one", "  Page One "));
    const int second = openTab("/two");
    const int third = openTab("/three");
    ASSERT_NE(third, 0);
    // The direction button switches to the right neighbour, says so and records it.
    QTest::mouseClick(browser->ControlPanel.btnTabDirectionAfterClose, Qt::LeftButton);
    EXPECT_FALSE(slots_->bActivateLeftAfterClose);
    ASSERT_TRUE(browser->MasterTimer->notify.pnlNotify);
    EXPECT_TRUE(browser->MasterTimer->notify.pnlNotify->isVisible());
    EXPECT_EQ(browser->MasterTimer->notify.pnlNotify->Caption(), QStringLiteral("Tab activation on tab close: Right"));
    slots_->MakeTabActiveTabAndSetiActivePageNDX(1, 1, false);
    ASSERT_TRUE(browser->ControlPanel.btnCloseTab);
    QTest::mouseClick(browser->ControlPanel.btnCloseTab, Qt::LeftButton);
    EXPECT_FALSE(browser->Slots.TP[1]);
    EXPECT_EQ(slots_->iActivePanelNum, second); // the right neighbour, now at position 0
    EXPECT_EQ(position(second), 0);
    EXPECT_EQ(position(third), 1);
    // The rightmost tab closed: the new rightmost in either direction.
    slots_->MakeTabActiveTabAndSetiActivePageNDX(1, third, false);
    slots_->Closethistab2Click(nullptr);
    EXPECT_EQ(slots_->iActivePanelNum, second);
    EXPECT_EQ(browser->Slots.iLayerTabCount[1], 1);
}

TEST_F(TabCloseWebTest, TheLastTabOfALayerIsBlankedWithItsHistoryWiped)
{
    ASSERT_TRUE(load("/one", "  Page One "));
    ASSERT_TRUE(load("/two", "  Page Two "));
    ASSERT_EQ(browser->Slots.iLayerTabCount[1], 1);
    ASSERT_FALSE(tp->Tab().slistBackHist.isEmpty());
    ASSERT_TRUE(waitFor([&] { return wb->CanGoBack(); }));
    const int tag = wb->Tag;

    slots_->Closethistab2Click(tp->CloseBtnImage);

    // Same slot, same browser: the tab stays and shows the blank page with no way back.
    ASSERT_TRUE(waitFor(
        [&] { return wb->LocationURL() == QStringLiteral("about:blank") && wb->ReadyState() == READYSTATE_COMPLETE; }));
    QTest::qWait(200);
    EXPECT_EQ(browser->Slots.TP[1], tp);
    EXPECT_EQ(slots_->Slot[1].EWB, wb);
    EXPECT_EQ(wb->Tag, tag);
    EXPECT_EQ(browser->Slots.iLayerTabCount[1], 1);
    EXPECT_TRUE(tp->Tab().slistBackHist.isEmpty());
    EXPECT_TRUE(tp->Tab().slistFwdHist.isEmpty());
    EXPECT_TRUE(slots_->Slot[1].PnlWB->slistURLBackHist.isEmpty());
    EXPECT_FALSE(wb->CanGoBack());
    EXPECT_FALSE(browser->ControlPanel.btnBack->isEnabled());
    EXPECT_FALSE(browser->ControlPanel.btnFwd->isEnabled());
    EXPECT_TRUE(slots_->lblLayerButton[1]->isHidden());
    EXPECT_FALSE(slots_->bClosingTab);

    // Closing it again only clears its check box and the address bar.
    tp->CheckBx->bChecked = true;
    slots_->Closethistab2Click(nullptr);
    EXPECT_FALSE(tp->CheckBx->bChecked);
    EXPECT_EQ(browser->Slots.TP[1], tp);
    EXPECT_EQ(wb->LocationURL(), QStringLiteral("about:blank"));
}

TEST_F(TabCloseWebTest, CloseAllButTheActiveTabRecordsTheGroup)
{
    ASSERT_TRUE(load("/one", "  Page One "));
    const int second = openTab("/two");
    const int third = openTab("/three");
    const int fourth = openTab("/four");
    ASSERT_NE(fourth, 0);
    slots_->MakeTabActiveTabAndSetiActivePageNDX(1, third, false);
    QPointer<TEmbeddedWB> secondWB(slots_->Slot[second].EWB);

    slots_->CloseAllTabsExcept1Click(nullptr);

    EXPECT_EQ(browser->Slots.iLayerTabCount[1], 1);
    EXPECT_EQ(slots_->iActivePanelNum, third);
    EXPECT_EQ(position(third), 0);
    for (int slot : { 1, second, fourth })
        EXPECT_FALSE(browser->Slots.TP[slot]) << slot;
    ASSERT_TRUE(secondWB);
    EXPECT_EQ(secondWB->Tag, second * 1000);
    EXPECT_FALSE(browser->MasterTimer->state.bClosingMultipleTabs);
    EXPECT_FALSE(browser->MasterTimer->state.bTabSwitchInProgress);
    EXPECT_FALSE(bWindowUpdateLocked);

    // One undo group: the first closed page + " deleted " + the time, a line per closed tab.
    TMemIniFile groups(QDir(sUserKvdatDir).filePath(QStringLiteral("dgroups.ini")));
    const QStringList sections = groups.ReadSections();
    ASSERT_EQ(sections.size(), 1);
    EXPECT_TRUE(sections[0].startsWith(url("/one") + QStringLiteral(" deleted "))) << sections[0].toStdString();
    EXPECT_EQ(groups.ReadString(sections[0], QStringLiteral("URL1"), {}).mid(1), QStringLiteral("F") + url("/one"));
    EXPECT_EQ(groups.ReadString(sections[0], QStringLiteral("URL2"), {}).mid(1), QStringLiteral("F") + url("/two"));
    EXPECT_EQ(groups.ReadString(sections[0], QStringLiteral("URL3"), {}).mid(1), QStringLiteral("F") + url("/four"));
    EXPECT_TRUE(groups.ReadString(sections[0], QStringLiteral("URL4"), {}).isEmpty());

    // The closed browsers are freed by the running master timer once their blank page is in.
    EXPECT_TRUE(waitFor([&] { return !secondWB; }));
}

TEST_F(TabCloseWebTest, CloseAllTabsOnTheLayerAsksOnceAndLeavesOneBlankTab)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(load("/one", "  Page One "));
    ASSERT_NE(openTab("/two"), 0);
    ASSERT_NE(openTab("/three"), 0);
    // "No" leaves everything as it was.
    ModalAnswer no;
    no.result = kResultNo;
    ModalSeam::pushAnswer(no);
    QTest::mouseClick(browser->TabArea.btnCloseLayer1, Qt::LeftButton);
    EXPECT_EQ(browser->Slots.iLayerTabCount[1], 3);
    // "Yes" with the don't-warn box ticked closes and remembers.
    ModalAnswer yes;
    yes.result = kResultYes;
    yes.checked = true;
    ModalSeam::pushAnswer(yes);
    slots_->btnKillAllTClick(browser->TabArea.btnCloseLayer1);
    EXPECT_EQ(browser->Slots.iLayerTabCount[1], 1);
    EXPECT_FALSE(browser->Run.bClosingAllTabs);
    const int left = slots_->iActivePanelNum;
    ASSERT_TRUE(TabModel::IsSlot(left));
    ASSERT_TRUE(browser->Slots.TP[left]);
    EXPECT_EQ(position(left), 0);
    EXPECT_TRUE(waitFor([&] { return slots_->Slot[left].EWB->LocationURL() == QStringLiteral("about:blank"); }));
    TMemIniFile ini(prefsPath());
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("wonce"), QStringLiteral("CloseMultTabs"), false));
}

TEST_F(TabCloseWebTest, ASecurePageClosedByShortcutAsksFirstButNotByItsCloseButton)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(load("/one", "  Page One "));
    const int second = openTab("/two");
    ASSERT_NE(second, 0);
    TTabPanel *tab = browser->Slots.TP[second];
    tab->Tab().bSecure = true;
    browser->activateWindow();
    // Ctrl+W asks; "No" keeps the tab.
    ModalAnswer no;
    no.result = kResultNo;
    ModalSeam::pushAnswer(no);
    QTest::keyClick(browser, Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(ModalSeam::shown().size(), 1);
    EXPECT_TRUE(ModalSeam::shown()[0].title.endsWith(QStringLiteral("Confirm - Close Secure Tab Via Shortcut")));
    EXPECT_EQ(browser->Slots.TP[second], tab);
    EXPECT_EQ(browser->Slots.iLayerTabCount[1], 2);
    EXPECT_FALSE(slots_->bClosingTab);
    // Its own close button closes it without a question.
    QTest::mouseClick(tab->CloseBtnImage, Qt::LeftButton);
    EXPECT_EQ(ModalSeam::shown().size(), 1);
    EXPECT_FALSE(browser->Slots.TP[second]);
    EXPECT_EQ(slots_->iActivePanelNum, 1);
}

TEST_F(TabCloseWebTest, CloseAllTabsOnAllLayersEndsOnLayerOneWithABlankTabOnEach)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(load("/one", "  Page One "));
    ASSERT_NE(openTab("/two"), 0);
    slots_->LayerButtonMouseDown(browser->TabArea.btnMasterPanel2, Qt::LeftButton);
    ASSERT_EQ(browser->Slots.iActiveLayer, 2);
    ASSERT_NE(openTab("/three"), 0);
    ASSERT_EQ(browser->Slots.iLayerTabCount[2], 2);

    // Refused while a batch of tabs loads.
    browser->Run.bMultiLoadComplete = false;
    slots_->Closealltabsonalllayers1Click(nullptr);
    EXPECT_EQ(browser->Slots.iLayerTabCount[2], 2);
    EXPECT_TRUE(ModalSeam::shown().isEmpty());
    browser->Run.bMultiLoadComplete = true;

    ModalAnswer yes;
    yes.result = kResultYes;
    ModalSeam::pushAnswer(yes);
    slots_->Closealltabsonalllayers1Click(nullptr);
    ASSERT_EQ(ModalSeam::shown().size(), 1);
    EXPECT_EQ(browser->Slots.iActiveLayer, 1);
    for (int layer = 1; layer <= 3; ++layer)
        EXPECT_EQ(browser->Slots.iLayerTabCount[layer], 1) << layer;
    EXPECT_FALSE(browser->Run.bClosingAllTabs);
    EXPECT_FALSE(bWindowUpdateLocked);
    for (int layer = 1; layer <= 3; ++layer) {
        const int slot = slots_->GetNumberOfTabPanelAtActivePageIndexFunc(layer, 0);
        ASSERT_TRUE(TabModel::IsSlot(slot)) << layer;
        EXPECT_TRUE(waitFor([&] { return slots_->Slot[slot].EWB->LocationURL() == QStringLiteral("about:blank"); }))
            << layer;
    }
}

TEST_F(TabCloseWebTest, ACapturedTabReturnsToItsOpenerWhenClosed)
{
    ASSERT_TRUE(load("/one", "  Page One "));
    const int second = openTab("/two");
    ASSERT_NE(second, 0);
    // A tab opened from slot 1 by a link, captured.
    const int third = slots_->GetNextAvailablePanel();
    slots_->CreateNextWBandNavIt(1, third, 0, false, QString(), true, url("/three"), QString(), QString(), QString(),
                                 QString(), false, 1, true, false);
    ASSERT_TRUE(browser->Slots.TP[third]);
    ASSERT_EQ(browser->Slots.Tab[third].iOpenerSlot, 1);
    // With right activation a plain close would pick a neighbour right of it, never slot 1.
    QTest::mouseClick(browser->ControlPanel.btnTabDirectionAfterClose, Qt::LeftButton);
    ASSERT_FALSE(slots_->bActivateLeftAfterClose);
    slots_->MakeTabActiveTabAndSetiActivePageNDX(1, third, false);
    ASSERT_EQ(slots_->iActivePanelNum, third);
    slots_->Closethistab2Click(nullptr);
    EXPECT_FALSE(browser->Slots.TP[third]);
    EXPECT_EQ(slots_->iActivePanelNum, 1);
    EXPECT_EQ(slots_->iActivePageNDX[1], position(1));
}
