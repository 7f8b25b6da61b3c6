// The popup blocker in a real window, against pages of the loopback server: a "No" to a
// suspicious box keeps only that box away, and the allowed popup list lets a page's window
// through at the strictest level.
#include "support/browserpagefixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/messagedlg.h"
#include "foundation/imgbtn.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/notifypanel.h"
#include "minibrowser/browsepop.h"
#include "minibrowser/minibrowsermodule.h"
#include "protection/popuplists.h"
#include "protection/popuprules.h"
#include "protection/protectionmodule.h"

#include <QFile>

namespace {

QByteArray titled(const QByteArray &title, const QByteArray &body)
{
    return "<html><head><title>" + title + "</title></head><body style=\"margin:0\">" + body + "</body></html>";
}

// A button filling the top-left corner of the page, so that a click at (40, 40) hits it.
QByteArray bigButton(const QByteArray &onclick)
{
    return "<button onclick=\"" + onclick + "\" style=\"width:400px;height:200px\">go</button>";
}

ModalAnswer answer(int result)
{
    ModalAnswer a;
    a.result = result;
    return a;
}

// How many recorded boxes carried this text.
int boxesWithText(const QString &text)
{
    int count = 0;
    for (const ModalRequest &r : ModalSeam::shown())
        count += r.text == text ? 1 : 0;
    return count;
}

} // namespace

class PopupWebTest : public BrowserPageTest
{
protected:
    // A click as a person makes it, on the page's own input widget.
    void clickAt(QPoint pos)
    {
        QWidget *input = wb->focusProxy() ? wb->focusProxy() : wb.data();
        QTest::mouseMove(input, pos);
        QTest::qWait(150);
        QTest::mouseClick(input, Qt::LeftButton, {}, pos);
    }

    // The page shows and its document has the keyboard's focus (the engine's own focus follows
    // the view's a little later): asked of the page, TRUE once it answered so.
    bool pageTakesKeys()
    {
        bool answered = false;
        bool takes = false;
        wb->page()->runJavaScript(QStringLiteral("document.visibilityState === 'visible' && document.hasFocus()"),
                                  [&](const QVariant &v) {
                                      answered = true;
                                      takes = v.toBool();
                                  });
        return waitFor([&] { return answered; }) && takes;
    }

    // The slot other than 1 whose tab shows `path`, 0 when none.
    // A tab (its slot) or a mini browser window (100) shows the page; 0 when none does.
    int windowShowing(const QString &path) const
    {
        for (int n = 2; n <= 32; ++n)
            if (browser->Slots.TP[n] && browser->TabSlots->Slot[n].EWB &&
                browser->TabSlots->Slot[n].EWB->LocationURL() == url(path))
                return n;
        for (TfrmBrowsePop *pop : browser->MiniBrowser->BrowsePops())
            if (pop->WB->LocationURL() == url(path))
                return 100;
        return 0;
    }
};

TEST_F(PopupWebTest, NoToSuspiciousWordingKeepsOnlyThatBoxAway)
{
    server.page("/suspicious",
                titled("Suspicious", bigButton("alert('Setup - please run setup');"
                                               "setTimeout(function () { alert('Thank you'); }, 200);")));
    openWindow();
    ASSERT_TRUE(load(QStringLiteral("/suspicious"), QStringLiteral("  Suspicious ")));
    ModalSeam::pushAnswer(answer(kResultNo)); // the wording question
    ModalSeam::pushAnswer(answer(WebBox::IDOK)); // the page's next box
    clickAt(QPoint(40, 40));
    // The program goes on: the page's next box shows, and the page is still there.
    ASSERT_TRUE(waitFor([&] { return boxesWithText(QStringLiteral("Thank you")) == 1; }))
        << "the box after the suspicious one did not show";
    EXPECT_EQ(boxesWithText(QStringLiteral("Setup - please run setup")), 0);
    bool asked = false;
    for (const ModalRequest &r : ModalSeam::shown())
        asked = asked || r.title.endsWith(QStringLiteral("Suspicious Dialog Verbiage Warning"));
    EXPECT_TRUE(asked);
    EXPECT_EQ(wb->LocationURL(), url(QStringLiteral("/suspicious")));
}

// At the level that blocks every window, a window a page opens on a click of an element that
// does not look like one that opens windows (a paragraph with a script) opens only once its
// site is on the allowed popup list; the list file is read again when it changes.
TEST_F(PopupWebTest, AllowedPopupListLetsAClickedWindowOpenAtBlockAll)
{
    server.page("/popped", titled("Popped", "popup page"));
    server.page("/button", titled("Opening", "<p onclick=\"window.open('/popped', 'pop', 'width=300,height=200');\""
                                             " style=\"width:400px;height:200px;margin:0\">go</p>"));
    openWindow();
    // The window's start ends early here: the lists load as its last start-up stage loads them.
    browser->Protection->LoadPermanentPopupURLListFile();
    browser->Protection->SetInternalPopupLevel(3);
    const int blocked = browser->Protection->PopupsBlockedCount();
    ASSERT_TRUE(load(QStringLiteral("/button"), QStringLiteral("  Opening ")));
    clickAt(QPoint(40, 40));
    ASSERT_TRUE(waitFor([&] { return browser->Protection->PopupsBlockedCount() == blocked + 1; }))
        << "the clicked window was not blocked";
    EXPECT_EQ(windowShowing(QStringLiteral("/popped")), 0);

    QFile list(sUserKvdatDir + PopupLists::kUrlListFile);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write((PopupLists::MakeLine(true, url(QStringLiteral("/")) + QLatin1Char('*')) + QStringLiteral("\r\n"))
                   .toLatin1());
    list.close();
    ASSERT_EQ(browser->Protection->GetURLPopupsPERMAListStatusFunc(url(QStringLiteral("/button"))), 1);
    clickAt(QPoint(40, 40));
    EXPECT_TRUE(waitFor([&] { return windowShowing(QStringLiteral("/popped")) != 0; }))
        << "the listed page's window did not open";
    EXPECT_EQ(browser->Protection->PopupsBlockedCount(), blocked + 1);
}

// A window a page opens by itself while it loads is blocked: the count in the blocker button's
// hint (the hint the window shows) rises and the notification says so.
TEST_F(PopupWebTest, APopupBlockedOnLoadIsCountedInTheButtonsHintAndNotified)
{
    server.page("/popped", titled("Popped", "popup page"));
    server.page("/opensonload",
                titled("Opening", "<script>window.onload = function () {"
                                  " window.open('/popped', 'pop', 'width=300,height=200'); };</script>loaded"));
    openWindow();
    TProtectionModule &protection = *browser->Protection;
    ASSERT_EQ(protection.IntPopZapLevel(), 2);
    ASSERT_EQ(protection.PopupsBlockedCount(), 0);
    EXPECT_TRUE(ControlHint(browser->ControlPanel.btnPopZapper).contains(QStringLiteral("(0 popups blocked this session)")))
        << qPrintable(ControlHint(browser->ControlPanel.btnPopZapper));
    ASSERT_TRUE(load(QStringLiteral("/opensonload"), QStringLiteral("  Opening ")));
    ASSERT_TRUE(waitFor([&] { return protection.PopupsBlockedCount() == 1; }))
        << "the page's window was not counted as blocked";
    EXPECT_TRUE(ControlHint(browser->ControlPanel.btnPopZapper).contains(QStringLiteral("(1 popup blocked this session)")))
        << qPrintable(ControlHint(browser->ControlPanel.btnPopZapper));
    TNotifyPanel *notice = browser->MasterTimer->notify.pnlNotify;
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->Caption(), QStringLiteral("Popup blocked. \"OK\" button allows pops on next click"));
}

// At the level that blocks every window, a click lets a page's window through only when the
// user clicked something that opens windows. A page that puts the focus on a hidden link (and
// keeps it there, or moves it there as the user clicks, with clicks of its own on the link)
// does not make a click on its blank part a click on that link; a click on the link itself
// still opens the window.
TEST_F(PopupWebTest, AtBlockAllOnlyTheElementTheUserClickedCountsNeverTheFocus)
{
    // A hidden link, and a visible one filling the top of the page that opens the window.
    const QByteArray links = "<a id='hidden' href='#hidden' style='position:absolute;left:-5000px;top:0'>x</a>"
                             "<a id='shown' href='#' style='display:block;width:400px;height:100px'"
                             " onclick=\"window.open('/popped', 'pop', 'width=300,height=200'); return false;\">open</a>";
    const QByteArray blankClickOpens = "document.addEventListener('click', function (e) {"
                                       " if (e.target === document.body) {"
                                       "  hidden.focus(); window.open('/popped', 'pop', 'width=300,height=200'); } });";
    struct Case
    {
        const char *what;
        QByteArray script;
        QPoint at;
        bool opens;
    };
    const Case cases[] = {
        { "the focus held on a hidden link, a click on the blank page",
          "hidden.focus();"
          "document.addEventListener('mousedown', function (e) { if (e.target === document.body) e.preventDefault(); });" +
              blankClickOpens,
          QPoint(200, 300), false },
        { "the focus moved to a hidden link and the page's own clicks on it as the user clicks the blank page",
          "document.addEventListener('mousedown', function (e) {"
          " if (e.target !== document.body) return;"
          " e.preventDefault(); hidden.focus();"
          " hidden.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));"
          " hidden.dispatchEvent(new MouseEvent('click', { bubbles: true })); });" +
              blankClickOpens,
          QPoint(200, 300), false },
        { "a click on the link that opens the window", QByteArray(), QPoint(40, 40), true },
    };
    openWindow();
    TProtectionModule &protection = *browser->Protection;
    protection.SetInternalPopupLevel(PopupRules::kBlockAll);
    server.page("/popped", titled("Popped", "popup page"));
    int n = 0;
    for (const Case &c : cases) {
        const QString path = QStringLiteral("/page%1").arg(++n);
        server.page(path.toLatin1(),
                    "<html><head><title>Page</title></head><body style='margin:0;height:100vh'>" + links +
                        "<script>var hidden = document.getElementById('hidden');" + c.script + "</script></body></html>");
        ASSERT_TRUE(load(path, QStringLiteral("  Page "))) << c.what;
        const int blocked = protection.PopupsBlockedCount();
        clickAt(c.at);
        if (c.opens) {
            EXPECT_TRUE(waitFor([&] { return windowShowing(QStringLiteral("/popped")) != 0; })) << c.what;
            EXPECT_EQ(protection.PopupsBlockedCount(), blocked) << c.what;
        } else {
            EXPECT_TRUE(waitFor([&] { return protection.PopupsBlockedCount() == blocked + 1; })) << c.what;
            EXPECT_EQ(windowShowing(QStringLiteral("/popped")), 0) << c.what;
        }
    }
}

// At the default level a page's script that opens a window by itself learns that the window was
// blocked (window.open gives it null, as every popup blocker does), and the blocked popup is
// counted and announced; the same script run on the user's click gets its window, which opens.
TEST_F(PopupWebTest, AScriptsWindowBlockedWithoutAClickIsNullToThePageCountedAndNotified)
{
    const QByteArray open = "var w = window.open('/x'); document.title = w ? 'got' : 'null';";
    server.page("/x", titled("Popped", "popup page"));
    server.page("/onload", titled("Opening", "<script>window.onload = function () { " + open + " };</script>loaded"));
    server.page("/inline", titled("Opening", "<script>" + open + "</script>loaded"));
    server.page("/click", titled("Opening", bigButton(open)));
    openWindow();
    TProtectionModule &protection = *browser->Protection;
    ASSERT_EQ(protection.IntPopZapLevel(), PopupRules::kBlockUnlessClicked);
    TNotifyPanel *notice = browser->MasterTimer->notify.pnlNotify;
    ASSERT_TRUE(notice);
    for (const char *path : { "/onload", "/inline" }) {
        SCOPED_TRACE(path);
        const int blocked = protection.PopupsBlockedCount();
        browser->MasterTimer->ShowNotifyPanel(false, 0, 9, QString()); // the last page's notice goes
        ASSERT_TRUE(browser->Navigation->Go(wb, url(QString::fromLatin1(path))));
        // The notice shows for two seconds of the window's clock: it is looked at as the count rises.
        EXPECT_TRUE(waitFor([&] { return protection.PopupsBlockedCount() == blocked + 1; }))
            << protection.PopupsBlockedCount() - blocked;
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->Caption(), QStringLiteral("Popup blocked. \"OK\" button allows pops on next click"));
        EXPECT_TRUE(shows(url(QString::fromLatin1(path)), QStringLiteral("  null ")))
            << qPrintable(tp->TitleLabel->Caption());
        QTest::qWait(200);
        EXPECT_EQ(protection.PopupsBlockedCount(), blocked + 1) << "one window, counted once";
        EXPECT_EQ(windowShowing(QStringLiteral("/x")), 0);
    }

    const int blocked = protection.PopupsBlockedCount();
    ASSERT_TRUE(load(QStringLiteral("/click"), QStringLiteral("  Opening ")));
    clickAt(QPoint(40, 40));
    EXPECT_TRUE(waitFor([&] { return windowShowing(QStringLiteral("/x")) != 0; })) << "the clicked window did not open";
    EXPECT_TRUE(waitFor([&] { return tp->TitleLabel->Caption() == QStringLiteral("  got "); }))
        << qPrintable(tp->TitleLabel->Caption());
    EXPECT_EQ(protection.PopupsBlockedCount(), blocked);
}

// Where windows need the user's action (at the level that blocks every window, and at the one
// that blocks those the user did not click), a key press is the user's request for a window only
// when the key activates the focused element itself: Enter on a link, Enter or Space on a button,
// one the user can see and moved the focus to by a click or Tab. A page that puts the focus on a
// link by script (hidden or not), or opens windows from its key handlers on any key, opens none:
// each is counted as blocked. Enter on a link the user tabbed to still follows it into a new tab,
// and Space on a button the user tabbed to or clicked still opens the button's window.
TEST_F(PopupWebTest, WhereWindowsNeedAClickOnlyAKeyThatActivatesWhatTheUserFocusedOpensThem)
{
    // Each window.open asks for a new window (a named one would go to the window of that name).
    const QByteArray popOnKeys = "function pop() { window.open('/popped', '_blank', 'width=300,height=200'); }"
                                 "document.addEventListener('keydown', pop); document.addEventListener('keyup', pop);";
    const QByteArray hiddenLink =
        "<a id='hidden' href='/popped' target='_blank' style='position:absolute;left:-5000px;top:0'>x</a>";
    const QByteArray shownLink =
        "<a id='shown' href='/popped' target='_blank' style='display:block;width:400px;height:100px'>open</a>";
    const QByteArray shownButton =
        "<button id='button' onclick=\"window.open('/popped', '_blank', 'width=300,height=200');\""
        " style='width:400px;height:100px'>open</button>";
    // A button whose window opens from its second press on; the page's text above it puts it
    // below y 40 and over (200, 100).
    const QByteArray secondPressButton =
        "<script>var presses = 0;</script>"
        "<button onclick=\"if (++presses > 1) window.open('/popped', '_blank', 'width=300,height=200');\""
        " style='width:400px;height:100px'>open</button>";
    struct Case
    {
        const char *what;
        QByteArray body;
        QPoint clickFirst; // where the user clicks before the keys; (0, 0) no click
        QList<Qt::Key> keys; // the last one is the one that would open the window
        bool opens;
    };
    const Case cases[] = {
        { "a hidden link the page focused and keeps focused, its key handlers open windows",
          hiddenLink + "<script>var hidden = document.getElementById('hidden'); hidden.focus();"
                       "hidden.addEventListener('blur', function () { setTimeout(function () { hidden.focus(); }, 0); });" +
              popOnKeys + "</script>",
          {}, { Qt::Key_Space, Qt::Key_A, Qt::Key_Down, Qt::Key_Return }, false },
        { "a visible link the page focused, Enter on it",
          shownLink + "<script>document.getElementById('shown').focus();</script>", {}, { Qt::Key_Return }, false },
        { "a hidden link first in the order of Tab, the user tabbed to it, Enter on it", hiddenLink + shownLink, {},
          { Qt::Key_Tab, Qt::Key_Return }, false },
        { "a visible link the user tabbed to, a letter with the page's key handlers",
          shownLink + "<script>" + popOnKeys + "</script>", {}, { Qt::Key_Tab, Qt::Key_A }, false },
        { "a visible button the user clicked, Space on it", secondPressButton, QPoint(200, 100), { Qt::Key_Space },
          true },
        { "a visible button the user tabbed to, Space on it", shownButton, {}, { Qt::Key_Tab, Qt::Key_Space }, true },
        { "a visible link the user tabbed to, Enter on it", shownLink, {}, { Qt::Key_Tab, Qt::Key_Return }, true },
    };
    openWindow();
    TProtectionModule &protection = *browser->Protection;
    server.page("/popped", titled("Popped", "popup page"));
    // The tabs besides slot 1 and the mini browser windows.
    const auto windowsOpen = [&] {
        int n = int(browser->MiniBrowser->BrowsePops().size());
        for (int slot = 2; slot <= 32; ++slot)
            n += browser->Slots.TP[slot] ? 1 : 0;
        return n;
    };
    int page = 0;
    for (const int level : { PopupRules::kBlockAll, PopupRules::kBlockUnlessClicked }) {
        protection.SetInternalPopupLevel(level);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(level);
            const QString path = QStringLiteral("/keys%1").arg(++page);
            // The engine drops the keys that come before a page first showed something.
            server.page(path.toLatin1(), "<html><head><title>Keys</title></head><body style='margin:0;height:100vh'>"
                                         "<p>keys</p>" + c.body + "</body></html>");
            ASSERT_TRUE(load(path, QStringLiteral("  Keys ")));
            const int before = windowsOpen();
            // The keys go to the page of the active tab of the active window, as a person's do. The
            // view may have kept the focus while another tab was active, without the engine's.
            browser->activateWindow();
            QApplication::setActiveWindow(browser);
            surface()->clearFocus();
            surface()->setFocus();
            ASSERT_TRUE(waitFor([&] { return surface()->hasFocus() && pageTakesKeys(); }));
            // The pointer rests on the page's blank part, as a hand leaves it.
            ASSERT_TRUE(restPointerAt(QPoint(600, 400)));
            if (!c.clickFirst.isNull())
                clickAt(c.clickFirst);
            for (const Qt::Key key : c.keys) {
                const int blocked = protection.PopupsBlockedCount();
                QTest::keyClick(surface(), key);
                const bool last = key == c.keys.last();
                if (c.opens && last) {
                    EXPECT_TRUE(waitFor([&] { return windowsOpen() == before + 1; })) << "the window did not open";
                    EXPECT_EQ(protection.PopupsBlockedCount(), blocked);
                } else if (!c.opens && (last || c.body.contains("keydown"))) {
                    // Every key that asked for a window is counted as a blocked popup.
                    EXPECT_TRUE(waitFor([&] { return protection.PopupsBlockedCount() > blocked; }))
                        << "key " << key << " opened a window or was not counted";
                    EXPECT_EQ(windowsOpen(), before) << "key " << key;
                }
            }
            // A tab that opened became the active one: once its page is in, slot 1 is the active
            // tab again.
            EXPECT_TRUE(waitFor([&] {
                for (int slot = 2; slot <= 32; ++slot)
                    if (TEmbeddedWB *w = browser->TabSlots->Slot[slot].EWB;
                        browser->Slots.TP[slot] && w && w->ReadyState() != READYSTATE_COMPLETE)
                        return false;
                return true;
            }));
            if (browser->TabSlots->iActivePanelNum != 1)
                browser->TabSlots->MakeTabActiveTabAndSetiActivePageNDX(browser->Slots.iActiveLayer, 1, false);
            // A mini browser window that opened is closed: it has the engine's focus.
            for (TfrmBrowsePop *pop : browser->MiniBrowser->BrowsePops())
                pop->close();
            ASSERT_TRUE(waitFor([&] { return browser->MiniBrowser->BrowsePops().isEmpty(); }));
        }
    }
}
