// Filling a bibliography entry from a page: the site name of an address, the helpers that judge
// words, and whole page texts read for publisher, author and date.
#include "wordprocessor/biblioscan.h"

#include <gtest/gtest.h>

using namespace BiblioScan;
using Biblio::kFieldCount;
using TFields = std::array<QString, kFieldCount>;

namespace {

// Checks how an entry is filled from a web page, from single helpers up to a whole page. The
// helpers for addresses, words and months are tested alone, then scan() runs complete page texts
// through the author and date search, and FillFromPage last combines address, title and text. The
// year is passed in as this constant, so a page date without a year gives the same result whenever
// the tests run.
constexpr int kYear = 2026;

TFields scan(const char *text)
{
    TFields f;
    RetrieveAuthorAndPubDate(f, QString::fromUtf8(text), kYear);
    return f;
}

} // namespace

TEST(BiblioScan, SiteNameIsTheHostsOwnLabel)
{
    const struct
    {
        const char *url;
        const char *name;
    } cases[] = {
        { "http://www.bbc.co.uk/x", "bbc" },      { "https://news.example.com/a/b", "example" },
        { "http://www.abc.net.au/news", "abc" },  { "http://example.org", "example" },
        { "http://localhost/page", "localhost" }, { "www.example.com", "(error)" },
        { "http://127.0.0.1:8765/page.html", "127.0.0.1" }, { "http://192.168.1.20/", "192.168.1.20" },
        { "http://[::1]:8080/x", "[::1]" },       { "http://example.org:8080/x", "example" },
        { "http://localhost:8765/page", "localhost" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(SiteNameFromURL(QLatin1String(c.url)), QLatin1String(c.name)) << c.url;
}

TEST(BiblioScan, WordHelpers)
{
    // A run of separators counts once, and blanks at either end add no word.
    EXPECT_EQ(CountWords(QStringLiteral("  Jane  Doe "), QStringLiteral(" ")), 2);
    // The second argument is a set of single characters: the hyphen, the blank and the quotation
    // marks split this into Mary, Jo and Smith.
    EXPECT_EQ(CountWords(QStringLiteral("Mary-Jo \"Smith\""), QStringLiteral(" \"'-/|")), 3);
    EXPECT_TRUE(LooksLikePersonName(QStringLiteral("Jane Doe")));
    EXPECT_FALSE(LooksLikePersonName(QStringLiteral("Jo Smith"))); // a first word under 3
    EXPECT_FALSE(LooksLikePersonName(QStringLiteral("Janet Do")));
    // Two capitalised words are not enough: words typical of publications rule a name out, whether
    // they come first or last.
    EXPECT_FALSE(LooksLikePersonName(QStringLiteral("The Times")));
    EXPECT_FALSE(LooksLikePersonName(QStringLiteral("Businessweek Today")));
    EXPECT_FALSE(LooksLikePersonName(QStringLiteral("Science News")));
    EXPECT_FALSE(LooksLikePersonName(QStringLiteral("Alone")));
    // Case, outer blanks and a closing full stop do not matter for a month. Text that is no month
    // comes back trimmed, as with Monday below.
    EXPECT_EQ(FullMonthName(QStringLiteral(" aug ")), QStringLiteral("August"));
    EXPECT_EQ(FullMonthName(QStringLiteral("Sept.")), QStringLiteral("September"));
    EXPECT_EQ(FullMonthName(QStringLiteral(" Monday ")), QStringLiteral("Monday"));
    EXPECT_EQ(CapitalizeWords(QStringLiteral("SMITH, JOHN r.")), QStringLiteral("Smith, John R."));
    // A letter after an apostrophe is raised, but one after a digit is not, so "2nd" stays and
    // "a1b" becomes "A1b".
    EXPECT_EQ(CapitalizeWords(QStringLiteral("o'brien 2nd a1b")), QStringLiteral("O'Brien 2nd A1b"));
    EXPECT_TRUE(HasNoDigitsOrMarks(QStringLiteral("Jane Doe")));
    // Each string has one flaw: a digit, a full stop, a bar, a hyphen or a tab.
    for (const char *bad : { "Jane 2", "J. Doe", "Jane|Doe", "Mary-Jo", "Jane\tDoe" })
        EXPECT_FALSE(HasNoDigitsOrMarks(QLatin1String(bad))) << bad;
    // All three kinds of line break become CR LF, and an existing CR LF is not doubled.
    EXPECT_EQ(NormalizedPageText(QStringLiteral("a\nb\r\nc\rd")), QStringLiteral("a\r\nb\r\nc\r\nd"));
}

TEST(BiblioScan, PageTextsGivePublisherAuthorAndDate)
{
    using namespace Biblio;
    const struct
    {
        const char *text;
        const char *author;
        const char *date;
        const char *publisher;
    } cases[] = {
        { "Home\nWorld News\nBy John R Smith\nPublished: January 15, 2005\nThe story.\n"
          "\u00A9 2005 Example Media Inc. All rights reserved.",
          "Smith, John R.", "January 15, 2005", "Example Media Inc" },
        { "Travel\nBy Jane Doe\nAug 5, 2005\nA walk in the hills.\n\u00A9 MMV Example Media", "Doe, Jane",
          "August 5, 2005", "Example Media" },
        // A given name missing from the list: still a byline when a capital follows "By ".
        { "Story\nBy Zorro Quent\nJanuary 2005\nText.", "Quent, Zorro", "January 2005", "(not found)" },
        { "Story\nBy Zorro Quent\nJanuary 15 at 10:30\nText.", "Quent, Zorro", "January 15, 2026", "(not found)" },
        // A name on its own line near the date.
        { "Dinner Reviews\nJane Doe\nPublished: March 3, 2006\nSoup.", "Doe, Jane", "March 3, 2006", "(not found)" },
        // Sort phrases and "Powered by" are no bylines.
        { "Results\nSort by relevance\nPowered by Wordpress\nCopyright 2004 Acme Widgets | Privacy", "(not found)",
          "(not found)", "Acme Widgets" },
    };
    for (const auto &c : cases) {
        const TFields f = scan(c.text);
        EXPECT_EQ(f[Author], QString::fromUtf8(c.author)) << c.text;
        EXPECT_EQ(f[PubDate], QString::fromUtf8(c.date)) << c.text;
        EXPECT_EQ(f[Publisher], QString::fromUtf8(c.publisher)) << c.text;
    }
}

TEST(BiblioScan, FillingKeepsWhatTheUserTypedAndCutsTheTitle)
{
    using namespace Biblio;
    TPageFacts page;
    page.locationURL = page.tabURL = QStringLiteral("http://www.cnn.com/2005/story.html");
    page.hasDocument = true;
    page.title = QStringLiteral("A Rather Long Story Title - CNN.com | World");
    // This text stays in the page for the later fills too, so an author and a date are on offer
    // each time.
    page.text = QStringLiteral("By John R Smith\nPublished: January 15, 2005\n");

    TFields f;
    FillFromPage(f, page, kYear);
    EXPECT_EQ(f[URL], page.locationURL);
    EXPECT_EQ(f[PubName], QStringLiteral("CNN")); // a short name in capitals
    // The hyphen is at position 26, beyond the first 20 characters, so the title is cut there and
    // the blank before it goes as well.
    EXPECT_EQ(f[Title], QStringLiteral("A Rather Long Story Title"));
    EXPECT_EQ(f[Author], QStringLiteral("Smith, John R."));

    // Three fields are filled beforehand and must survive, although the page offers another value
    // for each. PubName is empty and is still filled, from the host name.
    TFields typed;
    typed[Author] = QStringLiteral("Brown, Ann");
    typed[Title] = QStringLiteral("My title");
    typed[PubDate] = QStringLiteral("2004");
    page.locationURL = page.tabURL = QStringLiteral("http://www.example.com/x");
    page.title = QStringLiteral("Short - Site");
    FillFromPage(typed, page, kYear);
    EXPECT_EQ(typed[Author], QStringLiteral("Brown, Ann"));
    EXPECT_EQ(typed[Title], QStringLiteral("My title"));
    EXPECT_EQ(typed[PubDate], QStringLiteral("2004"));
    EXPECT_EQ(typed[PubName], QStringLiteral("Example"));

    TFields title;
    FillFromPage(title, page, kYear);
    EXPECT_EQ(title[Title], QStringLiteral("Short - Site")); // the hyphen lies before position 20

    TFields blank;
    // Only the tab's address changes; locationURL still holds a real one. The tab's blank address
    // is enough to leave URL empty.
    page.tabURL = QStringLiteral("about:blank");
    FillFromPage(blank, page, kYear);
    EXPECT_TRUE(blank[URL].isEmpty());
}
