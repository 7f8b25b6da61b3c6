// The main window's frame geometry: the maximised place and size for the taskbar's edge, the
// border's edges and colours, and the smallest size after a frame drag.
#include "foundation/inputhelpers.h"
#include "mainwindow/framegeometry.h"

#include <gtest/gtest.h>

namespace {

// One row fills a TMinMaxInput for WMGetMinMaxInfoRule and holds what must come back. The
// rectangles use two coordinate systems: screen, available and maxRect count from the desktop's
// origin, taskbar from the origin of its own screen.
struct MaxCase
{
    const char *name;
    QRect screen;
    QRect available;
    QRect taskbar; // in the screen's coordinates; empty: none
    bool autoHide;
    Qt::WindowStates state;
    // In these rows 1 is left, 2 right, 3 top and 4 bottom. A screen without a taskbar also
    // reports 1, so 1 alone does not prove that a taskbar stands at the left.
    int edge;
    // False means that the rule gives no maximised rectangle; maxRect is then only a filler and is
    // not compared.
    bool placed;
    QRect maxRect; // desktop coordinates
};

} // namespace

TEST(FrameGeometry, MaximisedPlaceAndSizeFollowTheTaskbar)
{
    const Qt::WindowStates max = Qt::WindowMaximized;
    const QRect s1280(0, 0, 1280, 1024);
    const QRect s1024(0, 0, 1024, 768);
    // An auto-hiding taskbar costs one pixel at its edge, even where available covers the whole
    // screen: at the left, x 0 and width 1280 become 1 and 1279. A screen 1024 wide with the bar
    // at the top or bottom gets 2 pixels more on each side, so x 0 and width 1024 become -2 and
    // 1028; on the second screen x 1280 becomes 1278. With edge 1 the 1024 wide screen is not
    // widened.
    const MaxCase cases[] = {
        { "bottom", s1280, QRect(0, 0, 1280, 984), QRect(0, 984, 1280, 40), false, max, 4, true, QRect(0, 0, 1280, 984) },
        { "bottom auto-hide: one pixel lower", s1280, QRect(0, 0, 1280, 1024), QRect(0, 1022, 1280, 2), true, max, 4, true,
          QRect(0, 0, 1280, 1023) },
        { "top", s1280, QRect(0, 30, 1280, 994), QRect(0, 0, 1280, 30), false, max, 3, true, QRect(0, 30, 1280, 994) },
        { "top auto-hide: one pixel lower, one down", s1280, s1280, QRect(0, 0, 1280, 2), true, max, 3, true,
          QRect(0, 1, 1280, 1023) },
        { "left", s1280, QRect(60, 0, 1220, 1024), QRect(0, 0, 60, 1024), false, max, 1, true, QRect(60, 0, 1220, 1024) },
        { "left auto-hide: one pixel narrower, one right", s1280, s1280, QRect(0, 0, 2, 1024), true, max, 1, true,
          QRect(1, 0, 1279, 1024) },
        { "right", s1280, QRect(0, 0, 1220, 1024), QRect(1220, 0, 60, 1024), false, max, 2, true, QRect(0, 0, 1220, 1024) },
        { "right auto-hide: one pixel narrower", s1280, s1280, QRect(1278, 0, 2, 1024), true, max, 2, true,
          QRect(0, 0, 1279, 1024) },
        { "1024 wide, bottom: 1028 at -2", s1024, QRect(0, 0, 1024, 738), QRect(0, 738, 1024, 30), false, max, 4, true,
          QRect(-2, 0, 1028, 738) },
        { "1024 wide, top: 1028 at -2", s1024, QRect(0, 30, 1024, 738), QRect(0, 0, 1024, 30), false, max, 3, true,
          QRect(-2, 30, 1028, 738) },
        { "1024 wide, left: as it is", s1024, QRect(60, 0, 964, 768), QRect(0, 0, 60, 768), false, max, 1, true,
          QRect(60, 0, 964, 768) },
        { "no taskbar: a zero rectangle, the left edge", s1024, s1024, QRect(), false, max, 1, true, QRect(0, 0, 1024, 768) },
        { "minimised windows are placed too", s1280, QRect(0, 0, 1280, 984), QRect(0, 984, 1280, 40), false,
          Qt::WindowMinimized, 4, true, QRect(0, 0, 1280, 984) },
        { "normal state: the edge only", s1280, QRect(0, 0, 1280, 984), QRect(0, 984, 1280, 40), false,
          Qt::WindowNoState, 4, false, QRect() },
        { "second screen at the right", QRect(1280, 0, 1024, 768), QRect(1280, 0, 1024, 738), QRect(0, 738, 1024, 30),
          false, max, 4, true, QRect(1278, 0, 1028, 738) },
    };
    for (const MaxCase &c : cases) {
        TMinMaxInput in;
        in.screen = c.screen;
        in.available = c.available;
        in.taskbar = c.taskbar;
        in.taskbarAutoHides = c.autoHide;
        in.state = c.state;
        const TMinMaxResult r = WMGetMinMaxInfoRule(in);
        EXPECT_EQ(r.taskbarEdge, c.edge) << c.name;
        EXPECT_EQ(r.placed, c.placed) << c.name;
        // Being placed and being maximised are separate answers: the minimised row is placed, yet
        // must report false here.
        EXPECT_EQ(r.maximizedNow, bool(c.state & Qt::WindowMaximized)) << c.name;
        if (c.placed) {
            EXPECT_EQ(r.maxRect(), c.maxRect) << c.name;
        }
    }
}

TEST(FrameGeometry, BorderEdgesAndPointerShapes)
{
    // Points count from 0, so x 799 and y 599 are the last ones inside and x 800 is already
    // outside.
    const QSize size(800, 600);
    struct Case
    {
        QPoint at;
        Qt::Edges edges;
        Qt::CursorShape cursor;
    } cases[] = {
        { { 400, 300 }, {}, Qt::ArrowCursor }, // the client area
        { { 4, 300 }, {}, Qt::ArrowCursor }, // first pixel of the client
        { { 0, 300 }, Qt::LeftEdge, Qt::SizeHorCursor },
        { { 3, 300 }, Qt::LeftEdge, Qt::SizeHorCursor },
        { { 799, 300 }, Qt::RightEdge, Qt::SizeHorCursor },
        { { 400, 0 }, Qt::TopEdge, Qt::SizeVerCursor },
        { { 400, 597 }, Qt::BottomEdge, Qt::SizeVerCursor },
        { { 0, 0 }, Qt::LeftEdge | Qt::TopEdge, Qt::SizeFDiagCursor },
        { { 2, 15 }, Qt::LeftEdge | Qt::TopEdge, Qt::SizeFDiagCursor }, // the corner reaches 16 along the side
        { { 2, 16 }, Qt::LeftEdge, Qt::SizeHorCursor },
        { { 15, 1 }, Qt::LeftEdge | Qt::TopEdge, Qt::SizeFDiagCursor },
        { { 799, 599 }, Qt::RightEdge | Qt::BottomEdge, Qt::SizeFDiagCursor },
        { { 790, 598 }, Qt::RightEdge | Qt::BottomEdge, Qt::SizeFDiagCursor },
        { { 799, 0 }, Qt::RightEdge | Qt::TopEdge, Qt::SizeBDiagCursor },
        { { 0, 599 }, Qt::LeftEdge | Qt::BottomEdge, Qt::SizeBDiagCursor },
        { { -1, 300 }, {}, Qt::ArrowCursor }, // outside
        { { 800, 300 }, {}, Qt::ArrowCursor },
    };
    for (const Case &c : cases) {
        // 4 is the border's thickness and 16 the reach of a corner along it. The point (790, 598)
        // lies in the bottom border and within 16 pixels of the right end, so both edges are set
        // although x is not in the right border itself.
        EXPECT_EQ(FrameEdgesAt(c.at, size, 4, 16), c.edges) << c.at.x() << "," << c.at.y();
        // The cursor is worked out from the edges alone, not from the point. Opposite corners
        // share a diagonal shape: top left with bottom right, top right with bottom left.
        EXPECT_EQ(FrameCursorFor(FrameEdgesAt(c.at, size, 4, 16)), c.cursor) << c.at.x() << "," << c.at.y();
    }
    // The point lies within the corner's reach of 16, so this shows that a corner counts for
    // nothing without a border.
    EXPECT_EQ(FrameEdgesAt(QPoint(0, 0), size, 0, 16), Qt::Edges()) << "no border, no edges";
}

TEST(FrameGeometry, BorderColoursAndInnerRing)
{
    // Active: the user's colours (platform values are blue-green-red).
    const TBorderColors active = BorderColorsFor(true, true, 14306344, 12999712);
    // 14306344 is 218 * 65536 + 76 * 256 + 40: the lowest byte, 40, becomes the red part and the
    // highest, 218, the blue.
    EXPECT_EQ(active.outer, QColor(40, 76, 218));
    EXPECT_EQ(active.shadow, QColor(32, 92, 198));
    EXPECT_EQ(active.ring, QColor(65, 101, 221));
    // The application went inactive while the title bar still counts as active.
    const TBorderColors appInactive = BorderColorsFor(false, true, 14306344, 12999712);
    // With the first flag false, the outer and shadow colours no longer come from the two values
    // passed in. The ring goes by the second flag and so keeps its active colour.
    EXPECT_EQ(appInactive.outer, QColor(55, 119, 215));
    EXPECT_EQ(appInactive.shadow, QColor(52, 113, 204));
    EXPECT_EQ(appInactive.ring, QColor(65, 101, 221));
    // Used as colours, 1 and 2 would be almost black. The outer colour is the same as in the case
    // above, so the values passed in have no effect on it.
    const TBorderColors inactive = BorderColorsFor(false, false, 1, 2);
    EXPECT_EQ(inactive.outer, QColor(55, 119, 215));
    EXPECT_EQ(inactive.ring, QColor(143, 220, 255));

    // The ring: frames inset 2 .. width - 3, only without composition and from 5 pixels on.
    EXPECT_TRUE(BorderRingFrames(QSize(100, 80), 4, false).isEmpty());
    // Size and width are those of the filled list below; composition alone empties it.
    EXPECT_TRUE(BorderRingFrames(QSize(100, 80), 8, true).isEmpty());
    const QList<QRect> ring = BorderRingFrames(QSize(100, 80), 8, false);
    // Stops the test on a wrong count, because first() and last() need a filled list. Width 8
    // gives the insets 2 to 5, hence four frames: the outermost is 100 - 2 * 2 = 96 wide, the
    // innermost 100 - 2 * 5 = 90.
    ASSERT_EQ(ring.size(), 4);
    EXPECT_EQ(ring.first(), QRect(2, 2, 96, 76));
    EXPECT_EQ(ring.last(), QRect(5, 5, 90, 70));
}

TEST(FrameGeometry, FrameDragEndsAtTheSmallestSize)
{
    // Width and height are raised separately, to at least 512 and 320: 511 by 900 gains one pixel
    // of width and keeps its height.
    EXPECT_EQ(MinFormSizeCheck(QSize(400, 200)), QSize(512, 320));
    EXPECT_EQ(MinFormSizeCheck(QSize(511, 900)), QSize(512, 900));
    EXPECT_EQ(MinFormSizeCheck(QSize(900, 319)), QSize(900, 320));
    EXPECT_EQ(MinFormSizeCheck(QSize(512, 320)), QSize(512, 320));
}

TEST(FrameGeometry, ApplicationCommandsOfKeysAndButtons)
{
    const struct
    {
        int key;
        // 0 means that the key has no command. Key_Refresh gives 3 but F5 gives 0, and the two
        // printer keys share 33.
        int command;
    } keys[] = {
        { Qt::Key_Back, 1 },     { Qt::Key_Forward, 2 }, { Qt::Key_Refresh, 3 }, { Qt::Key_Stop, 4 },
        { Qt::Key_Search, 5 },   { Qt::Key_Favorites, 6 }, { Qt::Key_HomePage, 7 }, { Qt::Key_Help, 27 },
        { Qt::Key_Print, 33 },   { Qt::Key_Printer, 33 }, { Qt::Key_A, 0 },      { Qt::Key_F5, 0 },
        { Qt::Key_Escape, 0 },
    };
    for (const auto &k : keys)
        EXPECT_EQ(AppCommandForKey(k.key), k.command) << k.key;
    // The extra mouse buttons give the same numbers as Key_Back and Key_Forward above, so the two
    // functions have to change together.
    EXPECT_EQ(AppCommandForButton(Qt::BackButton), 1);
    EXPECT_EQ(AppCommandForButton(Qt::ForwardButton), 2);
    EXPECT_EQ(AppCommandForButton(Qt::LeftButton), 0);
    EXPECT_EQ(AppCommandForButton(Qt::MiddleButton), 0);
}
