// Pages asking for new windows in a real main window and engine, against the loopback server:
// a clicked target="_blank" link and the new-tab gesture open tabs beside their source, a
// script's window.open while the page loads follows the popup level, a button's script opens a
// mini browser window, and no request opens a window of the engine's own.
#include "httpserver.h"
#include "support/browserfixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/imgbtn.h"
#include "foundation/tabpanel.h"
#include "mainwindow/mastertimer.h"
#include "minibrowser/browsepop.h"
#include "minibrowser/minibrowsermodule.h"
#include "navigation/navigationmodule.h"
#include "platform/webbrowser.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace {

QByteArray titled(const QByteArray &title, const QByteArray &body = QByteArray())
{
    return "<html><head><title>" + title + "</title></head><body style=\"margin:0\">" + body + "</body></html>";
}

// A link filling the top-left corner of the page, so that a click at (40, 40) hits it.
QByteArray bigLink(const QByteArray &href, const QByteArray &target)
{
    return "<a id=\"l\" href=\"" + href + "\"" + (target.isEmpty() ? QByteArray() : " target=\"" + target + "\"") +
        " style=\"display:block;width:400px;height:200px;background:#ccf\">open</a>";
}

} // namespace

class NewWindowWebTest : public BrowserWindowTest
{
protected:
    void SetUp() override
    {
        BrowserWindowTest::SetUp();
        ASSERT_TRUE(server.start());
        server.page("/linked", titled("Linked", "linked page"));
        server.page("/popped", titled("Popped", "popup page"));
        server.page("/blank", titled("Source", bigLink("/linked", "_blank")));
        server.page("/plain", titled("Source", bigLink("/linked", QByteArray())));
        server.page("/button",
                    titled("Source",
                           "<button onclick=\"window.open('/popped', 'pop', "
                           "'width=300,height=200')\" style=\"width:400px;height:200px\">"
                           "open</button>"));
        server.page("/onload",
                    titled("Source",
                           "<script>window.open('/popped', 'pop', 'width=300,height=200');"
                           "</script>page that opens a window"));
        writePrefs({ QStringLiteral("mXdOneX=0"), QStringLiteral("iTPonExi=0"), QStringLiteral("iLFonExi=0"),
                     QStringLiteral("iWDonExi=1000"), QStringLiteral("iHTonExi=700") });
        create();
        showAndFinishStartup();
        slots_ = browser->TabSlots.get();
        source = slots_->iActivePanelNum;
        ASSERT_GT(source, 0);
        ASSERT_TRUE(browser->Slots.TP[source]);
    }

    static bool waitFor(const std::function<bool()> &done, int timeoutMs = 20000)
    {
        return QTest::qWaitFor(done, timeoutMs);
    }

    TEmbeddedWB *sourceWB() const { return slots_->Slot[source].EWB; }

    // Loads a page of the server into the source tab through the navigation entry.
    bool loadSource(const QString &path)
    {
        const QString url = server.url(path).toString();
        if (!browser->Navigation->Go(sourceWB(), url))
            return false;
        return waitFor(
            [&] { return sourceWB()->LocationURL() == url && sourceWB()->ReadyState() == READYSTATE_COMPLETE; });
    }

    // The slots whose tab shows `path`, other than the source.
    int slotShowing(const QString &path) const
    {
        const QString url = server.url(path).toString();
        for (int n = 1; n <= 32; ++n)
            if (n != source && browser->Slots.TP[n] && slots_->Slot[n].EWB && slots_->Slot[n].EWB->LocationURL() == url)
                return n;
        return 0;
    }

    // The mini browser window that shows `path`, or null.
    TfrmBrowsePop *popShowing(const QString &path) const
    {
        const QString url = server.url(path).toString();
        for (TfrmBrowsePop *pop : browser->MiniBrowser->BrowsePops())
            if (pop->WB->LocationURL() == url)
                return pop;
        return nullptr;
    }

    int tabsOnLayer() const
    {
        int count = 0;
        for (int n = 1; n <= 32; ++n)
            count += browser->Slots.TP[n] && browser->Slots.Tab[n].iLayer == browser->Slots.iActiveLayer ? 1 : 0;
        return count;
    }

    // Browser windows of their own (the engine's, had a request been left to it).
    static int strayBrowserWindows()
    {
        int count = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            count += qobject_cast<TEmbeddedWB *>(w) && w->isVisible() ? 1 : 0;
        return count;
    }

    // A click as a person makes it: the pointer moves over the link, then the button goes down
    // and up on the page's own input widget.
    void clickAt(QPoint pos, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QWidget *input = sourceWB()->focusProxy() ? sourceWB()->focusProxy() : sourceWB();
        QTest::mouseMove(input, pos);
        QTest::qWait(150);
        QTest::mouseClick(input, button, mods, pos);
    }

    TestHttpServer server;
    TTabSlotsModule *slots_ = nullptr;
    int source = 0;
};

TEST_F(NewWindowWebTest, ClickedBlankTargetLinkOpensAnActiveTabBesideItsSource)
{
    ASSERT_TRUE(loadSource(QStringLiteral("/blank")));
    const int before = tabsOnLayer();
    const int strays = strayBrowserWindows();
    clickAt(QPoint(40, 40));
    int n = 0;
    ASSERT_TRUE(waitFor([&] { return (n = slotShowing(QStringLiteral("/linked"))) != 0; }))
        << "no tab shows the linked page";
    ASSERT_TRUE(waitFor([&] { return slots_->Slot[n].EWB->ReadyState() == READYSTATE_COMPLETE; }));
    EXPECT_EQ(tabsOnLayer(), before + 1);
    TTabPanel *made = browser->Slots.TP[n];
    EXPECT_EQ(made->Tab().iTabIndex, browser->Slots.Tab[source].iTabIndex + 1);
    EXPECT_EQ(made->Tab().iOpenerSlot, source);
    EXPECT_TRUE(made->Tab().bCaptured);
    // Asked for by a click: the new tab is active, at the default level for new tabs.
    EXPECT_EQ(slots_->iActivePanelNum, n);
    const int defaultLevel = browser->ControlPanel.btnSetSecurityMode->Tag();
    EXPECT_EQ(made->Tab().iTrustLevel, defaultLevel == 1 || defaultLevel == 5 ? defaultLevel : 3);
    // The tab's hint names the window's address; once the page is there, the caption is its title.
    EXPECT_EQ(ControlHint(made->TitleLabel), server.url(QStringLiteral("/linked")).toString());
    EXPECT_TRUE(waitFor([&] { return made->TitleLabel->Caption().trimmed() == QLatin1String("Linked"); }))
        << qPrintable(made->TitleLabel->Caption());
    // The source page stays where it was.
    EXPECT_EQ(sourceWB()->LocationURL(), server.url(QStringLiteral("/blank")).toString());
    EXPECT_EQ(strayBrowserWindows(), strays);
    EXPECT_EQ(browser->Protection->PopupsBlockedCount(), 0);
}

// A captured tab keeps its marks while it shows the page it caught, and loses its opener and its
// captured mark once the user takes it to another page: it is then a tab like any other (Back at
// its first page no longer closes it).
TEST_F(NewWindowWebTest, ACapturedTabThatLeavesItsPageIsNoLongerCaptured)
{
    ASSERT_TRUE(loadSource(QStringLiteral("/blank")));
    clickAt(QPoint(40, 40));
    int n = 0;
    ASSERT_TRUE(waitFor([&] { return (n = slotShowing(QStringLiteral("/linked"))) != 0; }));
    TEmbeddedWB *captured = slots_->Slot[n].EWB;
    ASSERT_TRUE(waitFor([&] { return captured->ReadyState() == READYSTATE_COMPLETE; }));
    TTabPanel *made = browser->Slots.TP[n];
    const QString linked = server.url(QStringLiteral("/linked")).toString();
    ASSERT_TRUE(made->Tab().bCaptured);
    ASSERT_TRUE(made->Tab().bCapturedByClick);
    // The window came without an address: its first page is the captured one.
    EXPECT_EQ(made->Tab().sCapturedURL, linked);
    EXPECT_EQ(made->Tab().iOpenerSlot, source);

    // The same page again keeps the marks.
    ASSERT_TRUE(browser->Navigation->Go(captured, linked));
    ASSERT_TRUE(waitFor([&] { return captured->ReadyState() == READYSTATE_COMPLETE; }));
    EXPECT_TRUE(made->Tab().bCaptured);
    EXPECT_EQ(made->Tab().iOpenerSlot, source);

    // Another page: the tab is the user's own.
    const QString popped = server.url(QStringLiteral("/popped")).toString();
    ASSERT_TRUE(browser->Navigation->Go(captured, popped));
    ASSERT_TRUE(
        waitFor([&] { return captured->LocationURL() == popped && captured->ReadyState() == READYSTATE_COMPLETE; }));
    EXPECT_FALSE(made->Tab().bCaptured);
    EXPECT_FALSE(made->Tab().bCapturedByClick);
    EXPECT_EQ(made->Tab().iOpenerSlot, 0);
    EXPECT_EQ(made->Tab().sCapturedURL, linked);
}

// While a captured window's page is on its way, its tab says it caught a new window; the page's
// own title replaces that once it arrives.
TEST_F(NewWindowWebTest, CapturedCaptionShowsUntilThePageIsThere)
{
    server.page("/slowsource", titled("Source", bigLink("/slow?ms=1500&body=late", "_blank")));
    ASSERT_TRUE(loadSource(QStringLiteral("/slowsource")));
    clickAt(QPoint(40, 40));
    int n = 0;
    ASSERT_TRUE(waitFor([&] {
        for (int slot = 1; slot <= 32; ++slot)
            if (slot != source && browser->Slots.TP[slot] && browser->Slots.Tab[slot].bCaptured)
                n = slot;
        return n != 0;
    }));
    TTabPanel *made = browser->Slots.TP[n];
    EXPECT_TRUE(made->TitleLabel->Caption().startsWith(QStringLiteral("  captured new window (at ")))
        << qPrintable(made->TitleLabel->Caption());
    ASSERT_TRUE(waitFor([&] {
        return slots_->Slot[n].EWB->LocationURL().contains(QLatin1String("/slow")) &&
            slots_->Slot[n].EWB->ReadyState() == READYSTATE_COMPLETE;
    }));
    EXPECT_TRUE(waitFor([&] { return !made->TitleLabel->Caption().contains(QLatin1String("captured new window")); }))
        << qPrintable(made->TitleLabel->Caption());
    EXPECT_TRUE(made->TitleLabel->Caption().contains(QLatin1String("slow"))) << qPrintable(made->TitleLabel->Caption());
}

TEST_F(NewWindowWebTest, NewTabGestureOnALinkOpensABackgroundTabBesideItsSource)
{
    ASSERT_TRUE(loadSource(QStringLiteral("/plain")));
    const int strays = strayBrowserWindows();
    clickAt(QPoint(40, 40), Qt::MiddleButton);
    int n = 0;
    ASSERT_TRUE(waitFor([&] { return (n = slotShowing(QStringLiteral("/linked"))) != 0; }))
        << "no tab shows the linked page";
    EXPECT_EQ(browser->Slots.Tab[n].iTabIndex, browser->Slots.Tab[source].iTabIndex + 1);
    EXPECT_EQ(browser->Slots.Tab[n].iOpenerSlot, source);
    // The source stays active, as with the program's own new-tab gesture.
    EXPECT_EQ(slots_->iActivePanelNum, source);
    // The link did not navigate the source itself.
    EXPECT_EQ(sourceWB()->LocationURL(), server.url(QStringLiteral("/plain")).toString());
    EXPECT_EQ(strayBrowserWindows(), strays);
}

TEST_F(NewWindowWebTest, ClickedScriptWindowOpensInAMiniBrowserWindow)
{
    // A button's script opens a popup: it opens in a mini browser window of its own, no tab.
    ASSERT_TRUE(loadSource(QStringLiteral("/button")));
    const int before = tabsOnLayer();
    const int strays = strayBrowserWindows();
    clickAt(QPoint(40, 40));
    TfrmBrowsePop *pop = nullptr;
    ASSERT_TRUE(waitFor([&] { return (pop = popShowing(QStringLiteral("/popped"))) != nullptr; }))
        << "no mini browser window shows the page's window";
    EXPECT_TRUE(waitFor([&] { return pop->isVisible(); }));
    EXPECT_EQ(pop->iTrustLevel, 3);
    EXPECT_EQ(tabsOnLayer(), before);
    EXPECT_EQ(slotShowing(QStringLiteral("/popped")), 0);
    EXPECT_EQ(browser->Protection->PopupsBlockedCount(), 0);
    EXPECT_EQ(strayBrowserWindows(), strays);
}

TEST_F(NewWindowWebTest, UnrequestedScriptWindowFollowsThePopupLevel)
{
    // The default level blocks a window nobody asked for: counted and shown, nothing opens.
    ASSERT_EQ(browser->Protection->IntPopZapLevel(), 2);
    const int before = tabsOnLayer();
    const int strays = strayBrowserWindows();
    ASSERT_TRUE(loadSource(QStringLiteral("/onload")));
    ASSERT_TRUE(waitFor([&] { return browser->Protection->PopupsBlockedCount() == 1; }))
        << "the page's window was not counted as blocked";
    QTest::qWait(500);
    EXPECT_EQ(tabsOnLayer(), before);
    EXPECT_EQ(slotShowing(QStringLiteral("/popped")), 0);
    EXPECT_EQ(strayBrowserWindows(), strays);
    EXPECT_GT(browser->MasterTimer->Ticks(&TCountdowns::iNotifyPanelTicksLeft), 0);
    // Nothing was let through as asked for by the user.
    EXPECT_LT(browser->MasterTimer->Ticks(&TCountdowns::iNewWindowTicks), 1);

    // Allowing all popups: the same window opens in a tab beside the source, which stays active.
    browser->Protection->SetInternalPopupLevel(1);
    ASSERT_TRUE(browser->Navigation->Go(sourceWB(), server.url(QStringLiteral("/onload")).toString()));
    int n = 0;
    ASSERT_TRUE(waitFor([&] { return (n = slotShowing(QStringLiteral("/popped"))) != 0; }))
        << "no tab shows the page's window";
    EXPECT_EQ(browser->Slots.Tab[n].iTabIndex, browser->Slots.Tab[source].iTabIndex + 1);
    EXPECT_EQ(slots_->iActivePanelNum, source);
    EXPECT_EQ(browser->Protection->PopupsBlockedCount(), 1);
    EXPECT_EQ(strayBrowserWindows(), strays);
}

// At the level that blocks every window not asked for by a click on something that opens one,
// the element under the pointer decides. A page cannot name that element itself: a mousemove it
// dispatches over a hidden link before its script opens a window does not count, while the
// user's own pointer on a link does.
TEST_F(NewWindowWebTest, OnlyTheUsersPointerNamesWhatAClickOpened)
{
    const QByteArray opens = "window.open('/popped', 'pop', 'width=300,height=200');";
    server.page("/forgedpointer",
                "<html><body style=\"margin:0;height:600px\">"
                "<a id=\"hidden\" href=\"/linked\" style=\"position:absolute;left:-2000px;top:0\">hidden</a>"
                "<script>document.addEventListener('click', function () {"
                "document.getElementById('hidden').dispatchEvent("
                "new MouseEvent('mousemove', { bubbles: true, clientX: 40, clientY: 40 }));" +
                    opens + "});</script></body></html>");
    server.page("/userpointer",
                "<html><body style=\"margin:0;height:600px\">"
                "<a id=\"l\" href=\"/linked\" style=\"display:block;width:400px;height:200px\">open</a>"
                "<script>document.getElementById('l').addEventListener('click', function (e) {"
                "e.preventDefault();" +
                    opens + "});</script></body></html>");
    browser->Protection->SetInternalPopupLevel(3);
    // Each case clicks at a point of its own, so that the pointer really moves onto its page.
    const struct
    {
        const char *path;
        QPoint at;
        bool opens;
    } cases[] = { { "/forgedpointer", QPoint(300, 300), false }, { "/userpointer", QPoint(40, 40), true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(loadSource(QLatin1String(c.path)));
        const int blocked = browser->Protection->PopupsBlockedCount();
        clickAt(c.at);
        if (c.opens) {
            EXPECT_TRUE(waitFor([&] { return slotShowing(QStringLiteral("/popped")) != 0; }))
                << "no tab shows the page's window";
            EXPECT_EQ(browser->Protection->PopupsBlockedCount(), blocked);
        } else {
            ASSERT_TRUE(waitFor([&] { return browser->Protection->PopupsBlockedCount() == blocked + 1; }))
                << "the page's window was not counted as blocked";
            EXPECT_EQ(slotShowing(QStringLiteral("/popped")), 0);
            EXPECT_EQ(popShowing(QStringLiteral("/popped")), nullptr);
            EXPECT_EQ(slotShowing(QStringLiteral("/linked")), 0);
        }
    }
}

// An element's script of megabytes does not hold the program up while a window it opens is
// decided: the page reports only its beginning, and the decoders read it in one pass.
TEST_F(NewWindowWebTest, MegabytesOfClickScriptAreDecidedWithoutStalling)
{
    QByteArray payload;
    while (payload.size() < 2 * 1024 * 1024)
        payload += "%2F";
    server.page("/bigscript",
                titled("Source",
                       "<button onclick=\"window.open('/popped', 'pop', 'width=300,height=200'); /*" + payload +
                           "*/\" style=\"width:400px;height:200px\">open</button>"));
    ASSERT_TRUE(loadSource(QStringLiteral("/bigscript")));

    // The longest time the event loop went without turning, from the click until the window is
    // there. Deciding on the whole script took twenty seconds; the bound is far from that and
    // from the short stalls of making a tab.
    QElapsedTimer sinceTurn;
    qint64 longestStallMs = 0;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] { longestStallMs = qMax(longestStallMs, sinceTurn.restart()); });
    sinceTurn.start();
    watch.start();
    clickAt(QPoint(40, 40));
    EXPECT_TRUE(waitFor([&] { return popShowing(QStringLiteral("/popped")) != nullptr; }, 60000))
        << "no mini browser window shows the page's window";
    watch.stop();
    EXPECT_LT(longestStallMs, 2000);
    EXPECT_EQ(browser->Protection->PopupsBlockedCount(), 0);
}
