#pragma once

// The state the main window shares with its shared controls and modules, one record per
// part (foundation/controlhost.h keeps one of each). The fields are the window's state
// variables under their own names; they start at the values the window gives them at creation.

#include "inputhelpers.h"
#include "startupglobals.h"

#include <QPointer>
#include <QString>

#include <array>

class QMenu;
class QObject;
class QWidget;
class TComboItemHint;
class TFavIB;
class TMenuItemHint;
class TStatusEllipsisLabelLeftAlign;
class TTabPanel;


// The main window's windows the shared controls reach. Null while absent: the steps that use
// them are skipped.
struct TSharedWidgets
{
    QPointer<QWidget> mainWindow;
    QPointer<QWidget> pnlMaster; // the tab area
    QPointer<QWidget> pnlPortable; // floating tab-button panel
    QPointer<QWidget> frmBigThumb; // enlarged thumbnail form
    QString sBigThumbURL; // URL of the page whose thumbnail frmBigThumb shows
    QPointer<QWidget> frmMySpecialMenu; // tab drop-down menu form
    QPointer<QWidget> pnlHDTVThumb; // thumbnail panel beside the tab strip
    QPointer<QWidget> AnimateImage1;
    QPointer<QWidget> pnlFlagger; // word-flagger panel
    QPointer<QWidget> btnUndoBanger;
    QPointer<QWidget> pnlHistSelect;
    QPointer<QWidget> pnlIconSelect; // icon chooser
    QPointer<QWidget> GFXIconSelect; // the icon list inside the chooser
    QPointer<QWidget> pnlFavBtnOpts;
    QPointer<QWidget> btnRSSAvailable;
    QPointer<QWidget> ImageURLBackMiddle;
    QPointer<TStatusEllipsisLabelLeftAlign> lblVidoZidire; // real-domain label of the status bar
    QPointer<QWidget> lblImageDisplayedAvail;
    QPointer<QMenu> PopupTabPanel; // the tab menu
    QPointer<QMenu> popFavButton; // the favourite-button menu
    QPointer<QMenu> popupPageSecMode; // the trust indicator's menu; made on first use when null
};

// The window's measures and colours: the interface font, the screen's density, the tab row and
// the border sizes.
struct TWindowMetrics
{
    // The interface font the start chose (foundation/startupglobals.h), under the window's name.
    QString &sInterfaceFontName = ::sInterfaceFontName;
    int iScreenLogPixelsY = 96;
    int iActiveTabColor = 6939152; // uprf.ini [prf] actbclri
    int iTabRowHeight = 26;
    int iSideBorderCX = 4;
    int iTopBorderCY = 4;
};

// The window's input marks and countdowns: the mouse button, the title bar, the modal mark, the
// post-start ticks, the parse timer's slot, the threaded timer, the held scroll keys, the hint
// and bottom-bar countdowns, the session's zoom and the address edit's panel.
struct TWindowMarks
{
    bool bLeftButtonUp = true;
    bool bTitleBarActive = true;
    bool bModalUIUp = false;
    int iPostStartupTicksLeft = -9;
    int iParseTimerSlot = 0;
    int iTimerTHXTicksLeft = -9;
    // The threaded timer runs instead of the master timer (foundation/inputhelpers.h, whose
    // message processing reads it), under the window's name.
    bool &bTimerTHXEnabled = ::bTimerTHXEnabled;
    bool bScrollUpHeld = false;
    bool bScrollDownHeld = false;
    double fSessionZoom = 1.0;
    bool bKeepSessionZoom = false;
    int iHideHintTicks = -9;
    int iBottomControlsHideTicks = -9;
    int iAddressEditPanelNum = 0;
};

// The tab strip's hover, click and drag state, its thumbnails and the trust levels its indicator
// menu offers.
struct TTabStripState
{
    int iHoverTabSlot = 0;
    QPointer<TTabPanel> pHotTabPanel;
    int iTabThumbTicksLeft = -9;
    int iTabThumbDelay = 15; // uprf.ini [prf] TbThbPrvDelai
    QString sHoverThumbName;
    QString sLastHoverThumbName;
    int iTabMoveClickTicksLeft = -9;
    int iTabCloseClickTicksLeft = -9;
    int iIndicatorClickTicksLeft = -9;
    int iSecModeMenuSlot = 0;
    bool bTabCloseBusy = false;
    bool bTabButtonMouseDown = false;
    bool bFocusWBAfterTabClick = false;
    int iDragTicksLeft = -9;
    bool bGenerateThumbs = true;
    bool bTrustedModeOffered = true;
    bool bCautiousModeOffered = true;
    bool bJungleModeOffered = true;
};

// The page element under the mouse (cleared when the mouse leaves the page).
struct TElementUnderMouse
{
    QPointer<QObject> pElementUnderMouse;
    QString sImgSrcUnderMouse;
    bool bHRefIsHTTP = false;
};

// The favourite buttons: their colour, hover countdowns, fade, active button and the icon
// chooser's target.
struct TFavButtonState
{
    bool bFavButtonsLoaded = false;
    int iFavButtonColor = 16643043;
    std::array<int, 2> iFavButtonsHoverTicks { -9, -9 }; // [0] is the favourite-bar countdown
    bool bFavFadePending = false;
    QPointer<TFavIB> pActiveFavButton;
    int iIconSelectTarget = 0;
    int iIconSelectSubTarget = 0;
    int iIconSelectTicksLeft = -9;
};

// The hint windows of menus and combo boxes.
struct THintWindows
{
    QPointer<TMenuItemHint> MenuItemHintWnd;
    QPointer<TComboItemHint> ComboItemHint;
    bool bComboDroppedDown = false;
};
