// A main window shown offscreen with a tab in slot 1, its browser's events handled by the
// navigation module; pages come from the loopback server.
#include "protection/protectionmodule.h"
#include "support/browserpagefixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "httpserver.h"
#include "mainwindow/browsercontrols.h"
#include "foundation/imgbtn.h"
#include "navigation/navigationmodule.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

class NavigationWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        openWindow();
    }

    // Types an address into the address box and sends it, as the Go button does.
    bool typeAndGo(const QString &url, const QString &expectCaption)
    {
        // As a person does it: the address typed into the address bar, then Enter.
        browser->ControlPanel.editAddress->setFocus();
        browser->ControlPanel.editAddress->setText(url);
        QTest::keyClick(browser->ControlPanel.editAddress, Qt::Key_Return);
        return waitFor([&] {
            return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL() == url &&
                tp->TitleLabel->Caption() == expectCaption;
        });
    }
};

TEST_F(NavigationWebTest, TypedAddressLoadsInTheActiveTabAndEverythingFollows)
{
    server.page("/one", "<html><head><title>Page One</title></head><body>one</body></html>");
    server.page("/two", "<html><head><title>Page Two</title></head><body>two</body></html>");
    int progressSeen = 0;
    QObject::connect(browser->Panels.ProgressBar1, &QProgressBar::valueChanged,
                     [&](int v) { progressSeen = qMax(progressSeen, v); });

    const QString one = server.url(QStringLiteral("/one")).toString();
    ASSERT_TRUE(typeAndGo(one, QStringLiteral("  Page One ")));
    EXPECT_EQ(browser->ControlPanel.editAddress->text(), one);
    EXPECT_TRUE(browser->windowTitle().startsWith(QStringLiteral("Corvalon - Page One")));
    EXPECT_EQ(browser->Navigation->Slot[1].sTabURL, one);
    EXPECT_EQ(tp->Tab().sURL, one);
    EXPECT_GT(progressSeen, 0);
    // The request carried the program's Accept line.
    bool acceptSent = false;
    for (const TestHttpServer::Request &r : server.requests())
        if (r.path == "/one")
            acceptSent = r.header("Accept").startsWith("image/gif, image/x-xbitmap");
    EXPECT_TRUE(acceptSent);

    const QString two = server.url(QStringLiteral("/two")).toString();
    ASSERT_TRUE(typeAndGo(two, QStringLiteral("  Page Two ")));
    EXPECT_TRUE(waitFor([&] { return browser->ControlPanel.btnBack->isEnabled(); }));
    EXPECT_TRUE(browser->windowTitle().startsWith(QStringLiteral("Corvalon - Page Two")));

    ASSERT_TRUE(wb->GoBack());
    ASSERT_TRUE(waitFor([&] {
        return wb->LocationURL() == one && tp->TitleLabel->Caption() == QStringLiteral("  Page One ") &&
            browser->ControlPanel.editAddress->text() == one;
    }));
    EXPECT_TRUE(waitFor([&] { return browser->ControlPanel.btnFwd->isEnabled(); }));
}

TEST_F(NavigationWebTest, NotFoundPageGetsTheErrorCaption)
{
    TestHttpServer::Response missing;
    missing.status = 404;
    missing.body = "<html><head><title>404 Not Found</title></head><body>gone</body></html>";
    server.route("/missing", missing);
    const QString url = server.url(QStringLiteral("/missing")).toString();
    browser->ControlPanel.editAddress->setText(url);
    ASSERT_TRUE(browser->Navigation->Go(wb, url));
    ASSERT_TRUE(waitFor([&] { return tp->TitleLabel->Caption().startsWith(QStringLiteral("  Error ")); }))
        << qPrintable(tp->TitleLabel->Caption());
    EXPECT_EQ(tp->TitleLabel->Caption(), QStringLiteral("  Error 404 Not Found"));
    EXPECT_TRUE(browser->windowTitle().startsWith(QStringLiteral("Corvalon - Error 404")));
}

TEST_F(NavigationWebTest, PageAlertGoesThroughTheProgramsBox)
{
    server.page("/alert",
                "<html><head><title>Alerting</title></head><body>"
                "<script>alert('Hello from the page');</script></body></html>");
    const QString url = server.url(QStringLiteral("/alert")).toString();
    ASSERT_TRUE(browser->Navigation->Go(wb, url));
    ASSERT_TRUE(waitFor([&] {
        for (const ModalRequest &r : ModalSeam::shown())
            if (r.text == QStringLiteral("Hello from the page"))
                return true;
        return false;
    }));
    for (const ModalRequest &r : ModalSeam::shown())
        if (r.text == QStringLiteral("Hello from the page")) {
            EXPECT_EQ(r.title, QStringLiteral("Corvalon"));
            EXPECT_EQ(r.options, QStringList { QStringLiteral("OK") });
        }
}

TEST_F(NavigationWebTest, ScriptErrorIsCountedOnItsTab)
{
    server.page("/broken",
                "<html><head><title>Broken</title></head><body>"
                "<script>setTimeout(function () { noSuchFunction(); }, 300);</script></body></html>");
    const QString url = server.url(QStringLiteral("/broken")).toString();
    ASSERT_TRUE(browser->Navigation->Go(wb, url));
    ASSERT_TRUE(waitFor([&] { return tp->Tab().iScriptErrCount >= 1; }));
    // The notification strip was asked for ("[error on page]" for 85 ticks).
    EXPECT_GT(browser->MasterTimer->Ticks(&TCountdowns::iNotifyPanelTicksLeft), 0);
}

TEST_F(NavigationWebTest, LinkForANewTabOpensBesideItsSource)
{
    server.page("/source", "<html><head><title>Source</title></head><body>source</body></html>");
    server.page("/linked", "<html><head><title>Linked</title></head><body>linked</body></html>");
    ASSERT_TRUE(typeAndGo(server.url(QStringLiteral("/source")).toString(), QStringLiteral("  Source ")));
    TNavigationModule &nav = *browser->Navigation;
    // Two blank tabs after the source, then back to the source.
    nav.UserWantsNewTabNEW(true, true);
    nav.UserWantsNewTabNEW(true, true);
    int tabs = 0;
    for (int slot = 1; slot <= 32; ++slot)
        tabs += browser->Slots.TP[slot] && browser->Slots.Tab[slot].iLayer == 1 ? 1 : 0;
    ASSERT_EQ(tabs, 3);
    ASSERT_NE(browser->TabSlots->iActivePanelNum, 1); // the blank tabs went active
    browser->TabSlots->MakeTabActiveTabAndSetiActivePageNDX(1, 1, false); // back to the source
    ASSERT_EQ(browser->TabSlots->iActivePanelNum, 1);
    ASSERT_EQ(browser->Slots.pGlobalActiveTP, tp);

    const QString linked = server.url(QStringLiteral("/linked")).toString();
    nav.sLinkUnderMouse = linked;
    nav.UserWantsNewTabNEW(false, true);
    int linkedSlot = 0;
    ASSERT_TRUE(waitFor([&] {
        for (int slot = 2; slot <= 32; ++slot)
            if (TEmbeddedWB *b = browser->TabSlots->Slot[slot].EWB;
                b && browser->Slots.TP[slot] && b->LocationURL() == linked)
                linkedSlot = slot;
        return linkedSlot != 0;
    }));
    ASSERT_NE(linkedSlot, 0);
    EXPECT_EQ(tp->Tab().iTabIndex, 0);
    EXPECT_EQ(browser->Slots.Tab[linkedSlot].iTabIndex, 1);
    EXPECT_EQ(browser->Slots.Tab[linkedSlot].iOpenerSlot, 1);
    // The two blank tabs moved one place right: the positions stay 0 to 3.
    QList<int> positions;
    for (int slot = 1; slot <= 32; ++slot)
        if (browser->Slots.TP[slot] && browser->Slots.Tab[slot].iLayer == 1)
            positions << browser->Slots.Tab[slot].iTabIndex;
    std::sort(positions.begin(), positions.end());
    EXPECT_EQ(positions, (QList<int> { 0, 1, 2, 3 }));
    // The source stays the active tab: a link tab goes active only when the user asked for that.
    EXPECT_FALSE(nav.bNewLinkTabGoesActive);
    EXPECT_EQ(browser->TabSlots->iActivePanelNum, 1);
    EXPECT_EQ(browser->Slots.pGlobalActiveTP, tp);
}

TEST_F(NavigationWebTest, AddressFromOutsideDataNeverRunsAScriptInThePage)
{
    server.page("/shown", "<html><head><title>Shown</title></head><body>shown</body></html>");
    const QString shown = server.url(QStringLiteral("/shown")).toString();
    ASSERT_TRUE(typeAndGo(shown, QStringLiteral("  Shown ")));
    TNavigationModule &nav = *browser->Navigation;
    nav.bNextGoFromDataSource = true; // a newsfeed story's address
    EXPECT_FALSE(nav.Go(wb, QStringLiteral("javascript:document.title='Taken'")));
    EXPECT_FALSE(nav.bNextGoFromDataSource); // consumed
    QTest::qWait(500);
    EXPECT_EQ(tp->TitleLabel->Caption(), QStringLiteral("  Shown "));
    EXPECT_EQ(wb->LocationURL(), shown);
    // The same kind of caller with a web address loads it.
    server.page("/story", "<html><head><title>Story</title></head><body>story</body></html>");
    nav.bNextGoFromDataSource = true;
    const QString story = server.url(QStringLiteral("/story")).toString();
    ASSERT_TRUE(nav.Go(wb, story));
    EXPECT_TRUE(waitFor([&] { return tp->TitleLabel->Caption() == QStringLiteral("  Story "); }));
}

// A page's boxes are the platform's own, not windows the page opens: they show without a click
// at every popup level, and nothing is counted as a blocked popup.
TEST_F(NavigationWebTest, PageConfirmShowsWithoutAClickAndItsAnswerGoesBackToThePage)
{
    struct Case
    {
        int level;
        int button;
        const char *title;
    };
    const Case cases[] = {
        { 2, WebBox::IDOK, "Said yes" }, // the default level: blocks windows without a click
        { 3, WebBox::IDCANCEL, "Said no" }, // blocks every window
    };
    server.page("/confirm",
                "<html><head><title>Asking</title></head><body>"
                "<script>setTimeout(function () { document.title = confirm('Sure?') ? 'Said yes' : "
                "'Said no'; }, 200);</script></body></html>");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        browser->Protection->SetInternalPopupLevel(c.level);
        const int blocked = browser->Protection->PopupsBlockedCount();
        ModalSeam::reset();
        ModalSeam::setScripted(true);
        ModalAnswer answer;
        answer.result = c.button;
        ModalSeam::pushAnswer(answer);
        ASSERT_TRUE(browser->Navigation->Go(wb, server.url(QStringLiteral("/confirm?%1").arg(c.level)).toString()));
        ASSERT_TRUE(waitFor([&] { return tp->TitleLabel->Caption() == QStringLiteral("  %1 ").arg(c.title); }))
            << qPrintable(tp->TitleLabel->Caption());
        int asked = 0;
        for (const ModalRequest &r : ModalSeam::shown())
            if (r.text == QStringLiteral("Sure?")) {
                ++asked;
                EXPECT_EQ(r.title, QStringLiteral("Corvalon"));
                EXPECT_EQ(r.options, (QStringList { QStringLiteral("OK"), QStringLiteral("Cancel") }));
            }
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(browser->Protection->PopupsBlockedCount(), blocked);
    }
}

// The real boxes of a page's alert, confirm and prompt show the page's text as written: markup in
// it is not drawn as a heading.
TEST_F(NavigationWebTest, PageBoxesShowTheirTextAsWritten)
{
    const QString text = QStringLiteral("<h1>a<b>c</b></h1><img src=x>");
    const QByteArray calls[] = { "alert(t)", "confirm(t)", "prompt(t, 'x')" };
    for (const QByteArray &call : calls) {
        SCOPED_TRACE(call.constData());
        const QByteArray name = "box" + QByteArray::number(&call - calls);
        const QString path = QLatin1Char('/') + QString::fromLatin1(name);
        server.page(path.toLatin1(), "<html><head><title>Box</title></head><body><script>"
                                     "var t = '<h1>a<b>c</b></h1><img src=x>';"
                                     "setTimeout(function () { " + call + "; document.title = '" + name + "'; }, 200);"
                                     "</script></body></html>");
        // The real box, not the seam's record: it is read and closed while it is up.
        ModalSeam::reset();
        QList<Qt::TextFormat> formats;
        bool seen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QLabel *label : box->findChildren<QLabel *>())
                if (label->text() == text) {
                    seen = true;
                    formats << label->textFormat();
                }
            box->reject();
        });
        poll.start(20);
        ASSERT_TRUE(browser->Navigation->Go(wb, server.url(path).toString()));
        ASSERT_TRUE(waitFor([&] { return tp->TitleLabel->Caption() == QStringLiteral("  %1 ").arg(name); }));
        poll.stop();
        EXPECT_TRUE(seen) << "no box showed the page's text";
        EXPECT_EQ(formats, QList<Qt::TextFormat> { Qt::PlainText });
    }
}

TEST_F(NavigationWebTest, AddTabPressOpensABlankActiveTab)
{
    auto tabsOnLayer = [&] {
        int tabs = 0;
        for (int slot = 1; slot <= 32; ++slot)
            tabs += browser->Slots.TP[slot] && browser->Slots.Tab[slot].iLayer == 1 ? 1 : 0;
        return tabs;
    };
    const int before = tabsOnLayer();
    QTest::qWait(50); // the window settles as it would before a person clicks
    QTest::mousePress(browser->TabArea.lblAddTab, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return tabsOnLayer() == before + 1; }));
    const int active = browser->TabSlots->iActivePanelNum;
    EXPECT_NE(active, 1);
    ASSERT_TRUE(browser->Slots.TP[active]);
    EXPECT_TRUE(browser->Slots.TP[active]->TitleLabel->Caption().trimmed().isEmpty());
    EXPECT_TRUE(browser->ControlPanel.editAddress->text().isEmpty());
}

// Opening an address in the active tab hands the caller's site-icon cache flag to that tab (a
// favourite button passes TRUE, most callers FALSE); the tab gives it to its site-icon fetch when
// the page completes and clears it.
TEST_F(NavigationWebTest, OpeningAnAddressSetsTheTabsSiteIconCacheFlag)
{
    serveNamedPages({ "one", "two" });
    for (const bool cache : { true, false }) {
        SCOPED_TRACE(cache);
        tp->Tab().bIconThreadFlag = !cache;
        const QString address = url(cache ? QStringLiteral("/one") : QStringLiteral("/two"));
        browser->Navigation->NavToURLInCurrentORNextAvailTabifTRUE(false, address, 3, false, QString(), cache);
        EXPECT_EQ(tp->Tab().bIconThreadFlag, cache);
        ASSERT_TRUE(shows(address, cache ? QStringLiteral("  Page One ") : QStringLiteral("  Page Two ")));
        EXPECT_FALSE(tp->Tab().bIconThreadFlag);
    }
}

// The page the active tab has just reached sets how often the window reacts to mouse moves over
// the page; a page reached in a background tab leaves that alone.
TEST_F(NavigationWebTest, ActiveTabsNewPageSetsThePageMouseMoveInterval)
{
    serveNamedPages({ "one", "mail" });
    // The loopback server's /mail pages count as a webmail site (the slowest reactions).
    browser->State.slistWebmailHosts = { server.host() + QStringLiteral("/mail") };
    ASSERT_TRUE(load(QStringLiteral("/one"), QStringLiteral("  Page One ")));
    const int background = openTab(QStringLiteral("/one"));
    ASSERT_NE(background, 0);
    browser->TabSlots->MakeTabActiveTabAndSetiActivePageNDX(1, 1, false);
    TEmbeddedWB *other = browser->TabSlots->Slot[background].EWB;
    struct Case
    {
        const char *what;
        TEmbeddedWB *in;
        const char *path;
        int intervalMs;
    };
    const Case cases[] = {
        { "a webmail page in the active tab", wb, "/mail", 1000 },
        { "a plain page in the active tab", wb, "/one", 50 },
        { "a webmail page in a background tab", other, "/mail", 50 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString address = url(QLatin1String(c.path));
        ASSERT_TRUE(browser->Navigation->Go(c.in, address));
        ASSERT_TRUE(waitFor([&] { return c.in->LocationURL() == address && c.in->ReadyState() == READYSTATE_COMPLETE; }));
        EXPECT_EQ(browser->Navigation->iPageMouseMoveIntervalMs, c.intervalMs);
    }
}

// A background tab shows the navigate-warning picture from the start of its navigation until
// the highlight rounds after its page completed put its inactive-tab picture back; the active tab
// never shows it.
TEST_F(NavigationWebTest, BackgroundTabShowsTheNavigateWarningWhileItLoads)
{
    serveNamedPages({ "one", "two" });
    server.route("/slow", [](const TestHttpServer::Request &) {
        TestHttpServer::Response r;
        r.body = "<html><head><title>Slow</title></head><body>slow</body></html>";
        r.delayMs = 1500;
        return r;
    });
    ASSERT_TRUE(load(QStringLiteral("/one"), QStringLiteral("  Page One ")));
    const int background = openTab(QStringLiteral("/one"));
    ASSERT_NE(background, 0);
    browser->TabSlots->MakeTabActiveTabAndSetiActivePageNDX(1, 1, false);
    TTabPanel *bgTab = browser->Slots.TP[background];
    TEmbeddedWB *bgWB = browser->TabSlots->Slot[background].EWB;
    ASSERT_EQ(bgTab->ButtonImage->pictureName(), QStringLiteral("imageInactiveTab"));

    ASSERT_TRUE(browser->Navigation->Go(bgWB, url(QStringLiteral("/slow"))));
    EXPECT_TRUE(waitFor([&] { return bgTab->ButtonImage->pictureName() == QLatin1String("imageNavigateWarning"); }))
        << qPrintable(bgTab->ButtonImage->pictureName());
    ASSERT_TRUE(waitFor([&] {
        return bgWB->LocationURL() == url(QStringLiteral("/slow")) && bgWB->ReadyState() == READYSTATE_COMPLETE;
    }));
    EXPECT_TRUE(waitFor([&] { return bgTab->ButtonImage->pictureName() == QLatin1String("imageInactiveTab"); }))
        << "the inactive-tab picture did not come back";

    // The active tab keeps its face while it loads.
    ASSERT_TRUE(browser->Navigation->Go(wb, url(QStringLiteral("/two"))));
    ASSERT_TRUE(shows(url(QStringLiteral("/two")), QStringLiteral("  Page Two ")));
    EXPECT_NE(tp->ButtonImage->pictureName(), QStringLiteral("imageNavigateWarning"));
}

// A local file shows no page events that could fill in the tab: the tab is filled in when its
// navigation starts. By the time the file's page is there (before it completes) the zone icon
// says the zone is unknown, the tab shows the generic page icon in place of the site icon of the
// page before, and the caption's hint tells a local file.
TEST_F(NavigationWebTest, ALocalFileShowsTheUnknownZoneAndTheGenericIcon)
{
    const QString grf = tree->path(QStringLiteral("data/kvgrf/"));
    sUserKvgrfDir = grf;
    sUserThbDir = grf + QStringLiteral("thb/");
    sUserSiteIcoDir = grf + QStringLiteral("siteico/");
    sUserUsedDir = grf + QStringLiteral("userico/cached/");
    for (const QString &dir : { sUserThbDir, sUserSiteIcoDir, sUserUsedDir })
        QDir().mkpath(dir);
    server.page("/one", "<html><head><title>Page One</title></head><body>one</body></html>");
    const QString one = server.url(QStringLiteral("/one")).toString();
    ASSERT_TRUE(typeAndGo(one, QStringLiteral("  Page One ")));
    ASSERT_TRUE(waitFor([&] { return tp->Tab().iIconIndex > 0; })) << "the page got no site icon";
    TImage *zone = browser->StatusBar.imageNetSecurityZoneIcon;
    const QString unknown = QStringLiteral("Current page security zone: Unknown") +
        QStringLiteral("\r\r Click to activate the VidoZidire Assistant.");
    ASSERT_NE(ControlHint(zone), unknown);

    const QString path = tree->path(QStringLiteral("docs/localpage.html"));
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>Local</title></head><body>a file</body></html>");
    file.close();
    // What the window shows once the file's page is in the view, before it has completed.
    QString zonePicture, zoneHint, captionHint;
    int iconIndex = -1;
    QObject::connect(wb, &QWebEngineView::urlChanged, wb, [&](const QUrl &u) {
        if (!u.isLocalFile())
            return;
        zonePicture = zone->pictureName();
        zoneHint = ControlHint(zone);
        captionHint = ControlHint(tp->TitleLabel);
        iconIndex = tp->Tab().iIconIndex;
    });
    browser->ControlPanel.editAddress->setFocus();
    browser->ControlPanel.editAddress->setText(path);
    QTest::keyClick(browser->ControlPanel.editAddress, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] {
        return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL().endsWith(QStringLiteral("localpage.html"));
    }));

    EXPECT_EQ(zonePicture, QStringLiteral("ilistCorvalAndSessionICONS_7"));
    EXPECT_EQ(zoneHint, unknown);
    EXPECT_EQ(iconIndex, 0);
    EXPECT_EQ(captionHint, QStringLiteral("(local or network file/folder)"));
    EXPECT_TRUE(browser->Navigation->sHRefUnderMouse.isEmpty());
}
