// The ad and script-link heuristics, the harmful-domain list and the host extraction that feeds
// its look-ups.
#include "protection/adheuristics.h"
#include "protection/harmfuldomains.h"
#include "protection/protectionmodule.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(AdHeuristicsTest, TextsThatLookLikeAdsOrTrackers)
{
    struct Case
    {
        const char *text;
        // Adds the search for separated tokens such as ads_box or top_ad; without it the same text
        // can pass as ordinary.
        bool adTokens;
        // Set for a picture from the page's own site: promotion and banner words then no longer
        // count, so "summer promo" turns from true to false.
        bool sameSiteStrict;
        bool ad;
    };
    // Several texts appear twice with one flag changed, so the pair shows what that flag alone
    // decides: ads_box is an ad with the tokens on and none with them off, while /ads/banner.gif
    // is one either way. Near misses guard against a plain substring search: ad3.png counts and
    // add.png does not, counter.php counts and encounter does not.
    const Case cases[] = {
        // separated ad tokens, only when asked for
        { "show the ad here", true, false, false }, // AD alone between blanks
        { "show the ads here", true, false, true },
        { "show the ads here", false, false, false },
        { "ad_slot = 1", true, false, true },
        { "ads_box", true, false, true },
        { "ads_box", false, false, false },
        { "var slot = top_ad", true, false, true },
        { "render(\"ad_top\")", true, false, true },
        { "var s = side-ad(1)", true, false, true },
        { "loader", true, false, false },
        // ending in "...LOADS" or "...HEADS" is no separated token
        { "http://cdn.example/uploads", true, false, false },
        { "function showDownloads", true, false, false },
        // ad words, with or without the tokens
        { "/ads/banner.gif", false, false, true },
        { "/ads/banner.gif", true, false, true },
        { "http://img.example/images/ad3.png", false, false, true },
        { "http://img.example/images/add.png", false, false, false },
        { "http://x.example/img?adid=5", false, false, true },
        { "http://x.example/img%2Fadid5", false, false, true }, // escaped slash counts as "/"
        { "http://x.example/js/adserver.js", false, false, true },
        { "http://pagead2.googlesyndication.com/x.js", false, false, true },
        // campaign, partner and tracker words
        { "http://shop.example/?campaign_id=7", false, false, true },
        { "http://t.example/track.gif", false, false, true },
        { "http://x.example/affiliate/join", false, false, true },
        // counters, popups and tracking services
        { "http://stats.example.com/c.gif", false, false, true },
        { "http://www.doubleclick.net/x", false, false, true },
        { "http://x.example/popunder.html", false, false, true },
        { "http://x.example/counter.php?id=1", false, false, true },
        { "http://x.example/encounter/story.html", false, false, false },
        // promotion and banner words: not for a picture of the page's own site
        { "summer promo", false, false, true },
        { "summer promo", false, true, false },
        { "http://x.example/banner/top.jpg", false, true, false },
        // ordinary addresses and texts
        { "http://www.example.com/index.html", false, false, false },
        { "https://example.com/article/prefix-news", true, false, false },
        { "", true, false, false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(AdHeuristics::LooksLikeAdOrTracker(QString::fromUtf8(c.text), c.adTokens, c.sameSiteStrict), c.ad)
            << c.text << " tokens " << c.adTokens << " strict " << c.sameSiteStrict;
}

TEST(AdHeuristicsTest, LooseScriptLinkTest)
{
    struct Case
    {
        const char *url;
        bool script;
    };
    const Case cases[] = {
        { "", false },
        { "   ", false },
        { "javascript:void(0)", true },
        { "openWin('x')", true },
        { "doIt();", true },
        { "#", true },
        { "page.html#a#", false },
        { "https://a.example/go(\"x\")", true },
        { "http://a.example/x?popup=1", true },
        { "http://a.example/page#", true },
        { "http://a.example/page#top", false },
        { "http://a.example/", false }, // empty path
        { "http://a.example", false },
        // the host is never looked at
        { "http://javascript.example/", false },
        { "http://javascript.example", false },
        { "http://javascript.example/index.html", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(AdHeuristics::MightBeScriptLink(QString::fromUtf8(c.url)), c.script) << c.url;
}

TEST(AdHeuristicsTest, StrictScriptLinkTest)
{
    struct Case
    {
        const char *url;
        const char *current;
        bool extensions;
        bool script;
    };
    // For an address that ends in a bare #, the rest is compared with the current page, and a
    // slash at the end of either side is ignored: page# matches page/ and page/# matches page. On
    // a different page the same page# is an ordinary link, where the loose test above says script
    // link. The javascript scheme is matched in any case, as JavaScript:void(0) shows.
    const Case cases[] = {
        { "", "", true, false },
        { "javascript:void(0)", "", false, true },
        { "JavaScript:void(0)", "http://a.example/", false, true },
        { "doIt();", "http://a.example/", false, true },
        // a quoted "#" in a call: a script link only without a current page
        { "javascript:go('#')", "", false, true },
        { "javascript:go('#')", "http://a.example/", false, false },
        { "javascript:x()#a", "http://a.example/", false, false },
        // the current page followed by a bare "#"
        { "http://a.example/page#", "http://a.example/page", false, true },
        { "http://a.example/page#", "http://a.example/page/", false, true },
        { "http://a.example/page/#", "http://a.example/page", false, true },
        { "http://a.example/page#", "http://a.example/other", false, false },
        { "#", "http://a.example/", false, true },
        { "http://a.example/page#top", "", false, false }, // a named anchor
        { "http://a.example/page#top", "http://a.example/page", false, false },
        // script files only when asked for
        { "http://a.example/lib.js", "", true, true },
        { "http://a.example/lib.js", "", false, false },
        { "http://a.example/menu.jhtml", "http://a.example/", true, true },
        { "http://a.example/page.html", "", true, false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(AdHeuristics::AlmostCertainlyScriptLink(QString::fromUtf8(c.url), QString::fromUtf8(c.current),
                                                          c.extensions),
                  c.script)
            << c.url << " on " << c.current << " ext " << c.extensions;
}

TEST(AdHeuristicsTest, TheModuleAsksTheHeuristics)
{
    EXPECT_TRUE(TProtectionModule::ExamineStringHeuristicsForAdVerbiage(QStringLiteral("/ads/x.gif"), false, false));
    EXPECT_FALSE(TProtectionModule::URLMightBeAJavascriptLinkFunc(QStringLiteral("http://javascript.example/")));
    EXPECT_TRUE(TProtectionModule::URLMightBeAJavascriptLinkFunc(QStringLiteral("http://a.example/x#")));
    // Ends in a bare # but names another page than the current one, so the strict test says no;
    // the loose one just above says yes to an address of the same shape.
    EXPECT_FALSE(TProtectionModule::URLIsAlmostCertainlyAJavascriptLinkFunc(
        QStringLiteral("http://a.example/p#"), QStringLiteral("http://a.example/q"), false));
}

// Replaces the old content and reports a failed open or a short write as false. The file closes
// when f goes out of scope, so the bytes are written out before the caller asks for a look-up.
bool writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(text) == text.size();
}

TEST(HarmfulDomainsTest, EveryLineOfTheListInAnyCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("thedoe.dat"));
    ASSERT_TRUE(writeFile(path,
                          "FIRST.EXAMPLE\r\nSecond.Example\r\n  spaced.example  \r\n\r\n"
                          "ADVERTISER LIST TITLE\r\nlast.example"));
    struct Case
    {
        const char *domain;
        bool listed;
    };
    // A name matches a whole entry: neither the ending "example" nor the subdomain
    // sub.first.example is found through FIRST.EXAMPLE. Case and outer blanks are ignored on both
    // sides, in the file and in the question. The title line is present in the file and still not
    // listed.
    const Case cases[] = {
        { "FIRST.EXAMPLE", true }, // the first line counts
        { "first.example", true },
        { "SECOND.EXAMPLE", true }, // a line in mixed case
        { "Spaced.Example", true },
        { " spaced.example ", true },
        { "last.example", true }, // the last line without a line break
        { "", false }, // a blank line names no domain
        { "ADVERTISER LIST TITLE", false },
        { "example", false },
        { "sub.first.example", false },
        { "other.example", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(HarmfulDomains::IsListed(path, QString::fromUtf8(c.domain)), c.listed) << c.domain;
}

TEST(HarmfulDomainsTest, TheListIsReadAgainWhenTheFileChanges)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("thedoe.dat"));
    EXPECT_FALSE(HarmfulDomains::IsListed(path, QStringLiteral("a.example"))); // no file: an empty list

    ASSERT_TRUE(writeFile(path, "A.EXAMPLE\r\n"));
    EXPECT_TRUE(HarmfulDomains::IsListed(path, QStringLiteral("a.example")));

    // Same size, a later modification time: the new text is read.
    ASSERT_TRUE(writeFile(path, "B.EXAMPLE\r\n"));
    {
        QFile f(path);
        // setFileTime needs an open file. ReadWrite keeps the content, whereas WriteOnly alone
        // would truncate it.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Both texts are 11 bytes, and two writes in quick succession can carry the same time
        // stamp, so the time is moved 3600 seconds ahead to make the change visible.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(3600), QFileDevice::FileModificationTime));
    }
    EXPECT_FALSE(HarmfulDomains::IsListed(path, QStringLiteral("a.example")));
    EXPECT_TRUE(HarmfulDomains::IsListed(path, QStringLiteral("b.example")));

    // After the removal the list has to count as empty again; entries remembered from the last
    // read must not stay in force.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(HarmfulDomains::IsListed(path, QStringLiteral("b.example")));
}

TEST(HarmfulDomainsTest, TheInstalledListNamesNoDomainByItsTitle)
{
    // The macro is joined to the literal at compile time, so the test reads the list in the source
    // tree and not a temporary one.
    QFile f(QStringLiteral(CORVALON_SOURCE_DIR "/data/kvdat/thedoe.dat"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The result is a set of names, and a blank inside one would mean that a title line had been
    // taken for a domain.
    const QSet<QString> domains = HarmfulDomains::ParseList(f.readAll());
    for (const QString &d : domains)
        EXPECT_FALSE(d.contains(QLatin1Char(' '))) << d.toStdString();
}

TEST(HarmfulDomainsTest, HostsOfTheAddressesInAText)
{
    struct Case
    {
        const char *text;
        // An upper limit on the hosts returned; 0 means no limit. The first two rows show it with
        // one text: 1 gives evil.example, 0 gives good.example too.
        int max;
        bool baseOnly;
        QStringList hosts;
    };
    const Case cases[] = {
        // the earliest address first, whatever its scheme
        { "https://evil.example/?u=http://good.example/", 1, false, { QStringLiteral("evil.example") } },
        { "https://evil.example/?u=http://good.example/",
          0,
          false,
          { QStringLiteral("evil.example"), QStringLiteral("good.example") } },
        // a host at the very end of the text
        { "go to http://end.example", 0, false, { QStringLiteral("end.example") } },
        // an escaped address inside a query
        { "http://r.example/?to=http%3A%2F%2Fhidden.example%2Fp",
          0,
          false,
          { QStringLiteral("r.example"), QStringLiteral("hidden.example") } },
        // a port is no part of the host; a host without a dot is none
        { "http://a.example:8080/x", 0, false, { QStringLiteral("a.example") } },
        { "http://intranet/x", 0, false, {} },
        // the site of a host is its registrable domain
        { "http://news.bbc.co.uk/x", 0, true, { QStringLiteral("bbc.co.uk") } },
        { "http://www.a.b.example.org/", 0, true, { QStringLiteral("example.org") } },
        { "http://www.a.b.example.org/", 0, false, { QStringLiteral("a.b.example.org") } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(TProtectionModule::ExtractAndReturnNDomainsFromString(QString::fromUtf8(c.text), c.max, c.baseOnly),
                  c.hosts)
            << c.text;
}

TEST(HarmfulDomainsTest, RegistrableDomains)
{
    struct Case
    {
        const char *host;
        const char *domain;
    };
    // Under co.uk three labels are kept, under org two. A host that is already a registrable
    // domain comes back unchanged, and so does intranet, which has no dot; the extraction above
    // drops such a host instead.
    const Case cases[] = {
        { "news.bbc.co.uk", "bbc.co.uk" }, { "bbc.co.uk", "bbc.co.uk" }, { "a.b.example.org", "example.org" },
        { "example.org", "example.org" },  { "intranet", "intranet" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(HarmfulDomains::RegistrableDomainOfHost(QString::fromUtf8(c.host)), QString::fromUtf8(c.domain))
            << c.host;
}

TEST(HarmfulDomainsTest, SameSiteByRegistrableDomain)
{
    struct Case
    {
        const char *a;
        const char *b;
        bool same;
    };
    // Scheme, path, case and subdomain play no part. Comparing the last two labels would turn
    // a.co.uk and b.co.uk both into co.uk and so into one site; the registrable domain keeps them
    // apart. An empty address and about:blank, neither of which names a host, count as the same
    // site.
    const Case cases[] = {
        { "http://www.example.com/a", "https://shop.Example.com/b", true },
        { "http://a.example.co.uk/", "http://b.example.co.uk/x", true },
        { "http://a.co.uk/", "http://b.co.uk/", false }, // two owners under one public ending
        { "http://a.example.com/", "http://a.example.org/", false },
        { "", "about:blank", true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(HarmfulDomains::SameSite(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same)
            << c.a << " / " << c.b;
}

} // namespace
