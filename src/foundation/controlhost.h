#pragma once

#include "guardedstep.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "inputhelpers.h"
#include "runstate.h"
#include "sharedstate.h"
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
// window makes it first (TBrowserHost, which implements every operation by handing it to the
// module that owns it) and installs it (SetControlHost). The operations are pure, so a host
// without a handler does not build. There is no default host:
// a control that reaches for the host while none is installed stops the program
// (ControlHost()); code that legitimately runs without a main window asks HasControlHost().
//
// The fields are the main window's shared state under their own names (the window reaches them
// under the same names); they start at the values the main window gives them at creation.
class TControlHost
{
public:
    TControlHost() = default;
    virtual ~TControlHost();
    TControlHost(const TControlHost &) = delete;
    TControlHost &operator=(const TControlHost &) = delete;

    // --- Program state.
    TRunState Run; // where the window is in its life
    TSharedWidgets Widgets; // the main window's windows the shared controls reach
    TWindowMetrics Metrics; // the window's measures and colours
    TWindowMarks Marks; // the window's input marks and countdowns
    // The tab strip's hover, click and drag state, its thumbnails and the trust levels its indicator menu offers.
    TTabStripState TabStrip;
    // The page element under the mouse (cleared when the mouse leaves the page).
    TElementUnderMouse UnderMouse;
    TFavButtonState FavButtons; // the favourite buttons
    THintWindows Hints; // the hint windows of menus and combo boxes

    TSlotTable Slots; // the tab buttons, the active layer and the active tab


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
