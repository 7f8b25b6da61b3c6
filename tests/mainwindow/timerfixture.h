/*
 * Runs the master timer's handler by direct calls and shows what each call asked for. TimerRig
 * builds one TMasterTimer over a host, controls, a fake input and a set of jobs, then tick() moves
 * the fake clock and calls the handler. The handler's questions are answered from public fields,
 * which a test sets before the tick; its watched commands end up as text in RecordingJobs::calls,
 * which the test reads afterwards. Some commands also write their effect back to those fields, so
 * later questions, in the same tick or the next, see it.
 */
#pragma once

// A master timer driven tick by tick: a clock and buttons of the test's own, the window's controls
// the test makes (none by default), and jobs that record what the tick asked of their owners
// instead of doing it.
#include "foundation/windowsearch.h"
#include "mainwindow/mastertimer.h"
#include "support/recordinghost.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <map>
#include <type_traits>

// Both clocks come from the single field ms, so they cannot drift apart, and time stands still
// until the rig or a test changes it.
class FakeTimerInput : public TMasterTimerInput
{
public:
    // now() subtracts this same start value, so the two literals must change together; otherwise
    // wallAtStart is no longer the wall time at the start.
    qint64 ms = 5'000'000;
    QDateTime wallAtStart = QDateTime(QDate(2026, 3, 4), QTime(10, 0));
    // Indexed by the button number itself, 1 to 3; element 0 only fills the gap and is never read
    // by IsMouseButtonDown().
    bool buttons[4] = { false, false, false, false };
    Qt::KeyboardModifiers modifiers;
    QPoint cursor;
    bool active = true;

    qint64 monotonicMs() override { return ms; }
    // After three ticks of 10 ms, ms is 5'000'030 and the wall clock reads 10:00:00.030.
    QDateTime now() override { return wallAtStart.addMSecs(ms - 5'000'000); }
    // The range is tested before the array is read, so a number such as 0 or 4 answers false
    // instead of indexing wrongly or out of bounds.
    bool IsMouseButtonDown(int button) override { return button >= 1 && button <= 3 && buttons[button]; }
    Qt::KeyboardModifiers keyboardModifiers() override { return modifiers; }
    QPoint cursorPos() override { return cursor; }
    bool applicationActive() override { return active; }
};

// Every job of the master timer: those the tests watch record their call or answer from the
// fields below; the others do nothing and give the neutral answer.
class RecordingJobs : public TMasterTimerJobs
{
public:
    // Kept in call order and added to over all ticks; a test that wants only the latest tick's
    // calls must clear it first.
    QStringList calls;
    // The key is the full recorded text, argument included: "AdPass:2" matches, "AdPass" alone
    // does not.
    std::map<QString, std::function<void()>> during; // run inside the named call
    bool visible = true;
    bool minimized = false;
    bool overlay = false;
    // When false, message 998 is still recorded but bSweepwardenWindowFound is left as it was.
    bool helperAnswers = true;
    bool popWindowExists = false;
    bool popWindowVisible = false;
    bool handOverEndsTick = false;
    bool clicklessMoved = false;
    bool pluginEndsTick = false;
    bool linkPreviewStepRuns = true; // the link-preview hover step is not skipped
    bool allow1Armed = false;
    // Feeds two answers: the ready state itself and ActiveBrowserBusy(), which is true for
    // anything below 4. At 3 the browser is busy, at 4 it is not.
    int readyState = 4;
    // Only whether it is empty matters here. LoadFeedsFromINI() records its call without filling
    // it, so a test that needs feeds adds them itself.
    QStringList feeds;
    // This and zoomer are plain pointers that nothing here deletes; the test owns the widgets and
    // keeps them alive while the timer ticks.
    QWidget *navigator = nullptr;
    QWidget *zoomer = nullptr;
    bool liveMovie = false;
    // Both selection questions, NewCheck4TextSelectedIncFramesFunc() and
    // DblClickBrowserSelectedText(), answer from this field, so they always agree.
    QString selection = QStringLiteral("ZXZXZXZXZXZX9");
    QString elementTag;
    int activeSlot = 1;
    bool dblClickDocument = true;
    int gradientRotation = 0;
    bool gradientReverse = false;
    int trackBar = 0;

    // Compares whole entries, so counting "Flash:1" does not include "Flash:12".
    int count(const QString &name) const { return static_cast<int>(calls.count(name)); }
    void record(const QString &name)
    {
        // Added before the lookup, so the function run below already finds its own call in the
        // list. If that function leads to the same job again, it runs nested and needs its own way
        // to stop.
        calls << name;
        // find() adds no entry for an unwatched name, and the second test skips an entry holding
        // no function, which would throw if called. The function must not erase its own entry
        // while it runs.
        if (auto it = during.find(name); it != during.end() && it->second)
            it->second();
    }

    bool MainWindowVisible() override { return visible; }
    bool MainWindowMinimized() override { return minimized; }
    void StartFirstPage() override { record(QStringLiteral("StartFirstPage")); }
    void BringToFront() override { record(QStringLiteral("BringToFront")); }
    void RunStartupStage1() override { record(QStringLiteral("RunStartupStage1")); }
    void RunStartupStage2() override { record(QStringLiteral("RunStartupStage2")); }
    void UpdateGlobalWindowsSystemMetrics() override { record(QStringLiteral("UpdateGlobalWindowsSystemMetrics")); }
    bool RunHandOverActions() override
    {
        record(QStringLiteral("RunHandOverActions"));
        // Read after record(), so a function attached to this call can still decide the answer of
        // the very same call.
        return handOverEndsTick;
    }
    void CloseHotTab() override { record(QStringLiteral("CloseHotTab")); }
    // Only the middle argument is kept: a count of 3 gives "Flash:3", whatever the other two are.
    void FlashTheTaskBarButton(int, int count, int) override { record(QStringLiteral("Flash:%1").arg(count)); }
    void ResetReminderAlarmToStart(int mode) override { record(QStringLiteral("ResetAlarm:%1").arg(mode)); }
    // The buttons stay the test's own; the list only points to them.
    QList<TFavIB *> favButtons;
    QList<TFavIB *> FavouriteButtons() override { return favButtons; }
    void GoDoFormMinSizeCheckAndFinalNCBorderHDCReleaseIfTrue() override { record(QStringLiteral("MinSizeCheck")); }
    void FeuxClickDisplaceUpclickThenMoveCursorBackToOrigPT() override { record(QStringLiteral("ActivationClick")); }
    void InvokeCorvalHomePageDlgForThisOwnerThisURL(QWidget *, const QString &url) override
    {
        record(QStringLiteral("HomePageDlg:") + url);
    }
    bool MultiLoadOverlayVisible() override { return overlay; }
    void SetWorkingSetSize() override { record(QStringLiteral("SetWorkingSetSize")); }
    void SampleEyedropperColorAtCursor() override { record(QStringLiteral("Eyedropper")); }
    void ReattachApplicationMessageHook() override { record(QStringLiteral("ReattachHook")); }
    QWidget *frmZoomer() override { return zoomer; }
    bool MagnifierLiveMovieMode() override { return liveMovie; }
    int TitleGradientRotation() override { return gradientRotation; }
    void SetTitleGradientRotation(int angle) override
    {
        // Stored before recording, so a function attached to "Rotation:90" already reads 90 from
        // the field, and the next step turns on from there.
        gradientRotation = angle;
        record(QStringLiteral("Rotation:%1").arg(angle));
    }
    bool TitleGradientReverse() override { return gradientReverse; }
    // Leaves no entry in calls, like SetRotationTrackBar(); tests check the field instead.
    void SetTitleGradientReverse(bool reverse) override { gradientReverse = reverse; }
    int RotationTrackBarPosition() override { return trackBar; }
    void SetRotationTrackBar(int position) override { trackBar = position; }
    void SetThreadPriorities(int code) override { record(QStringLiteral("Priorities:%1").arg(code)); }
    void DoAdPassOnSlot(int slot) override { record(QStringLiteral("AdPass:%1").arg(slot)); }
    bool PluginHoverLookup() override
    {
        record(QStringLiteral("PluginHover"));
        return pluginEndsTick;
    }
    void ShowHoveredTabThumbnail() override { record(QStringLiteral("TabThumb")); }
    bool LinkPreviewHover() override
    {
        record(QStringLiteral("LinkPreviewHover"));
        return linkPreviewStepRuns;
    }
    void LinkPreviewPoll() override { record(QStringLiteral("LinkPreviewPoll")); }
    void ControlAreaHover() override { record(QStringLiteral("ControlAreaHover")); }
    void AutoHidePopOutPanels() override { record(QStringLiteral("AutoHidePopOutPanels")); }
    void PortablePanelCheck() override { record(QStringLiteral("PortablePanelCheck")); }
    void VisualHistoryThumbs(bool due) override
    {
        // Calls that are not due leave no trace, so the count tells how often the thumbnails were
        // due, not how often the job was called.
        if (due)
            record(QStringLiteral("VisualHistoryDue"));
    }
    bool ClicklessScrollerStep() override { return clicklessMoved; }
    QWidget *frm3DNavigator() override { return navigator; }
    void ShowOrHide3DNavigatorForAppState(bool) override { record(QStringLiteral("ShowNavigator")); }
    void GoUpdateAnyPendingYellows(int) override { record(QStringLiteral("Yellows")); }
    void DisposeOfSlotLeftovers(int slot) override { record(QStringLiteral("Dispose:%1").arg(slot)); }
    int ActiveSlot() override { return activeSlot; }
    int ActiveBrowserReadyState() override { return readyState; }
    bool ActiveBrowserBusy() override { return readyState < 4; }
    bool DblClickBrowserHasDocument(bool) override { return dblClickDocument; }
    QString ElementUnderMouseTag() override { return elementTag; }
    QString NewCheck4TextSelectedIncFramesFunc() override { return selection; }
    void PopupDblClickMenu(TDblClickMenu menu, const QPoint &) override
    {
        // Any menu other than Dictionary is recorded as the picture menu, and the position is
        // dropped.
        record(menu == TDblClickMenu::Dictionary ? QStringLiteral("DictionaryMenu") : QStringLiteral("PictureMenu"));
    }
    bool Allow1PopupButtonArmed() override { return allow1Armed; }
    void ResetAllow1PopupButton() override
    {
        // Disarmed here as well as recorded, so later ticks find the button unarmed until a test
        // arms it again.
        allow1Armed = false;
        record(QStringLiteral("ResetAllow1"));
    }
    void AuditQuickGroupsAndRestoreZeroedGroupsIfAny() override { record(QStringLiteral("QGAudit")); }
    void RestoreWPView(int, int, int) override { record(QStringLiteral("RestoreWPView")); }
    bool hasMediaItem = false;
    bool offline = false;
    bool MediaPlayerExists() override { return true; }
    bool MediaPlayerHasCurrentItem() override { return hasMediaItem; }
    bool IsGlobalOffline() override { return offline; }
    QString MediaPlayerStatusText() override
    {
        // Recorded although it is a question, so a test can tell whether the status text was asked
        // for at all.
        record(QStringLiteral("MediaStatus"));
        return QStringLiteral("Playing");
    }
    void LoadFeedsFromINI() override { record(QStringLiteral("LoadFeeds")); }
    bool FeedManagerHasItems() override { return !feeds.isEmpty(); }
    void Check4AndPerformNewsUpdatesDue() override { record(QStringLiteral("NewsUpdate")); }
    void SendTheSweepwardenACopyDataMessage(int code) override
    {
        record(QStringLiteral("Sweepwarden:%1").arg(code));
        // The reply is set inside the call, so the flag is already true when the sender returns;
        // other codes are only recorded.
        if (code == 998 && helperAnswers)
            bSweepwardenWindowFound = true;
    }
    int StartCleanupHelper() override
    {
        record(QStringLiteral("StartCleanupHelper"));
        return 42;
    }
    bool FindBrowsePopWindow(bool &isVisible) override
    {
        // Filled in even when the window does not exist; the two fields are independent, and a
        // test can combine them freely.
        isVisible = popWindowVisible;
        return popWindowExists;
    }

    // The neutral answers of the jobs the tests do not watch.
    QWidget *MediaPlayerControl() override { return nullptr; }
    void SetMainWindowTag(int) override { }
    bool IsPowerToolsPageShowingFunc(const QString &, int) override { return false; }
    bool PowerToolsOpen() override { return false; }
    void PlayNotifySound(const QString &) override { }
    void DoNCBorderRedrawNow() override { }
    int ControlPanelMode() override { return 3; }
    void FavOnOffHover() override { }
    void FavButtonsAutoHide() override { }
    void BottomControlsAutoHide() override { }
    void GoFocusTheCurrentDocForEZScrollingIfAppropriate() override { }
    bool HaveActiveDocument() override { return false; }
    void ScrollActiveDocumentBy(int) override { }
    QString ActiveDocumentUserAgent(bool &ok) override
    {
        // The flag, not the returned text, tells the caller that there is no answer.
        ok = false;
        return {};
    }
    QString DblClickBrowserSelectedText(bool) override { return selection; }
    void SetSpellingItemVisible(bool) override { }
    void GoSizeQGControls() override { }
    void ShowUSearchComboAndWebSearchButtons() override { }
    void DoInitialVolumeTestAndResetIfZero() override { }
    void BuildPopMenuFromPlaylistCollection() override { }
    QString CurrentMediaName(bool &ok) override
    {
        ok = false;
        return {};
    }
    QStringList PlaylistCaptions() override { return {}; }
    void SelectPlaylistRow(int) override { }
    void DoWPDoubleClickActionForSelection() override { }
    int WPDocumentItemCount() override { return 0; }
    QString WPDocStatusText() override { return {}; }
    void AutosaveWPDocumentToNextBackup() override { }
    void SizeWPDocAndRulerPanels() override { }
    bool WPPageActive() override { return false; }
    bool QGPageActive() override { return false; }
    void OpenWPPageForPaste() override { }
    void btnPasteIntoWPClick() override { }
    void HideApplyHueButton() override { }
    void GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem() override { }
    void UpdateZoomerImageAtCursor() override { }
    void InitializeNewsFilterCombo() override { }
};

// The master timer's jobs are an interface the window implements in full: a job nobody
// implements does not build.
static_assert(std::is_abstract_v<TMasterTimerJobs>);

// A timer with its host, clock and jobs. By default the window is fully started and running;
// `starting()` puts it back to the state right after its creation and show.
struct TimerRig
{
    RecordingHost host;
    TBrowserControls controls;
    FakeTimerInput input;
    RecordingJobs jobs;
    // Declared last because it is handed the members above: they are built before it and destroyed
    // after it. Keep this order when adding members it uses.
    TMasterTimer timer { host, controls, jobs, &input };

    // The rig's host is the installed one, as the window's is (it leaves when it goes).
    TimerRig()
    {
        // Member initialisation comes first, so the timer's constructor has already run when the
        // host is installed.
        SetControlHost(&host);
        running();
    }

    void running()
    {
        // These settings are spread over the host's Run and Marks and the timer's own state.
        // Recorded calls, the clock and the jobs' answers are not touched, so calling this again
        // in mid-test keeps them.
        host.Run.bStartingUp = false;
        host.Run.bShuttingDown = host.Run.bDestroying = host.Run.bClosingAllTabs = false;
        host.Run.bMultiLoadComplete = host.Marks.bLeftButtonUp = host.Marks.bTitleBarActive = true;
        host.Marks.iPostStartupTicksLeft = kCountdownIdle;
        timer.state.bMainFormShown = true;
        timer.state.bStartupStage1Pending = false;
        timer.state.bSkipFirstVisibleTick = false;
    }

    // One tick 10 ms after the last.
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the handler runs, so the first tick happens at 5'000'010. A
            // test that adds 500 to ms beforehand makes the next tick come 510 ms after the last.
            input.ms += 10;
            timer.timerMASTERTimer();
        }
    }
    // Ticks until `done` holds (at most `limit`); answers the number of ticks taken, -1 if never.
    int ticksUntil(const std::function<bool()> &done, int limit = 1000)
    {
        for (int n = 1; n <= limit; ++n) {
            tick();
            // Asked only after a tick, so a condition that already holds gives 1, not 0. The
            // default limit covers 1000 ticks, 10 seconds of fake time.
            if (done())
                return n;
        }
        return -1;
    }
    // Answers 0 when the last tick recorded no steps, as back() on an empty list is undefined.
    int lastStep() const { return timer.lastTickSteps().empty() ? 0 : timer.lastTickSteps().back(); }
};
