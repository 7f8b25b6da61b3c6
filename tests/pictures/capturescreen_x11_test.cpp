// The screen capture tool on a real X server (no compositor, no window manager): with " Hide this
// dialog during capture" ticked the desktop's picture shows the windows behind the tool, not the
// tool itself, and the tool is back where it was afterwards.
#include "pictures/screencapture.h"
#include "support/waitfor.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QColor kToolColour(255, 0, 255);
const QColor kBehindColour(0, 200, 0);

int pixelsOf(const QImage &picture, const QRect &area, const QColor &colour)
{
    int count = 0;
    const QRect inside = area & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); y += 2)
        for (int x = inside.left(); x <= inside.right(); x += 2)
            if (picture.pixelColor(x, y) == colour)
                ++count;
    return count;
}

TEST(CaptureOnScreen, AHiddenToolIsNotInTheDesktopsPictureAndComesBackToItsPlace)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run through xvfb-run)";
    // A window behind the tool, partly covered by it.
    QWidget behind;
    behind.setWindowFlags(Qt::FramelessWindowHint);
    behind.setStyleSheet(QStringLiteral("background-color: rgb(0, 200, 0);"));
    behind.setGeometry(50, 50, 700, 600);
    behind.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&behind));

    QTemporaryDir dir;
    TfrmScreenCapMain tool(dir.path(), {});
    tool.setStyleSheet(QStringLiteral("* { background-color: rgb(255, 0, 255); }"));
    tool.setGeometry(150, 150, 560, 420);
    tool.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tool));
    QTest::qWait(200);
    const QPoint shownAt = tool.pos();
    const QRect toolOnScreen = tool.frameGeometry();

    for (const bool hide : { false, true }) {
        SCOPED_TRACE(hide ? "hidden during capture" : "left on the screen");
        tool.chkbxHideDialog->setChecked(hide);
        QTest::mouseClick(tool.CaptureDesktopItem, Qt::LeftButton);
        const QImage picture = tool.CurrentPicture();
        ASSERT_FALSE(picture.isNull());
        const int toolPixels = pixelsOf(picture, toolOnScreen, kToolColour);
        const int behindPixels = pixelsOf(picture, toolOnScreen, kBehindColour);
        if (hide) {
            EXPECT_EQ(toolPixels, 0);
            EXPECT_GT(behindPixels, toolOnScreen.width() * toolOnScreen.height() / 4 / 2);
        } else {
            EXPECT_GT(toolPixels, 1000);
        }
        EXPECT_TRUE(waitFor([&] { return tool.pos() == shownAt; }, 5000))
            << tool.pos().x() << "," << tool.pos().y();
        EXPECT_EQ(tool.windowOpacity(), 1.0);
    }
}

} // namespace
