// The word processor's rules: the content test, the proposed and shown document names, the
// recent list, the autosave rotation, the caret after a drop, typed links, the word count, the
// margin units and the date texts.
#include "wordprocessor/wprules.h"

#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>

#include <gtest/gtest.h>

using namespace WPRules;

// Calls the word processor's rule functions with literal input and compares their answers. Several
// tests run a table of cases through one function, so a new case is usually a new row. The content
// and naming tests fill a QTextDocument through a cursor, and the recent-list test writes a real
// file to a temporary folder. No state is shared between tests, but inside the recent-list test
// each step works on the list the step before it left.
TEST(WPRules, TheContentTestSeesEveryFontTablesListsAndPictures)
{
    // Each case gets a fresh document, filled by the callback and judged before it goes away, so
    // nothing typed in one case can make a later one pass.
    const auto doc = [](const std::function<void(QTextCursor &)> &fill) {
        auto d = std::make_unique<QTextDocument>();
        QTextCursor c(d.get());
        fill(c);
        return DocumentContainsActualStuff(*d);
    };
    EXPECT_FALSE(doc([](QTextCursor &) {}));
    // A single visible character among blanks and a line break does not yet count as content,
    // while the two letters of the next case do.
    EXPECT_FALSE(doc([](QTextCursor &c) { c.insertText(QStringLiteral("  x  \n ")); }));
    EXPECT_TRUE(doc([](QTextCursor &c) { c.insertText(QStringLiteral("ab")); }));
    EXPECT_TRUE(doc([](QTextCursor &c) {
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setFontFamilies({ QStringLiteral("Arial") });
        c.insertText(QStringLiteral("Bold words"), bold);
    }));
    // The table's cells are all empty, so the table itself counts as content. The same holds below
    // for a list with no text in its item.
    EXPECT_TRUE(doc([](QTextCursor &c) { c.insertTable(2, 2); }));
    EXPECT_TRUE(doc([](QTextCursor &c) {
        c.insertTable(1, 1);
        c.insertText(QStringLiteral("cell"));
    }));
    EXPECT_TRUE(doc([](QTextCursor &c) { c.insertList(QTextListFormat::ListDisc); }));
    EXPECT_TRUE(doc([](QTextCursor &c) {
        QTextImageFormat image;
        image.setName(QStringLiteral("Pictures/1.png"));
        c.insertImage(image);
    }));
}

TEST(WPRules, SaveAsProposesANameFromTheFirstLine)
{
    const struct
    {
        const char *line, *name;
    } cases[] = {
        { "My: Trip/Report.", "My TripReport.cwp" },
        { "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwxyzabcdefghi.cwp" },
        { "", "untitled.cwp" },
        { "a", "untitled.cwp" },
        { "a;", "untitled.cwp" },
        { "::**", "untitled.cwp" },
        { "  Dear Sir,  ", "Dear Sir.cwp" },
        { "x?y", "xy.cwp" },
    };
    // Characters such as : / ? * ; are dropped, and so are outer blanks and the closing full stop.
    // What is left is cut to 35 characters before the extension is added: the row of 50 letters
    // keeps its first 26 and then "abcdefghi". At least two characters must remain, so "a;"
    // shrinks to "a" and falls back to untitled, but "x?y" leaves "xy" and is used.
    for (const auto &c : cases)
        EXPECT_EQ(ProposeDocumentName(QString::fromUtf8(c.line)), QString::fromUtf8(c.name)) << c.line;

    // The first line with text: a picture alone gives none.
    QTextDocument d;
    QTextCursor cur(&d);
    QTextImageFormat image;
    image.setName(QStringLiteral("p.png"));
    cur.insertImage(image);
    EXPECT_EQ(ProposeDocumentName(FirstTextLine(d)), QStringLiteral("untitled.cwp"));
    // The cursor still stands behind the picture, so the text makes four paragraphs: the picture,
    // an empty one, "Title line" and "more". The first two have to be skipped.
    cur.insertText(QStringLiteral("\n\nTitle line\nmore"));
    EXPECT_EQ(FirstTextLine(d), QStringLiteral("Title line"));
}

TEST(WPRules, LongDocumentNamesAreShortenedInTheMiddle)
{
    const QString seventy(70, QLatin1Char('a'));
    // 70 characters is the longest name shown whole.
    EXPECT_EQ(ShortenDocLabel(seventy), seventy);
    const QString long71 = QString(25, QLatin1Char('b')) + QString(46, QLatin1Char('c'));
    // The first 25 and the last 45 characters are kept with " ... " between them, so the 71
    // characters here lose just one c.
    EXPECT_EQ(ShortenDocLabel(long71), QString(25, QLatin1Char('b')) + " ... " + QString(45, QLatin1Char('c')));
}

TEST(WPRules, TheRecentListKeepsTwelveWithoutDuplicatesAndSurvivesAFile)
{
    QStringList list;
    // New entries go to the front, so after 13 additions d13 leads and d1 has dropped off the end.
    for (int i = 1; i <= 13; ++i)
        list = AddToRecentList(list, QStringLiteral("/docs/d%1.cwp").arg(i));
    ASSERT_EQ(list.size(), 12);
    EXPECT_EQ(list.first(), QStringLiteral("/docs/d13.cwp"));
    EXPECT_EQ(list.last(), QStringLiteral("/docs/d2.cwp")); // the oldest went
    // This is d5 in other capitals and with a trailing blank. It counts as the same document: the
    // old entry goes, the new spelling is put first as given, and the size stays at 12.
    list = AddToRecentList(list, QStringLiteral("/DOCS/D5.cwp "));
    EXPECT_EQ(list.size(), 12);
    EXPECT_EQ(list.first(), QStringLiteral("/DOCS/D5.cwp "));
    EXPECT_EQ(list.count(QStringLiteral("/docs/d5.cwp")), 0);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("recdocs.dat"));
    // The file does not exist yet, which reads as an empty list and not as an error.
    EXPECT_TRUE(ReadRecentList(file).isEmpty());
    ASSERT_TRUE(WriteRecentList(file, list));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so the bytes show the real line ends: one CR LF after
    // each entry, with the trailing blank of the first entry kept. Reading must strip the line end
    // but not that blank, or the comparison below fails.
    EXPECT_TRUE(f.readAll().startsWith("/DOCS/D5.cwp \r\n/docs/d13.cwp\r\n"));
    EXPECT_EQ(ReadRecentList(file), list);
}

TEST(WPRules, TheFirstAutosaveReplacesTheOldestFileAndLaterOnesRotate)
{
    const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1000000);
    const QDateTime t1 = t0.addSecs(60);
    const struct
    {
        // A null date stands for a missing file. The slots in the answers count from 1, while this
        // array counts from 0.
        std::array<QDateTime, 3> dates;
        int slot;
    } cases[] = {
        { { t0, QDateTime(), t1 }, 2 }, // file 2 missing
        { { t0, t0, t0 }, 1 }, // all equally old
        { { t1, t0, t0 }, 2 },          { { t1, t1, t0 }, 3 }, { { QDateTime(), QDateTime(), QDateTime() }, 1 },
    };
    // A last slot of 0 means nothing was saved yet, so the dates decide. A missing file wins over
    // any date, then the oldest file, and a tie goes to the lowest slot: { t1, t0, t0 } gives 2.
    for (const auto &c : cases)
        EXPECT_EQ(ChooseAutosaveSlot(0, c.dates), c.slot);
    // Once a slot was used, the next one follows it and 3 wraps to 1. The dates here are all null,
    // which would give slot 1 by the first-save rule, so the answer 2 shows that they no longer
    // matter.
    EXPECT_EQ(ChooseAutosaveSlot(1, {}), 2);
    EXPECT_EQ(ChooseAutosaveSlot(3, {}), 1);
    EXPECT_EQ(AutosaveFileNames()[1], QStringLiteral("Autosaved_backup document.cwp"));
}

TEST(WPRules, TheCaretComesBackAfterADropInsideTheDocument)
{
    const struct
    {
        int blocks, savedBlock, savedOffset;
        // The spot is a paragraph counted from 0 and an offset in it, where -1 means the end of
        // that paragraph.
        TCaretSpot spot;
    } cases[] = {
        { 1, 0, 3, { 0, -1 } }, // one paragraph: its end
        { 1, 4, 3, { 0, -1 } }, // ... whatever was saved
        { 5, 1, 7, { 2, -1 } }, // the end of the paragraph after the saved one
        { 5, 3, 7, { 4, -1 } }, // ... the last one
        { 5, 4, 7, { 4, 7 } }, // the last paragraph: where the caret was
        { 3, 6, 2, { 2, -1 } }, // a moving drop took the paragraph away: the document's end
        { 0, 0, 0, { 0, -1 } },
    };
    // With 5 paragraphs, a caret saved in paragraph 1 comes back at the end of paragraph 2. Saved
    // in the last paragraph, 4, it has no following one and keeps its offset 7. A saved number
    // beyond the last paragraph is brought back to the last one, and a count of 0 still gives
    // paragraph 0 rather than -1.
    for (const auto &c : cases)
        EXPECT_EQ(DropRestoreCaret(c.blocks, c.savedBlock, c.savedOffset), c.spot)
            << c.blocks << " " << c.savedBlock << " " << c.savedOffset;
}

TEST(WPRules, AWebAddressTypedBeforeTheCaretIsFound)
{
    const struct
    {
        const char *typed;
        int start, length;
        const char *target; // null: no link
    } cases[] = {
        { "see www.example.com", 4, 15, "http://www.example.com" },
        { "https://a.test/x?q=1", 0, 20, "https://a.test/x?q=1" },
        { "(HTTP://A.TEST/path).", 1, 18, "HTTP://A.TEST/path" }, // brackets and the full stop stay outside
        { "mail mailto:ann@b.test,", 5, 17, "mailto:ann@b.test" },
        { "ftp://files.test", 0, 16, "ftp://files.test" },
        { "a www.", 0, 0, nullptr }, // only the prefix
        { "example.com", 0, 0, nullptr },
        { "see www.example.com ", 0, 0, nullptr }, // the blank is already typed
        { "", 0, 0, nullptr },
    };
    for (const auto &c : cases) {
        const std::optional<TTypedLink> link = TypedLinkBeforeCaret(QString::fromUtf8(c.typed));
        // This must be an ASSERT: if a link turned up where none is expected, the lines below
        // would go on to compare it with a null target.
        ASSERT_EQ(link.has_value(), c.target != nullptr) << c.typed;
        if (!link)
            continue;
        EXPECT_EQ(link->start, c.start) << c.typed;
        EXPECT_EQ(link->length, c.length) << c.typed;
        EXPECT_EQ(link->target, QString::fromUtf8(c.target)) << c.typed;
    }
    // The blanks around the address are trimmed before it goes into the hint.
    EXPECT_EQ(LinkHint(QStringLiteral(" http://a.test ")), QStringLiteral("Ctrl+Click to launch http://a.test"));
}

TEST(WPRules, WordsAndCharactersAreCounted)
{
    const TWordCount c = ComprehensiveWordCount(QStringLiteral("Hello, world!  It's 5 o'clock."));
    // Apostrophes split words: Hello, world, It, s, 5, o, clock.
    EXPECT_EQ(c.words, 7);
    EXPECT_EQ(c.totalChars, 30);
    EXPECT_EQ(c.nonBlankChars, 25);
    // The average counts just the characters inside words, without punctuation: 20 / 7 = 2.857,
    // rounded to 2.86. The 25 non-blank characters would give 3.57.
    EXPECT_EQ(TwoDecimals(c.averageWordLength), QStringLiteral("2.86"));

    const TWordCount blank = ComprehensiveWordCount(QStringLiteral("   \t \r\n "));
    EXPECT_EQ(blank.words, 0);
    // A text of nothing but blanks reports no characters at all, not the number of its blanks. The
    // average must not divide by the zero words either, and it prints as "0" without decimals.
    EXPECT_EQ(blank.totalChars, 0);
    EXPECT_EQ(blank.nonBlankChars, 0);
    EXPECT_EQ(TwoDecimals(blank.averageWordLength), QStringLiteral("0"));

    // The hyphen, @, full stop and backslash separate words too: e, mail, a, b, c, x, y.
    EXPECT_EQ(ComprehensiveWordCount(QStringLiteral("e-mail a@b.c x\\y")).words, 7);
    EXPECT_EQ(
        WordCountMessage(c, 1, std::nullopt),
        QStringLiteral("\rEntire Document      Page count:  1\r\rWord Count:   7\rCharacter Count (no spaces):   25\r"
                       "Character Count (with spaces):   30\rAverage Word Length:   2.86"));
    // The selection's part is appended only when a second count is passed. A count of zero words
    // still shows it, unlike std::nullopt above.
    EXPECT_TRUE(
        WordCountMessage(c, 2, blank).contains(QStringLiteral("\r\r(Selected Area Only)\r\rWord Count:   0\r")));
}

TEST(WPRules, MarginSlidersAndInchesConvert)
{
    const struct
    {
        int position;
        double inches;
    } slider[] = { { 0, 0.5 }, { 10, 1.0 }, { 15, 1.25 }, { 40, 2.5 } };
    for (const auto &c : slider) {
        // One slider step is a twentieth of an inch above a base of half an inch: position 15
        // gives 0.5 + 15 / 20 = 1.25.
        EXPECT_DOUBLE_EQ(SliderToInches(c.position), c.inches);
        EXPECT_EQ(InchesToSlider(c.inches), c.position);
    }
    // Margins outside the slider's range stop at its ends: 3.0 inches would be position 50 and
    // becomes 40, and 0.25 would be -5 and becomes 0.
    EXPECT_EQ(InchesToSlider(3.0), 40);
    EXPECT_EQ(InchesToSlider(0.25), 0);
    EXPECT_EQ(InchesToSlider(0.75), 5);
    EXPECT_EQ(InchesToPixels(1.0), 96);
    EXPECT_EQ(InchesToPixels(1.25), 120);
    EXPECT_EQ(InchesToPixels(0.75), 72);
    // The presets are reached by index, so inserting or reordering entries breaks these two
    // checks.
    EXPECT_STREQ(Presets()[5].text, "Business Letter Template");
    EXPECT_STREQ(Presets()[1].text, "Homework 1\" margin 1.0 sp TNR12");
    // The date is passed in, so the expected text does not depend on the day the test runs. The
    // day has no leading zero.
    const QString letter = LetterTemplate(QDate(2026, 3, 5));
    EXPECT_TRUE(
        letter.startsWith(QStringLiteral("Your Company Name\n(company return address)\n(city, ST, zip)\n\n\n\n\n"
                                         "March 5, 2026\n\n\nRecipient Company or Name\n")));
    EXPECT_TRUE(letter.endsWith(QStringLiteral("Sincerely,\n\nYour Name\nYour Company Title")));
}

TEST(WPRules, TypedDatesAreReadByTheOrderAndTheCenturyWindow)
{
    using O = TDateOrder;
    // The base starts a window of 100 years for two-digit years. With 1950, 49 becomes 2049 and 50
    // becomes 1950. Between 2025 and 2026 the window moves by ten whole years.
    const int base = CenturyBaseFor(2026);
    EXPECT_EQ(base, 1950);
    EXPECT_EQ(CenturyBaseFor(2025), 1940);
    const struct
    {
        const char *text;
        O order;
        QDate date; // null: date 0
        bool valid;
    } cases[] = {
        { "", O::DayFirst, QDate(), true },
        { "31/02/2005", O::DayFirst, {}, false },
        { "1/2/05", O::DayFirst, QDate(2005, 2, 1), true },
        { "1/2/49", O::DayFirst, QDate(2049, 2, 1), true },
        { "1/2/50", O::DayFirst, QDate(1950, 2, 1), true },
        { "010205", O::DayFirst, QDate(2005, 2, 1), true },
        { "01022005", O::DayFirst, QDate(2005, 2, 1), true },
        { "0102200", O::DayFirst, {}, false },
        { "1/2/200", O::DayFirst, {}, false },
        { "20050831", O::YearFirst, QDate(2005, 8, 31), true },
        { "050831", O::YearFirst, QDate(2005, 8, 31), true },
        { "205/8/31", O::YearFirst, {}, false },
        { "2005/8/31", O::YearFirst, QDate(2005, 8, 31), true },
        { "12/31/2005", O::MonthFirst, QDate(2005, 12, 31), true },
        { "/1/2", O::DayFirst, {}, false },
        { "1//2", O::DayFirst, {}, false },
        { "1/2/", O::DayFirst, {}, false },
        { "1/2/3/4", O::DayFirst, {}, false },
        { "1/234/05", O::DayFirst, {}, false },
        { "1a/2/05", O::DayFirst, {}, false },
        { "00/00/0000", O::DayFirst, QDate(), true },
        { "12345678901", O::DayFirst, {}, false },
    };
    // Two results must be kept apart: an empty optional means the text was refused, while an
    // optional holding a null date means that no date was given, as for "" and "00/00/0000".
    // Without separators, 6 or 8 digits are read and 7 are refused. A year of three digits is
    // refused in either form.
    for (const auto &c : cases) {
        const std::optional<QDate> d = ParseDate(QString::fromLatin1(c.text), c.order, QLatin1Char('/'), base);
        EXPECT_EQ(d.has_value(), c.valid) << c.text;
        // The EXPECT above does not stop the test, so the optional is checked again before it is
        // read.
        if (d && c.valid) {
            EXPECT_EQ(*d, c.date) << c.text;
        }
    }
    // With the last argument false, the empty text accepted in the first row is refused.
    EXPECT_FALSE(ParseDate(QString(), O::DayFirst, QLatin1Char('/'), base, false).has_value());

    // The order follows the part that comes first in the format. The mask has fixed widths, two
    // digits for day and month and four for the year, even where the format says M/d.
    EXPECT_EQ(DateOrderFromFormat(QStringLiteral("M/d/yyyy")), O::MonthFirst);
    EXPECT_EQ(DateMask(O::MonthFirst, DateSeparatorFromFormat(QStringLiteral("M/d/yyyy"))),
              QStringLiteral("00/00/0000"));
    EXPECT_EQ(DateOrderFromFormat(QStringLiteral("yyyy-MM-dd")), O::YearFirst);
    EXPECT_EQ(DateMask(O::YearFirst, DateSeparatorFromFormat(QStringLiteral("yyyy-MM-dd"))),
              QStringLiteral("0000-00-00"));
    EXPECT_EQ(DateOrderFromFormat(QStringLiteral("dd.MM.yy")), O::DayFirst);
    EXPECT_EQ(FormatDate(QDate(2005, 8, 31), O::DayFirst, QLatin1Char('.')), QStringLiteral("31.08.2005"));
    EXPECT_EQ(FormatDate(QDate(2005, 8, 31), O::YearFirst, QLatin1Char('-')), QStringLiteral("2005-08-31"));
}
