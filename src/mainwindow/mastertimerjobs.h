#pragma once

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <Qt>

class QWidget;
class TControlHost;
class TFavIB;

// What the master timer reads of the world outside the program's own state: the clocks, the
// mouse and keyboard and the application's activation. The default reads the platform; tests
// drive ticks one by one with a clock and buttons of their own.
class TMasterTimerInput
{
public:
    virtual ~TMasterTimerInput() = default;
    // Milliseconds of the monotonic clock (PlatformSystem::monotonicMs).
    virtual qint64 monotonicMs();
    // The wall clock, for the reminder alarm, the clocks and the newsfeed schedule.
    virtual QDateTime now();
    // TRUE while the button is down: 1 left, 2 right, 3 middle (TfrmCVN.IsMouseButtonDown).
    virtual bool IsMouseButtonDown(int button);
    virtual Qt::KeyboardModifiers keyboardModifiers();
    virtual QPoint cursorPos();
    virtual bool applicationActive();
};

// The double-click menus the tick can pop up.
enum class TDblClickMenu { Picture, Dictionary };

// The operations the master timer's steps call. Each belongs to the main window or to one of the
// feature subsystems; the main window installs an object that routes them to their owners. The
// defaults act where the owner already exists (the helper processes, the shared controls' host,
// the window directory) and are otherwise the least honest stand-in, marked as a seam.
class TMasterTimerJobs
{
public:
    explicit TMasterTimerJobs(TControlHost &host);
    virtual ~TMasterTimerJobs() = default;
    TControlHost &host;

    // --- The main window.
    virtual bool MainWindowVisible();
    virtual bool MainWindowMinimized();
    virtual void StartFirstPage();
    virtual void BringToFront();
    virtual void RunStartupStage1();
    virtual void RunStartupStage2();
    virtual void UpdateGlobalWindowsSystemMetrics();
    // The hand-over actions ("updQGA", 1201, 1202); TRUE when the tick is to end.
    virtual bool RunHandOverActions();
    virtual void CloseHotTab();
    virtual void GoDoFormMinSizeCheckAndFinalNCBorderHDCReleaseIfTrue();
    virtual void FeuxClickDisplaceUpclickThenMoveCursorBackToOrigPT();
    virtual void SetMainWindowTag(int tag);
    virtual void InvokeCorvalHomePageDlgForThisOwnerThisURL(QWidget *owner, const QString &url);
    virtual bool MultiLoadOverlayVisible();
    virtual void SetWorkingSetSize();
    virtual void SampleEyedropperColorAtCursor();
    virtual void ReattachApplicationMessageHook();
    // The screen magnifier window (null while it does not exist) and its live-movie check box.
    virtual QWidget *frmZoomer();
    virtual bool MagnifierLiveMovieMode();
    // The title-bar gradient (gradTBar) and its rotation track bar (trackRotation, lblRotation).
    virtual int TitleGradientRotation();
    virtual void SetTitleGradientRotation(int angle);
    virtual bool TitleGradientReverse();
    virtual void SetTitleGradientReverse(bool reverse);
    virtual int RotationTrackBarPosition();
    virtual void SetRotationTrackBar(int position);
    // The power-tools page of that name is active and shows at least `minHeight` pixels, or the
    // maximised workspace is on.
    virtual bool IsPowerToolsPageShowingFunc(const QString &page, int minHeight);
    virtual bool PowerToolsOpen(); // the tools area is more than 5 pixels high
    virtual bool IsGlobalOffline();
    virtual void PlayNotifySound(const QString &file);
    virtual void FlashTheTaskBarButton(int flags, int count, int timeoutMs);
    virtual void DoNCBorderRedrawNow();
    // 128 raises the process and the main thread, 32 sets both back to normal.
    virtual void SetThreadPriorities(int code);
    virtual int ControlPanelMode(); // 1 small, 2 medium, 3 full

    // --- Hover services and page follow-up.
    virtual void DoAdPassOnSlot(int slot);
    virtual bool PluginHoverLookup(); // TRUE when the tick is to end
    virtual void ShowHoveredTabThumbnail();
    virtual void LinkPreviewHover();
    virtual void LinkPreviewPoll();
    virtual void ControlAreaHover();
    virtual void AutoHidePopOutPanels();
    virtual void PortablePanelCheck();
    virtual void FavOnOffHover();
    virtual void FavButtonsAutoHide();
    // The visual-history queue; `nextThumbDue` when 100 ms have passed since the last save.
    virtual void VisualHistoryThumbs(bool nextThumbDue);
    virtual void BottomControlsAutoHide();
    virtual bool ClicklessScrollerStep(); // TRUE when the tick is to end (the scroller moved)

    // --- Tabs and browser slots.
    virtual QWidget *frm3DNavigator();
    virtual void ShowOrHide3DNavigatorForAppState(bool refocus);
    virtual void GoFocusTheCurrentDocForEZScrollingIfAppropriate();
    virtual void DisposeOfSlotLeftovers(int slot);
    virtual void GoUpdateAnyPendingYellows(int code);
    virtual int ActiveSlot();
    virtual int ActiveBrowserReadyState(); // -1 without an active browser
    virtual bool ActiveBrowserBusy();
    virtual bool HaveActiveDocument(); // pGlobalActiveDoc exists
    // Scrolls the active page and all its frames by `dy` pixels (positive: down).
    virtual void ScrollActiveDocumentBy(int dy);

    // --- Navigation, page events and page commands.
    virtual QString ActiveDocumentUserAgent(bool &ok);
    virtual bool DblClickBrowserHasDocument(bool fromBrowsePop);
    virtual QString ElementUnderMouseTag();
    // The selected text across frames; "ZXZXZXZXZXZX9" when nothing was found.
    virtual QString NewCheck4TextSelectedIncFramesFunc();
    // The browser's copy command, without prompting.
    virtual void ExecuteBrowserCopy(bool fromBrowsePop);
    virtual void PopupDblClickMenu(TDblClickMenu menu, const QPoint &at);
    virtual void SetSpellingItemVisible(bool visible);

    // --- Popup, ad and security protection.
    virtual bool Allow1PopupButtonArmed(); // btnNext1 has Tag 1
    virtual void ResetAllow1PopupButton(const QString &hint);

    // --- QuickGroups.
    virtual void AuditQuickGroupsAndRestoreZeroedGroupsIfAny();
    virtual void GoSizeQGControls();

    // --- Favourites, address bar and search.
    virtual QList<TFavIB *> FavouriteButtons();
    virtual void ShowUSearchComboAndWebSearchButtons();

    // --- Downloads and media.
    virtual void DoInitialVolumeTestAndResetIfZero();
    virtual void BuildPopMenuFromPlaylistCollection();
    virtual bool MediaPlayerExists();
    virtual bool MediaPlayerHasCurrentItem();
    virtual QString MediaPlayerStatusText();
    // The current media's name when the player has a current playlist and media.
    virtual QString CurrentMediaName(bool &ok);
    virtual QStringList PlaylistCaptions();
    virtual void SelectPlaylistRow(int row);

    // --- Word processor.
    virtual void RestoreWPView(int scrollPos, int itemNo, int itemOffs);
    virtual void DoWPDoubleClickActionForSelection();
    virtual int WPDocumentItemCount();
    virtual QString WPDocStatusText();
    virtual void AutosaveWPDocumentToNextBackup();
    virtual void SizeWPDocAndRulerPanels();
    virtual bool WPPageActive();
    virtual bool QGPageActive();
    virtual void OpenWPPageForPaste();
    virtual void btnPasteIntoWPClick();

    // --- Pictures, capture and special effects.
    virtual void HideApplyHueButton();
    virtual void GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem();
    virtual void UpdateZoomerImageAtCursor();

    // --- Newsfeeds and reminders.
    virtual void ResetReminderAlarmToStart(int mode);
    virtual void LoadFeedsFromINI();
    virtual void InitializeNewsFilterCombo();
    virtual bool FeedManagerHasItems();
    virtual void Check4AndPerformNewsUpdatesDue();

    // --- Helper processes.
    virtual void SendTheSweepwardenACopyDataMessage(int code);
    virtual int StartCleanupHelper();
    // A window of class "TfrmBrowsePop" exists (`visible` tells whether the one found shows).
    virtual bool FindBrowsePopWindow(bool &visible);
};
