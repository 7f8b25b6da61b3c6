#pragma once

#include "guardedstep.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class TTabPanel;
class TFavIB;
class TMenuItemHint;
class TComboItemHint;

// The shared controls (tab button, browser panel, favourite button, hint windows) act on the
// main window's state and call operations of the main window and of the tab, navigation,
// protection, favourites and picture code. They reach all of it through one host object: the
// main window installs its own host (SetControlHost); until it does, and in tests, a default
// host holds the state and answers every operation with a neutral result.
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
    QPointer<QLabel> lblVidoZidire; // real-domain label of the status bar
    QPointer<QWidget> lblImageDisplayedAvail;
    QPointer<QMenu> PopupTabPanel; // the tab menu
    QPointer<QMenu> popFavButton; // the favourite-button menu
    QPointer<QMenu> popupPageSecMode; // the trust indicator's menu; made on first use when null

    // --- Program state.
    bool bStartingUp = false;
    bool bShuttingDown = false;
    bool bDestroying = false;
    bool bCloseOrRelaunchBtnDown = false;
    bool bMultiLoadComplete = true; // FALSE while a batch of tabs opens
    bool bClosingAllTabs = false;
    bool bLeftButtonUp = true;
    bool bTitleBarActive = true;
    bool bModalUIUp = false;
    int iPostStartupTicksLeft = -9;
    QString sInterfaceFontName = QStringLiteral("Tahoma");
    int iScreenLogPixelsY = 96;
    int iActiveTabColor = 6939152; // uprf.ini [prf] actbclri
    int iTabRowHeight = 26;
    int iSideBorderCX = 4;
    int iTopBorderCY = 4;
    int pnlControlsHeight = 99;
    int pnlFeuxTopHeight = 0;

    // --- Tabs (the slot table and the tab strip's hover state).
    std::array<QPointer<TTabPanel>, 33> TP {}; // TP[1..32]; index 0 unused
    int iActiveLayer = 1;
    std::array<int, 4> iLayerTabCount {}; // [1..3]
    QPointer<TTabPanel> pGlobalActiveTP;
    QPointer<QWidget> pGlobalActiveTabsWB;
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
    bool bTimerTHXEnabled = false; // the threaded timer runs instead of the master timer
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

    // --- Operations of other code. The defaults are neutral: they do nothing or answer the
    // value a caller can live with.

    // Tabs and browser slots.
    virtual void MakeTabActiveTabAndSetiActivePageNDX(int layer, int slot, bool showTabMoveButtons, bool flag1,
                                                      bool flag2);
    virtual void AdjustTabSizesForActiveLayer();
    virtual void AdjustPageTabSizeProc(int layer, int position);
    virtual int GetNumberOfTabPanelAtActivePageIndexFunc(int layer, int index);
    virtual void Closethistab2Click(QObject *sender);
    virtual void HideAllUncheckedTabPanelCheckBoxes();
    virtual void HideAllTabPanelCloseButtons();
    virtual void EnableDisableTabMoveLeftMoveRightButtsBasedOnLayerTabCount();
    virtual void HidePnlPortableAndResetItsButtonPositions();
    virtual TTabPanel *GetTabPanelFromPanelNumFunc(int slot);
    virtual QWidget *GetWBFromPanelNumFunc(int slot);
    virtual int LayerPanelAdjWidthFunc();
    virtual void TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(int buttonCode);
    virtual bool GoFocusTheCurrentWBIfConditionsPermit();
    virtual void NavToURLInCurrentORNextAvailTabifTRUE(bool nextFreeTab, const QString &url, int trustLevel,
                                                       bool rediZevu, const QString &headers, bool tabFlag,
                                                       bool lastFlag);
    // Begins dragging a tab button once the pointer passed the drag threshold.
    virtual void BeginTabDrag(TTabPanel *tab);
    // Opens the tab menu (PopupTabPanel) at a screen point, its entries set for the active tab.
    virtual void ShowPopupTabPanel(const QPoint &globalPos);
    // The trust indicator's menu entries.
    virtual void SwitchPageTrustLevelClick(QAction *item);

    // The web-browser control of a slot, as the trust change drives it.
    virtual void SetWBSilent(QWidget *wb, bool silent);
    virtual void DetachWBEventHandlers(QWidget *wb);
    virtual void AttachWBEventHandlers(QWidget *wb);
    virtual void NavigateWB(QWidget *wb, const QString &url);
    virtual int WBReadyState(QWidget *wb); // 4 = complete
    virtual QString WBLocationURL(QWidget *wb);
    virtual bool WBHasDocument(QWidget *wb);
    virtual bool WBDocumentHasFocus(QWidget *wb);

    // Navigation, page events and page commands.
    virtual bool ParseTimerRunning();
    virtual void GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled();
    virtual void Go(QWidget *wb, const QString &url, const QString &flags, const QString &frameName,
                    const QString &headers);

    // Popup, ad and security protection.
    virtual void DisableScriptsJavaActiveXThisWB(QWidget *wb);
    virtual void AdjustScriptsJavaActiveXonWBforTrustLevel(QWidget *wb, int trustLevel);
    virtual void NeutralizeSelectedWindowAndDocumentEventHandlers(QWidget *wb);

    // Favourites, address bar, search and history.
    virtual void ChangeEditAddressWidthProcPerbtnRSSVisibility(int width, bool rssVisible);
    virtual void ShowHideFavButtonsChecksForOnOffFlags(bool show);
    virtual void ClearAndReloadGFXIconSelector();
    virtual bool IsGFXIconSelectEmpty();
    // The drag handle and the arrow of a favourite button: relocate it, or open its menu.
    virtual void FavButtonPanelMouseDown(QObject *sender, Qt::MouseButton button);
    virtual QString AddressBarText();
    virtual void ClearAddressBarAndShowDefaultIcon();

    // Pictures, capture and special effects.
    virtual QString ChewUpURLandSpitOutThumbNameFunc(const QString &url);
    virtual bool PictureCaptureOnHover(); // tools area open on the picture store with click-to-capture ticked
    virtual bool MaxWorkspaceOn();

    // The main window.
    virtual void EnableTimerTHXIfTrue(bool enable);
    virtual void ShowOrHideExtraControlPanelButtons(bool show, int code);
    virtual void ShowOrHideExtraBottomPanelButtons(bool show, int code);
    virtual void WriteSupplementalModelessFlag(bool modeless);
    virtual void ResetToCorvalLogoIfNotShowing(bool flag);
    virtual void SetNeutralImageButtonsTop();
    virtual void HideUtilityPanelsAndRepaintIfNeeded(QWidget *panelToKeep, bool hideAll);
    virtual bool ApplicationActive();
    virtual QPoint CursorPos();
    virtual QWidget *FindTopmostControlAtPos(const QPoint &globalPos);
    virtual void DelayAndProcessAppMessagesForNMilliseconds(int ms);

    // The trust indicator's menu: the host's, or one made here with the three entries.
    QMenu *PageSecModeMenu();

private:
    bool m_ownSecModeMenu = false;
};

// The host in use: the one installed, else a default host.
TControlHost &ControlHost();
// Installs a host (not owned); null goes back to the default host.
void SetControlHost(TControlHost *host);

// Pops a menu up at a screen point through the modal seam, so that a scripted run never waits
// for it; the chosen entry is triggered. Returns the chosen entry or null.
QAction *PopupMenuThroughSeam(QMenu *menu, const QPoint &globalPos);
