#pragma once

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <Qt>

#include <optional>

class QWidget;
class TFavIB;

// What the master timer reads of the world outside the program's own state: the clocks, the
// mouse and keyboard and the application's activation. The default reads the platform; tests
// drive ticks one by one with a clock and buttons of their own.
class TMasterTimerInput
{
public:
    virtual ~TMasterTimerInput() = default;
    // While one lives, the wall clock and the pointer are read once: the steps of a tick ask
    // for them several times, and each reading costs a look at the time-zone file (the C
    // library checks it for every local time) or a round trip to the display server. Outside a
    // tick every call reads anew; a tick inside a tick (a step's event loop) reads anew, and so
    // does the outer tick after it.
    class TTickScope
    {
    public:
        explicit TTickScope(TMasterTimerInput &input)
            : m_input(input)
        {
            ++m_input.m_tickDepth;
            m_input.forgetReadings();
        }
        ~TTickScope()
        {
            --m_input.m_tickDepth;
            m_input.forgetReadings();
        }
        TTickScope(const TTickScope &) = delete;
        TTickScope &operator=(const TTickScope &) = delete;

    private:
        TMasterTimerInput &m_input;
    };
    // Milliseconds of the monotonic clock (PlatformSystem::monotonicMs).
    virtual qint64 monotonicMs();
    // The wall clock, for the reminder alarm, the clocks and the newsfeed schedule.
    virtual QDateTime now();
    // TRUE while the button is down: 1 left, 2 right, 3 middle (TfrmCVN.IsMouseButtonDown).
    virtual bool IsMouseButtonDown(int button);
    virtual Qt::KeyboardModifiers keyboardModifiers();
    virtual QPoint cursorPos();
    virtual bool applicationActive();

private:
    void forgetReadings()
    {
        m_now.reset();
        m_cursor.reset();
    }
    int m_tickDepth = 0;
    std::optional<QDateTime> m_now;
    std::optional<QPoint> m_cursor;
};

// The double-click menus the tick can pop up.
enum class TDblClickMenu { Picture, Dictionary };

// The operations the master timer's steps call. Each belongs to the main window or to one of its
// feature modules; the main window implements every one of them (TBrowserTimerJobs) by calling
// the operation of its owner, so that a job nobody implements is a build error, not a silent
// do-nothing. Tests drive the tick with a recording fake.
class TMasterTimerJobs
{
public:
    virtual ~TMasterTimerJobs() = default;

    // --- The main window.
    virtual bool MainWindowVisible() = 0;
    virtual bool MainWindowMinimized() = 0;
    virtual void StartFirstPage() = 0;
    virtual void BringToFront() = 0;
    virtual void RunStartupStage1() = 0;
    virtual void RunStartupStage2() = 0;
    virtual void UpdateGlobalWindowsSystemMetrics() = 0;
    // The hand-over actions ("updQGA", 1201, 1202); TRUE when the tick is to end.
    virtual bool RunHandOverActions() = 0;
    virtual void CloseHotTab() = 0;
    virtual void GoDoFormMinSizeCheckAndFinalNCBorderHDCReleaseIfTrue() = 0;
    virtual void FeuxClickDisplaceUpclickThenMoveCursorBackToOrigPT() = 0;
    virtual void SetMainWindowTag(int tag) = 0;
    virtual void InvokeCorvalHomePageDlgForThisOwnerThisURL(QWidget *owner, const QString &url) = 0;
    virtual bool MultiLoadOverlayVisible() = 0;
    virtual void SetWorkingSetSize() = 0;
    virtual void SampleEyedropperColorAtCursor() = 0;
    virtual void ReattachApplicationMessageHook() = 0;
    // The screen magnifier window (null while it does not exist) and its live-movie check box.
    virtual QWidget *frmZoomer() = 0;
    virtual bool MagnifierLiveMovieMode() = 0;
    // The title-bar gradient (gradTBar) and its rotation track bar (trackRotation, lblRotation).
    virtual int TitleGradientRotation() = 0;
    virtual void SetTitleGradientRotation(int angle) = 0;
    virtual bool TitleGradientReverse() = 0;
    virtual void SetTitleGradientReverse(bool reverse) = 0;
    virtual int RotationTrackBarPosition() = 0;
    virtual void SetRotationTrackBar(int position) = 0;
    // The power-tools page of that name is active and shows at least `minHeight` pixels, or the
    // maximised workspace is on.
    virtual bool IsPowerToolsPageShowingFunc(const QString &page, int minHeight) = 0;
    virtual bool PowerToolsOpen() = 0; // the tools area is more than 5 pixels high
    virtual bool IsGlobalOffline() = 0;
    virtual void PlayNotifySound(const QString &file) = 0;
    virtual void FlashTheTaskBarButton(int flags, int count, int timeoutMs) = 0;
    virtual void DoNCBorderRedrawNow() = 0;
    // 128 raises the process and the main thread, 32 sets both back to normal.
    virtual void SetThreadPriorities(int code) = 0;
    virtual int ControlPanelMode() = 0; // 1 small, 2 medium, 3 full

    // --- Hover services and page follow-up.
    virtual void DoAdPassOnSlot(int slot) = 0;
    virtual bool PluginHoverLookup() = 0; // TRUE when the tick is to end
    virtual void ShowHoveredTabThumbnail() = 0;
    // TRUE when the hover step ran; a skipped step leaves the preview poll standing still.
    virtual bool LinkPreviewHover() = 0;
    virtual void LinkPreviewPoll() = 0;
    virtual void ControlAreaHover() = 0;
    virtual void AutoHidePopOutPanels() = 0;
    virtual void PortablePanelCheck() = 0;
    virtual void FavOnOffHover() = 0;
    virtual void FavButtonsAutoHide() = 0;
    // The visual-history queue; `nextThumbDue` when 100 ms have passed since the last save.
    virtual void VisualHistoryThumbs(bool nextThumbDue) = 0;
    virtual void BottomControlsAutoHide() = 0;
    virtual bool ClicklessScrollerStep() = 0; // TRUE when the tick is to end (the scroller moved)

    // --- Tabs and browser slots.
    virtual QWidget *frm3DNavigator() = 0;
    virtual void ShowOrHide3DNavigatorForAppState(bool refocus) = 0;
    virtual void GoFocusTheCurrentDocForEZScrollingIfAppropriate() = 0;
    virtual void DisposeOfSlotLeftovers(int slot) = 0;
    virtual void GoUpdateAnyPendingYellows(int rounds) = 0; // the repair of inactive tabs' pictures
    virtual int ActiveSlot() = 0;
    virtual int ActiveBrowserReadyState() = 0; // -1 without an active browser
    virtual bool ActiveBrowserBusy() = 0;
    virtual bool HaveActiveDocument() = 0; // pGlobalActiveDoc exists
    // Scrolls the active page and all its frames by `dy` pixels (positive: down).
    virtual void ScrollActiveDocumentBy(int dy) = 0;

    // --- Navigation, page events and page commands.
    virtual QString ActiveDocumentUserAgent(bool &ok) = 0;
    virtual bool DblClickBrowserHasDocument(bool fromBrowsePop) = 0;
    virtual QString ElementUnderMouseTag() = 0;
    // The selected text across frames; "ZXZXZXZXZXZX9" when nothing was found.
    virtual QString NewCheck4TextSelectedIncFramesFunc() = 0;
    // The selected text of the browser the double click was made in (the active tab's or the
    // mini browser's), read from its page; empty when nothing is selected.
    virtual QString DblClickBrowserSelectedText(bool fromBrowsePop) = 0;
    virtual void PopupDblClickMenu(TDblClickMenu menu, const QPoint &at) = 0;
    virtual void SetSpellingItemVisible(bool visible) = 0;

    // --- Popup, ad and security protection.
    virtual bool Allow1PopupButtonArmed() = 0; // btnNext1 has Tag 1
    // The permission expired: the button takes its resting look and hint again.
    virtual void ResetAllow1PopupButton() = 0;

    // --- QuickGroups.
    virtual void AuditQuickGroupsAndRestoreZeroedGroupsIfAny() = 0;
    virtual void GoSizeQGControls() = 0;

    // --- Favourites, address bar and search.
    virtual QList<TFavIB *> FavouriteButtons() = 0;
    virtual void ShowUSearchComboAndWebSearchButtons() = 0;

    // --- Downloads and media.
    virtual void DoInitialVolumeTestAndResetIfZero() = 0;
    virtual void BuildPopMenuFromPlaylistCollection() = 0;
    virtual bool MediaPlayerExists() = 0;
    // The media player control the small media window shows (null while it does not exist).
    virtual QWidget *MediaPlayerControl() = 0;
    virtual bool MediaPlayerHasCurrentItem() = 0;
    virtual QString MediaPlayerStatusText() = 0;
    // The current media's name when the player has a current playlist and media.
    virtual QString CurrentMediaName(bool &ok) = 0;
    virtual QStringList PlaylistCaptions() = 0;
    virtual void SelectPlaylistRow(int row) = 0;

    // --- Word processor.
    virtual void RestoreWPView(int scrollPos, int itemNo, int itemOffs) = 0;
    virtual void DoWPDoubleClickActionForSelection() = 0;
    virtual int WPDocumentItemCount() = 0;
    virtual QString WPDocStatusText() = 0;
    virtual void AutosaveWPDocumentToNextBackup() = 0;
    virtual void SizeWPDocAndRulerPanels() = 0;
    virtual bool WPPageActive() = 0;
    virtual bool QGPageActive() = 0;
    virtual void OpenWPPageForPaste() = 0;
    virtual void btnPasteIntoWPClick() = 0;

    // --- Pictures, capture and special effects.
    virtual void HideApplyHueButton() = 0;
    virtual void GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem() = 0;
    virtual void UpdateZoomerImageAtCursor() = 0;

    // --- Newsfeeds and reminders.
    virtual void ResetReminderAlarmToStart(int mode) = 0;
    virtual void LoadFeedsFromINI() = 0;
    virtual void InitializeNewsFilterCombo() = 0;
    virtual bool FeedManagerHasItems() = 0;
    virtual void Check4AndPerformNewsUpdatesDue() = 0;

    // --- Helper processes.
    virtual void SendTheSweepwardenACopyDataMessage(int code) = 0;
    virtual int StartCleanupHelper() = 0;
    // A window of class "TfrmBrowsePop" exists (`visible` tells whether the one found shows).
    virtual bool FindBrowsePopWindow(bool &visible) = 0;
};
