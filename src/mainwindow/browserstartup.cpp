// The deferred start-up, run by the master timer once the window shows: the first page in slot
// 1, the window brought to the front, and the two start-up stages.
#include "browserwindow.h"
#include "navigatorpad.h"

#include "commandline.h"
#include "cvnform.h"
#include "downloads/downloadsmodule.h"
#include "downloads/mediamodule.h"
#include "favourites/favouritesmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/helpercontrol.h"
#include "foundation/hintwindow.h"
#include "foundation/inputhelpers.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/texthelpers.h"
#include "foundation/wallcalendar.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsmodule.h"
#include "foundation/imgbtn.h"
#include "mastertimer.h"
#include "pictures/picturesmodule.h"
#include "platform/looptrace.h"
#include "platform/processes.h"
#include "platform/webbrowser.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"
#include "wordprocessor/wordprocessormodule.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>

void TfrmBrowser::OpenFirstPageInSlot1()
{
    // The update-check page, when the person accepted the update notice.
    if (bShowUpdateCheckPage) {
        bShowUpdateCheckPage = false;
        StartRecords->sFirstPageURL = TFloatingPanels::UpdateCheckBaseAddress() + State.sVersionMarker + QStringLiteral(".html");
        StartRecords->iFirstPageTrustLevel = 3;
    }
    if (StartRecords->sFirstPageURL.isEmpty())
        return;
    StartRecords->bFirstPageStarted = true;
    StartRecords->bFirstPageStartFailed = false;
    try {
        const QString address = TrimLowChars(StartRecords->sFirstPageURL);
        ControlPanel.editAddress->setText(address);
        TTabPanel *tab = TabSlots->GetTabPanelFromPanelNumFunc(1);
        if (tab && tab->Tab().iTrustLevel != StartRecords->iFirstPageTrustLevel)
            tab->ChangeTabPanelTrustStatusTo(StartRecords->iFirstPageTrustLevel, false, QString());
        if (TEmbeddedWB *browser = TabSlots->GetWBFromPanelNumFunc(1)) {
            browser->Navigate(address);
        }
        TabSlots->SetPendingTabURL(1, StartRecords->sFirstPageURL);
        StartRecords->sFirstPageURL.clear();
    } catch (const std::exception &) {
        StartRecords->bFirstPageStartFailed = true;
    }
}

void TfrmBrowser::StartFirstPage()
{
    // 2. The window's colour behind the pages.
    GuardedStep([&] { PaintPageAreaBackground(); });
    // 3. Painting resumes on the newer platform line.
    GuardedStep([&] {
        if (bVistaOrLater) {
            UnlockWindowUpdateAndClearLockFlag();
            RedrawWindowNowUnlessLocked(this);
        }
    });
    // 4. to 6. Slot 1 went to the first page (the update-check page, when the person accepted the
    // update notice) as soon as the show handler made it, while painting was still held: the
    // page loads during these ticks. A first page set only after the show opens now.
    if (!StartRecords->bFirstPageStarted)
        OpenFirstPageInSlot1();
    // What the first page does not need is built now that it has been on its way for the
    // first-show ticks: the media page (the start's later steps fill it; a media feature needed
    // before builds it) and the page's context menu (a right click before builds it). The word
    // processor's page waits for a command that needs it.
    GuardedStep([&] { Media->BuildMediaPage(); });
    GuardedStep([&] { BuildPageContextMenu(); });
    // So are the blank pages of the other layers' first tabs.
    GuardedStep([&] { TabSlots->SendHeldStartupPages(); });
    // Nothing to open: no bring-to-front either.
    if (!StartRecords->bFirstPageStarted)
        return;
    // 7. In every case the window comes to the front five ticks later.
    MasterTimer->Arm(&TCountdowns::iBringToFrontTicksLeft, 5);
}

void TfrmBrowser::BringToFront()
{
    GuardedStep([&] {
        raise();
        activateWindow();
    });
    GuardedStep([&] {
        const QPoint cursor = QCursor::pos();
        ClickOnTheSacredSpotThenReturnToOriginalPos(cursor, frameGeometry().topLeft(), Metrics.iSideBorderCX, TitleBar->iTopBorderMetric,
                                                    TitleStrip.lblUsernameNickOtherTitlebar->x(),
                                                    TitleStrip.lblUsernameNickOtherTitlebar->width(), bStartingUp);
    });
    GuardedStep([&] {
        TEmbeddedWB *browser = TabSlots->GetWBFromPanelNumFunc(1);
        if (browser && browser->HasEnginePage())
            browser->SetFocusToDoc();
    });
}

void TfrmBrowser::RunStartupStage1()
{
    TMasterTimerState &state = MasterTimer->state;
    state.bStartupStage1Pending = false;
    state.bStartupStage1Running = true;

    // 2. The search boxes.
    GuardedStep([&] {
        Favourites->InitializeBuiltInSearchCombo();
        // The feed filter's list is bound as the Newsfeeds page makes it.
        BindComboListItemHints(ControlPanel.comboUSearch);
        if (!Hints.ComboItemHint) {
            auto *hint = new TComboItemHint(this);
            hint->setObjectName(QStringLiteral("ComboItemHint"));
            Hints.ComboItemHint = hint;
        }
        ControlPanel.comboUSearch->setEnabled(true);
    });
    // 3. The QuickGroup dialogs are made when the person first opens one (new group, edit
    // group): a window that never uses them holds none of their controls.
    // 4. The hidden first form stays hidden; the window comes forward.
    GuardedStep([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmCorvalonMain") && w->isVisible()) {
                w->hide();
                raise();
            }
    });
    // 5. The session launcher, at most once per process.
    GuardedStep([&] {
        if (StartRecords->bSessionLauncherDecided)
            return;
        StartRecords->bSessionLauncherDecided = true;
        if (!bShowSessionLauncherAtStart || !bIsPrimaryInstance || !IsNormalStartParameter(StartRecords->sCommandLineParam))
            return;
        UnlockWindowUpdateAndClearLockFlag();
        if (!bVistaOrLater)
            repaint();
        StartRecords->bSessionLauncherShown = true;
        bOwnWindowOpening = true;
        bOwnDialogShowing = true;
        bRestoreSessRescueMode = false;
        int result = 0;
        try {
            result = Groups->ShowRestoreSessionDialog(
                QStringLiteral("Corvalon Session Launcher   (") + sUserName + QStringLiteral(")"), 2);
        } catch (const std::exception &) {
            result = 0;
        }
        if (result == 1)
            bRecoverSessionsAtStart = true;
        bOwnDialogShowing = false;
        RedrawWindowNowUnlessLocked(this);
    });
    // 6. The history lists without pictures; visited and typed sorted.
    GuardedStep([&] {
        for (QListWidget *list : { FeaturePages.GFXListBoxVisited, FeaturePages.GFXListBoxTyped, FeaturePages.GFXListBoxChrono })
            for (int i = 0; i < list->count(); ++i)
                if (QListWidgetItem *item = list->item(i); item->data(Qt::DecorationRole).isValid())
                    item->setIcon(QIcon());
        TFavouritesModule::SortHistoryList(FeaturePages.GFXListBoxVisited);
        TFavouritesModule::SortHistoryList(FeaturePages.GFXListBoxTyped);
    });
    // 7. The QuickGroups.
    GuardedStep([&] { Groups->CheckAndLoadQuickGroups1stTimeIfNeededProc(); });

    // The closing steps run whatever happened above.
    GuardedStep([&] {
        if (!StartRecords->bSessionLauncherShown) {
            UnlockWindowUpdateAndClearLockFlag();
            if (!bVistaOrLater)
                repaint();
        }
    });
    bStartingUp = false;
    GuardedStep([&] {
        if (Downloads->DownloadManagerEnabled() && !Downloads->DownloadWindow()) {
            Check4AndCreateDLFormIfNeeded(0);
            Downloads->GoSetMiscDownloadManagerCaptionsIncDownloadForm();
        }
    });
    GuardedStep([&] {
        if (bRecoverSessionsAtStart) {
            Groups->RecoverReloadAutosavedSessions();
            RedrawWindowNowUnlessLocked(this);
        } else if (bLaunchQuickGroupsAtStart) {
            Groups->LoadLaunchQuickGroups();
            RedrawWindowNowUnlessLocked(this);
        }
    });
    // The sessions other browser windows left behind reopen in windows of their own, now that
    // this one is on screen (they start as further windows).
    GuardedStep([&] { Groups->ReopenAbandonedSessionWindows(); });
    // An autosave asked for during the start runs now that the rescued sessions are open.
    GuardedStep([&] { Groups->RunAutosaveHeldForStart(); });
    GuardedStep([&] {
        if (StartRecords->bFirstRunOfUser &&
            PrefStore.Write(prf::_1xUsStaIns, false)) {
            StartRecords->bFirstRunOfUser = false;
            Prf.set(QStringLiteral("1xUsStaIns"), false);
        }
    });
    // The sound server's client is loaded and connected on a worker thread while the first page
    // loads; the mixer step of stage 2 takes the mixer made.
    GuardedStep([&] { Media->PrepareMixer(); });
    Marks.iPostStartupTicksLeft = 30;
    state.bStartupStage1Running = false;
    GuardedStep([&] {
        if (StartRecords->sStartupWPDocument.isEmpty())
            return;
        const QString document = StartRecords->sStartupWPDocument;
        StartRecords->sStartupWPDocument.clear();
        WordProcessor->btnCorvalWPClick(nullptr);
        WordProcessor->OpenDocumentFile(document, 0);
    });
}

void TfrmBrowser::RunStartupStage2()
{
    TMasterTimerState &state = MasterTimer->state;
    state.bPostStartupLoading = true;

    GuardedStep([&] { Media->FindCDDrivesForEjectButtons(); });
    GuardedStep([&] {
        StartRecords->bPostStartupNavReady = true;
        NavPad->Restore3DNavigatorFromSavedPosition();
    });
    GuardedStep([&] {
        // Buttons the person already brought in (a new button, the bar's switch) keep the bar
        // as it was set then: loading them again here would turn the bar back on behind its
        // switch, which then neither shows the buttons nor lets a hover show them.
        if (FavButtons.bFavButtonsLoaded)
            return;
        if (Favourites->bFavButtonsOnAtStart) {
            Favourites->bFavButtonsPermaVis = true;
            Favourites->LoadFavButtonsAndFavPeopleFromINI();
            FavButtons.bFavButtonsLoaded = true;
        } else {
            Favourites->bFavButtonsPermaVis = false;
            FavButtons.bFavButtonsLoaded = false;
        }
    });
    GuardedStep([&] { FeaturePages.calendarCorval->GoToDate(MasterTimer->input.now().date()); });
    GuardedStep([&] {
        // The picture store's picture is kept at 24 bits per pixel.
        if (FeaturePages.imagePicStore->hasPicture())
            FeaturePages.imagePicStore->setPicture(
                QPixmap::fromImage(FeaturePages.imagePicStore->Picture().toImage().convertToFormat(QImage::Format_RGB888)));
    });
    GuardedStep([&] {
        if (!WordProcessor->bSpellPathsSet)
            WordProcessor->SetSpellAndThesaurusDictionaryPaths();
    });
    GuardedStep([&] {
        const QStringList mixers = Media->MixerDeviceNames();
        FeaturePages.cbMixers->addItems(mixers);
        if (FeaturePages.cbMixers->count() > 0)
            FeaturePages.cbMixers->setCurrentIndex(0);
        Media->cbMixersChange(FeaturePages.cbMixers);
        if (bVistaOrLater)
            state.dwVolumeTestDueTick = MasterTimer->input.monotonicMs() + 3000;
        else
            Media->DoInitialVolumeTestAndResetIfZero();
    });
    GuardedStep([&] {
        Protection->StartLoadingPermanentPopupLists();
        Downloads->LoadDLMgrExcludedDomains(sUserKvdatDir);
    });
    // The history lists are read now that the first page had the processor to itself.
    GuardedStep([&] { Favourites->StartHeldHistoryListsLoad(); });

    // Always, also after a failure above.
    state.bPostStartupLoading = false;
    Marks.iPostStartupTicksLeft = -9;
    LoopTrace::Mark("start-over");
    SetThreadPriorities(32);
    MasterTimer->bracket.dwLastSweepwardenHeartbeatTick = MasterTimer->input.monotonicMs();
    // The application message hook (PAMP) is attached.
    ReattachApplicationMessageHook();
    if (Media->MediaPlayerControl())
        MasterTimer->Arm(&TCountdowns::iPlaylistMenuTicksLeft, 2000);
    // The start's passing allocations (the window's build, the first page, the lists read so
    // far) leave free memory behind in the heap; it goes back to the system here.
    Processes::trimWorkingSet();
}
