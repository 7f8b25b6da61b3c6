/*
 * Checks how addresses are decoded, split and named, using tables of inputs with their expected
 * results. Related helpers run over the same row, so a row shows where they agree and where they
 * differ: one decoder keeps what the other changes, one host helper keeps what the next one cuts
 * off. The host tables also contain escaped addresses, so they depend on the decoding checked
 * first. The tests share no state, and a failing row prints its input.
 */
#include "foundation/urlhelpers.h"

#include <gtest/gtest.h>

// Both decoders expand a fixed list of escapes in either letter case and leave the others as they
// stand. "%41" stays although it would be a plain "A", and "+" is not turned into a blank.
TEST(UrlHelpersTest, PercentDecodersKnowOnlyTheirListedEscapes)
{
    struct Case
    {
        const char *in;
        const char *main;
        // Differs from main in two ways: "%22" stays escaped, and blanks at both ends are cut.
        const char *display;
    };
    const Case cases[] = {
        { "%252F", "/", "/" }, // "%25" first and repeatedly
        { "a%2fb a%2Fb", "a/b a/b", "a/b a/b" },
        { "%41%5B%5d%7C%0D%E2%80%99", "%41%5B%5d%7C%0D%E2%80%99", "%41%5B%5d%7C%0D%E2%80%99" },
        { "a+b", "a+b", "a+b" },
        { "%22q%22", "\"q\"", "%22q%22" },
        { "%20x%20", " x ", "x" }, // the display copy trims after every replacement
        { "%3a%3A%7e%5F%2A", "::~_*", "::~_*" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ReplaceLonghandHexCharsWithCommonOnes(QLatin1String(c.in)), QLatin1String(c.main)) << c.in;
        EXPECT_EQ(DecodeUrlForDisplay(QLatin1String(c.in)), QLatin1String(c.display)) << c.in;
    }
}

// The order of replacement shows in these rows. "%25" is undone until none is left, and then the
// other listed escapes are looked for in the result, so an escape put together by the first step
// is still decoded.
TEST(UrlHelpersTest, PercentDecodersOnEscapesThatBuildEscapes)
{
    // Escapes next to, inside and made from other escapes, partial ones and letter case.
    struct Case
    {
        // UTF-16 text, because some rows hold letters outside ASCII that must pass through
        // unchanged.
        const char16_t *in;
        const char16_t *main;
        const char16_t *display;
    };
    // Trace of the first row: "%2525252F" becomes "%25252F", then "%252F", then "%2F", and at last
    // "/". By contrast "%252%35" stops at "%2%35", because "%35" is not a listed escape and so no
    // "%25" arises from it.
    const Case cases[] = {
        { u"%2525252F", u"/", u"/" },
        { u"%%41", u"%%41", u"%%41" },
        { u"%%2541", u"%%41", u"%%41" },
        { u"%2%35", u"%2%35", u"%2%35" },
        { u"%252%35", u"%2%35", u"%2%35" },
        { u"%25%32%30", u"%%32%30", u"%%32%30" },
        { u"%2520%2520", u"  ", u"" },
        { u"%2", u"%2", u"%2" },
        { u"%", u"%", u"%" },
        { u"%25", u"%", u"%" },
        { u"%2525", u"%", u"%" },
        { u"%252525", u"%", u"%" },
        { u"%25%25%25", u"%%%", u"%%%" },
        { u"%2525%", u"%%", u"%%" },
        { u"%25%3", u"%%3", u"%%3" },
        { u"%2%2525F", u"%2%F", u"%2%F" },
        { u"%%2F2F", u"%/2F", u"%/2F" },
        { u"%2%2F", u"%2/", u"%2/" },
        { u"%25 2F", u"% 2F", u"% 2F" },
        { u"%%%%", u"%%%%", u"%%%%" },
        { u"%2f%2F%2A%2a%3A%3a%7E%7e%5f%5F", u"//**::~~__", u"//**::~~__" },
        { u"%252e", u".", u"." },
        { u"%2F%2f%25%2f", u"//%/", u"//%/" },
        { u"%22%2522", u"\"\"", u"%22%22" },
        { u" %20a%20 ", u"  a  ", u"a" },
        { u"%20%20%20", u"   ", u"" },
        { u"%2520", u" ", u"" },
        { u"%0D%0A%C3%A9", u"%0D%0A%C3%A9", u"%0D%0A%C3%A9" },
        { u"a%2Bb+c", u"a+b+c", u"a+b+c" },
        { u"\u00E9%20\u00FC", u"\u00E9 \u00FC", u"\u00E9 \u00FC" },
        { u"%3C%2Fscript%3E", u"</script>", u"</script>" },
    };
    for (const Case &c : cases) {
        const QString in = QString::fromUtf16(c.in);
        EXPECT_EQ(ReplaceLonghandHexCharsWithCommonOnes(in), QString::fromUtf16(c.main)) << qPrintable(in);
        EXPECT_EQ(DecodeUrlForDisplay(in), QString::fromUtf16(c.display)) << qPrintable(in);
    }
}

TEST(UrlHelpersTest, HostHostWithoutWwwAndSiteDomain)
{
    struct Case
    {
        QString url;
        // Keeps the port and the letter case as written, but not a user name or password. Empty
        // when no host is accepted, as for "localhost", which has no dot, or for the ftp and file
        // schemes.
        QString host;
        QString bare;
        // The last two labels, counted without regard to public suffixes, so "news.bbc.co.uk"
        // gives "co.uk". Hosts made of digits and dots keep their last four parts:
        // "10.200.300.4000.5" gives "200.300.4000.5".
        QString site;
    };
    // 198 letters and the 12 characters of ".example.com" make 210, ten more than the helpers
    // return. The cut at 200 leaves the letters and ".e", which is two labels, so the site is the
    // same text as the host.
    const QString longHost = QString(198, QLatin1Char('a')) + QStringLiteral(".example.com");
    // In the rows with "@", what stands before it is user information, even with a colon or an
    // escaped slash in it. A backslash, "?" or "#" ends the host first, so an "@" behind one of
    // them no longer counts.
    const Case cases[] = {
        { "HTTP://WWW.Example.COM:8080/Path?q=1", "WWW.Example.COM:8080", "Example.COM", "Example.COM" },
        { "https://www.example.com/", "www.example.com", "example.com", "example.com" },
        { "http%3A%2F%2Fwww.example.com%2Fpage", "www.example.com", "example.com", "example.com" },
        { "https%3a%2f%2fwww.example.com%2fpage", "www.example.com", "example.com", "example.com" },
        { "http://localhost/x", "", "", "" },
        { "about:blank", "", "", "" },
        { "ftp://ftp.example.com/file", "", "", "" },
        { "file:///home/u/a.txt", "", "", "" },
        { " http://www.example.com/", "", "", "" }, // a blank before the scheme
        { "http://  www.example.com/", "www.example.com", "example.com", "example.com" },
        { "www.example.com/path", "www.example.com", "example.com", "example.com" },
        { "http://news.bbc.co.uk/x", "news.bbc.co.uk", "news.bbc.co.uk", "co.uk" },
        { "http://a.b.c.example.org/", "a.b.c.example.org", "a.b.c.example.org", "example.org" },
        { "http://192.168.1.20:8080/", "192.168.1.20:8080", "192.168.1.20", "192.168.1.20" },
        { "http://10.200.300.4000.5/", "10.200.300.4000.5", "10.200.300.4000.5", "200.300.4000.5" },
        { "http://1st.example.com/", "1st.example.com", "1st.example.com", "example.com" },
        { "http://" + longHost + "/", longHost.left(200), longHost.left(200), longHost.left(200) },
        // the real authority decides, whatever is written around it
        { "http://user:pw@www.example.com:81/", "www.example.com:81", "example.com", "example.com" },
        { "http://good.com@evil.com/", "evil.com", "evil.com", "evil.com" },
        { "http://good.com:x@evil.com/", "evil.com", "evil.com", "evil.com" },
        { "http://good.com%2F@evil.com/", "evil.com", "evil.com", "evil.com" },
        { "http://evil.com\\@good.com/", "evil.com", "evil.com", "evil.com" },
        { "http://evil.com?u=http://good.com/", "evil.com", "evil.com", "evil.com" },
        { "http://evil.com#@good.com", "evil.com", "evil.com", "evil.com" },
        { "http://www%2Eexample%2Ecom/", "www.example.com", "example.com", "example.com" },
        { "http://good.com%2F.evil.net/", "", "", "" }, // no host can hold a "/"
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ReturnDomainFromURL(c.url), c.host) << qPrintable(c.url);
        EXPECT_EQ(ReturnDomainWithoutWWWorPortFromURL(c.url), c.bare) << qPrintable(c.url);
        EXPECT_EQ(ReturnDomainWithoutWWWorPortFromURLorSubDoms(c.url), c.site) << qPrintable(c.url);
    }
    // The blank before the scheme is escaped here, and the host is still found, while the table's
    // row with a plain blank there gives no host.
    EXPECT_EQ(DomainOfUrl(QStringLiteral("%20http%3A%2F%2Fwww.example.com%2F")), QStringLiteral("www.example.com"));
    // One letter or one hyphen among digits is enough; digits, dots and underscores do not count.
    EXPECT_TRUE(ContainsLetterOrHyphenFunc(QStringLiteral("12-3")));
    EXPECT_TRUE(ContainsLetterOrHyphenFunc(QStringLiteral("1z")));
    EXPECT_FALSE(ContainsLetterOrHyphenFunc(QStringLiteral("1.2_3")));
}

// An entry must name one site, so the public suffix is taken with one label more: "news.bbc.co.uk"
// has the suffix "co.uk" and gives "bbc.co.uk". A host that is nothing but a suffix has no further
// label and comes back as it is.
TEST(UrlHelpersTest, AllowListSiteDomainNeverCoversAWholePublicSuffix)
{
    const struct
    {
        const char *url;
        const char *site;
    } cases[] = {
        { "http://news.bbc.co.uk/", "bbc.co.uk" }, // the plain site domain is "co.uk"
        { "http://www.shop.example.com.au/x", "example.com.au" },
        { "https://me.github.io/page", "me.github.io" },
        { "http://a.b.example.com/", "example.com" },
        { "http://www.Example.COM/", "Example.COM" },
        { "http://192.168.1.20/", "192.168.1.20" },
        { "http://co.uk/", "co.uk" },
        { "http://good.com%2F@evil.co.uk/", "evil.co.uk" },
        { "about:blank", "" },
        // A fully qualified host (one dot at its end) is the same site as without it.
        { "http://bank.com./", "bank.com" },
        { "https://www.online.bank.com.:443/x", "bank.com" },
        { "http://news.bbc.co.uk./", "bbc.co.uk" },
        { "http://192.168.1.20./", "192.168.1.20" },
        { "http://localhost./", "" },
        // Not an address: the site is still the end of what stands as the host.
        { "a.example#b.com.", "example#b.com" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReturnSiteDomainForAllowListsFromURL(QLatin1String(c.url)), QLatin1String(c.site)) << c.url;
    // The check ignores letter case and accepts suffixes of one label. "github.io" counts as well,
    // which is why "me.github.io" is a site of its own in the table.
    EXPECT_TRUE(IsPublicSuffixFunc(QStringLiteral("co.uk")));
    EXPECT_TRUE(IsPublicSuffixFunc(QStringLiteral("CO.UK")));
    EXPECT_TRUE(IsPublicSuffixFunc(QStringLiteral("com")));
    EXPECT_TRUE(IsPublicSuffixFunc(QStringLiteral("github.io")));
    EXPECT_FALSE(IsPublicSuffixFunc(QStringLiteral("example.com")));
    // An empty name is no suffix.
    EXPECT_FALSE(IsPublicSuffixFunc(QString()));
}

// The name is what follows the last slash, with its query. An address ending in a slash shows host
// and path without the scheme, and one without a path names the default page of its host. A full
// address inside the query takes the place of the outer one.
TEST(UrlHelpersTest, PageNameForTheUserChooser)
{
    const struct
    {
        const char *url;
        const char *page;
    } cases[] = {
        { "about:blank", "about:blank" },
        { "http://www.example.com", "(default page at www.example.com)" },
        { " http://www.example.com/dir/ ", "www.example.com/dir/" },
        { "http://www.example.com/dir/page.html?x=1", "page.html?x=1" },
        { "http://www.example.com/r/go?u=http://other.org", "(default page at other.org)" },
        { "http://www.example.com/r?u=https://other.org/a/b.htm", "b.htm" },
        { "/home/u/doc.html", "doc.html" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(PageNameOfUrl(QLatin1String(c.url)), QLatin1String(c.page)) << c.url;
}

// One rule for a blank address everywhere: nothing or the blank page, after trimming the
// characters of code 32 and below; the blank page must be written exactly.
TEST(UrlHelpersTest, BlankAddressIsNothingOrTheBlankPageAfterTrimming)
{
    const struct
    {
        const char *address;
        bool blank;
    } cases[] = {
        { "", true },
        { "   ", true },
        { "\t\r\n", true },
        { "\x01\x1f", true }, // control characters are trimmed too
        { "about:blank", true },
        { "  about:blank\r\n", true },
        { "about:BLANK", false }, // another letter case is another address
        { "About:blank", false },
        { "about:blank#top", false },
        { "about:blanket", false },
        { "about: blank", false },
        { "about:clicks", false },
        { "http://x.com/", false },
        { "\xc2\xa0", false }, // a no-break space is a character, not trimming
    };
    // Read as UTF-8, so that the two bytes C2 A0 become the single no-break space; as Latin-1 they
    // would be two characters.
    for (const auto &c : cases)
        EXPECT_EQ(IsBlankAddress(QString::fromUtf8(c.address)), c.blank) << c.address;
    // Compared with the text written out, so a changed spelling of the constant fails here.
    EXPECT_EQ(kAboutBlank, QStringLiteral("about:blank"));
}

// The three helpers judge an address independently, and a row may give a picture without a
// picture's extension, or the reverse.
TEST(UrlHelpersTest, ExtensionsFileNamesPicturesAndStartPageLinks)
{
    const struct
    {
        const char *url;
        // In upper case and without the dot. An address without a path gives the end of its host,
        // here "COM".
        const char *ext;
        // Keeps a query, since everything after the last slash counts; empty after a closing
        // slash.
        const char *name;
        // Looks for a picture's extension at the very end, with room for one extra character:
        // "b.jpgx" passes, while two blanks behind "b.png" already push it out of reach.
        bool picture;
    } cases[] = {
        { "http://x.com/a/photo.jpeg", "JPEG", "photo.jpeg", true },
        { "http://x.com/index.html", "HTML", "index.html", false },
        { "http://x.com/a.tar.gz", "GZ", "a.tar.gz", false },
        { "http://www.example.com", "COM", "www.example.com", false },
        { "http://x.com/p?id=1", "", "p?id=1", false },
        { "http://x.com/dir/", "", "", false },
        { "  http://x.com/b.png  ", "PNG", "b.png", false }, // the picture test looks at the untrimmed tail
        { "http://x.com/b.jpg?w=1#f", "", "b.jpg?w=1#f", false }, // a longer query hides the picture
        { "http://x.com/b.jpgx", "JPGX", "b.jpgx", true }, // one more character still counts
        { "http://x.com/icon.ICO", "ICO", "icon.ICO", true },
        { "noslash", "", "noslash", false },
        { "about:blank", "", "", false },
        { " about:blank ", "", "", false }, // a blank address has no file name
        { "   ", "", "", false },
    };
    for (const auto &c : cases) {
        const QString url = QLatin1String(c.url);
        EXPECT_EQ(ReturnTheURLExtFunc(url), QLatin1String(c.ext)) << c.url;
        EXPECT_EQ(GetFilenameFromUrl(url), QLatin1String(c.name)) << c.url;
        EXPECT_EQ(IsImageFileURLFunc(url), c.picture) << c.url;
    }
    EXPECT_EQ(ReturnTheFileExtFunc(QStringLiteral("/home/u/file.txt")), QStringLiteral("TXT"));
    // A dot in a folder's name is no extension; the last slash comes after it.
    EXPECT_EQ(ReturnTheFileExtFunc(QStringLiteral("/home/u/fol.der/")), QString());

    const QString home = QStringLiteral("http://home.example.org/");
    // Escapes are decoded and the empty fragment mark at the end is dropped.
    EXPECT_EQ(CleanLinkURLAndResolveHomePageMarker(QStringLiteral("http://x.com/a%20b#"), home),
              QStringLiteral("http://x.com/a b"));
    // The marker is given with escaped blanks and must still be recognised; the result is then the
    // home page passed in, unchanged.
    EXPECT_EQ(
        CleanLinkURLAndResolveHomePageMarker(QStringLiteral("about:clicks#Open%20your%20Corval%20home%20page"), home),
        home);
    // One "#" is taken off, not all of them.
    EXPECT_EQ(CleanLinkURLAndResolveHomePageMarker(QStringLiteral("x##"), home), QStringLiteral("x#"));
}
