#include "foundation/texthelpers.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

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
    EXPECT_EQ(GoCleanUpNaughtyCharactersInTheCaptionString(QStringLiteral("Get Internet Explorer"), {}),
              QStringLiteral("Get Internet Explorer"));
    EXPECT_EQ(GoCleanUpNaughtyCharactersInTheCaptionString(QStringLiteral("A &amp;&amp; B%20C"), {}),
              QStringLiteral("A & B C"));

    EXPECT_EQ(DoubleAmpersandsAndCorvalBookmarkTagsEtAlFunc(QStringLiteral("Q & A#CorvalTextTag_3")),
              QStringLiteral("Q && A"));
    EXPECT_EQ(DoubleAmpersandsAndCorvalBookmarkTagsEtAlFunc(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(RemoveAnyDoubleAmpersandsFunc(QStringLiteral("a&&&&b&&c&d")), QStringLiteral("a&b&c&d"));
}

TEST(TextHelpersTest, LineBreaksBlanksAndWordLists)
{
    struct Case
    {
        const char *in;
        const char *singleSpaces;
        const char *withTabs;
        const char *noBreaks;
    };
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
    EXPECT_EQ(SpacesToCommaSeparatedListFunc(QStringLiteral(" one  two\r\nthree ")), QStringLiteral("one, two, three"));
    EXPECT_EQ(SpacesToCommaSeparatedListFunc(QStringLiteral("single")), QStringLiteral("single"));
}

TEST(TextHelpersTest, CharacterFiltersPipesAndTags)
{
    EXPECT_EQ(ReplaceAllNonAlphaNumericFuncWithSpaces(QStringLiteral("  it\u2019s a-b_c! 9?\u00E9 ")),
              QStringLiteral("it\u2019s a-b_c  9  "));
    EXPECT_EQ(ReturnStringWithoutPipes(QStringLiteral("a|b||c")), QStringLiteral("abc"));
    EXPECT_EQ(ReplacePipesWithHyphens(QStringLiteral("a|b||c")), QStringLiteral("a-b--c"));
    EXPECT_EQ(ReplaceFirstCharWithSecondString(QStringLiteral("a.b.c"), QStringLiteral("."), QStringLiteral("::")),
              QStringLiteral("a::b::c"));
    EXPECT_EQ(ReplaceFirstCharWithSecondString(QStringLiteral("a.b.c"), QStringLiteral("."), QString()),
              QStringLiteral("abc"));
    EXPECT_EQ(ReplaceFirstCharWithSecondString(QStringLiteral("abc"), QStringLiteral("x"), QStringLiteral("y")),
              QStringLiteral("abc"));
    EXPECT_EQ(GetStringContentInsideSimpleTagFunc(QStringLiteral("title"),
                                                  QStringLiteral("<rss><TITLE>  My Feed </title><title>2</title>")),
              QStringLiteral("My Feed"));
    EXPECT_EQ(GetStringContentInsideSimpleTagFunc(QStringLiteral("title"), QStringLiteral("<title lang=en>x")),
              QString());
}

TEST(TextHelpersTest, LeftPaddingAndHexadecimalNumbers)
{
    EXPECT_EQ(LeftPadToLengthFunc(3, QStringLiteral("0"), QStringLiteral("7")), QStringLiteral("007"));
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
    EXPECT_EQ(UpperAscii(QStringLiteral("abz\u00E9")), QStringLiteral("ABZ\u00E9"));
}
