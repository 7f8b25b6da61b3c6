#pragma once

#include "mastertimerjobs.h"

class TEmbeddedWB;
class TfrmBrowser;

// The work the master timer hands to the main window, each job routed to the operation of its
// owner: the window itself, TfrmCVN, one of the window's feature modules (slots, navigation,
// protection, groups, favourites, downloads and media, word processor, pictures, news), the
// helper-process code or the platform's controls. Parts not built yet answer through the
// stand-ins of their owners.
class TBrowserTimerJobs final : public TMasterTimerJobs
{
public:
    explicit TBrowserTimerJobs(TfrmBrowser &browser);
    TfrmBrowser &Browser;

    // --- The main window.
    bool MainWindowVisible() override;
    bool MainWindowMinimized() override;
    void StartFirstPage() override;
    void BringToFront() override;
    void RunStartupStage1() override;
    void RunStartupStage2() override;
    void UpdateGlobalWindowsSystemMetrics() override;
    bool RunHandOverActions() override;
    void CloseHotTab() override;
    void GoDoFormMinSizeCheckAndFinalNCBorderHDCReleaseIfTrue() override;
    void FeuxClickDisplaceUpclickThenMoveCursorBackToOrigPT() override;
    void SetMainWindowTag(int tag) override;
    void InvokeCorvalHomePageDlgForThisOwnerThisURL(QWidget *owner, const QString &url) override;
    bool MultiLoadOverlayVisible() override;
    void SetWorkingSetSize() override;
    void SampleEyedropperColorAtCursor() override;
    void ReattachApplicationMessageHook() override;
    QWidget *frmZoomer() override;
    bool MagnifierLiveMovieMode() override;
    int TitleGradientRotation() override;
    void SetTitleGradientRotation(int angle) override;
    bool TitleGradientReverse() override;
    void SetTitleGradientReverse(bool reverse) override;
    int RotationTrackBarPosition() override;
    void SetRotationTrackBar(int position) override;
    bool IsPowerToolsPageShowingFunc(const QString &page, int minHeight) override;
    bool PowerToolsOpen() override; // the tools area is more than 5 pixels high
    bool IsGlobalOffline() override;
    void PlayNotifySound(const QString &file) override;
    void FlashTheTaskBarButton(int flags, int count, int timeoutMs) override;
    void DoNCBorderRedrawNow() override;
    void SetThreadPriorities(int code) override;
    int ControlPanelMode() override; // 1 small, 2 medium, 3 full

    // --- Hover services and page follow-up.
    void DoAdPassOnSlot(int slot) override;
    bool PluginHoverLookup() override; // TRUE when the tick is to end
    void ShowHoveredTabThumbnail() override;
    bool LinkPreviewHover() override;
    void LinkPreviewPoll() override;
    void ControlAreaHover() override;
    void AutoHidePopOutPanels() override;
    void PortablePanelCheck() override;
    void FavOnOffHover() override;
    void FavButtonsAutoHide() override;
    void VisualHistoryThumbs(bool nextThumbDue) override;
    void BottomControlsAutoHide() override;
    bool ClicklessScrollerStep() override; // TRUE when the tick is to end (the scroller moved)

    // --- Tabs and browser slots.
    QWidget *frm3DNavigator() override;
    void ShowOrHide3DNavigatorForAppState(bool refocus) override;
    void GoFocusTheCurrentDocForEZScrollingIfAppropriate() override;
    void DisposeOfSlotLeftovers(int slot) override;
    void GoUpdateAnyPendingYellows(int rounds) override;
    int ActiveSlot() override;
    int ActiveBrowserReadyState() override; // -1 without an active browser
    bool ActiveBrowserBusy() override;
    bool HaveActiveDocument() override; // pGlobalActiveDoc exists
    void ScrollActiveDocumentBy(int dy) override;

    // --- Navigation, page events and page commands.
    QString ActiveDocumentUserAgent(bool &ok) override;
    bool DblClickBrowserHasDocument(bool fromBrowsePop) override;
    QString ElementUnderMouseTag() override;
    QString NewCheck4TextSelectedIncFramesFunc() override;
    QString DblClickBrowserSelectedText(bool fromBrowsePop) override;
    void PopupDblClickMenu(TDblClickMenu menu, const QPoint &at) override;
    void SetSpellingItemVisible(bool visible) override;

    // --- Popup, ad and security protection.
    bool Allow1PopupButtonArmed() override; // btnNext1 has Tag 1
    void ResetAllow1PopupButton() override;

    // --- QuickGroups.
    void AuditQuickGroupsAndRestoreZeroedGroupsIfAny() override;
    void GoSizeQGControls() override;

    // --- Favourites, address bar and search.
    QList<TFavIB *> FavouriteButtons() override;
    void ShowUSearchComboAndWebSearchButtons() override;

    // --- Downloads and media.
    void DoInitialVolumeTestAndResetIfZero() override;
    void BuildPopMenuFromPlaylistCollection() override;
    bool MediaPlayerExists() override;
    QWidget *MediaPlayerControl() override;
    bool MediaPlayerHasCurrentItem() override;
    QString MediaPlayerStatusText() override;
    QString CurrentMediaName(bool &ok) override;
    QStringList PlaylistCaptions() override;
    void SelectPlaylistRow(int row) override;

    // --- Word processor.
    void RestoreWPView(int scrollPos, int itemNo, int itemOffs) override;
    void DoWPDoubleClickActionForSelection() override;
    int WPDocumentItemCount() override;
    QString WPDocStatusText() override;
    void AutosaveWPDocumentToNextBackup() override;
    void SizeWPDocAndRulerPanels() override;
    bool WPPageActive() override;
    bool QGPageActive() override;
    void OpenWPPageForPaste() override;
    void btnPasteIntoWPClick() override;

    // --- Pictures, capture and special effects.
    void HideApplyHueButton() override;
    void GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem() override;
    void UpdateZoomerImageAtCursor() override;

    // --- Newsfeeds and reminders.
    void ResetReminderAlarmToStart(int mode) override;
    void LoadFeedsFromINI() override;
    void InitializeNewsFilterCombo() override;
    bool FeedManagerHasItems() override;
    void Check4AndPerformNewsUpdatesDue() override;

    // --- Helper processes.
    void SendTheSweepwardenACopyDataMessage(int code) override;
    int StartCleanupHelper() override;
    bool FindBrowsePopWindow(bool &visible) override;

private:
    // The active tab's browser, null without one.
    TEmbeddedWB *activeBrowser() const;
    // The browser a double-click menu acts on: the mini browser window's when it was made
    // there, else the active tab's.
    TEmbeddedWB *dblClickBrowser(bool fromBrowsePop) const;
};
