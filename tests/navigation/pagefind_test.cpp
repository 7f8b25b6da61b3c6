#include "navigation/pagefind.h"

#include <gtest/gtest.h>

using namespace PageFind;

TEST(PageFindTerms, BoxTextBecomesTermsShortestFirst)
{
    struct Case
    {
        const char *box;
        QStringList terms;
        const char *exclusion;
    };
    const Case cases[] = {
        // A lone word is never excluded, even a stop word.
        { "the", { "the" }, "(excluded:)" },
        // The phrase and its kept words; the stop word is listed once.
        { "the cat", { "cat", "the cat" }, "(excluded: the)" },
        // A single character is excluded before a blank, or as the last piece once a word was kept.
        { "a b", { "b", "a b" }, "(excluded: a)" },
        { "b a", { "a", "b a" }, "(excluded: b)" },
        { "apple red", { "red", "apple", "apple red" }, "(excluded:)" },
        { "red apple x", { "red", "apple", "red apple x" }, "(excluded: x)" },
        // Stop words in any case; an excluded word typed twice is listed once, as first typed.
        { "The cat its dog the", { "cat", "dog", "The cat its dog the" }, "(excluded: The, its)" },
        // Blank runs and line breaks collapse.
        { "  big\r\n  dog ", { "big", "dog", "big dog" }, "(excluded:)" },
        // Quoted phrases come before the words; quote characters stay part of a word.
        { "\"red apple\" pie", { "pie", "\"red", "apple\"", "red apple" }, "(excluded:)" },
        // Quotes around all of the text: the phrase without them, and the typed text.
        { "\"red apple\"", { "\"red", "apple\"", "red apple", "\"red apple\"" }, "(excluded:)" },
        // Page markup typed as a term stays a term (it is escaped wherever it is shown).
        { "<img onerror=x>", { "<img", "onerror=x>", "<img onerror=x>" }, "(excluded:)" },
        { "", {}, "(excluded:)" },
    };
    for (const Case &c : cases) {
        const TTerms t = SplitHighlightTerms(QString::fromUtf8(c.box));
        EXPECT_EQ(t.terms, c.terms) << c.box << " -> " << qPrintable(t.terms.join(QLatin1Char('|')));
        EXPECT_EQ(t.exclusion, QString::fromUtf8(c.exclusion)) << c.box;
    }
}

TEST(PageFindTerms, StopWordsAndOrder)
{
    for (const char *w : { "the", "IT'S", "My", "its", "no" })
        EXPECT_TRUE(IsHighlightStopWord(QString::fromUtf8(w))) << w;
    for (const char *w : { "them", "a", "cat", "it s" })
        EXPECT_FALSE(IsHighlightStopWord(QString::fromUtf8(w))) << w;
    EXPECT_TRUE(SearchTermLengthCompare(QStringLiteral("zz"), QStringLiteral("aaa")));
    EXPECT_TRUE(SearchTermLengthCompare(QStringLiteral("Abc"), QStringLiteral("abd")));
    EXPECT_FALSE(SearchTermLengthCompare(QStringLiteral("abd"), QStringLiteral("ABC")));
}

TEST(PageFindHighlight, PaletteWrapsAfterFourteen)
{
    const struct
    {
        int serial;
        const char *color;
    } cases[] = { { 0, "Yellow" },  { 1, "Yellow" },   { 2, "Lime" },    { 7, "#53A9FF" },
                  { 12, "Silver" }, { 14, "#FD8D6C" }, { 15, "Yellow" }, { 16, "Lime" } };
    for (const auto &c : cases)
        EXPECT_EQ(HighlightColor(c.serial), QLatin1String(c.color)) << c.serial;
}

TEST(PageFindHighlight, AnchorStampAndLinkAddress)
{
    const QDateTime when(QDate(2024, 3, 7), QTime(9, 5, 4, 32));
    EXPECT_EQ(HighlightStamp(when), QStringLiteral("07090504032"));
    EXPECT_EQ(HighlightStamp(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59, 999))), QStringLiteral("31235959999"));
    const struct
    {
        const char *page;
        const char *link;
    } cases[] = {
        { "http://h/p", "http://h/p#CorvalTextTag_07090504032" },
        { "http://h/p#top", "http://h/p#CorvalTextTag_07090504032" },
        { "http://h/p#CorvalTextTag_01010101010", "http://h/p#CorvalTextTag_07090504032" },
        { "http://h/p?q=1#a#CorvalTextTag_0", "http://h/p?q=1#CorvalTextTag_07090504032" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(HighlightLinkAddress(QString::fromUtf8(c.page), QStringLiteral("07090504032")),
                  QString::fromUtf8(c.link))
            << c.page;
}

TEST(PageFindHighlight, SummaryMarkupEscapesPageAndUserText)
{
    const QString linked =
        HighlightLinkedTerm(QStringLiteral("http://h/a\"b<c>#CorvalTextTag_1"), QStringLiteral("Yellow"),
                            QStringLiteral("<img src=x onerror=alert(1)>"));
    EXPECT_EQ(linked,
              QStringLiteral("<a href=\"http://h/a&quot;b&lt;c&gt;#CorvalTextTag_1\" target=\"_self\"><font "
                             "color=\"Black\"><span style=\"background-color: Yellow; font-weight: bolder;\">"
                             "&lt;img src=x onerror=alert(1)&gt;</span></font></a>"));
    const QString row = HighlightSummaryRow(12, QStringLiteral("T"));
    EXPECT_TRUE(row.contains(QStringLiteral("<td width=\"128\" align=\"center\"><font face=\"Arial\" size=\"2\" "
                                            "color=\"Black\">12</font></td>")));
    const QString head = HighlightSummaryHeader();
    EXPECT_TRUE(head.contains(QStringLiteral("Corval has highlighted the following search terms:")));
    EXPECT_TRUE(head.contains(QStringLiteral("Search term highlighted</font></u>") +
                              QStringLiteral("&nbsp;").repeated(39) + QStringLiteral("</td>")));
    // The exclusion row only when something was excluded; the repeat hint by page kind.
    EXPECT_FALSE(HighlightSummaryEnd(QStringLiteral("(excluded:)"), false).contains(QStringLiteral("excluded")));
    const QString end = HighlightSummaryEnd(QStringLiteral("(excluded: <b>)"), false);
    EXPECT_TRUE(end.contains(QStringLiteral("(excluded: &lt;b&gt;)")));
    EXPECT_TRUE(end.contains(QStringLiteral("(Click highlighted term to jump to first match, F4 to repeat; Refresh to "
                                            "clear; Some matches may be in hidden objects, some pages/subframes may "
                                            "suppress jumping.)")));
    EXPECT_TRUE(HighlightSummaryEnd(QStringLiteral("(excluded:)"), true)
                    .contains(QStringLiteral("first match, Refresh to clear;")));
}

TEST(PageFindText, QuotesPageKeysAndContinuation)
{
    const struct
    {
        const char *in;
        const char *out;
    } quotes[] = { { "\"red apple\"", "red apple" },
                   { "' x '", "x" },
                   { "\"mixed'", "\"mixed'" },
                   { "\"", "\"" },
                   { "  plain ", "plain" } };
    for (const auto &q : quotes)
        EXPECT_EQ(StripFindQuotes(QString::fromUtf8(q.in)), QString::fromUtf8(q.out)) << q.in;

    EXPECT_EQ(FindPageKey(QStringLiteral(" http://h/p ")), QStringLiteral("http://h/p"));
    EXPECT_EQ(FindPageKey(QStringLiteral("http://h/p#CorvalTextTag_123")), QStringLiteral("#CorvalTextTag_123"));

    const qint64 min = 60000;
    const struct
    {
        const char *address;
        const char *key;
        qint64 ms;
        int minutes;
        bool cont;
    } cases[] = {
        { "http://h/p", "http://h/p", 10 * min + 59999, 11, true }, // F3 within ten whole minutes
        { "http://h/p", "http://h/p", 11 * min, 11, false }, // after 11 minutes F3 starts over
        { "http://h/p", "http://h/p", 5 * min + 59999, 6, true }, // F4
        { "http://h/p", "http://h/p", 6 * min, 6, false },
        { "http://h/q", "http://h/p", 1000, 11, false }, // another page
        { "http://h/q#CorvalTextTag_5", "#CorvalTextTag_5", 1000, 6, true }, // a followed summary link
        { "http://h/p", "", 1000, 11, false }, // nothing found before
    };
    for (const auto &c : cases)
        EXPECT_EQ(ContinueFind(QString::fromUtf8(c.address), QString::fromUtf8(c.key), c.ms, c.minutes), c.cont)
            << c.address << " " << c.ms;
}

TEST(PageFindHighlight, FramesetTarget)
{
    const QString two =
        QStringLiteral("<frameset rows=\"20%,*\">\n<frame src=\"top.html\">\n<frame src='main.html?x=1#a'>");
    const struct
    {
        const char *rows;
        const char *cols;
        QString outer;
        bool frameset;
        bool firstFrame;
        bool starStar;
        const char *target;
    } cases[] = {
        { "*,100", "", two, true, true, true, "" }, // a star before the first comma: the first frame
        { "20%,*", "", two, true, false, false, "MAIN.HTML" }, // the second frame, cut at "?" and "#"
        { "", "*,20%", two, true, false, false, "TOP.HTML" }, // cols with a star first: the first frame
        { "", "20%,*", two, true, false, false, "MAIN.HTML" },
        { "20%,*", "", QStringLiteral("<frameset rows=\"20%,*\"><frame src=top.html><frame src=main.html>"), true,
          false, false, "" }, // an unquoted address names no frame
        { "20%,*", "", QStringLiteral("<frameset rows=\"20%,*\"></frameset>"), false, false, false, "" },
    };
    for (const auto &c : cases) {
        const TFramesetTarget t = ChooseFramesetTarget(QString::fromUtf8(c.rows), QString::fromUtf8(c.cols), c.outer);
        EXPECT_EQ(t.frameset, c.frameset) << c.rows << c.cols;
        EXPECT_EQ(t.firstFrame, c.firstFrame) << c.rows << c.cols;
        EXPECT_EQ(t.rowsToStarStar, c.starStar) << c.rows << c.cols;
        EXPECT_EQ(t.target, QString::fromUtf8(c.target)) << c.rows << c.cols;
    }
}
