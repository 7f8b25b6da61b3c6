#pragma once

#include "guardedstep.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "inputhelpers.h"
#include "runstate.h"
#include "slottable.h"
#include "startupglobals.h"

#include <array>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class TStatusEllipsisLabelLeftAlign;
class TTabPanel;
class TFavIB;
class TMenuItemHint;
class TComboItemHint;

// The shared controls (tab button, browser panel, favourite button, hint windows) act on the
// main window's state and call operations of the main window and of the tab, navigation,
// protection, favourites and picture code. They reach all of it through one host: the main
// window (TfrmBrowser) implements every operation and installs itself (SetControlHost). The
// operations are pure, so a window without a handler does not build. There is no default host:
// a control that reaches for the host while none is installed stops the program
// (ControlHost()); code that legitimately runs without a main window asks HasControlHost().
//
// The fields are the main window's state variables under their own names; they start at the
// values the main window gives them at creation.
class TControlHost
{
public:
    TControlHost() = default;
    virtual ~TControlHost();
    TControlHost(const TControlHost &) = delete;
    TControlHost &operator=(const TControlHost &) = delete;

    // --- Windows of the main window. Null while absent: the steps that use them are skipped.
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

    // --- Program state.
    TRunState Run; // where the window is in its life
    bool bLeftButtonUp = true;
    bool bTitleBarActive = true;
    bool bModalUIUp = false;
    int iPostStartupTicksLeft = -9;
    // The interface font the start chose (foundation/startupglobals.h), under the window's name.
    QString &sInterfaceFontName = ::sInterfaceFontName;
    int iScreenLogPixelsY = 96;
    int iActiveTabColor = 6939152; // uprf.ini [prf] actbclri
    int iTabRowHeight = 26;
    int iSideBorderCX = 4;
    int iTopBorderCY = 4;

    // --- Tabs (the slot table and the tab strip's hover state).
    TSlotTable Slots; // the tab buttons, the active layer and the active tab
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
    int iParseTimerSlot = 0;
    int iDragTicksLeft = -9;
    bool bFavButtonsLoaded = false;
    bool bGenerateThumbs = true;
    int iTimerTHXTicksLeft = -9;
    // The threaded timer runs instead of the master timer (foundation/inputhelpers.h, whose
    // message processing reads it), under the window's name.
    bool &bTimerTHXEnabled = ::bTimerTHXEnabled;
    bool bScrollUpHeld = false;
    bool bScrollDownHeld = false;
    bool bTrustedModeOffered = true;
    bool bCautiousModeOffered = true;
    bool bJungleModeOffered = true;
    double fSessionZoom = 1.0;
    bool bKeepSessionZoom = false;
    int iHideHintTicks = -9;
    int iBottomControlsHideTicks = -9;
    int iAddressEditPanelNum = 0;

    // --- Page element under the mouse (cleared when the mouse leaves the page).
    QPointer<QObject> pElementUnderMouse;
    QString sImgSrcUnderMouse;
    bool bHRefIsHTTP = false;

    // --- Favourite buttons.
    int iFavButtonColor = 16643043;
    std::array<int, 2> iFavButtonsHoverTicks { -9, -9 }; // [0] is the favourite-bar countdown
    bool bFavFadePending = false;
    QPointer<TFavIB> pActiveFavButton;
    int iIconSelectTarget = 0;
    int iIconSelectSubTarget = 0;
    int iIconSelectTicksLeft = -9;

    // --- Hint windows.
    QPointer<TMenuItemHint> MenuItemHintWnd;
    QPointer<TComboItemHint> ComboItemHint;
    bool bComboDroppedDown = false;

    // --- Operations of the main window and its modules. Every one is the main window's to
    // implement (src/mainwindow/browserhost.cpp routes each to the module that owns it).

    // Tabs and browser slots.
    virtual void MakeTabActiveTabAndSetiActivePageNDX(int layer, int slot, bool showTabMoveButtons, bool flag1,
                                                      bool flag2) = 0;
    virtual void AdjustTabSizesForActiveLayer() = 0;
    virtual void AdjustPageTabSizeProc(int layer, int position) = 0;
    virtual int GetNumberOfTabPanelAtActivePageIndexFunc(int layer, int index) = 0;
    virtual void Closethistab2Click(QObject *sender) = 0;
    virtual void HideAllUncheckedTabPanelCheckBoxes() = 0;
    virtual void HideAllTabPanelCloseButtons() = 0;
    virtual void EnableDisableTabMoveLeftMoveRightButtsBasedOnLayerTabCount() = 0;
    virtual void HidePnlPortableAndResetItsButtonPositions() = 0;
    virtual TTabPanel *GetTabPanelFromPanelNumFunc(int slot) = 0;
    virtual QWidget *GetWBFromPanelNumFunc(int slot) = 0;
    virtual int LayerPanelAdjWidthFunc() = 0;
    virtual void TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(int buttonCode) = 0;
    virtual bool GoFocusTheCurrentWBIfConditionsPermit() = 0;
    virtual void NavToURLInCurrentORNextAvailTabifTRUE(bool nextFreeTab, const QString &url, int trustLevel,
                                                       bool rediZevu, const QString &headers, bool tabFlag,
                                                       bool lastFlag) = 0;
    // Begins dragging a tab button once the pointer passed the drag threshold.
    virtual void BeginTabDrag(TTabPanel *tab) = 0;
    // Opens the tab menu (PopupTabPanel) at a screen point, its entries set for the active tab.
    virtual void ShowPopupTabPanel(const QPoint &globalPos) = 0;
    // The trust indicator's menu entries.
    virtual void SwitchPageTrustLevelClick(QAction *item) = 0;

    // The web-browser control of a slot, as the trust change drives it.
    virtual void SetWBSilent(QWidget *wb, bool silent) = 0;
    virtual void DetachWBEventHandlers(QWidget *wb) = 0;
    virtual void AttachWBEventHandlers(QWidget *wb) = 0;
    virtual void NavigateWB(QWidget *wb, const QString &url) = 0;
    virtual int WBReadyState(QWidget *wb) = 0; // 4 = complete
    virtual QString WBLocationURL(QWidget *wb) = 0;
    virtual bool WBHasDocument(QWidget *wb) = 0;
    virtual bool WBDocumentHasFocus(QWidget *wb) = 0;

    // Navigation, page events and page commands.
    virtual bool ParseTimerRunning() = 0;
    virtual void GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled() = 0;
    virtual void Go(QWidget *wb, const QString &url, const QString &flags, const QString &frameName,
                    const QString &headers) = 0;

    // Popup, ad and security protection.
    virtual void DisableScriptsJavaActiveXThisWB(QWidget *wb) = 0;
    virtual void AdjustScriptsJavaActiveXonWBforTrustLevel(QWidget *wb, int trustLevel) = 0;
    // Before a browser leaves or drops its page: a tab's browser passes FALSE, FALSE, 0 (TRUE when
    // its slot closes), a browser of no tab TRUE for bNotATab and its own level.
    virtual void NeutralizeSelectedWindowAndDocumentEventHandlers(QWidget *wb, bool bForceJungleSafe, bool bNotATab,
                                                                  int iTrustLevel) = 0;

    // Favourites, address bar, search and history.
    virtual void ChangeEditAddressWidthProcPerbtnRSSVisibility(int width, bool rssVisible) = 0;
    virtual void ShowHideFavButtonsChecksForOnOffFlags(bool show) = 0;
    virtual void ClearAndReloadGFXIconSelector() = 0;
    virtual bool IsGFXIconSelectEmpty() = 0;
    // The drag handle and the arrow of a favourite button: relocate it, or open its menu.
    virtual void FavButtonPanelMouseDown(QObject *sender, Qt::MouseButton button) = 0;
    virtual QString AddressBarText() = 0;
    virtual void ClearAddressBarAndShowDefaultIcon() = 0;

    // Pictures, capture and special effects.
    virtual QString ChewUpURLandSpitOutThumbNameFunc(const QString &url) = 0;
    virtual bool PictureCaptureOnHover() = 0; // tools area open on the picture store with click-to-capture ticked

    // The main window.
    virtual bool MaxWorkspaceOn() = 0; // the maximised workspace is on
    virtual void EnableTimerTHXIfTrue(bool enable) = 0;
    virtual void ShowOrHideExtraControlPanelButtons(bool show, int code) = 0;
    virtual void ShowOrHideExtraBottomPanelButtons(bool show, int code) = 0;
    virtual void WriteSupplementalModelessFlag(bool modeless) = 0;
    virtual void ResetToCorvalLogoIfNotShowing(bool flag) = 0;
    virtual void SetNeutralImageButtonsTop() = 0;
    virtual void HideUtilityPanelsAndRepaintIfNeeded(QWidget *panelToKeep, bool hideAll) = 0;
    virtual bool ApplicationActive() = 0;
    virtual QPoint CursorPos() = 0;
    virtual QWidget *FindTopmostControlAtPos(const QPoint &globalPos) = 0;
    virtual void DelayAndProcessAppMessagesForNMilliseconds(int ms) = 0;

    // The trust indicator's menu: the host's, or one made here with the three entries.
    QMenu *PageSecModeMenu();

private:
    bool m_ownSecModeMenu = false;
};

// The installed host. There is no default: reaching for it while none is installed is a fault
// of the caller and stops the program with a message.
TControlHost &ControlHost();
// TRUE while a host is installed. For code that also runs without a main window (a companion
// program, the start before the window exists): it then has no window to act on.
bool HasControlHost();
// Installs a host (not owned); null leaves none installed. A host uninstalls itself when it
// goes.
void SetControlHost(TControlHost *host);

// Pops a menu up at a screen point through the modal seam, so that a scripted run never waits
// for it; the chosen entry is triggered. Returns the chosen entry or null.
QAction *PopupMenuThroughSeam(QMenu *menu, const QPoint &globalPos);
