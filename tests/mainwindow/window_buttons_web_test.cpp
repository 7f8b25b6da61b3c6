// The control panel's Refresh, Stop and Home buttons and the title bar's close picture, pressed
// with the mouse in a real window over pages of a loopback server.
#include "support/browserpagefixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/imgbtn.h"
#include "platform/webprofile.h"

#include <QAction>

#include "foundation/windowupdatelock.h"

#include <gtest/gtest.h>

class WindowButtonsTest : public BrowserPageTest
{
protected:
    // A press and a release over the middle of a control, as a person clicks.
    static void click(QWidget *control)
    {
        ASSERT_NE(control, nullptr);
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }
};

TEST_F(WindowButtonsTest, RefreshReloadsTheActivePage)
{
    int served = 0;
    server.route("/counted", [&served](const TestHttpServer::Request &) {
        TestHttpServer::Response r;
        ++served;
        r.body =
            "<html><head><title>Counted</title></head><body>visit " + QByteArray::number(served) + "</body></html>";
        return r;
    });
    openWindow();
    ASSERT_TRUE(load(QStringLiteral("/counted"), QStringLiteral("  Counted ")));
    ASSERT_EQ(served, 1);

    click(browser->ControlPanel.btnRefresh);
    EXPECT_TRUE(waitFor([&] { return served == 2 && wb->ReadyState() == READYSTATE_COMPLETE; }))
        << "the page was asked for " << served << " times";
}

TEST_F(WindowButtonsTest, StopEndsASlowLoad)
{
    openWindow();
    server.page("/quick", "<html><head><title>Quick</title></head><body>quick</body></html>");
    ASSERT_TRUE(load(QStringLiteral("/quick"), QStringLiteral("  Quick ")));
    // The page answers only after 15 s; the test gives Stop far less than that.
    ASSERT_TRUE(browser->Navigation->Go(wb, url(QStringLiteral("/slow?ms=15000&body=late"))));
    ASSERT_TRUE(waitFor([&] { return wb->Busy() && server.hits("/slow") == 1; }, 5000));

    click(browser->ControlPanel.btnStop);
    EXPECT_TRUE(waitFor([&] { return !wb->Busy(); }, 5000)) << "the slow page still loads";
    EXPECT_NE(wb->LocationURL(), url(QStringLiteral("/slow?ms=15000&body=late")));
}

TEST_F(WindowButtonsTest, HomeOpensTheHomePageInTheActiveTab)
{
    serveNamedPages({ "home", "away" });
    openWindow();
    browser->State.sHomePageURL = url(QStringLiteral("/home"));
    ASSERT_TRUE(load(QStringLiteral("/away"), QStringLiteral("  Page Away ")));

    click(browser->ControlPanel.btnHome);
    EXPECT_TRUE(shows(url(QStringLiteral("/home")), QStringLiteral("  Page Home ")));
}

TEST_F(WindowButtonsTest, HomeSwitchesAJungleSafeTabToCautiousFirst)
{
    serveNamedPages({ "home", "away" });
    openWindow();
    browser->State.sHomePageURL = url(QStringLiteral("/home"));
    ASSERT_TRUE(load(QStringLiteral("/away"), QStringLiteral("  Page Away ")));
    tp->Tab().iTrustLevel = 1;

    click(browser->ControlPanel.btnHome);
    EXPECT_TRUE(waitFor(
        [&] { return wb->LocationURL() == url(QStringLiteral("/home")) && wb->ReadyState() == READYSTATE_COMPLETE; }));
    EXPECT_EQ(tp->Tab().iTrustLevel, 3);
}

TEST_F(WindowButtonsTest, TitleBarPicturesCloseMinimiseAndReleaseOutsideDoesNothing)
{
    openWindow();
    ASSERT_TRUE(browser->isVisible());

    // A press on close released away from the picture closes nothing.
    TImage *close = browser->TitleStrip.imageFormClose;
    ASSERT_NE(close, nullptr);
    QTest::mousePress(close, Qt::LeftButton, {}, close->rect().center());
    EXPECT_TRUE(browser->Run.bCloseOrRelaunchBtnDown);
    QTest::mouseRelease(close, Qt::LeftButton, {}, close->rect().bottomRight() + QPoint(20, 20));
    EXPECT_FALSE(browser->Run.bCloseOrRelaunchBtnDown);
    EXPECT_TRUE(browser->isVisible());

    // Maximise and restore take turns once the start-up is over.
    for (int i = 0; i < 300 && browser->Marks.iPostStartupTicksLeft != -9; ++i)
        tick();
    const bool wasMaximized = browser->isMaximized();
    click(browser->TitleStrip.imageFormRestore);
    EXPECT_NE(browser->isMaximized(), wasMaximized);
    EXPECT_FALSE(bWindowUpdateLocked) << "the toggle left the window's updates locked";
    click(browser->TitleStrip.imageFormRestore);
    EXPECT_EQ(browser->isMaximized(), wasMaximized);

    click(browser->TitleStrip.imageFormMinimize);
    EXPECT_TRUE(waitFor([&] { return browser->isMinimized() || browser->windowState() & Qt::WindowMinimized; }, 3000));
    browser->showNormal();

    click(close);
    EXPECT_TRUE(waitFor([&] { return !browser->isVisible(); }, 5000)) << "the window is still open";
}

TEST_F(WindowButtonsTest, OfflineKeepsPagesFromTheServerUntilTheUserGoesOnline)
{
    serveNamedPages({ "first", "second" });
    openWindow();
    ASSERT_TRUE(load(QStringLiteral("/first"), QStringLiteral("  Page First ")));
    tp->Tab().iTrustLevel = 1; // a Jungle-safe tab stays Jungle-safe whatever its zone says
    ASSERT_NE(browser->FloatingPanels->WorkOffline1, nullptr);
    browser->FloatingPanels->WorkOffline1->setText(QStringLiteral("Work Offline"));
    browser->WorkOffline1Click(browser->FloatingPanels->WorkOffline1);
    EXPECT_TRUE(browser->WorkingOffline());
    EXPECT_TRUE(browser->Panels.pnlWorkingOffline->isVisibleTo(browser));
    EXPECT_EQ(tp->Tab().iZoneTrustLevel, 1);

    // Offline, the server is never asked for the page.
    browser->Navigation->Go(wb, url(QStringLiteral("/second")), {}, {}, {});
    waitFor([&] { return !wb->Busy(); }, 3000);
    EXPECT_EQ(server.hits("/second"), 0);

    // The status bar's panel goes online again; the page then loads.
    QTest::mouseClick(browser->Panels.pnlWorkingOffline, Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_FALSE(browser->WorkingOffline());
    EXPECT_TRUE(browser->Panels.pnlWorkingOffline->isHidden());
    ASSERT_TRUE(load(QStringLiteral("/second"), QStringLiteral("  Page Second ")));
    EXPECT_EQ(server.hits("/second"), 1);

    // The menu entry that reads "Click to Connect (Work Online)" always goes online.
    TWebProfile::SetGlobalOffline(true);
    browser->FloatingPanels->WorkOffline1->setText(QStringLiteral("Click to Connect (Work Online)"));
    browser->WorkOffline1Click(browser->FloatingPanels->WorkOffline1);
    EXPECT_FALSE(browser->WorkingOffline());
    browser->WorkOffline1Click(browser->FloatingPanels->WorkOffline1);
    EXPECT_FALSE(browser->WorkingOffline());
}
