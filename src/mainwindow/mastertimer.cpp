/*
 * Runs the main window's timed work from a single 10 ms timer. Each tick walks a table of numbered
 * steps in order, and a step that returns true ends the tick, so a step's place decides which
 * states hold it back. Many steps just call serveCountdowns, which counts the entries filed under
 * their number and runs the actions of those that fire. Countdowns are armed by writing a tick
 * count into `cd` or into counters shared through the host, with their arguments stored in `args`
 * or `state`; the work itself goes mostly to `jobs`. The constructor builds both tables, and
 * attachWindow has to follow once the window's controls exist.
 */
#include "mastertimer.h"

#include "foundation/basiccontrols.h"
#include "foundation/controlhost.h"
#include "foundation/handoverreceivers.h"
#include "foundation/helpercontrol.h"
#include "foundation/hintwindow.h"
#include "foundation/inputhelpers.h"
#include "foundation/tabpanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

#include <cstring>

namespace {

// Made on first use and kept until the program ends, so the reference a timer keeps to it does not
// dangle. Timers created without an input of their own share this one.
TMasterTimerInput &platformInput()
{
    static TMasterTimerInput input;
    return input;
}

// Sets a flag for the duration of a step and clears it however the step ends.
struct TFlagScope
{
    bool &flag;
    explicit TFlagScope(bool &f)
        : flag(f)
    {
        flag = true;
    }
    // Clears the flag instead of restoring its earlier value. A second scope on the same flag
    // inside the first would leave it false too early, which is why the bYellowsUpdateRunning
    // steps test the flag before they open one.
    ~TFlagScope() { flag = false; }
};

} // namespace

// Keeps references to the host, controls, jobs and a passed input, so these must outlive the
// timer. The timer is set up here but not started.
TMasterTimer::TMasterTimer(TControlHost &host, TBrowserControls &controls, TMasterTimerJobs &jobs,
                           TMasterTimerInput *in, QObject *parent)
    : QObject(parent)
    , host(host)
    , controls(controls)
    , jobs(jobs)
    , input(in ? *in : platformInput())
    , thx(*this)
    , notify(*this)
    , bracket(*this)
{
    // One tick is 10 ms, so a count of 100 is about one second. Ticks missed while the event loop
    // is busy are not made up, so countdowns stretch under load; steps that need real time compare
    // clock readings with msSince instead.
    timerMASTER.setInterval(10);
    timerMASTER.setTimerType(Qt::PreciseTimer);
    connect(&timerMASTER, &QTimer::timeout, this, &TMasterTimer::timerMASTERTimer);
    state.resetAtCreation(input.monotonicMs(), input.now());
    bracket.dwLastSweepwardenHeartbeatTick = input.monotonicMs();
    // Marks start-up as not over; the first start-up stage replaces it by 30 before it is counted.
    host.Marks.iPostStartupTicksLeft = 20000;
    // The entries point at the counters themselves, in `cd`, in the host and elsewhere, so code
    // that arms a countdown just writes the number and need not touch the table.
    buildCountdownTable();
    buildStepTable();
}

// The installed bracket is a member of this object, so it is taken out before the member goes;
// otherwise the global pointer would outlive it. A timer that was never attached leaves the
// installed bracket alone.
TMasterTimer::~TMasterTimer()
{
    timerMASTER.stop();
    thx.timerTHX.stop();
    if (m_bracketInstalled)
        InstallModalBracket(nullptr);
}

void TMasterTimer::attachWindow()
{
    // The notice panel is made once. A second call keeps the existing one, and without the status
    // panel as parent none is made.
    if (!notify.pnlNotify && controls.Panels.pnlStatus1)
        notify.createPanel(controls.Panels.pnlStatus1);
    InstallModalBracket(&bracket);
    m_bracketInstalled = true;
}

// There is room for one pending pass. Arming again before it fires replaces the slot and restarts
// the count, so the earlier slot gets no pass.
void TMasterTimer::ArmAdPass(int slot, int ticks)
{
    args.iAdPassSlot = slot;
    cd.iAdPassTicksLeft = ticks;
}

void TMasterTimer::ArmDblClickMenu(int slot, int ticks)
{
    args.iDblClickMenuSlot = slot;
    cd.iDblClickMenuTicksLeft = ticks;
}

// Writing the idle value stops the count without running its action. The slot is overwritten as
// well, so nothing of the cancelled click is left for later code to pick up.
void TMasterTimer::CancelDblClickMenu()
{
    cd.iDblClickMenuTicksLeft = kCountdownIdle;
    args.iDblClickMenuSlot = -99;
}

// The three values describe one view position and are read when the countdown fires, so a later
// call replaces all of them together.
void TMasterTimer::ArmWPViewRestore(int scrollPos, int itemNo, int itemOffs, int ticks)
{
    args.iWPViewRestoreScrollPos = scrollPos;
    args.iWPViewRestoreItemNo = itemNo;
    args.iWPViewRestoreItemOffs = itemOffs;
    cd.iWPViewRestoreTicksLeft = ticks;
}

// Both conditions are needed: after bStartingUp falls, the second start-up stage is still counting
// down. A count of exactly 0 is still start-up; a negative one means it is over.
bool TMasterTimer::startupOver() const
{
    return !host.Run.bStartingUp && host.Marks.iPostStartupTicksLeft < 0;
}

bool TMasterTimer::batchLoading() const
{
    return !host.Run.bMultiLoadComplete;
}

bool TMasterTimer::closingTabs() const
{
    return host.Run.bClosingAllTabs || state.bClosingMultipleTabs;
}

// Used as a gate, this makes a countdown wait: while the left button is down the count stands
// still, and it goes on from the same number after the release.
bool TMasterTimer::leftButtonUp()
{
    return !input.IsMouseButtonDown(1);
}

void TMasterTimer::ShowNotifyPanel(bool show, int code, int priority, const QString &text)
{
    notify.ShowNotifyPanel(show, code, priority, text);
}

TPanel *TMasterTimer::pnlNotify() const
{
    return notify.pnlNotify;
}

void TMasterTimer::StopAnimationInclResetCorvalLogoAndResetProgBarProc()
{
    bracket.StopAnimationInclResetCorvalLogoAndResetProgBarProc();
}

void TMasterTimer::ResetDrawingFlagsRedrawIfTrueParam(bool redraw)
{
    bracket.ResetDrawingFlagsRedrawIfTrueParam(redraw);
}

bool TMasterTimer::THXEnabled() const
{
    return thx.Enabled();
}

bool TMasterTimer::IsPowerToolsPageShowingFunc(const QString &page, int minHeight)
{
    return jobs.IsPowerToolsPageShowingFunc(page, minHeight);
}

bool TMasterTimer::MultiLoadOverlayVisible()
{
    return jobs.MultiLoadOverlayVisible();
}

bool TMasterTimer::IsGlobalOffline()
{
    return jobs.IsGlobalOffline();
}

void TMasterTimer::DoNCBorderRedrawNow()
{
    jobs.DoNCBorderRedrawNow();
}

void TMasterTimer::SendTheSweepwardenACopyDataMessage(int code)
{
    jobs.SendTheSweepwardenACopyDataMessage(code);
}

void TMasterTimer::GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem()
{
    jobs.GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem();
}

// Finds an entry by its full name, index included, such as "iSearchClickTicks[3]". Returns null
// for an unknown name; the pointer refers into the table and holds as long as the table is not
// changed.
const TMasterTimer::TCountdownEntry *TMasterTimer::countdown(const char *name) const
{
    for (const TCountdownEntry &e : m_countdowns)
        if (std::strcmp(e.name, name) == 0)
            return &e;
    return nullptr;
}

// --- The countdown table: every countdown and counter the tick serves, in the order the tick
// serves them, with its rule, the condition under which it is counted and its action.

void TMasterTimer::buildCountdownTable()
{
    using R = TCountdownRule;
    auto &t = m_countdowns;
    // The action comes before the gate, so a counter with a gate and no action passes {} first.
    // `part` splits a step whose entries are served at two different moments.
    auto add = [&t](int step, const char *name, int &value, R rule, std::function<bool()> action = {},
                    std::function<bool()> gate = {}, int part = 0) {
        t.emplace_back(step, part, name, value, rule, std::move(gate), std::move(action));
    };
    // Wraps an action after which the tick goes on with the next entry and the next step.
    auto does = [](std::function<void()> f) {
        return [f = std::move(f)] {
            f();
            return false;
        };
    };
    // Wraps an action that ends the tick. Entries after it and all later steps are skipped, and
    // their counts stand still for that tick.
    auto endsTick = [](std::function<void()> f) {
        return [f = std::move(f)] {
            f();
            return true;
        };
    };
    auto leftUp = [this] { return leftButtonUp(); };

    // The lambda reads `args` when it fires, not when the table is built, so it sees the values of
    // the latest arming.
    add(3, "iWPViewRestoreTicksLeft", cd.iWPViewRestoreTicksLeft, R::ZeroReaching, does([this] {
            jobs.RestoreWPView(args.iWPViewRestoreScrollPos, args.iWPViewRestoreItemNo, args.iWPViewRestoreItemOffs);
        }));
    // Entries without an action are just counted; other code reads the number to learn how long
    // ago something happened.
    add(4, "iPampQuietTicks", cd.iPampQuietTicks, R::CounterFloorIdle);
    add(4, "iAppCommandQuietTicks", cd.iAppCommandQuietTicks, R::CounterFloorIdle);
    // The gate keeps the size check from running while the left button is down, for example in the
    // middle of a drag.
    add(5, "iMinSizeCheckTicksLeft", cd.iMinSizeCheckTicksLeft, R::Firing,
        does([this] { jobs.GoDoFormMinSizeCheckAndFinalNCBorderHDCReleaseIfTrue(); }), leftUp);
    add(6, "iDisplayChangeTicksLeft", cd.iDisplayChangeTicksLeft, R::Firing,
        does([this] { state.bDisplayChanging = false; }));
    // If the pass throws, its busy flag could stay up and block later work. It is lowered here,
    // and the exception goes on to the guard around the action.
    add(7, "iAdPassTicksLeft", cd.iAdPassTicksLeft, R::Firing, does([this] {
            try {
                jobs.DoAdPassOnSlot(args.iAdPassSlot);
            } catch (...) {
                state.bAdFlashFrameLoopBusy = false;
                throw;
            }
        }));
    add(8, "iHoverReactionsOffTicks", cd.iHoverReactionsOffTicks, R::Firing,
        does([this] { state.bHoverReactionsOn = true; }));
    // Step 9 serves this while the navigator is visible, so the count also stands still while the
    // navigator is hidden.
    add(9, "i3DNavHoverTicks", cd.i3DNavHoverTicks, R::ExactZero, does([this] { NavigatorPadTransparency(true); }),
        leftUp);
    add(10, "iTabMoveClickTicksLeft", host.TabStrip.iTabMoveClickTicksLeft, R::CounterNegativeIdle);
    add(12, "iFirstShowTicksLeft", cd.iFirstShowTicksLeft, R::Firing, endsTick([this] { jobs.StartFirstPage(); }));
    add(13, "iBringToFrontTicksLeft", cd.iBringToFrontTicksLeft, R::Firing, does([this] { jobs.BringToFront(); }));
    add(14, "iApplyHueHideTicks", cd.iApplyHueHideTicks, R::Firing, does([this] { jobs.HideApplyHueButton(); }));
    add(14, "iHomePageDlgTicksLeft", cd.iHomePageDlgTicksLeft, R::Firing, does([this] {
            jobs.InvokeCorvalHomePageDlgForThisOwnerThisURL(state.pHomePageDlgOwner, state.sHomePageDlgURL);
        }));
    add(16, "iLayerClickTicks", cd.iLayerClickTicks, R::CounterFloorIdle);
    add(16, "iSysButtonClickTicks", cd.iSysButtonClickTicks, R::CounterFloorIdle);
    add(16, "iTitleLabelClickTicks", cd.iTitleLabelClickTicks, R::CounterFloorIdle);
    add(16, "iClickGuardTicks", cd.iClickGuardTicks, R::CounterFloorIdle);
    // While a modal dialog is up the count waits instead of being lost, and the navigator returns
    // after the dialog closes.
    add(21, "i3DNavShowTicksLeft", cd.i3DNavShowTicksLeft, R::Firing,
        does([this] { jobs.ShowOrHide3DNavigatorForAppState(true); }), [this] { return !host.Marks.bModalUIUp; });
    // The left button, start-up, a batch load and closing tabs each freeze this count without
    // resetting it.
    add(22, "i3DNavHideTicks", cd.i3DNavHideTicks, R::Firing,
        does([this] { jobs.ShowOrHide3DNavigatorForAppState(true); }),
        [this] { return leftButtonUp() && startupOver() && !batchLoading() && !closingTabs(); });
    // No wrapper here: PendingTitleBarClick decides by its own result whether the tick ends.
    add(23, "iTitleBarClickTicksLeft", cd.iTitleBarClickTicksLeft, R::Firing,
        [this] { return PendingTitleBarClick(); });
    add(24, "iTitleClickReleaseTicks", cd.iTitleClickReleaseTicks, R::CounterFloorIdle);
    add(24, "iPopClickActivateTicksLeft", cd.iPopClickActivateTicksLeft, R::CounterFloorIdle);
    add(24, "iMainClickActivateTicksLeft", cd.iMainClickActivateTicksLeft, R::CounterFloorIdle);
    add(24, "iFeuxClickTicks", iFeuxClickTicks, R::CounterFloorIdle);
    add(24, "iPopFeuxClickTicks", cd.iPopFeuxClickTicks, R::CounterFloorIdle);
    add(24, "iSecurityLevelClickTicks", cd.iSecurityLevelClickTicks, R::CounterFloorIdle);
    add(24, "iDownloadResumeTicks", cd.iDownloadResumeTicks, R::CounterFloorIdle);
    add(24, "iIndicatorClickTicksLeft", host.TabStrip.iIndicatorClickTicksLeft, R::CounterFloorIdle);
    add(26, "iKindlemastLaunchHoldTicks", iKindlemastLaunchHoldTicks, R::CounterNegativeIdle);
    add(27, "iNotifyPanelTicksLeft", cd.iNotifyPanelTicksLeft, R::Firing,
        does([this] { ShowNotifyPanel(false, 0, 9, QString()); }));
    add(29, "iBusyAnimTicks", cd.iBusyAnimTicks, R::Firing, [this] { return BusyAnimationFired(); });
    // Slots run from 1 to 32, so index 0 of the names is a filler. An entry keeps just the pointer
    // to its name, so the names must be static strings and cannot be built in a local buffer.
    for (int slot = 1; slot <= 32; ++slot) {
        static const char *const names[33] = {
            "",
            "iSlotDisposeTicksLeft[1]",
            "iSlotDisposeTicksLeft[2]",
            "iSlotDisposeTicksLeft[3]",
            "iSlotDisposeTicksLeft[4]",
            "iSlotDisposeTicksLeft[5]",
            "iSlotDisposeTicksLeft[6]",
            "iSlotDisposeTicksLeft[7]",
            "iSlotDisposeTicksLeft[8]",
            "iSlotDisposeTicksLeft[9]",
            "iSlotDisposeTicksLeft[10]",
            "iSlotDisposeTicksLeft[11]",
            "iSlotDisposeTicksLeft[12]",
            "iSlotDisposeTicksLeft[13]",
            "iSlotDisposeTicksLeft[14]",
            "iSlotDisposeTicksLeft[15]",
            "iSlotDisposeTicksLeft[16]",
            "iSlotDisposeTicksLeft[17]",
            "iSlotDisposeTicksLeft[18]",
            "iSlotDisposeTicksLeft[19]",
            "iSlotDisposeTicksLeft[20]",
            "iSlotDisposeTicksLeft[21]",
            "iSlotDisposeTicksLeft[22]",
            "iSlotDisposeTicksLeft[23]",
            "iSlotDisposeTicksLeft[24]",
            "iSlotDisposeTicksLeft[25]",
            "iSlotDisposeTicksLeft[26]",
            "iSlotDisposeTicksLeft[27]",
            "iSlotDisposeTicksLeft[28]",
            "iSlotDisposeTicksLeft[29]",
            "iSlotDisposeTicksLeft[30]",
            "iSlotDisposeTicksLeft[31]",
            "iSlotDisposeTicksLeft[32]",
        };
        // `slot` is captured by value, so each action keeps its own number after the loop has
        // moved on.
        add(30, names[slot], cd.iSlotDisposeTicksLeft[slot], R::Firing,
            does([this, slot] { jobs.DisposeOfSlotLeftovers(slot); }));
    }
    add(31, "iCloseRequestTicksLeft", cd.iCloseRequestTicksLeft, R::CounterOneOrLessIdle);
    add(31, "iMediaChangeQuietTicks", cd.iMediaChangeQuietTicks, R::CounterOneOrLessIdle);
    add(31, "iPopupClickGraceTicks", cd.iPopupClickGraceTicks, R::Firing,
        does([this] { state.bPopupClickGrace = false; }));
    add(31, "iPopUserClickTicksLeft", cd.iPopUserClickTicksLeft, R::Firing, does([this] {
            state.bPopUserClicked = false;
            state.bPopClickAllowsNewWindow = false;
        }));
    // The button is tested after the count has fired: if it is still down, the double-click action
    // is dropped, not delayed. The menu countdown below has the test as its gate and waits for the
    // release.
    add(31, "iWPDblClickTicksLeft", cd.iWPDblClickTicksLeft, R::Firing, endsTick([this] {
            if (leftButtonUp())
                jobs.DoWPDoubleClickActionForSelection();
        }));
    add(
        31, "iDblClickMenuTicksLeft", cd.iDblClickMenuTicksLeft, R::Firing, [this] { return DoubleClickMenu(); },
        leftUp);
    for (int i = 1; i <= 9; ++i) {
        static const char *const names[10] = {
            "",
            "iSearchClickTicks[1]",
            "iSearchClickTicks[2]",
            "iSearchClickTicks[3]",
            "iSearchClickTicks[4]",
            "iSearchClickTicks[5]",
            "iSearchClickTicks[6]",
            "iSearchClickTicks[7]",
            "iSearchClickTicks[8]",
            "iSearchClickTicks[9]",
        };
        add(32, names[i], cd.iSearchClickTicks[i], R::CounterNegativeIdle);
    }
    add(32, "iTabCloseClickTicksLeft", host.TabStrip.iTabCloseClickTicksLeft, R::CounterNegativeIdle);
    add(32, "iFavOnOffClickTicks", cd.iFavOnOffClickTicks, R::CounterFloorIdle);
    add(32, "iUserNavTicksLeft", cd.iUserNavTicksLeft, R::CounterOneOrLessIdle);
    add(32, "iLockedPicsTicksLeft", cd.iLockedPicsTicksLeft, R::Firing, does([this] { LockedPicturesCheck(); }));
    // The three flags describe one recent user action and expire together, so a page cannot use an
    // old click or Enter long afterwards.
    add(32, "iUserClickTicksLeft", cd.iUserClickTicksLeft, R::Firing, does([this] {
            state.bUserClicked = false;
            state.bUserClickForNewTab = false;
            state.bUserPressedEnter = false;
        }));
    add(32, "iNewWindowTicks", cd.iNewWindowTicks, R::CounterOneOrLessIdle);
    // The pending flag goes down before the focus call, so a request raised during that call is
    // not wiped out.
    add(32, "iFocusDocTicksLeft", cd.iFocusDocTicksLeft, R::Firing, does([this] {
            state.bFocusDocPending = false;
            jobs.GoFocusTheCurrentDocForEZScrollingIfAppropriate();
        }));
    add(32, "iHideHintTicks", host.Marks.iHideHintTicks, R::Firing, does([] { HideHintIfVisible(); }));
    // The panel may have been closed by other means since the count was armed, so it is hidden
    // only if it still shows.
    add(32, "iHistSelectHideTicks", cd.iHistSelectHideTicks, R::Firing, does([this] {
            if (ControlVisible(host.Widgets.pnlHistSelect))
                host.Widgets.pnlHistSelect->hide();
        }));
    add(32, "iPageLoadQuietTicks", cd.iPageLoadQuietTicks, R::CounterFloorIdle);
    add(32, "iTrashCloseTabTicksLeft", cd.iTrashCloseTabTicksLeft, R::Firing, does([this] { TrashCloseTab(); }));
    add(32, "iDeactivatedTicksLeft", cd.iDeactivatedTicksLeft, R::CounterOneOrLessIdle);
    add(36, "iQuickGroupAuditTicksLeft", cd.iQuickGroupAuditTicksLeft, R::Firing,
        does([this] { QuickGroupAudit(true); }));
    add(40, "iAddressFocusTicksLeft", cd.iAddressFocusTicksLeft, R::Firing, does([this] { AddressBarFocus(); }));
    add(40, "iTabThumbTicksLeft", host.TabStrip.iTabThumbTicksLeft, R::Firing, does([this] { jobs.ShowHoveredTabThumbnail(); }));
    // The menu is built ahead of use, and skipped when it has already been built by the time the
    // count fires.
    add(40, "iPlaylistMenuTicksLeft", cd.iPlaylistMenuTicksLeft, R::Firing, does([this] {
            if (!state.bPlaylistMenuBuilt)
                jobs.BuildPopMenuFromPlaylistCollection();
        }));
    // Ends the tick on which the second start-up stage runs; the steps of the running window begin
    // on a later tick.
    add(44, "iPostStartupTicksLeft", host.Marks.iPostStartupTicksLeft, R::Firing,
        endsTick([this] { jobs.RunStartupStage2(); }));
    add(47, "iHotTabCloseTicksLeft", cd.iHotTabCloseTicksLeft, R::Firing, endsTick([this] { jobs.CloseHotTab(); }));
    // The panel is looked up when the count fires and may be null by then, in which case there is
    // nothing to reset.
    add(47, "iTabFlagResetTicks", cd.iTabFlagResetTicks, R::Firing, does([this] {
            if (state.pTabFlagPanel)
                state.pTabFlagPanel->Tab().bRediZevu = false;
        }));
    add(47, "iFormTagResetTicks", cd.iFormTagResetTicks, R::Firing, does([this] { jobs.SetMainWindowTag(0); }));
    add(47, "iPlaylistSelectTicksLeft", cd.iPlaylistSelectTicksLeft, R::Firing, [this] { return PlaylistSelection(); });
    // Counts only while bThumbButtonsHoverCounting is set; when the flag is down the value stays
    // where it is.
    add(48, "iThumbButtonsHoverTicks", cd.iThumbButtonsHoverTicks, R::CounterFloorZero, {},
        [this] { return state.bThumbButtonsHoverCounting; });
    add(48, "iThumbButtonsQuietTicks", cd.iThumbButtonsQuietTicks, R::CounterFloorZero);
    // Shared by the two part 1 entries. A tab switch, a batch load or closing tabs puts off the
    // autosave and the notifier until things are quiet again.
    auto wpQuiet = [this] { return !state.bTabSwitchInProgress && !batchLoading() && !closingTabs(); };
    add(48, "iWPAutosaveTicksLeft", cd.iWPAutosaveTicksLeft, R::Firing, does([this] { WPAutosave(); }), wpQuiet, 1);
    add(48, "iWPNotifierTicksLeft", cd.iWPNotifierTicksLeft, R::Firing, does([this] {
            if (controls.PendingPages.lblWPNotifier)
                controls.PendingPages.lblWPNotifier->hide();
        }),
        wpQuiet, 1);
    add(50, "iBottomControlsHideTicks", host.Marks.iBottomControlsHideTicks, R::Firing,
        does([this] { jobs.BottomControlsAutoHide(); }));
    // The word-processor page has to be open before the paste click, which needs it as its target,
    // so the order of the two calls matters.
    add(50, "iPasteIntoWPTicksLeft", cd.iPasteIntoWPTicksLeft, R::Firing, endsTick([this] {
            jobs.OpenWPPageForPaste();
            jobs.btnPasteIntoWPClick();
        }));
    // The poll stands still on the ticks the hover step is skipped (pointer off the page, ...).
    add(51, "iLinkPreviewPollTicks", cd.iLinkPreviewPollTicks, R::Poll, does([this] { jobs.LinkPreviewPoll(); }),
        [this] { return m_linkPreviewStepRan; });
    // The capture check box comes back only if this panel was really showing; otherwise its
    // visibility is left as it is.
    add(52, "iSuppressNavTicksLeft", cd.iSuppressNavTicksLeft, R::Firing, does([this] {
            if (ControlVisible(controls.PendingPages.pnlSuppressNav)) {
                controls.PendingPages.pnlSuppressNav->hide();
                if (controls.PrefPages.cbClick2CapturePic)
                    controls.PrefPages.cbClick2CapturePic->show();
            }
        }));
    add(52, "iImageToWPTicksLeft", cd.iImageToWPTicksLeft, R::CounterOneOrLessIdle);
    add(52, "iSplitterMovedTicks", cd.iSplitterMovedTicks, R::CounterOneOrLessIdle);
    add(52, "iDragTicksLeft", host.TabStrip.iDragTicksLeft, R::Firing, does([this] { state.bDragStarted = false; }));
    add(54, "iFavOnOffHoverTicks", cd.iFavOnOffHoverTicks, R::Firing, does([this] { jobs.FavOnOffHover(); }));
    add(54, "iFavButtonsHoverTicks[0]", host.FavButtons.iFavButtonsHoverTicks[0], R::Firing,
        does([this] { jobs.FavButtonsAutoHide(); }));
    add(54, "iFavButtonsHoverTicks[1]", host.FavButtons.iFavButtonsHoverTicks[1], R::CounterNegativeIdle);
    add(57, "iIconSelectTicksLeft", host.FavButtons.iIconSelectTicksLeft, R::CounterNegativeIdle);
    add(57, "iSearchSelectTicksLeft", cd.iSearchSelectTicksLeft, R::CounterNegativeIdle);
    add(59, "iLayerHintTicks", cd.iLayerHintTicks, R::CounterFloorZero);
    add(59, "iSearchColorTicksLeft", cd.iSearchColorTicksLeft, R::Firing, does([this] { SearchBoxModeNotice(); }));
}

// Returns true only when a fired action asks to end the tick. A closed gate is tested before
// counting, so it leaves the number untouched instead of letting it run out unseen.
bool TMasterTimer::serve(const TCountdownEntry &e)
{
    if (e.gate && !e.gate())
        return false;
    if (!StepCountdown(*e.m_value, e.rule) || !e.action)
        return false;
    // The countdown is idle already: a failing action is not retried, a tick inside it skips it.
    return GuardedTimerStep(e.action);
}

// Serves the entries of one step in table order and stops at the first that ends the tick. When
// iWPDblClickTicksLeft fires in step 31, for instance, iDblClickMenuTicksLeft further down is not
// counted on that tick. An entry whose step and part no step method asks for would not be counted
// at all.
bool TMasterTimer::serveCountdowns(int step, int part)
{
    for (const TCountdownEntry &e : m_countdowns) {
        if (e.step == step && e.part == part && serve(e))
            return true;
    }
    return false;
}

// --- The step table.

void TMasterTimer::buildStepTable()
{
    // The order of the rows sets the order of the steps; the number is just a label for the tick
    // record. It should still agree with the number the method passes to serveCountdowns and the
    // one given to add().
    m_steps = {
        { 1, "destroying", &TMasterTimer::step01Destroying },
        { 2, "working set after a minimize", &TMasterTimer::step02WorkingSet },
        { 3, "word-processor view restore", &TMasterTimer::step03WPViewRestore },
        { 4, "quiet counters", &TMasterTimer::step04Counters },
        { 5, "minimum-size check", &TMasterTimer::step05MinSizeCheck },
        { 6, "display change", &TMasterTimer::step06DisplayChange },
        { 7, "ad pass after navigation", &TMasterTimer::step07AdPass },
        { 8, "hover reactions", &TMasterTimer::step08HoverReactions },
        { 9, "navigator pad transparency", &TMasterTimer::step09NavigatorAlpha },
        { 10, "tab-move click counter", &TMasterTimer::step10TabMoveClick },
        { 11, "first visible tick", &TMasterTimer::step11FirstVisibleTick },
        { 12, "first show", &TMasterTimer::step12FirstShow },
        { 13, "bring to front", &TMasterTimer::step13BringToFront },
        { 14, "hue button and home-page dialog", &TMasterTimer::step14HueAndHomePage },
        { 15, "screen magnifier", &TMasterTimer::step15Magnifier },
        { 16, "click counters", &TMasterTimer::step16Counters },
        { 17, "eyedropper", &TMasterTimer::step17Eyedropper },
        { 18, "one-time popup permission", &TMasterTimer::step18Allow1PopupExpiry },
        { 19, "system metrics", &TMasterTimer::step19Metrics },
        { 20, "dialog over the window", &TMasterTimer::step20DialogOverMain },
        { 21, "navigator re-show", &TMasterTimer::step21NavigatorShow },
        { 22, "navigator hide", &TMasterTimer::step22NavigatorHide },
        { 23, "pending title-bar click", &TMasterTimer::step23TitleBarClick },
        { 24, "click and activation counters", &TMasterTimer::step24Counters },
        { 25, "engine version", &TMasterTimer::step25EngineVersion },
        { 26, "thumbnail-helper hold", &TMasterTimer::step26HelperHold },
        { 27, "notification panel", &TMasterTimer::step27NotifyPanel },
        { 28, "start-up stage or tab closing", &TMasterTimer::step28StartupOrClosing },
        { 29, "busy animation", &TMasterTimer::step29BusyAnimation },
        { 30, "slot disposal", &TMasterTimer::step30SlotDisposal },
        { 31, "click countdowns", &TMasterTimer::step31ClickCountdowns },
        { 32, "page countdowns", &TMasterTimer::step32PageCountdowns },
        { 33, "helper presence probe", &TMasterTimer::step33HelperProbe },
        { 34, "shutting down or resizing", &TMasterTimer::step34ShuttingDown },
        { 35, "title-bar gradient", &TMasterTimer::step35TitleGradient },
        { 36, "QuickGroup audit", &TMasterTimer::step36QuickGroupAudit },
        { 37, "message hook re-attachment", &TMasterTimer::step37HookReattach },
        { 38, "button held", &TMasterTimer::step38ButtonsHeld },
        { 39, "re-entered step", &TMasterTimer::step39StepBusy },
        { 40, "address focus, tab thumbnail, playlist menu", &TMasterTimer::step40FocusThumbPlaylist },
        { 41, "plug-in hover", &TMasterTimer::step41PluginHover },
        { 42, "window shown", &TMasterTimer::step42MainFormShown },
        { 43, "first start-up stage", &TMasterTimer::step43StartupStage1 },
        { 44, "second start-up stage", &TMasterTimer::step44StartupStage2 },
        { 45, "running window, volume test, busy reset", &TMasterTimer::step45VolumeAndBusyReset },
        { 46, "hand-over actions", &TMasterTimer::step46HandOver },
        { 47, "pending tab close and flags", &TMasterTimer::step47PendingTabClose },
        { 48, "alarm, clocks, newsfeeds, autosave", &TMasterTimer::step48AlarmNewsWP },
        { 49, "minimized or batch loading", &TMasterTimer::step49MinimizedOrBatch },
        { 50, "bottom controls and paste", &TMasterTimer::step50BottomControlsPaste },
        { 51, "link preview", &TMasterTimer::step51LinkPreview },
        { 52, "capture and drag", &TMasterTimer::step52CaptureDrag },
        { 53, "control hover and panel auto-hide", &TMasterTimer::step53HoverSlots },
        { 54, "favourite-button hover", &TMasterTimer::step54FavHover },
        { 55, "visual history", &TMasterTimer::step55VisualHistory },
        { 56, "title bar inactive", &TMasterTimer::step56TitleBarInactive },
        { 57, "portable panel", &TMasterTimer::step57PortablePanel },
        { 58, "clickless scroller", &TMasterTimer::step58ClicklessScroller },
        { 59, "status clocks and counters", &TMasterTimer::step59Finish },
    };
}

// The timer's slot: runs the steps until one returns true. Each step has its own guard, so trouble
// in one is dealt with there and not in the whole loop.
void TMasterTimer::timerMASTERTimer()
{
    // Lives until the slot returns, so it spans all the steps of this tick.
    const TMasterTimerInput::TTickScope readings(input);
    std::vector<int> entered;
    entered.reserve(m_steps.size());
    for (const TTickStep &step : m_steps) {
        // Noted before the step runs, so the record includes the step that ended the tick: a tick
        // stopped by step 12 reads 1 to 12.
        entered.push_back(step.number);
        if (GuardedTimerStep([this, &step] { return (this->*step.run)(); }))
            break;
    }
    // The list is built locally and moved in at the end. A step that runs an event loop can let
    // another tick in, and the two would otherwise mix their entries in one vector.
    m_lastTickSteps = std::move(entered);
}

bool TMasterTimer::navigatorVisible()
{
    return ControlVisible(jobs.frm3DNavigator());
}

void TMasterTimer::hideNavigatorIfVisible()
{
    if (navigatorVisible())
        jobs.frm3DNavigator()->hide();
}

// --- Section A: every tick.

bool TMasterTimer::step01Destroying()
{
    // First in the table so that nothing is counted or run once the window is being destroyed.
    return host.Run.bDestroying;
}

bool TMasterTimer::step02WorkingSet()
{
    // Once per minimize: 5 s after the last one.
    if (msSince(state.dwMinimizeTick) > 5000 && state.bWorkingSetResizePending) {
        // Lowered before the call, so the work is done once even if another tick comes in during
        // it.
        state.bWorkingSetResizePending = false;
        jobs.SetWorkingSetSize();
    }
    return false;
}

bool TMasterTimer::step03WPViewRestore()
{
    return serveCountdowns(3);
}

bool TMasterTimer::step04Counters()
{
    return serveCountdowns(4);
}

bool TMasterTimer::step05MinSizeCheck()
{
    return serveCountdowns(5);
}

bool TMasterTimer::step06DisplayChange()
{
    return serveCountdowns(6);
}

bool TMasterTimer::step07AdPass()
{
    return serveCountdowns(7);
}

bool TMasterTimer::step08HoverReactions()
{
    return serveCountdowns(8);
}

bool TMasterTimer::step09NavigatorAlpha()
{
    // With the navigator hidden, the hover count is not served either and keeps its value.
    if (!navigatorVisible())
        return false;
    // The result can be ignored, since the action filed under step 9 does not end the tick. The
    // plain transparency update then follows on each tick with the navigator visible.
    serveCountdowns(9);
    NavigatorPadTransparency(false);
    return false;
}

bool TMasterTimer::step10TabMoveClick()
{
    return serveCountdowns(10);
}

bool TMasterTimer::step11FirstVisibleTick()
{
    // The first tick that finds the window visible is given up once, which leaves the event loop
    // time before the later steps start. While the window is hidden the flag stays up and the tick
    // goes on.
    if (state.bSkipFirstVisibleTick && jobs.MainWindowVisible()) {
        state.bSkipFirstVisibleTick = false;
        return true;
    }
    return false;
}

bool TMasterTimer::step12FirstShow()
{
    // While counting the tick ends here; when it fires the first page starts and the tick ends;
    // only once it is idle does the tick go on.
    const int before = cd.iFirstShowTicksLeft;
    if (serveCountdowns(12))
        return true;
    // `before` was read ahead of serving, which changes the counter, so a tick that began with a
    // running count is still recognised here.
    return before > 0;
}

// --- Section B: after the first page was started.

bool TMasterTimer::step13BringToFront()
{
    // The action itself does not end the tick, but the saved value does: steps from 14 on wait
    // during the whole count, including the tick that brings the window to the front.
    const int before = cd.iBringToFrontTicksLeft;
    serveCountdowns(13);
    return before > 0;
}

bool TMasterTimer::step14HueAndHomePage()
{
    return serveCountdowns(14);
}

bool TMasterTimer::step15Magnifier()
{
    return MagnifierSlot();
}

bool TMasterTimer::step16Counters()
{
    return serveCountdowns(16);
}

bool TMasterTimer::step17Eyedropper()
{
    // While the eyedropper is active the tick ends here, so the countdowns of step 18 and later
    // stand still until it is put away.
    if (!state.bEyedropperActive)
        return false;
    jobs.SampleEyedropperColorAtCursor();
    return true;
}

bool TMasterTimer::step18Allow1PopupExpiry()
{
    Allow1PopupExpiry();
    return false;
}

bool TMasterTimer::step19Metrics()
{
    // The time is noted before the call, so a tick that comes in during the update does not start
    // a second one. The limit is real time, about 3 s, and not a tick count.
    if (msSince(state.dwMetricsTick) > 3000) {
        state.dwMetricsTick = input.monotonicMs();
        jobs.UpdateGlobalWindowsSystemMetrics();
    }
    return false;
}

bool TMasterTimer::step20DialogOverMain()
{
    if (state.bDialogOverMain)
        hideNavigatorIfVisible();
    return false;
}

bool TMasterTimer::step21NavigatorShow()
{
    return serveCountdowns(21);
}

bool TMasterTimer::step22NavigatorHide()
{
    return serveCountdowns(22);
}

bool TMasterTimer::step23TitleBarClick()
{
    return serveCountdowns(23);
}

bool TMasterTimer::step24Counters()
{
    return serveCountdowns(24);
}

bool TMasterTimer::step25EngineVersion()
{
    // 0 means not known yet. The question is asked again on later ticks until a document answers
    // with its user agent; after a non-zero result the step does nothing.
    if (state.iIEVersion != 0 || !jobs.HaveActiveDocument())
        return false;
    bool ok = false;
    const QString agent = jobs.ActiveDocumentUserAgent(ok);
    if (ok)
        state.iIEVersion = EngineVersionClass(agent);
    return false;
}

bool TMasterTimer::step26HelperHold()
{
    return serveCountdowns(26);
}

bool TMasterTimer::step27NotifyPanel()
{
    return serveCountdowns(27);
}

bool TMasterTimer::step28StartupOrClosing()
{
    // Holds back everything from the busy animation on while a start-up stage is at work or tabs
    // are closing, so slot disposal does not run in the middle of either.
    return state.bStartupStage1Running || state.bPostStartupLoading || closingTabs();
}

// --- Section C: work that may run while start-up goes on.

bool TMasterTimer::step29BusyAnimation()
{
    // Asks for the exact idle value, not just a negative one, so the animation stays out of the
    // way until the start-up count has been settled.
    if (host.Run.bShuttingDown || host.Run.bStartingUp || host.Marks.iPostStartupTicksLeft != kCountdownIdle || batchLoading())
        return false;
    BusyAnimationCheck();
    return serveCountdowns(29);
}

bool TMasterTimer::step30SlotDisposal()
{
    return serveCountdowns(30);
}

bool TMasterTimer::step31ClickCountdowns()
{
    return serveCountdowns(31);
}

bool TMasterTimer::step32PageCountdowns()
{
    // The result is kept until the flags below are handled, so ending the tick could not skip
    // them.
    const bool end = serveCountdowns(32);
    // A count from -4 up still leaves the flags alone; from -5 down it is idle, and a flag set
    // without arming the count is cleared on the next tick that gets here.
    if (cd.iUserClickTicksLeft < -4) {
        // While idle no user click counts.
        state.bUserClicked = false;
        state.bUserPressedEnter = false;
    }
    return end;
}

bool TMasterTimer::step33HelperProbe()
{
    return HelperProbe();
}

bool TMasterTimer::step34ShuttingDown()
{
    // From here on the tick works on the visible window and its panels, so it stops while these
    // are being shut down or resized.
    return host.Run.bShuttingDown || host.Run.bCloseOrRelaunchBtnDown || state.bResizingMasterPanels;
}

bool TMasterTimer::step35TitleGradient()
{
    TitleGradientAnimation();
    return false;
}

bool TMasterTimer::step36QuickGroupAudit()
{
    // An idle count gives the plain audit on each tick that gets here; an armed one suspends that
    // and ends in a single audit with true.
    if (cd.iQuickGroupAuditTicksLeft < -4)
        QuickGroupAudit(false);
    else
        serveCountdowns(36);
    return false;
}

bool TMasterTimer::step37HookReattach()
{
    HookReattach();
    return false;
}

bool TMasterTimer::step38ButtonsHeld()
{
    // Later steps react to hovering and may move or hide panels, so they wait while a button is
    // held. During start-up the test is off, so a held button cannot delay the start-up stages.
    return startupOver() && (host.Marks.bScrollDownHeld || host.Marks.bScrollUpHeld || !host.Marks.bLeftButtonUp);
}

bool TMasterTimer::step39StepBusy()
{
    // Steps 41, 46, 51 and 53 raise this flag while they work. If one of them lets the event loop
    // run, the inner tick still serves the earlier countdowns but stops here instead of entering
    // the same work again.
    return state.bTimerStepBusy && host.Marks.bTitleBarActive;
}

bool TMasterTimer::step40FocusThumbPlaylist()
{
    return serveCountdowns(40);
}

bool TMasterTimer::step41PluginHover()
{
    if (!startupOver())
        return false;
    // Stays up until the lookup has returned, so step 39 can stop an inner tick.
    TFlagScope busy(state.bTimerStepBusy);
    return jobs.PluginHoverLookup();
}

bool TMasterTimer::step42MainFormShown()
{
    return !state.bMainFormShown;
}

bool TMasterTimer::step43StartupStage1()
{
    if (!state.bStartupStage1Pending)
        return false;
    // Cleared before it runs: a tick inside the stage cannot start it again.
    state.bStartupStage1Pending = false;
    jobs.RunStartupStage1();
    return true;
}

bool TMasterTimer::step44StartupStage2()
{
    // Set to 30 by the first stage, the count keeps the running-window steps back for about 0.3 s.
    // The value is saved because serving changes it.
    const int before = host.Marks.iPostStartupTicksLeft;
    if (serveCountdowns(44))
        return true;
    // Nothing was counting, so the second stage is behind us and the tick may go on to the running
    // window.
    if (before <= 0)
        return false;
    // A page handed over by another start while the second stage counts down opens now, not
    // after the stage (a third of a second and more later): the person who handed it over waits
    // for it, and its new tab needs nothing the stage sets up, as a tab the person opens by hand
    // in that time does not. A document waits for the stage (the word processor's spelling
    // paths are set there).
    if (!host.Run.bStartingUp && iPendingLaunchAction == kLaunchActionNewTab && jobs.MainWindowVisible())
        step46HandOver();
    // The tick ends while the stage is still counting, whatever an early hand-over returned.
    return true;
}

// --- Section D: the running window.

bool TMasterTimer::step45VolumeAndBusyReset()
{
    // Step 44 lets the tick through only at 0 or less, so this cannot cut off a running count. It
    // settles the value on the idle one that step 29 compares with.
    host.Marks.iPostStartupTicksLeft = kCountdownIdle;
    if (host.Run.bStartingUp || !jobs.MainWindowVisible())
        return true;
    // Guarded apart from the rest, so a failing volume test does not keep the busy animation from
    // being reset.
    GuardedTimerStep([this] {
        VolumeTest();
        return false;
    });
    BusyAnimationReset();
    return false;
}

bool TMasterTimer::step46HandOver()
{
    // Opening what was handed over can let further ticks in; the flag keeps them from starting the
    // same hand-over again.
    TFlagScope busy(state.bTimerStepBusy);
    return jobs.RunHandOverActions();
}

bool TMasterTimer::step47PendingTabClose()
{
    // The hold is handled ahead of the table, so its effect on the close count already applies to
    // this tick.
    StepHold(cd.iHotTabCloseHoldTicks, cd.iHotTabCloseTicksLeft);
    return serveCountdowns(47);
}

bool TMasterTimer::step48AlarmNewsWP()
{
    // The alarm has a guard of its own, so a failure there does not stop the counters, newsfeeds
    // and autosave below.
    GuardedTimerStep([this] {
        ReminderAlarm();
        return false;
    });
    // The part 0 entries have no action and cannot end the tick, so the result is not needed.
    serveCountdowns(48, 0);
    // When the newsfeed work ends the tick, the autosave and notifier counts of part 1 stand still
    // for that tick.
    if (GuardedTimerStep([this] { return NewsfeedSchedule(); }))
        return true;
    return serveCountdowns(48, 1);
}

bool TMasterTimer::step49MinimizedOrBatch()
{
    // A minimized window, a visible batch overlay or a positive page count each end the tick here,
    // so the hover and panel steps do not run.
    const bool minimized = jobs.MainWindowMinimized();
    if (!minimized && !jobs.MultiLoadOverlayVisible() && state.iMultiPageCount <= 0)
        return false;
    hideNavigatorIfVisible();
    // The pending update still runs during a batch load, but not in a minimized window. The flag
    // keeps an inner tick from starting it twice.
    if (!minimized && !state.bYellowsUpdateRunning) {
        TFlagScope running(state.bYellowsUpdateRunning);
        jobs.GoUpdateAnyPendingYellows(3);
    }
    return true;
}

bool TMasterTimer::step50BottomControlsPaste()
{
    if (serveCountdowns(50))
        return true;
    // The same update as in step 49. That step ends the tick whenever it gets as far as its own
    // call, so one tick does not make both.
    if (!state.bYellowsUpdateRunning) {
        TFlagScope running(state.bYellowsUpdateRunning);
        jobs.GoUpdateAnyPendingYellows(3);
    }
    return false;
}

bool TMasterTimer::step51LinkPreview()
{
    {
        // The inner braces lower the busy flag before the poll is served. The hover result must be
        // stored first, because the gate of iLinkPreviewPollTicks reads it; the other way round
        // the gate would go by the previous tick.
        TFlagScope busy(state.bTimerStepBusy);
        m_linkPreviewStepRan = jobs.LinkPreviewHover();
    }
    return serveCountdowns(51);
}

bool TMasterTimer::step52CaptureDrag()
{
    return serveCountdowns(52);
}

bool TMasterTimer::step53HoverSlots()
{
    TFlagScope busy(state.bTimerStepBusy);
    // Two separate limits on real time. As the test is "more than 350", ticks exactly 10 ms apart
    // run the hover work every 360 ms and the auto-hide every 460 ms. Each time is noted before
    // its call, so a slow call does not bring the next one on at once.
    if (msSince(state.dwControlsHoverTick) > 350) {
        state.dwControlsHoverTick = input.monotonicMs();
        jobs.ControlAreaHover();
    }
    if (msSince(state.dwLastPanelAutoHideTick) > 450) {
        state.dwLastPanelAutoHideTick = input.monotonicMs();
        jobs.AutoHidePopOutPanels();
    }
    return false;
}

bool TMasterTimer::step54FavHover()
{
    return serveCountdowns(54);
}

bool TMasterTimer::step55VisualHistory()
{
    // Called on each tick that gets here; the argument says whether more than 100 ms have passed.
    // The time stamp is read here but not written.
    if (host.TabStrip.bGenerateThumbs && !closingTabs())
        jobs.VisualHistoryThumbs(msSince(state.dwVisHistThumbTick) > 100);
    return false;
}

bool TMasterTimer::step56TitleBarInactive()
{
    // The clocks, counters and scroller after this step run only while the title bar is active and
    // no tab switch or batch load is going on.
    return !host.Marks.bTitleBarActive || state.bTabSwitchInProgress || batchLoading();
}

bool TMasterTimer::step57PortablePanel()
{
    // The panel check runs at most about once a second, while the countdowns of this step are
    // served on each tick that gets here.
    if (msSince(state.dwLastPortableCheckTick) > 1000) {
        state.dwLastPortableCheckTick = input.monotonicMs();
        jobs.PortablePanelCheck();
    }
    return serveCountdowns(57);
}

bool TMasterTimer::step58ClicklessScroller()
{
    return jobs.ClicklessScrollerStep();
}

bool TMasterTimer::step59Finish()
{
    serveCountdowns(59);
    // While the count rests at 0 the flag is cleared again on each tick, so it can stay up only as
    // long as a count is running.
    if (cd.iLayerHintTicks == 0)
        state.bLayerHintShown = false;
    // Catches standard exceptions for one job at a time, so a failing button fade does not cost
    // the clock, the relayout or the media status their turn. Anything not derived from
    // std::exception goes on to the guard around the step.
    const auto job = [](auto &&f) {
        try {
            f();
        } catch (const std::exception &) { }
    };
    job([this] { FavouriteButtonFade(); });
    job([this] { StatusBarClock(); });
    job([this] { PeriodicRelayout(); });
    job([this] { MediaStatusAndAdsCounter(); });
    // This is the last row of the table, so the value just marks the end of a full tick.
    return true;
}
