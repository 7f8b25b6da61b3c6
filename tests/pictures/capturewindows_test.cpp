// The screen capture tool's helper windows: the marching ants and the monitor rule as tables,
// the capture-size dialog driven by its presets, typing and step menu, and the fixed-size box and
// the drag window driven by the mouse over a known frozen picture.
#include "placecoded.h"
#include "pictures/capturewindows.h"
#include "pictures/screencapture.h"

#include <QAction>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace CaptureRules;

namespace {

QString colours(int phase, int count)
{
    QString s;
    for (bool red : AntsColours(phase, count))
        s += red ? QLatin1Char('R') : QLatin1Char('w');
    return s;
}

} // namespace

TEST(CaptureRules, AntsRepeatFiveWhiteThreeRedAndMarchWithThePhase)
{
    struct Case
    {
        int phase;
        const char *pixels;
    } cases[] = {
        { 128, "wwwwwRRRwwwwwRRRw" },
        { 32, "RRwwwwwRRRwwwwwRR" },
        { 8, "wRRRwwwwwRRRwwwww" },
        { 2, "wwwRRRwwwwwRRRwww" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(colours(c.phase, 17), QLatin1String(c.pixels)) << c.phase;
    // The timer's phases: 128, 32, 8, 2, then 128 again.
    int phase = 128;
    QList<int> seen;
    for (int i = 0; i < 5; ++i)
        seen << (phase = NextAntsPhase(phase));
    EXPECT_EQ(seen, (QList<int> { 32, 8, 2, 128, 32 }));
}

TEST(CaptureRules, TheOutlineIsWalkedRoundOnceFromTheTopLeft)
{
    const QVector<QPoint> outline = AntsOutline(QPoint(10, 20), QPoint(13, 22));
    const QVector<QPoint> expected = { { 10, 20 }, { 11, 20 }, { 12, 20 }, // top, left to right
                                       { 13, 20 }, { 13, 21 }, // right, down
                                       { 13, 22 }, { 12, 22 }, { 11, 22 }, // bottom, right to left
                                       { 10, 22 }, { 10, 21 } }; // left, up
    EXPECT_EQ(outline, expected);
    EXPECT_EQ(AntsOutline(QPoint(13, 22), QPoint(10, 20)), expected); // corners in any order
    EXPECT_TRUE(AntsOutline(QPoint(5, 5), QPoint(5, 5)).isEmpty());
}

TEST(CaptureRules, AMonitorOutOfRangeMeansTheOneUnderThePointer)
{
    struct Case
    {
        int requested, count, underPointer, expected;
    } cases[] = {
        { 0, 2, 1, 0 }, { 1, 2, 0, 1 }, { 5, 2, 1, 1 }, { 2, 2, 0, 0 }, { -1, 3, 2, 2 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(CaptureMonitor(c.requested, c.count, c.underPointer), c.expected) << c.requested;
}

TEST(CaptureToolRules, SaveAsCutsTheTypedNameAndTakesTheChosenType)
{
    struct Case
    {
        const char *typed;
        int filterIndex;
        const char *file;
    } cases[] = {
        { "photo.BMP.old", 2, "photo.jpg" }, // cut before ".BMP", the first JPEG type
        { "holiday", 1, "holiday.bmp" },     { "holiday.jpg.txt", 3, "holiday.jpeg" },
        { "x.jpeg.bmp", 2, "x.jpeg.jpg" }, // ".BMP" is looked for first
        { "scan.Jpeg", 4, "scan.bmp" },      { ".bmp", 2, ".bmp.jpg" }, // from the second character on only
        { "shot.png", 0, "shot.png.bmp" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScreenCaptureRules::SaveAsPath(QStringLiteral("/pics"), QLatin1String(c.typed), c.filterIndex),
                  QStringLiteral("/pics/") + QLatin1String(c.file))
            << c.typed;
}

TEST(CaptureToolRules, ColourLevelsGiveTheirDepthsAndTexts)
{
    using ScreenCaptureRules::TColorLevel;
    QImage picture(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixel(x, y, qRgb(x * 6, y * 8, (x + y) * 3));
    struct Case
    {
        TColorLevel level;
        int depth;
        int maxColours; // 0: not a palette picture
        const char *text;
    } cases[] = {
        { TColorLevel::Device, 32, 0, " Color Depth: Device" },
        { TColorLevel::BlackAndWhite, 1, 2, " Color Depth: Black and White" },
        { TColorLevel::Color16, 8, 16, " Color Depth: 16 Color" },
        { TColorLevel::Color256, 8, 256, " Color Depth: 256 Color" },
        { TColorLevel::HighColor16, 16, 0, " Color Depth: 16-bit High Color" },
        { TColorLevel::TrueColor24, 24, 0, " Color Depth: 24-bit True Color" },
        { TColorLevel::TrueColor32, 32, 0, " Color Depth: 32-bit True Color" },
    };
    for (const Case &c : cases) {
        const QImage reduced = ScreenCaptureRules::ToColorLevel(picture, c.level);
        EXPECT_EQ(reduced.size(), picture.size()) << c.text;
        EXPECT_EQ(reduced.depth(), c.depth) << c.text;
        if (c.maxColours) {
            EXPECT_LE(reduced.colorCount(), c.maxColours) << c.text;
        }
        EXPECT_EQ(ScreenCaptureRules::ColorLevelText(c.level), QLatin1String(c.text));
    }
}

TEST(CaptureWindows, TheSizeDialogsPresetsTypingAndStep)
{
    TSelectionDimensionsDlg dialog;
    dialog.show();
    ASSERT_EQ(dialog.PresetButtons.size(), 11);
    EXPECT_EQ(dialog.PresetButtons[2]->text(), QStringLiteral("MySpace Bodyshot Tall  (160w x 400h)"));
    EXPECT_EQ(dialog.ItemIndex(), 0);
    EXPECT_EQ(dialog.edWidth->value(), 140);
    EXPECT_EQ(dialog.EdHeight->value(), 88);

    // A preset fills both sizes and stays chosen.
    QTest::mouseClick(dialog.PresetButtons[2], Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    EXPECT_EQ(dialog.edWidth->value(), 160);
    EXPECT_EQ(dialog.EdHeight->value(), 400);
    EXPECT_EQ(dialog.ItemIndex(), 2);

    // Typing a size makes it user-defined.
    QLineEdit *width = dialog.edWidth->findChild<QLineEdit *>();
    ASSERT_TRUE(width);
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("141"));
    EXPECT_EQ(dialog.edWidth->value(), 141);
    EXPECT_EQ(dialog.ItemIndex(), 10);
    // "User-defined" chosen keeps the sizes and hands the width the focus.
    QTest::mouseClick(dialog.PresetButtons[5], Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    EXPECT_EQ(dialog.edWidth->value(), 100);
    QTest::mouseClick(dialog.PresetButtons[10], Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    EXPECT_EQ(dialog.edWidth->value(), 100);
    EXPECT_EQ(dialog.EdHeight->value(), 100);

    // The step menu: "10" makes one arrow click change the width by 10, and is the one ticked.
    QMenu *increment = dialog.popupIncrement->actions().first()->menu();
    ASSERT_TRUE(increment);
    QAction *ten = nullptr;
    for (QAction *a : increment->actions()) {
        EXPECT_EQ(a->isChecked(), a->text() == QLatin1String("5")) << a->text().toStdString();
        if (a->text() == QLatin1String("10"))
            ten = a;
    }
    ASSERT_TRUE(ten);
    ten->trigger();
    dialog.edWidth->stepUp();
    EXPECT_EQ(dialog.edWidth->value(), 110);
    dialog.EdHeight->stepDown();
    EXPECT_EQ(dialog.EdHeight->value(), 90);
    EXPECT_TRUE(ten->isChecked());
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), 1);
}

TEST(CaptureWindows, TheBoxTakesItsSizeAtThePointerFromTheFrozenMonitor)
{
    TCaptureSpecificRectForm form(5); // no such monitor: the one under the pointer
    QScreen *screen = ScreenUnderPointer();
    ASSERT_TRUE(screen);
    // The frozen picture and the window have the monitor's size.
    EXPECT_EQ(form.MonitorRect(), screen->geometry());
    EXPECT_EQ(form.Snapshot.size(), screen->geometry().size() * screen->devicePixelRatio());
    form.Snapshot = placeCoded(form.MonitorRect().size());
    form.BoxWidth = 32;
    form.BoxHeight = 20;
    form.show();
    EXPECT_EQ(form.geometry(), form.MonitorRect());

    // Pressed, moved, released: the box's inside where it was released.
    QTest::mousePress(&form, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseMove(&form, QPoint(40, 50));
    QTest::mouseRelease(&form, Qt::LeftButton, Qt::NoModifier, QPoint(41, 52));
    EXPECT_EQ(form.result(), 1);
    ASSERT_EQ(form.Result.size(), QSize(32, 20));
    EXPECT_EQ(form.Result, form.Snapshot.copy(41, 52, 32, 20));
    // The ants drawn on the window are not in the picture taken.
    EXPECT_EQ(form.BoxRect, QRect(QPoint(41, 52), QPoint(73, 72)));

    // Over the monitor's edge the box still takes its size.
    TCaptureSpecificRectForm edge(-1);
    edge.BoxWidth = 50;
    edge.BoxHeight = 40;
    edge.show();
    const QPoint nearCorner(edge.width() - 10, edge.height() - 10);
    QTest::mouseClick(&edge, Qt::LeftButton, Qt::NoModifier, nearCorner);
    EXPECT_EQ(edge.Result.size(), QSize(50, 40));
    // The ants march on the timer.
    const int phase = edge.iAntsPhase;
    edge.Timer1Timer();
    EXPECT_EQ(edge.iAntsPhase, NextAntsPhase(phase));
}

TEST(CaptureWindows, DraggingTakesTheRectangleAndEscapeTakesNothing)
{
    TCaptureAreaForm form(-1);
    form.Snapshot = placeCoded(form.MonitorRect().size());
    form.show();
    // Dragged from lower right to upper left: the rectangle between the two points.
    QTest::mousePress(&form, Qt::LeftButton, Qt::NoModifier, QPoint(130, 90));
    QTest::mouseMove(&form, QPoint(100, 70));
    EXPECT_EQ(form.lblSizeHint->text(), QStringLiteral(" 30 x 20 "));
    EXPECT_TRUE(form.lblSizeHint->isVisible());
    QTest::mouseRelease(&form, Qt::LeftButton, Qt::NoModifier, QPoint(100, 70));
    EXPECT_EQ(form.result(), 1);
    EXPECT_EQ(form.Result, form.Snapshot.copy(100, 70, 30, 20));

    TCaptureAreaForm cancelled(-1);
    cancelled.show();
    QTest::mousePress(&cancelled, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(&cancelled, QPoint(60, 60));
    QTest::keyClick(&cancelled, Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_TRUE(cancelled.Result.isNull());
    // A click without a drag takes nothing either.
    TCaptureAreaForm click(-1);
    click.show();
    QTest::mouseClick(&click, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(click.result(), QDialog::Rejected);
    EXPECT_TRUE(click.Result.isNull());
}
