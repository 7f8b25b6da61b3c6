/*
 * Checks the PageParse functions as plain calculations on strings and numbers, without a window or
 * an engine. Page text and its address go in on one side; feed links, base addresses, a feed
 * verdict and the wording of the subscribe prompt come out on the other. The zoom, text size and
 * ad tests work the same way: whatever a step depends on, such as the current percentage or the
 * earlier feed state, is passed in as an argument. Many cases sit in tables whose loops use
 * EXPECT, so one failing row does not hide the rows after it.
 */
#include "foundation/urlhelpers.h"
#include "navigation/pageparse.h"

#include <gtest/gtest.h>

using namespace PageParse;

namespace {

// Flattens the list to "title -> address" pieces joined by "|", so one comparison covers the
// count, the order and both fields. An empty list gives an empty string.
QString feedLines(const QList<TFeedLink> &links)
{
    QStringList out;
    for (const TFeedLink &l : links)
        out << l.title + QStringLiteral(" -> ") + l.href;
    return out.join(QLatin1Char('|'));
}

// Wraps the tags under test in a minimal page, so that they really stand inside a closed head.
QString head(const char *inside)
{
    return QStringLiteral("<html><head>") + QString::fromUtf8(inside) + QStringLiteral("</head><body>x</body></html>");
}

} // namespace

TEST(PageParseFeeds, FeedLinksOfThePageHead)
{
    struct Row
    {
        const char *name;
        const char *inside;
        // The address that relative links are resolved against; ExtractFeedLinks gets it from its
        // caller and does not look for a base tag in these rows.
        const char *base;
        // In the form feedLines builds; an empty string means that no link may be kept.
        const char *expected;
    };
    // The rows also vary the spelling: the type matches in any case, and attribute values such as
    // rel=alternate may stand without quotes.
    const Row rows[] = {
        { "two root-relative feeds in page order", //
          "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"News\" href=\"/news.xml\">"
          "<link rel=\"alternate\" type=\"APPLICATION/RSS+XML\" title=\"Blog\" href=\"/blog/feed.xml\">",
          "http://h.test/index.html", "News -> http://h.test/news.xml|Blog -> http://h.test/blog/feed.xml" },
        { "an https page keeps its scheme", //
          "<link rel=alternate type=\"application/rss+xml\" title=\"S\" href=\"/s.xml\">", "https://h.test/a/b.html",
          "S -> https://h.test/s.xml" },
        { "a document-relative address resolves in the page's folder", //
          "<link rel=alternate type=\"application/rss+xml\" title=\"D\" href=\"feed.xml\">",
          "http://h.test/blog/post.html", "D -> http://h.test/blog/feed.xml" },
        { "two ../ from a page at the root stay at the root", //
          "<link rel=alternate type=\"application/rss+xml\" title=\"U\" href=\"../../up/f.rss\">",
          "http://h.test/page.html", "U -> http://h.test/up/f.rss" },
        { "an empty title", //
          "<link rel=alternate type=\"application/rss+xml\" title=\"\" href=\"/e.xml\">", "http://h.test/",
          "RSS Newsfeed -> http://h.test/e.xml" },
        { "no title attribute does not take the page's title", //
          "<link rel=alternate type=\"application/rss+xml\" href=\"/n.xml\"><title>Page</title>", "http://h.test/",
          "RSS Newsfeed -> http://h.test/n.xml" },
        { "a title spanning lines keeps its first line", //
          "<link rel=alternate type=\"application/rss+xml\" title=\"First\r\nSecond\" href=\"/l.xml\">",
          "http://h.test/", "First -> http://h.test/l.xml" },
        { "an absolute address of another host", //
          "<link rel=alternate type=\"application/rss+xml\" title=\"A\" href=\"http://other.test/x.xml\">",
          "https://h.test/", "A -> http://other.test/x.xml" },
        { "an address without an extension ends at its quote", //
          "<link rel=alternate type=\"application/rss+xml\" title=\"Q\" href=\"/feed?format=rss\">", "http://h.test/",
          "Q -> http://h.test/feed?format=rss" },
        { "other link tags before the feed are passed", //
          "<link rel=stylesheet href=\"/s.css\"><link rel=icon href=\"/i.ico\">"
          "<link rel=alternate type=\"application/rss+xml\" title=\"P\" href=\"/p.xml\">",
          "http://h.test/", "P -> http://h.test/p.xml" },
        { "a script feed address is not kept", //
          "<link rel=alternate type=\"application/rss+xml\" title=\"J\" href=\"javascript:alert(1)\">",
          "http://h.test/", "" },
        { "no feed link", "<link rel=stylesheet href=\"/s.css\">", "http://h.test/", "" },
    };
    for (const Row &r : rows)
        EXPECT_EQ(feedLines(ExtractFeedLinks(head(r.inside), QString::fromUtf8(r.base))), QString::fromUtf8(r.expected))
            << r.name;
}

TEST(PageParseFeeds, FeedListLineHoldsTitleBlanksAndAddress)
{
    // The title and the address share one string with 100 blanks between them, the same form the
    // browser test expects in a tab's feed list.
    EXPECT_EQ(FeedListLine({ QStringLiteral("T"), QStringLiteral("http://h/f.xml") }),
              QStringLiteral("T") + QString(100, QLatin1Char(' ')) + QStringLiteral("http://h/f.xml"));
}

TEST(PageParseFeeds, BaseAddresses)
{
    struct Row
    {
        const char *inside;
        const char *page;
        // What links resolve against: the page's own address with its file name, or the base tag's
        // address once that is made absolute.
        const char *documentBase;
        // The folder form, cut after the last slash of the path. For "/a/b/c?q=x/y" that is
        // "/a/b/", because the slash in the query does not count. A bare host gains a slash, and
        // the file address stays whole.
        const char *kept;
    };
    const Row rows[] = {
        { "", "http://h.test/dir/file.html", "http://h.test/dir/file.html", "http://h.test/dir/" },
        { "", "http://h.test", "http://h.test", "http://h.test/" },
        { "", "https://www.h.test:8443/a/b/c?q=x/y", "https://www.h.test:8443/a/b/c?q=x/y",
          "https://www.h.test:8443/a/b/" },
        { "<base href=\"http://cdn.test/root/\">", "https://h.test/x.html", "http://cdn.test/root/",
          "http://cdn.test/root/" },
        { "<BASE HREF=\"/sub/\">", "https://h.test/x/y.html", "https://h.test/sub/", "https://h.test/sub/" },
        { "", "file:///tmp/a.html", "file:///tmp/a.html", "file:///tmp/a.html" },
    };
    for (const Row &r : rows) {
        EXPECT_EQ(DocumentBaseAddress(head(r.inside), QString::fromUtf8(r.page)), QString::fromUtf8(r.documentBase))
            << r.page;
        EXPECT_EQ(PageBaseAddress(head(r.inside), QString::fromUtf8(r.page)), QString::fromUtf8(r.kept)) << r.page;
    }
    // A feed link resolves against the page's base tag.
    const QString withBase = head("<base href=\"https://cdn.test/b/\">"
                                  "<link rel=alternate type=\"application/rss+xml\" title=\"B\" href=\"f.xml\">");
    // The two functions work as a chain here: the base found first is handed to the link search,
    // so the feed lands on the base tag's host and scheme, not on the page's.
    EXPECT_EQ(feedLines(ExtractFeedLinks(withBase, DocumentBaseAddress(withBase, QStringLiteral("http://h.test/")))),
              QStringLiteral("B -> https://cdn.test/b/f.xml"));
}

TEST(PageParseFeeds, XmlPagesAndFeedStates)
{
    struct Row
    {
        const char *name;
        const char *url;
        QString body;
        // The feed state before this parse; JudgeFeedState takes it along with the page text.
        int before;
        bool isXML;
        bool isRSS;
        int state;
        // Whether the page should still be searched for feed links. In these rows that is so
        // exactly where the page is not XML.
        bool readLinks;
    };
    const QString rss = QStringLiteral("<?xml version=\"1.0\"?><rss><channel><title> My Feed </title></channel></rss>");
    // The NUL is added as a QChar because QString keeps it as an ordinary character, so the text
    // goes on after it.
    const QString nul = QStringLiteral("<?xml version=\"1.0\"?>") + QChar(0) + QStringLiteral("<data/>");
    const Row rows[] = {
        { "an RSS file", "http://h/feed", rss, 0, true, true, 2, false },
        { "a feed already waiting for its prompt stays", "http://h/page.html", QStringLiteral("<html>"), 2, false,
          false, 1, true },
        { "an .xml address with items", "http://h/a.xml", QStringLiteral("<rdf><rss/><item>x</item></rdf>"), 0, true,
          true, 2, false },
        { "an .xml address without feed words", "http://h/a.xml", QStringLiteral("<data>x</data>"), 0, true, false, 1,
          false },
        { "an XML file with a NUL near its start", "http://h/a.xml", nul, 0, true, false, 2, false },
        { "an HTML page", "http://h/index.html", QStringLiteral("<html><head></head><body>x</body></html>"), 0, false,
          false, 1, true },
    };
    for (const Row &r : rows) {
        const TPageText page = ReadPageText(QString::fromUtf8(r.url), r.body, true, r.body, QString());
        EXPECT_EQ(page.isXML, r.isXML) << r.name;
        // isRSS and the state answer different questions: the XML file with the NUL ends in state
        // 2 although it is not RSS, while the XML file without feed words ends in state 1.
        const TFeedVerdict v = JudgeFeedState(r.before, page);
        EXPECT_EQ(v.isRSS, r.isRSS) << r.name;
        EXPECT_EQ(v.feedState, r.state) << r.name;
        EXPECT_EQ(v.readLinks, r.readLinks) << r.name;
    }
    // The channel title loses the blanks around it.
    EXPECT_EQ(ReadPageText(QStringLiteral("http://h/feed"), rss, true, rss, QString()).rssTitle,
              QStringLiteral("My Feed"));
}

TEST(PageParseFeeds, PageTextIsCutToItsHead)
{
    const QString page = head("<title>t</title>") + QString(20000, QLatin1Char('x'));
    const TPageText t = ReadPageText(QStringLiteral("http://h/"), page, true, QStringLiteral("x"), QString());
    EXPECT_TRUE(t.text.endsWith(QStringLiteral("</head>")));
    // headText is cut by length alone, so it runs on past the closing head tag where text ends.
    EXPECT_EQ(t.headText.size(), 8000);
    // Without a head: a short text up to 3000 characters, a long one to half, at most 8000.
    EXPECT_EQ(ReadPageText(QStringLiteral("http://h/"), QString(5000, QLatin1Char('y')), true, {}, {}).text.size(),
              3000);
    // Half of 7000 is 3500. Half of 5000 would be only 2500, which is why the text before this one
    // keeps 3000 characters instead.
    EXPECT_EQ(ReadPageText(QStringLiteral("http://h/"), QString(7000, QLatin1Char('y')), true, {}, {}).text.size(),
              3500);
    EXPECT_EQ(ReadPageText(QStringLiteral("http://h/"), QString(30000, QLatin1Char('y')), true, {}, {}).text.size(),
              6000);
}

TEST(PageParsePrompt, NameTitleAndText)
{
    // The calls go down the order of preference: the feed's own title, then the trimmed caption,
    // then the kept name with the domain, and last the domain with "newsfeed". The captions "(web
    // page)" and "Loading..." are placeholders and never become the name.
    const QString domain = QStringLiteral("h.test");
    EXPECT_EQ(SubscribePromptName(QStringLiteral("Feed"), QStringLiteral("  Caption"), {}, domain),
              QStringLiteral("Feed"));
    EXPECT_EQ(SubscribePromptName({}, QStringLiteral("  Caption "), {}, domain), QStringLiteral("Caption"));
    EXPECT_EQ(SubscribePromptName({}, QStringLiteral("(web page)"), QStringLiteral("Kept"), domain),
              QStringLiteral("Kept (h.test)"));
    EXPECT_EQ(SubscribePromptName({}, QStringLiteral("  Loading..."), {}, domain), QStringLiteral("h.test newsfeed"));
    // Percent escapes in a title are decoded for display.
    EXPECT_EQ(SubscribePromptName(QStringLiteral("A%20B"), {}, {}, domain), QStringLiteral("A B"));
    // 79 letters, a blank and a "z" make 81 characters. The name is shortened, and the blank must
    // not remain in front of the dots.
    const QString long81 = QString(79, QLatin1Char('n')) + QStringLiteral(" z");
    EXPECT_EQ(SubscribePromptName(long81, {}, {}, domain), QString(79, QLatin1Char('n')) + QStringLiteral("..."));
    EXPECT_EQ(SubscribePromptTitle(true), QStringLiteral("Probable RSS Newsfeed (XML File)"));
    EXPECT_EQ(SubscribePromptTitle(false), QStringLiteral("Possible RSS Newsfeed (XML File)"));
    // The lines are separated by a carriage return alone, without a line feed.
    EXPECT_EQ(SubscribePromptText(QStringLiteral("N"), QStringLiteral("http://h/f.xml")),
              QStringLiteral("\rAdd this XML file URL to the Corval Newsfeed Reader?\r\rNewsfeed:  N\r\rNewsfeed URL:  "
                             "\rhttp://h/f.xml\r"));
}

TEST(PageParseZoom, ButtonSequences)
{
    // Feeds each result into the next step, as repeated clicks would. The doubled last value in a
    // sequence shows that the step stands still at the end of the scale.
    auto run = [](int from, int (*step)(int), int count) {
        QList<int> out;
        for (int i = 0; i < count; ++i)
            out << (from = step(from));
        return out;
    };
    // The scale ends where the engine's zoom ends: 25 and 500 %.
    EXPECT_EQ(run(100, ZoomInStepPct, 5), (QList<int> { 150, 200, 300, 500, 500 }));
    EXPECT_EQ(run(100, ZoomOutStepPct, 4), (QList<int> { 75, 50, 25, 25 }));
    // A percentage between two marks goes to the next mark in the direction of the step: 120
    // becomes 150 or 100, and 80 becomes 100 or 75.
    EXPECT_EQ(ZoomInStepPct(120), 150);
    EXPECT_EQ(ZoomOutStepPct(120), 100);
    EXPECT_EQ(ZoomInStepPct(80), 100);
    EXPECT_EQ(ZoomOutStepPct(80), 75);
    EXPECT_EQ(ZoomInStepPct(490), 500);
    // A percentage beyond the ends comes back into the range.
    EXPECT_EQ(ZoomInStepPct(5), 25);
    EXPECT_EQ(ZoomOutStepPct(995), 500);
}

TEST(PageParseZoom, TenPointCommandsAndEngineRange)
{
    EXPECT_EQ(SpinZoomInPct(485), 495);
    // Ten more would be 505, so the result is held at 500. In the same way 30 goes to 25 and not
    // to 20.
    EXPECT_EQ(SpinZoomInPct(495), 500);
    // At the limit there is no value at all, unlike ZoomInStepPct, which returns 500 again. A
    // caller has to test the result before using it.
    EXPECT_EQ(SpinZoomInPct(500), std::nullopt);
    EXPECT_EQ(SpinZoomInPct(100), 110);
    EXPECT_EQ(SpinZoomOutPct(35), 25);
    EXPECT_EQ(SpinZoomOutPct(30), 25);
    EXPECT_EQ(SpinZoomOutPct(25), std::nullopt);
    EXPECT_EQ(SpinZoomOutPct(100), 90);
    // The percentage is brought into 25 to 500 before it is divided by 100, so 10 gives 0.25 and
    // 990 gives 5.0.
    EXPECT_DOUBLE_EQ(EngineZoomFactor(10), 0.25);
    EXPECT_DOUBLE_EQ(EngineZoomFactor(150), 1.5);
    EXPECT_DOUBLE_EQ(EngineZoomFactor(990), 5.0);
}

TEST(PageParseZoom, SessionZoom)
{
    EXPECT_DOUBLE_EQ(SessionZoomFromLabel(QStringLiteral("150")), 1.5);
    // A label that is not a number counts as 100 %.
    EXPECT_DOUBLE_EQ(SessionZoomFromLabel(QStringLiteral("x")), 1.0);
    // A kept session zoom is applied whatever its size.
    EXPECT_EQ(ReappliedZoomPct(true, 1.5), 150);
    // The factor turns into a percentage first and is then limited: 0.1 is 10 %, raised to 25, and
    // 9.9 is 990 %, lowered to 500.
    EXPECT_EQ(ReappliedZoomPct(true, 0.1), 25); // as far as the engine zooms
    EXPECT_EQ(ReappliedZoomPct(true, 9.9), 500);
    // With no kept zoom the factor passed in is ignored.
    EXPECT_EQ(ReappliedZoomPct(false, 1.5), 100);
}

TEST(PageParseTextSize, StepsAndNotices)
{
    struct Row
    {
        // Levels run from 0, the smallest, to 4, the largest.
        int level;
        bool increase;
        int next;
        // Names the level reached, or says that the end was already showing when the step could
        // not move.
        const char *notice;
    };
    const Row rows[] = {
        { 2, true, 3, "'Larger'" },
        { 3, true, 4, "'Largest'" },
        { 4, true, 4, "(already showing largest text size)" },
        { 1, false, 0, "'Smallest'" },
        { 0, false, 0, "(already showing smallest text size)" },
        { 4, false, 3, "'Larger'" },
    };
    for (const Row &r : rows) {
        const TTextSizeStep s = TextSizeStep(r.level, r.increase);
        EXPECT_EQ(s.level, r.next) << r.level;
        // The expected flag is derived from the two levels, so a row cannot contradict itself.
        EXPECT_EQ(s.changed, r.next != r.level) << r.level;
        EXPECT_EQ(s.notice, QString::fromUtf8(r.notice)) << r.level;
    }
    EXPECT_EQ(TextSizeNoticeText(2), QStringLiteral("'Medium'"));
    // A level outside the scale has no name. QString treats null and empty as equal, so either
    // would pass.
    EXPECT_EQ(TextSizeNoticeText(5), QString());
}

TEST(PageParseAds, PassesOfTheParse)
{
    using NavDecisions::TAdButtonLook;
    struct Row
    {
        const char *name;
        TParseAdFacts facts;
        TAdButtonLook look;
        // The order counts, since QList compares element by element.
        QList<int> modes;
    };
    // Starts from default facts and changes only what the row names, so each row differs from the
    // first in just those fields. The parameter is auto because every lambda has a type of its
    // own.
    auto facts = [](auto change) {
        TParseAdFacts f;
        change(f);
        return f;
    };
    // With default facts all five passes run, and trust level 1 leaves only mode 4. A pending
    // deferred pass, an earlier pass, restored ads or a secure page each empties the list by
    // itself.
    const Row rows[] = {
        { "a page nobody serviced yet", facts([](TParseAdFacts &) {}), TAdButtonLook::Unchanged, { 1, 6, 2, 3, 4 } },
        { "trust level 1: pictures only",
          facts([](TParseAdFacts &f) { f.trustLevel = 1; }),
          TAdButtonLook::Unchanged,
          { 4 } },
        { "the deferred pass will come",
          facts([](TParseAdFacts &f) { f.deferredPassPending = true; }),
          TAdButtonLook::Unchanged,
          {} },
        { "a second parse of the same address",
          facts([](TParseAdFacts &f) { f.alreadyPassed = true; }),
          TAdButtonLook::Unchanged,
          {} },
        { "ads restored for the page",
          facts([](TParseAdFacts &f) { f.adsAllowedForPage = true; }),
          TAdButtonLook::Unchanged,
          {} },
        { "a secure page", facts([](TParseAdFacts &f) { f.secure = true; }), TAdButtonLook::Unchanged, {} },
        { "a whitelisted active page",
          facts([](TParseAdFacts &f) { f.whitelisted = f.activeSlot = true; }),
          TAdButtonLook::Whitelisted,
          {} },
        { "back from the whitelisted look",
          facts([](TParseAdFacts &f) {
              f.activeSlot = true;
              // Tag 1 together with the active slot asks for the change of look to AdsOff, and the
              // full list of passes runs as well. In the first row, where neither is set, the look
              // stays unchanged.
              f.adButtonTag = 1;
          }),
          TAdButtonLook::AdsOff,
          { 1, 6, 2, 3, 4 } },
    };
    for (const Row &r : rows) {
        const NavDecisions::TAdServicePlan plan = ParseAdPasses(r.facts);
        EXPECT_EQ(plan.look, r.look) << r.name;
        EXPECT_EQ(plan.modes, r.modes) << r.name;
    }
}
