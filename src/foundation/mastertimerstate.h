#pragma once

#include "foundation/countdown.h"

#include <QDateTime>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

class TTabPanel;

// A control counts as shown when it exists and is not hidden itself (its window may be hidden).
inline bool ControlVisible(const QWidget *control)
{
    return control && !control->isHidden();
}

// The main window's state that its scheduler reads and writes: the flags that decide how far a
// tick gets, the time stamps of the periodic work and the state of the jobs the tick runs. All
// belong to the main window (one per process); handlers anywhere set them, the tick reads them.
// The flags the shared controls also read (bStartingUp, bShuttingDown, bDestroying,
// bCloseOrRelaunchBtnDown, bMultiLoadComplete, bClosingAllTabs, bLeftButtonUp, bTitleBarActive,
// bModalUIUp, bScrollUpHeld, bScrollDownHeld, bGenerateThumbs, bFavFadePending,
// iFavButtonColor) live with the controls' host (foundation/controlhost.h).
//
// Time stamps are milliseconds of the monotonic clock (PlatformSystem::monotonicMs); a slot is
// due when the signed difference now - stamp exceeds its period, so a stamp set in the future
// waits instead of firing at once.
struct TMasterTimerState
{
    // --- How far a tick gets.
    bool bSkipFirstVisibleTick = true; // the first tick that sees the window visible does nothing
    bool bStartupStage1Pending = true; // the first start-up stage has yet to run
    bool bStartupStage1Running = false;
    bool bPostStartupLoading = false; // the second start-up stage runs
    bool bClosingMultipleTabs = false;
    bool bResizingMasterPanels = false;
    bool bTimerStepBusy = false; // set by the tick around steps that may pump messages
    bool bMainFormShown = false; // the show handler has run
    bool bEyedropperActive = false;
    bool bDialogOverMain = false; // a foreign dialog is over the main window
    bool bTabSwitchInProgress = false;
    int iMultiPageCount = 0; // pages of a batch still to load
    // The images of the running multi-image download: total, still to fetch, last count shown.
    int iImageDLTotal = 0;
    int iImageDLLeft = 0;
    int iImageDLLeftShown = 0;
    bool bElementHitTestBusy = false;
    bool bAdFlashFrameLoopBusy = false;
    bool bYellowsUpdateRunning = false; // the pending tab states are being updated
    bool bShowAds = true; // FALSE while the ad blocker is on

    // --- Flags the countdown actions clear.
    bool bDisplayChanging = false;
    bool bHoverReactionsOn = true;
    QPointer<QWidget> pHomePageDlgOwner;
    QString sHomePageDlgURL;
    bool bSkipActivationClick = false;
    bool bPopupClickGrace = false;
    bool bPopUserClicked = false;
    bool bPopClickAllowsNewWindow = false;
    bool bDblClickMenuSuppressed = false;
    bool bImageDblClickMenuOn = false;
    bool bWordDblClickMenuOn = false;
    bool iMenuFromBrowsePop = false; // the double click was made in a mini browser window
    QPoint ptLinkPoint; // where the double-click menu pops up (4 pixels lower)
    QPoint ptDblClickPT;
    bool bUserClicked = false;
    bool bUserClickForNewTab = false;
    bool bUserPressedEnter = false;
    bool bFocusDocPending = false;
    bool bPlaylistMenuBuilt = false;
    QPointer<TTabPanel> pTabFlagPanel; // the tab button whose marker flag the tick switches off
    bool bDragStarted = false;
    bool bLayerHintShown = false;
    bool bThumbButtonsHoverCounting = false;
    bool bLogoShown = false; // the logo has been shown beside the tab row since the start

    // --- Periodic work.
    qint64 dwMinimizeTick = 0;
    bool bWorkingSetResizePending = false;
    int i3DNavIdleAlpha = 255;
    int i3DNavHoverAlpha = 255;
    bool bMagnifierOn = false;
    qint64 dwMagnifierTick = 0;
    QPoint ptMagnifierLastCursor;
    bool bAllow1PopupNextClick = false;
    qint64 dwAllow1PopupTick = 0;
    qint64 dwMetricsTick = 0;
    int iIEVersion = 0; // 0 until detected, 6 older engine, 7 newer
    qint64 dwLastSweepwardenProbeTick = 0;
    int iBrowsePopCount = 0; // open mini browser windows
    int iTitleAnimSpeed = 0;
    bool bTitleAnimOnlyWhileBusy = false;
    int iTitleAnimPhase = 0;
    bool bTitleGradientReverse = false;
    bool bTitleAnimUpward = false;
    int iTitleGradientAngle = 0;
    int iPluginHoverTicks = kCountdownIdle;
    qint64 dwQuickGroupAuditTick = 0;
    bool bHookReattachPending = false;
    bool bHookReattachIdle = true;
    int iHookReattachTicksLeft = 0;
    qint64 dwVolumeTestDueTick = 0;
    bool bVolumeTestDone = false;
    int iPlaylistSelectedIndex = -1;
    QDateTime dAlarmTime;
    double dAlarmRemaining = -9999.0; // days
    bool bAlarmSoundOn = false;
    int iAlarmBlinkTicks = 0;
    QDateTime dtNewsCheckBase;
    qint64 iNextNewsCheckSecs = 120;
    bool bFeedsLoaded = false;
    bool bNewsUpdateRunning = false;
    bool bClearingStories = false;
    int iSearchBoxColor = 0xFFFFFF;
    bool bFindTextMode = false;
    int iUSearchMode = 1; // 2 find mode, otherwise web search
    int iWPLayoutPasses = 0;
    int iQGLayoutPasses = 0;
    qint64 dwNextMediaAndAdCountTick = 0;
    qint64 dwVisHistThumbTick = 0;
    qint64 dwControlsHoverTick = 0;
    qint64 dwLastPanelAutoHideTick = 0;
    qint64 dwLastPortableCheckTick = 0;
    qint64 dwAdPassArmTick = 0;

    // Start values at the window's creation: every stamp at `nowMs`, the one-time popup
    // permission already expired, the first newsfeed look 120 s after `now`, the volume test
    // due a minute later and the reminder alarm parked 9 days back.
    void resetAtCreation(qint64 nowMs, const QDateTime &now);
};
