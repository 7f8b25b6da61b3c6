// The trust levels' plain-value rules: the names and their converters, where the default
// level's menu opens, and which page handlers are cleared when a browser leaves its page or
// after a tab's page has loaded.
#include "protection/protectionmodule.h"

#include <QPoint>

#include <gtest/gtest.h>

TEST(TrustLevelNames, ConvertBothWays)
{
    struct Case
    {
        int level;
        const char *name;
    };
    // Only 5 and 3 have names of their own. Any other number, negative ones included, gets the
    // name of the lowest level, so a bad value never reads as a higher one.
    const Case toName[] = {
        { 5, "Trusted-site" }, { 3, "Cautious" },    { 1, "Jungle-safe" },  { 0, "Jungle-safe" },
        { 9, "Jungle-safe" },  { 2, "Jungle-safe" }, { -1, "Jungle-safe" },
    };
    for (const Case &c : toName) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(TProtectionModule::ReturnSecurityLevelStringFromInteger(c.level), QLatin1String(c.name));
    }
    // "Trusted" is a second spelling of level 5 that the other direction never produces. Text that
    // fits no name gives 1, and "5" is not read as a number.
    const Case toLevel[] = {
        { 5, "Trusted-site" },
        { 5, "Trusted" },
        { 3, "Cautious" },
        { 1, "Jungle-safe" },
        // The comparison is exact: case and blanks count.
        { 1, "trusted-site" },
        { 1, "trusted" },
        { 1, "CAUTIOUS" },
        { 1, " Cautious" },
        { 1, "Cautious " },
        { 1, "" },
        { 1, "5" },
    };
    for (const Case &c : toLevel) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TProtectionModule::ReturnSecurityLevelIntegerFromString(QLatin1String(c.name)), c.level);
    }
    // Every name leads back to its level.
    for (const int level : { 5, 3, 1 })
        EXPECT_EQ(TProtectionModule::ReturnSecurityLevelIntegerFromString(
                      TProtectionModule::ReturnSecurityLevelStringFromInteger(level)),
                  level);
}

TEST(TrustLevelMenu, WidthAndPlaceKeepTheMenuOnTheScreen)
{
    // A measured width of 250 comes out 69 wider. Zero or less counts as not measured and gives
    // the fixed 321, where adding 69 would leave a menu of 69 or 65.
    EXPECT_EQ(TProtectionModule::SecModesMenuWidth(250), 319);
    EXPECT_EQ(TProtectionModule::SecModesMenuWidth(0), 321) << "a failed measurement";
    EXPECT_EQ(TProtectionModule::SecModesMenuWidth(-4), 321);

    struct Case
    {
        const char *what;
        // The first two describe the window, the next two are the widths of screen and menu. Mode
        // 3 is the full panel, 2 the medium and 1 the small one.
        int left, width, screen, menu, mode;
        // Below, R is left + width, W the screen's width and w the menu's. The narrow window has R
        // = 900, so x = 900 - 317 = 583. In the last row the menu's width alone tips the choice:
        // 1024 - 321 = 703 is below 712, so x = 1024 - 326 = 698 and the menu ends 5 short of the
        // screen's edge.
        int x;
    };
    // The window's top 100, the button at 36 and 26 high, a border of 4 and a title bar of 16:
    // y is always 100 + 36 + 26 + 4 + 16.
    const Case cases[] = {
        // R = 1024, W = 1024: W - w = 724 is not below R - 312 = 712: x = R - 317.
        { "full panel, room on the screen", 0, 1024, 1024, 300, 3, 707 },
        { "medium panel, the same rule", 0, 1024, 1024, 300, 2, 707 },
        // The small panel counts with 320 and 325.
        { "small panel", 0, 1024, 1024, 300, 1, 699 },
        // A window reaching past the screen's right edge: W - w = 724 < R - 312 = 888: x = W - (w + 5).
        { "window past the right edge", 200, 1000, 1024, 300, 3, 719 },
        { "small panel, window past the edge", 200, 1000, 1024, 300, 1, 719 },
        // A narrow window in the middle: under its own right edge.
        { "a narrow window", 100, 800, 1024, 300, 3, 583 },
        { "a narrow window, small panel", 100, 800, 1024, 300, 1, 575 },
        { "a wide menu", 0, 1024, 1024, 321, 3, 698 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TProtectionModule::TSecModesMenuPlace p;
        p.windowLeft = c.left;
        p.windowWidth = c.width;
        p.windowTop = 100;
        p.screenWidth = c.screen;
        p.menuWidth = c.menu;
        p.controlPanelMode = c.mode;
        p.buttonTop = 36;
        p.buttonHeight = 26;
        p.topBorderCY = 4;
        p.feuxTopHeight = 16;
        // The height takes no part in the choice between the rules for x, so y is the same in
        // every row.
        EXPECT_EQ(TProtectionModule::SecModesMenuPosition(p), QPoint(c.x, 182));
    }
}

namespace {

// A tab's browser leaving a loaded page of a Jungle-safe tab: the handlers go.
TProtectionModule::TLeavingPageFacts jungleTabLeavingAPage()
{
    // Fields not set here keep the struct's defaults. The table relies on hasBrowser starting out
    // true and on the blocking flags starting out false, as the unchanged baseline has to give a
    // clear.
    TProtectionModule::TLeavingPageFacts f;
    f.hasTab = true;
    f.tabLevel = 1;
    f.tabZoneLevel = 1;
    f.url = QStringLiteral("http://example.org/page");
    // 4 is the complete state. The table also tries 0, where nothing is loaded, and 1, where
    // loading has begun and clearing is already due.
    f.readyState = 4;
    f.hasDocument = true;
    return f;
}

} // namespace

TEST(PageHandlers, LeavingAPageClearsThemOnlyBelowCautious)
{
    using Facts = TProtectionModule::TLeavingPageFacts;
    struct Case
    {
        const char *what;
        // A plain function pointer is enough, because the lambdas capture nothing. Each changes
        // just the facts its row is about.
        void (*change)(Facts &);
        // The two answers are separate: a row can lower the tab's level and still leave the
        // handlers alone.
        bool setTabJungleSafe;
        bool clear;
    };
    const Case cases[] = {
        { "a Jungle-safe tab's page", [](Facts &) {}, false, true },
        { "a Cautious tab is never touched", [](Facts &f) { f.tabLevel = 3; }, false, false },
        { "a Trusted-site tab", [](Facts &f) { f.tabLevel = 5; }, false, false },
        { "a Jungle-safe tab whose page is a trusted site", [](Facts &f) { f.tabZoneLevel = 5; }, false, false },
        // Only the trusted-sites zone spares a tab: the zone's Cautious level does not.
        { "a Jungle-safe tab in the Internet zone", [](Facts &f) { f.tabZoneLevel = 3; }, false, true },
        { "closing a Cautious tab's slot: Jungle-safe first",
          [](Facts &f) {
              // Level 3 by itself would keep the handlers. The force lowers the tab first, and
              // clearing is then decided by the lowered level.
              f.tabLevel = 3;
              f.forceJungleSafe = true;
          },
          true, true },
        { "closing a Cautious tab's slot whose page is a trusted site",
          [](Facts &f) {
              // The zone still counts after the force: the level goes down, but zone 5 spares the
              // handlers.
              f.tabLevel = 3;
              f.tabZoneLevel = 5;
              f.forceJungleSafe = true;
          },
          true, false },
        { "closing a slot on a blank page still sets the level",
          [](Facts &f) {
              // The tab is already at level 1 here, so the level is asked for even when it changes
              // nothing. The blank address stops only the clearing.
              f.forceJungleSafe = true;
              f.url = QStringLiteral("about:blank");
          },
          true, false },
        { "while starting up", [](Facts &f) { f.startingUp = true; }, false, false },
        { "with every popup allowed", [](Facts &f) { f.allPopupsAllowed = true; }, false, false },
        { "with one set of popups allowed", [](Facts &f) { f.allow1PopupArmed = true; }, false, false },
        { "without a browser", [](Facts &f) { f.hasBrowser = false; }, false, false },
        { "a browser being destroyed", [](Facts &f) { f.browserGoingAway = true; }, false, false },
        { "nothing happens before the forced level either",
          [](Facts &f) {
              // Starting up ends the decision before the force is looked at, whereas the blank
              // page above ends it afterwards.
              f.startingUp = true;
              f.forceJungleSafe = true;
          },
          false, false },
        { "a blank page", [](Facts &f) { f.url = QStringLiteral("about:blank"); }, false, false },
        { "no address", [](Facts &f) { f.url.clear(); }, false, false },
        { "nothing loaded yet", [](Facts &f) { f.readyState = 0; }, false, false },
        { "still loading", [](Facts &f) { f.readyState = 1; }, false, true },
        { "no document", [](Facts &f) { f.hasDocument = false; }, false, false },
        { "a tab's browser without its tab counts as Jungle-safe",
          [](Facts &f) {
              // Either of these levels would spare the page if it were read, so the clear shows
              // that both are ignored once the tab is missing.
              f.hasTab = false;
              f.tabLevel = 3;
              f.tabZoneLevel = 5;
          },
          false, true },
        { "the newsfeed display at level 1",
          [](Facts &f) {
              f.hasTab = false;
              f.notATab = true;
              f.passedLevel = 1;
          },
          false, true },
        { "a mini browser window at level 1: no tab, no zone to spare it",
          [](Facts &f) {
              // hasTab is still true from the baseline, so notATab has to win over it: passedLevel
              // 1 decides, and the two fives count for nothing.
              f.notATab = true;
              f.passedLevel = 1;
              f.tabLevel = 5;
              f.tabZoneLevel = 5;
          },
          false, true },
        { "a mini browser window at Cautious",
          [](Facts &f) {
              // The baseline's tab level of 1 would clear; passedLevel 3 takes its place and keeps
              // the handlers.
              f.notATab = true;
              f.passedLevel = 3;
          },
          false, false },
        { "a browser of no tab is never forced",
          [](Facts &f) {
              // Without a tab there is no level to lower, and the force does not touch passedLevel
              // either: 3 still keeps the handlers.
              f.notATab = true;
              f.passedLevel = 3;
              f.forceJungleSafe = true;
          },
          false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from a new baseline, so no change carries over to the next.
        Facts f = jungleTabLeavingAPage();
        c.change(f);
        const TProtectionModule::TLeavingPageVerdict v = TProtectionModule::LeavingPageHandlersVerdict(f);
        EXPECT_EQ(v.setTabJungleSafe, c.setTabJungleSafe);
        EXPECT_EQ(v.clearHandlers, c.clear);
    }
}

TEST(PageHandlers, ALoadedPageLosesThemWhenBothLevelsAreBelowCautious)
{
    struct Case
    {
        bool hasDocument, hasTab;
        int level, zone;
        bool clear;
    };
    // Two answers differ from those on leaving a page. Zone 3 is enough to keep the handlers here
    // but not there, and a missing tab clears nothing here but counts as Jungle-safe there.
    const Case cases[] = {
        { true, true, 1, 1, true },   { true, true, 3, 1, false }, { true, true, 1, 3, false },
        { true, true, 1, 5, false },  { true, true, 5, 1, false }, { false, true, 1, 1, false },
        { true, false, 1, 1, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.hasDocument << c.hasTab << c.level << c.zone);
        EXPECT_EQ(TProtectionModule::LoadedPageHandlersToClear(c.hasDocument, c.hasTab, c.level, c.zone), c.clear);
    }
}
