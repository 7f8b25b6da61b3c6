// The ad blocker's whitelist as plain values: which page addresses an entry covers, what the
// two prompts accept and how abwlst.dat is written and read.
#include "protection/adwhitelist.h"
#include "protection/popuplists.h"

#include <gtest/gtest.h>

TEST(AdWhitelist, EntryMatchesAddress)
{
    struct Case
    {
        const char *entry;
        const char *url;
        bool matches;
    };
    const Case cases[] = {
        // Address prefixes: case counts, a trailing "*" is the same prefix.
        { "http://news.example.com/video*", "http://news.example.com/video/today.htm", true },
        { "http://news.example.com/video*", "http://news.example.com/video", true },
        { "http://news.example.com/video", "http://news.example.com/videos", true },
        { "HTTP://NEWS.EXAMPLE.COM/VIDEO*", "http://news.example.com/video", false },
        { "http://news.example.com/video*", "http://news.example.com/audio", false },
        { "http://a.example.com/*x*", "http://a.example.com/1x", false }, // two stars: kept literally
        { "  http://news.example.com/  ", "http://news.example.com/a", true }, // blanks trimmed
        // Domains: the host, "www.", any subdomain, http and https, with a port.
        { "example.com", "http://example.com/", true },
        { "example.com", "http://www.example.com/page", true },
        { "example.com", "https://images.search.example.com/x?y=1", true },
        { "example.com", "HTTPS://EXAMPLE.COM", true },
        { "example.com", "http://example.com:8080/a", true },
        { "Example.COM", "http://www.example.com", true },
        // ... never a longer name ending in the same letters, nor another scheme or no host.
        { "example.com", "http://badexample.com/", false },
        { "example.com", "http://example.com.evil.net/", false },
        { "example.com", "ftp://example.com/", false },
        { "example.com", "http://", false },
        { "example.com", "https:///path", false },
        { "www.example.com", "http://example.com/", false },
        { "www.example.com", "http://a.www.example.com/", true },
        { "127.0.0.1", "http://127.0.0.1:4711/one", true },
        { "", "http://example.com/", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(AdWhitelist::EntryMatches(QString::fromLatin1(c.entry), QString::fromLatin1(c.url)), c.matches)
            << c.entry << " / " << c.url;
}

TEST(AdWhitelist, ListAnswersForThePage)
{
    const QStringList list { QStringLiteral("example.com"), QStringLiteral("http://news.example.org/a*") };
    struct Case
    {
        const char *url;
        bool whitelisted;
    };
    const Case cases[] = {
        { "http://www.example.com/", true },
        { "http://news.example.org/abc", true },
        { "http://news.example.org/b", false },
        { "about:blank", false },
        { "about:clicks", false },
        { "file:///home/u/Corvalon/abouts/clicks.htm", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(AdWhitelist::IsWhitelisted(list, QString::fromLatin1(c.url)), c.whitelisted) << c.url;
    // The start pages stay unwhitelisted even with an entry that would cover them.
    EXPECT_FALSE(AdWhitelist::IsWhitelisted({ QStringLiteral("file:") }, QStringLiteral("about:blank")));
    EXPECT_FALSE(AdWhitelist::IsWhitelisted({}, QStringLiteral("http://www.example.com/")));
}

TEST(AdWhitelist, UrlPromptCheck)
{
    struct Case
    {
        const char *typed;
        const char *added; // nullptr: refused
    };
    const Case cases[] = {
        { "  http://www.example.com/folder/page.htm ", "http://www.example.com/folder/page.htm" },
        { "HTTPS://Example.com/A*", "HTTPS://Example.com/A*" }, // case kept
        { "http://a.b", nullptr }, // shorter than 12
        { "http://abcdefgh", nullptr }, // no dot
        { "www.example.com/page", nullptr }, // no scheme
        { "http:/www.example.com", nullptr }, // no "://"
        { "http://www.exa mple.com", nullptr }, // a blank
        { "", nullptr },
    };
    for (const Case &c : cases) {
        const std::optional<QString> got = AdWhitelist::AcceptUrlEntry(QString::fromLatin1(c.typed));
        ASSERT_EQ(got.has_value(), c.added != nullptr) << c.typed;
        if (got) {
            EXPECT_EQ(*got, QString::fromLatin1(c.added)) << c.typed;
        }
    }
}

TEST(AdWhitelist, DomainPromptCheck)
{
    struct Case
    {
        const char *typed;
        const char *added; // nullptr: refused
    };
    const Case cases[] = {
        { "https://*.Example.com", "example.com" },
        { "http://example.com", "example.com" },
        { "*.example.com", "example.com" },
        { ".example.com", "example.com" },
        { "  WWW.Example.com ", "www.example.com" }, // a www. host stays as typed
        { "images.example.com", "images.example.com" },
        { "example.com/", nullptr }, // a trailing slash
        { "examplecom", nullptr }, // no dot
        { "a.bc", nullptr }, // shorter than 5
        { "example.com:8080", nullptr },
        { "exa mple.com", nullptr },
        { "http://example.com/page", nullptr },
    };
    for (const Case &c : cases) {
        const std::optional<QString> got = AdWhitelist::AcceptDomainEntry(QString::fromLatin1(c.typed));
        ASSERT_EQ(got.has_value(), c.added != nullptr) << c.typed;
        if (got) {
            EXPECT_EQ(*got, QString::fromLatin1(c.added)) << c.typed;
        }
    }
}

TEST(AdWhitelist, FileRoundTrip)
{
    const QStringList entries { QStringLiteral("example.com"), QStringLiteral("http://a.example.org/x*"),
                                QStringLiteral("example.com") };
    const QByteArray bytes = PopupLists::ListFileBytes(entries);
    EXPECT_EQ(bytes, QByteArray("example.com\r\nhttp://a.example.org/x*\r\nexample.com\r\n"));
    EXPECT_EQ(PopupLists::ParseListFile(bytes), entries);
    EXPECT_EQ(PopupLists::ParseListFile("a.com\nb.com"),
              QStringList({ QStringLiteral("a.com"), QStringLiteral("b.com") }));
    EXPECT_TRUE(PopupLists::ParseListFile("").isEmpty());
    EXPECT_TRUE(PopupLists::ListFileBytes({}).isEmpty());
}
