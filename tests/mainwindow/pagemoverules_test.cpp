// Mouse moves over the page as plain values: the hover pause, the skid pads' scroll steps, the
// navigator pad's reach, the hover tolerances and the status link's domain summary.
#include "mainwindow/pagemoverules.h"
#include "protection/protectionmodule.h"

#include <gtest/gtest.h>

using namespace pagemoves;

TEST(PageMoveRulesTest, HoverMovesAreHandledAfterTheirPauseOnASignedClock)
{
    struct Case
    {
        qint64 now, last;
        int interval;
        bool due;
    };
    // A move is due when now - last is strictly greater than the interval: 50 is not enough for
    // 50, and 51 is. This is why -1 lets through two moves with the same stamp and 0 does not. The
    // last row needs 64-bit arithmetic: the gap is 4294967005, which cut to a signed 32-bit number
    // would be -291 and never due.
    const Case cases[] = {
        { 1000, 950, 50, false },       { 1000, 949, 50, true },
        { 1000, 1000, -1, true }, // no limit: every move
        { 1000, 1000, 0, false },       { 1001, 1000, 0, true },
        { 1000, 1400, 50, false }, // a stamp ahead of now is not long ago
        { 5, -4294967000LL, 50, true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(HoverMoveDue(c.now, c.last, c.interval), c.due) << c.now << " " << c.last << " " << c.interval;
}

TEST(PageMoveRulesTest, SkidPadsScrollByTheirRules)
{
    struct NavCase
    {
        int d, height, span;
        bool left, right;
        int step;
    };
    // Without a button the step is d times the whole-number ratio of height to span: 560 / 56 is
    // 10, so 3 gives 30. For 40 / 56 the ratio would be 0 and the pad would be dead, hence the
    // factor of 1. With a button held the step is the ratio alone, and the button, not the sign of
    // d, sets the direction.
    const NavCase nav[] = {
        { 3, 560, 56, false, false, 30 },  { -3, 560, 56, false, false, -30 },
        { 3, 560, 56, true, false, 10 },   { -3, 560, 56, true, false, 10 },
        { 3, 560, 56, false, true, -10 },  { 2, 40, 56, false, false, 2 }, // a page lower than the pad: 1:1
        { 2, 560, 0, false, false, 1120 }, // a span of 0 counts as 1
    };
    for (const NavCase &c : nav)
        EXPECT_EQ(NavSkidPadStep(c.d, c.height, c.span, c.left, c.right), c.step) << c.d << " " << c.span;

    struct BottomCase
    {
        int d, range;
        bool right;
        int step;
    };
    // Only the size of d counts, so -4 and 4 both give 20, and the right button turns the sign.
    // The factor falls as the range number rises: 4 becomes 20, 12 and 4 for ranges 2, 3 and 4,
    // which is 5, 3 and 1 times d. Range 1 does not scroll.
    const BottomCase bottom[] = {
        { 4, 2, false, 20 }, { -4, 2, false, 20 }, { 4, 3, false, 12 },
        { 4, 4, false, 4 },  { 4, 2, true, -20 },  { 4, 1, false, 0 },
    };
    for (const BottomCase &c : bottom)
        EXPECT_EQ(BottomSkidPadStep(c.d, c.range, c.right), c.step) << c.d << " " << c.range;
}

TEST(PageMoveRulesTest, TheNavigatorPadsReachWidensUnevenly)
{
    // QRect's right() is left + width - 1, so the distances below are counted from the last pixel
    // inside the pad, 189 and 272, and not from 190 and 273.
    const QRect pad(100, 200, 90, 73); // right 189, bottom 272
    struct Case
    {
        QPoint at;
        TPadReach reach;
    };
    // Each limit is inclusive and has its own size per side, so every pair of rows steps over one
    // limit by a single pixel. On the right, 189 + 5 = 194 is still Near and 195 is Around; 189 +
    // 30 = 219 is Around and 220 is Away. One side out of reach is enough for Away, as the last
    // row shows with only y too far.
    const Case cases[] = {
        { { 100, 200 }, TPadReach::On },     { { 189, 272 }, TPadReach::On },
        { { 85, 200 }, TPadReach::Near },    { { 84, 200 }, TPadReach::Around }, // 15 to the left
        { { 100, 195 }, TPadReach::Near },   { { 100, 194 }, TPadReach::Around }, // 5 to the top
        { { 194, 230 }, TPadReach::Near },   { { 195, 230 }, TPadReach::Around }, // 5 to the right
        { { 150, 282 }, TPadReach::Near },   { { 150, 283 }, TPadReach::Around }, // 10 to the bottom
        { { 60, 160 }, TPadReach::Around },  { { 59, 160 }, TPadReach::Away }, // 40 left and top
        { { 219, 302 }, TPadReach::Around }, { { 220, 302 }, TPadReach::Away }, // 30 right and bottom
        { { 219, 303 }, TPadReach::Away },
    };
    for (const Case &c : cases)
        EXPECT_EQ(PadReach(pad, c.at), c.reach) << c.at.x() << "," << c.at.y();
}

TEST(PageMoveRulesTest, TheHoverRecordsTolerances)
{
    const QPoint last(100, 100);
    struct Case
    {
        QPoint p;
        bool moved, steady;
    };
    // Moved and steady are not opposites. Steady allows 3 pixels on each axis, while moved needs
    // more than 6 across or more than 4 down. A point between the two limits, such as (106, 104),
    // is neither, so a caller must not derive one answer from the other.
    const Case cases[] = {
        { { 100, 100 }, false, true },  { { 103, 97 }, false, true },  { { 104, 100 }, false, false },
        { { 106, 104 }, false, false }, { { 107, 100 }, true, false }, { { 93, 100 }, true, false },
        { { 100, 105 }, true, false },  { { 100, 95 }, true, false },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(HoverPointMoved(c.p, last), c.moved) << c.p.x() << "," << c.p.y();
        EXPECT_EQ(HoverPointSteady(c.p, last), c.steady) << c.p.x() << "," << c.p.y();
    }
}

TEST(PageMoveRulesTest, TheDomainSummaryOfAnElementsHtml)
{
    struct Case
    {
        const char *html;
        const char *summary;
    };
    // A single host gives only the count, and from two on the names are listed in sorted order,
    // which is why alpha comes before zeta although the page names zeta first. Addresses with ftp
    // or mailto are not counted, and without a host the summary is empty.
    const Case cases[] = {
        { "<div>no address at all</div>", "" },
        { "<div><img src=\"http://www.pics.example/a.png\"></div>", "  (1 domain found)" },
        { "<div><a href=\"https://b.example/x\">x</a><a href='HTTP://B.example:8080/y'>y</a></div>",
          "  (1 domain found)" }, // the same host twice, any case, a port after it
        { "<td><a href=\"https://zeta.example/\">z</a> <img src=\"http://alpha.example/i.gif\"></td>",
          " - 2 domains found:  alpha.example, zeta.example " },
        { "ftp://files.example/ mailto:x@y.example", "" },
    };
    for (const Case &c : cases) {
        // The extraction keeps a repeated host in its list, as the test of the host names below
        // shows. Merging the two b.example entries into one is therefore the work of
        // DomainSummary.
        const QStringList hosts =
            TProtectionModule::ExtractAndReturnNDomainsFromString(QString::fromUtf8(c.html), 0, false);
        EXPECT_EQ(DomainSummary(hosts), QString::fromUtf8(c.summary)) << c.html;
    }

    // At most ten names, the first ten in sorted order.
    QStringList many;
    // The names go in from h11 down to h00, so cutting to ten before sorting would lose h00 and
    // h01 and fail the check. The two-digit padding makes text order equal to number order;
    // without it h10 would sort before h2.
    for (int i = 11; i >= 0; --i)
        many << QStringLiteral("h%1.example").arg(i, 2, 10, QLatin1Char('0'));
    const QString summary = DomainSummary(many);
    // The count in the text is that of the names listed, 10, and not that of the twelve handed in.
    EXPECT_TRUE(summary.startsWith(QStringLiteral(" - 10 domains found:  h00.example, h01.example, ")))
        << summary.toStdString();
    EXPECT_TRUE(summary.endsWith(QStringLiteral("h09.example "))) << summary.toStdString();
}

TEST(PageMoveRulesTest, HostNamesOfTheAddressesInAText)
{
    // The text holds a leading www in two spellings, a port, a repeated host and a scheme with
    // nothing behind it. The result keeps the order of the text, in lower case, without www and
    // port, and passes over the bare scheme.
    const QString text = QStringLiteral("see http://www.news.example.org/a and https://shop.example.com:443/b, "
                                        "http://WWW.Shop.Example.com/c and https:// nothing");
    EXPECT_EQ(TProtectionModule::ExtractAndReturnNDomainsFromString(text, 0, false),
              (QStringList { QStringLiteral("news.example.org"), QStringLiteral("shop.example.com"),
                             QStringLiteral("shop.example.com") }));
    // With 1 and true the list stops after the first host, and news.example.org is shortened to
    // example.org. With 0 and false, as above, all three come back in full.
    EXPECT_EQ(TProtectionModule::ExtractAndReturnNDomainsFromString(text, 1, true),
              QStringList { QStringLiteral("example.org") });
    EXPECT_TRUE(TProtectionModule::ExtractAndReturnNDomainsFromString(QStringLiteral("http://"), 0, false).isEmpty());
    // A scheme right after a word that begins like one; a doubled "s" is no scheme.
    EXPECT_EQ(TProtectionModule::ExtractAndReturnNDomainsFromString(
                  QStringLiteral("httphttps://a.example httpss://b.example xHTTPS://c.example"), 0, false),
              (QStringList { QStringLiteral("a.example"), QStringLiteral("c.example") }));
}

TEST(PageMoveRulesTest, LinksThatNamePictures)
{
    struct Case
    {
        const char *href;
        bool picture;
    };
    // The extension has to end the address once outer blanks are dropped, in any letter case. A
    // query is not cut off first, so cat.jpeg?size=2 does not count as a picture although its path
    // names one.
    const Case cases[] = {
        { "http://a.example/cat.jpeg", true },
        { "http://a.example/CAT.JpEg  ", true },
        { "http://a.example/c.jpg", true },
        { "http://a.example/c.jpe", true },
        { "http://a.example/c.gif", true },
        { "http://a.example/c.png", true },
        { "http://a.example/c.bmp", true },
        { "http://a.example/cat.jpeg?size=2", false },
        { "http://a.example/cat.jpeg.html", false },
        { "http://a.example/page", false },
        { "", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(LinkNamesPicture(QString::fromUtf8(c.href)), c.picture) << c.href;
}
