/*
 * Checks the path a web address takes to a security zone: typed text is normalised into a host
 * entry, entries are matched against URLs, and stored entries then decide the zone next to
 * built-in rules for local files and short host names. The first two tests call the normaliser and
 * the matcher directly and store nothing. The third fills the site lists and then moves and
 * removes an entry, so its steps depend on their order. The last reads the fixed attributes of
 * each zone number.
 */
#include "platform/zonemap.h"
#include "support/testenv.h"

using namespace ZoneMap;

// The zone test compares the whole trusted list, so it relies on the lists holding no entries when
// it starts.
class ZoneMapTest : public TempHomeTest
{
};

TEST_F(ZoneMapTest, TypedSitesBecomeHostEntriesOrAreRefused)
{
    const struct
    {
        const char *typed;
        const char *entry; // "" refused
    } cases[] = {
        { "HTTPS://WWW.Bank.com/login?x=1", "https://www.bank.com" },
        { "  example.org  ", "example.org" },
        { "*.Example.org", "*.example.org" },
        { "http://user:pw@intranet:8080/", "http://intranet" },
        { "127.0.0.1:8765", "127.0.0.1" },
        { "http://[::1]:80/", "http://[::1]" },
        { "", "" },
        { "ftp://example.org", "" },
        { "*.com", "" },
        { "bad host.com", "" },
        { "exa$mple.com", "" },
        { "my_host-1.example.org#top", "my_host-1.example.org" },
        { "-bad.example.org", "" },
        { "bad-.example.org", "" },
        { "a..example.org", "" },
        { "b\u00fccher.example", "" }, // a name the engine would have to encode first
    };
    for (const auto &c : cases) {
        QString error;
        const QString entry = NormalizeSitePattern(QString::fromUtf8(c.typed), &error);
        EXPECT_EQ(entry, QString::fromUtf8(c.entry)) << c.typed;
        // An error text must come with a refusal and only then; the string is new for each row, so
        // an earlier message cannot leak in.
        EXPECT_EQ(entry.isEmpty(), !error.isEmpty()) << c.typed;
    }
}

TEST_F(ZoneMapTest, EntriesMatchWholeHostLabelsAndTheirScheme)
{
    // An entry without a scheme covers http and https but not ftp, and ports are ignored.
    // "*.bank.com" also covers bank.com itself, yet not xbank.com, because the match must begin at
    // a label boundary.
    const struct
    {
        const char *entry;
        const char *url;
        bool matches;
    } cases[] = {
        { "bank.com", "http://bank.com/", true },          { "bank.com", "https://BANK.com:444/x", true },
        { "bank.com", "http://www.bank.com/", false },     { "bank.com", "http://bank.com.evil.net/", false },
        { "bank.com", "http://mybank.com/", false },       { "*.bank.com", "http://bank.com/", true },
        { "*.bank.com", "http://a.b.bank.com/", true },    { "*.bank.com", "http://xbank.com/", false },
        { "https://bank.com", "http://bank.com/", false }, { "https://bank.com", "https://bank.com/", true },
        { "bank.com", "ftp://bank.com/", false },          { "http://[::1]", "http://[::1]:8080/", true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(SitePatternMatches(QString::fromUtf8(c.entry), QUrl(QString::fromUtf8(c.url))), c.matches)
            << c.entry << " " << c.url;
}

TEST_F(ZoneMapTest, AddressesFallIntoTheirZones)
{
    ASSERT_TRUE(AddSite(Trusted, QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(AddSite(Trusted, QStringLiteral("*.shop.example")));
    // This host also matches the trusted wildcard above; the table expects the untrusted entry to
    // win.
    ASSERT_TRUE(AddSite(Untrusted, QStringLiteral("bad.shop.example")));
    ASSERT_TRUE(AddSite(Untrusted, QStringLiteral("https://evil.example")));
    const struct
    {
        const char *url;
        int zone; // -1: not mapped
    } cases[] = {
        { "file:///home/bob/a.html", LocalMachine },
        { "/home/bob/a.html", LocalMachine },
        { "C:\\pages\\a.html", LocalMachine },
        { "d:/pages/a.html", LocalMachine },
        { "http://localhost:8080/", Intranet },
        { "http://printer/", Intranet },
        { "http://127.0.0.1:8765/one.html", Trusted },
        { "http://127.0.0.2/", Internet },
        { "http://www.shop.example/", Trusted },
        { "http://bad.shop.example/", Untrusted },
        { "https://evil.example/", Untrusted },
        { "http://evil.example/", Internet },
        { "https://example.org/", Internet },
        { "about:blank", Internet },
        { "", -1 },
        { "http://", -1 },
    };
    for (const auto &c : cases) {
        int zone = -1;
        const bool mapped = MapUrlToZone(QString::fromUtf8(c.url), zone);
        // A failed mapping is judged by the return value alone, whatever was left in zone.
        EXPECT_EQ(mapped ? zone : -1, c.zone) << c.url;
    }
    // An entry moved to the other list leaves the first; removing it leaves neither.
    ASSERT_TRUE(AddSite(Untrusted, QStringLiteral("127.0.0.1")));
    EXPECT_EQ(Sites(Trusted), QStringList { QStringLiteral("*.shop.example") });
    EXPECT_TRUE(Sites(Untrusted).contains(QStringLiteral("127.0.0.1")));
    // No zone is passed: the entry is found in whichever list holds it, here the untrusted one.
    ASSERT_TRUE(RemoveSite(QStringLiteral("127.0.0.1")));
    int zone = -1;
    ASSERT_TRUE(MapUrlToZone(QStringLiteral("http://127.0.0.1/"), zone));
    EXPECT_EQ(zone, Internet);
    EXPECT_FALSE(AddSite(Internet, QStringLiteral("x.example")));
}

TEST_F(ZoneMapTest, EveryZoneHasItsNameAndIconPath)
{
    TZoneAttributes a;
    // The position is the zone number, so reordering these names breaks the test.
    const char *names[] = { "My Computer", "Local intranet", "Trusted sites", "Internet", "Restricted sites" };
    for (int z = 0; z <= 4; ++z) {
        ASSERT_TRUE(GetZoneAttributes(z, a));
        EXPECT_EQ(a.zone, z);
        EXPECT_EQ(a.displayName, QLatin1String(names[z]));
        EXPECT_TRUE(a.iconPath.contains(QLatin1Char('#')));
    }
    EXPECT_FALSE(GetZoneAttributes(5, a));
    EXPECT_FALSE(GetZoneAttributes(-1, a));
}
