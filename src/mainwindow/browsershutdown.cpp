// The window's close: the close query decides whether the window may go or must wait hidden for
// its downloads and mini browser windows; the hide saves the session's state and releases the
// browsers and helpers; the close ends the message loop; the destruction, when the window goes
// for good, may leave a pre-started instance for the next launch. Every step runs in its own
// guard, so one failure never stops the others; where a step must not fail the process ends.
#include "shutdown.h"
#include "browsercontrols.h"
#include "browserframestate.h"
#include "windowhost.h"
#include "windowlayout.h"
#include "desktopintegration.h"
#include "sessionsettings.h"
#include "foundation/controlhost.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "shutdownrules.h"
#include "terminatesignal.h"

#include "downloads/downloadsmodule.h"
#include "downloads/mediamodule.h"
#include "favourites/favouritesmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/corvalonmain.h"
#include "foundation/exceptionhandler.h"
#include "foundation/guardedstep.h"
#include "foundation/helpercontrol.h"
#include "foundation/inputhelpers.h"
#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "foundation/prefsfile.h"
#include "foundation/standin.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/userfolders.h"
#include "foundation/windowsearch.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsmodule.h"
#include "foundation/imgbtn.h"
#include "mainwindow/mastertimer.h"
#include "foundation/warnonce.h"
#include "news/newsmodule.h"
#include "platform/processes.h"
#include "platform/webbrowser.h"
#include "platform/webdownload.h"
#include "platform/windirectory.h"
#include "slots/tabmodel.h"
#include "slots/tabslotsmodule.h"
#include "wordprocessor/wordprocessormodule.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

constexpr int kTagCloseAllowed = 5;
constexpr int kReminderOnExitCode = 530;
constexpr int kDefaultBrowserCode = 540;
constexpr int kCloseSeveralTabsCode = 502;

// A mini browser window of this process is open.
bool OwnMiniBrowserWindowOpen()
{
    const qint64 self = Processes::currentProcessId();
    for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows())
        if (w.processId == self && w.className == QLatin1String(kClassBrowsePop))
            return true;
    return false;
}

} // namespace

TShutDown::TShutDown(TWindowHost &window, TControlHost &host, TBrowserControls &controls, TBrowserFrameState &state,
                     TWindowLayout &layout, TPrefsSnapshot &prf, TPrefStore &prefStore, TPeer<TMasterTimer> masterTimer,
                     TPeer<TTabSlotsModule> tabSlots, TPeer<TDownloadsModule> downloads, TPeer<TMediaModule> media, TPeer<TGroupsModule> groups,
                     TPeer<TFavouritesModule> favourites, TPeer<TWordProcessorModule> wordProcessor,
                     TPeer<TNewsModule> news, TDesktopIntegration &desktop, TSessionSettings &sessionSettings)
    : WindowHost(window)
    , Form(window.Window())
    , Host(host)
    , Controls(controls)
    , State(state)
    , Layout(layout)
    , Prf(prf)
    , PrefStore(prefStore)
    , MasterTimer(std::move(masterTimer))
    , TabSlots(std::move(tabSlots))
    , Downloads(std::move(downloads))
    , Media(std::move(media))
    , Groups(std::move(groups))
    , Favourites(std::move(favourites))
    , WordProcessor(std::move(wordProcessor))
    , News(std::move(news))
    , Desktop(desktop)
    , SessionSettings(sessionSettings)
{ }

// The history lists as the window hides: the age trim, then the save.
void TShutDown::saveHistoryListsOnHide()
{
    // Visited pages and the chronological history keep 5 days, typed addresses 90; each step on
    // its own, so that a failure does not stop the next.
    GuardedStep([&] { Favourites->RemoveExpiredHistoryLines(Controls.FeaturePages.GFXListBoxVisited, 5, false); });
    GuardedStep([&] { Favourites->RemoveExpiredHistoryLines(Controls.FeaturePages.GFXListBoxTyped, 90, false); });
    GuardedStep([&] { Favourites->RemoveExpiredHistoryLines(Controls.FeaturePages.GFXListBoxChrono, 5, true); });
    GuardedStep([&] { Favourites->SaveHistoryListsToFiles(5); });
}

bool TShutDown::SessionEnding() const
{
    return bSessionEnded;
}

bool TShutDown::CloseCommandApproved()
{
    // A close approved a moment ago (the session's end, a confirmed close) goes on.
    if (Form.property("Tag").toInt() == kTagCloseAllowed)
        return true;
    MasterTimer->Arm(&TCountdowns::iCloseRequestTicksLeft, 20);
    bool several = false;
    GuardedStep([&] { several = TabModel::SeveralTabsOpen(TabSlots->TabList()); });
    // The system ending the program asks nobody: a question there would keep the program from
    // ending, and the session keeps the tabs anyway.
    bool approved = EndRequestedBySystem() || State.bCloseThenRelaunchSameTabs || !several ||
        UserHasOptedOutOfWarningForFunc(PrefStore, kCloseSeveralTabsCode);
    if (!approved) {
        GuardedStep([&] {
            if (!frmMessageDlg)
                CreateMessageDlgForm();
            frmMessageDlg->lblDontShow->setText(QStringLiteral(" Don't warn me about this again"));
            const int answer = MessageDlgCorval(
                QStringLiteral("Confirm"),
                QStringLiteral("\r  Multiple tabs are currently open.\r\r  Do you still wish to close the "
                               "browser?\r\r  (FYI:  Corval remembers all of the currently open tabs\r    in one "
                               "or more of its autosaved 'session' QuickGroups)"),
                kGlyphQuestion, kButtonsYesNo, kCloseSeveralTabsCode, TfrmMessageDlg::Variant::MainWindow);
            if (answer != kResultYes)
                return;
            approved = true;
            RecordWarnOnceChoice(PrefStore, kCloseSeveralTabsCode, frmMessageDlg->chkBoxDontShow->isChecked(),
                                 true);
        });
    }
    if (approved) {
        // The close query finds the approval; it lapses after three ticks when no close follows.
        MasterTimer->Arm(&TCountdowns::iCloseRequestTicksLeft, 20);
        Form.setProperty("Tag", kTagCloseAllowed);
        MasterTimer->Arm(&TCountdowns::iFormTagResetTicks, 3);
        return true;
    }
    MasterTimer->Arm(&TCountdowns::iCloseRequestTicksLeft, -9);
    Host.Run.bCloseOrRelaunchBtnDown = false;
    Form.setProperty("Tag", 0);
    return false;
}

bool TShutDown::FormCloseQuery()
{
    bool canClose = true;
    auto refuse = [&] {
        Form.setProperty("Tag", 0);
        canClose = false;
    };
    // 1. A close request of the window menu counts down first; a close may go when none runs.
    GuardedStep([&] {
        if (MasterTimer->Ticks(&TCountdowns::iCloseRequestTicksLeft) <= 0)
            Form.setProperty("Tag", kTagCloseAllowed);
    });
    if (Form.property("Tag").toInt() != kTagCloseAllowed) {
        Host.Run.bCloseOrRelaunchBtnDown = false;
        return false;
    }
    // 2. A modified word-processor document is offered for saving.
    GuardedStep([&] {
        if (!WordProcessor->SaveModifiedDocumentBeforeClose())
            refuse();
    });
    // 3. Downloads the browser controls save themselves (no download manager shows them) end
    // with the process. Yes lets them complete while the window waits hidden; No ends them with
    // the window; Cancel keeps the window open.
    bool waitForOwnDownloads = false;
    if (canClose) {
        GuardedStep([&] {
            if (Downloads->OwnDownloadsRunning() <= 0)
                return;
            const int answer = MessageDlgCorval(
                QStringLiteral("Download in Progress"),
                QStringLiteral("\r\rIt appears that a user-initiated download is currently in progress. Do you "
                               "wish to complete the download?"),
                kGlyphQuestion, kButtonsYesNoCancel, 0, TfrmMessageDlg::Variant::MainWindow);
            if (answer == kResultYes)
                waitForOwnDownloads = Downloads->OwnDownloadsRunning() > 0;
            else if (answer == kResultNo)
                Downloads->CancelOwnDownloads();
            else
                refuse();
        });
    }
    // 4. Unsaved bibliography entries are offered for saving.
    if (canClose) {
        GuardedStep([&] {
            if (!WordProcessor->SaveBibliographyBeforeClose())
                refuse();
        });
    }
    // 5. A reminder alarm that is still set is named before the browser goes.
    if (canClose && !SessionEnding())
        GuardedStep([&] { ShowReminderNoticeOnClose(); });
    if (canClose) {
        // 6. Mini browser windows and downloads keep the process: the window waits for them.
        bool waiting = waitForOwnDownloads;
        GuardedStep([&] { waiting = waiting || OwnMiniBrowserWindowOpen(); });
        GuardedStep([&] { waiting = waiting || Downloads->DownloadManagerHoldsDownloads(); });
        Form.setWindowTitle(waiting ? ShutDownRules::WaitingCaption(sUserName) : ShutDownRules::ClosingCaption());
        // 7. The waiting window hides; the last download or mini browser window ends the process.
        if (CaptionHasWaitingMark(Form.windowTitle())) {
            refuse();
            bWaitingToClose = true;
            HideForClose();
            WatchWaitingClose();
        }
    }
    // 8. In every outcome the close picture's press is over.
    Host.Run.bCloseOrRelaunchBtnDown = false;
    return canClose;
}

void TShutDown::ShowReminderNoticeOnClose()
{
    if (!Controls.PendingPages.btnArmAlarm || !Controls.PendingPages.btnArmAlarm->isChecked())
        return;
    const QDateTime alarm = MasterTimer->state.dAlarmTime;
    if (!alarm.isValid())
        return;
    TPrefStore &prefs = PrefStore;
    if (UserHasOptedOutOfWarningForFunc(prefs, kReminderOnExitCode))
        return;
    if (!frmMessageDlg)
        CreateMessageDlgForm();
    frmMessageDlg->lblDontShow->setText(QStringLiteral(" Don't remind me about this again as I exit the browser"));
    const QString message = Controls.PendingPages.editReminderMessage ? Controls.PendingPages.editReminderMessage->text() : QString();
    MessageDlgCorval(QStringLiteral("Reminder"),
                     ShutDownRules::ReminderNoticeText(QDateTime::currentDateTime(), alarm, message), kGlyphInformation,
                     kButtonsOK, kReminderOnExitCode, TfrmMessageDlg::Variant::MainWindow);
    if (frmMessageDlg->chkBoxDontShow->isChecked())
        prefs.Write(wonce::ShowReminderOnExit, true);
}

void TShutDown::HideForClose()
{
    if (Form.isVisible())
        Form.hide();
    FormHide();
}

void TShutDown::WatchWaitingClose()
{
    // The downloads this window waits for report their end; a mini browser window's close
    // looks for the waiting window itself.
    if (!m_waitingWatch)
        m_waitingWatch = QObject::connect(&TRunningDownloads::instance(), &TRunningDownloads::countChanged, &Form,
                                          [this] { EndWaitingCloseIfNothingLeft(); });
    EndWaitingCloseIfNothingLeft();
}

void TShutDown::EndWaitingCloseIfNothingLeft()
{
    if (!bWaitingToClose || Form.isVisible() || !CaptionHasWaitingMark(Form.windowTitle()))
        return;
    bool left = false;
    GuardedStep([&] { left = Downloads->OwnDownloadsRunning() > 0 || OwnMiniBrowserWindowOpen(); });
    GuardedStep([&] { left = left || Downloads->DownloadManagerHoldsDownloads(); });
    if (left)
        return;
    QObject::disconnect(m_waitingWatch);
    m_waitingWatch = {};
    // Nothing keeps the process: the window goes for good.
    m_destroyWhenDeleted = true;
    GuardedStep([] { GoKillThisUsersSweepwardenCauseSometimesTheyGetStuck(); });
    StartupServices().QuitApplication();
}

void TShutDown::FormHide()
{
    // 1. The desktop session ends: nothing more is done.
    if (SessionEnding()) {
        StartupServices().EndProcessNow();
        return;
    }
    try {
        // 2. The floating navigator goes; the caption stays as it is while the window hides.
        GuardedStep([&] {
            if (QWidget *pad = WindowHost.frm3DNavigator(); pad && pad->isVisible())
                pad->hide();
        });
        bHidingWindow = true;
        LockWindowUpdateForHandle(&Form);
        // 3. Nothing more ticks for the window's look; the magnifier stops.
        GuardedStep([&] { WindowHost.EnableTimerTHXIfTrue(false); });
        GuardedStep([&] { SwitchMagnifierOffForClose(); });
        Host.Run.bShuttingDown = true;
        bLaunchQuickGroupsAtStart = false;
        // 4. The QuickGroups are audited; this user's helpers stop.
        GuardedStep([&] { Groups->AuditQuickGroupsAndRestoreZeroedGroupsIfAny(); });
        GuardedStep([] { GoKillThisUsersSweepwardenCauseSometimesTheyGetStuck(); });
        GuardedStep([] { GoKillThisUsersKindlemasterCauseItsNotMakingThumbsOrOnAppHideClose(); });
        // 5. The settings, in one rewrite of the settings file.
        GuardedStep([&] { SaveSettingsOnHide(); });
        // A further window's tabs are closed for good: its sessions become its previous ones and
        // are not offered back. Closing to reopen the same tabs keeps them, for the next start.
        if (!bIsPrimaryInstance && !State.bCloseThenRelaunchSameTabs)
            GuardedStep([&] { Groups->EndOwnWindowSessions(); });
        // 6. The reminder alarm is disarmed and its panel goes.
        GuardedStep([&] {
            if (Controls.PendingPages.btnArmAlarm && Controls.PendingPages.btnArmAlarm->isEnabled() && Controls.PendingPages.btnArmAlarm->isChecked())
                Controls.PendingPages.btnArmAlarm->click();
        });
        GuardedStep([&] { Controls.FeaturePages.pnlAlarm->hide(); });
        // 7. Every browser is blanked and its slot destroyed.
        for (int slot = 1; slot <= 32; ++slot) {
            GuardedStep([&] {
                TEmbeddedWB *wb = TabSlots->GetWBFromPanelNumFunc(slot);
                if (!wb || !TabSlots->GetTabPanelFromPanelNumFunc(slot))
                    return;
                if (wb->LocationURL() != QLatin1String("about:blank"))
                    wb->Navigate(QStringLiteral("about:blank"));
                TabSlots->FreeSlotBrowser(slot);
            });
        }
        // 8. The media player hands a playing media to the desktop's player and goes.
        GuardedStep([&] { Media->HandOffMediaAndFreePlayer(); });
        // 9. The history lists lose their old entries and are saved (by the primary instance).
        saveHistoryListsOnHide();
        // 10. No tab is active any more.
        GuardedStep([&] { ClearActiveSlotForClose(); });
        // 11, 12. The default-browser offer and the document types.
        GuardedStep([&] { Desktop.OfferDefaultBrowserAndRegisterDocumentTypes(); });
        // 13. The spell checker lets its dictionaries go.
        GuardedStep([&] { WordProcessor->ReleaseSpellCheckerDictionaries(); });
        // 14. The marks go; the window may draw again.
        Host.Run.bCloseOrRelaunchBtnDown = false;
        bHidingWindow = false;
        LockWindowUpdateForHandle(nullptr);
    } catch (...) {
        // 15. An error that escaped the steps: the process ends.
        LockWindowUpdateForHandle(nullptr);
        StartupServices().EndProcessNow();
    }
}

void TShutDown::SaveSettingsOnHide()
{
    if (sUserKvdatDir.isEmpty())
        return;
    const QString prf = QStringLiteral("prf");
    const bool primary = bIsPrimaryInstance;
    const bool maximized = Form.isMaximized();
    // A maximised window keeps the place it is restored to.
    const QRect place = maximized && Form.normalGeometry().isValid() ? Form.normalGeometry() : Form.geometry();
    const QString snooze = Controls.Reminder.editSnooze ? Controls.Reminder.editSnooze->text() : QString();
    const QString discard = Controls.FeaturePages.lblEditDiscard ? Controls.FeaturePages.lblEditDiscard->text() : QString();
    const bool bottomHiddenForMaxSpace = Layout.bMaxWorkSpace && Layout.bBottomControlsHiddenForMaxSpace;
    const QString startSnooze = Prf.stringValue(QStringLiteral("sEditSnoozeText"));
    const QString startDiscard = Prf.stringValue(QStringLiteral("sDisPgTx"));
    ChangeIniFileLocked(sUserKvdatDir + QStringLiteral("uprf.ini"), [&](TMemIniFile &ini) {
        if (primary) {
            ini.WriteBool(QStringLiteral("absesstrm"), QStringLiteral("prim"), false);
            ini.WriteBool(prf, QStringLiteral("mXdOneX"), maximized);
            ini.WriteInteger(prf, QStringLiteral("iHTonExi"), place.height());
            ini.WriteInteger(prf, QStringLiteral("iWDonExi"), place.width());
            ini.WriteInteger(prf, QStringLiteral("iTPonExi"), place.top());
            ini.WriteInteger(prf, QStringLiteral("iLFonExi"), place.left());
        }
        if (!snooze.isEmpty() && snooze != startSnooze)
            ini.WriteString(prf, QStringLiteral("sEditSnoozeText"), snooze);
        if (!discard.isEmpty() && discard != startDiscard)
            ini.WriteString(prf, QStringLiteral("sDisPgTx"), discard);
        if (bottomHiddenForMaxSpace)
            ini.WriteBool(prf, QStringLiteral("bctls"), true);
        return true;
    });
}

void TShutDown::ClearActiveSlotForClose()
{
    Host.Slots.pGlobalActiveTP = nullptr;
    Host.Slots.pGlobalActiveTabsWB = nullptr;
    TabSlots->pGlobalActiveDoc = nullptr;
    TabSlots->iActivePanelNum = 0;
    for (TImgBtn *button : { Controls.ControlPanel.btnBack, Controls.ControlPanel.btnFwd, Controls.ToolsFrame.btnBack2, Controls.ToolsFrame.btnFwd2 })
        if (button)
            button->setEnabled(false);
}

void TShutDown::FormClose()
{
    // 1. The window hides rather than being freed here; the shut-down is under way.
    Host.Run.bShuttingDown = true;
    m_destroyWhenDeleted = true;
    // 2. The desktop session ends: the process ends at once.
    if (SessionEnding()) {
        StartupServices().EndProcessNow();
        return;
    }
    // 3. The hide step runs for a visible window; then the message loop ends.
    try {
        if (Form.isVisible())
            HideForClose();
        StartupServices().QuitApplication();
    } catch (...) {
        StartupServices().EndProcessNow();
    }
}

void TShutDown::FormDestroy()
{
    // 1. From here on an error ends the process; the QuickGroup audit waits for nothing more.
    bDestroyStarted = true;
    MasterTimer->Arm(&TCountdowns::iQuickGroupAuditTicksLeft, kCountdownIdle);
    Host.Run.bDestroying = true;
    // 2. The platform values the session changed go back once no browser window shows.
    bOtherVisibleBrowserAnyUser = false;
    GuardedStep([&] { FindAnyOtherVisibleBrowserWindow(); });
    const bool otherVisibleAnyUser = bOtherVisibleBrowserAnyUser;
    GuardedStep([&] { SessionSettings.RestoModRegistryFlagsOnCLOSEIfNoVisibleCorvalsInOceanAnyUser(); });
    // 3. The desktop session ends: nothing more.
    if (SessionEnding()) {
        StartupServices().EndProcessNow();
        return;
    }
    try {
        // 4. The message hook and the master timer stop.
        if (QObject *hook = ApplicationMessageHook())
            qApp->removeEventFilter(hook);
        MasterTimer->timerMASTER.stop();
        // 5. The pre-started instance for the next launch.
        bOtherBrowserOfUser = false;
        EnumerateTfrmBrowserWindowsForThisUserOtherThanThisWindow(2);
        const bool waiting = CaptionHasWaitingMark(Form.windowTitle());
        // Not when the system ends the program: it would only have to end that one too.
        if (!EndRequestedBySystem() &&
            ShutDownRules::StartPrestartedInstance(Prf.boolValue(QStringLiteral("DpQkLdIon")), otherVisibleAnyUser,
                                                   bOtherBrowserOfUser, waiting))
            Processes::startProgram(sExeDir + QLatin1String(kBrowserProgramFile), { QStringLiteral("[sfl]") }, sExeDir);
        // 8. The news archives keep the stories of the weeks the user chose, and two days more.
        News->PruneNewsArchives(qMax(0, Prf.intValue(QStringLiteral("wAkNwSts"))) * 7 + 2);
        // 11. The program's other windows close with it.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != &Form && window->isVisible() && !window->inherits("TfrmCorvalonMain"))
                window->close();
    } catch (...) {
        // 12. Any error here ends the process.
        StartupServices().EndProcessNow();
    }
}

void TShutDown::CloseThenRelaunchSameTabs(bool relaunch)
{
    State.bCloseThenRelaunchSameTabs = false;
    if (relaunch) {
        TPrefStore &prefs = PrefStore;
        if (!UserHasOptedOutOfWarningForFunc(prefs, 550)) {
            if (!frmMessageDlg)
                CreateMessageDlgForm();
            frmMessageDlg->lblDontShow->setText(QStringLiteral(" Don't show me this message again (just do it)"));
            int answer = kResultNo;
            GuardedStep([&] {
                answer = MessageDlgCorval(
                    QStringLiteral("Message"),
                    QStringLiteral("\rWhen you click this\r\r        \"Close then reload same tabs next session\" "
                                   "button\r\rCorval will attempt to reload the same tabs you currently have open "
                                   "the next time you launch.\r\rDo you want to close Corval and open these same "
                                   "tabs the next time you launch?"),
                    kGlyphInformation, kButtonsYesNo, 550, TfrmMessageDlg::Variant::MainWindow);
            });
            if (answer != kResultYes) {
                Host.Run.bCloseOrRelaunchBtnDown = false;
                return;
            }
            if (frmMessageDlg->chkBoxDontShow->isChecked())
                prefs.Write(wonce::CloseThenAutoRestoreOnLaunch, true);
        }
        State.bCloseThenRelaunchSameTabs = true;
    }
    PrefStore.Write(prf::URRlncOCl, State.bCloseThenRelaunchSameTabs);
    // The window's close path, as the desktop's close request takes it (posted, as the
    // platform's close command is). The pressed state stays until the window is gone; a close
    // that is refused (the question before closing several tabs answered No) leaves the window
    // working, so the state goes with it: while it is set the border, the title bar and the
    // layout passes do nothing.
    QMetaObject::invokeMethod(
        &Form,
        [this] {
            if (!Form.close())
                Host.Run.bCloseOrRelaunchBtnDown = false;
        },
        Qt::QueuedConnection);
}

void TShutDown::EndSessionShutDown(bool final)
{
    // What a close would keep, saved without a question: the query may still be cancelled, so
    // the word processor's document, the window's placement and the history are kept now; at
    // the session's real end the same is saved once more and the process ends.
    GuardedStep([&] { WordProcessor->SaveOpenDocumentForSessionEnd(); });
    GuardedStep([&] { SaveSettingsOnHide(); });
    saveHistoryListsOnHide();
    if (final) {
        bSessionEnded = true;
        StartupServices().EndProcessNow();
    }
}

void TShutDown::SwitchMagnifierOffForClose()
{
    MasterTimer->state.bMagnifierOn = false;
    if (QWidget *zoomer = WindowHost.frmZoomer())
        zoomer->hide();
}
