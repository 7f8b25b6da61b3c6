// The Word Tool's rules: cleaning a selection, the word a define request takes, the thesaurus
// replacement and the history of looked-up words.
#include "wordprocessor/wordtoolrules.h"

#include <gtest/gtest.h>

using namespace WordTool;

TEST(WordToolRules, SelectionsAreCleanedForALookUp)
{
    // Quotes, brackets and punctuation go from the ends only: "'it's'" loses its outer quotes and
    // keeps the apostrophe inside. A selection of nothing but punctuation becomes empty.
    const struct
    {
        const char *in, *out;
    } cases[] = {
        { "  \"geese,\" ", "geese" }, { "(hello!)", "hello" }, { "'it's'", "it's" }, { "end.;:", "end" }, { "...", "" },
        { "ice cream", "ice cream" }, { "x-ray", "x-ray" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CleanSelection(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(WordToolRules, TheWordOfADefineRequestComesFromThePageSelection)
{
    // One character past the longest selection taken whole: 261 gives the "too large" text, while
    // 260 below passes unchanged.
    const QString large(261, QLatin1Char('a'));
    const struct
    {
        QString selection, word;
    } cases[] = {
        { QStringLiteral("  geese "), QStringLiteral("geese") },
        { QStringLiteral("a"), QString() }, // one character is no word
        { QString(), QString() },
        { MarkLargeSelection(large), QStringLiteral("(text selection too large)") },
        { MarkLargeSelection(QString(260, QLatin1Char('a'))), QString(260, QLatin1Char('a')) },
    };
    for (const auto &c : cases)
        EXPECT_EQ(WordFromPageSelection(c.selection), c.word) << c.selection.left(20).toStdString();
}

TEST(WordToolRules, AThesaurusReplacementKeepsTheSelectionsBlanks)
{
    // The blanks around the result come from the selection, and those of the chosen word are
    // dropped: " word" with " term " gives " term". A choice of blanks alone gives an empty
    // result, without the selection's blanks.
    const struct
    {
        const char *selection, *chosen, *result;
    } cases[] = {
        { " word ", "term", " term " }, { "word ", "term", "term " }, { " word", " term ", " term" },
        { "word", "term", "term" },     { " word ", "  ", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ThesaurusReplacement(QString::fromLatin1(c.selection), QString::fromLatin1(c.chosen)),
                  QString::fromLatin1(c.result))
            << c.selection;
}

TEST(WordToolRules, HistoryMovesARepeatedWordToTheEndUnlessNavigating)
{
    THistory h;
    // The second "cat" takes the first one out and goes to the end, so four additions leave three
    // entries and the index on the last, 2.
    for (const char *w : { "dog", "cat", "bird", "cat" })
        h.Add(QString::fromLatin1(w));
    EXPECT_EQ(h.Items, (QStringList { "dog", "bird", "cat" }));
    EXPECT_EQ(h.HistoryIndex, 2);
    // "Previous" from the current word goes one back, and does not reorder.
    const QString previous = h.Previous(QStringLiteral("cat"));
    EXPECT_EQ(previous, QStringLiteral("bird"));
    // While this flag is set, Add() leaves the list as it is and moves the index to the word's
    // place, here 1 for "bird". The caller sets and clears it around the call.
    h.NavigatingHistory = true;
    h.Add(previous);
    h.NavigatingHistory = false;
    EXPECT_EQ(h.Items, (QStringList { "dog", "bird", "cat" }));
    EXPECT_EQ(h.HistoryIndex, 1);
    EXPECT_EQ(h.Previous(QStringLiteral("bird")), QStringLiteral("dog"));
    h.NavigatingHistory = true;
    h.Add(QStringLiteral("dog"));
    EXPECT_EQ(h.HistoryIndex, 0);
    // Nothing comes before the first entry, so the answer is an empty string and the index stays
    // usable.
    EXPECT_EQ(h.Previous(QStringLiteral("dog")), QString());
}
