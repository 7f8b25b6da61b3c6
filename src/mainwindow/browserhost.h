#pragma once

#include "foundation/controlhost.h"
#include "foundation/peer.h"

class TCleanScreen;
class TFavouritesModule;
class TFloatingPanels;
class TMasterTimer;
class TNavigationModule;
class TPicturesModule;
class TProtectionModule;
class TTabSlotsModule;
class TWindowHost;
class TWindowLayout;

// The main window's modules and features the shared controls' host routes to. The window makes
// the host before them, so each is reached through the window's owning pointer.
struct TBrowserHostPeers
{
    TPeer<TTabSlotsModule> TabSlots;
    TPeer<TNavigationModule> Navigation;
    TPeer<TProtectionModule> Protection;
    TPeer<TFavouritesModule> Favourites;
    TPeer<TPicturesModule> Pictures;
    TPeer<TMasterTimer> MasterTimer;
    TPeer<TWindowLayout> Layout;
    TPeer<TCleanScreen> CleanScreen;
    TPeer<TFloatingPanels> FloatingPanels;
};

// The shared controls' host of the main window (foundation/controlhost.h): it holds the host's
// fields, the main window's state the tab button, the browser panel, the favourite button and the
// hint windows act on, and routes every operation they call to the module or window feature that
// owns it. The window makes it first and installs it (SetControlHost).
class TBrowserHost : public TControlHost
{
public:
    TBrowserHost(TWindowHost &window, TBrowserHostPeers peers);

    // Tabs and browser slots.
    void MakeTabActiveTabAndSetiActivePageNDX(int layer, int slot, bool showTabMoveButtons, bool flag1,
                                              bool flag2) override;
    void AdjustTabSizesForActiveLayer() override;
    void AdjustPageTabSizeProc(int layer, int position) override;
    int GetNumberOfTabPanelAtActivePageIndexFunc(int layer, int index) override;
    void Closethistab2Click(QObject *sender) override;
    void HideAllUncheckedTabPanelCheckBoxes() override;
    void HideAllTabPanelCloseButtons() override;
    void EnableDisableTabMoveLeftMoveRightButtsBasedOnLayerTabCount() override;
    void HidePnlPortableAndResetItsButtonPositions() override;
    TTabPanel *GetTabPanelFromPanelNumFunc(int slot) override;
    QWidget *GetWBFromPanelNumFunc(int slot) override;
    int LayerPanelAdjWidthFunc() override;
    void TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(int buttonCode) override;
    bool GoFocusTheCurrentWBIfConditionsPermit() override;
    void NavToURLInCurrentORNextAvailTabifTRUE(bool nextFreeTab, const QString &url, int trustLevel, bool rediZevu,
                                               const QString &headers, bool tabFlag, bool lastFlag) override;
    void BeginTabDrag(TTabPanel *tab) override;
    void ShowPopupTabPanel(const QPoint &globalPos) override;
    void SwitchPageTrustLevelClick(QAction *item) override;
    // A slot's web-browser control, as the tab button's trust change drives it.
    void SetWBSilent(QWidget *wb, bool silent) override;
    void DetachWBEventHandlers(QWidget *wb) override;
    void AttachWBEventHandlers(QWidget *wb) override;
    void NavigateWB(QWidget *wb, const QString &url) override;
    int WBReadyState(QWidget *wb) override;
    QString WBLocationURL(QWidget *wb) override;
    bool WBHasDocument(QWidget *wb) override;
    bool WBDocumentHasFocus(QWidget *wb) override;
    // Navigation.
    void Go(QWidget *wb, const QString &url, const QString &flags, const QString &frameName,
            const QString &headers) override;
    bool ParseTimerRunning() override;
    void GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled() override;
    // Protection.
    void DisableScriptsJavaActiveXThisWB(QWidget *wb) override;
    void AdjustScriptsJavaActiveXonWBforTrustLevel(QWidget *wb, int trustLevel) override;
    void NeutralizeSelectedWindowAndDocumentEventHandlers(QWidget *wb, bool bForceJungleSafe, bool bNotATab,
                                                          int iTrustLevel) override;
    // Favourites and the address bar.
    void ChangeEditAddressWidthProcPerbtnRSSVisibility(int width, bool rssVisible) override;
    void ShowHideFavButtonsChecksForOnOffFlags(bool show) override;
    void ClearAndReloadGFXIconSelector() override;
    bool IsGFXIconSelectEmpty() override;
    void FavButtonPanelMouseDown(QObject *sender, Qt::MouseButton button) override;
    QString AddressBarText() override;
    void ClearAddressBarAndShowDefaultIcon() override;
    // Pictures.
    QString ChewUpURLandSpitOutThumbNameFunc(const QString &url) override;
    bool PictureCaptureOnHover() override;
    // The main window: its layout, clean screen, floating panels and master timer.
    bool MaxWorkspaceOn() override;
    void EnableTimerTHXIfTrue(bool enable) override;
    void ShowOrHideExtraControlPanelButtons(bool show, int code) override;
    void ShowOrHideExtraBottomPanelButtons(bool show, int code) override;
    void WriteSupplementalModelessFlag(bool modeless) override;
    void ResetToCorvalLogoIfNotShowing(bool flag) override;
    void SetNeutralImageButtonsTop() override;
    void HideUtilityPanelsAndRepaintIfNeeded(QWidget *panelToKeep, bool hideAll) override;
    bool ApplicationActive() override;
    QPoint CursorPos() override;
    QWidget *FindTopmostControlAtPos(const QPoint &globalPos) override;
    void DelayAndProcessAppMessagesForNMilliseconds(int ms) override;

private:
    TWindowHost &Window;
    TBrowserHostPeers Peers;
};
