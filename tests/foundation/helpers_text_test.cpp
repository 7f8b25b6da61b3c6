/*
 * Checks the text helpers that decode HTML references and percent escapes, clean captions, join
 * lines, filter characters, pad text and read hexadecimal numbers. Most tests are tables of exact
 * results, and many rows fix the order of the steps, because an early replacement can create or
 * destroy the pattern of a later one. The shared replacement step, ReplaceWhilePresent, is also
 * compared with a slow, literal loop on a large set of short texts. A last test times the decoders
 * on long input, so that a change that keeps the results but loses the single pass is noticed.
 */
#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"

#include <QElapsedTimer>
#include <QStringList>

#include <gtest/gtest.h>

#include <climits>

namespace {

// The texts are UTF-16 so that curly quotes, dashes and misread UTF-8 bytes stand as exact code
// units. The font is part of a case because the result can depend on it.
struct HtmlCase
{
    const char16_t *in;
    const char *font;
    const char16_t *out;
};

} // namespace

TEST(TextHelpersTest, HtmlReferencesAreReplacedInTheirFixedOrder)
{
    const HtmlCase cases[] = {
        { u"&amp;amp;", "Arial", u"&" }, // the first step repeats on its own output
        { u"&amp;lt;b&amp;gt;", "Arial", u"<b>" },
        { u"say &quot;hi&quot;", "Arial", u"say 'hi'" },
        { u"it&#39;s #39;x", "Arial", u"it's 'x" },
        { u"  Title&nbsp;", "Arial", u"Title" }, // trimmed after the replacement
        { u"  plain  ", "Arial", u"  plain  " }, // nothing replaced: not trimmed
        { u"a nbsp;b", "Arial", u"a  b" },
        { u"\u201Cq\u201D", "Tahoma", u"\u201Cq\u201D" }, // 8-bit curly quotes kept under Tahoma
        { u"\u201Cq\u201D", "Arial", u"\"q\"" },
        { u"\u00E2\u20AC\u0153q\u00E2\u20AC\u009D", "Tahoma", u"\"q\"" }, // their UTF-8 forms always go
        { u"it\u2019s \u00E2\u20AC\u2122ok \u00E2\u20AC\u02DCx", "Arial", u"it's 'ok 'x" },
        { u"a \u2014 b \u2013 c", "Arial", u"a - b \u2013 c" }, // em dash made plain, en dash kept
        { u"a \u00E2\u20AC\u201D b", "Tahoma", u"a - b" },
        { u"a \u00E2\u20AC\u201D b", "Arial", u"a \u00E2\u20AC\" b" }, // 0x94 step ran first
        { u"\u00C2\u00A9 2024", "Arial", u"\u00A9 2024" }, // lead byte C2 dropped
        { u"&copy; &frac12; &iquest;", "Arial", u"\u00A9 \u00BD \u00BF" },
        { u"&#34;x&#34; &#38; &#63;", "Arial", u"\"x\" & ?" },
        { u"&#160;a&#151;b", "Arial", u"a-b" },
        { u"&#161;&#191;", "Arial", u"\u00A1\u00BF" },
        { u"wait&hellip;", "Arial", u"wait..." },
        { u"&#8217;&#8212;&#8364;&#8482;", "Arial", u"\u2019\u2014\u20AC\u2122" }, // stay typographic
        { u"&eacute; &#233; &#x27; &#48; &apos;", "Arial", u"&eacute; &#233; &#x27; &#48; '" },
    };
    for (const HtmlCase &c : cases) {
        const QString in = QString::fromUtf16(c.in);
        EXPECT_EQ(ReplaceHTMLFormattedCharsFunc(in, QLatin1String(c.font)), QString::fromUtf16(c.out))
            << qPrintable(in) << " / " << c.font;
    }
}

TEST(TextHelpersTest, CaptionCleaningAndAmpersands)
{
    EXPECT_EQ(GoCleanUpNaughtyCharactersInTheCaptionString(
                  QStringLiteral("Internet Explorer cannot display the webpage"), QStringLiteral("Arial")),
              QStringLiteral("Corvalon cannot display the webpage"));
    // The browser's name alone is not replaced, so an ordinary title that mentions it stays as it
    // is.
    EXPECT_EQ(GoCleanUpNaughtyCharactersInTheCaptionString(QStringLiteral("Get Internet Explorer"), {}),
              QStringLiteral("Get Internet Explorer"));
    // The references become two ampersands first, which then shrink to one; the %20 becomes a
    // blank.
    EXPECT_EQ(GoCleanUpNaughtyCharactersInTheCaptionString(QStringLiteral("A &amp;&amp; B%20C"), {}),
              QStringLiteral("A & B C"));

    // The bookmark tag is cut off together with its number, and the ampersand is doubled so that a
    // caption shows it instead of taking it as a shortcut mark.
    EXPECT_EQ(DoubleAmpersandsAndCorvalBookmarkTagsEtAlFunc(QStringLiteral("Q & A#CorvalTextTag_3")),
              QStringLiteral("Q && A"));
    EXPECT_EQ(DoubleAmpersandsAndCorvalBookmarkTagsEtAlFunc(QStringLiteral("plain")), QStringLiteral("plain"));
    // Pairs are replaced until none is left, so four ampersands end as one and not as two.
    EXPECT_EQ(RemoveAnyDoubleAmpersandsFunc(QStringLiteral("a&&&&b&&c&d")), QStringLiteral("a&b&c&d"));
}

TEST(TextHelpersTest, LineBreaksBlanksAndWordLists)
{
    // One input with the results of three helpers side by side, since they differ in what they
    // replace and in when they trim.
    struct Case
    {
        const char *in;
        const char *singleSpaces;
        const char *withTabs;
        const char *noBreaks;
    };
    // RemoveCRsAndLFsFunc trims only if it found a break. In "\r\n a  \r\n  b \n" the breaks go,
    // the two and two inner blanks join to four, and the ends are trimmed. "  two  " has no break
    // and keeps its blanks. Tabs turn into blanks after the double blanks were reduced, so two
    // tabs leave two blanks.
    const Case cases[] = {
        { "a\r\nb\rc\nd", "a b c d", "a b c d", "abcd" },
        { " no breaks ", " no breaks ", " no breaks ", " no breaks " }, // untouched, untrimmed
        { "  two  ", "two", "two", "  two  " }, // a double blank counts as something to replace
        { "\r\n a  \r\n  b \n", "a b", "a b", "a    b" },
        { "a\tb", "a\tb", "a b", "a\tb" },
        { "a\t\tb \tc", "a\t\tb \tc", "a  b  c", "a\t\tb \tc" }, // the tab step comes last
    };
    for (const Case &c : cases) {
        const QString in = QLatin1String(c.in);
        EXPECT_EQ(ReplaceCRSandLFSandMultiSpacesWithSingleSpacesFunc(in), QLatin1String(c.singleSpaces)) << c.in;
        EXPECT_EQ(ReplaceCRSandLFSandMultiSpacesandTabsFunc(in), QLatin1String(c.withTabs)) << c.in;
        EXPECT_EQ(RemoveCRsAndLFsFunc(in), QLatin1String(c.noBreaks)) << c.in;
    }
    // Breaks and double blanks are reduced before the commas go in, so no empty entries appear in
    // the list.
    EXPECT_EQ(SpacesToCommaSeparatedListFunc(QStringLiteral(" one  two\r\nthree ")), QStringLiteral("one, two, three"));
    EXPECT_EQ(SpacesToCommaSeparatedListFunc(QStringLiteral("single")), QStringLiteral("single"));
}

TEST(TextHelpersTest, CharacterFiltersPipesAndTags)
{
    EXPECT_EQ(ReplaceAllNonAlphaNumericFuncWithSpaces(QStringLiteral("  it\u2019s a-b_c! 9?\u00E9 ")),
              QStringLiteral("it\u2019s a-b_c  9  "));
    EXPECT_EQ(ReturnStringWithoutPipes(QStringLiteral("a|b||c")), QStringLiteral("abc"));
    EXPECT_EQ(ReplacePipesWithHyphens(QStringLiteral("a|b||c")), QStringLiteral("a-b--c"));
    // Each occurrence is replaced, not just the first, and an empty second string deletes them.
    EXPECT_EQ(ReplaceFirstCharWithSecondString(QStringLiteral("a.b.c"), QStringLiteral("."), QStringLiteral("::")),
              QStringLiteral("a::b::c"));
    EXPECT_EQ(ReplaceFirstCharWithSecondString(QStringLiteral("a.b.c"), QStringLiteral("."), QString()),
              QStringLiteral("abc"));
    EXPECT_EQ(ReplaceFirstCharWithSecondString(QStringLiteral("abc"), QStringLiteral("x"), QStringLiteral("y")),
              QStringLiteral("abc"));
    // Tag names match in either case, the first pair wins and its content is trimmed. An opening
    // tag with attributes is not found and gives an empty string.
    EXPECT_EQ(GetStringContentInsideSimpleTagFunc(QStringLiteral("title"),
                                                  QStringLiteral("<rss><TITLE>  My Feed </title><title>2</title>")),
              QStringLiteral("My Feed"));
    EXPECT_EQ(GetStringContentInsideSimpleTagFunc(QStringLiteral("title"), QStringLiteral("<title lang=en>x")),
              QString());
}

TEST(TextHelpersTest, LeftPaddingAndHexadecimalNumbers)
{
    EXPECT_EQ(LeftPadToLengthFunc(3, QStringLiteral("0"), QStringLiteral("7")), QStringLiteral("007"));
    // Text longer than the length loses characters on the left: 1234 cut to 3 gives 234. A length
    // of 0 or less gives an empty string.
    EXPECT_EQ(LeftPadToLengthFunc(3, QStringLiteral("0"), QStringLiteral("1234")), QStringLiteral("234"));
    EXPECT_EQ(LeftPadToLengthFunc(2, QStringLiteral(" "), QStringLiteral("123")), QStringLiteral("23"));
    EXPECT_EQ(LeftPadToLengthFunc(4, QStringLiteral(" "), QString()), QStringLiteral("    "));
    EXPECT_EQ(LeftPadToLengthFunc(0, QStringLiteral("0"), QStringLiteral("5")), QString());
    EXPECT_EQ(LeftPadToLengthFunc(-3, QStringLiteral("0"), QStringLiteral("5")), QString());

    const struct
    {
        const char *hex;
        int value;
    } numbers[] = {
        { "ff", 255 },           { "1G", 16 }, { "", 0 }, { "1FF", 511 }, { "0x10", 16 }, { "7FFFFFFF", INT_MAX },
        { "80000000", INT_MIN }, // 32-bit arithmetic
        { "100000000", 0 }, // a ninth digit has no weight
    };
    for (const auto &n : numbers)
        EXPECT_EQ(HexToDec(QLatin1String(n.hex)), n.value) << n.hex;
}

TEST(TextHelpersTest, ReplacementStepTrimsAndRepeatsLikeTheLiteralLoop)
{
    QString s = QStringLiteral("  &amp;amp;x&amp;  ");
    // The step goes on until the pattern is gone: the first replacement leaves &amp;x&amp;, the
    // next &x&amp;, the last &x&. The trimming belongs to a replacement, so a text without the
    // pattern keeps its blanks and the result is false.
    EXPECT_TRUE(ReplaceWhilePresent(s, QStringLiteral("&amp;"), QStringLiteral("&"), true));
    EXPECT_EQ(s, QStringLiteral("&x&"));
    QString unchanged = QStringLiteral("  x  ");
    EXPECT_FALSE(ReplaceWhilePresent(unchanged, QStringLiteral("y"), QStringLiteral("z"), true));
    EXPECT_EQ(unchanged, QStringLiteral("  x  "));
    // A replacement that holds its own pattern ends instead of growing for ever.
    QString growing = QStringLiteral("a-a");
    EXPECT_TRUE(ReplaceWhilePresent(growing, QStringLiteral("a"), QStringLiteral("aa")));
    EXPECT_EQ(growing, QStringLiteral("aa-aa"));
    EXPECT_EQ(TrimLowChars(QStringLiteral("\t\x01 x \r\n")), QStringLiteral("x"));
    EXPECT_EQ(TrimLowChars(QStringLiteral(" x\u00A0")), QStringLiteral("x\u00A0")); // only codes 32 and below
    // Only a to z are raised; the accented letter stays as it is.
    EXPECT_EQ(UpperAscii(QStringLiteral("abz\u00E9")), QStringLiteral("ABZ\u00E9"));
}

TEST(TextHelpersTest, HtmlReferencesThatBuildReferences)
{
    // References made of, next to and around other references, and blanks they leave at the ends.
    const struct
    {
        const char16_t *in;
        const char16_t *arial;
        const char16_t *tahoma;
    } cases[] = {
        { u"&amp;amp;amp;", u"&", u"&" },
        { u"&amp;#39;", u"'", u"'" },
        { u"&&amp;lt;", u"&<", u"&<" },
        { u"&#3&#38;8;", u"&#3&8;", u"&#3&8;" },
        { u"&#38;#38;", u"&", u"&" },
        { u"&#38;amp;", u"&amp;", u"&amp;" },
        { u"&amp;nbsp;", u"", u"" },
        { u"&#38;#160;", u"", u"" },
        { u"&ampamp;", u"&ampamp;", u"&ampamp;" },
        { u"&amp;&amp;&amp;&amp;&amp;", u"&&&&&", u"&&&&&" },
        { u" &nbsp; x &nbsp; ", u"x", u"x" },
        { u"&nbsp;&nbsp;a", u"a", u"a" },
        { u"a&nbsp;", u"a", u"a" },
        { u"&#160;&#32;x&#32;", u"x", u"x" },
        { u"&#32;&#32;", u"", u"" },
        { u"&#160;&#160;&#160;b", u"b", u"b" },
        { u"&nbsp nbsp; &nbsp;", u"&nbsp", u"&nbsp" },
        { u"&lt;&gt;&quot;&apos;&#39;#39;", u"<>''''", u"<>''''" },
        { u"&#; &#x41; &#065;", u"&#; &#x41; &#065;", u"&#; &#x41; &#065;" },
        { u"x&#9;y", u"x&#9;y", u"x&#9;y" },
        { u"&#10;a&#10;", u"&#10;a&#10;", u"&#10;a&#10;" },
        { u"&#3&#56;;", u"&#3&#56;;", u"&#3&#56;;" },
        { u"&#6&#51;;", u"&#6&#51;;", u"&#6&#51;;" },
        { u"&&&", u"&&&", u"&&&" },
        { u"\u00C2\u00A0", u"\u00A0", u"\u00A0" },
        { u"\u201C&amp;\u201D", u"\"&\"", u"\u201C&\u201D" },
        { u"&#8217;&#8217;", u"\u2019\u2019", u"\u2019\u2019" },
        { u"\u00E2\u20AC\u2122\u00E2\u20AC\u2122", u"''", u"''" },
        { u"\u00E2\u20AC\u00E2\u20AC\u2122\u2122", u"\u00E2\u20AC'\u2122", u"\u00E2\u20AC'\u2122" },
    };
    for (const auto &c : cases) {
        const QString in = QString::fromUtf16(c.in);
        EXPECT_EQ(ReplaceHTMLFormattedCharsFunc(in, QStringLiteral("Arial")), QString::fromUtf16(c.arial)) << qPrintable(in);
        EXPECT_EQ(ReplaceHTMLFormattedCharsFunc(in, QStringLiteral("Tahoma")), QString::fromUtf16(c.tahoma))
            << qPrintable(in);
    }

    const struct
    {
        const char *in;
        const char *out;
    } captions[] = {
        { "A &amp;&amp;&amp; B%2520C", "A & B C" },
        { "  %20&nbsp;x&amp;amp;&&&&y%2F ", "  x&y/" },
        { "Internet Explorer cannot display%20it", "Corvalon cannot display it" },
        { "&&%26%26", "&&&" },
    };
    for (const auto &c : captions)
        EXPECT_EQ(GoCleanUpNaughtyCharactersInTheCaptionString(QLatin1String(c.in), QStringLiteral("Arial")),
                  QLatin1String(c.out))
            << c.in;

    const struct
    {
        const char *in;
        const char *single;
        const char *doubled;
    } ampersands[] = {
        { "&&&&&", "&", "&&&&&&&&&&" },
        { "a&&b&&&c", "a&b&c", "a&&&&b&&&&&&c" },
        { "&", "&", "&&" },
        { "", "", "" },
    };
    for (const auto &c : ampersands) {
        EXPECT_EQ(RemoveAnyDoubleAmpersandsFunc(QLatin1String(c.in)), QLatin1String(c.single)) << c.in;
        EXPECT_EQ(DoubleAmpersandsAndCorvalBookmarkTagsEtAlFunc(QLatin1String(c.in)), QLatin1String(c.doubled)) << c.in;
    }
}

namespace {

// The replacement step as its definition reads: replace the first occurrence in the whole text,
// trim, look again from the start. A replacement that holds the pattern is passed over instead.
bool literalReplaceLoop(QString &text, const QString &what, const QString &with, bool trimEach)
{
    // If the replacement contains the pattern, a search from the start would find it again for
    // ever. Only then does the search continue behind the inserted text; otherwise it restarts at
    // 0, so that patterns formed by a replacement are found too.
    const bool passOver = with.contains(what);
    bool replaced = false;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(what, passOver ? from : 0);
        if (at < 0)
            return replaced;
        text.replace(at, what.size(), with);
        replaced = true;
        from = at + with.size();
        if (trimEach) {
            // The blanks about to be trimmed have to be counted before the trim, because from is
            // an index into the untrimmed text. With a -> aa in " a a", the text becomes " aa a"
            // and from is 3; one leading blank goes, so from moves to 2 in "aa a".
            qsizetype lead = 0;
            while (lead < text.size() && text.at(lead).unicode() <= 32)
                ++lead;
            from = qMax<qsizetype>(0, from - lead);
            text = TrimLowChars(text);
        }
    }
}

} // namespace

TEST(TextHelpersTest, ReplacementStepAgreesWithTheLiteralLoopOnEveryShortText)
{
    // Every text of up to six fragments that make, break and surround the patterns.
    const QStringList fragments { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(" "), QStringLiteral("%25"),
                               QStringLiteral("\t") };
    // The pairs cover patterns that rebuild themselves, swap places, grow, vanish or turn into
    // blanks. The literal loop has no limit on its rounds, so a pair added here has to come to an
    // end by itself.
    const struct
    {
        const char *what;
        const char *with;
    } steps[] = {
        { "%25", "%" }, { "aa", "a" }, { "ab", "ba" }, { "ba", "aab" }, { "a", "aa" },  { " ", "" },
        { "b", " " },   { "  ", " " }, { "a ", " a" }, { "%", "%25" },  { "\t", " " }, { "a%", "" },
    };
    QStringList texts { QString() };
    for (qsizetype from = 0, length = 0; length < 6; ++length) {
        // The end is fixed before the list grows, so a round extends only the texts of the round
        // before. Six rounds give 1 + 5 + 25 + 125 + 625 + 3125 + 15625 = 19531 texts, the empty
        // one included.
        const qsizetype to = texts.size();
        for (qsizetype k = from; k < to; ++k)
            for (const QString &p : fragments)
                texts << texts[k] + p;
        from = to;
    }
    int mismatches = 0;
    for (const auto &step : steps) {
        const QString what = QLatin1String(step.what);
        const QString with = QLatin1String(step.with);
        for (const bool trim : { false, true }) {
            for (const QString &text : texts) {
                QString expected = text;
                const bool expectedReplaced = literalReplaceLoop(expected, what, with, trim);
                QString actual = text;
                const bool replaced = ReplaceWhilePresent(actual, what, with, trim);
                if (actual != expected || replaced != expectedReplaced) {
                    // Reports the first ten differences only, while the count goes on; one mistake
                    // could otherwise print many thousands of lines.
                    if (++mismatches <= 10)
                        ADD_FAILURE() << "\"" << qPrintable(text) << "\" " << step.what << " -> " << step.with
                                      << (trim ? " trimmed" : "") << ": \"" << qPrintable(actual) << "\", expected \""
                                      << qPrintable(expected) << "\"";
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(TextHelpersTest, DecodersWorkThroughMegabytesInStride)
{
    // Texts of two million characters made of escapes or references. A decoder that replaces
    // inside the text moves the rest of it for every occurrence and takes half a minute here;
    // one pass takes a fraction of a second. The bound is kept far from both.
    const qsizetype size = 2 * 1024 * 1024;
    const QString filler(1, QLatin1Char('x'));
    // Adds whole units until the size is reached, so the text may run slightly past it but its
    // length is an exact multiple of the unit plus filler. The size checks below need this. The
    // filler keeps the result of one unit from touching the next escape.
    const auto repeated = [&](const QString &unit) {
        QString text;
        text.reserve(size + unit.size() + filler.size());
        while (text.size() < size)
            text += unit + filler;
        return text;
    };
    const QString percent = repeated(QStringLiteral("%2F%2525"));
    const QString references = repeated(QStringLiteral("&amp;amp;&#38;"));
    const qint64 boundMs = 3000;
    QElapsedTimer clock;

    clock.start();
    const QString decoded = ReplaceLonghandHexCharsWithCommonOnes(percent);
    EXPECT_LT(clock.elapsed(), boundMs);
    // The expected text is built to the full size as well and is much longer than the result, so
    // it is cut to the same length.
    EXPECT_EQ(decoded, repeated(QStringLiteral("/%")).left(decoded.size()));
    // Nine characters become three: %2F gives a slash, %2525 gives %25 and then a percent sign,
    // and the filler stays.
    EXPECT_EQ(decoded.size(), percent.size() / 9 * 3);

    // Restarted so that building and comparing the expected text above does not count towards the
    // second bound.
    clock.restart();
    const QString plain = ReplaceHTMLFormattedCharsFunc(references, QStringLiteral("Arial"));
    EXPECT_LT(clock.elapsed(), boundMs);
    // Fifteen characters become three: nine for the nested &amp;amp; and five for &#38; give one
    // ampersand each, followed by the filler.
    EXPECT_EQ(plain.size(), references.size() / 15 * 3);
    EXPECT_TRUE(plain.startsWith(QStringLiteral("&&") + filler + QStringLiteral("&&")));
}
