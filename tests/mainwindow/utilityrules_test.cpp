// The arithmetic of the utility panels, the application's hints, the zoom buttons, the page
// mouse-move interval and the floating forms' places, on plain values.
#include "foundation/utilityrules.h"

#include <gtest/gtest.h>

using namespace UtilityRules;

TEST(UtilityRules, APanelCountsAsNearWithinItsMarginOnEverySide)
{
    const QRect panel(100, 100, 200, 100); // right edge 299, bottom edge 199
    struct Case
    {
        QPoint point;
        int margin;
        bool near;
    };
    const Case cases[] = {
        { { 299 + 30, 150 }, 35, true }, // 30 pixels right of the history list
        { { 299 + 36, 150 }, 35, false },
        { { 100 - 35, 150 }, 35, true },
        { { 100 - 36, 150 }, 35, false },
        { { 150, 199 + 35 }, 35, true },
        { { 150, 199 + 36 }, 35, false },
        { { 150, 100 - 11 }, 10, false }, // the icon and search-engine choosers
        { { 150, 100 - 10 }, 10, true },
        { { 150, 150 }, 0, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y() << " margin " << c.margin);
        EXPECT_EQ(InExpandedRect(panel, c.point, c.margin), c.near);
    }
}

TEST(UtilityRules, OnlyHintsThatExplainAStateOrAShortcutShowUnlessAllHintsAreOn)
{
    struct Case
    {
        const char *text;
        bool allHintsOn;
        bool isLink;
        bool comboDown;
        bool shows;
    };
    const Case cases[] = {
        { "Reload this page", false, false, false, false },
        { "Reload this page", true, false, false, true },
        { "Reload this page", false, true, false, true },
        { "Reload this page", false, false, true, true },
        { "Back to: Page One", false, false, false, true },
        { "Veda Vuzo is ON", false, false, false, true },
        { "http://host/page", false, false, false, true },
        { "Web search mode:  Ctrl+E", false, false, false, true },
        { "Close the tools area  Alt+X", false, false, false, true },
        { "Close X here", false, false, false, true },
        { "CloseX", false, false, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HintShows(QLatin1String(c.text), c.allHintsOn, c.isLink, c.comboDown), c.shows);
    }
    // The word processor's link hints.
    EXPECT_TRUE(IsLinkHintText(QStringLiteral("Ctrl+Click to launch http://example.org/")));
    EXPECT_TRUE(IsLinkHintText(QStringLiteral("Ctrl+Click to launch www.example.info")));
    EXPECT_FALSE(IsLinkHintText(QStringLiteral("Ctrl+Click to launch the dictionary")));
}

TEST(UtilityRules, AHintsColourAndPlaceFollowWhatItSays)
{
    const QColor green(170, 240, 197), blue(191, 225, 255), yellow(255, 255, 185);
    struct Case
    {
        const char *text;
        bool isLink;
        bool captureTool;
        QColor colour;
        bool topLeft;
    };
    const Case cases[] = {
        { "Close X now", false, true, blue, true },
        { "Close X now", false, false, yellow, false }, // no capture tool open
        { "Close X now\rsecond line", false, true, yellow, false }, // only a one-line hint moves
        { "Go to https://host/", false, true, green, false },
        { "Ctrl+Click to launch www.host.com", true, false, green, false },
        { "Reload this page", false, false, yellow, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HintColor(QLatin1String(c.text), c.isLink, c.captureTool), c.colour);
        EXPECT_EQ(HintAtScreenTopLeft(QLatin1String(c.text), c.captureTool), c.topLeft);
    }
}

TEST(UtilityRules, AHintsLinesArePaddedAndMeasured)
{
    const auto width = [](const QString &line) { return int(line.size()) * 6; };
    const QStringList one = HintLines(QStringLiteral("Back"));
    EXPECT_EQ(one, QStringList { QStringLiteral(" Back ") });
    EXPECT_EQ(HintTextSize(one, 13, width), QSize(36, 15));
    const QStringList three = HintLines(QStringLiteral("one\rthree33\r\nx"));
    EXPECT_EQ(three, (QStringList { QStringLiteral(" one "), QStringLiteral(" three33 "), QStringLiteral(" x ") }));
    EXPECT_EQ(HintTextSize(three, 13, width), QSize(54, 42));
}

TEST(UtilityRules, AHintNearTheWindowsBottomOrRightEdgeShowsAboveOrLeftOfTheCursor)
{
    const QSize text(100, 15);
    // 1000 x 700 window: the bottom margin starts at 645.
    EXPECT_EQ(HintRect({ 200, 300 }, text, 1000, 700), QRect(216, 316, 107, 15));
    // Its bottom would lie at 629 + 15 = 644: it stays below the cursor.
    EXPECT_EQ(HintRect({ 200, 613 }, text, 1000, 700), QRect(216, 629, 107, 15));
    // One pixel lower it would pass the margin: its bottom goes 34 pixels above the cursor.
    const QRect above = HintRect({ 200, 615 }, text, 1000, 700);
    EXPECT_EQ(above, QRect(216, 566, 107, 15));
    EXPECT_EQ(above.top() + above.height(), 615 - 34);
    // Near the right edge its right edge lies where its left edge would have been.
    const QRect left = HintRect({ 900, 300 }, text, 1000, 700);
    EXPECT_EQ(left, QRect(809, 316, 107, 15));
    EXPECT_EQ(left.left() + left.width(), 916);
}

TEST(UtilityRules, TheZoomButtonsStopAtTheirLimits)
{
    struct Case
    {
        const char *label;
        bool known;
        bool zoomIn;
        bool zoomOut;
    };
    const Case cases[] = {
        // The engine zooms from 25 to 500 %: the buttons stop there.
        { "100", true, true, true },   { "499", true, true, true },  { "500", true, false, true },
        { "1000", true, false, true }, { "26", true, true, true },   { "25", true, true, false },
        { "10", true, true, false },   { " 50 ", true, true, true }, { "", false, true, true },
        { "abc", false, true, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const TZoomButtonStates s = ZoomButtonStates(QLatin1String(c.label));
        EXPECT_EQ(s.known, c.known);
        if (c.known) {
            EXPECT_EQ(s.zoomInEnabled, c.zoomIn);
            EXPECT_EQ(s.zoomOutEnabled, c.zoomOut);
        }
    }
}

TEST(UtilityRules, HeavyPagesGetFewerMouseMoveReactions)
{
    const QStringList webmail { QStringLiteral("mail.google."), QStringLiteral("gmail.com"),
                                QStringLiteral("googlemail.com") };
    struct Case
    {
        const char *url;
        int ms;
    };
    const Case cases[] = {
        { "https://mail.google.com/mail/u/0/", 1000 },
        { "http://www.gmail.com/", 1000 },
        { "http://www.facebook.com/home", 300 },
        { "http://www.amazon.de/", 300 },
        { "http://maps.google.com/", 300 },
        { "http://twitter.com/someone", 100 },
        { "http://www.google.com/search?q=x", 100 },
        { "http://example.org/", 50 },
        { "about:blank", 50 },
        { "", 50 },
        // Only the host and the start of the path count.
        { "http://example.org/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/facebook.com", 50 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(PageMouseMoveIntervalMs(QLatin1String(c.url), webmail), c.ms);
    }
}

TEST(UtilityRules, TheOverlayCentresBelowTheControlPanel)
{
    TOverlayPlacement p;
    p.mainWindow = QRect(50, 20, 1024, 768);
    p.sideBorder = 4;
    p.titleBarHeight = 16;
    p.controlPanelHeight = 99;
    p.masterTop = 115;
    p.masterWidth = 1000;
    p.masterHeight = 560;
    p.overlay = QSize(440, 120);
    // Below the control panel, 36 lower as it is lower than the tab area; centred over it.
    EXPECT_EQ(MultiOverlayPosition(p), QPoint(50 + 4 + 500 - 220, 20 + 16 + 99 + 36));
    // A tab area lower than the overlay: no extra room, but never above the tab area's top.
    p.masterHeight = 100;
    p.masterTop = 140;
    EXPECT_EQ(MultiOverlayPosition(p).y(), 20 + 140);
}

TEST(UtilityRules, TheSpecialMenuFitsItsRowsAndTheWindow)
{
    EXPECT_EQ(SpecialMenuSize(3, 312), QSize(317, 68));
    EXPECT_EQ(SpecialMenuSize(1, 312), QSize(317, 26));
    EXPECT_EQ(SpecialMenuSize(9, 312), QSize(317, 194));
    // Right edge 900 + 317 + 4 against a window ending at 1100: 121 to the left.
    EXPECT_EQ(SpecialMenuLeftShift(900, 317, 4, 1100), 121);
    EXPECT_EQ(SpecialMenuLeftShift(700, 317, 4, 1100), 0);
}
