// Completed pages in a real main window and engine: the icon link of a served page, the ad
// blocker's treatment of a completed page and the start page's link texts.
#include "mainwindow/browserfixture.h"

#include "foundation/ellipsislabel.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "httpserver.h"
#include "mainwindow/browsercontrols.h"
#include "mainwindow/imgbtn.h"
#include "navigation/navigationmodule.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

bool waitFor(const std::function<bool()> &done, int timeoutMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

} // namespace

class NavPagesWebTest : public BrowserWindowTest
{
protected:
    void SetUp() override
    {
        BrowserWindowTest::SetUp();
        ASSERT_TRUE(server.start());
        writePrefs({});
        create();
        browser->show();
        for (int i = 0; i < 300 && browser->bStartingUp; ++i)
            tick();
        browser->bStartingUp = false;
        TTabSlotsModule &tabSlots = *browser->TabSlots;
        wb = tabSlots.EWB[1];
        tp = browser->TP[1];
        if (!wb || !tp) {
            tp = new TTabPanel(browser);
            tp->iSlot = 1;
            tp->iLayer = 1;
            tp->iTabIndex = 0;
            tp->iTrustLevel = 3;
            browser->TP[1] = tp;
            wb = new TEmbeddedWB(browser);
            wb->Tag = 1;
            wb->resize(800, 600);
            wb->show();
            tabSlots.EWB[1] = wb;
            tabSlots.BindPageEvents(wb);
        }
        tabSlots.iActivePanelNum = 1;
        browser->pGlobalActiveTP = tp;
        browser->pGlobalActiveTabsWB = wb;
        browser->iLayerTabCount[1] = qMax(1, browser->iLayerTabCount[1]);
    }

    // Loads a served page in slot 1 and waits until it has completed.
    bool load(const QString &path, const QString &caption)
    {
        const QString url = server.url(path).toString();
        if (!browser->Navigation->Go(wb, url))
            return false;
        return waitFor([&] {
            return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL() == url &&
                tp->TitleLabel->Caption() == caption;
        });
    }

    TestHttpServer server;
    QPointer<TEmbeddedWB> wb;
    QPointer<TTabPanel> tp;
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
    EXPECT_TRUE(waitFor([&] { return nav.sIconHost[1] == iconHost && nav.bIconRequested[1]; }))
        << qPrintable(nav.sIconHost[1]);

    // A page without an icon link asks its own site for the icon.
    ASSERT_TRUE(load(QStringLiteral("/plain"), QStringLiteral("  Plain ")));
    const QString ownHost = ReturnDomainFromURL(server.url(QStringLiteral("/plain")).toString());
    EXPECT_TRUE(waitFor([&] { return nav.sIconHost[1] == ownHost && nav.bIconRequested[1]; }))
        << qPrintable(nav.sIconHost[1]);
}

TEST_F(NavPagesWebTest, AdBlockerTreatsTheCompletedActivePage)
{
    server.page("/ads", "<html><head><title>With ads</title></head><body>ads</body></html>");
    TMasterTimer &timer = *browser->MasterTimer;
    timer.state.bShowAds = false; // the ad blocker is on
    browser->btnAdsONOFF->setTag(1); // showing the whitelisted picture from the last page
    timer.cd.iAdPassTicksLeft = kCountdownIdle;
    ASSERT_TRUE(load(QStringLiteral("/ads"), QStringLiteral("  With ads ")));
    // The ads-off picture is back and the deferred pass is armed for the active slot.
    EXPECT_TRUE(waitFor([&] { return browser->btnAdsONOFF->Tag() == 0; }));
    EXPECT_EQ(timer.cd.iAdPassSlot, 1);
    EXPECT_NE(timer.cd.iAdPassTicksLeft, kCountdownIdle);
    EXPECT_LE(timer.cd.iAdPassTicksLeft, 10);
}

TEST_F(NavPagesWebTest, StartPageLinksTellWhereTheyOpen)
{
    // The installation's start page.
    const QString startFile = sExeDir + QStringLiteral("abouts/clicks.htm");
    QDir().mkpath(sExeDir + QStringLiteral("abouts"));
    QFile f(startFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><head><title>Corvalon</title></head><body>start</body></html>");
    f.close();
    ASSERT_TRUE(browser->Navigation->Go(wb, browser->sAboutClicks));
    ASSERT_TRUE(waitFor([&] { return tp->sURL == browser->sAboutClicks && wb->ReadyState() == READYSTATE_COMPLETE; }))
        << qPrintable(tp->sURL);
    EXPECT_EQ(browser->editAddress->text(), browser->sAboutClicks);

    TNavigationModule &nav = *browser->Navigation;
    browser->bMultiLoadComplete = true;
    // The engine reports the link under the pointer as the status text.
    nav.anyWBStatusTextChange(wb, QStringLiteral("http://news.example/today#"));
    EXPECT_EQ(browser->lblStatusText->text(), QStringLiteral(" http://news.example/today     (in a background tab)"));
    nav.anyWBStatusTextChange(wb, QStringLiteral("http://news.example/today"));
    EXPECT_EQ(browser->lblStatusText->text(), QStringLiteral(" http://news.example/today     (open here)"));
    nav.anyWBStatusTextChange(wb, QStringLiteral("file:///x/OPEN%20YOUR%20CORVAL%20HOME%20PAGE#"));
    EXPECT_EQ(browser->lblStatusText->text(), QStringLiteral(" Your Home Page     (in a background tab)"));
    nav.anyWBStatusTextChange(wb, QString());
    EXPECT_EQ(browser->lblStatusText->text(), QStringLiteral(" "));

    // On any other page the text is shown as it comes.
    server.page("/other", "<html><head><title>Other</title></head><body>other</body></html>");
    ASSERT_TRUE(load(QStringLiteral("/other"), QStringLiteral("  Other ")));
    nav.anyWBStatusTextChange(wb, QStringLiteral("http://news.example/today#"));
    EXPECT_EQ(browser->lblStatusText->text(), QStringLiteral(" http://news.example/today#"));
}
