#pragma once

#include "browsercontrols.h"
#include "foundation/guardedstep.h"
#include "foundation/mastertimerport.h"
#include "mastertimerjobs.h"
#include "modalbracket.h"
#include "notifypanel.h"
#include "threadedtimer.h"

#include <QObject>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <vector>

class TControlHost;

// The main window's scheduler: the 10 ms master timer `timerMASTER` and its tick
// `timerMASTERTimer`.
//
// The tick is one sequence of numbered steps in a fixed order (the step table below). Each step
// is guarded on its own: a failure is dropped and the tick goes on with the next step. Several
// steps end the tick early, so that the later steps run only when the window is quiet and fully
// started: a tick ends during destruction, while the first show counts down, while a start-up
// stage runs or tabs are being closed, while the window shuts down, while a mouse button or a
// scroll button is held, while a re-entered tick finds hover or hand-over work running, while the
// window is minimised or a batch of tabs loads, and when the title bar is not active.
//
// Handlers do not act at once on what the user does: they arm countdowns (the countdown table
// below, each with its rule) and the tick acts when they run out. A countdown is set idle before
// its action runs, so a tick that runs inside an action (a dialog, a menu or a navigation that
// processes pending messages) cannot run the same action twice. The countdowns are the timer's
// own: everybody else arms and reads them through its operations (Arm, Ticks and the named
// ones below). The feature modules see the timer through TMasterTimerPort
// (foundation/mastertimerport.h), which it implements in full.
class TMasterTimer : public QObject, public TMasterTimerPort
{
    Q_OBJECT
public:
    // The tick reads the host's state (the shared controls' flags), updates the window's
    // controls (`controls`; a control that does not exist is null and its work is skipped),
    // calls the jobs for work owned elsewhere and reads the clock and the mouse through `input`
    // (null: the platform's).
    TMasterTimer(TControlHost &host, TBrowserControls &controls, TMasterTimerJobs &jobs,
                 TMasterTimerInput *input = nullptr, QObject *parent = nullptr);
    ~TMasterTimer() override;

    TControlHost &host;
    TBrowserControls &controls;
    TMasterTimerJobs &jobs;
    TMasterTimerInput &input;

    // --- The countdowns (foundation/countdown.h): Arm and Ticks of TMasterTimerPort, and the
    // countdowns whose actions act on what they were armed with.
    void ArmAdPass(int slot, int ticks) override;
    int AdPassSlot() const override { return args.iAdPassSlot; }
    void ArmDblClickMenu(int slot, int ticks);
    void CancelDblClickMenu() override;
    void ForgetDblClickMenuSlot() override { args.iDblClickMenuSlot = -99; }
    int DblClickMenuSlot() const { return args.iDblClickMenuSlot; }
    void ArmWPViewRestore(int scrollPos, int itemNo, int itemOffs, int ticks) override;

    // 10 ms, precise, created disabled; the main window's show handler enables it.
    QTimer timerMASTER;
    // The threaded timer that takes over for smooth scrolling and the thumbnail animation.
    TThreadedTimer thx;
    // The notification strip of the status bar and its priorities.
    TNotifier notify;
    // The modal bracket, the busy tests and the end of the busy state.
    TModalBracket bracket;

    // The OnTimer handler: one tick. Also called directly (tests drive ticks one by one).
    void timerMASTERTimer();

    // What the main window calls once its status bar exists: the notification strip goes into
    // the controls' `pnlStatus1` (beside the offline indicator `pnlWorkingOffline`), and the
    // modal bracket of the message boxes and of the shared controls becomes this window's. The
    // window's host routes EnableTimerTHXIfTrue to `thx` and ResetToCorvalLogoIfNotShowing to
    // `bracket`.
    void attachWindow();

    // --- The tables (read by tests and diagnostics).
    struct TCountdownEntry
    {
        TCountdownEntry(int step, int part, const char *name, int &value, TCountdownRule rule,
                        std::function<bool()> gate, std::function<bool()> action)
            : step(step)
            , part(part)
            , name(name)
            , rule(rule)
            , gate(std::move(gate))
            , action(std::move(action))
            , m_value(&value)
        { }
        int step = 0; // the tick step that serves it
        int part = 0; // where a step serves its countdowns in two places: 0 first, 1 later
        const char *name = "";
        TCountdownRule rule = TCountdownRule::Firing;
        std::function<bool()> gate; // counted only while this holds (empty: always)
        std::function<bool()> action; // runs when due; TRUE ends the tick
        int ticks() const { return *m_value; }

    private:
        friend class TMasterTimer;
        int *m_value;
    };
    const std::vector<TCountdownEntry> &countdownTable() const { return m_countdowns; }
    // The countdown entry of that variable name, or null.
    const TCountdownEntry *countdown(const char *name) const;

    struct TTickStep
    {
        int number = 0;
        const char *name = "";
        bool (TMasterTimer::*run)() = nullptr; // TRUE ends the tick
    };
    const std::vector<TTickStep> &stepTable() const { return m_steps; }
    // The step numbers the last finished tick entered, in order (the last one ended it).
    const std::vector<int> &lastTickSteps() const { return m_lastTickSteps; }

    // The clock is `input`'s.
    qint64 monotonicMs() override { return input.monotonicMs(); }
    qint64 msSince(qint64 stamp) override { return input.monotonicMs() - stamp; }
    // Start-up is over: bStartingUp FALSE and the second-stage countdown below 0.
    bool startupOver() const;
    // TRUE while a batch of tabs loads (bMultiLoadComplete FALSE).
    bool batchLoading() const;
    bool closingTabs() const;

    // --- Operations of the window that the tick's actions share.
    // Shows or hides the notification strip (TfrmCVN.ShowNotifyPanel).
    void ShowNotifyPanel(bool show, int code, int priority, const QString &text) override;
    TPanel *pnlNotify() const override;

    // --- The port's view of the modal bracket, the threaded timer and the jobs: each passes
    // the call on to `bracket`, `thx` or `jobs`.
    void StopAnimationInclResetCorvalLogoAndResetProgBarProc() override;
    void ResetDrawingFlagsRedrawIfTrueParam(bool redraw) override;
    bool bGesturesOn() const override { return bracket.bGesturesOn; }
    bool bOwnModalUp() const override { return bracket.bOwnModalUp; }
    bool bVistaOrLater() const override { return bracket.bVistaOrLater; }
    bool bAeroGlassEnabled() const override { return bracket.bAeroGlassEnabled; }
    qint64 &dwLastSweepwardenHeartbeatTick() override { return bracket.dwLastSweepwardenHeartbeatTick; }
    bool THXEnabled() const override;
    bool IsPowerToolsPageShowingFunc(const QString &page, int minHeight) override;
    bool MultiLoadOverlayVisible() override;
    bool IsGlobalOffline() override;
    void DoNCBorderRedrawNow() override;
    void SendTheSweepwardenACopyDataMessage(int code) override;
    void GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem() override;

    // --- Pure rules of the periodic work (BlockedAdsShownCount and EngineVersionClass are the
    // port's).
    // Whether the title-bar animation takes a step at `speed` on `phase` (0 to 3).
    static bool TitleAnimStepTaken(int speed, int phase);

private:
    TCountdownArgs args;
    std::vector<TCountdownEntry> m_countdowns;
    bool m_linkPreviewStepRan = false; // the link-preview hover step ran on this tick
    std::vector<TTickStep> m_steps;
    std::vector<int> m_lastTickSteps;
    bool m_bracketInstalled = false;

    void buildCountdownTable();
    void buildStepTable();
    // Serves the countdowns of one step in table order; TRUE when an action ended the tick.
    bool serveCountdowns(int step, int part = 0);
    bool serve(const TCountdownEntry &entry);
    bool leftButtonUp();
    bool navigatorVisible();
    void hideNavigatorIfVisible();

    // Steps of the tick (TRUE ends it).
    bool step01Destroying();
    bool step02WorkingSet();
    bool step03WPViewRestore();
    bool step04Counters();
    bool step05MinSizeCheck();
    bool step06DisplayChange();
    bool step07AdPass();
    bool step08HoverReactions();
    bool step09NavigatorAlpha();
    bool step10TabMoveClick();
    bool step11FirstVisibleTick();
    bool step12FirstShow();
    bool step13BringToFront();
    bool step14HueAndHomePage();
    bool step15Magnifier();
    bool step16Counters();
    bool step17Eyedropper();
    bool step18Allow1PopupExpiry();
    bool step19Metrics();
    bool step20DialogOverMain();
    bool step21NavigatorShow();
    bool step22NavigatorHide();
    bool step23TitleBarClick();
    bool step24Counters();
    bool step25EngineVersion();
    bool step26HelperHold();
    bool step27NotifyPanel();
    bool step28StartupOrClosing();
    bool step29BusyAnimation();
    bool step30SlotDisposal();
    bool step31ClickCountdowns();
    bool step32PageCountdowns();
    bool step33HelperProbe();
    bool step34ShuttingDown();
    bool step35TitleGradient();
    bool step36QuickGroupAudit();
    bool step37HookReattach();
    bool step38ButtonsHeld();
    bool step39StepBusy();
    bool step40FocusThumbPlaylist();
    bool step41PluginHover();
    bool step42MainFormShown();
    bool step43StartupStage1();
    bool step44StartupStage2();
    bool step45VolumeAndBusyReset();
    bool step46HandOver();
    bool step47PendingTabClose();
    bool step48AlarmNewsWP();
    bool step49MinimizedOrBatch();
    bool step50BottomControlsPaste();
    bool step51LinkPreview();
    bool step52CaptureDrag();
    bool step53HoverSlots();
    bool step54FavHover();
    bool step55VisualHistory();
    bool step56TitleBarInactive();
    bool step57PortablePanel();
    bool step58ClicklessScroller();
    bool step59Finish();

    // Countdown actions and periodic jobs (countdownactions.cpp, periodicpolls.cpp).
    bool PendingTitleBarClick();
    bool BusyAnimationFired();
    void BusyAnimationCheck();
    void EndBusyAnimationShowLogo();
    bool DoubleClickMenu();
    void LockedPicturesCheck();
    void TrashCloseTab();
    void AddressBarFocus();
    bool PlaylistSelection();
    void WPAutosave();
    void NavigatorPadTransparency(bool fired);
    bool MagnifierSlot();
    void Allow1PopupExpiry();
    bool HelperProbe();
    void TitleGradientAnimation();
    void QuickGroupAudit(bool fired);
    void HookReattach();
    void VolumeTest();
    void BusyAnimationReset();
    void ReminderAlarm();
    bool NewsfeedSchedule();
    void SearchBoxModeNotice();
    void FavouriteButtonFade();
    void StatusBarClock();
    void PeriodicRelayout();
    void MediaStatusAndAdsCounter();
};
