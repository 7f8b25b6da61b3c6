// The mini browser window's decisions as tables over plain facts.
#include "minibrowser/browsepoprules.h"

#include <QList>

#include <gtest/gtest.h>

using namespace BrowsePopRules;

TEST(BrowsePopRulesTest, ControlsShowByWidthAtTheirThresholds)
{
    const struct
    {
        int width;
        bool zoom, showWhenReady, wordTool, trust, hidePanel, makeTab, stop, forward, back;
    } cases[] = {
        { 584, true, true, true, true, true, true, true, true, true },
        { 583, false, true, true, true, true, true, true, true, true },
        { 503, false, false, true, true, true, true, true, true, true },
        { 474, false, false, false, true, true, true, true, true, true },
        { 444, false, false, false, false, true, true, true, true, true },
        { 419, false, false, false, false, false, true, true, true, true },
        { 397, false, false, false, false, false, false, true, true, true },
        { 201, false, false, false, false, false, false, false, true, true },
        { 179, false, false, false, false, false, false, false, false, true },
        { 149, false, false, false, false, false, false, false, false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        const TButtonVisibility v = ButtonsForWidth(c.width, true, false, false);
        EXPECT_EQ(v.zoom, c.zoom);
        EXPECT_EQ(v.showWhenReady, c.showWhenReady);
        EXPECT_EQ(v.wordTool, c.wordTool);
        EXPECT_EQ(v.trust, c.trust);
        EXPECT_EQ(v.hidePanel, c.hidePanel);
        EXPECT_EQ(v.makeTab, c.makeTab);
        EXPECT_EQ(v.stop, c.stop);
        EXPECT_EQ(v.forward, c.forward);
        EXPECT_EQ(v.back, c.back);
    }
    // The tab button: never while the main window is hidden; a secure page leaves it as it is.
    EXPECT_FALSE(ButtonsForWidth(900, false, false, true).makeTab);
    EXPECT_FALSE(ButtonsForWidth(900, true, true, false).makeTab);
    EXPECT_TRUE(ButtonsForWidth(900, true, true, true).makeTab);
}

TEST(BrowsePopRulesTest, NewWindowIsCentredAndSizedByTheScreen)
{
    EXPECT_EQ(InitialGeometry(QSize(1024, 768)), QRect(17, 9, 990, 652));
    EXPECT_EQ(InitialGeometry(QSize(1280, 1024)), QRect(113, 50, 1054, 652));
    EXPECT_EQ(InitialGeometry(QSize(1062, 840)).width(), 990);
    EXPECT_EQ(InitialGeometry(QSize(1063, 841)).top(), 50);
}

TEST(BrowsePopRulesTest, TrustOfANewWindowAndTheLevelsItAnswersBy)
{
    // opener trust, opener zone -> new window
    const int cases[][3] = { { 1, 1, 1 }, { 1, 3, 3 }, { 3, 1, 3 }, { 5, 1, 3 }, { 5, 5, 3 }, { 1, 5, 3 } };
    for (const auto &c : cases)
        EXPECT_EQ(NewWindowTrustLevel(c[0], c[1]), c[2]) << c[0] << "," << c[1];
    EXPECT_EQ(PolicyLevel(1, 5), 5); // a Trusted zone wins
    EXPECT_EQ(PolicyLevel(5, 1), 1); // so does a Restricted one
    EXPECT_EQ(PolicyLevel(1, 3), 1);
    EXPECT_EQ(ScriptLevel(1, 3), 3);
    EXPECT_EQ(ZoneLevelForWindow(3, 1), 1);
    EXPECT_EQ(ZoneLevelForWindow(3, 3), 3);
    EXPECT_EQ(ZoneLevelForWindow(5, 1), 5);
}

TEST(BrowsePopRulesTest, UrlActionPolicyByLevel)
{
    constexpr qint32 ok = 0;
    constexpr qint32 deflt = static_cast<qint32>(0x800C0011);
    const struct
    {
        quint32 action;
        int level;
        bool secure, showAds;
        qint32 result;
        quint32 policy;
    } cases[] = {
        { 0x1400, 3, false, false, ok, 0 }, // scripts run when Cautious
        { 0x1400, 1, false, false, ok, 3 }, // and not when Jungle-safe
        { 0x1A01, 3, false, false, deflt, 0 }, // not in the table: the engine decides
        { 0x1A01, 1, false, false, ok, 3 },       { 0x1C00, 5, false, false, ok, 0x30000 },
        { 0x1E05, 5, false, false, ok, 0x30000 }, { 0x1400, 5, false, false, ok, 0 },
        { 0x1807, 3, true, false, ok, 0 },        { 0x1807, 3, false, false, ok, 3 },
        { 0x2101, 3, false, true, ok, 0 },        { 0x2101, 3, false, false, ok, 3 },
        { 0x2101, 3, true, false, ok, 0 },        { 0x1604, 1, false, false, ok, 1 },
        { 0x1A00, 3, false, false, ok, 0x20000 }, { 0x1A00, 1, false, false, ok, 0x10000 },
        { 0x1601, 1, false, false, ok, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.action << " level " << c.level);
        const TUrlPolicy p = PolicyFor(c.action, c.level, c.secure, c.showAds, false);
        EXPECT_EQ(p.result, c.result);
        if (c.result == ok) {
            EXPECT_EQ(p.policy, c.policy);
        }
    }
    // While the main window goes, everything is refused.
    EXPECT_EQ(PolicyFor(0x1400, 5, false, false, true).policy, 3u);
}

TEST(BrowsePopRulesTest, ClosingNeutralisesUnlessSecureAndEndsAWaitingProgramOnce)
{
    TCloseFacts f;
    f.popLevel = 2;
    TCloseDecision d = DecideClose(f);
    EXPECT_TRUE(d.neutralize);
    EXPECT_TRUE(d.blankPage);
    EXPECT_FALSE(d.resetBlockedCount);
    EXPECT_FALSE(d.endWaitingProgram);

    f.secure = true;
    d = DecideClose(f);
    EXPECT_FALSE(d.neutralize);
    EXPECT_FALSE(d.blankPage);

    f.secure = false;
    f.popLevel = 1;
    d = DecideClose(f);
    EXPECT_FALSE(d.neutralize);
    EXPECT_TRUE(d.blankPage);

    // hidden main window x caption x windows left
    const struct
    {
        bool hidden;
        const char *caption;
        int left;
        bool reset, end;
    } cases[] = {
        { true, "CVN Waiting...  (2 downloads)", 0, true, true },
        { true, "Corval", 0, true, false },
        { true, "CVN Waiting...", 1, false, false },
        { false, "CVN Waiting...", 0, false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        f.mainWindowHidden = c.hidden;
        f.mainCaption = QLatin1String(c.caption);
        f.popsLeft = c.left;
        d = DecideClose(f);
        EXPECT_EQ(d.resetBlockedCount, c.reset);
        EXPECT_EQ(d.endWaitingProgram, c.end);
    }
}

TEST(BrowsePopRulesTest, CommandTextsGiveTheirCode)
{
    const struct
    {
        const char *text;
        const char *code;
    } cases[] = {
        { "BP: Refr", "Refr" },       { "BP:   Refr  \r\n", "Refr" },
        { "BP: refr", "refr" },       { "BP:Refr", "" },
        { "xyBP: Refr", ": Refr" },   { "", "" },
        { "BP: ZmIn10p", "ZmIn10p" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommandCode(QLatin1String(c.text)), QLatin1String(c.code)) << c.text;
    // "BP: " anywhere in the text is accepted, but the code is taken from the fifth character
    // on: the sender always puts the prefix first, and "xyBP: Refr" names no code.
    EXPECT_EQ(TextSizeName(0), QStringLiteral("'Smallest'"));
    EXPECT_EQ(TextSizeName(4), QStringLiteral("'Largest'"));
    EXPECT_TRUE(TextSizeName(5).isEmpty());
}

TEST(BrowsePopRulesTest, ZoomWalksTheLadderWithinTheEnginesRange)
{
    int p = 100;
    QList<int> up;
    while (ZoomInEnabled(p)) {
        p = ZoomInStep(p);
        up << p;
    }
    EXPECT_EQ(up, (QList<int> { 150, 200, 300, 500 }));
    p = 100;
    QList<int> down;
    while (ZoomOutEnabled(p)) {
        p = ZoomOutStep(p);
        down << p;
    }
    EXPECT_EQ(down, (QList<int> { 75, 50, 25 }));
    // From between two rungs to the nearest in each direction.
    EXPECT_EQ(ZoomInStep(110), 150);
    EXPECT_EQ(ZoomOutStep(110), 100);
    EXPECT_EQ(ZoomIn10(495), 500);
    EXPECT_FALSE(ZoomInEnabled(500));
    EXPECT_EQ(ZoomOut10(30), 25);
    EXPECT_FALSE(ZoomOutEnabled(25));
}

TEST(BrowsePopRulesTest, UserInitiatedByThePlatformsFlags)
{
    const struct
    {
        quint32 flags;
        bool user, first;
    } cases[] = {
        { 0x6, true, true },   { 0x7, false, false },      { 0x8, true, false },   { 0x12, true, false },
        { 0x2, false, false }, { 0x40 | 0x6, true, true }, { 0x40, false, false },
    };
    for (const auto &c : cases) {
        const TUserInitiated u = UserInitiatedByFlags(c.flags);
        EXPECT_EQ(u.userInitiated, c.user) << c.flags;
        EXPECT_EQ(u.first, c.first) << c.flags;
    }
}

TEST(BrowsePopRulesTest, NewWindowsOfAMiniBrowserPage)
{
    const auto facts = [](int level, bool clicked) {
        TPopNewWindowFacts f;
        f.popLevel = level;
        f.clicked = clicked;
        f.linkFound = true;
        f.tag = QStringLiteral("A");
        return f;
    };
    using R = TPopNewWindow;
    const struct
    {
        int level;
        bool clicked, allowOnce;
        int list;
        bool secure;
        R result;
    } cases[] = {
        { 1, false, false, 3, false, R::Open },
        { 1, false, false, 2, false, R::BlockAndNotify }, // a block entry holds at level 1
        { 2, true, false, 3, false, R::Open },
        { 2, false, false, 3, false, R::BlockAndNotify }, // a timer's window
        { 2, false, true, 3, false, R::Open }, // one set of popups allowed
        { 2, false, false, 1, false, R::Open }, // an allow entry
        { 2, true, false, 2, false, R::BlockAndNotify },
        { 2, true, true, 2, false, R::Open }, // the allowed set beats a block entry
        { 3, true, false, 3, false, R::BlockAndNotify },
        { 3, true, true, 3, false, R::Open },
        { 3, false, false, 2, true, R::Open }, // a secure page's windows always open
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " clicked " << c.clicked << " once " << c.allowOnce
                                        << " list " << c.list << " secure " << c.secure);
        TPopNewWindowFacts f = facts(c.level, c.clicked);
        f.allowOnce = c.allowOnce;
        f.listAnswer = c.list;
        f.secure = c.secure;
        EXPECT_EQ(DecidePopNewWindow(f), c.result);
    }
    // A cross-site address that looks like an ad is blocked after a click, unless it is the
    // first window of the user's action.
    TPopNewWindowFacts ad = facts(2, true);
    ad.sameSite = false;
    ad.adLike = true;
    EXPECT_EQ(DecidePopNewWindow(ad), R::BlockAndNotify);
    ad.firstUserInitiated = true;
    EXPECT_EQ(DecidePopNewWindow(ad), R::Open);
    // A click on something that opens no windows does not count.
    TPopNewWindowFacts banned = facts(2, true);
    banned.linkFound = false;
    banned.tag = QStringLiteral("BODY");
    banned.bannedElement = true;
    EXPECT_EQ(DecidePopNewWindow(banned), R::BlockAndNotify);
    // A closing window opens nothing, unless popups are all allowed or the page is secure.
    TPopNewWindowFacts closing = facts(2, true);
    closing.closing = true;
    EXPECT_EQ(DecidePopNewWindow(closing), R::Block);
    closing.popLevel = 1;
    EXPECT_EQ(DecidePopNewWindow(closing), R::Open);
    // Jungle-safe with a link that may be a script: the user is asked.
    TPopNewWindowFacts jungle = facts(2, true);
    jungle.jungleScriptLink = true;
    EXPECT_EQ(DecidePopNewWindow(jungle), R::AskJungle);
}

TEST(BrowsePopRulesTest, SizeRequestsStayOnTheScreen)
{
    // requested browser height, frame extra, screen height, taskbar -> form, wanted, top
    const struct
    {
        int v, extra, screen, taskbar;
        int form, wanted, top;
    } cases[] = {
        { 300, 74, 1024, 40, 374, 300, 285 },
        { 2000, 74, 1024, 40, 984, 910, 0 }, // taller than the work area: all of it, at the top
        { 900, 74, 1024, 0, 974, 900, 25 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.v);
        const THeightFit fit = FitHeight(c.v, c.extra, c.screen, c.taskbar);
        EXPECT_EQ(fit.formHeight, c.form);
        EXPECT_EQ(fit.wantedWBHeight, c.wanted);
        EXPECT_EQ(fit.top, c.top);
    }
    EXPECT_EQ(ClampedEdge(-20), 0);
    EXPECT_EQ(ClampedEdge(30), 30);
    EXPECT_EQ(ClampedWidth(3000, 1280), 1280);
    EXPECT_EQ(ClampedLeft(1000, 400, 1280), 440); // past the right edge: centred
    EXPECT_EQ(ClampedLeft(100, 2000, 1280), 0);
    EXPECT_EQ(ClampedLeft(100, 400, 1280), 100);
}

TEST(BrowsePopRulesTest, BeforeNavigationTakesTheFirstRuleThatApplies)
{
    const QString page = QStringLiteral("http://www.example.org/a.html");
    using S = TNavStep;
    const struct
    {
        const char *url;
        bool topLevel, closing;
        S step;
    } cases[] = {
        // The built-in blocked host and its sub-domains, even while the window closes; a host that
        // only ends in the same letters is not it.
        { "http://crashsafari.com/", true, false, S::BlockHost },
        { "http://www.crashsafari.com/x", false, true, S::BlockHost },
        { "http://notcrashsafari.com/", true, false, S::Proceed },
        { "about:Corvalon prevented the malicious website \"crashsafari.com\" from crashing your browsing session.",
          true, false, S::Proceed },
        { "http://a.org/", true, true, S::Ignore },
        // The page's own address with an empty anchor.
        { "http://www.example.org/a.html#", true, false, S::SameAnchor },
        { "http://www.example.org/b.html#", true, false, S::Proceed },
        // Empty script links are cancelled, also when more script follows the void.
        { "javascript:void(0)", true, false, S::Cancel },
        { "JavaScript: void(null);doMore()", true, false, S::Cancel },
        { "javascript:;", true, false, S::Cancel },
        { "javascript:openIt()", true, false, S::Proceed },
        // Close links close the window; a close-video-player call is no close.
        { "javascript:window.close()", true, false, S::CloseWindow },
        { "javascript: self.close();", false, false, S::CloseWindow },
        { "javascript:closeVideoPlayer(1)", true, false, S::Proceed },
        { "javascript:window.closeAll()", true, false, S::Proceed },
        // Frames stop after these checks.
        { "http://a.org/frame.html", false, false, S::FrameDone },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        TNavInput in;
        in.url = QString::fromLatin1(c.url);
        in.location = page;
        in.topLevel = c.topLevel;
        in.closing = c.closing;
        in.openedByUserAction = true;
        EXPECT_EQ(DecideBeforeNavigate(in).step, c.step);
    }
}

TEST(BrowsePopRulesTest, BeforeNavigationFindsTheDomainFeedsAndTheFirstMoments)
{
    TNavInput in;
    in.url = QStringLiteral("http://www.News.example.org:8080/rss%20feeds/all.xml");
    in.msSinceCreate = 2999;
    TNavVerdict v = DecideBeforeNavigate(in);
    EXPECT_EQ(v.step, TNavStep::Proceed);
    EXPECT_EQ(v.address, QStringLiteral("http://www.News.example.org:8080/rss feeds/all.xml"));
    EXPECT_EQ(v.navDomain, QStringLiteral("NEWS.EXAMPLE.ORG"));
    EXPECT_EQ(v.feedState, 1);
    EXPECT_TRUE(v.feedUrl.isEmpty()); // an XML file is tested once it is there
    EXPECT_TRUE(v.askHarmfulHost); // nobody asked for this window, and it is new
    // A window the user opened, a secure page, a window older than 3 s, a frame: no test.
    for (auto change : { +[](TNavInput &i) { i.openedByUserAction = true; }, +[](TNavInput &i) { i.secure = true; },
                         +[](TNavInput &i) { i.msSinceCreate = 3000; }, +[](TNavInput &i) { i.topLevel = false; } }) {
        TNavInput other = in;
        change(other);
        EXPECT_FALSE(DecideBeforeNavigate(other).askHarmfulHost);
    }
    // Newsfeed links: the feed's own address is offered; the feed scheme needs a web address.
    const struct
    {
        const char *url, *feed;
    } feeds[] = {
        { "feed:http://a.org/news.xml", "http://a.org/news.xml" },
        { "feed://a.org/news", "" },
        { "http://reader.example/add?FEEDURL=http://b.org/f", "http://b.org/f" },
        { "http://reader.example/addfeedhttp://c.org/f", "http://c.org/f" },
        { "http://reader.example/?rssurl=http://d.org/f", "http://d.org/f" },
        { "http://e.org/news.rss", "http://e.org/news.rss" },
        { "http://e.org/news.html", "" },
    };
    for (const auto &f : feeds) {
        SCOPED_TRACE(f.url);
        TNavInput i;
        i.url = QString::fromLatin1(f.url);
        EXPECT_EQ(DecideBeforeNavigate(i).feedUrl, QString::fromLatin1(f.feed));
    }
}

TEST(BrowsePopRulesTest, ScriptErrorsStopThePagesScriptsAfterTooMany)
{
    const QString other = QStringLiteral("Uncaught TypeError: x is not a function");
    const QString required = QStringLiteral("Object required");
    const struct
    {
        int count;
        QString message;
        bool secure, closing;
        int popLevel;
        bool continueScript, marker;
    } cases[] = {
        { 1, other, false, false, 2, true, true },
        { 10, other, false, false, 2, true, true },
        { 11, other, false, false, 2, true, false }, // marked for the first ten only
        { 11, required, false, false, 2, false, false },
        { 11, required, true, false, 2, true, false }, // a secure page goes on
        { 30, required, true, false, 2, true, false },
        { 31, other, true, false, 2, false, false },
        { 2, other, false, true, 2, false, false }, // a closing window's page stops
        { 2, other, false, true, 1, true, false },
        { 2, other, true, true, 2, true, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        const TScriptErrorVerdict v = ScriptErrorVerdict(c.count, c.message, c.secure, c.closing, c.popLevel);
        EXPECT_EQ(v.continueScript, c.continueScript);
        EXPECT_EQ(v.showMarker, c.marker);
    }
    // Full screen: never for a Jungle-safe window in a low zone, never while closing.
    EXPECT_FALSE(FullScreenAllowed(false, 1, 1));
    EXPECT_TRUE(FullScreenAllowed(false, 1, 3));
    EXPECT_TRUE(FullScreenAllowed(false, 3, 1));
    EXPECT_FALSE(FullScreenAllowed(true, 5, 5));
}

TEST(BrowsePopRulesTest, CompletedPagesErrorPagesAndTheirAdPasses)
{
    const struct
    {
        const char *address, *title;
        bool error;
    } pages[] = {
        { "http://a.org/x", "Error 404 - gone", true },
        { "http://a.org/x", "Page Not Found", true },
        { "http://a.org/x", "bad gateway", true },
        { "res://ieframe.dll/x", "Anything", true },
        { "http://a.org/x", "Top 4040 tips", false },
        { "http://a.org/x", "404", false }, // the number alone, without the blanks round it
        { "http://a.org/x", "Cannot find server", false },
    };
    for (const auto &p : pages)
        EXPECT_EQ(IsErrorPage(QString::fromLatin1(p.address), QString::fromLatin1(p.title)), p.error) << p.title;
    EXPECT_EQ(FinalAdPasses(false, false, false, false, false, 3), (QList<int> { 1, 6, 2, 3, 4 }));
    EXPECT_EQ(FinalAdPasses(false, false, false, false, false, 5), (QList<int> { 1, 6, 2, 3, 4 }));
    EXPECT_EQ(FinalAdPasses(false, false, false, false, false, 1), QList<int> { 4 });
    for (int blocked = 0; blocked < 5; ++blocked) {
        bool f[5] = {};
        f[blocked] = true;
        EXPECT_TRUE(FinalAdPasses(f[0], f[1], f[2], f[3], f[4], 3).isEmpty()) << blocked;
    }
}

TEST(BrowsePopRulesTest, CompletedXmlDocumentsAreOfferedAsFeeds)
{
    const QString rss = QStringLiteral("<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Daily News</title>"
                                       "<item><title>One</title></item></channel></rss>");
    const QString plainXml = QStringLiteral("<?xml version=\"1.0\"?><config><entry>1</entry></config>");
    const QString atAddress = QStringLiteral("http://news.example.com/feed.xml");
    const struct
    {
        const char *what;
        int feedState;
        QString location, text, title;
        bool ask, rss;
        int stateAfter;
        QString name;
    } cases[] = {
        { "an RSS feed by its text, at any address", 0, QStringLiteral("http://news.example.com/feed"), rss,
          QStringLiteral("feed"), true, true, 3, QStringLiteral("Daily News") },
        { "the text's declaration in any case", 0, QStringLiteral("http://a.example.com/f"),
          QStringLiteral("  <?XML version='1.0'?><RSS><item/></RSS>"), QString(), true, true, 3,
          QStringLiteral("a.example.com newsfeed") },
        { "an XML file that is no feed", 0, atAddress, plainXml, QStringLiteral("Config"), false, false, 1, QString() },
        { "binary data near the start", 0, atAddress, QStringLiteral("<?xml version='1.0'?>") + QChar(0),
          QStringLiteral("Data"), true, false, 3, QStringLiteral("Data") },
        { "an HTML page that mentions rss", 0, QStringLiteral("http://a.example.com/page.html"),
          QStringLiteral("<html><body>&lt;rss&gt; <rss></body></html>"), QStringLiteral("Page"), false, false, 1,
          QString() },
        { "an empty document at an .xml address", 0, atAddress, QString(), QStringLiteral("Feed"), false, false, 1,
          QString() },
        { "offered once, offered again on a new completion", 3, atAddress, rss, QString(), true, true, 3,
          QStringLiteral("Daily News") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TXmlFeedVerdict v = XmlFeedOnCompletion(c.feedState, QString(), c.location, c.text, c.title);
        EXPECT_EQ(v.ask, c.ask);
        EXPECT_EQ(v.rss, c.rss);
        EXPECT_EQ(v.feedState, c.stateAfter);
        EXPECT_EQ(v.name, c.name);
        EXPECT_EQ(v.address, c.ask ? c.location : QString());
    }
    // Without a feed title or page title: the feed text the window kept, with the site.
    const QString noTitle = QStringLiteral("<?xml version='1.0'?><rss><item>x</item></rss>");
    EXPECT_EQ(XmlFeedOnCompletion(0, QStringLiteral("Kept"), atAddress, noTitle, QString()).name,
              QStringLiteral("Kept (news.example.com)"));
    // A name of 81 characters shows its first 80 and "...".
    const QString longTitle(81, QLatin1Char('n'));
    EXPECT_EQ(XmlFeedOnCompletion(0, QString(), atAddress, noTitle, longTitle).name,
              QString(80, QLatin1Char('n')) + QStringLiteral("..."));
    // The address is offered percent-decoded.
    EXPECT_EQ(
        XmlFeedOnCompletion(0, QString(), QStringLiteral("http://a.example.com/my%20feed.xml"), noTitle, QString())
            .address,
        QStringLiteral("http://a.example.com/my feed.xml"));
}

TEST(BrowsePopRulesTest, WindowGrowsToItsFirstDocumentWithinTheScreen)
{
    const QSize screen(1280, 1024);
    const QSize small(1024, 768);
    const struct
    {
        QSize document, browser;
        int usable;
        QSize screen, fit;
    } cases[] = {
        // A document that fits keeps the window.
        { QSize(400, 300), QSize(400, 300), 990, screen, QSize(400, 300) },
        // Taller: the browser shows it whole.
        { QSize(400, 700), QSize(400, 300), 990, screen, QSize(400, 700) },
        // Taller than the screen: the usable height less the panel and a margin of 50 ...
        { QSize(400, 3000), QSize(400, 300), 990, screen, QSize(400, 990 - 50 - 74) },
        // ... or 9 on a screen of 840 or less.
        { QSize(400, 3000), QSize(400, 300), 740, small, QSize(400, 740 - 9 - 74) },
        // Wider: as wide as the document, at most the screen less 8.
        { QSize(700, 300), QSize(400, 300), 990, screen, QSize(700, 300) },
        { QSize(5000, 300), QSize(400, 300), 990, screen, QSize(1272, 300) },
        // A window already taller than the screen allows is not made smaller.
        { QSize(400, 3000), QSize(400, 950), 990, screen, QSize(400, 950) },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DocumentFitSize(c.document, c.browser, 74, c.usable, c.screen), c.fit)
            << c.document.width() << "x" << c.document.height();
}

TEST(BrowsePopRulesTest, AFormPostThatFetchesAFileIsTheDownloadManagers)
{
    const QString form = QStringLiteral("Content-Type: application/x-www-form-urlencoded");
    const struct
    {
        const char *address;
        const char *post;
        QString headers;
        const char *target;
        bool toFile;
        bool nameless;
    } cases[] = {
        // A URL-encoded post to a file of the download list.
        { "http://h.example/get/report.zip", "a=1", form, "", true, false },
        { "http://h.example/pack.BZ2", "a=1", form + QStringLiteral("\r\nX-A: b"), "", true, false },
        // The four endings that download though no list names them: the last five characters
        // of an address whose part before the query names a media file.
        { "http://h.example/a.mp3?get=applet.class", "a=1", form, "", true, false },
        { "http://h.example/applet.class", "a=1", form, "", false, false },
        // No post data (a link, or a page's own form the engine tells nothing of), or only
        // blanks: the navigation goes on as any other.
        { "http://h.example/get/report.zip", "", form, "", false, false },
        { "http://h.example/get/report.zip", "  ", form, "", false, false },
        // Another encoding of the form, or a page no list names.
        { "http://h.example/get/report.zip", "a=1", QStringLiteral("Content-Type: multipart/form-data"), "", false,
          false },
        { "http://h.example/page.html", "a=1", form, "", false, false },
        { "http://h.example/download", "a=1", form, "", false, false },
        // A media file named before the query: its extension after the last dot of the end.
        { "http://h.example/clip.mp3?id=7", "a=1", form, "", false, false },
        // An executable opened in a frame without a name: the window closes after it; posted
        // URL-encoded it is the manager's too.
        { "http://h.example/setup.exe", "a=1", form, "null", true, true },
        { "http://h.example/setup.exe", "a=1", QString(), "_No__Name:12", false, true },
        { "http://h.example/setup.exe", "a=1", form, "main", false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        const TFilePostVerdict v = DecideFilePost(
            { QString::fromLatin1(c.address), QByteArray(c.post), c.headers, QString::fromLatin1(c.target) });
        EXPECT_EQ(v.formPostToFile, c.toFile);
        EXPECT_EQ(v.namelessExecutable, c.nameless);
    }
}
