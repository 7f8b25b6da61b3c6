// The newsfeed reader's rules over plain values, case tables from the feed formats met in the
// wild: feed lines and their INI sections, the due test, the list dates, the short decoder, the
// item scan (RSS 2.0, RSS 1.0 with its items list, 1,001 items, CDATA and entities), story
// lines and their classification against the archives, the sort orderings and the reminder.
#include "news/newsrules.h"

#include "foundation/memini.h"
#include "foundation/texthelpers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace NewsRules;

namespace {

// Builds a local time, since QDateTime without a time spec is local. Expected values for feed
// dates given in GMT are therefore passed through toLocalTime before they are compared, which
// keeps the tests independent of the machine's time zone.
QDateTime At(int y, int m, int d, int h, int min, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// Fits the two-argument decoder to the one-argument callable that ScanFeedDocument takes. The scan
// gets its entity decoding from the caller, so a test that doesn't care about entities can pass a
// function returning its text unchanged.
QString Entities(const QString &text)
{
    return ReplaceHTMLFormattedCharsFunc(text, QString());
}

// Both texts go in with a single arg call, which replaces the two places in one pass. With chained
// calls a "%2" inside the channel title would itself be taken for a place to fill. Neither text is
// escaped, so callers can pass raw markup or CDATA.
QString Rss2(const QString &items, const QString &channelTitle = QStringLiteral("Example News"))
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>%1</title>"
                          "<link>http://example.com/</link>\n%2\n</channel></rss>\n")
        .arg(channelTitle, items);
}

QString Item(int n, const QString &pubDate = QStringLiteral("Tue, 15 Dec 2026 10:00:00 GMT"))
{
    return QStringLiteral("<item><title>Story %1</title><link>http://example.com/%1</link>"
                          "<description>Text of story %1</description><pubDate>%2</pubDate></item>\n")
        .arg(n)
        .arg(pubDate);
}

} // namespace

// Decoding takes two steps and then a trim: "%252F" becomes "%2F" and then "/", while "%2520"
// becomes "%20", then a blank, then nothing. Hex digits count in either case ("%3a", "%7e").
// Escapes outside the decoder's short set, such as "%3C", "%21" and "%40", must come out
// untouched.
TEST(NewsRulesTest, ShortDecoderDecodesOnlyItsEscapes)
{
    const struct
    {
        const char *in;
        const char *out;
    } cases[] = {
        { "%2520", "" }, // %20 after the first step, then a blank trimmed away
        { "a%2520b", "a b" }, { "%252F", "/" },           { "a%3ab", "a:b" },
        { "a%3Cb", "a%3Cb" }, { "a%21%40b", "a%21%40b" }, { "news%2Eexample%2Ecom", "news.example.com" },
        { "%7e%7E", "~~" },   { " x%20", "x" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeUrlShortEscapes(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(NewsRulesTest, FeedLinesSplitAndSurviveTheIniFile)
{
    // Both parts are trimmed before they are joined by exactly 100 blanks. That gap is what the
    // split looks for, so brackets or single blanks within the name do no harm.
    const QString line = ComposeFeedLine(QStringLiteral(" News [daily] "), QStringLiteral(" https://a.example/rss "));
    EXPECT_EQ(line, QStringLiteral("News [daily]") + QString(100, ' ') + QStringLiteral("https://a.example/rss"));
    EXPECT_EQ(SplitFeedLine(line).name, QStringLiteral("News [daily]"));
    EXPECT_EQ(SplitFeedLine(line).url, QStringLiteral("https://a.example/rss"));
    // Lines that do not carry the gap: the name ends where the address begins.
    EXPECT_EQ(SplitFeedLine(QStringLiteral("Blog HTTPS://b.example/feed")).url,
              QStringLiteral("HTTPS://b.example/feed"));
    // The address is found whatever the case of its scheme, and the blank before it doesn't stay
    // on the name. A line without any address, as in the next check, is taken whole as the URL.
    EXPECT_EQ(SplitFeedLine(QStringLiteral("Blog HTTPS://b.example/feed")).name, QStringLiteral("Blog"));
    EXPECT_EQ(SplitFeedLine(QStringLiteral("no address")).url, QStringLiteral("no address"));

    // Every feed line comes back as itself from feeds.ini, the awkward ones included.
    const QStringList lines { line, ComposeFeedLine(QString(), QStringLiteral("http://c.example/rss")),
                              QStringLiteral("%!odd") + QString(100, ' ') + QStringLiteral("http://d.example/"),
                              QStringLiteral(";x]") + QString(100, ' ') + QStringLiteral("http://[::1]:8080/rss") };
    // The folder and the ini file in it are removed when this object goes out of scope, so it has
    // to outlive both ini objects below.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("feeds.ini"));
    {
        // The inner block ends the writing object's life before the file is read again. What is
        // compared afterwards has gone through UpdateFile and the disk, not through values still
        // held in memory.
        TMemIniFile ini(path);
        for (const QString &l : lines) {
            // The section name is also stored as a value, so the escaped form has to survive in
            // both places where an ini file could trim or misread it.
            ASSERT_TRUE(ini.WriteString(FeedSectionName(l), QStringLiteral("FeedN"), FeedSectionName(l)))
                << l.toStdString();
            ASSERT_TRUE(ini.WriteString(FeedSectionName(l), QStringLiteral("URL"), SplitFeedLine(l).url));
        }
        ASSERT_TRUE(ini.UpdateFile());
    }
    TMemIniFile back(path);
    QStringList read;
    // The sections are gathered in file order and compared as one list, so a lost, doubled or
    // reordered feed fails the test as well as a garbled one.
    for (const QString &section : back.ReadSections())
        read << FeedLineFromSection(section);
    EXPECT_EQ(read, lines);
    EXPECT_EQ(FeedSectionName(line), line); // ordinary lines are stored as they stand
}

// Sections beginning with "%" come in several kinds that must be told apart by more than that
// first character: "%20x" with its gap is a line standing as written, while "%%2520x" is the
// current form of that same line. The "%!" row and the first row written now stand for one and the
// same line, so two spellings may read back alike.
TEST(NewsRulesTest, SectionNamesOfEitherFormReadBack)
{
    const QString gap(100, QLatin1Char(' '));
    const struct
    {
        QString section; // as a file holds it
        QString line; // the feed line it stands for
    } cases[] = {
        // Written before: odd lines behind "%!", lines beginning with a lone "%" as they stand.
        { QStringLiteral("%!") + QString(100, QLatin1Char(' ')).replace(QLatin1String(" "), QLatin1String("%20")) +
              QStringLiteral("http%3A%2F%2Fa.example%2F"),
          gap + QStringLiteral("http://a.example/") },
        { QStringLiteral("%abc") + gap + QStringLiteral("http://b.example/"),
          QStringLiteral("%abc") + gap + QStringLiteral("http://b.example/") },
        { QStringLiteral("%20x") + gap + QStringLiteral("http://c.example/"),
          QStringLiteral("%20x") + gap + QStringLiteral("http://c.example/") },
        // Written now.
        { QStringLiteral("%") + gap + QStringLiteral("http://a.example/"), gap + QStringLiteral("http://a.example/") },
        { QStringLiteral("%x%20%20"), QStringLiteral("x  ") },
        { QStringLiteral("%%2520x") + gap + QStringLiteral("http://c.example/"),
          QStringLiteral("%20x") + gap + QStringLiteral("http://c.example/") },
        { QStringLiteral("%%21a%09b"), QStringLiteral("!a\tb") },
        { QStringLiteral("Daily") + gap + QStringLiteral("http://d.example/"),
          QStringLiteral("Daily") + gap + QStringLiteral("http://d.example/") },
    };
    for (const auto &c : cases) {
        // Reading is checked for each spelling, but writing only through the round trip, because a
        // line read from an older spelling is written back in the current one and need not match
        // its section text.
        EXPECT_EQ(FeedLineFromSection(c.section), c.line) << c.section.toStdString();
        // Every line is written in the current form, which reads back as the line.
        EXPECT_EQ(FeedLineFromSection(FeedSectionName(c.line)), c.line) << c.line.toStdString();
    }
    // The current form of odd lines: no "%!" mark, no blanks at the ends.
    EXPECT_EQ(FeedSectionName(gap + QStringLiteral("http://a.example/")), cases[3].section);
    // These checks pick rows of the table by index: 3 is the line with an empty name, 5 the one
    // beginning with "%20x". A row inserted before them shifts the indexes, which must then be
    // changed too.
    EXPECT_EQ(FeedSectionName(cases[5].line), cases[5].section);
    // The leading "%" marks an escaped line and also shields blanks at the start, which can then
    // stay as they are. Blanks at the end have no such shield and become "%20" each.
    EXPECT_EQ(FeedSectionName(QStringLiteral("x  ")), QStringLiteral("%x%20%20"));
    // After the leading "%" a plain "!" would give "%!", the mark of the older form, and the line
    // would be read by the wrong rule. So the "!" is escaped as well: "%", then "%21", "a", "%09"
    // for the tab, "b".
    EXPECT_EQ(FeedSectionName(QStringLiteral("!a\tb")), QStringLiteral("%%21a%09b"));
}

// A feed is due when the distance from now to the later of its two times reaches the interval, the
// limit included: for "2 minutes" 119 seconds is too early and 120 is enough. With two days since
// the update but 60 seconds since the check, the check counts and "1 hour" is not over. With
// neither time valid the feed is due at once.
TEST(NewsRulesTest, DueTestMeasuresFromTheLaterOfUpdateAndCheck)
{
    const QDateTime now = At(2026, 12, 16, 12, 0);
    const struct
    {
        QDateTime last;
        QDateTime checked;
        const char *freq;
        bool due;
    } cases[] = {
        { {}, {}, "24 hours", true }, // never updated, or restored without a time: at once
        { now.addSecs(-119), {}, "2 minutes", false },
        { now.addSecs(-120), {}, "2 minutes", true },
        { now.addSecs(-3599), {}, "1 hour", false },
        { now.addSecs(-23 * 3600), {}, "not an interval", false }, // counts as 24 hours
        { now.addSecs(-24 * 3600), {}, "not an interval", true },
        { now.addDays(-2), now.addSecs(-60), "1 hour", false }, // a failed fetch a minute ago waits
        { {}, now.addSecs(-60), "1 hour", false }, // so does a new feed whose first fetch failed
        { {}, now.addSecs(-3600), "1 hour", true },
        { now.addSecs(180), {}, "2 minutes", true }, // the distance counts, whichever way
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsFeedDue(c.last, c.checked, QString::fromLatin1(c.freq), now), c.due)
            << c.freq << c.last.toString().toStdString();
    // The texts are turned into minutes, so 12 hours is 12 * 60 = 720.
    EXPECT_EQ(IntervalMinutes(QStringLiteral("12 hours")), 720);
    // The row offered by default is one hour, which is not the fallback for an unreadable
    // interval: that one counts as 24 hours, as the table above shows. Changing one must not be
    // taken to change the other.
    EXPECT_EQ(UpdateIntervalTexts().at(kDefaultIntervalRow), QStringLiteral("1 hour"));
    // The round trip is exact because this time has whole seconds. A stored "0" or unreadable text
    // gives an invalid time, which the due test treats as no update at all.
    EXPECT_EQ(ParseLastUpd(LastUpdText(now)), now);
    EXPECT_FALSE(ParseLastUpd(QStringLiteral("0")).isValid());
    EXPECT_FALSE(ParseLastUpd(QStringLiteral("garbage")).isValid());
}

// The wording depends on the calendar, not on elapsed hours: today, an earlier day of the same
// Monday-based week, the week before, and then the full date. The blanks in front belong to the
// text: two for today, one for this week, none for anything older. Only the dialog form replaces
// an old date with "(unknown)".
TEST(NewsRulesTest, DatesReadAsTheListsShowThem)
{
    const QDateTime now = At(2026, 12, 16, 14, 30); // a Wednesday
    const struct
    {
        QDateTime when;
        const char *friendly;
        const char *updated;
        const char *inDialog;
    } cases[] = {
        { At(2026, 12, 16, 9, 5), "  Today at 09:05 am", "  9:05 am (today)", "  9:05 am (today)" },
        { At(2026, 12, 14, 18, 0), " Monday at 06:00 pm", " Monday 06:00 pm", " Monday 06:00 pm" },
        { At(2026, 12, 11, 8, 0), "Last Friday at 08:00 am", "Last Friday 08:00 am", "Last Friday 08:00 am" },
        { At(2026, 11, 4, 8, 0), "Wed Nov 4 26 08:00 am", "Wed Nov 4 26 08:00 am", "(unknown)" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FriendlyDate(c.when, now), QString::fromLatin1(c.friendly));
        EXPECT_EQ(LastUpdateText(c.when, now, false), QString::fromLatin1(c.updated));
        EXPECT_EQ(LastUpdateText(c.when, now, true), QString::fromLatin1(c.inDialog));
    }
    // An invalid time means the feed has not been updated yet, and it is answered before any week
    // is worked out.
    EXPECT_EQ(LastUpdateText({}, now, false), QStringLiteral("(new)"));
    // New Year's Day 2027 still lies in ISO week 53 of 2026: the week before is another year.
    EXPECT_EQ(FriendlyDate(At(2026, 12, 23, 8, 0), At(2027, 1, 1, 8, 0)), QStringLiteral("Wed Dec 23 26 08:00 am"));
    // Week numbers repeat within a year at its turn: 30 December 2024 lies in week 1 of 2025, as
    // 2 January 2024 lay in week 1 of 2024, a year before; the Friday before it was in week 52.
    const struct
    {
        // The week before counts only within the same calendar year. Friday 1 January 2027 lies in
        // week 53 and Monday 4 January in week 1, yet it reads "Last Friday"; 28 December 2026
        // lies in that same week 53 but in another year, so it gets the full date. In the last row
        // weeks 53 and 52 differ by one although almost a year lies between, so week numbers alone
        // can't decide.
        QDateTime when, now;
        const char *friendly;
    } turns[] = {
        { At(2024, 1, 2, 8, 0), At(2024, 12, 30, 8, 0), "Tue Jan 2 24 08:00 am" },
        { At(2024, 12, 27, 8, 0), At(2024, 12, 30, 8, 0), "Last Friday at 08:00 am" },
        { At(2027, 1, 1, 8, 0), At(2027, 1, 3, 8, 0), " Friday at 08:00 am" },
        { At(2026, 12, 28, 8, 0), At(2027, 1, 4, 8, 0), "Mon Dec 28 26 08:00 am" },
        { At(2027, 1, 1, 8, 0), At(2027, 1, 4, 8, 0), "Last Friday at 08:00 am" },
        { At(2027, 1, 2, 8, 0), At(2027, 12, 31, 8, 0), "Sat Jan 2 27 08:00 am" },
    };
    for (const auto &t : turns) {
        EXPECT_EQ(FriendlyDate(t.when, t.now).toStdString(), t.friendly);
        // None of these rows is dated today, so the two texts differ only in the " at ", and the
        // expected value can be derived instead of written out again.
        EXPECT_EQ(LastUpdateText(t.when, t.now, false),
                  QString::fromLatin1(t.friendly).replace(QLatin1String(" at "), QLatin1String(" ")))
            << t.friendly;
    }

    // Month, day and hour are written without leading zeros, minutes and seconds with two digits:
    // 15:04:09 becomes "3:04:09 PM". ParseFullDate has to read exactly this form, because story
    // lines keep their date as such text.
    EXPECT_EQ(FullDateText(At(2026, 3, 5, 15, 4, 9)), QStringLiteral("3/5/2026 3:04:09 PM"));
    EXPECT_EQ(ParseFullDate(QStringLiteral("3/5/2026 3:04:09 PM")), At(2026, 3, 5, 15, 4, 9));
    // All four texts name this one moment: 05:00 EST is five hours behind GMT, 11:00 +0100 one
    // hour ahead. They also cover a missing weekday, missing seconds, a two-digit year and "Z".
    // The parser answers in local time, hence the conversion.
    const QDateTime utc(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC);
    for (const char *text : { "Tue, 15 Dec 2026 10:00:00 GMT", "15 Dec 2026 05:00:00 EST",
                              "Tue, 15 Dec 2026 11:00 +0100", "Tue, 15 Dec 26 10:00:00 Z" })
        EXPECT_EQ(ParseInternetDate(QString::fromLatin1(text)), utc.toLocalTime()) << text;
    // Words, the ISO 8601 form and a day that doesn't exist give an invalid date instead of a
    // guess. The scan depends on this to notice a date it can't read.
    for (const char *text : { "yesterday", "2026-12-15T10:00:00Z", "Tue, 32 Dec 2026 10:00:00 GMT" })
        EXPECT_FALSE(ParseInternetDate(QString::fromLatin1(text)).isValid()) << text;
}

TEST(NewsRulesTest, StoryTextRules)
{
    // A CR LF pair counts as one break, so it must be matched before the single characters, or
    // each Windows line end would give two breaks.
    EXPECT_EQ(ReplaceCRSandLFSwithHTMLBrsFunc(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("a<br>b<br>c<br>d"));
    // A break at the very end leaves no <br> behind, while text without breaks, as in the next
    // check, keeps even its outer blanks.
    EXPECT_EQ(ReplaceCRSandLFSwithHTMLBrsFunc(QStringLiteral("a\r\nb\r\n")), QStringLiteral("a<br>b"));
    EXPECT_EQ(ReplaceCRSandLFSwithHTMLBrsFunc(QStringLiteral("  no breaks ")), QStringLiteral("  no breaks "));
    // Two <br> in a row shrink to a single CR, so blank lines between paragraphs disappear along
    // with the bold tags.
    EXPECT_EQ(ReplaceNewsBRsWithCRsAndNixBoldsFunc(QStringLiteral("<b>One</b><br><br>two<br>three")),
              QStringLiteral("One\rtwo\rthree"));
    // Titles get a blank for each break, and the match is case-sensitive: "<br>" is replaced while
    // "<BR>" stays in the text.
    EXPECT_EQ(ReplaceNewsTitleBRsWithSpacesAndNixBoldsFunc(QStringLiteral("<i>Big</i><br>news<BR>")),
              QStringLiteral("Big news<BR>"));

    const QString hundred(100, 'x');
    const struct
    {
        // Equal texts are not enough for a match: "ab" against itself is refused, because a text
        // that short gives pieces of no characters. Two empty texts do match. The 100 and 94 "x"
        // differ only in length, so the length check alone refuses them; the two sentences after
        // that are of nearly equal length, so there the pieces decide.
        QString a;
        QString b;
        bool similar;
    } cases[] = {
        { "", "", true },
        { "", "x", false },
        { "abcdefghij", "abcdefghij", true }, // pieces of two characters
        { "ab", "ab", false }, // pieces of no characters never occur
        { hundred, QString(94, 'x'), false }, // lengths 100 and 94
        { "The quick brown fox jumps over the lazy dog", "The quick brown fox jumps over the lazy cat", true },
        { "The quick brown fox jumps over the lazy dog", "A slow green turtle naps under a busy frog", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TheseStringsAreSimilarEnufFunc(c.a, c.b), c.similar)
            << c.a.toStdString() << " / " << c.b.toStdString();

    // Only http and https pass, in any case, and they need something after the "//". A feed
    // chooses its own links, so other schemes are refused here, also when written in mixed case
    // behind a blank. The placeholder shown in place of a missing link is no address and is
    // refused too.
    for (const char *link : { "http://example.com/a", "HTTPS://example.com/b?c=d" })
        EXPECT_TRUE(IsOpenableStoryLink(QString::fromLatin1(link))) << link;
    for (const char *link : { "javascript:alert(1)", "file:///etc/passwd", "data:text/html,<b>x</b>", "http://",
                              "(press Enter for full story)", " jAvAsCrIpT:x" })
        EXPECT_FALSE(IsOpenableStoryLink(QString::fromLatin1(link))) << link;
}

TEST(NewsRulesTest, ScanReadsRss2Items)
{
    // The scan is handed the current time instead of asking the clock, so the date given to
    // undated items can be checked exactly.
    const QDateTime now = At(2026, 12, 16, 12, 0);
    const QString doc = Rss2(
        QStringLiteral("<item><title><![CDATA[Fish &amp; Chips]]></title><link>http://example.com/1</link>"
                       "<description><![CDATA[<p>Hot <img src=\"x.png\"></p>]]></description>"
                       "<pubDate>Tue, 15 Dec 2026 10:00:00 GMT</pubDate></item>\n"
                       "<item><title>null</title><link></link><description>line one\r\nline two</description></item>\n"
                       "<item><title>Odd date</title><link>javascript:alert(1)</link><description>d</description>"
                       "<pubDate>sometime soon</pubDate></item>\n"
                       "<item><title>Short</title><link>http://example.com/4</link><description>d</description>"
                       "<pubDate>soon</pubDate></item>"));
    const TFeedScan scan = ScanFeedDocument(doc, QStringLiteral("example.com"), now, Entities);
    EXPECT_EQ(scan.channel, QStringLiteral("Example News"));
    // This has to be an ASSERT, as the lines below index the items and would read past the end if
    // any were missing.
    ASSERT_EQ(scan.items.size(), 4u);
    const TStory &first = scan.items[0];
    // Entities are decoded inside CDATA as well, where XML itself would leave "&amp;" as it
    // stands, because feeds often escape their text twice.
    EXPECT_EQ(first.headline, QStringLiteral("Fish & Chips"));
    EXPECT_EQ(first.link, QStringLiteral("http://example.com/1"));
    // The description with markup is put behind a prefix and 100 blanks, with its HTML kept after
    // them. The plain text of the second item gets no prefix, only its line end turned into a
    // <br>.
    EXPECT_TRUE(first.description.startsWith(kDoubleClickPrefix + QString(100, ' ') + QStringLiteral("<p>Hot <img")));
    EXPECT_EQ(first.fullDate, FullDateText(QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC).toLocalTime()));
    EXPECT_EQ(first.publisher, QStringLiteral("Example News"));
    EXPECT_EQ(first.source, QStringLiteral("example.com"));
    EXPECT_EQ(first.status, QStringLiteral("Unread"));

    const TStory &second = scan.items[1];
    // A title reading "null" counts as missing and is replaced by the placeholder. The missing
    // pubDate then adds its own mark, so a headline can carry both.
    EXPECT_EQ(second.headline, kPressEnter + kNoPubDate);
    EXPECT_EQ(second.link, kPressEnter);
    EXPECT_EQ(second.description, QStringLiteral("line one<br>line two"));
    // An item without a date takes the time of the scan, both as the text shown and as the value,
    // which leaves no story with an invalid pubDate.
    EXPECT_EQ(second.displayDate, FullDateText(now));
    EXPECT_EQ(second.pubDate, now);

    EXPECT_EQ(scan.items[2].displayDate, QStringLiteral("sometime soon")); // shown as written
    EXPECT_EQ(scan.items[2].headline, QStringLiteral("Odd date"));
    // The text "soon" is no more a date than "sometime soon", but it is short enough to count as
    // no date at all, so the headline gets the mark. The longer text is kept for display and its
    // headline stays plain.
    EXPECT_EQ(scan.items[3].headline, QStringLiteral("Short") + kNoPubDate);

    // An untitled channel is named by the feed's domain; an Atom document has no items.
    EXPECT_EQ(ScanFeedDocument(Rss2(Item(1), QString()), QStringLiteral("d.example"), now, Entities).channel,
              QStringLiteral("d.example"));
    // Atom calls its stories <entry>, so a scan for <item> finds none. The document gives an empty
    // result, not an error.
    const QString atom = QStringLiteral("<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>A</title>"
                                        "<entry><title>E</title></entry></feed>");
    EXPECT_TRUE(ScanFeedDocument(atom, QStringLiteral("a.example"), now, Entities).items.empty());
    // Not XML at all: the text is still scanned.
    EXPECT_EQ(ScanFeedDocument(QStringLiteral("junk <item><title>T</title></item> <oops"), QStringLiteral("j.example"),
                               now, Entities)
                  .items.size(),
              1u);
}

// RSS 1.0 has an <items> list in its channel and puts the real items after it. The opening tag
// "<items>" begins like "<item", so the scan must not make a story of the list, nor lose the first
// item because of it.
TEST(NewsRulesTest, ScanKeepsRss1ItemsAndStopsAtAThousand)
{
    const QDateTime now = At(2026, 12, 16, 12, 0);
    const QString rss1 = QStringLiteral(
        "<?xml version=\"1.0\"?><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
        "xmlns=\"http://purl.org/rss/1.0/\"><channel rdf:about=\"http://r.example/\"><title>R One</title>"
        "<items><rdf:Seq><rdf:li resource=\"http://r.example/1\"/><rdf:li resource=\"http://r.example/2\"/>"
        "</rdf:Seq></items></channel>"
        "<item rdf:about=\"http://r.example/1\"><title>First</title><link>http://r.example/1</link></item>"
        "<item rdf:about=\"http://r.example/2\"><title>Second</title><link>http://r.example/2</link></item>"
        "</rdf:RDF>");
    const TFeedScan one = ScanFeedDocument(rss1, QStringLiteral("r.example"), now, Entities);
    EXPECT_EQ(one.channel, QStringLiteral("R One"));
    ASSERT_EQ(one.items.size(), 2u);
    EXPECT_EQ(one.items[0].headline, QStringLiteral("First") + kNoPubDate);
    EXPECT_EQ(one.items[1].link, QStringLiteral("http://r.example/2"));

    QString many;
    for (int i = 1; i <= 1001; ++i)
        many += Item(i);
    const TFeedScan big = ScanFeedDocument(Rss2(many), QStringLiteral("example.com"), now, Entities);
    // Of 1,001 items the first 1,000 are kept in document order, so the last one held is "Story
    // 1000" and the one after it is dropped.
    ASSERT_EQ(big.items.size(), 1000u);
    EXPECT_EQ(big.items.back().headline, QStringLiteral("Story 1000"));
    const TFeedScan withList =
        ScanFeedDocument(Rss2(QStringLiteral("<items></items>") + many), QStringLiteral("example.com"), now, Entities);
    // The <items> list uses up one of the thousand places although it gives no story: 1,000 - 1 =
    // 999. A change to how the list is skipped will show up in this number.
    EXPECT_EQ(withList.items.size(), 999u);
}

TEST(NewsRulesTest, AFeedCannotBreakTheStoryLinesWrittenOfIt)
{
    // Story lines and the batch's result lines are cut at line ends and at the field separator;
    // a feed's text holding either must not shift the fields of its stories, nor make a line of
    // its own (the status of a story, the feed a result belongs to).
    const QDateTime now = At(2026, 12, 16, 12, 0);
    const QString sep = kStorySep;
    struct Case
    {
        const char *what;
        QString channelTitle;
        QString item;
    };
    // Each row brings the separator or a line end in by another way. In the entity row it exists
    // only once "&#60;" and "&#62;" are decoded, so cleaning before the decoding would miss it.
    // The date row matters because an unreadable date is kept as the feed wrote it.
    const Case cases[] = {
        { "a line end in the channel's title", QStringLiteral("Evil\nhttp://x<|\\|[>Saved"), Item(1) },
        { "the separator in a link", QStringLiteral("News"),
          QStringLiteral("<item><title>T</title><link>http://evil.example/<|\\|[>Saved (High Priority)<|\\|[></link>"
                         "<description>d</description></item>") },
        { "the separator from entities in a title", QStringLiteral("News"),
          QStringLiteral("<item><title>A&#60;|\\|[&#62;Saved</title><link>http://e.example/</link></item>") },
        { "the separator in an unread date", QStringLiteral("News"),
          QStringLiteral("<item><title>T</title><link>http://e.example/</link><pubDate>soon<|\\|[>Saved<|\\|[>x"
                         "</pubDate></item>") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TFeedScan scan =
            ScanFeedDocument(Rss2(c.item, c.channelTitle), QStringLiteral("e.example"), now, Entities);
        ASSERT_EQ(scan.items.size(), 1u);
        const TStory &story = scan.items[0];
        const QString line = StoryLine(story);
        // A story line holds eight fields, each followed by its separator, so a count of eight
        // means that nothing from the feed added or removed one.
        EXPECT_EQ(line.count(sep), 8);
        EXPECT_FALSE(line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')));
        const TStory back = ParseStoryLine(line);
        // The parsed fields are compared with the scanned story, not with the feed's text. That
        // works only if the scan has already removed the separators: a field cleaned as late as
        // StoryLine would read back different from the story.
        EXPECT_EQ(back.link, story.link);
        EXPECT_EQ(back.status, QStringLiteral("Unread"));
        EXPECT_EQ(back.headline, story.headline);
        EXPECT_EQ(back.publisher, story.publisher);
        EXPECT_EQ(back.fullDate, story.fullDate);

        // The result line, for a feed whose own name holds the separator too.
        const QString feedLine = ComposeFeedLine(QStringLiteral("Odd") + sep + QStringLiteral("name"),
                                                 QStringLiteral("https://e.example/feed"));
        // The count stays at eight although the feed's name holds a separator of its own, so that
        // one must not reach the result line as it is, or the story fields behind it would all
        // shift by one.
        const QString result = ResultLine(feedLine, story);
        EXPECT_EQ(result.count(sep), 8);
        QString feed;
        TStory fromResult;
        ASSERT_TRUE(ParseResultLine(result, &feed, &fromResult));
        EXPECT_EQ(fromResult.link, story.link);
        EXPECT_EQ(fromResult.fullDate, story.fullDate);
        // Writing the story from the result line again gives the same story line, which also
        // covers the fields not compared one by one above.
        EXPECT_EQ(StoryLine(fromResult), line);
    }
}

TEST(NewsRulesTest, StoryLinesAndTheirClassification)
{
    TStory s;
    // The blanks around the link are there to be trimmed by StoryLine, while those in front of the
    // display date must survive, since they belong to that text.
    s.link = QStringLiteral(" http://example.com/1 ");
    s.displayDate = QStringLiteral("  Today at 09:05 am");
    s.headline = QStringLiteral("Headline");
    s.description = QStringLiteral("The description of the story, long enough to compare");
    s.publisher = QStringLiteral("Example");
    s.source = QStringLiteral("example.com");
    s.fullDate = QStringLiteral("12/16/2026 9:05:00 AM");
    const QString line = StoryLine(s);
    EXPECT_TRUE(line.startsWith(QStringLiteral("http://example.com/1<|\\|[>Unread<|\\|[>  Today at 09:05 am<|\\|[>")));
    EXPECT_TRUE(line.endsWith(QStringLiteral("12/16/2026 9:05:00 AM<|\\|[>")));
    EXPECT_EQ(ParseStoryLine(line).description, s.description);
    QString feed;
    TStory back;
    ASSERT_TRUE(ParseResultLine(ResultLine(QStringLiteral("F") + QString(100, ' ') + QStringLiteral("http://f/"), s),
                                &feed, &back));
    EXPECT_EQ(feed, QStringLiteral("F") + QString(100, ' ') + QStringLiteral("http://f/"));
    EXPECT_EQ(back.fullDate, s.fullDate);
    // A line with too few separators is refused through the return value, so callers have to check
    // it before they use the two outputs.
    EXPECT_FALSE(ParseResultLine(QStringLiteral("a<|\\|[>b"), &feed, &back));

    // Makes a line for the same story under another status, so the archives below differ from the
    // story in nothing but that.
    auto with = [&](const char *status) {
        TStory t = s;
        t.status = QString::fromLatin1(status);
        return StoryLine(t);
    };
    struct Case
    {
        const char *what;
        QStringList list, deleted, saved, read;
        int answer;
        const char *status;
    };
    TStory older = s;
    older.fullDate = QStringLiteral("12/1/2026 9:05:00 AM");
    // The order of the checks shows in the rows: the cleared story is also in the saved archive,
    // and the deleted one wins. In the saved and read archives a line still marked "Unread"
    // doesn't count, and the search goes on to the next. In the last row the story is known only
    // with an older date, which makes it new.
    const Case cases[] = {
        { "listed", { line }, {}, {}, {}, kClassListed, "DUP" },
        { "cleared", {}, { with("Deleted") }, { with("Saved") }, {}, kClassCleared, "Deleted" },
        { "saved follow-up", {}, {}, { with("Unread"), with("Saved (Follow-up)") }, {}, 5, "Saved (Follow-up)" },
        { "read", {}, {}, {}, { with("Unread"), with("Read") }, kClassRead, "Read" },
        { "new", { StoryLine(older) }, { StoryLine(older) }, {}, {}, kClassNew, "Unread" },
    };
    for (const Case &c : cases) {
        TStory fresh = s;
        // ClassifyStory may remove lines from the story list and writes the status into the story,
        // so each row works on its own copies.
        QStringList list = c.list;
        EXPECT_EQ(ClassifyStory(fresh, list, c.deleted, c.saved, c.read), c.answer) << c.what;
        EXPECT_EQ(fresh.status, QString::fromLatin1(c.status)) << c.what;
    }
    // An older unsaved version of the story leaves the story list; a saved one stays.
    QStringList list { StoryLine(older) };
    // Both stories have the same link and differ only in date and status, so the newer one
    // replaces the older. A saved status protects the old line, because the user chose to keep it.
    TStory fresh = s;
    ClassifyStory(fresh, list, {}, {}, {});
    EXPECT_TRUE(list.isEmpty());
    older.status = QStringLiteral("Saved");
    list = { StoryLine(older) };
    ClassifyStory(fresh, list, {}, {}, {});
    EXPECT_EQ(list.size(), 1);
    // The line at index 0 has the same link but an earlier date, so it is passed over and the
    // exact version at index 1 is found.
    EXPECT_EQ(FindStoryLine({ StoryLine(older), line }, s), 1);

    // Pruning: old lines go, unreadable dates stay.
    TStory undated = s;
    undated.fullDate = QStringLiteral("whenever");
    // With the limit at 10 December both lines of 1 December go, their saved status
    // notwithstanding, and the rest keep their order. The old lines stand apart so that removing
    // one while looping can't hide the other. The result says whether anything was removed, hence
    // false on the second run.
    QStringList archive { StoryLine(older), line, StoryLine(older), StoryLine(undated) };
    EXPECT_TRUE(PruneArchiveLines(archive, At(2026, 12, 10, 0, 0)));
    EXPECT_EQ(archive, (QStringList { line, StoryLine(undated) }));
    EXPECT_FALSE(PruneArchiveLines(archive, At(2026, 12, 10, 0, 0)));

    // The text filter ignores case and matches a part of the headline. The last argument is a
    // separate condition: when it is set, a story already read is refused even without a filter
    // text.
    EXPECT_TRUE(StoryPassesFilter(s, QStringLiteral("HEADL"), false));
    EXPECT_FALSE(StoryPassesFilter(s, QStringLiteral("absent"), false));
    TStory read = s;
    read.status = QStringLiteral("Read");
    EXPECT_FALSE(StoryPassesFilter(read, QString(), true));
    QStringList history { QStringLiteral("Weather") };
    // An entry that differs only in case counts as already present and leaves the history
    // unchanged. A new one goes to the front, so the latest filter comes first.
    EXPECT_FALSE(AddToFilterHistory(history, QStringLiteral("wEATHER")));
    EXPECT_TRUE(AddToFilterHistory(history, QStringLiteral("Sports")));
    EXPECT_EQ(history, (QStringList { QStringLiteral("Sports"), QStringLiteral("Weather") }));
}

// The standard sorts require a strict weak ordering, and with a comparison that breaks it their
// behaviour is undefined. Unreadable dates and numbers are the usual way to break it, so the
// values include several of them, as well as duplicates and texts that differ only in case.
TEST(NewsRulesTest, SortOrderingsAreStrictWeak)
{
    const QStringList dates { "12/16/2026 9:05:00 AM", "junk",      "1/2/2025 1:00:00 PM",  "",
                              "12/16/2026 9:05:00 AM", "also junk", "6/30/2026 11:59:59 PM" };
    const QStringList numbers { "10", "x", "2", "", "-3", "2" };
    const QStringList texts { "beta", "Alpha", "alpha", "Gamma", "" };
    // Tries every triple of values: nothing is less than itself, no two are less than each other,
    // and both "less" and "neither is less" carry over from a-b and b-c to a-c.
    auto checkStrictWeak = [](const QStringList &values, auto less) {
        for (const QString &a : values) {
            EXPECT_FALSE(less(a, a)) << a.toStdString();
            for (const QString &b : values) {
                EXPECT_FALSE(less(a, b) && less(b, a));
                for (const QString &c : values) {
                    if (less(a, b) && less(b, c)) {
                        EXPECT_TRUE(less(a, c));
                    }
                    // If "junk" compared equal to every date, then 2025 and 2026 would each equal
                    // "junk" without equalling each other, and this check would fail. Unreadable
                    // values must therefore share one fixed place in the order.
                    const bool abEq = !less(a, b) && !less(b, a);
                    const bool bcEq = !less(b, c) && !less(c, b);
                    if (abEq && bcEq) {
                        EXPECT_TRUE(!less(a, c) && !less(c, a));
                    }
                }
            }
        }
    };
    checkStrictWeak(dates, DateTextLess);
    checkStrictWeak(numbers, NumberTextLess);
    checkStrictWeak(texts, TextLess);

    QStringList sorted = dates;
    // The seed is fixed so that runs can be repeated. The library may still shuffle in its own
    // way, so the checks below rest only on the sorted order.
    std::mt19937 random(7);
    std::shuffle(sorted.begin(), sorted.end(), random);
    std::stable_sort(sorted.begin(), sorted.end(), DateTextLess);
    // Indexes 0 to 2 hold the unreadable texts, so the earliest real date is at 3. Sorted as plain
    // text, "12/16/2026" would come before "6/30/2026"; as dates it comes last.
    EXPECT_FALSE(ParseFullDate(sorted.at(2)).isValid()); // the three unreadable ones first
    EXPECT_EQ(sorted.at(3), QStringLiteral("1/2/2025 1:00:00 PM"));
    EXPECT_EQ(sorted.last(), QStringLiteral("12/16/2026 9:05:00 AM"));
}

TEST(NewsRulesTest, ReminderArithmetic)
{
    const QDateTime nine = At(2026, 12, 16, 9, 0);
    // A clock time already past today moves to tomorrow: at nine, 8:00 AM means the 17th. Asked at
    // seven, the same text still means the 16th.
    EXPECT_EQ(*ClockAlarmTime(QStringLiteral("08:00:00 AM"), nine), At(2026, 12, 17, 8, 0));
    EXPECT_EQ(*ClockAlarmTime(QStringLiteral("08:00:00 AM"), At(2026, 12, 16, 7, 0)), At(2026, 12, 16, 8, 0));
    EXPECT_EQ(*ClockAlarmTime(QStringLiteral("1:30:00 PM"), nine), At(2026, 12, 16, 13, 30));
    EXPECT_FALSE(ClockAlarmTime(QStringLiteral("25:99"), nine).has_value());
    // 300 minutes from nine is 14:00 the same day and is accepted, while 1440 minutes is a whole
    // day ahead and is refused. Text that is no number must end up refused as well, not as an
    // alarm at once.
    EXPECT_TRUE(AlarmTimeValid(MinutesAlarmTime(QStringLiteral("300"), nine), nine));
    EXPECT_FALSE(AlarmTimeValid(MinutesAlarmTime(QStringLiteral("1440"), nine), nine));
    EXPECT_FALSE(AlarmTimeValid(MinutesAlarmTime(QStringLiteral("soon"), nine), nine));

    // Numbers are brought into the range 1 to 300, so 301 becomes 300 and -4 becomes 1. Text that
    // is no number gives 30 instead of a limit.
    const struct
    {
        const char *in;
        const char *fixed;
    } minutes[] = { { "301", "300" }, { "0", "1" }, { "-4", "1" }, { "a", "30" }, { "45", "45" } };
    for (const auto &c : minutes)
        EXPECT_EQ(FixMinutesFromNow(QString::fromLatin1(c.in)), QString::fromLatin1(c.fixed)) << c.in;
    // Steps wrap around at the ends: 1 to 300 for the minutes, 1 to 60 for the snooze. So "60"
    // going up gives 61 in the one and 1 in the other. An empty text counts as 30 and 5 before the
    // step, giving 31 and 6, but letters set the snooze to 5 without a step.
    const struct
    {
        const char *in;
        bool up;
        const char *minutesOut;
        const char *snoozeOut;
    } steps[] = { { "300", true, "1", "1" }, { "60", true, "61", "1" }, { "1", false, "300", "60" },
                  { "7", false, "6", "6" },  { "", true, "31", "6" },   { "zz", true, "31", "5" } };
    for (const auto &c : steps) {
        EXPECT_EQ(StepMinutesFromNow(QString::fromLatin1(c.in), c.up), QString::fromLatin1(c.minutesOut)) << c.in;
        EXPECT_EQ(StepSnooze(QString::fromLatin1(c.in), c.up), QString::fromLatin1(c.snoozeOut)) << c.in;
    }
    EXPECT_EQ(SnoozeMinutes(QStringLiteral("")), 5);
    EXPECT_EQ(SnoozeMinutes(QStringLiteral("12")), 12);
    // The time is 4 hours, 59 minutes and 3.999 seconds. The fraction is cut off, not rounded, so
    // the display doesn't show a second more than is left.
    EXPECT_EQ(RemainingText(((4 * 60 + 59) * 60 + 3) * 1000LL + 999), QStringLiteral("04:59:03"));
}

// Two things must come together: a feed element, with or without a prefix, and the Atom namespace
// in either kind of quotes. Either one alone is not enough, as the RSS with a self link and the
// bare <feed> show.
TEST(NewsRules, AnAtomFeedIsToldFromRss)
{
    const struct
    {
        const char *document;
        bool atom;
    } rows[] = {
        { "<?xml version=\"1.0\"?><feed xmlns=\"http://www.w3.org/2005/Atom\"><entry><title>x</title></entry></feed>", true },
        { "<atom:feed xmlns:atom='http://www.w3.org/2005/Atom'></atom:feed>", true },
        { "<rss version=\"2.0\"><channel><item><title>x</title></item></channel></rss>", false },
        // RSS that names the Atom namespace for its self link is still RSS.
        { "<rss xmlns:atom=\"http://www.w3.org/2005/Atom\"><channel><atom:link href=\"x\"/><item/></channel></rss>", false },
        { "<feed><entry/></feed>", false }, // no Atom namespace: not known as Atom
        { "", false },
    };
    for (const auto &r : rows) {
        EXPECT_EQ(NewsRules::IsAtomFeedDocument(QString::fromUtf8(r.document)), r.atom) << r.document;
        // The scan reports the same answer in its result, and both are checked on each row so that
        // they can't drift apart. The time and the decoder don't matter here, hence the real clock
        // and a function that returns its text unchanged.
        EXPECT_EQ(NewsRules::ScanFeedDocument(QString::fromUtf8(r.document), QStringLiteral("d"), QDateTime::currentDateTime(),
                                              [](const QString &t) { return t; })
                      .atom,
                  r.atom)
            << r.document;
    }
}
