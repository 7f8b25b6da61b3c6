#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

// The arithmetic of the main window's floating panels, its own hint window and the small
// floating forms, on plain values: the window's handlers (utilitypanels.cpp, floatingforms.cpp)
// feed them what they read from the controls.
namespace UtilityRules {

// TRUE when `point` lies in `bounds` grown by `margin` pixels on every side.
bool InExpandedRect(const QRect &bounds, const QPoint &point, int margin);

// --- The application's hints.
// A hint the word processor leaves for a link under the mouse counts as a link when it names
// an address ("Ctrl+Click to launch http://...", a known top-level domain).
bool IsLinkHintText(const QString &text);
// Whether a hint shows when the user did not ask for all hints: links, hints while a drop-down
// list is open, and the hints that explain a state or a shortcut always show.
bool HintShows(const QString &text, bool allHintsOn, bool isLink, bool comboDroppedDown);
// The hint goes to the screen's top left: a one-line text naming a close command (" X ") while
// the screen-capture tool is open, so that it does not cover what is being captured.
bool HintAtScreenTopLeft(const QString &text, bool captureToolExists);
// The hint window's colour: green for links and addresses, pale blue for the capture tool's
// hint, pale yellow for the rest.
QColor HintColor(const QString &text, bool isLink, bool captureToolExists);
// The lines the hint shows, each padded with a blank on both sides (one line per part of a
// text with line breaks).
QStringList HintLines(const QString &text);
// Width and height of the hint's text block: the widest padded line, and per line the text
// height + 1 (one line: the text height + 2). `textWidth` measures a line.
QSize HintTextSize(const QStringList &lines, int textHeight, const std::function<int(const QString &)> &textWidth);
// The hint's rectangle in the main window's client coordinates: below and right of the cursor
// (16 pixels), text width + 7 wide; above the cursor when it would reach below the window's
// height - 55, left of where it would start when it would pass the window's width.
QRect HintRect(const QPoint &cursor, const QSize &textSize, int formWidth, int formHeight);

// --- The page zoom a tab keeps and its zoom label shows: what the engine shows, 25 to 500 %.
inline constexpr int kPageZoomMinPct = 25;
inline constexpr int kPageZoomMaxPct = 500;

// The zoom buttons by the zoom label's text: (zoom-in enabled below the largest zoom, zoom-out
// enabled above the smallest); nothing changes for a label that holds no number.
struct TZoomButtonStates
{
    bool known = false;
    bool zoomInEnabled = true;
    bool zoomOutEnabled = true;
};
TZoomButtonStates ZoomButtonStates(const QString &zoomLabel);

// --- Milliseconds between two handled mouse moves over a page of `url`: heavy web-mail pages
// (one of `webmailHosts`) 1000, heavy mail, social, shopping and map sites 300, busy social,
// map, news and search sites 100, any other page 50.
int PageMouseMoveIntervalMs(const QString &url, const QStringList &webmailHosts);

// --- The multi-load overlay's place over the main window (screen coordinates): centred over
// the tab area, just below the control panel (36 lower when the overlay is lower than the tab
// area), never above the tab area's top.
struct TOverlayPlacement
{
    QRect mainWindow; // the main window's frame on the screen
    int sideBorder = 4; // iSideBorderCX
    int titleBarHeight = 0; // pnlFeuxTop
    int controlPanelHeight = 0; // pnlControls
    int masterTop = 0; // pnlMaster, in the window's client coordinates
    int masterWidth = 0;
    int masterHeight = 0;
    QSize overlay;
};
QPoint MultiOverlayPosition(const TOverlayPlacement &p);

// --- The special menu: its size for `itemCount` rows of `rowWidth`, and how far it moves left
// so that its right edge + the side border stays inside the main window's right edge.
QSize SpecialMenuSize(int itemCount, int rowWidth);
int SpecialMenuLeftShift(int menuLeft, int menuWidth, int sideBorder, int mainWindowRight);

} // namespace UtilityRules
