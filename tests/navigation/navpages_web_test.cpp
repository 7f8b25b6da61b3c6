// Completed pages in a real main window and engine: the icon link of a served page, the ad
// blocker's treatment of a completed page, the start page's link texts and the help and start
// pages the program ships.
#include "protection/protectionmodule.h"
#include "support/browserpagefixture.h"

#include "foundation/ellipsislabel.h"
#include "foundation/imgbtn.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "foundation/windowsearch.h"
#include "httpserver.h"
#include "mainwindow/browsercontrols.h"
#include "navigation/navigationmodule.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"
#include "support/ipcpeerlauncher.h"
#include "support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QUrl>
#include <QWebEngineScript>

class NavPagesWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        openWindow();
    }
};

TEST_F(NavPagesWebTest, IconLinkOfAServedPageNamesTheIconsHost)
{
    server.page("/linked",
                "<html><head><title>Linked</title>"
                "<link rel=\"stylesheet\" href=\"/style.css\">"
                "<link rel=\"shortcut icon\" href=\"http://icons.example.org/img/site.ico\">"
                "</head><body>linked</body></html>");
    server.page("/plain", "<html><head><title>Plain</title></head><body>plain</body></html>");
    TNavigationModule &nav = *browser->Navigation;

    ASSERT_TRUE(load(QStringLiteral("/linked"), QStringLiteral("  Linked ")));
    const QString iconHost = ReturnDomainFromURL(QStringLiteral("http://icons.example.org/img/site.ico"));
    ASSERT_FALSE(iconHost.isEmpty());
    EXPECT_TRUE(waitFor([&] { return nav.Slot[1].sIconHost == iconHost && nav.Slot[1].bIconRequested; }))
        << qPrintable(nav.Slot[1].sIconHost);

    // A page without an icon link asks its own site for the icon.
    ASSERT_TRUE(load(QStringLiteral("/plain"), QStringLiteral("  Plain ")));
    const QString ownHost = ReturnDomainFromURL(server.url(QStringLiteral("/plain")).toString());
    EXPECT_TRUE(waitFor([&] { return nav.Slot[1].sIconHost == ownHost && nav.Slot[1].bIconRequested; }))
        << qPrintable(nav.Slot[1].sIconHost);
}

TEST_F(NavPagesWebTest, AdBlockerTreatsTheCompletedActivePage)
{
    server.page("/ads", "<html><head><title>With ads</title></head><body>ads</body></html>");
    TMasterTimer &timer = *browser->MasterTimer;
    timer.timerMASTER.stop(); // the countdown is read before any tick serves it
    timer.state.bShowAds = false; // the ad blocker is on
    browser->StatusBar.btnAdsONOFF->setTag(1); // showing the whitelisted picture from the last page
    timer.Arm(&TCountdowns::iAdPassTicksLeft, kCountdownIdle);
    ASSERT_TRUE(load(QStringLiteral("/ads"), QStringLiteral("  With ads ")));
    // The ads-off picture is back and the deferred pass is armed for the active slot.
    EXPECT_TRUE(waitFor([&] { return browser->StatusBar.btnAdsONOFF->Tag() == 0; }));
    EXPECT_EQ(timer.AdPassSlot(), 1);
    EXPECT_EQ(timer.Ticks(&TCountdowns::iAdPassTicksLeft), 10);
}

TEST_F(NavPagesWebTest, StartPageLinksTellWhereTheyOpen)
{
    // The installation's start page, in the install folder that every user's browser shares.
    const QString startFile = sInstallAboutsDir + QStringLiteral("clicks.htm");
    QDir().mkpath(sInstallAboutsDir);
    QFile f(startFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><head><title>Corvalon</title></head><body>start</body></html>");
    f.close();
    ASSERT_TRUE(browser->Navigation->Go(wb, browser->State.sAboutClicks));
    ASSERT_TRUE(waitFor([&] {
        return tp->Tab().sURL == browser->State.sAboutClicks && wb->ReadyState() == READYSTATE_COMPLETE;
    })) << qPrintable(tp->Tab().sURL);
    EXPECT_EQ(wb->LocationURL(), QUrl::fromLocalFile(startFile).toString());
    EXPECT_EQ(browser->ControlPanel.editAddress->text(), browser->State.sAboutClicks);

    TNavigationModule &nav = *browser->Navigation;
    browser->Run.bMultiLoadComplete = true;
    // The engine reports the link under the pointer as the status text.
    nav.anyWBStatusTextChange(wb, QStringLiteral("http://news.example/today#"));
    EXPECT_EQ(browser->StatusBar.lblStatusText->text(),
              QStringLiteral(" http://news.example/today     (in a background tab)"));
    nav.anyWBStatusTextChange(wb, QStringLiteral("http://news.example/today"));
    EXPECT_EQ(browser->StatusBar.lblStatusText->text(), QStringLiteral(" http://news.example/today     (open here)"));
    nav.anyWBStatusTextChange(wb, QStringLiteral("file:///x/OPEN%20YOUR%20CORVAL%20HOME%20PAGE#"));
    EXPECT_EQ(browser->StatusBar.lblStatusText->text(), QStringLiteral(" Your Home Page     (in a background tab)"));
    nav.anyWBStatusTextChange(wb, QString());
    EXPECT_EQ(browser->StatusBar.lblStatusText->text(), QStringLiteral(" "));

    // On any other page the text is shown as it comes.
    server.page("/other", "<html><head><title>Other</title></head><body>other</body></html>");
    ASSERT_TRUE(load(QStringLiteral("/other"), QStringLiteral("  Other ")));
    nav.anyWBStatusTextChange(wb, QStringLiteral("http://news.example/today#"));
    EXPECT_EQ(browser->StatusBar.lblStatusText->text(), QStringLiteral(" http://news.example/today#"));
}

// The pages the program ships, installed as the install step lays them out: the Help command's
// page and the start page load, and the start page offers its fifty sites without fetching
// anything itself.
TEST_F(NavPagesWebTest, TheShippedHelpAndStartPagesLoad)
{
    CopyFolder(QStringLiteral(CORVALON_DATA_DIR) + QLatin1Char('/'), tree->installDir() + QLatin1Char('/'));
    const auto script = [&](TEmbeddedWB *view, const QString &code) {
        QVariant answer;
        bool done = false;
        view->page()->runJavaScript(code, QWebEngineScript::ApplicationWorld, [&](const QVariant &v) {
            answer = v;
            done = true;
        });
        EXPECT_TRUE(waitFor([&] { return done; })) << code.toStdString();
        return answer;
    };

    // F1 (and the Help entries) open the help page in a tab.
    const QString helpFile = sInstallKvdatDir + QStringLiteral("help/A to Z Help.htm");
    ASSERT_TRUE(QFile::exists(helpFile));
    browser->FloatingPanels->ShowCorvalHelpPage(nullptr);
    const QString helpPage = QUrl::fromLocalFile(helpFile).toString();
    TEmbeddedWB *helpView = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (int slot = 1; slot <= 32 && !helpView; ++slot) {
            TEmbeddedWB *view = browser->TabSlots->Slot[slot].EWB;
            if (view && view->LocationURL() == helpPage && view->ReadyState() == READYSTATE_COMPLETE)
                helpView = view;
        }
        return helpView != nullptr;
    }));
    EXPECT_EQ(script(helpView, QStringLiteral("document.title")).toString(), QStringLiteral("Corvalon A to Z Help"));
    // Every tool has its entry.
    const QStringList entries =
        script(helpView, QStringLiteral("Array.from(document.querySelectorAll('h3'), h => h.textContent.trim())"))
            .toStringList();
    for (const char *tool : { "Ad blocking", "Download manager", "Favourite buttons", "Link previews", "Media player",
                              "Newsfeeds", "Picture tool", "Popups", "QuickGroups", "Reminders and the InfoCenter",
                              "Sessions", "Trust levels", "Word processor", "Word Tool" })
        EXPECT_TRUE(entries.contains(QLatin1String(tool))) << tool;
    const QString text = script(helpView, QStringLiteral("document.body.innerText")).toString();
    EXPECT_TRUE(text.contains(QStringLiteral("Special FX"))) << "the effects editor, in the picture tool's entry";

    ASSERT_TRUE(browser->Navigation->Go(wb, browser->State.sAboutClicks));
    ASSERT_TRUE(waitFor([&] {
        return tp->Tab().sURL == browser->State.sAboutClicks && wb->ReadyState() == READYSTATE_COMPLETE &&
            wb->LocationURL() == QUrl::fromLocalFile(sInstallAboutsDir + QStringLiteral("clicks.htm")).toString();
    })) << qPrintable(wb->LocationURL());
    QSet<QString> sites;
    for (const QVariant &link : script(wb, QStringLiteral("Array.from(document.links, a => a.href)")).toList()) {
        const QUrl address(link.toString());
        if (address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https"))
            sites << address.adjusted(QUrl::RemoveFragment).toString();
    }
    EXPECT_EQ(sites.size(), 50);
    EXPECT_EQ(script(wb,
                     QStringLiteral("document.querySelectorAll('script, img, link, iframe, object, embed, "
                                    "video, audio, source').length"))
                  .toInt(),
              0);
}

TEST_F(NavPagesWebTest, PageDialogTellsTheCleanupHelperThatTheBrowserWaits)
{
    // The page's box comes without a click: at "allow all" the popup blocker lets it through.
    browser->Protection->SetInternalPopupLevel(1);
    // A stand-in for the user's CorvalSweepwarden, logging what it receives.
    const QString log = tree->path(QStringLiteral("helper.log"));
    auto helper = startIpcPeer(*tree,
                               { QStringLiteral("--window"), QLatin1String(kClassSweepwarden),
                                 QStringLiteral("CorvalSweepwarden (") + sUserName + QStringLiteral(")"),
                                 QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("--log"), log });
    ASSERT_TRUE(helper);
    auto received = [&] {
        QFile f(log);
        QStringList texts;
        if (!f.open(QIODevice::ReadOnly))
            return texts;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 5)
                texts << QString::fromUtf8(QByteArray::fromHex(fields.at(4)).split('\0').value(0));
        }
        return texts;
    };
    // The page asks for a text: the engine's own input box is a page dialog.
    server.page("/ask",
                "<html><head><title>Asking</title></head><body>"
                "<script>setTimeout(function () { document.title = prompt('Name?', 'x') || 'none'; }, 200);"
                "</script></body></html>");
    ModalAnswer typed;
    typed.result = WebBox::IDOK;
    typed.text = QStringLiteral("Ann");
    ModalSeam::pushAnswer(typed);
    ASSERT_TRUE(browser->Navigation->Go(wb, server.url(QStringLiteral("/ask")).toString()));
    ASSERT_TRUE(waitFor([&] { return tp->TitleLabel->Caption() == QStringLiteral("  Ann "); }))
        << qPrintable(tp->TitleLabel->Caption());
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QStringList expected = { QStringLiteral("d+   ") + pid, QStringLiteral("d-   ") + pid,
                                   QStringLiteral("d1   ") + pid };
    // The main window regaining the activation also says "done waiting" with a heartbeat, and
    // heartbeats come on their own every few seconds: what counts starts with the first
    // "waiting", and a heartbeat before the box is answered is no part of it.
    const auto fromFirstWait = [&] {
        const QStringList all = received();
        const qsizetype first = all.indexOf(expected.first());
        if (first < 0)
            return QStringList();
        QStringList seen;
        for (qsizetype i = first; i < all.size() && seen.size() < 3; ++i) {
            if (seen.size() == 1 && all[i] == expected.last())
                continue;
            seen << all[i];
        }
        return seen;
    };
    waitFor([&] { return fromFirstWait().size() >= 3; }, 5000);
    EXPECT_EQ(fromFirstWait(), expected) << qPrintable(received().join(QLatin1Char('|')));
    EXPECT_FALSE(browser->Marks.bModalUIUp);
}

TEST_F(NavPagesWebTest, RediZevuTabHandlesOneTopLevelNavigationAtATime)
{
    TNavigationModule &nav = *browser->Navigation;
    tp->Tab().bRediZevu = true;
    browser->Run.bMultiLoadComplete = true;
    const QString url = server.url(QStringLiteral("/elsewhere")).toString();
    auto beforeNavigate = [&] {
        bool cancel = false;
        TWebDispatch top;
        nav.anyWBBeforeNavigate2(wb, top, url, QVariant(), QString(), QByteArray(), QString(), cancel);
        return cancel;
    };
    // One is under way: the second is cancelled and the first keeps its guard.
    nav.bRediZevuNavBusy = true;
    EXPECT_TRUE(beforeNavigate());
    EXPECT_TRUE(nav.bRediZevuNavBusy);
    // None under way: it goes on (no link to move without a user click) and releases the guard.
    nav.bRediZevuNavBusy = false;
    browser->MasterTimer->state.bUserClicked = false;
    EXPECT_FALSE(beforeNavigate());
    EXPECT_FALSE(nav.bRediZevuNavBusy);
    // The program's own command keeps the next navigation in the tab and is used up by it.
    nav.bBypassRediZevuOnce = true;
    browser->MasterTimer->state.bUserClicked = true;
    EXPECT_FALSE(beforeNavigate());
    EXPECT_FALSE(nav.bBypassRediZevuOnce);
    wb->Stop();
}
