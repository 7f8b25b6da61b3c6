#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <map>

// The geometry of the main window as functions over plain values: the control panel's places
// and sizes at every width and size mode, the title bar's, the panel stack's heights, the
// standard height of the tools area and the window's maximised place. The window applies the
// results to its controls (browserlayout.cpp); tests check them without a window.
namespace PanelGeometry {

// Whether a layout step shows a control, hides it, or leaves its visibility as it is.
enum class TShow { Keep, Show, Hide };

struct TPlace
{
    QRect rect; // in the coordinates of the control's own parent
    TShow show = TShow::Keep;
};

// The places of the controls of one layout pass, by control name. A control's first use gives
// it its size for the size mode (ControlSize) at the origin.
class TPlaces
{
public:
    explicit TPlaces(int mode = 3)
        : m_mode(mode)
    { }
    TPlace &at(const QString &name);
    const TPlace *find(const QString &name) const;
    int left(const QString &name) { return at(name).rect.left(); }
    int top(const QString &name) { return at(name).rect.top(); }
    int width(const QString &name) { return at(name).rect.width(); }
    int height(const QString &name) { return at(name).rect.height(); }
    // The first pixel right of the control (left + width), as the layout rules count edges.
    int rightEdge(const QString &name) { return left(name) + width(name); }
    int bottomEdge(const QString &name) { return top(name) + height(name); }
    void move(const QString &name, int x, int y);
    void setLeft(const QString &name, int x);
    void setTop(const QString &name, int y);
    void setWidth(const QString &name, int w);
    void setSize(const QString &name, int w, int h);
    void show(const QString &name, bool visible);
    void show(const QStringList &names, bool visible);
    // TRUE unless the pass hid the control (a control the pass leaves alone counts as shown).
    bool shownUnlessHidden(const QString &name) const;
    const std::map<QString, TPlace> &all() const { return m_places; }

private:
    int m_mode;
    std::map<QString, TPlace> m_places;
};

// The size of a control of the control panel or title bar in a size mode (1 small, 2 medium,
// 3 full); empty for a name the table does not hold.
QSize ControlSize(const QString &name, int mode);

// What the control panel's layout reads besides the widths.
struct TControlPanelInput
{
    int mode = 3; // iControlPanelMode
    int formWidth = 1024; // W: the window's outer width
    int panelWidth = 1016; // P: the control panel's width
    int feuxTopWidth = 1016; // the title bar's width
    int feuxTopHeight = 16; // iFeuxTopHeight (0 while the title bar is hidden)
    int sideBorder = 4; // iSideBorderCX
    int layerPanelAdjWidth = 21; // the layer panel's width as the tab area counts it
    int masterWidth = 995; // pnlMaster's width
    int zoomPercent = 100; // the active tab's zoom; -1 when it cannot be read
    int searchBoxWidth = 123; // iSearchBoxWidth: 123, 221 or 343
    bool feedButtonVisible = false; // btnRSSAvailable shows
    bool searchShelfVisible = true; // imageUSearchBack shows (mode 3)
    bool showPageTitle = true; // bShowPageTitleOnTitleBar
    bool generateThumbs = true; // bGenerateThumbs
    bool mediaPageOpen = false; // the tools area shows the media page, taller than 5 pixels
    bool maxWorkspace = false; // bMaxWorkSpace
    int nickRightEdge = 170; // right edge of lblUsernameNickOtherTitlebar
};

// Controls placed in the window's client area rather than in the control panel (their tops are
// given in window coordinates: the title bar's height is already added).
const QStringList &ClientLevelControls();
// Controls of the title bar (pnlFeuxTop).
const QStringList &TitleBarControls();
// The eight buttons the title bar shows in the maximised workspace.
const QStringList &WorkspaceButtons();

// One layout pass of the control panel and the title bar: SetControlPanelControlMetrics with
// AdjustNavAndRightOfNavButtonPlacements and the search shelf, as places by name. Controls of
// the control panel are in its coordinates, those of ClientLevelControls in the window's client
// area, those of TitleBarControls in the title bar's.
TPlaces ControlPanelPlaces(const TControlPanelInput &in);

// The width of the address edit for the address image's middle width (ChangeEditAddress-
// WidthProcPerbtnRSSVisibility): the room left of the Go button and, when it shows, the
// newsfeed button.
int AddressEditWidth(int middleWidth, bool feedButtonVisible, int mode);

// --- The panel stack.

// The height the tools area opens with for a window `outerHeight` pixels high.
int StandardPowerToolsHeight(int outerHeight);

struct TStackInput
{
    int clientHeight = 768;
    int outerHeight = 768;
    int screenHeight = 1024;
    int feuxTopHeight = 16;
    int controlsHeight = 99;
    int tabRowHeight = 26;
    int splitterHeight = 2;
    int statusHeight = 18;
    int bottomControlsHeight = 32; // 0 while the bottom bar is hidden
    int bigBottomHeight = 50; // pnlBigBottom's present height
    bool maxWorkspace = false;
    bool startingUp = false;
    bool mediaPageOpen = false; // the media page shows, taller than 5 pixels
    bool userSizedPowerTools = false;
};

struct TStackResult
{
    int bigBottomHeight = 0;
    int powerToolsArea = 0; // A: the tools area's height before the pass
    bool powerToolsHidden = false; // the pass closed the tools area
    int tabHeight = 26; // the tools area's tab height (1: no tabs, the maximised workspace)
    int powerToolsPnlHeight = 0; // iPowerToolsPnlHeight after the pass
};

// The heights of ResizeMasterPanels.
TStackResult MasterPanelHeights(const TStackInput &in);

// The tops and heights of the three layer buttons in a layer panel `panelHeight` high.
struct TLayerButtons
{
    QRect first, second, bottom;
};
TLayerButtons LayerButtonPlaces(int panelHeight, int panelWidth, int tabRowHeight);

// The calendar's size on the information page for a window `formWidth` wide; on a page
// `pageHeight` high (when given) that is not 8 pixels higher than the calendar, it takes the
// page's height less 20.
QSize CalendarSize(int formWidth, int pageHeight = -1);

} // namespace PanelGeometry
