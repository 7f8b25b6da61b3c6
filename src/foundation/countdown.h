#pragma once

#include <QtGlobal>

#include <array>

// Countdowns of the master timer.
//
// A countdown is a signed number of 10 ms master-timer ticks; -9 means idle. Any handler that
// wants something done a little later stores a number of ticks in the countdown of that action
// (0 for the next tick, -9 to cancel); the master timer applies the countdown's rule on every
// tick and runs the action when the rule says so. Counters have no action: other handlers only
// test whether they are still positive.

inline constexpr int kCountdownIdle = -9;

enum class TCountdownRule {
    // Above 0: decrease. From -4 to 0: set -9, then the action runs. Below -4: set -9.
    // Storing N > 0 runs the action on the (N + 1)-th tick, storing 0 on the next tick.
    Firing,
    // Decrease on every tick; when the result is exactly 0, set -9 and run the action
    // (storing N runs it on the N-th tick).
    ZeroReaching,
    // Like Firing, but only the value 0 runs the action; -1 to -4 go idle without it.
    ExactZero,
    // A value of 0 or more is decreased; the tick on which it passes from 0 to -1 runs the
    // action; -1 and below stay idle.
    Poll,
    // Counter: decrease; a result below -9 becomes -9.
    CounterFloorIdle,
    // Counter: decrease; a result below 0 becomes -9.
    CounterNegativeIdle,
    // Counter: a value below 1 becomes -9, otherwise decrease.
    CounterOneOrLessIdle,
    // Counter: decrease; a result below 0 becomes 0.
    CounterFloorZero,
};

// Applies one tick of `rule` to `value`. Returns TRUE when the action is due; the countdown has
// then already been set idle, so an action that fails, or a tick that runs inside the action,
// cannot run it a second time.
bool StepCountdown(int &value, TCountdownRule rule);

// A hold keeps a second countdown idle while it runs: while the hold is above 0 it is decreased
// and `held` is set to -9. Returns whether the hold was still running.
bool StepHold(int &hold, int &held);

namespace CountdownDetail {
template<std::size_t N>
constexpr std::array<int, N> idleArray()
{
    std::array<int, N> a {};
    a.fill(kCountdownIdle);
    return a;
}
} // namespace CountdownDetail

// The countdowns and tick counters the master timer serves that belong to the main window
// itself. Those that the shared controls also read live with the controls' host
// (foundation/controlhost.h: iTabThumbTicksLeft, iHideHintTicks, iDragTicksLeft,
// iBottomControlsHideTicks, iFavButtonsHoverTicks, iIconSelectTicksLeft, iTabMoveClickTicksLeft,
// iTabCloseClickTicksLeft, iIndicatorClickTicksLeft, iPostStartupTicksLeft, iTimerTHXTicksLeft),
// and the two of the helper and input code are globals there (iKindlemastLaunchHoldTicks,
// iFeuxClickTicks). Every one starts idle.
//
// The master timer keeps them to itself: other parts of the program arm and read them through
// its operations (TMasterTimerPort::Arm, TMasterTimerPort::Ticks and the named ones of the
// countdowns with arguments; foundation/mastertimerport.h).
struct TCountdowns
{
    // --- Countdowns with an action.
    int iWPViewRestoreTicksLeft = kCountdownIdle; // word-processor view restore after a drop
    int iMinSizeCheckTicksLeft = kCountdownIdle;
    int iDisplayChangeTicksLeft = kCountdownIdle;
    int iAdPassTicksLeft = kCountdownIdle;
    int iHoverReactionsOffTicks = kCountdownIdle;
    int i3DNavHoverTicks = kCountdownIdle;
    int iFirstShowTicksLeft = kCountdownIdle;
    int iBringToFrontTicksLeft = kCountdownIdle;
    int iApplyHueHideTicks = kCountdownIdle;
    int iHomePageDlgTicksLeft = kCountdownIdle;
    int i3DNavShowTicksLeft = kCountdownIdle;
    int i3DNavHideTicks = kCountdownIdle;
    int iTitleBarClickTicksLeft = kCountdownIdle;
    int iNotifyPanelTicksLeft = kCountdownIdle;
    int iBusyAnimTicks = kCountdownIdle;
    std::array<int, 33> iSlotDisposeTicksLeft = CountdownDetail::idleArray<33>(); // [1..32]; [0] unused
    int iPopupClickGraceTicks = kCountdownIdle;
    int iPopUserClickTicksLeft = kCountdownIdle;
    int iWPDblClickTicksLeft = kCountdownIdle;
    int iDblClickMenuTicksLeft = kCountdownIdle;
    int iLockedPicsTicksLeft = kCountdownIdle;
    int iUserClickTicksLeft = kCountdownIdle;
    int iFocusDocTicksLeft = kCountdownIdle;
    int iHistSelectHideTicks = kCountdownIdle;
    int iTrashCloseTabTicksLeft = kCountdownIdle;
    int iQuickGroupAuditTicksLeft = kCountdownIdle;
    int iAddressFocusTicksLeft = kCountdownIdle;
    int iPlaylistMenuTicksLeft = kCountdownIdle;
    int iHotTabCloseTicksLeft = kCountdownIdle;
    int iHotTabCloseHoldTicks = kCountdownIdle;
    int iTabFlagResetTicks = kCountdownIdle;
    int iPasteIntoWPTicksLeft = kCountdownIdle;
    int iFormTagResetTicks = kCountdownIdle;
    int iPlaylistSelectTicksLeft = kCountdownIdle;
    int iWPAutosaveTicksLeft = kCountdownIdle;
    int iWPNotifierTicksLeft = kCountdownIdle;
    int iLinkPreviewPollTicks = kCountdownIdle;
    int iSuppressNavTicksLeft = kCountdownIdle;
    int iFavOnOffHoverTicks = kCountdownIdle;
    int iSearchColorTicksLeft = kCountdownIdle;

    // --- Tick counters.
    int iPampQuietTicks = kCountdownIdle;
    int iAppCommandQuietTicks = kCountdownIdle;
    int iLayerClickTicks = kCountdownIdle;
    int iSysButtonClickTicks = kCountdownIdle;
    int iTitleLabelClickTicks = kCountdownIdle;
    int iClickGuardTicks = kCountdownIdle;
    int iTitleClickReleaseTicks = kCountdownIdle;
    int iPopClickActivateTicksLeft = kCountdownIdle;
    int iMainClickActivateTicksLeft = kCountdownIdle;
    int iPopFeuxClickTicks = kCountdownIdle;
    int iSecurityLevelClickTicks = kCountdownIdle;
    int iDownloadResumeTicks = kCountdownIdle;
    int iCloseRequestTicksLeft = kCountdownIdle;
    int iMediaChangeQuietTicks = kCountdownIdle;
    std::array<int, 10> iSearchClickTicks = CountdownDetail::idleArray<10>(); // [1..9]; [0] unused
    int iUserNavTicksLeft = kCountdownIdle;
    int iFavOnOffClickTicks = kCountdownIdle;
    int iNewWindowTicks = kCountdownIdle;
    int iPageLoadQuietTicks = kCountdownIdle;
    int iDeactivatedTicksLeft = kCountdownIdle;
    int iImageToWPTicksLeft = kCountdownIdle;
    int iSplitterMovedTicks = kCountdownIdle;
    int iSearchSelectTicksLeft = kCountdownIdle;
    int iThumbButtonsHoverTicks = kCountdownIdle;
    int iThumbButtonsQuietTicks = kCountdownIdle;
    int iLayerHintTicks = kCountdownIdle;
};

// What the actions of three countdowns act on, stored with the countdown when it is armed.
struct TCountdownArgs
{
    int iWPViewRestoreScrollPos = 0; // iWPViewRestoreTicksLeft: the view to put back
    int iWPViewRestoreItemNo = 0;
    int iWPViewRestoreItemOffs = 0;
    int iAdPassSlot = -99; // iAdPassTicksLeft: the slot of the pending ad pass; -99 none
    int iDblClickMenuSlot = -99; // iDblClickMenuTicksLeft: the slot the double click was made on; -99 none
};
