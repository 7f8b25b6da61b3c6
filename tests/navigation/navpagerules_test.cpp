#include "foundation/urlhelpers.h"
#include "navigation/navpagerules.h"

#include <gtest/gtest.h>

using namespace NavDecisions;

namespace {

TIconLink iconLinkOf(const char *head)
{
    return ParseIconLink(QString::fromUtf8(head), [](const QString &u) { return ReturnDomainFromURL(u); });
}

} // namespace

TEST(NavPageText, HeadOfThePageText)
{
    EXPECT_EQ(DocumentHead(QStringLiteral("<html><head><title>t</title></head><body>x</body>")),
              QStringLiteral("<html><head><title>t</title></head>"));
    // Only the lower-case marker ends the head.
    const QString upper = QStringLiteral("<HTML><HEAD></HEAD><BODY><link rel=icon href=/a.ico>");
    EXPECT_EQ(DocumentHead(upper), upper);
    EXPECT_EQ(DocumentHead(QString()), QString());
}

TEST(NavPageText, EmptyStandInDocument)
{
    EXPECT_TRUE(IsEmptyDocumentSkeleton(QStringLiteral("<html><head></head><body></body></html>")));
    EXPECT_TRUE(IsEmptyDocumentSkeleton(QStringLiteral(" <HTML>\n<head></head> <body></body></HTML> ")));
    EXPECT_FALSE(IsEmptyDocumentSkeleton(QStringLiteral("<html><head><title>t</title></head><body></body></html>")));
    EXPECT_FALSE(IsEmptyDocumentSkeleton(QStringLiteral("<html><head></head><body>x</body></html>")));
    EXPECT_FALSE(IsEmptyDocumentSkeleton(QString()));
}

TEST(NavPageText, IconLinksOfThePageHead)
{
    struct Row
    {
        const char *head;
        bool found;
        bool absolute;
        const char *path;
    };
    const Row rows[] = {
        // Site-relative: a path on the page's own host.
        { R"(<head><link rel="shortcut icon" href="/img/site.ico"></head>)", true, false, "/img/site.ico" },
        // Relative and climbing: every leading "../" goes, "/" comes in front.
        { R"(<HEAD><LINK REL='icon' HREF='../../pics/fav.ICO'></HEAD>)", true, false, "/pics/fav.ICO" },
        { R"(<link rel="icon" href="favicon/x.ico">)", true, false, "/favicon/x.ico" },
        // Other <link> elements before the icon's are skipped.
        { R"(<link rel="stylesheet" href="/s.css"><link rel="alternate" href="/f.rss">)"
          R"(<link rel="shortcut icon" href = " /i.ico">)",
          true, false, "/i.ico" },
        // An absolute link: the host is its own, the path the part below it.
        { R"(<link rel="shortcut icon" href="http://cdn.example.net/a/b.ico">)", true, true, "/a/b.ico" },
        { R"(<link rel="icon" href="HTTPS://cdn.example.net/c.ico" type="image/x-icon">)", true, true, "/c.ico" },
        // No ".ico" anywhere: no icon link ("/favicon.ico" is used).
        { R"(<link rel="shortcut icon" href="/fav.png">)", false, false, "" },
        // No icon key, no href, no <link>: nothing.
        { R"(<link rel="stylesheet" href="/x.ico">)", false, false, "" },
        { R"(<meta name="x" content="a.ico"><link rel="icon">)", false, false, "" },
        { R"(<script>var icon = "a.ico"; var href = 1;</script>)", false, false, "" },
        // A path that runs past its attribute into other markup is not sent anywhere.
        { R"(<link rel="icon" href="/x.png"><meta name="a" content="b.ico">)", false, false, "" },
        { "<link rel=\"icon\" href=\"/a\r\nHost: evil.example/b.ico\">", false, false, "" },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.head);
        const TIconLink link = iconLinkOf(r.head);
        EXPECT_EQ(link.found, r.found);
        if (!r.found)
            continue;
        EXPECT_EQ(link.absolute, r.absolute);
        EXPECT_EQ(link.path, QString::fromUtf8(r.path));
        if (r.absolute) {
            EXPECT_FALSE(link.host.isEmpty());
            EXPECT_TRUE(link.host.toLower().contains(QStringLiteral("example.net"))) << link.host.toStdString();
        }
    }
    // An absolute link to a host without a "." keeps the host the domain look-up gives (empty):
    // the completed page then starts no fetch.
    const TIconLink dotless = iconLinkOf(R"(<link rel="shortcut icon" href="http://intranet/fav.ico">)");
    EXPECT_TRUE(dotless.found);
    EXPECT_TRUE(dotless.absolute);
    EXPECT_EQ(dotless.host, ReturnDomainFromURL(QStringLiteral("http://intranet/fav.ico")));
    EXPECT_EQ(dotless.path, QStringLiteral("/fav.ico"));
}

TEST(NavStatus, StartPageLinkTexts)
{
    const QList<TPartnerLink> &partners = StartPagePartnerLinks();
    ASSERT_EQ(partners.size(), 5);
    for (const TPartnerLink &p : partners) {
        EXPECT_TRUE(p.identifier.endsWith(QLatin1Char('.')));
        EXPECT_TRUE(p.address.startsWith(QStringLiteral("https://example.org/")));
    }
    const std::pair<QString, QString> rows[] = {
        { QStringLiteral("http://x.example/page#"), QStringLiteral("http://x.example/page     (in a background tab)") },
        { QStringLiteral("http://x.example/page"), QStringLiteral("http://x.example/page     (open here)") },
        { QStringLiteral("file:///c/open your corval home page#"),
          QStringLiteral("Your Home Page     (in a background tab)") },
        { QStringLiteral("OPEN YOUR CORVAL HOME PAGE"), QStringLiteral("Your Home Page     (open here)") },
        { QStringLiteral("http://go.example/?p=70103.#"),
          partners[2].address + QStringLiteral("     (in a background tab)") },
        { QStringLiteral("http://go.example/?p=70101.x"), partners[0].address + QStringLiteral("     (open here)") },
        { QString(), QString() },
        { QStringLiteral("Done"), QStringLiteral("Done") },
    };
    for (const auto &[text, expect] : rows)
        EXPECT_EQ(StartPageStatusText(text, partners), expect) << text.toStdString();
}

TEST(NavDocComplete, AdServiceOfATopLevelDocument)
{
    auto facts = [](bool active, int trust) {
        TAdServiceFacts f;
        f.showAds = false;
        f.address = QStringLiteral("http://news.example/");
        f.activeSlot = active;
        f.trustLevel = trust;
        f.adButtonTag = 1;
        return f;
    };
    // The active page: mode 1, the deferred pass armed, the ads-off picture.
    TAdServicePlan p = TopLevelAdService(facts(true, 3));
    EXPECT_TRUE(p.serviced);
    EXPECT_EQ(p.look, TAdButtonLook::AdsOff);
    EXPECT_EQ(p.modes, QList<int>({ 1 }));
    EXPECT_EQ(p.armTicks, 10);
    EXPECT_FALSE(p.countBackgroundCompletion);
    TAdServiceFacts yahoo = facts(true, 3);
    yahoo.address = QStringLiteral("http://www.Yahoo.example/");
    EXPECT_EQ(TopLevelAdService(yahoo).armTicks, 35);
    // Jungle-safe: no pass now, the deferred pass all the same.
    p = TopLevelAdService(facts(true, 1));
    EXPECT_TRUE(p.modes.isEmpty());
    EXPECT_EQ(p.armTicks, 10);
    // A background page: the full service at once, counted; the button is the active tab's.
    p = TopLevelAdService(facts(false, 3));
    EXPECT_EQ(p.modes, QList<int>({ 1, 6, 2, 3, 4 }));
    EXPECT_EQ(p.armTicks, -9);
    EXPECT_TRUE(p.countBackgroundCompletion);
    EXPECT_EQ(p.look, TAdButtonLook::Unchanged);
    EXPECT_EQ(TopLevelAdService(facts(false, 1)).modes, QList<int>({ 4 }));
    // Whitelisted: the whitelisted picture (when the ads-off one shows), no passes.
    TAdServiceFacts white = facts(true, 3);
    white.whitelisted = true;
    white.adButtonTag = 0;
    p = TopLevelAdService(white);
    EXPECT_EQ(p.look, TAdButtonLook::Whitelisted);
    EXPECT_TRUE(p.modes.isEmpty());
    EXPECT_EQ(p.armTicks, -9);
    // No service at all: ads shown, blank page, secure tab, ads shown this once.
    for (int variant = 0; variant < 4; ++variant) {
        TAdServiceFacts f = facts(true, 3);
        (variant == 0 ? f.showAds : variant == 2 ? f.secure : f.adsShownOneTime) = true;
        if (variant == 1) {
            f.adsShownOneTime = false;
            f.address = QStringLiteral("about:blank");
        }
        p = TopLevelAdService(f);
        EXPECT_FALSE(p.serviced) << variant;
        EXPECT_TRUE(p.modes.isEmpty());
        EXPECT_EQ(p.armTicks, -9);
    }
    // A page without a document: only the picture.
    TAdServiceFacts noDoc = facts(true, 3);
    noDoc.hasDocument = false;
    p = TopLevelAdService(noDoc);
    EXPECT_EQ(p.look, TAdButtonLook::AdsOff);
    EXPECT_EQ(p.armTicks, -9);
    EXPECT_EQ(DeferredAdPassTicks(QStringLiteral("http://a.example/"), true), 110);
    EXPECT_EQ(DeferredAdPassTicks(QStringLiteral("http://yahoo.example/"), true), 135);
}

TEST(NavDocComplete, TitleOfALocalDocument)
{
    const QString path = QStringLiteral("/home/u/notes.html");
    EXPECT_EQ(LocalDocumentTitle(QStringLiteral(" Notes "), path, true), QStringLiteral("Notes"));
    EXPECT_EQ(LocalDocumentTitle(QString(), path, true), path);
    EXPECT_EQ(LocalDocumentTitle(QStringLiteral("file:///home/u/notes.html"), path, false), path);
    EXPECT_EQ(LocalDocumentTitle(QStringLiteral(" about:clicks "), path, true), QStringLiteral("about:clicks"));
    EXPECT_EQ(LocalDocumentTitle(QStringLiteral("about:clicks"), path, false), path);
    EXPECT_EQ(LocalDocumentTitle(QStringLiteral("about:blank"), path, true), path);
}

TEST(NavBeforeNavigate, RediZevuRoutes)
{
    struct Row
    {
        int freeSlot;
        bool bypass, rediZevu, active, switching, clicked, menuScript, script;
        bool rapi, consume;
        TRediZevuAction action;
    };
    using A = TRediZevuAction;
    const Row rows[] = {
        // The active RediZevu tab with a user click: the link moves into a new tab.
        { 5, false, true, true, false, true, false, false, true, false, A::MoveToNewTab },
        // ... a script link instead: handled as a script link.
        { 5, false, true, true, false, true, false, true, true, false, A::ScriptLink },
        // No user click: it stays in the tab.
        { 5, false, true, true, false, false, false, false, true, false, A::Continue },
        // No free slot, or the program's own command: stays, and the bypass is used up.
        { 0, false, true, true, false, true, false, false, false, true, A::Continue },
        { 5, true, true, true, false, true, false, false, false, true, A::Continue },
        // While tabs switch a RediZevu navigation is cancelled.
        { 5, false, true, true, true, true, false, false, true, false, A::CancelTabSwitch },
        // A background RediZevu tab is no RediZevu route.
        { 5, false, true, false, false, true, false, false, false, false, A::Continue },
        // An ordinary tab: only a script link chosen from the menu is replayed.
        { 5, false, false, true, false, true, true, true, false, false, A::ScriptLink },
        { 5, false, false, true, false, true, true, false, false, false, A::Continue },
        { 5, false, false, true, false, true, false, true, false, false, A::Continue },
    };
    for (const Row &r : rows) {
        TRediZevuFacts f;
        f.freeSlot = r.freeSlot;
        f.bypassOnce = r.bypass;
        f.tabRediZevu = r.rediZevu;
        f.tabIsActive = r.active;
        f.tabSwitchInProgress = r.switching;
        f.userClicked = r.clicked;
        f.scriptLinkFromMenu = r.menuScript;
        f.navIsScriptLink = r.script;
        const TRediZevuRoute route = RediZevuRoute(f);
        SCOPED_TRACE(testing::Message() << "row " << (&r - rows));
        EXPECT_EQ(route.rapiNav, r.rapi);
        EXPECT_EQ(route.consumeBypass, r.consume);
        EXPECT_EQ(route.action, r.action);
    }
}

TEST(NavBeforeNavigate, PictureCaptureClickSuppressesTheLink)
{
    TPictureCaptureFacts f;
    f.pictureStoreShown = true;
    f.activeSlot = true;
    f.suppressNavChecked = true;
    f.clickToCaptureChecked = true;
    f.captureClickTicks = 60;
    EXPECT_TRUE(PictureCaptureSuppressesNavigation(f));
    for (int off = 0; off < 5; ++off) {
        TPictureCaptureFacts g = f;
        switch (off) {
        case 0:
            g.pictureStoreShown = false;
            break;
        case 1:
            g.activeSlot = false;
            break;
        case 2:
            g.suppressNavChecked = false;
            break;
        case 3:
            g.clickToCaptureChecked = false;
            break;
        default:
            g.captureClickTicks = 0;
            break;
        }
        EXPECT_FALSE(PictureCaptureSuppressesNavigation(g)) << off;
    }
}

TEST(NavScriptMessages, RouteOfAPageMessage)
{
    TPageMessageFacts f;
    EXPECT_EQ(PageMessageRoute(f), TPageMessageRoute::Test);
    f.suppressed = true;
    EXPECT_EQ(PageMessageRoute(f), TPageMessageRoute::NoBox);
    f = {};
    f.minimized = true;
    EXPECT_EQ(PageMessageRoute(f), TPageMessageRoute::NoBox);
    f = {};
    f.closingOrGoingAway = true;
    EXPECT_EQ(PageMessageRoute(f), TPageMessageRoute::NoBox);
}

TEST(NavStatus, PageDialogsTellTheCleanupHelper)
{
    TModelessFacts opens;
    TModelessPlan p = EnableModelessPlan(opens);
    EXPECT_TRUE(p.clearAddressEdit);
    EXPECT_TRUE(p.setModalUp);
    EXPECT_EQ(p.helperCodes, QList<int>({ 2 })); // "d+   " + pid
    opens.startingUp = true;
    opens.modalSetByProgram = true;
    p = EnableModelessPlan(opens);
    EXPECT_FALSE(p.setModalUp);
    EXPECT_TRUE(p.helperCodes.isEmpty());

    TModelessFacts closes;
    closes.enable = true;
    p = EnableModelessPlan(closes);
    EXPECT_TRUE(p.clearModalUp);
    EXPECT_EQ(p.helperCodes, QList<int>({ 3, 1 })); // "d-   " then the heartbeat "d1   "
    EXPECT_TRUE(p.heartbeat);
    EXPECT_FALSE(p.clearAddressEdit);
    closes.modalSetByProgram = true;
    p = EnableModelessPlan(closes);
    EXPECT_FALSE(p.clearModalUp);
    EXPECT_TRUE(p.helperCodes.isEmpty());
    closes.contextMenuBuilding = true;
    EXPECT_TRUE(EnableModelessPlan(closes).stop);
}

TEST(NavDocComplete, CapturedTabComesToTheFront)
{
    TCapturedFrontFacts f;
    f.optionOn = true;
    f.captured = true;
    f.capturedRecentClick = true;
    EXPECT_TRUE(CapturedTabToFront(f));
    // Each of these keeps it where it is.
    for (int off = 0; off < 10; ++off) {
        TCapturedFrontFacts g = f;
        switch (off) {
        case 0:
            g.optionOn = false;
            break;
        case 1:
            g.captured = false;
            break;
        case 2:
            g.capturedRecentClick = false;
            break;
        case 3:
            g.capturedTabVisited = true;
            break;
        case 4:
            g.isActiveTab = true;
            break;
        case 5:
            g.activeTabSecure = true;
            break;
        case 6:
            g.leftButtonUp = false;
            break;
        case 7:
            g.minimized = true;
            break;
        case 8:
            g.applicationActive = false;
            break;
        default:
            g.onActiveLayer = false;
            break;
        }
        EXPECT_FALSE(CapturedTabToFront(g)) << off;
    }
}
