// The bibliography's rules: what each type shows and refuses, the sort key, the 20-line record,
// the .bbd file, and the APA and MLA forms of an entry.
#include "wordprocessor/bibliorules.h"

#include <gtest/gtest.h>

using namespace Biblio;

namespace {

// Checks the bibliography rules on entries built in memory. Most tests start from article(), a
// complete web page article, and then clear or replace single fields so that one rule decides the
// result. The same entry runs through the sort key, the twenty-line record, a whole .bbd file and
// back, and the two printed forms. The time for the key and the date that replaces an unreadable
// one are passed in, so no expected text depends on the clock.
TEntry article()
{
    TEntry e;
    e.type = TRefType::WebPageArticle;
    e.fields[Author] = QStringLiteral("Smith, John R.");
    e.fields[Title] = QStringLiteral("Great Trips");
    e.fields[PubDate] = QStringLiteral("2005, August 3");
    e.fields[PubName] = QStringLiteral("Travel Weekly");
    e.fields[URL] = QStringLiteral("http://example.org/trips");
    e.accessed = QDate(2005, 8, 5);
    return e;
}

} // namespace

// The first half covers which fields a type shows, the second which blank fields it refuses. The
// two agree for WebSite: it does not show Title, so a filled Title cannot satisfy its check.
TEST(BiblioRules, EachTypeShowsItsFieldsAndRefusesWhatItNeeds)
{
    EXPECT_TRUE(FieldShown(TRefType::WebPageArticle, URL));
    EXPECT_FALSE(FieldShown(TRefType::BookPrinted, URL));
    EXPECT_TRUE(FieldShown(TRefType::BookPrinted, City));
    EXPECT_TRUE(FieldShown(TRefType::OnlineDatabase, DbCompany));
    EXPECT_FALSE(FieldShown(TRefType::Other, DbName));
    EXPECT_FALSE(FieldShown(TRefType::WebSite, Title));
    EXPECT_EQ(TitleCaption(TRefType::WebPageOther), QStringLiteral("Web Page Title"));

    // One entry is changed step by step from here on, so each expectation depends on the fields
    // left by the steps before it.
    TEntry e;
    e.fields[Author] = QStringLiteral("Smith");
    EXPECT_EQ(ValidationMessage(e), QString()); // an author and no title
    e.fields[Author].clear();
    EXPECT_EQ(ValidationMessage(e), QStringLiteral("\r\rAuthor and Article/Title fields cannot both be blank."));
    // WebSite asks for an author or a PubName, so the Title set next changes nothing, while "Site"
    // in PubName is enough without an author.
    e.type = TRefType::WebSite;
    e.fields[Title] = QStringLiteral("A title is not enough");
    EXPECT_EQ(ValidationMessage(e),
              QStringLiteral("\r\rAuthor and Site/Publication/Book Name fields cannot both be blank."));
    e.fields[PubName] = QStringLiteral("Site");
    EXPECT_EQ(ValidationMessage(e), QString());
    // A printed book needs both names. Author is still blank here and PubName still holds "Site",
    // so the author is the one reported; below, the roles are swapped.
    e.type = TRefType::BookPrinted;
    EXPECT_EQ(ValidationMessage(e), QStringLiteral("\r\r    Author Name cannot be blank."));
    e.fields[Author] = QStringLiteral("Jones");
    e.fields[PubName].clear();
    EXPECT_EQ(ValidationMessage(e), QStringLiteral("\r\r    Book Name cannot be blank."));
}

TEST(BiblioRules, TheSortKeyTakesTheFirstFieldsPresent)
{
    // The time ends every key as month, day, two-digit year, hour, minute and second: 31 August
    // 2005, 14:05:09 gives 083105140509.
    const QDateTime at(QDate(2005, 8, 31), QTime(14, 5, 9));
    TEntry e = article();
    EXPECT_EQ(SortKey(e, at), QStringLiteral("Smith, John R.Great Trips083105140509"));
    // The placeholder counts as a blank author. The key takes the first two texts present among
    // author, title and publication name, so it moves on to title and publication.
    e.fields[Author] = QStringLiteral("(NOT FOUND)");
    EXPECT_EQ(SortKey(e, at), QStringLiteral("Great TripsTravel Weekly083105140509"));
    e.fields[Title].clear();
    // With a single text left, " ZZZZZ " fills the place of the second one.
    EXPECT_EQ(SortKey(e, at), QStringLiteral("Travel Weekly ZZZZZ 083105140509"));
    e.fields[PubName].clear();
    // The entry still has its date and address, but neither serves as a sort text, so the fixed
    // wording takes over.
    EXPECT_EQ(SortKey(e, at), QStringLiteral("ZZZZZ (No sort field available) ZZZZZ 083105140509"));
}

TEST(BiblioRules, RecordsHoldTwentyLinesWithoutLineBreaksAndAnIsoDate)
{
    TEntry e = article();
    // The text has outer blanks, a bare line feed inside and a CR LF at the end. The inner break
    // must become one blank and the ends must be trimmed, giving "Line one line two".
    e.fields[Title] = QStringLiteral("  Line one\nline two\r\n");
    const QStringList lines = Record(e, QStringLiteral("key"));
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines[0], QStringLiteral("key"));
    EXPECT_EQ(lines[1], QStringLiteral("A"));
    EXPECT_EQ(lines[2], QStringLiteral("10"));
    EXPECT_EQ(lines[4], QStringLiteral("Line one line two"));
    EXPECT_EQ(lines[15], QStringLiteral("2005-08-05"));
    // A record is found by counting lines, so a break left inside one field would shift every line
    // after it.
    for (const QString &l : lines)
        EXPECT_FALSE(l.contains(QLatin1Char('\n')) || l.contains(QLatin1Char('\r')));
    // An older file's short date is still read; an unreadable one is today.
    QStringList old = lines;
    old[15] = QStringLiteral("8/5/2005");
    EXPECT_EQ(EntryAt(old, 0, QStringLiteral("M/d/yyyy"), QDate(2026, 1, 1))->accessed, QDate(2005, 8, 5));
    old[15] = QStringLiteral("soon");
    EXPECT_EQ(EntryAt(old, 0, QStringLiteral("M/d/yyyy"), QDate(2026, 1, 1))->accessed, QDate(2026, 1, 1));
    // These twenty lines hold a single record, so asking at 1 gives no value.
    EXPECT_FALSE(EntryAt(old, 1, QStringLiteral("M/d/yyyy"), QDate(2026, 1, 1)).has_value());
}

TEST(BiblioRules, ATwoEntryFileComesBackAndEqualKeysLoseNothing)
{
    const QDateTime at(QDate(2005, 8, 31), QTime(14, 5, 9));
    TBibliography b;
    TEntry second = article();
    second.fields[Author] = QStringLiteral("Adams, Ann");
    b.Add(article(), at);
    b.Add(second, at);
    // This key equals the first one down to the second, yet the entry must be added and not
    // replace the other: three entries make 60 lines.
    b.Add(article(), at); // the same second, the same texts
    ASSERT_EQ(b.Count(), 3);
    EXPECT_EQ(b.entries.size(), 60);
    // Adams was added second but comes first, so keys is kept in sorted order and not in the order
    // of adding.
    EXPECT_TRUE(b.keys[0].startsWith(QStringLiteral("Adams")));

    TBibliography two;
    two.Add(article(), at);
    two.Add(second, at);
    const QByteArray file = two.FileText();
    // Every line ends in CR LF, the last one included. The record's last line is empty, which is
    // why two line ends close the file; two records of 20 lines give the 40 counted next.
    EXPECT_TRUE(file.endsWith("\r\n\r\n"));
    EXPECT_EQ(file.count("\r\n"), 40);
    TBibliography back;
    QString error;
    ASSERT_TRUE(back.Load(file, &error)) << error.toStdString();
    EXPECT_EQ(back.entries, two.entries);
    EXPECT_EQ(back.keys, two.keys);

    // A short or foreign file is refused and the bibliography stays.
    EXPECT_FALSE(back.Load(file.left(file.size() - 10), &error));
    // Cutting ten bytes removes at least the last two line ends, which leaves the second record
    // short of its twenty lines.
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(back.Load("just\r\nsome\r\ntext\r\n", &error));
    // Both refused loads must leave the two entries of the earlier successful load in place.
    EXPECT_EQ(back.Count(), 2);
    EXPECT_TRUE(back.Load(QByteArray(), &error)); // an empty bibliography
    // Zero bytes are accepted, unlike a broken file, and do replace the two entries.
    EXPECT_EQ(back.Count(), 0);
    EXPECT_EQ(ProposedFileName(QDate(2005, 8, 31)), QStringLiteral("Bibliography_08-31-05.bbd"));
}

// Records of a file that share a key (in any letter case) get the next free counter, in the order
// read, and a file of thousands of them is read as quickly as any other: each record looked for
// its key among all the keys for each counter it tried (a file of 2,000 records with one key took
// half a minute, one of 5,000 some minutes).
TEST(BiblioRules, RecordsSharingAKeyAreNumberedInTheOrderRead)
{
    // Builds file bytes with one record for each key: the key, two fixed lines and seventeen empty
    // ones, each ended by CR LF.
    const auto file = [](const QStringList &keys) {
        QByteArray bytes;
        for (const QString &key : keys) {
            QStringList lines { key, QStringLiteral("A"), QStringLiteral("10") };
            while (lines.size() < 20)
                lines << QString();
            for (const QString &line : lines)
                bytes += line.toUtf8() + "\r\n";
        }
        return bytes;
    };
    // Takes every twentieth line, which is where a record keeps its key, so the result is in the
    // order of the records.
    const auto recordKeys = [](const TBibliography &b) {
        QStringList out;
        for (qsizetype i = 0; i < b.entries.size(); i += 20)
            out << b.entries.at(i);
        return out;
    };
    const QString none = QStringLiteral("ZZZZZ (No sort field available)");

    TBibliography b;
    QString error;
    ASSERT_TRUE(b.Load(file({ "K", "k", "K #2", "", "", "K", "other" }), &error)) << error.toStdString();
    // "k" meets "K" and becomes "k #2". The file's own "K #2" then collides with that and gets a
    // counter of its own, "K #2 #2". The last "K" finds 2 taken and gets 3. A blank key takes the
    // no-sort-field text first and is then numbered like the others.
    const QStringList read { "K", "k #2", "K #2 #2", none, none + " #2", "K #3", "other" };
    EXPECT_EQ(recordKeys(b), read);
    // The keys list has an order of its own, so both sides are sorted and only their contents are
    // compared.
    QStringList keys = b.keys;
    keys.sort();
    QStringList sorted = read;
    sorted.sort();
    EXPECT_EQ(keys, sorted);

    QStringList same;
    QStringList numbered;
    for (int i = 1; i <= 5000; ++i) {
        same << QStringLiteral("Same");
        // The first record keeps the bare key and counting starts at 2, so the last one is "Same
        // #5000".
        numbered << (i == 1 ? QStringLiteral("Same") : QStringLiteral("Same #%1").arg(i));
    }
    // Loading into the same object replaces the seven records read before, hence exactly 5000
    // below.
    ASSERT_TRUE(b.Load(file(same), &error)) << error.toStdString();
    EXPECT_EQ(recordKeys(b), numbered);
    EXPECT_EQ(b.Count(), 5000);
}

TEST(BiblioRules, ApaAndMlaFormsOfAnEntry)
{
    const TEntry e = article();
    // The second argument picks the form: true for APA, false for MLA.
    const QList<TPiece> apa = FormatEntry(e, true);
    EXPECT_EQ(PlainText(apa),
              QStringLiteral("Smith, John R. Great Trips. (2005, August 3). Travel Weekly. Retrieved "
                             "August 5, 2005, from http://example.org/trips"));
    // The pieces carry the formatting that PlainText drops, so italics are checked on the pieces
    // themselves.
    ASSERT_EQ(apa.size(), 5);
    EXPECT_TRUE(apa[3].italic);
    EXPECT_FALSE(apa[0].italic);
    // MLA puts the title in quotation marks and, for this web article, gives the access date but
    // not the publication date.
    EXPECT_EQ(PlainText(FormatEntry(e, false)),
              QStringLiteral("Smith, John R. \"Great Trips.\" Travel Weekly.  5 Aug. 2005 <http://example.org/trips>"));
    EXPECT_EQ(Heading(true), QStringLiteral("References"));
    EXPECT_EQ(Heading(false), QStringLiteral("Works Cited"));

    // A printed book: the page's address stays out, the issue makes the name end in a comma.
    TEntry book = e;
    book.type = TRefType::PeriodicalPrinted;
    book.fields[Issue] = QStringLiteral("12(3)");
    book.fields[Pages] = QStringLiteral("27-31");
    // A placeholder must not be printed as a publisher; neither form below contains it.
    book.fields[Publisher] = QStringLiteral("(not found)");
    EXPECT_EQ(PlainText(FormatEntry(book, true)),
              QStringLiteral("Smith, John R. Great Trips. (2005, August 3). Travel Weekly, 12(3), 27-31. "));
    // For the periodical MLA does print the publication date, after the issue and with a colon
    // before the pages. APA has it in brackets after the title.
    EXPECT_EQ(PlainText(FormatEntry(book, false)),
              QStringLiteral("Smith, John R. \"Great Trips.\" Travel Weekly, 12(3), 2005, August 3: 27-31. "));
}
