#include "navigation/flagwords.h"

#include <gtest/gtest.h>

using namespace FlagWords;

namespace {

QStringList hitsOf(const QStringList &texts, const QStringList &entries, const char *colour = "R")
{
    THits hits;
    for (const QString &text : texts)
        ScanText(text, entries, hits);
    return QByteArray(colour) == "R" ? hits.red : QByteArray(colour) == "B" ? hits.blue : hits.green;
}

} // namespace

// The three memos saved and read back: a blank line keeps its place without a prefix, a blank
// memo adds nothing, and only prefixed lines come back into the memos.
TEST(FlagWordsFile, MemosRoundTripThroughTheFile)
{
    const QStringList entries = EntriesFromMemos(QStringLiteral("tax\n\n+art\n"), QStringLiteral("  \n \n"),
                                                 QStringLiteral("red car\r\n  \r\nwine"));
    EXPECT_EQ(entries, (QStringList { "[[R]]tax", "", "[[R]]+art", "[[G]]red car", "  ", "[[G]]wine" }));

    const QByteArray bytes = FileBytes(entries);
    EXPECT_EQ(bytes, QByteArray("[[R]]tax\r\n\r\n[[R]]+art\r\n[[G]]red car\r\n  \r\n[[G]]wine\r\n"));
    EXPECT_EQ(ParseFile(bytes), entries);

    const TMemoLines memos = MemosFromEntries(ParseFile(bytes));
    EXPECT_EQ(memos.red, (QStringList { "tax", "+art" }));
    EXPECT_TRUE(memos.blue.isEmpty());
    EXPECT_EQ(memos.green, (QStringList { "red car", "wine" }));
}

TEST(FlagWordsFile, EightBitTextAndOtherLineEnds)
{
    // Words of 8-bit text stay 8-bit; a word beyond it makes the file UTF-8 so it survives.
    const QStringList latin { QStringLiteral("[[B]]caf\u00e9") };
    EXPECT_EQ(FileBytes(latin), QByteArray("[[B]]caf\xe9\r\n"));
    EXPECT_EQ(ParseFile(FileBytes(latin)), latin);
    const QStringList wide { QStringLiteral("[[B]]caf\u00e9"), QStringLiteral("[[R]]\u043c\u0438\u0440") };
    EXPECT_EQ(ParseFile(FileBytes(wide)), wide);
    // LF line ends and a last line without one are read too.
    EXPECT_EQ(ParseFile("[[R]]a\n[[G]]b"), (QStringList { "[[R]]a", "[[G]]b" }));
    EXPECT_TRUE(ParseFile(QByteArray()).isEmpty());
}

TEST(FlagWordsFile, SessionWordsStandFirstAsRed)
{
    const QStringList file { "[[B]]blue", "[[R]]red" };
    EXPECT_EQ(WithSessionWords(file, QStringLiteral("one\n \ntwo words\n")),
              (QStringList { "[[R]]one", "[[R]]two words", "[[B]]blue", "[[R]]red" }));
    EXPECT_EQ(WithSessionWords(file, QStringLiteral(" \n ")), file);
}

TEST(FlagWordsScan, WholeWordAndAnywhereTerms)
{
    struct Row
    {
        const char *entry;
        const char *text;
        bool flagged;
    };
    const Row rows[] = {
        { "[[R]]+art", "a great party", false },
        { "[[R]]+art", "the artist", false },
        { "[[R]]+art", "Modern Art.", true },
        { "[[R]]+art", "art", true },
        { "[[R]]+art", "2art!", true }, // only letters A to Z bound a word
        { "[[R]]+art", "party art", true }, // a later occurrence counts
        { "[[R]]+ art ", "Artist (ART)", true }, // blanks around the "+" and the term go
        { "[[R]]art", "a great party", true },
        { "[[R]]art", "the artist", true },
        { "[[R]]art", "modern art.", true },
        { "[[R]]+aa", "aaa", false }, // overlapping occurrences stay inside the word
        { "[[R]]+aa", "aaa aa", true },
        { "[[R]]+", "a + b", false }, // nothing left after the "+"
        { "[[R]]", "anything", false },
        { "tax", "tax", false }, // no colour prefix
        { "[[X]]tax", "tax", false }, // an unknown colour
        { "  [[r]]TaX  ", "syntax", true }, // trimmed, any case
    };
    for (const Row &row : rows)
        EXPECT_EQ(!hitsOf({ QString::fromUtf8(row.text) }, { QString::fromUtf8(row.entry) }).isEmpty(), row.flagged)
            << row.entry << " in " << row.text;
}

TEST(FlagWordsScan, HitsAreLowerCaseQuotedAndListedOnce)
{
    const QStringList entries { "[[R]]Red Car", "[[B]]boat", "[[G]]+Sea", "[[R]]\"red car\"", "[[R]]red car" };
    THits hits;
    ScanText(QStringLiteral("A RED CAR by the sea"), entries, hits);
    // A second document (a frame) with the same words adds nothing.
    ScanText(QStringLiteral("red car, sea"), entries, hits);
    EXPECT_EQ(hits.red, (QStringList { "\"red car\"" }));
    EXPECT_TRUE(hits.blue.isEmpty());
    EXPECT_EQ(hits.green, (QStringList { "sea" }));
    EXPECT_FALSE(hits.isEmpty());

    // Entry order is list order, across documents.
    EXPECT_EQ(hitsOf({ QStringLiteral("beta"), QStringLiteral("alpha beta") }, { "[[B]]alpha", "[[B]]beta" }, "B"),
              (QStringList { "beta", "alpha" }));
    EXPECT_EQ(hitsOf({ QStringLiteral("alpha beta") }, { "[[B]]alpha", "[[B]]beta" }, "B"),
              (QStringList { "alpha", "beta" }));
}

TEST(FlagWordsScan, BoundsOfTheScan)
{
    // Only the first 200000 characters of a document are read.
    const QString late = QString(kScanTextLimit - 3, QLatin1Char('x')) + QStringLiteral(" needle");
    EXPECT_TRUE(hitsOf({ late }, { "[[R]]needle" }).isEmpty());
    EXPECT_EQ(hitsOf({ late.mid(10) }, { "[[R]]needle" }), QStringList { "needle" });
    // A whole-word term is looked at in 1001 places at most.
    QString crowded;
    for (int i = 0; i < kWholeWordTries; ++i)
        crowded += QStringLiteral("xart ");
    EXPECT_FALSE(OccursAsWholeWord(crowded.toUpper() + QStringLiteral("ART"), QStringLiteral("ART")));
    EXPECT_TRUE(OccursAsWholeWord(crowded.mid(5).toUpper() + QStringLiteral("ART"), QStringLiteral("ART")));
    // A blank text has nothing to find.
    EXPECT_TRUE(hitsOf({ QStringLiteral("   ") }, { "[[R]]+ " }).isEmpty());
}

TEST(FlagWordsPanel, HighlightTextsAndRowColours)
{
    EXPECT_EQ(HighlightText({ { "\"red car\"", "tax" } }), QStringLiteral("\"red car\" tax"));
    EXPECT_EQ(HighlightText({ { "a", "b" }, { "  c  " }, { "d" } }), QStringLiteral("a b c d"));
    EXPECT_EQ(HighlightText({ {}, {}, {} }), QString());
    EXPECT_EQ(RowColour(QStringLiteral("R")), QColor(205, 4, 7));
    EXPECT_EQ(RowColour(QStringLiteral("B")), QColor(20, 89, 190));
    EXPECT_EQ(RowColour(QStringLiteral("G")), QColor(0, 117, 0));
    EXPECT_FALSE(RowColour(QStringLiteral("X")).has_value());
}
