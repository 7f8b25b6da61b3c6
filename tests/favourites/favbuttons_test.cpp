// The favourite buttons' rules as plain values: where a stored button comes up, which corner a
// save measures from, the trust a stored section opens at, the hints, snapping after a move, the
// trash can, the panels' places, and the deleted-button records of the undo list.
#include "favourites/favbuttonrules.h"
#include "foundation/memini.h"
#include "groups/undoring.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

using namespace FavButtonRules;

namespace {

constexpr int W = 1000;
constexpr int H = 700;

TEST(FavButtonPlaces, EachCornerLoadsFromItsStoredDistancesWithTheClamps)
{
    struct Case
    {
        int quad, left, top;
        QPoint at;
    };
    const Case cases[] = {
        { 1, 100, 50, { 100, 50 } },       { 1, -50, -50, { -10, -9 } }, // pulled back into reach
        { 2, 10, 50, { W - 43, 50 } }, // right: at least 39 from the edge
        { 2, 200, -20, { W - 204, -9 } },  { 3, 100, 5, { 100, H - 14 } }, // bottom: at least 14 from the edge
        { 3, -30, 300, { -10, H - 300 } }, { 4, 200, 100, { W - 204, H - 100 } },
        { 0, 100, 50, { 100, 50 } }, // outside 1..4: top-left
        { 7, -50, 50, { -10, 50 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.quad << " " << c.left << "," << c.top);
        EXPECT_EQ(LoadedPosition(c.quad, c.left, c.top, W, H), c.at);
    }
}

TEST(FavButtonPlaces, ASaveTakesTheCornerOfItsHalfAndComesBackAtTheSameDistance)
{
    struct Case
    {
        int left, top;
        bool keepQuad;
        int quad;
        TSavedPlace saved;
    };
    const Case cases[] = {
        { 100, 50, false, 0, { 1, 100, 50 } },
        { 800, 50, false, 0, { 2, W - 800 - 4, 50 } },
        { 100, 600, false, 0, { 3, 100, H - 600 } },
        { 800, 600, false, 0, { 4, W - 804, H - 600 } },
        { W / 2, H / 2, false, 0, { 3, W / 2, H / 2 } }, // on both half lines: lower left
        { 800, 600, true, 1, { 1, 800, 600 } }, // the corner kept
        { 100, 50, true, 9, { 1, 100, 50 } }, // a corner being finished is not kept
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top);
        const TSavedPlace p = SavedPlace(c.left, c.top, W, H, c.keepQuad, c.quad);
        EXPECT_EQ(p.quad, c.saved.quad);
        EXPECT_EQ(p.left, c.saved.left);
        EXPECT_EQ(p.top, c.saved.top);
        // A window 200 wider and 100 higher keeps the distance from the corner.
        const QPoint back = LoadedPosition(p.quad, p.left, p.top, W + 200, H + 100);
        const bool right = p.quad == 2 || p.quad == 4, bottom = p.quad == 3 || p.quad == 4;
        EXPECT_EQ(back, QPoint(c.left + (right ? 200 : 0), c.top + (bottom ? 100 : 0)));
    }
}

TEST(FavButtonSections, TrustIconAndDefaultsAsStored)
{
    TMemIniFile ini;
    ini.setText(QStringLiteral("[Fav1]\r\nActive=1\r\nTrustLevel=0\r\nTrusted=1\r\n\r\n"
                               "[Fav2]\r\nActive=1\r\nTrustLevel=3\r\nTrusted=1\r\nUserIconFile=right.ico\r\n\r\n"
                               "[Fav3]\r\nActive=1\r\nTrustLevel=7\r\n\r\n"
                               "[Fav4]\r\nActive=0\r\nTrustLevel=x\r\n\r\n"
                               "[Fav9]\r\nActive=1\r\nName=N\r\nURL=http://n/\r\nUserIconFile=n.ico\r\n\r\n"));
    struct Case
    {
        int n;
        bool active;
        int trust;
        const char *icon;
        QPoint stored;
    };
    const Case cases[] = {
        { 1, true, 5, "def_ico", { 238, 6 } }, // the older Trusted = 1
        { 2, true, 3, "def_ico", { 288, 6 } }, // TrustLevel wins; the old icon name
        { 3, true, 1, "def_ico", { 338, 6 } }, // an unknown level opens at the safest
        { 4, false, 1, "def_ico", { 388, 6 } }, { 9, true, 1, "n.ico", { 438, 11 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        const TStoredButton b = ReadButton(ini, c.n);
        EXPECT_EQ(b.active, c.active);
        EXPECT_EQ(b.trustLevel, c.trust);
        EXPECT_EQ(b.userIconFile, QLatin1String(c.icon));
        EXPECT_EQ(b.quad, 1);
        EXPECT_EQ(QPoint(b.left, b.top), c.stored);
    }
    EXPECT_EQ(ReadButton(ini, 9).url, QStringLiteral("http://n/"));

    // A save writes its keys in order and leaves the old Trusted in place.
    WriteButton(ini, 1, QStringLiteral("One"), QStringLiteral("http://one/"), 5, QStringLiteral("o.ico"),
                TSavedPlace { 2, 40, 6 });
    EXPECT_EQ(
        ini.ReadSection(QStringLiteral("Fav1")),
        (QStringList { "Active", "TrustLevel", "Trusted", "Name", "URL", "UserIconFile", "Quad", "Left", "Top" }));
    EXPECT_EQ(ReadButton(ini, 1).trustLevel, 5);
    EXPECT_EQ(ReadButton(ini, 1).quad, 2);
}

TEST(FavButtonSections, DistancesBeyondAnyWindowAreReadWithinReach)
{
    // A damaged bopt.ini may hold any number: the sums of a load must not overflow (in a window
    // as small as it gets), and the button comes up beyond the window's edge, as stored.
    TMemIniFile ini;
    ini.setText(QStringLiteral("[Fav1]\r\nActive=1\r\nQuad=2\r\nLeft=2147483647\r\nTop=-2147483647\r\n\r\n"
                               "[Fav2]\r\nActive=1\r\nQuad=4\r\nLeft=$7FFFFFFF\r\nTop=2147483647\r\n\r\n"
                               "[Fav3]\r\nActive=1\r\nQuad=3\r\nLeft=-2147483647\r\nTop=999999\r\n\r\n"));
    struct Case
    {
        int n;
        int left, top;
    };
    const Case cases[] = {
        { 1, kMaxStoredDistance, -kMaxStoredDistance },
        { 2, kMaxStoredDistance, kMaxStoredDistance },
        { 3, -kMaxStoredDistance, 999999 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        const TStoredButton b = ReadButton(ini, c.n);
        EXPECT_EQ(b.left, c.left);
        EXPECT_EQ(b.top, c.top);
        for (const QSize window : { QSize(0, 0), QSize(W, H) }) {
            const QPoint at = LoadedPosition(b.quad, b.left, b.top, window.width(), window.height());
            const bool right = b.quad == 2 || b.quad == 4, bottom = b.quad == 3 || b.quad == 4;
            if (right) {
                EXPECT_LT(at.x(), -W);
            }
            if (bottom && b.top > 0) {
                EXPECT_LT(at.y(), -H);
            }
            // Saved where it loaded, it keeps its corner and distances.
            const TSavedPlace p = SavedPlace(at.x(), at.y(), window.width(), window.height(), true, b.quad);
            EXPECT_EQ(p.quad, b.quad);
            if (right) {
                EXPECT_EQ(p.left, b.left);
            }
        }
    }
}

TEST(FavButtonHints, AmpersandsEntitiesAndLongAddresses)
{
    const QString longUrl = QStringLiteral("http://example.com/") + QString(61, QLatin1Char('a')); // 80 characters
    ASSERT_EQ(longUrl.size(), 80);
    EXPECT_EQ(IconHint(QStringLiteral("  A && B &amp; C "), QStringLiteral(" http://x/ ")),
              QStringLiteral(" Launch 'A & B & C' in the current tab  \r    URL: http://x/  "));
    EXPECT_EQ(PlusHint(QStringLiteral("T"), longUrl),
              QStringLiteral(" Launch 'T' in a new tab  \r    URL: ") + longUrl.left(75) + QStringLiteral("...  "));
}

TEST(FavButtonMoves, SnapsToTheFirstNeighbourWithinSixPixels)
{
    const QRect m(100, 100, 41, 21);
    struct Case
    {
        const char *what;
        QRect moved;
        std::optional<QPoint> at;
    };
    const Case cases[] = {
        { "right of", { 144, 104, 41, 21 }, QPoint(141, 100) },
        { "left of", { 56, 96, 41, 21 }, QPoint(59, 100) },
        { "below", { 106, 124, 41, 21 }, QPoint(100, 121) },
        { "above", { 94, 76, 41, 21 }, QPoint(100, 79) },
        { "seven pixels off", { 148, 100, 41, 21 }, std::nullopt },
        { "right of, past the window's edge", { W - 20, 100, 41, 21 }, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QList<QRect> others { m };
        if (QString::fromLatin1(c.what).contains(QLatin1String("edge")))
            others = { QRect(W - 61, 100, 41, 21) };
        const auto snap = SnapPosition(c.moved, others, W, H);
        ASSERT_EQ(snap.has_value(), c.at.has_value());
        if (snap) {
            EXPECT_EQ(snap->position, *c.at);
        }
    }
    // Two candidates: the first in slot order wins.
    const auto first =
        SnapPosition(QRect(141, 100, 41, 21), { QRect(100, 100, 41, 21), QRect(182, 100, 41, 21) }, W, H);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->index, 0);
}

TEST(FavButtonMoves, TheTrashCanTakesAButtonOverItUnlessTheBarIsCollapsed)
{
    // Trash can at 400, 650, 68 x 26.
    struct Case
    {
        QPoint at;
        int barHeight;
        bool taken;
    };
    const Case cases[] = {
        { { 420, 655 }, 30, true },  { { 365, 655 }, 30, true },  { { 364, 655 }, 30, false },
        { { 467, 655 }, 30, true },  { { 468, 655 }, 30, false }, { { 420, 633 }, 30, true },
        { { 420, 632 }, 30, false }, { { 420, 671 }, 30, true },  { { 420, 672 }, 30, false },
        { { 420, 655 }, 6, true },   { { 420, 655 }, 5, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y() << " bar " << c.barHeight);
        EXPECT_EQ(OnTrashCan(QRect(c.at, QSize(41, 21)), 400, 650, 68, 26, c.barHeight), c.taken);
    }
}

TEST(FavButtonPanels, OpenBelowOrAboveAndStayInsideTheRightEdge)
{
    // A 600-pixel window, a 200-pixel panel: a button at 380 has it above.
    EXPECT_EQ(PanelPlacement(800, 600, 300, 200, QRect(100, 380, 41, 21), -2), QPoint(98, 180));
    EXPECT_EQ(PanelPlacement(800, 600, 300, 200, QRect(100, 300, 41, 21), -2), QPoint(98, 320));
    EXPECT_EQ(PanelPlacement(800, 600, 300, 200, QRect(700, 300, 41, 21), 0), QPoint(800 - 300 - 32, 320));
    EXPECT_EQ(TrustItem(5), 0);
    EXPECT_EQ(TrustItem(4), -1);
    EXPECT_EQ(TrustOfItem(2, 9), 1);
    EXPECT_EQ(TrustOfItem(-1, 9), 9);
}

class FavButtonUndoRecords : public TempHomeTest
{
};

TEST_F(FavButtonUndoRecords, AddressesDifferingInCaseOrHoldingIniSignsKeepTheirOwnRecords)
{
    const QString dir = tree->path(QStringLiteral("kvdat/"));
    QDir().mkpath(dir);
    TUndoRing ring(dir);
    const QStringList urls { QStringLiteral("http://a.example/Page"), QStringLiteral("http://a.example/page"),
                             QStringLiteral("http://a.example/PAGE"), QStringLiteral("http://b.example/x]y;z=1"),
                             QStringLiteral("[http://c.example/]") };
    for (int i = 0; i < urls.size(); ++i)
        ASSERT_TRUE(ring.WriteFavButtonDeletion(urls[i], QStringLiteral("T%1").arg(i), 3, i % 2 == 0,
                                                QStringLiteral("i%1.ico").arg(i)));
    const TMemIniFile favs(dir + QStringLiteral("dfavs.ini"));
    EXPECT_EQ(favs.ReadSections().size(), urls.size());
    for (int i = 0; i < urls.size(); ++i) {
        SCOPED_TRACE(qPrintable(urls[i]));
        const QString section = Undo::FavRecordSectionName(urls[i]);
        EXPECT_EQ(Undo::KeyOfDetailSection(section), urls[i]);
        EXPECT_EQ(favs.ReadString(section, QStringLiteral("Title"), QString()), QStringLiteral("T%1").arg(i));
        EXPECT_EQ(favs.ReadString(section, QStringLiteral("Icon"), QString()), QStringLiteral("i%1.ico").arg(i));
    }
    // A lower-case address keeps the plain name older files have.
    EXPECT_EQ(Undo::FavRecordSectionName(urls[1]), urls[1]);
    // The same address again replaces its record; the ring holds both entries.
    ASSERT_TRUE(ring.WriteFavButtonDeletion(urls[0], QStringLiteral("again"), 1, false, QStringLiteral("def_ico")));
    const TMemIniFile again(dir + QStringLiteral("dfavs.ini"));
    EXPECT_EQ(again.ReadSections().size(), urls.size());
    EXPECT_EQ(again.ReadString(Undo::FavRecordSectionName(urls[0]), QStringLiteral("Title"), QString()),
              QStringLiteral("again"));
    EXPECT_EQ(ring.BuildMenu().items[1].Kind(), Undo::kFavButton);
    EXPECT_EQ(ring.sUndoKey[6], urls[0]);
}

} // namespace
