#pragma once

#include <QList>
#include <QRgb>
#include <QString>

// The tab strip's geometry and the looks of its tabs as functions over plain values: tab widths
// and places, the stretched last tab and the add-tab button, the caption width, the colour
// repair, the tab glyph's transparency and the counters of the inactive-tab repair. The slots
// module applies the results to the widgets.
namespace TabLayout {

constexpr int kTabRowHeight = 26;
constexpr int kAddTabWidth = 22;
constexpr int kTabTop = 2;
constexpr int kCornerSize = 7;
constexpr int kFirstTabLeft = 2;
// The colour the main window and the page area get when the window's colour is plain white
// (platform colour integers 0x00BBGGRR).
constexpr int kWhite = 0xFFFFFF;
constexpr int kRepairColor = 13467962;
// Fill colours of the tab glyph and of the page glyph beside the address bar (0x00BBGGRR).
constexpr int kTabGlyphFill = 0xFFFCFB;
constexpr int kPageGlyphFill = 0xFEFCF5;

// A tab of the layer being laid out.
struct TStripTab
{
    int slot = 0;
    int tabIndex = -1;
    bool isActiveTab = false; // its bIsActiveTab mark
};

struct TStripInput
{
    int masterWidth = 0; // width of the page area
    int addTabWidth = kAddTabWidth;
    int tabCount = 0; // the layer's count
    int activeSlot = -1; // the slot of the active browser (its tag), -1 when none
    bool startingUp = false;
    bool layerIsFirst = true; // the layer laid out is layer 1
    QList<TStripTab> tabs; // the layer's tabs, in slot order
};

// What a tab gets. `left` is only set for tabs found at a position 0 .. count - 1.
struct TStripTabGeometry
{
    int slot = 0;
    int width = 0;
    int buttonImageWidth = 0;
    bool placed = false;
    int left = 0;
    bool stretched = false; // the last tab, widened to reach the add-tab button
    bool metricsWidthPending = false; // its next control layout takes metricsWidth
    int metricsWidth = 0;
};

struct TStripLayout
{
    bool done = false; // false: nothing is laid out (no active slot)
    int W = 0; // the other tabs' width (the layer's iLayerTabWidth)
    int V = 0; // the active tab's width
    QList<TStripTabGeometry> tabs; // in the input's order
    bool addTabPlaced = false; // false while starting up on layers 2 and 3
    int addTabLeft = 0;
    int addTabWidth = 0; // one pixel wider than the room left for it
};

// Lays out the tab buttons of one layer: the tabs share the page area's width less the add-tab
// button; the active tab is never narrower than 323 pixels; the tabs stand side by side from
// x = 2 in the order of their positions and the last one is stretched up to the add-tab button
// at the right end.
TStripLayout LayOutTabStrip(const TStripInput &in);

// The provisional width and left edge a new tab gets while it is made (the layout later puts
// it right): the page area less the add-tab button shared by the new count.
int ProvisionalTabWidth(int masterWidth, int addTabWidth, int newCount);
inline int ProvisionalTabLeft(int tabWidth, int newCount)
{
    return tabWidth * (newCount - 1) + 1;
}

// The width of a tab's caption label from what shows on the tab: from the caption's left up to
// 5 pixels short of the progress indicator, the check box, the close button or the tab's right
// edge; below 20 it is 0.
struct TCaptionInputs
{
    bool progressVisible = false;
    bool checkVisible = false;
    bool checkTicked = false;
    bool closeVisible = false;
    int progressLeft = 0;
    int checkLeft = 0;
    int closeLeft = 0;
    int tabWidth = 0;
};
// captionLeft is where the caption starts (47 in the widest width class of a tab).
int CaptionWidth(const TCaptionInputs &c, int captionLeft = 47);

// The height of every browser panel: the page area less the tab row and one pixel.
inline int BrowserPanelHeight(int masterHeight, int tabRowHeight = kTabRowHeight)
{
    return masterHeight - tabRowHeight - 1;
}

// Whether a site icon is drawn with its corner colour transparent: when its bottom-left pixel
// is black or white; pages of the sites of the built-in list decide otherwise (the opaque sites
// always opaque, the colour-depth site transparent only from 24 bits per pixel on). `url` is the
// page's address in any case.
bool GlyphDrawnTransparent(QRgb bottomLeftPixel, const QString &url, int displayColorDepth);
// The built-in site list: address fragments (upper case) of the sites whose icons are always
// drawn opaque, and the one whose icon is drawn transparent only at 24 bits per pixel or more.
const QStringList &OpaqueGlyphSites();
QString ColorDepthGlyphSite();

// One round of the inactive-tab repair's counters for one tab. `navPictureTicks` counts from
// 0 (a background tab began loading and shows the navigate-warning picture) to 45, then parks
// at 100; `highlightTicks` counts to 50 and then parks at 100. Answers TRUE in the round in
// which the navigate-warning picture has run its time.
bool AdvanceRepairCounters(int &navPictureTicks, int &highlightTicks);

} // namespace TabLayout
