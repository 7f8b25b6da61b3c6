/*
 * Runs the window helpers on real widgets that the tests create, stack, show, hide and activate,
 * and compares the answers with the layout just built. Qt needs a QApplication before the first
 * widget exists. Child widgets belong to their parent and go with it, so the tests delete none of
 * them. The taskbar checks also touch the global iTaskbarEdge and expect a screen without panels.
 */
#include "foundation/windowhelpers.h"
#include "platform/system.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

// The number counts the windows lying above the given one, for siblings as well as for top-level
// windows.
TEST(WindowHelpersTest, ZOrderOfSiblingsAndOfTopLevelWindows)
{
    QWidget parent;
    auto *a = new QWidget(&parent);
    auto *b = new QWidget(&parent);
    auto *c = new QWidget(&parent);
    EXPECT_EQ(GetZOrder(c), 0); // the last child lies on top
    EXPECT_EQ(GetZOrder(b), 1);
    EXPECT_EQ(GetZOrder(a), 2);
    a->raise();
    EXPECT_EQ(GetZOrder(a), 0);
    // From the top the order is now a, c, b, so c has moved from 0 to 1.
    EXPECT_EQ(GetZOrder(c), 1);
    // -1 cannot be mistaken for a position, since 0 is the topmost window.
    EXPECT_EQ(GetZOrder(nullptr), -1);

    QWidget main;
    QWidget popup;
    main.setGeometry(0, 0, 200, 200);
    popup.setGeometry(50, 50, 100, 100);
    main.show();
    popup.show();
    main.activateWindow();
    // Activation reaches a window through the event loop, so the order may be compared only after
    // the wait; without activation the rest would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    popup.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popup));
    EXPECT_LT(GetZOrder(&popup), GetZOrder(&main)); // the smaller number is in front
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    EXPECT_LT(GetZOrder(&main), GetZOrder(&popup));
    EXPECT_EQ(GetZOrder(&main), 0);
}

// The number says how many parents are visited, starting with the direct one; the widget itself is
// not among them.
TEST(WindowHelpersTest, ParentChainsAndThePageWindow)
{
    QWidget grand;
    auto *parent = new QFrame(&grand);
    auto *child = new QLabel(parent);
    QWidget stranger;
    EXPECT_TRUE(AnyOfNGenerationsOfGetParentofHandle1IsEqualToHandle2(1, child, parent));
    EXPECT_FALSE(AnyOfNGenerationsOfGetParentofHandle1IsEqualToHandle2(1, child, &grand));
    EXPECT_TRUE(AnyOfNGenerationsOfGetParentofHandle1IsEqualToHandle2(2, child, &grand));
    EXPECT_FALSE(AnyOfNGenerationsOfGetParentofHandle1IsEqualToHandle2(0, child, parent));
    // The chain has two parents, so a count of ten must end at the top without a match.
    EXPECT_FALSE(AnyOfNGenerationsOfGetParentofHandle1IsEqualToHandle2(10, child, &stranger));
    EXPECT_FALSE(AnyOfNGenerationsOfGetParentofHandle1IsEqualToHandle2(1, child, child));

    // The label lies two levels down, so the search by class name has to go below the direct
    // children.
    EXPECT_EQ(GetIEHandle(&grand, QStringLiteral("QLabel")), child);
    // A QLabel is a QFrame by inheritance too, but the frame itself is expected.
    EXPECT_EQ(GetIEHandle(&grand, QStringLiteral("QFrame")), parent);
    EXPECT_EQ(GetIEHandle(&grand, QStringLiteral("QPushButton")), nullptr);
    QWidget emptyBrowser; // no page window made yet: no waiting, no window
    EXPECT_EQ(GetIEHandle(&emptyBrowser, QStringLiteral("QLabel")), nullptr);
}

TEST(WindowHelpersTest, ControlUnderAPointSkipsHiddenChildren)
{
    QWidget parent;
    parent.setGeometry(0, 0, 200, 100);
    auto *below = new QWidget(&parent);
    below->setGeometry(0, 0, 100, 100);
    auto *above = new QWidget(&parent);
    // Covers x from 50 to 149 and so overlaps the first child from 50 to 99; the point at 75 lies
    // in both. In the parent's coordinates the inner widget covers 60 to 79 across and 10 to 29
    // down, which holds the point 65, 15.
    above->setGeometry(50, 0, 100, 100);
    auto *inner = new QWidget(above);
    inner->setGeometry(10, 10, 20, 20);
    auto *hidden = new QWidget(&parent);
    hidden->setGeometry(160, 0, 40, 100);
    parent.show();
    hidden->hide();
    // Points are given in the parent's coordinates and mapped at each call, so the place of the
    // window on the screen does not matter.
    const auto at = [&parent](int x, int y) {
        return FindTopmostControlAtPos(&parent, parent.mapToGlobal(QPoint(x, y)));
    };
    EXPECT_EQ(at(75, 50), above);
    EXPECT_EQ(at(65, 15), inner);
    EXPECT_EQ(at(20, 50), below);
    EXPECT_EQ(at(180, 50), &parent); // over the hidden child
    EXPECT_EQ(at(250, 50), nullptr);
    above->hide();
    EXPECT_EQ(at(75, 50), below);
    parent.hide();
    // The children are still there, but hiding the parent hides them with it.
    EXPECT_EQ(at(20, 50), nullptr);
}

TEST(WindowHelpersTest, ListViewSelection)
{
    QListWidget list;
    list.addItems({ QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") });
    HighlightFirstListviewItemOrItemIndexPassed(&list, 2);
    EXPECT_EQ(list.currentRow(), -1); // hidden: left alone
    list.show();
    HighlightFirstListviewItemOrItemIndexPassed(&list, 2);
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_TRUE(list.item(2)->isSelected());
    HighlightFirstListviewItemOrItemIndexPassed(&list, 7); // past the end: the first item
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_TRUE(list.item(0)->isSelected());
    EXPECT_FALSE(list.item(2)->isSelected());
    list.clear();
    // After clearing there is no first item to fall back on, so nothing is selected.
    HighlightFirstListviewItemOrItemIndexPassed(&list, 0);
    EXPECT_EQ(list.currentRow(), -1);
}

// The bar is the strip of the screen missing from the available area, and its side is coded 1
// left, 2 right, 3 top, 4 bottom. In the first row 1024 - 994 leaves 30 pixels at the bottom.
TEST(WindowHelpersTest, TaskbarEdgeAndAllowance)
{
    const struct
    {
        QRect screen, available;
        int edge, height;
    } cases[] = {
        { { 0, 0, 1280, 1024 }, { 0, 0, 1280, 994 }, 4, 30 }, // bottom, 30 pixels
        { { 0, 0, 1280, 1024 }, { 0, 28, 1280, 996 }, 3, 28 }, // top
        { { 0, 0, 1280, 1024 }, { 40, 0, 1240, 1024 }, 1, 0 }, // left
        { { 0, 0, 1280, 1024 }, { 0, 0, 1220, 1024 }, 2, 0 }, // right
    };
    for (const auto &c : cases) {
        const QRect bar = TaskbarRectFromScreen(c.screen, c.available);
        // Right and bottom are built from the size because QRect::right() and bottom() lie one
        // pixel less far out.
        const int edge = TaskbarEdgeForRect(bar.x(), bar.y(), bar.x() + bar.width(), bar.y() + bar.height());
        EXPECT_EQ(edge, c.edge);
        EXPECT_EQ(edge == 3 || edge == 4 ? bar.height() : 0, c.height);
    }
    EXPECT_TRUE(TaskbarRectFromScreen({ 0, 0, 1280, 1024 }, { 0, 0, 1280, 1024 }).isNull());
    // coordinates of a bar pushed off screen
    EXPECT_EQ(TaskbarEdgeForRect(0, 32100, 1280, 32130), 3);
    // 40 wide and 1024 high: an upright bar counts as left even this far out.
    EXPECT_EQ(TaskbarEdgeForRect(32100, 0, 32140, 1024), 1);
    EXPECT_EQ(TaskbarEdgeForRect(0, 0, 1280, 30), 3);
    EXPECT_EQ(TaskbarEdgeForRect(0, 0, 30, 1024), 1);

    // the offscreen screen has no panels: the default allowance, edge unknown
    iTaskbarEdge = 999;
    EXPECT_EQ(GetTaskBarHeightAllowanceFunc(), 65);
    // 999 is none of the four side codes, so it shows that the variable was left alone.
    EXPECT_EQ(iTaskbarEdge, 999);
    EXPECT_FALSE(IsTaskbarAutoHideChecked());
}

TEST(WindowHelpersTest, RoundedCornersMenuFontFlashAndUserName)
{
    QWidget box;
    box.resize(40, 40);
    MakeRounded(&box, 16);
    EXPECT_FALSE(box.mask().isEmpty());
    EXPECT_FALSE(box.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(box.mask().contains(QPoint(20, 20)));
    // Even if each corner takes 16 of the 40 pixels, 16 to 23 stay straight, and 20 lies among
    // them.
    EXPECT_TRUE(box.mask().contains(QPoint(20, 0)));

    int shortWidth = 0;
    int longWidth = 0;
    EXPECT_GT(GetMenuFontSize(QStringLiteral("File"), shortWidth), 0);
    GetMenuFontSize(QStringLiteral("File File"), longWidth);
    EXPECT_GT(shortWidth, 0);
    EXPECT_GT(longWidth, shortWidth);

    QWidget window;
    window.show();
    // Whether a window is active right after show() depends on the platform, so the result is
    // compared with its state, not with a fixed value.
    EXPECT_EQ(FlashTheTaskBarButton(&window, 2, 5, 1000), window.isActiveWindow());
    EXPECT_FALSE(FlashTheTaskBarButton(nullptr, 2, 1, 1000));

    EXPECT_EQ(GetWindowsUserNameFunc(), PlatformSystem::loginName());
    EXPECT_FALSE(GetWindowsUserNameFunc().isEmpty());
}

TEST(WindowHelpersTest, PopupRefusal)
{
    QStringList shown;
    const auto info = [&shown](const QString &text) { shown << text; };
    int fromPopup = 1;
    EXPECT_TRUE(CheckedAndDisplayedFeatureNotAvailFromPopupMessage(fromPopup, info));
    // The flag is passed by reference and cleared, so the second call shows no message.
    EXPECT_EQ(fromPopup, 0);
    EXPECT_EQ(shown, QStringList { QStringLiteral("\r\rThis feature is not available from a popup window.") });
    EXPECT_FALSE(CheckedAndDisplayedFeatureNotAvailFromPopupMessage(fromPopup, info));
    EXPECT_EQ(shown.size(), 1);
}

TEST(WindowHelpersTest, CleanIconsAndImageLists)
{
    // a 32 x 32 icon: transparent, with an opaque red square in the middle
    QImage source(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled.
    source.fill(Qt::transparent);
    QPainter painter(&source);
    painter.fillRect(8, 8, 16, 16, Qt::red);
    painter.end();
    QIcon icon(QPixmap::fromImage(source));
    const QColor background(0, 0, 255);
    ASSERT_TRUE(CleanThisIconUp(icon, background));
    const QImage clean = icon.pixmap(QSize(16, 16)).toImage();
    EXPECT_EQ(clean.size(), QSize(16, 16));
    EXPECT_EQ(clean.pixelColor(0, 0), background); // transparent areas show the background colour
    EXPECT_EQ(clean.pixelColor(15, 15), background);
    // Halving 32 pixels to 16 moves the square from 8..23 to 4..11, so this point is inside it and
    // both corners are outside.
    EXPECT_EQ(clean.pixelColor(8, 8), QColor(Qt::red));

    QIcon nothing;
    EXPECT_FALSE(CleanThisIconUp(nothing, background));
    EXPECT_TRUE(nothing.isNull());

    QImage rgb(16, 16, QImage::Format_RGB888);
    rgb.fill(Qt::green);
    QList<QImage> list { rgb };
    ConvertTo32BitImageList(&list);
    EXPECT_EQ(list.first().format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(list.first().size(), QSize(16, 16));
    EXPECT_TRUE(list.first().hasAlphaChannel());
    ConvertTo32BitImageList(nullptr);

    QIcon generic;
    PutTheGenericIconIntoThisIcon(generic, list);
    EXPECT_EQ(generic.pixmap(QSize(16, 16)).toImage().pixelColor(3, 3), QColor(Qt::green));
    QIcon untouched = generic;
    PutTheGenericIconIntoThisIcon(untouched, {});
    // The same cache key means that an empty list did not replace the icon.
    EXPECT_EQ(untouched.cacheKey(), generic.cacheKey());
}
