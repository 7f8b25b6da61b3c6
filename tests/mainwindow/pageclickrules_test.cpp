// The wheel and the buttons over the page as plain values: where a point lies, the wheel's
// scroll step, the double-click menu's wait, the triple click and the links clicks open.
#include "mainwindow/pageclickrules.h"

#include <gtest/gtest.h>

using namespace pageclicks;

// Both bands leave out their edge lines: the tab row takes y from -25 to -1 and the page starts at
// 1, so a point at y 0 belongs to neither. The tab row also ends before the page's right edge.
// With a width of 800, x 776 is still in it and 777 is not.
TEST(PageClickRulesTest, TabRowAndPageBands)
{
    struct Case
    {
        QPoint p;
        bool tabRow, page;
    };
    // A tab area 800 wide with a 26-pixel tab row over a page 800 x 500.
    const Case cases[] = {
        { { 10, -1 }, true, false },   { { 10, -25 }, true, false },  { { 10, -26 }, false, false },
        { { 0, -10 }, true, false },   { { 776, -10 }, true, false }, { { 777, -10 }, false, false }, // the corner
        { { -1, -10 }, false, false }, { { 10, 0 }, false, false },   { { 1, 1 }, false, true },
        { { 0, 10 }, false, false },   { { 799, 499 }, false, true }, { { 800, 10 }, false, false },
        { { 10, 500 }, false, false },
    };
    // Each point goes to both functions, so a row also proves that the two bands never claim the
    // same point. The last argument is the row's height in one call and the page's height in the
    // other.
    for (const Case &c : cases) {
        EXPECT_EQ(InTabRow(c.p, 800, 26), c.tabRow) << c.p.x() << "," << c.p.y();
        EXPECT_EQ(InPage(c.p, 800, 500), c.page) << c.p.x() << "," << c.p.y();
    }
}

TEST(PageClickRulesTest, AWheelNotchScrollsAFifthOfThePageOr30PixelsOnSmallPages)
{
    struct Case
    {
        int delta, height, dy;
    };
    // The step depends on the sign of delta and not on its size: -1 over a 500-pixel page gives
    // the full fifth, 100, and 0 gives no scroll. Heights up to 100 use the fixed 30. At 101 the
    // whole-number division 101 / 5 gives 20, so the step drops there before it grows again.
    const Case cases[] = {
        { -120, 600, 120 }, { 120, 600, -120 }, // away from the user: up
        { -120, 100, 30 },  { 120, 100, -30 },  { -120, 40, 30 },
        { -120, 101, 20 }, // just above the small-page limit a fifth is less than 30
        { -1, 500, 100 },   { 0, 500, 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(WheelScrollDy(c.delta, c.height), c.dy) << c.delta << " " << c.height;
}

TEST(PageClickRulesTest, DoubleClickMenuWaitsTheDoubleClickTimeInTicks)
{
    struct Case
    {
        int ms, ticks;
    };
    // The rows fit a whole division by 60 with a fallback of 5: 500 gives 8, 360 gives 6 and 1999
    // gives 33. A time of 2000 or more does not give a longer wait but falls back to 5, and short
    // times such as 200 or 0 give 5 as well.
    const Case cases[] = { { 500, 8 },  { 2500, 5 }, { 2000, 5 },  { 1999, 33 },
                           { 200, 5 },  { 0, 5 },    { 300, 5 },   { 360, 6 } };
    for (const Case &c : cases)
        EXPECT_EQ(DblClickMenuTicks(c.ms), c.ticks) << c.ms;
}

TEST(PageClickRulesTest, TripleClicksComeSoonAndCloseAfterTheDoubleClick)
{
    struct Case
    {
        qint64 since;
        QPoint press;
        bool triple;
    };
    const QPoint dbl(100, 100);
    // Both limits are inclusive. A press exactly 500 ms later counts and one at 501 does not; an
    // offset of 3 pixels on both axes at once passes, while 4 on either axis fails. A negative
    // time means the press is stamped before the double click and is refused, although it is below
    // the limit.
    const Case cases[] = {
        { 100, { 100, 100 }, true },  { 500, { 103, 97 }, true },  { 501, { 100, 100 }, false },
        { 100, { 104, 100 }, false }, { 100, { 100, 96 }, false }, { -5, { 100, 100 }, false }, // clock order
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsTripleClickPress(c.since, 500, c.press, dbl), c.triple) << c.since;

    struct Target
    {
        const char *tag;
        QStringList ancestors;
        bool editable;
        TTripleClickTarget target;
    };
    const Target targets[] = {
        { "INPUT", {}, false, TTripleClickTarget::Editable },
        { "P", { "BODY" }, true, TTripleClickTarget::Editable },
        { "TD", {}, false, TTripleClickTarget::TextBlock },
        { "SPAN", {}, false, TTripleClickTarget::TextBlock },
        { "B", { "DIV", "BODY" }, false, TTripleClickTarget::TextBlock },
        { "I", { "B", "TD" }, false, TTripleClickTarget::TextBlock },
        { "I", { "B", "EM", "DIV" }, false, TTripleClickTarget::Other }, // three levels up: too far
        { "P", { "BODY", "HTML" }, false, TTripleClickTarget::Other },
    };
    for (const Target &t : targets)
        EXPECT_EQ(TripleClickTarget(QLatin1String(t.tag), t.ancestors, t.editable), t.target) << t.tag;
}

TEST(PageClickRulesTest, ClickedLinksSkipFtpMailAndMarkers)
{
    struct Case
    {
        const char *link, *status, *opened;
    };
    // An empty link or a marker text makes the status text the candidate, and that is used only
    // when it is an address: "Done" opens nothing. Script links come back unchanged, so a caller
    // that must treat them differently has to ask IsScriptLink.
    const Case cases[] = {
        { "http://a.example/x", "", "http://a.example/x" },
        { "ftp://files.example/", "", "" },
        { "mailto:ann@example.com", "", "" },
        { "", "http://b.example/", "http://b.example/" },
        { "GetHRefFromAnchor Mousemove (innoc 1)", "https://c.example/", "https://c.example/" },
        { "GetHRefFromAnchor Mousemove (innoc 1)", "Done", "" },
        { "", "", "" },
        { "javascript:go()", "", "javascript:go()" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(UsableClickLink(QLatin1String(c.link), QLatin1String(c.status)), QLatin1String(c.opened)) << c.link;
    // Leading blanks and letter case are ignored, but the scheme has to open the link. The same
    // word later in a path does not count.
    EXPECT_TRUE(IsScriptLink(QStringLiteral("  JavaScript:void(0)")));
    EXPECT_FALSE(IsScriptLink(QStringLiteral("http://a.example/javascript:")));
}

TEST(PageClickRulesTest, DoubleClickedElementsLeaveTheirMarkerOrTheirLink)
{
    struct Case
    {
        const char *tag;
        bool insideLink;
        bool plain;
        const char *marker;
    };
    // In each row plain and a filled marker go together. Being inside a link overrides the tag:
    // SPAN gives a marker on its own and nothing within a link. DIV and INPUT get the marker that
    // carries the list of tags, the other plain elements the numbered one.
    const Case cases[] = {
        { "P", false, false, "" }, // not a tag of the menu: the link under it counts
        { "OBJECT", false, false, "" },
        { "SPAN", true, false, "" },
        { "SPAN", false, true, "GetHRefFromAnchor dblclick (innoc 3)" },
        { "BODY", false, true, "GetHRefFromAnchor dblclick (innoc 3)" },
        { "TEXTAREA", false, true, "GetHRefFromAnchor dblclick (innoc 3)" },
        { "DIV", false, true, "GetHRefFromAnchor dblclick xBUTTONxINPUTxTDxDIVxSELECTxOPTIONx" },
        { "INPUT", false, true, "GetHRefFromAnchor dblclick xBUTTONxINPUTxTDxDIVxSELECTxOPTIONx" },
    };
    for (const Case &c : cases) {
        const TDblClickElement e = DoubleClickElement(QLatin1String(c.tag), c.insideLink);
        EXPECT_EQ(e.plain, c.plain) << c.tag;
        EXPECT_EQ(e.hrefMarker, QLatin1String(c.marker)) << c.tag;
    }
}
