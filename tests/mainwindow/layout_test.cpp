// The main window's geometry as plain values: the address image's width at the break points of
// each size mode, the navigation cluster and what gives way to it, the small mode's compact
// cluster and search shelf, the panel stack's heights and the calendar's size.
#include "mainwindow/panelgeometry.h"

#include <gtest/gtest.h>

using namespace PanelGeometry;

namespace {

TControlPanelInput inputFor(int mode, int formWidth)
{
    TControlPanelInput in;
    in.mode = mode;
    in.formWidth = formWidth;
    in.panelWidth = formWidth - 8;
    in.feuxTopWidth = formWidth - 8;
    in.layerPanelAdjWidth = 21;
    in.masterWidth = formWidth - 8 - 21;
    return in;
}

int middleWidth(int mode, int formWidth)
{
    TPlaces p = ControlPanelPlaces(inputFor(mode, formWidth));
    return p.width(QStringLiteral("ImageURLBackMiddle"));
}

} // namespace

TEST(PanelGeometry, AddressMiddleWidthAtTheBreakPointsOfEachMode)
{
    struct Case
    {
        int mode, width, middle;
    };
    const Case cases[] = {
        { 3, 600, 322 },   { 3, 813, 535 },  { 3, 814, 536 },  { 3, 1033, 536 },  { 3, 1034, 537 },
        { 3, 2560, 2063 }, { 2, 600, 366 },  { 2, 774, 540 },  { 2, 775, 248 },   { 2, 989, 248 },
        { 2, 990, 254 },   { 2, 1151, 415 }, { 2, 1152, 336 }, { 2, 1920, 1104 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(middleWidth(c.mode, c.width), c.middle) << "mode " << c.mode << " width " << c.width;
}

TEST(PanelGeometry, MediumSearchShelfGrowsAtTheWidestBreakPoint)
{
    TPlaces narrow = ControlPanelPlaces(inputFor(2, 1151));
    TPlaces wide = ControlPanelPlaces(inputFor(2, 1152));
    EXPECT_EQ(narrow.width(QStringLiteral("imageUSearchBackMiddle")), 263);
    EXPECT_EQ(wide.width(QStringLiteral("imageUSearchBackMiddle")), 341);
    // 263 shows four engines; 341 (310 or more) all eight and the search-all picture.
    EXPECT_EQ(narrow.at(QStringLiteral("imageWebSearch5")).show, TShow::Hide);
    EXPECT_EQ(wide.at(QStringLiteral("imageWebSearch8")).show, TShow::Show);
    EXPECT_EQ(wide.at(QStringLiteral("imageSearchAll")).show, TShow::Show);
    // The search box follows the shelf: narrow at left + 82, wide at left + 177.
    EXPECT_EQ(narrow.left(QStringLiteral("comboUSearch")), narrow.left(QStringLiteral("imageUSearchBack")) + 82);
    EXPECT_EQ(wide.left(QStringLiteral("comboUSearch")), wide.left(QStringLiteral("imageUSearchBack")) + 177);
    EXPECT_EQ(wide.width(QStringLiteral("comboUSearch")), 341 - 205);
}

TEST(PanelGeometry, SmallModeSearchShelfShowsEightEnginesFrom310Pixels)
{
    // The small mode's shelf runs from the compact cluster to the popup zapper; its width
    // follows the panel's width, so find the widths that give 309 and 310.
    for (int width = 1000; width < 1400; ++width) {
        TPlaces p = ControlPanelPlaces(inputFor(1, width));
        const int middle = p.width(QStringLiteral("imageUSearchBackMiddle"));
        if (middle == 309 || middle == 310) {
            SCOPED_TRACE(middle);
            EXPECT_EQ(p.at(QStringLiteral("imageWebSearch8")).show, middle >= 310 ? TShow::Show : TShow::Hide);
            EXPECT_EQ(p.at(QStringLiteral("imageSearchAll")).show, middle >= 310 ? TShow::Show : TShow::Hide);
        }
    }
}

TEST(PanelGeometry, SmallModeCompactClusterStandsRightOfTheMiddle)
{
    TControlPanelInput in = inputFor(1, 1024);
    in.feuxTopWidth = 840;
    EXPECT_EQ(ControlPanelPlaces(in).left(QStringLiteral("btnRefresh2")), 352);
    in.feuxTopWidth = 1000;
    EXPECT_EQ(ControlPanelPlaces(in).left(QStringLiteral("btnRefresh2")), 431);
    // The compact cluster's buttons follow at their spacing.
    TPlaces p = ControlPanelPlaces(in);
    EXPECT_EQ(p.left(QStringLiteral("btnBack2")), 431 + 29);
    EXPECT_EQ(p.left(QStringLiteral("btnHome2")), 431 + p.width(QStringLiteral("btnBack2")) + 31);
    EXPECT_EQ(p.left(QStringLiteral("btnStop2")), p.left(QStringLiteral("btnFwd2")) + 29);
    // A narrow shelf (184 pixels or less) hides with the page title.
    TControlPanelInput narrow = inputFor(1, 640);
    TPlaces n = ControlPanelPlaces(narrow);
    ASSERT_LE(n.width(QStringLiteral("imageUSearchBackMiddle")), 184);
    EXPECT_EQ(n.at(QStringLiteral("comboUSearch")).show, TShow::Hide);
    EXPECT_EQ(n.at(QStringLiteral("lblTitleBarCaption")).show, TShow::Hide);
}

TEST(PanelGeometry, NavigationClusterIsCentredAndFeatureButtonsGiveWayToIt)
{
    TPlaces p = ControlPanelPlaces(inputFor(3, 1024));
    const int N = p.left(QStringLiteral("imageNavBk"));
    EXPECT_EQ(N, (21 + 1024 - 8 - 21) / 2 - p.width(QStringLiteral("imageNavBk")) / 2);
    EXPECT_EQ(p.left(QStringLiteral("btnRefresh")), N + 42);
    EXPECT_EQ(p.left(QStringLiteral("btnHome")), N + 103);
    EXPECT_EQ(p.left(QStringLiteral("btnFwdHistory")), N + 191);
    // The page title is 340 narrower than the title bar and centred over Home.
    const int homeCentre = p.left(QStringLiteral("btnHome")) + p.width(QStringLiteral("btnHome")) / 2;
    EXPECT_EQ(p.width(QStringLiteral("lblTitleBarCaption")), 1016 - 340);
    EXPECT_EQ(p.left(QStringLiteral("lblTitleBarCaption")) + p.width(QStringLiteral("lblTitleBarCaption")) / 2,
              homeCentre);

    // A feature button whose right edge comes within 5 pixels of the cluster hides; the
    // QuickGroup toggle follows the new-group button.
    for (int width : { 600, 640, 700, 760, 800, 900 }) {
        TPlaces q = ControlPanelPlaces(inputFor(3, width));
        const int n = q.left(QStringLiteral("imageNavBk"));
        for (const char *name : { "btnUserPrefs", "btnCalendarClock", "btnNews", "btnPicStore", "btnCorvalWP",
                                  "btnMediaPlayer", "btnNewQGroup" }) {
            const bool fits = q.rightEdge(QLatin1String(name)) < n - 5;
            EXPECT_EQ(q.at(QLatin1String(name)).show, fits ? TShow::Show : TShow::Hide) << name << " at " << width;
        }
        EXPECT_EQ(q.at(QStringLiteral("btnToggleQGs")).show, q.at(QStringLiteral("btnNewQGroup")).show);
    }
}

TEST(PanelGeometry, AddressEditLeavesRoomForGoAndTheNewsfeedButton)
{
    EXPECT_EQ(AddressEditWidth(536, false, 3), 428);
    EXPECT_EQ(AddressEditWidth(536, true, 3), 410);
    EXPECT_EQ(AddressEditWidth(536, false, 1), 427);
    EXPECT_EQ(AddressEditWidth(50, true, 2), 0);
    // The edit ends before the Go button, and before the newsfeed button when it shows.
    for (bool feed : { false, true }) {
        TControlPanelInput in = inputFor(3, 1280);
        in.feedButtonVisible = feed;
        TPlaces p = ControlPanelPlaces(in);
        const int limit = feed ? p.left(QStringLiteral("btnRSSAvailable")) : p.left(QStringLiteral("btnGo"));
        EXPECT_LE(p.rightEdge(QStringLiteral("editAddress")), limit);
        EXPECT_GE(p.rightEdge(QStringLiteral("editAddress")), limit - 3);
    }
}

TEST(PanelGeometry, WorkspaceButtonsShowOnlyInTheMaximisedWorkspaceAndWhenTheyFit)
{
    TControlPanelInput in = inputFor(3, 1024);
    EXPECT_EQ(ControlPanelPlaces(in).at(QStringLiteral("btnReturntoBrowserMode")).show, TShow::Hide);
    in.maxWorkspace = true;
    EXPECT_EQ(ControlPanelPlaces(in).at(QStringLiteral("btnQ")).show, TShow::Show);
    in.nickRightEdge = 900; // a nickname reaching past the buttons' left edge
    EXPECT_EQ(ControlPanelPlaces(in).at(QStringLiteral("btnU")).show, TShow::Hide);
}

TEST(PanelGeometry, StandardToolsHeightKeepsItsTwoRates)
{
    // Below 950 pixels the area takes 11/20 of the height, from 950 on 10/20 and 5 pixels.
    EXPECT_EQ(StandardPowerToolsHeight(800), 440);
    EXPECT_EQ(StandardPowerToolsHeight(949), 517);
    EXPECT_EQ(StandardPowerToolsHeight(950), 475);
    EXPECT_EQ(StandardPowerToolsHeight(1000), 505);
}

TEST(PanelGeometry, MasterPanelHeights)
{
    TStackInput in;
    in.clientHeight = 900;
    in.outerHeight = 900;
    in.screenHeight = 1080;
    // An area of 90 pixels or less closes completely; 91 stays.
    in.bigBottomHeight = 50 + 90;
    TStackResult r = MasterPanelHeights(in);
    EXPECT_TRUE(r.powerToolsHidden);
    EXPECT_EQ(r.bigBottomHeight, 50);
    in.bigBottomHeight = 50 + 91;
    r = MasterPanelHeights(in);
    EXPECT_FALSE(r.powerToolsHidden);
    EXPECT_EQ(r.bigBottomHeight, 141);
    // The page area keeps a tab row and 60 pixels; on a 600-pixel screen 5 pixels.
    in.bigBottomHeight = 2000;
    r = MasterPanelHeights(in);
    EXPECT_EQ(r.bigBottomHeight, 900 - 99 - 16 - 26 - 2 - 60);
    in.screenHeight = 600;
    r = MasterPanelHeights(in);
    EXPECT_EQ(r.bigBottomHeight, 900 - 99 - 16 - 26 - 2 - 5);
    // The opening height: standard, the media page's 306, capped by the room left.
    in.screenHeight = 1080;
    EXPECT_EQ(r.powerToolsPnlHeight, 495);
    in.mediaPageOpen = true;
    EXPECT_EQ(MasterPanelHeights(in).powerToolsPnlHeight, 306);
    in.userSizedPowerTools = true;
    EXPECT_EQ(MasterPanelHeights(in).powerToolsPnlHeight, 495);
    in.clientHeight = 500;
    EXPECT_EQ(MasterPanelHeights(in).powerToolsPnlHeight, 500 - 99 - 16 - 75);
    // The maximised workspace: the bottom area reaches up under the title bar, no tabs.
    in.maxWorkspace = true;
    r = MasterPanelHeights(in);
    EXPECT_EQ(r.bigBottomHeight, 500 - 16 + 6);
    EXPECT_EQ(r.tabHeight, 1);
}

TEST(PanelGeometry, LayerButtonsAndCalendar)
{
    const TLayerButtons b = LayerButtonPlaces(626, 21, 26);
    EXPECT_EQ(b.first, QRect(0, 27, 21, 199));
    EXPECT_EQ(b.second, QRect(0, 226, 21, 199));
    EXPECT_EQ(b.bottom, QRect(0, 425, 21, 226));
    EXPECT_EQ(CalendarSize(950), QSize(300, 196));
    EXPECT_EQ(CalendarSize(1000), QSize(343, 236));
    EXPECT_EQ(CalendarSize(1011), QSize(403, 236));
    // A low page: the calendar keeps 20 pixels of it free.
    EXPECT_EQ(CalendarSize(1011, 244), QSize(403, 236));
    EXPECT_EQ(CalendarSize(1011, 243), QSize(403, 223));
    EXPECT_EQ(CalendarSize(950, 203), QSize(300, 183));
    EXPECT_EQ(CalendarSize(950, 204), QSize(300, 196));
    EXPECT_EQ(CalendarSize(1011, 10), QSize(403, 0));
}
