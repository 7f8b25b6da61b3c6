// The address bar's history lists over plain values.
#include "favourites/historylists.h"

#include <gtest/gtest.h>

using namespace HistoryLists;

TEST(HistoryAddressPart, SchemesWwwAndTheTrailingSlash)
{
    const struct
    {
        const char *url;
        const char *recorded;
    } cases[] = {
        { "http://www.example.com/", "www.example.com" },
        { "HTTP://WWW.example.com/", "WWW.example.com" },
        { "http://Www.example.com/", "example.com" }, // a mixed-case "www." is not put back
        { "http://example.com/a/", "example.com/a/" }, // the path's own "/" stays
        { "http://example.com/a", "example.com/a" },
        { "  http://example.com  ", "example.com" },
        // A secure page keeps its scheme, so that choosing it never reopens it over http.
        { "https://www.example.com/", "https://www.example.com" },
        { "https://example.com/", "https://example.com" },
        { "HTTPS://bank.example/login?x=1", "https://bank.example/login?x=1" },
        { "ftp://127.0.0.1/", "ftp://127.0.0.1/" },
        { "file:///home/a.html", "file:///home/a.html" },
    };
    // The address streamed after the check names the failing row, since the rows share one EXPECT
    // line.
    for (const auto &c : cases)
        EXPECT_EQ(AddressPart(QLatin1String(c.url)), QLatin1String(c.recorded)) << c.url;
}

TEST(HistoryAgeTrim, WholeDaysEitherWayAndDatesByTheirWrittenPattern)
{
    // A fixed moment stands in for the clock, so the ages below come out the same on whatever day
    // the test runs.
    const QDateTime now(QDate(2010, 2, 10), QTime(12, 0));
    const struct
    {
        QDateTime when;
        int days;
        bool expired;
    } cases[] = {
        { now.addSecs(-(5 * 24 + 23) * 3600), 5, false }, // 5 days and 23 hours
        { now.addDays(-6), 5, true },
        { now.addDays(-5), 5, false },
        { now.addDays(-90), 90, false },
        { now.addDays(-91), 90, true },
        { now.addDays(7), 5, true }, // more than 5 days in the future
        { now.addDays(3), 5, false },
    };
    // The message carries both the date and the day limit, because the same limit of 5 serves
    // several rows.
    for (const auto &c : cases)
        EXPECT_EQ(IsExpired(c.when, c.days, now), c.expired) << c.when.toString(Qt::ISODate).toStdString() << c.days;

    // "03/04/2010" is the 4th of March whatever the locale's order of day and month.
    EXPECT_EQ(EntryTime(QStringLiteral("a.example     (web page)     [03/04/2010 01:05 pm]"), false),
              QDateTime(QDate(2010, 3, 4), QTime(13, 5)));
    // With true as second argument the stamp is read from the front of the line, weekday included.
    // 12:05 am is five minutes past midnight, hour 0, not 12.
    EXPECT_EQ(EntryTime(QStringLiteral("[Thu 03/04/2010 12:05 am]   a.example     (web page)"), true),
              QDateTime(QDate(2010, 3, 4), QTime(0, 5)));

    // Trailing blank lines go, a line without a date stays, and a line that repeats the last one
    // earlier in the list does not end the trim.
    const QString last = QStringLiteral("z.example     (Z)     [02/09/2010 10:00 am]");
    // Seen from 10 February noon, the line of 1 January is 40 whole days old and goes, while the
    // line of 9 February is one day old and stays. Rows 0 and 3 hold the same text, so a trim that
    // found its end by comparing texts would stop at row 0.
    const QStringList lines = {
        last,
        QStringLiteral("old.example     (Old)     [01/01/2010 10:00 am]"),
        QStringLiteral("undated.example     (U)"),
        last,
        QStringLiteral("  "),
        QString(),
    };
    // Six lines go in and three come out, still in their order, with both copies of the repeated
    // line.
    EXPECT_EQ(EntriesNotOlderThan(lines, false, 5, now), (QStringList { last, lines[2], last }));
    EXPECT_TRUE(EntriesNotOlderThan({ QString(), QStringLiteral(" ") }, false, 5, now).isEmpty());
}

TEST(HistoryOrder, AlphabeticalWithoutRegardToCaseAndNewLinesAfterTheirEquals)
{
    const QStringList sorted = { "8.example", "Alpha.example", "alpha.example/x", "beta.example", "Gamma.example" };
    // Each line is compared with its left neighbour, hence the start at 1. The check asks that the
    // later line does not sort before the earlier one, which would also allow equal neighbours.
    for (qsizetype i = 1; i < sorted.size(); ++i)
        EXPECT_FALSE(LineSortsBefore(sorted[i], sorted[i - 1])) << qPrintable(sorted[i]);
    // "ALPHA.example/a" falls between rows 1 and 2 of the sorted list, so it goes in at 2.
    // "zeta.example" sorts after the last line and gets 5, the list's size, which means appending.
    const struct
    {
        const char *line;
        qsizetype at;
    } cases[] = {
        { "1.example", 0 },    { "ALPHA.example/a", 2 }, { "alpha.example/x", 3 }, // after its equal
        { "BETA.example", 4 }, { "delta.example", 4 },   { "zeta.example", 5 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(SortedInsertPosition(sorted, QLatin1String(c.line)), c.at) << c.line;
}

TEST(HistoryLine, AddressAndTitleOfEachKind)
{
    // The doubled "&&" in a stored title comes back as a single "&". A line without the blanks and
    // bracket that end an address is returned whole as the address, with an empty title.
    const struct
    {
        const char *line;
        int kind;
        const char *address;
        const char *title;
    } cases[] = {
        { "www.example.com     (Tom && Jerry)     [02/09/2010 10:00 am]", Visited, "www.example.com", "Tom & Jerry" },
        { "https://bank.example     (web page)     [02/09/2010 10:00 am]", Typed, "https://bank.example",
          "web page" },
        { "[Tue 02/09/2010 10:00 am]   https://bank.example/a     (Bank)", Chrono, "https://bank.example/a", "Bank" },
        { "[Tue 02/09/2010 10:00 am]   example.com     (picture)", Chrono, "example.com", "picture" },
        { "09:05 am - (Cautious) - Page - URL: http://example.com/a", PanelPages, "http://example.com/a", "" },
        { "Page  " "          - URL: https://example.com/b", PanelBackFwd, "https://example.com/b", "" },
        { "no marker at all", Visited, "no marker at all", "" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LineAddress(QLatin1String(c.line), c.kind), QLatin1String(c.address)) << c.line;
        // Titles are compared just for kinds up to Chrono, so the empty title in the two panel
        // rows is a filler and not an expected result.
        if (c.kind <= Chrono) {
            EXPECT_EQ(LineTitle(QLatin1String(c.line), c.kind), QLatin1String(c.title)) << c.line;
        }
    }
}

// "09:05 am - (" is 12 characters long, so the trust word starts at index 12, counted from 0. An
// hour written with one digit moves the word to index 11, and the line then gets level 1 like an
// unknown word or an empty line.
TEST(HistoryLine, TrustOfASessionLineStandsAtCharacter12)
{
    // The two words are handed to the function as arguments, so the expected levels depend on the
    // lines using exactly these spellings.
    const QString trusted = QStringLiteral("Trusted-site");
    const QString cautious = QStringLiteral("Cautious");
    const struct
    {
        const char *line;
        int level;
    } cases[] = {
        { "09:05 am - (Trusted-site) - T - URL: a", 5 },
        { "09:05 am - (Cautious) - T - URL: a", 3 },
        { "09:05 am - (Jungle-safe) - T - URL: a", 1 },
        { "9:05 am - (Cautious) - T - URL: a", 1 }, // not at character 12
        { "", 1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(PagesLineTrustLevel(QLatin1String(c.line), trusted, cautious), c.level) << c.line;
}

TEST(HistoryDropDown, KindCycleAndHeights)
{
    EXPECT_EQ(NextKind(Visited), Typed);
    EXPECT_EQ(NextKind(Typed), Chrono);
    EXPECT_EQ(NextKind(Chrono), Visited);
    EXPECT_EQ(NextKind(NextKind(NextKind(Typed))), Typed);
    // The height is rows times row height plus 2, with the rows capped by the third argument: 3 *
    // 18 + 2 = 56, but 40 rows capped at 20 give 20 * 18 + 2 = 362. An empty list still has the 2
    // pixels.
    EXPECT_EQ(DropDownHeight(3, 18, 20), 56);
    EXPECT_EQ(DropDownHeight(40, 18, 20), 362);
    EXPECT_EQ(DropDownHeight(40, 18, 24), 434);
    EXPECT_EQ(DropDownHeight(0, 18, 20), 2);
}

TEST(HistoryMenu, DaysSitesAndPagesFromTheChronologicalList)
{
    const QStringList lines = {
        QStringLiteral("[Wed 02/10/2010 09:00 pm]   www.a.example/x     (A x)"),
        QStringLiteral("[Wed 02/10/2010 08:00 pm]   https://b.example     (B)"),
        QStringLiteral("[Wed 02/10/2010 07:00 am]   www.a.example/y     (web page)"),
        QStringLiteral("[Tue 02/09/2010 10:00 am]   file:///home/u/a.html     (Local)"),
        QStringLiteral("not a history line"),
    };
    const QList<MenuDay> days = BuildMenuTree(lines);
    // ASSERT ends the test here on a wrong size, so the indexing below does not read past the
    // list.
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0].caption, "Wed 02/10/2010");
    ASSERT_EQ(days[0].sites.size(), 2);
    EXPECT_EQ(days[0].sites[0].host, "www.a.example");
    ASSERT_EQ(days[0].sites[0].pages.size(), 2);
    EXPECT_EQ(days[0].sites[0].pages[0].address, "www.a.example/x");
    EXPECT_EQ(days[0].sites[0].pages[0].caption, "A x");
    EXPECT_EQ(days[0].sites[0].pages[1].caption, "web page");
    // The site's caption drops the https scheme, while the page beneath it keeps the full address
    // for opening.
    EXPECT_EQ(days[0].sites[1].host, "b.example");
    EXPECT_EQ(days[0].sites[1].pages[0].address, "https://b.example");
    EXPECT_EQ(days[1].caption, "Tue 02/09/2010");
    EXPECT_EQ(days[1].sites[0].host, "file files");
    EXPECT_TRUE(BuildMenuTree({}).isEmpty());

    EXPECT_EQ(OpenableAddress("www.a.example/x"), "http://www.a.example/x");
    EXPECT_EQ(OpenableAddress(" https://b.example "), "https://b.example");
    EXPECT_EQ(OpenableAddress("file:///home/u/a.html"), "file:///home/u/a.html");
}
