#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QAbstractItemView;
class QWidget;

// Small operations on the program's windows and controls that the main window, the mini
// browser, the download form and the favourite buttons share: z-order and parent tests, the
// page window inside a browser control, the control under a screen point, list-view selection,
// the taskbar's edge and height, rounded corners, the menu font, flashing the taskbar button,
// the logon name, and clean 16 x 16 site icons.

// The screen edge at which the taskbar stands: 1 left, 2 right, 3 top, 4 bottom; 999 until it
// is first computed.
extern int iTaskbarEdge;

// The number of sibling windows in front of the window: 0 for the frontmost. Child widgets count
// their parent's children (the later one lies on top); top-level windows of the program count
// the visible top-level windows in the order the user last activated them. -1 for no window.
int GetZOrder(const QWidget *window);
// TRUE when `ancestor` is one of the first N parents of `child` (N of 0 or less gives FALSE).
bool AnyOfNGenerationsOfGetParentofHandle1IsEqualToHandle2(int N, const QWidget *child, const QWidget *ancestor);
// Follows the first-child chain of the browser control down to the first widget of the class
// (the page's own window, usually the browser view's focus proxy); null when the chain ends
// first, for instance while the control has made no page window yet.
QWidget *GetIEHandle(QWidget *browser, const QString &className);
// The deepest shown widget under a screen point inside `parent` (children searched from the top
// one down; hidden ones are skipped), `parent` itself when no child holds the point, null when
// the point lies outside or `parent` is hidden.
QWidget *FindTopmostControlAtPos(QWidget *parent, const QPoint &screenPt);
// Selects, focuses and shows the item at `itemIndex`, or the first item when the index lies past
// the last one; with no items, clears the current item. A hidden view is left alone.
void HighlightFirstListviewItemOrItemIndexPassed(QAbstractItemView *listView, int itemIndex);

// Whether the taskbar hides itself. The desktops the program runs on do not tell: FALSE.
bool IsTaskbarAutoHideChecked();
// The edge rule over the taskbar's screen rectangle (left, top, right, bottom).
int TaskbarEdgeForRect(int left, int top, int right, int bottom);
// The screen rectangle that the desktop's panels take from the primary screen, taken as the
// taskbar (the part of the screen outside its available area along one edge); empty when none.
QRect TaskbarRectFromScreen(const QRect &screen, const QRect &available);
// Pixels to leave for the taskbar: its height when it stands at the top or bottom, 0 at a side;
// sets iTaskbarEdge. 65, with iTaskbarEdge unchanged, when no taskbar can be found.
int GetTaskBarHeightAllowanceFunc();

// Runs `action` once, when `widget` is first shown, before it is painted; at once when it shows
// already. Controls of panels that most windows never show measure their texts (which loads their
// fonts) or lay themselves out only then.
void RunOnFirstShow(QWidget *widget, std::function<void()> action);

// Gives the control rounded corners of the given size.
void MakeRounded(QWidget *control, int cornerSize);
// The menu font's size in points; `width` receives the width of `text` in that font.
int GetMenuFontSize(const QString &text, int &width);
// Flashes the window's taskbar button `count` times of `timeoutMs` each while the window is not
// active. Answers whether the window was active.
bool FlashTheTaskBarButton(QWidget *window, int flashFlags, int count, int timeoutMs);
// The name of the logged-on user, or empty.
QString GetWindowsUserNameFunc();

// The popup refusal: when a command came from a mini browser window (`iMenuFromBrowsePop` set),
// clears the flag, shows "This feature is not available from a popup window." through
// `showInfoMessage` (SimpleCorvalInfoMessage) and answers TRUE; otherwise FALSE.
bool CheckedAndDisplayedFeatureNotAvailFromPopupMessage(int &iMenuFromBrowsePop,
                                                        const std::function<void(const QString &)> &showInfoMessage);

// Turns every picture of an image list into 32-bit colour with an alpha channel, keeping its
// size. Nothing happens for no list.
void ConvertTo32BitImageList(QList<QImage> *imageList);
// Redraws an icon as a clean 16 x 16 icon blended over the background colour. FALSE, with the
// icon unchanged, when it holds no picture that can be read; TfrmCVN's form also answers FALSE
// at once while the program shuts down.
bool CleanThisIconUp(QIcon &icon, const QColor &background);
// Puts the program's generic page icon (the first picture of `ilistCorvalAndSessionICONS`) into
// the icon; nothing happens when the list is empty.
void PutTheGenericIconIntoThisIcon(QIcon &icon, const QList<QImage> &ilistCorvalAndSessionICONS);

// One step of a tool window that keeps itself in front while it shows: an open menu is left
// alone; a dialog over it (one the platform draws itself leaves only a hidden stand-in) is raised
// instead; otherwise the window comes to the front while the application is active.
void KeepWindowInFront(QWidget *window);
