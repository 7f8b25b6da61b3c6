// The application message hook in a real window over served pages: the shortcut keys as a
// person types them into the page, Ctrl+wheel zoom and the middle click on a link.
#include "support/browserpagefixture.h"

#include "favourites/favouritesmodule.h"
#include "foundation/tabpanel.h"
#include "mainwindow/floatingforms.h"
#include "foundation/imgbtn.h"
#include "foundation/pagecontrol.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/notifypanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QWheelEvent>

#include <gtest/gtest.h>

class MessageHookWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        serveNamedPages({ "one", "two", "three", "four", "five" });
        server.page("/links",
                    "<html><head><title>Page Links</title></head><body style='margin:0'>"
                    "<a href='/two' style='display:block;width:300px;height:200px'>two</a></body></html>");
    }

    void open(const QStringList &prefs = {})
    {
        openWindow(prefs);
        browser->activateWindow();
        QApplication::setActiveWindow(browser);
    }

    // Slot 1 has completed `address`.
    bool at(const QString &address)
    {
        return waitFor([&] { return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL() == address; });
    }
    bool loadPage(const QString &path) { return browser->Navigation->Go(wb, url(path)) && at(url(path)); }

    TTabSlotsModule &tabSlots() { return *browser->TabSlots; }
    int count() const { return browser->Slots.iLayerTabCount[browser->Slots.iActiveLayer]; }
    int activeSlot() const { return browser->TabSlots->iActivePanelNum; }
    QWidget *page() { return browser->TabSlots->Slot[activeSlot()].EWB->focusProxy(); }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(page(), Qt::Key(k), mods); }
    QString notice() const
    {
        TNotifyPanel *panel = browser->MasterTimer->notify.pnlNotify;
        return panel && panel->isVisible() ? panel->Caption() : QString();
    }
};

TEST_F(MessageHookWebTest, TabKeysOpenSwitchAndCloseTabs)
{
    open();
    ASSERT_TRUE(loadPage("/one"));
    // Ctrl+T: a new tab, active.
    key(Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return count() == 2; }));
    const int second = activeSlot();
    EXPECT_NE(second, 1);
    // Ctrl+Tab: the next tab (round to the first).
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(activeSlot(), 1);
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(activeSlot(), second);
    // Ctrl+W closes it.
    key(Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return count() == 1; }));
    EXPECT_EQ(activeSlot(), 1);
}

TEST_F(MessageHookWebTest, DigitKeysActivateTabsByPositionAndCtrl9TheLast)
{
    open();
    ASSERT_TRUE(loadPage("/one"));
    for (const char *p : { "/two", "/three", "/four", "/five" })
        ASSERT_NE(openTab(QString::fromLatin1(p)), 0);
    ASSERT_EQ(count(), 5);
    QList<int> slotsByPosition;
    for (int position = 0; position < 5; ++position)
        slotsByPosition << browser->Host->GetNumberOfTabPanelAtActivePageIndexFunc(browser->Slots.iActiveLayer, position);
    struct Case
    {
        int key;
        int position; // expected active position afterwards
    };
    const Case cases[] = { { Qt::Key_1, 0 }, { Qt::Key_9, 4 }, { Qt::Key_2, 1 }, { Qt::Key_6, 1 }, { Qt::Key_5, 4 } };
    for (const Case &c : cases) {
        key(c.key, Qt::ControlModifier);
        EXPECT_EQ(activeSlot(), slotsByPosition[c.position]) << c.key;
    }
}

TEST_F(MessageHookWebTest, FunctionKeysRefuseOneModifierAndASwitchedOffClassShowsItsNotice)
{
    open({ QStringLiteral("NnStAltKSx1=0") });
    ASSERT_TRUE(loadPage("/one"));
    // F8 inserts a blank tab with no or two modifiers, not with one.
    key(Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(count(), 1);
    key(Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitFor([&] { return count() == 2; }));
    // The Alt class is off: Alt+B shows the notice and does nothing else; Alt+D still works.
    ASSERT_TRUE(browser->PrefPages.cbNonStandardAltKeyShortsDisabled->isChecked());
    key(Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(notice(), QStringLiteral("(User disabled non-standard Alt-key shortcuts)"));
    key(Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(browser->ControlPanel.editAddress->hasFocus());
    // Pressed again in the address bar it selects the address and types no "d" over it.
    const QString address = browser->ControlPanel.editAddress->text();
    QTest::keyClick(browser->ControlPanel.editAddress, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(browser->ControlPanel.editAddress->text(), address);
    EXPECT_EQ(browser->ControlPanel.editAddress->selectedText(), address);
    // Its key-up only ends the shortcut: it is not typing in the address bar.
    QTest::keyPress(browser->ControlPanel.editAddress, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(browser->Favourites->bAddressFocusKeyPending);
    QTest::keyRelease(browser->ControlPanel.editAddress, Qt::Key_D, Qt::AltModifier);
    EXPECT_FALSE(browser->Favourites->bAddressFocusKeyPending);
    EXPECT_FALSE(browser->ToolsFrame.pnlURLSearch->isVisible());
    // The F-key class off: F9 shows its notice.
    browser->PrefPages.cbNonStandardFuncKeyShortsDisabled->setChecked(true);
    key(Qt::Key_F9);
    EXPECT_EQ(notice(), QStringLiteral("(User disabled non-standard F key shortcuts)"));
    EXPECT_EQ(count(), 2);
}

TEST_F(MessageHookWebTest, AltArrowsAndBackspaceGoBackAndForward)
{
    open({ QStringLiteral("NvBkOBkpc=1") });
    ASSERT_TRUE(loadPage("/one"));
    ASSERT_TRUE(loadPage("/two"));
    key(Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(at(url("/one")));
    ASSERT_TRUE(waitFor([&] { return browser->ControlPanel.btnFwd->isEnabled(); }));
    key(Qt::Key_Right, Qt::AltModifier);
    ASSERT_TRUE(at(url("/two")));

    // Backspace never goes back on a secure page, nor while an edit field has the focus.
    ASSERT_TRUE(browser->PrefPages.cbxBackOnBackspace->isChecked());
    tp->Tab().bSecure = true;
    key(Qt::Key_Backspace);
    browser->ControlPanel.editAddress->setFocus();
    tp->Tab().bSecure = false;
    QTest::keyClick(browser->ControlPanel.editAddress, Qt::Key_Backspace);
    // The page answers in order: once it answered a question asked now, any question the keys
    // asked was answered too, and a wrong way back would have started.
    bool answered = false;
    TSnapshotOptions focusOnly;
    focusOnly.parts = TSnapshotOptions::Focus;
    wb->RequestSnapshot(focusOnly, [&](const TDocSnapshot &) { answered = true; });
    ASSERT_TRUE(waitFor([&] { return answered; }));
    EXPECT_FALSE(wb->Busy());
    EXPECT_EQ(wb->LocationURL(), url("/two"));
    // Otherwise it goes back.
    page()->setFocus();
    key(Qt::Key_Backspace);
    EXPECT_TRUE(at(url("/one")));
}

TEST_F(MessageHookWebTest, CtrlWheelZoomsAndAMiddleClickOpensTheLinkInANewTab)
{
    open();
    ASSERT_TRUE(loadPage("/links"));
    QWidget *view = page();
    const QPoint at(60, 60);
    const auto wheel = [&](int delta) {
        QWheelEvent e(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &e);
    };
    wheel(120);
    wheel(120);
    EXPECT_EQ(tp->Tab().iZoomPct, 120);
    EXPECT_EQ(browser->ControlPanel.lblZoomPercent->text(), QStringLiteral("120"));
    EXPECT_TRUE(waitFor([&] { return qAbs(wb->ZoomFactor() - 1.2) < 0.01; }));
    wheel(-120);
    EXPECT_EQ(tp->Tab().iZoomPct, 110);

    const int opened = tabSlots().GetNextAvailablePanel();
    QTest::mouseClick(view, Qt::MiddleButton, Qt::NoModifier, at);
    ASSERT_TRUE(waitFor([&] { return count() == 2; }));
    EXPECT_TRUE(waitFor([&] {
        TEmbeddedWB *w = tabSlots().Slot[opened].EWB;
        return w && w->LocationURL() == url("/two");
    }));
    // The link tab opened behind: the page with the link stays active.
    EXPECT_EQ(activeSlot(), 1);
}

// The overlay's cancel stops the batch at the next event: the busy pages stop, the status
// reads " Done"; while no batch runs, a falling image count shows on the notification panel.
TEST_F(MessageHookWebTest, CancelledMultiLoadStopsTheBusyPagesAndImagesCountDown)
{
    TestHttpServer::Response slow;
    slow.body = "<html><head><title>Slow</title></head><body>slow</body></html>";
    slow.delayMs = 20000;
    server.route("/slow", slow);
    open();
    ASSERT_TRUE(loadPage("/one"));
    const int n = openTab("/slow", false);
    ASSERT_GT(n, 0);
    TEmbeddedWB *busy = tabSlots().Slot[n].EWB;
    ASSERT_TRUE(waitFor([&] { return busy->Busy(); }, 5000)) << "the slow page never started";

    browser->MasterTimer->state.iMultiPageCount = 5;
    browser->Run.bMultiLoadComplete = false;
    browser->StatusBar.lblStatusText->setText(QStringLiteral(" Loading..."));
    TfrmMultiLoadOverLay *overlay = browser->FloatingPanels->MultiLoadOverlay();
    ASSERT_NE(overlay, nullptr);
    overlay->show();
    QTest::mousePress(overlay->btnCancelLoading, Qt::LeftButton, {}, QPoint(50, 10));
    QTest::mouseMove(page(), QPoint(30, 30));
    EXPECT_FALSE(browser->FloatingPanels->bMultiLoadCancelled);
    EXPECT_TRUE(browser->Run.bMultiLoadComplete);
    EXPECT_EQ(browser->StatusBar.lblStatusText->text(), QStringLiteral(" Done"));
    EXPECT_TRUE(waitFor([&] { return !busy->Busy(); }, 5000)) << "the batch's page still loads";

    TMasterTimerState &state = browser->MasterTimer->state;
    state.iImageDLTotal = 12;
    state.iImageDLLeft = 7;
    state.iImageDLLeftShown = 12;
    QTest::qWait(300); // the batch's last look at the overlay was less than 250 ms ago
    QTest::mouseMove(page(), QPoint(31, 30));
    EXPECT_EQ(notice(), QStringLiteral("7 of 12 images remaining"));
    EXPECT_EQ(state.iImageDLLeftShown, 7);
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iNotifyPanelTicksLeft), 850);
    QTest::mouseMove(page(), QPoint(32, 30));
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iNotifyPanelTicksLeft), 175)
        << "with no change the panel hides soon";
}

// Keys typed right after Ctrl+T, as fast as a person types, land in the new tab's address bar
// in order, whichever widget the window gives the keys to meanwhile.
TEST_F(MessageHookWebTest, KeysTypedRightAfterCtrlTLandInTheNewTabsAddressBar)
{
    open();
    ASSERT_TRUE(loadPage("/one"));
    key(Qt::Key_T, Qt::ControlModifier);
    const QString typed = QStringLiteral("example.org/typed");
    for (const QChar c : typed) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, c.toLatin1());
        QTest::qWait(15);
    }
    ASSERT_TRUE(waitFor([&] { return count() == 2; }));
    QTest::qWait(1000);
    QLineEdit *address = browser->ControlPanel.editAddress;
    EXPECT_EQ(address->text(), typed);
    EXPECT_EQ(QApplication::focusWidget(), address);
}

// Alt+letter commands that hand their key on to the page (Alt+M, Alt+W, Alt+N, ...) do their
// command, and a text box of the page that has the focus does not get the letter; its own key
// handlers still hear the key.
TEST_F(MessageHookWebTest, AnAltLetterCommandDoesNotTypeItsLetterIntoThePagesTextBox)
{
    server.page("/box", "<html><head><title>Box</title></head><body style='margin:0'>"
                        "<input id='t' value='abc' style='position:absolute;left:10px;top:10px;width:300px'>"
                        "<script>var keys = '';"
                        "document.getElementById('t').addEventListener('keydown', function (e) {"
                        "  if (e.altKey) keys += e.key; });</script></body></html>");
    open();
    ASSERT_TRUE(loadPage("/box"));
    auto run = [&](const QString &script) { return runScript(script); };
    page()->setFocus();
    run(QStringLiteral("var t = document.getElementById('t'); t.focus(); t.setSelectionRange(3, 3);"));
    ASSERT_TRUE(waitFor([&] { return run(QStringLiteral("document.activeElement.id")).toString() == QLatin1String("t"); }));
    key(Qt::Key_M, Qt::AltModifier);
    ASSERT_TRUE(waitFor([&] { return browser->Panels.pcPowerTools->ActivePage() == browser->ToolsFrame.tsCorvalMedia; }));
    // The page's handler heard Alt and then the M.
    ASSERT_TRUE(waitFor([&] { return run(QStringLiteral("keys")).toString().endsWith(QLatin1Char('m')); }, 5000))
        << run(QStringLiteral("keys")).toString().toStdString();
    EXPECT_EQ(run(QStringLiteral("document.getElementById('t').value")).toString(), QStringLiteral("abc"));
}
