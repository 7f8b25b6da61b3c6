// The wheel and the buttons over pages of a loopback server in a real window, as a person
// turns and clicks them: the wheel over the tab row scrolls the page, the search box's first
// notch, the double-click menu and the triple click, the double click on a blank page, the
// middle click on the tab row and on a script link, the click that ends the eyedropper, and the
// page's focus given back after a gesture.
#include "support/browserpagefixture.h"

#include "pictures/picturesmodule.h"

#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "foundation/imgbtn.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/pageclickrules.h"
#include "mainwindow/splitterbar.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QStyleHints>
#include <QWheelEvent>

#include <gtest/gtest.h>

class PageClicksWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        serveNamedPages({ "one", "two" });
        server.page("/tall",
                    "<html><head><title>Tall</title></head><body style='margin:0'>"
                    "<div style='height:6000px'>tall</div></body></html>");
        server.page("/text",
                    "<html><head><title>Text</title></head><body style='margin:0'>"
                    "<div style='height:200px;font-size:30px'>Some words in a block</div>"
                    "<p style='height:200px;margin:0'>A paragraph</p></body></html>");
        server.page("/script",
                    "<html><head><title>Script</title></head><body style='margin:0'>"
                    "<a href='javascript:void(0)' onclick=\"document.title='clicked'\" "
                    "style='display:block;width:300px;height:200px'>run</a></body></html>");
    }

    void open(const QStringList &prefs = {})
    {
        openWindow(prefs);
        browser->activateWindow();
        QApplication::setActiveWindow(browser);
    }

    bool loadPage(const QString &path)
    {
        const QString address = url(path);
        return browser->Navigation->Go(wb, address) &&
            waitFor([&] { return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL() == address; });
    }

    QWidget *surface() { return wb->focusProxy() ? wb->focusProxy() : wb.data(); }
    TMasterTimer &timer() { return *browser->MasterTimer; }
    int count() const { return browser->Slots.iLayerTabCount[browser->Slots.iActiveLayer]; }

    // One wheel notch (delta 120 away from the user) at a screen point, to the window's widget
    // there.
    void wheelAt(const QPoint &global, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *target = browser->childAt(browser->mapFromGlobal(global));
        ASSERT_NE(target, nullptr);
        QWheelEvent e(target->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(), QPoint(0, delta), Qt::NoButton,
                      mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    }

    // The page's vertical scroll position as the page reports it.
    int scrollTop()
    {
        int top = -1;
        bool answered = false;
        TSnapshotOptions metrics;
        metrics.parts = TSnapshotOptions::Metrics;
        metrics.includeFrames = false;
        wb->RequestSnapshot(metrics, [&](const TDocSnapshot &s) {
            top = s.docs.isEmpty() ? -1 : s.docs.first().scrollTop;
            answered = true;
        });
        waitFor([&] { return answered; });
        return top;
    }

    // The text selected in the page's documents (frames included), as the page reports it.
    QString pageSelection()
    {
        QString text;
        bool answered = false;
        TSnapshotOptions selection;
        selection.parts = TSnapshotOptions::Selection;
        wb->RequestSnapshot(selection, [&](const TDocSnapshot &s) {
            for (const auto &d : s.docs)
                text += d.selection;
            answered = true;
        });
        waitFor([&] { return answered; });
        return text;
    }

    // Moves the pointer over the page until the page reports the element at `at` with `tag`.
    bool hover(const QPoint &at, const QString &tag)
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            QTest::mouseMove(surface(), at + QPoint(attempt % 2, 0));
            if (QTest::qWaitFor(
                    [&] {
                        const TPointerInfo p = wb->ElementUnderPointer();
                        return p.valid && p.tag == tag &&
                            (p.pos - (at + QPoint(attempt % 2, 0))).manhattanLength() <= 1;
                    },
                    1000))
                return true;
        }
        return false;
    }

    // The left button's press (or the second press of a double click) and release, straight to
    // the page's surface (the platform would make a double click of two quick presses itself).
    void leftClick(const QPoint &at, QEvent::Type pressType = QEvent::MouseButtonPress,
                   Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *s = surface();
        QMouseEvent press(pressType, at, s->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, mods);
        QApplication::sendEvent(s, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, s->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, mods);
        QApplication::sendEvent(s, &release);
    }
    void doubleClick(const QPoint &at) { leftClick(at, QEvent::MouseButtonDblClick); }
};

TEST_F(PageClicksWebTest, TheWheelOverTheTabRowScrollsThePageByAFifthOfItsHeight)
{
    open();
    ASSERT_TRUE(loadPage("/tall"));
    ASSERT_EQ(scrollTop(), 0);
    ASSERT_GT(browser->Widgets.pnlMaster->height(), 100);
    const int step = browser->Widgets.pnlMaster->height() / 5;
    // The band right above the page, away from the tab buttons' right end.
    const QPoint row = wb->mapToGlobal(QPoint(wb->width() / 2, -browser->Metrics.iTabRowHeight / 2));
    wheelAt(row, -120);
    EXPECT_TRUE(waitFor([&] { return scrollTop() == step; }));
    wheelAt(row, -120);
    EXPECT_TRUE(waitFor([&] { return scrollTop() == 2 * step; }));
    wheelAt(row, 120);
    EXPECT_TRUE(waitFor([&] { return scrollTop() == step; }));
    // Ctrl held over the tab row: still a scroll, no zoom.
    wheelAt(row, 120, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return scrollTop() == 0; }));
    EXPECT_EQ(tp->Tab().iZoomPct, 100);
}

TEST_F(PageClicksWebTest, TheSearchBoxHandsTheFirstNotchToTheAddressBarAndTheNextGivesThePageTheFocus)
{
    open();
    ASSERT_TRUE(loadPage("/tall"));
    browser->ControlPanel.comboUSearch->show();
    browser->ControlPanel.comboUSearch->setFocus();
    ASSERT_TRUE(waitFor([&] { return browser->ControlPanel.comboUSearch->hasFocus(); }));
    tp->Tab().bDocFocused = false;
    const QPoint over = wb->mapToGlobal(QPoint(200, 200));
    wheelAt(over, -120);
    EXPECT_TRUE(browser->ControlPanel.editAddress->hasFocus());
    // The address bar has the focus: the next notch over the page gives the page the focus.
    wheelAt(over, -120);
    EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() && wb->isAncestorOf(QApplication::focusWidget()); }));
    // Neither notch scrolled the page.
    EXPECT_EQ(scrollTop(), 0);
}

TEST_F(PageClicksWebTest, ADoubleClickArmsTheMenuAndATripleClickOnABlockOfTextCancelsIt)
{
    open();
    ASSERT_TRUE(loadPage("/text"));
    const int doubleClickMs = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    struct Case
    {
        QPoint at;
        const char *tag;
        bool cancelled;
    };
    const Case cases[] = { { QPoint(40, 20), "DIV", true }, { QPoint(40, 250), "P", false } };
    for (const Case &c : cases) {
        timer().CancelDblClickMenu();
        ASSERT_TRUE(hover(c.at, QLatin1String(c.tag))) << c.tag;
        doubleClick(c.at);
        EXPECT_EQ(timer().Ticks(&TCountdowns::iDblClickMenuTicksLeft), pageclicks::DblClickMenuTicks(doubleClickMs))
            << c.tag;
        EXPECT_EQ(timer().DblClickMenuSlot(), 1) << c.tag;
        // The third press, at once and at the same place.
        leftClick(c.at);
        EXPECT_EQ(timer().Ticks(&TCountdowns::iDblClickMenuTicksLeft) < 0, c.cancelled) << c.tag;
        EXPECT_EQ(timer().state.bDblClickMenuSuppressed, c.cancelled) << c.tag;
    }
}

TEST_F(PageClicksWebTest, ACtrlClickWithoutALinkSendsWhatThePageOpensToANewTabForAWhile)
{
    open();
    ASSERT_TRUE(loadPage("/text"));
    const QPoint at(40, 20);
    ASSERT_TRUE(hover(at, QStringLiteral("DIV")));
    struct Case
    {
        bool onBefore;
        int ticks;
    };
    // A tab with the switch on already keeps it: nothing would switch it off again.
    const Case cases[] = { { false, 30 }, { true, -9 } };
    for (const Case &c : cases) {
        tp->Tab().bRediZevu = c.onBefore;
        timer().Arm(&TCountdowns::iTabFlagResetTicks, -9);
        leftClick(at, QEvent::MouseButtonPress, Qt::ControlModifier);
        EXPECT_TRUE(tp->Tab().bRediZevu) << c.onBefore;
        EXPECT_EQ(timer().Ticks(&TCountdowns::iTabFlagResetTicks), c.ticks) << c.onBefore;
    }
    EXPECT_EQ(count(), 1);
}

// A link with an empty address that runs an onclick script names no page: a Ctrl+click on it is
// a click without a link (what its script opens goes to a new tab), not a new tab of the page
// itself.
TEST_F(PageClicksWebTest, ALinkWithAnEmptyAddressIsNoLinkToThePageItself)
{
    server.page("/emptyhref",
                "<html><head><title>Empty</title></head><body style='margin:0'>"
                "<a href='' onclick=\"document.title='clicked'; return false;\" "
                "style='display:block;width:300px;height:200px'>run</a>"
                "<a href=' ' onclick=\"return false;\" "
                "style='display:block;width:300px;height:200px'>blank</a></body></html>");
    open();
    ASSERT_TRUE(loadPage("/emptyhref"));
    for (const QPoint at : { QPoint(40, 20), QPoint(40, 250) }) {
        SCOPED_TRACE(at.y());
        ASSERT_TRUE(hover(at, QStringLiteral("A")));
        EXPECT_TRUE(wb->ElementUnderPointer().href.isEmpty()) << wb->ElementUnderPointer().href.toStdString();
        tp->Tab().bRediZevu = false;
        timer().Arm(&TCountdowns::iTabFlagResetTicks, -9);
        leftClick(at, QEvent::MouseButtonPress, Qt::ControlModifier);
        EXPECT_TRUE(tp->Tab().bRediZevu);
        EXPECT_EQ(timer().Ticks(&TCountdowns::iTabFlagResetTicks), 30);
        QTest::qWait(300);
        EXPECT_EQ(count(), 1);
    }
}

TEST_F(PageClicksWebTest, ADoubleClickOnABlankPageGoesHome)
{
    open();
    ASSERT_TRUE(loadPage("/one"));
    browser->State.sHomePageURL = url("/two");
    ASSERT_TRUE(browser->Navigation->Go(wb, QStringLiteral("about:blank")));
    ASSERT_TRUE(waitFor([&] { return wb->ReadyState() == READYSTATE_COMPLETE && IsBlankAddress(tp->Tab().sURL); }));
    doubleClick(QPoint(100, 100));
    EXPECT_TRUE(waitFor([&] { return wb->LocationURL() == url("/two"); }));
    EXPECT_LT(timer().Ticks(&TCountdowns::iDblClickMenuTicksLeft), 0);
}

TEST_F(PageClicksWebTest, AMiddleClickOnATabClosesItAndOnAScriptLinkReplaysTheClick)
{
    open();
    ASSERT_TRUE(loadPage("/script"));
    const int second = openTab(QStringLiteral("/one"));
    ASSERT_NE(second, 0);
    ASSERT_EQ(count(), 2);
    // Back to the first tab; the second tab's button is on the tab row.
    browser->TabSlots->MakeTabActiveTabAndSetiActivePageNDX(browser->Slots.iActiveLayer, 1, false);
    ASSERT_EQ(browser->TabSlots->iActivePanelNum, 1);
    TTabPanel *button = browser->Slots.TP[second];
    ASSERT_TRUE(button && button->isVisible());
    QTest::mouseClick(button, Qt::MiddleButton, {}, QPoint(10, button->height() / 2));
    EXPECT_EQ(timer().Ticks(&TCountdowns::iHotTabCloseTicksLeft), 4);
    EXPECT_TRUE(waitFor([&] {
        tick();
        return count() == 1;
    }));
    EXPECT_TRUE(browser->Slots.TP[1] == tp.data());

    // The script link: no new tab, the page's own click runs.
    QTest::mouseClick(surface(), Qt::MiddleButton, {}, QPoint(60, 60));
    EXPECT_TRUE(waitFor([&] { return wb->LocationName() == QLatin1String("clicked"); }));
    EXPECT_EQ(count(), 1);
}

// The pointer rests on a link while the page under it is replaced by another with a link at the
// same place: the middle button opens the link under it now, not the one of the page before.
TEST_F(PageClicksWebTest, AMiddleClickOpensTheLinkOfThePageShownNowUnderAStillPointer)
{
    server.page("/linkone", "<html><head><title>Link one</title></head><body style='margin:0'>"
                            "<a href='/one' style='display:block;width:300px;height:200px'>one</a></body></html>");
    server.page("/linktwo", "<html><head><title>Link two</title></head><body style='margin:0'>"
                            "<a href='/two' style='display:block;width:300px;height:200px'>two</a></body></html>");
    open();
    ASSERT_TRUE(loadPage("/linkone"));
    const QPoint at(60, 60);
    ASSERT_TRUE(hover(at, QStringLiteral("A")));
    ASSERT_EQ(wb->ElementUnderPointer().href, url("/one"));
    ASSERT_TRUE(loadPage("/linktwo"));
    QTest::mouseClick(surface(), Qt::MiddleButton, {}, at);
    const auto tabAt = [&](const QString &address) {
        for (int slot = 1; slot <= TTabSlotsModule::kSlotCount; ++slot)
            if (TEmbeddedWB *w = browser->TabSlots->Slot[slot].EWB; w && w != wb.data() && w->LocationURL() == address)
                return true;
        return false;
    };
    EXPECT_TRUE(waitFor([&] { return tabAt(url("/two")); }));
    EXPECT_FALSE(tabAt(url("/one")));
    EXPECT_EQ(count(), 2);
}

TEST_F(PageClicksWebTest, AnyButtonPressEndsTheEyedropperAndPutsThePadBackLater)
{
    open();
    ASSERT_TRUE(loadPage("/one"));
    for (Qt::MouseButton button : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton }) {
        timer().Arm(&TCountdowns::i3DNavHideTicks, -9);
        timer().state.bEyedropperActive = true;
        QTest::mousePress(surface(), button, {}, QPoint(50, 50));
        EXPECT_FALSE(timer().state.bEyedropperActive) << button;
        EXPECT_EQ(timer().Ticks(&TCountdowns::i3DNavHideTicks), 35) << button;
        QTest::mouseRelease(surface(), button, {}, QPoint(50, 50));
    }
}

TEST_F(PageClicksWebTest, AGestureAsksForThePagesFocusBackOnceTheButtonIsUp)
{
    open({ QStringLiteral("gestops=1") });
    ASSERT_TRUE(loadPage("/tall"));
    timer().Arm(&TCountdowns::iTitleBarClickTicksLeft, -9);
    // Right, then down (a stroke whether or not its gesture is switched on).
    QWidget *s = surface();
    QPoint p(100, 100);
    QTest::mousePress(s, Qt::RightButton, {}, p);
    for (const QPoint &leg : { QPoint(4, 0), QPoint(0, 4) })
        for (int i = 0; i < 25; ++i) {
            p += leg;
            QTest::mouseMove(s, p);
        }
    QTest::mouseRelease(s, Qt::RightButton, {}, p);
    EXPECT_EQ(timer().Ticks(&TCountdowns::iTitleBarClickTicksLeft), 1);
}

// With link previews on, a click of any button in the page holds previews back while that page
// stays; with previews off a click leaves the hold alone.
TEST_F(PageClicksWebTest, AClickInThePageHoldsLinkPreviewsBack)
{
    open();
    ASSERT_TRUE(loadPage("/text"));
    TPicturesModule &pictures = *browser->Pictures;
    const QPoint at(40, 250);
    QWidget *s = surface();
    struct Case
    {
        const char *name;
        bool previewsOn;
        Qt::MouseButton button;
        QEvent::Type type;
    };
    const Case cases[] = {
        { "left press, previews off", false, Qt::LeftButton, QEvent::MouseButtonPress },
        { "left press", true, Qt::LeftButton, QEvent::MouseButtonPress },
        { "middle press", true, Qt::MiddleButton, QEvent::MouseButtonPress },
        { "right release", true, Qt::RightButton, QEvent::MouseButtonRelease },
    };
    for (const Case &c : cases) {
        pictures.bLinkPreviewOn = c.previewsOn;
        pictures.bLinkPreviewSuppressed = false;
        pictures.sPageURLAtClick.clear();
        const qint64 before = timer().input.monotonicMs();
        QMouseEvent e(c.type, at, s->mapToGlobal(at), c.button,
                      c.type == QEvent::MouseButtonPress ? Qt::MouseButtons(c.button) : Qt::MouseButtons(Qt::NoButton),
                      Qt::NoModifier);
        QApplication::sendEvent(s, &e);
        EXPECT_EQ(pictures.bLinkPreviewSuppressed, c.previewsOn) << c.name;
        EXPECT_EQ(pictures.sPageURLAtClick, c.previewsOn ? url("/text") : QString()) << c.name;
        if (c.previewsOn) {
            EXPECT_GE(pictures.dwLinkPreviewHoverTick, before + 2000) << c.name;
        }
        QMouseEvent release(QEvent::MouseButtonRelease, at, s->mapToGlobal(at), c.button, Qt::NoButton, Qt::NoModifier);
        if (c.type == QEvent::MouseButtonPress)
            QApplication::sendEvent(s, &release);
    }
}

// A click in the page while "allow one set of popups" is armed renews the allowance; a press on
// the splitter holds the page's hover reactions until the button is up.
TEST_F(PageClicksWebTest, APageClickRenewsTheArmedPopupAllowanceAndTheSplitterHoldsHover)
{
    open();
    ASSERT_TRUE(loadPage("/text"));
    TMasterTimerState &state = timer().state;
    const qint64 old = timer().input.monotonicMs() - 60000;
    for (const bool armed : { false, true }) {
        browser->StatusBar.btnNext1->setTag(armed ? 1 : 0);
        state.dwAllow1PopupTick = old;
        leftClick(QPoint(40, 250));
        EXPECT_EQ(state.dwAllow1PopupTick > old, armed) << armed;
    }

    QWidget *splitter = browser->ToolsFrame.splitterPrimary;
    ASSERT_NE(splitter, nullptr);
    if (!splitter->isVisible())
        GTEST_SKIP() << "the splitter is hidden in this layout";
    browser->Marks.bTitleBarActive = true;
    const QPoint mid = splitter->rect().center();
    QTest::mousePress(splitter, Qt::LeftButton, {}, mid);
    EXPECT_TRUE(browser->TabStrip.bTabButtonMouseDown);
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, mid);
    EXPECT_FALSE(browser->TabStrip.bTabButtonMouseDown);
}

// The double-click word menu takes the word the double click selected from the page, in the
// top document or in a frame of another site, and leaves the clipboard with what the user had
// put there.
TEST_F(PageClicksWebTest, TheDoubleClickWordMenuTakesTheWordFromThePageAndLeavesTheClipboardAlone)
{
    QUrl framed(url("/framedword"));
    framed.setHost(QStringLiteral("localhost")); // another site than the page's 127.0.0.1
    server.page("/framedword", "<html><body style='margin:0;font-size:30px'><span>framed</span></body></html>");
    server.page("/words",
                "<html><head><title>Words</title></head><body style='margin:0;font-size:30px'>"
                "<div style='height:100px'><span>a</span> <span>standalone</span></div>"
                "<iframe src='" +
                    framed.toEncoded() + "' style='border:0;display:block;width:400px;height:100px'></iframe></body></html>");
    open();
    ASSERT_TRUE(loadPage("/words"));
    timer().state.bWordDblClickMenuOn = true;
    // This test follows the word into the search box and the clipboard; the menu popping up over
    // the page (LookupsWebTest) would take the next case's synthesized clicks.
    browser->Navigation->Controls.popupDictionaryThesaurus = nullptr;
    struct Case
    {
        const char *what;
        QPoint at;
        QString word;
        bool inSearchBox; // a word of two letters or more goes to the search box
    };
    const Case cases[] = {
        { "a one-letter word", QPoint(8, 20), QStringLiteral("a"), false },
        { "a word", QPoint(120, 20), QStringLiteral("standalone"), true },
        { "a word in a frame of another site", QPoint(40, 120), QStringLiteral("framed"), true },
    };
    const QString kept = QStringLiteral("the user's own text");
    for (const Case &c : cases) {
        browser->ControlPanel.comboUSearch->setEditText(QString());
        QApplication::clipboard()->setText(kept);
        ASSERT_TRUE(hover(c.at, QStringLiteral("SPAN"))) << c.what;
        timer().CancelDblClickMenu();
        leftClick(c.at);
        doubleClick(c.at);
        ASSERT_EQ(timer().DblClickMenuSlot(), 1) << c.what;
        // The engine has selected the word in its document.
        ASSERT_TRUE(waitFor([&] { return pageSelection().contains(c.word); })) << c.what;
        // The menu reads the engine's own copy of the selection, which the page process sends
        // on its own after the selection changed: the test's ticks follow at once, where the
        // timer's ticks would come later.
        ASSERT_TRUE(waitFor([&] { return wb->SelectedText().contains(c.word); })) << c.what;
        for (int i = 0; i < 100 && timer().DblClickMenuSlot() != -99; ++i)
            tick();
        ASSERT_EQ(timer().DblClickMenuSlot(), -99) << c.what;
        if (c.inSearchBox) {
            EXPECT_EQ(browser->ControlPanel.comboUSearch->currentText(), c.word) << c.what;
        }
        // Anything the engine was asked to do on the page has been done by the time it answers
        // a later question.
        pageSelection();
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), kept.toStdString()) << c.what;
        wb->ClearSelection();
    }
}
