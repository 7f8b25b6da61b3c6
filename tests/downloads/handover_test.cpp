// The hand-over rules as tables: which pages the exclusion list covers, which domains the
// preference page accepts, which address a single-URL hand-over downloads, which address a
// browser's download is fetched from, the file-type lists of the before-navigation handler, and
// which download a noted form post belongs to.
#include "downloads/downloadhandover.h"

#include <gtest/gtest.h>

using namespace DownloadHandOverRules;

namespace {

TEST(DownloadExclusionList, AnEntryCoversItsHostAndItsSubDomainsOnly)
{
    struct Case
    {
        QStringList entries;
        const char *page;
        bool excluded;
    };
    const Case cases[] = {
        { { "example.com" }, "http://example.com/f.zip", true },
        { { "example.com" }, "https://dl.example.com/f.zip", true },
        { { "example.com" }, "http://www.example.com/", true },
        { { "example.com" }, "http://example.com:8080/f.zip", true },
        { { "example.com" }, "example.com", true }, // a bare domain
        { { " EXAMPLE.com " }, "http://Example.COM/", true }, // letter case and blanks
        { { "www.example.com" }, "http://example.com/", true },
        // Label boundaries: neither a longer name nor a look-alike host.
        { { "example.com" }, "http://badexample.com/", false },
        { { "example.com" }, "http://example.com.evil.test/", false },
        // Two-part public endings: a "co.uk" entry covers its sites, one site covers itself.
        { { "co.uk" }, "http://shop.bbc.co.uk/", true },
        { { "bbc.co.uk" }, "http://news.bbc.co.uk/x", true },
        { { "bbc.co.uk" }, "http://itv.co.uk/", false },
        { { "example.com.au" }, "http://shop.example.com.au/", true },
        { { "example.com.au" }, "http://other.com.au/", false },
        // An entry naming a sub-domain covers that sub-domain, not its parent.
        { { "dl.example.com" }, "http://www.example.com/", false },
        { { "dl.example.com" }, "http://a.dl.example.com/", true },
        // The host is the address's real host, not its user name.
        { { "example.com" }, "http://example.com@evil.test/", false },
        { { "evil.test" }, "http://example.com@evil.test/", true },
        // Short names are matched like any other.
        { { "ab.de" }, "http://ab.de/", true },
        // Nothing to match.
        { {}, "http://example.com/", false },
        { { "localhost" }, "http://localhost/", false }, // an entry without a dot counts for nothing
        { { "example.com" }, "", false },
        { { "", "other.test", "example.com" }, "http://example.com/", true }, // any entry
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsExcludedByList(QString::fromUtf8(c.page), c.entries), c.excluded)
            << c.page << " with " << c.entries.join(QLatin1Char('|')).toStdString();
}

TEST(DownloadExclusionList, ANewDomainIsCheckedBeforeItIsAdded)
{
    struct Case
    {
        const char *entry;
        QStringList entries;
        TExcludedDomainCheck check;
    };
    const Case cases[] = {
        { "example.com", {}, TExcludedDomainCheck::Valid },
        { "  example.com  ", {}, TExcludedDomainCheck::Valid },
        { "abc.de", {}, TExcludedDomainCheck::Valid }, // six characters
        { "httpd.example.org", {}, TExcludedDomainCheck::Valid }, // a domain, not an address
        { "ab.de", {}, TExcludedDomainCheck::Invalid }, // five
        { "example", {}, TExcludedDomainCheck::Invalid }, // no dot
        { "http://example.com", {}, TExcludedDomainCheck::Invalid },
        { "HTTPS://example.com", {}, TExcludedDomainCheck::Invalid },
        { "https:example.com", {}, TExcludedDomainCheck::Invalid },
        { "ftp://example.com", {}, TExcludedDomainCheck::Invalid },
        { "Example.COM", { "other.test", "example.com" }, TExcludedDomainCheck::AlreadyListed },
        { "example.com", { " EXAMPLE.com " }, TExcludedDomainCheck::AlreadyListed },
        { "example.com", { "dl.example.com" }, TExcludedDomainCheck::Valid },
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckNewExcludedDomain(QString::fromUtf8(c.entry), c.entries), c.check) << c.entry;
}

TEST(DownloadHandOverAddress, ALinkIsDownloadedFromItsOwnHost)
{
    struct Case
    {
        const char *text;
        const char *address;
    };
    const Case cases[] = {
        { "  https://a.example/f.zip  ", "https://a.example/f.zip" },
        // An address in the query stays part of the link: the page does not pick the host.
        { "https://a.example/dl?next=http://b.example/x.exe", "https://a.example/dl?next=http://b.example/x.exe" },
        { "http://a.example/go?u=HTTPS://b.example/y", "http://a.example/go?u=HTTPS://b.example/y" },
        { "ftp://a.example/pub/f.tgz", "ftp://a.example/pub/f.tgz" },
        // Selected text without a scheme of its own hands over the address written in it.
        { "get it at http://b.example/x.zip", "http://b.example/x.zip" },
        { "mirror: HTTPS://b.example/z.iso ", "HTTPS://b.example/z.iso" },
        { "www.example.com/f.zip", "www.example.com/f.zip" },
        { "not an address", "not an address" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(HandOverAddress(QString::fromUtf8(c.text)), QString::fromUtf8(c.address)) << c.text;
}

TEST(DownloadHandOverAddress, ARedirectAddressIsTakenOnlyWhenItIsAWebAddress)
{
    struct Case
    {
        const char *redirect;
        const char *own;
        const char *fetched;
    };
    const Case cases[] = {
        { "", "http://a.example/x", "http://a.example/x" },
        { "http://b.example/y", "http://a.example/x", "http://b.example/y" },
        { "HTTPS://b.example/y", "http://a.example/x", "HTTPS://b.example/y" },
        { "ftp://b.example/y", "http://a.example/x", "http://a.example/x" },
        { "about:blank", "http://a.example/x", "http://a.example/x" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(DownloadAddress(QString::fromUtf8(c.redirect), QString::fromUtf8(c.own)), QString::fromUtf8(c.fetched))
            << c.redirect;
}

TEST(DownloadFileTypeLists, ExtensionsAreListedWhole)
{
    struct Case
    {
        const char *ext;
        bool media;
        bool download;
        bool extra;
    };
    const Case cases[] = {
        { "MP3", true, true, false },
        { "mp3", true, true, false },
        { "ZIP", true, true, false },
        { "MP4", true, false, false },
        { "M4V", true, true, false },
        { "RM", true, true, false },
        { "CHM", false, true, false },
        { "C++", false, true, false },
        { "C", false, true, false },
        { "GZ", false, true, false },
        { "AVEME", false, false, true },
        { "CLASS", false, false, true },
        { "USTAR", false, false, true },
        { "RRENT", false, false, true },
        { "class", false, false, false }, // the endings are compared exactly
        // Parts of listed extensions are not listed.
        { "P3", false, false, false },
        { "R", false, false, false },
        { "EXE", false, false, false },
        { "HTML", false, false, false },
        // An address without an extension is no listed file type (the lists hold "..").
        { "", false, false, false },
    };
    for (const Case &c : cases) {
        const QString ext = QString::fromUtf8(c.ext);
        EXPECT_EQ(IsMediaListExtension(ext), c.media) << c.ext;
        EXPECT_EQ(IsDownloadListExtension(ext), c.download) << c.ext;
        EXPECT_EQ(IsExtraDownloadEnding(ext), c.extra) << c.ext;
    }
}

TEST(DownloadFileTypeLists, TheQueryPartExtensionIsThatOfTheAddressBeforeItsQuery)
{
    struct Case
    {
        const char *url;
        const char *ext;
    };
    const Case cases[] = {
        { "http://a.example/song.mp3?x=1", "MP3" },
        { "http://a.example/song%2Emp3?x=1", "MP3" },
        { "http://a.example/get.php?f=x.mp3", "PHP" },
        { "http://a.example/song.mp3", "" }, // no query
    };
    for (const Case &c : cases)
        EXPECT_EQ(QueryPartExtension(QString::fromUtf8(c.url)), QString::fromUtf8(c.ext)) << c.url;
}

TEST(DownloadFormPostNote, ANotedPostBelongsToItsSlotAndAddressOnly)
{
    const QString posted = QStringLiteral("https://a.example/export");
    struct Case
    {
        bool noted;
        int noteSlot;
        int slot;
        const char *url;
        bool matches;
    };
    const Case cases[] = {
        { true, 2, 2, "https://a.example/export", true },
        { true, 2, 2, "https://a.example/export#top", true },
        { true, 2, 3, "https://a.example/export", false }, // another tab's download
        { true, 2, 2, "https://b.example/file.zip", false }, // another address
        { true, 2, 2, "https://a.example/export?x=1", false },
        { false, 2, 2, "https://a.example/export", false }, // nothing noted
        { true, 0, 0, "https://a.example/export", false }, // no slot: no owner
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormPostNoteMatches(c.noted, c.noteSlot, posted, c.slot, QString::fromUtf8(c.url)), c.matches)
            << c.url << " slot " << c.slot;
}

} // namespace
