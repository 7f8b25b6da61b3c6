// The show handler of the main window: display check, placement, the browser control's
// process-wide switches, the caption, the cleanup helper, the command line, the first tab of
// each layer, and the master timer started.
#include "browserwindow.h"
#include "browserhost.h"
#include "browsercreate.h"
#include "displaymodefix.h"
#include "sessionsettings.h"

#include "commandline.h"
#include "cvnform.h"
#include "downloads/downloadsmodule.h"
#include "downloads/mediamodule.h"
#include "favourites/favouritesmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/handoverreceivers.h"
#include "foundation/helpercontrol.h"
#include "foundation/inputhelpers.h"
#include "foundation/memini.h"
#include "foundation/sessionwindows.h"
#include "foundation/startupglobals.h"
#include "foundation/texthelpers.h"
#include "foundation/windowhelpers.h"
#include "foundation/windowsearch.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsmodule.h"
#include "foundation/imgbtn.h"
#include "mastertimer.h"
#include "navigation/navigationmodule.h"
#include "pictures/picturesmodule.h"
#include "platform/webbrowser.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QRadioButton>
#include <QScreen>
#include <QThread>
#include <QUrl>
#include <QWindow>

#include <array>

namespace {

// The 28 process-wide features of the browser control, on or off, in their number order.
constexpr std::array<bool, 28> kFeatureStates = {
    false, true,  false, false, false, false, true, true, false, false, false, false, false, false,
    false, false, false, false, true,  false, true, true, true,  false, true,  true,  false, false,
};

QString MakersForumAddress()
{
    // The program's own start page stands in for the maker's forum.
    return QStringLiteral("about:clicks");
}

} // namespace

void TfrmBrowser::CreateStartupBlankTabOnLayer(int layer, int slot, const QString &url, int trustLevel)
{
    TabSlots->CreateNextWBandNavIt(layer, slot, url, trustLevel);
}

void TfrmBrowser::CreateFirstTab()
{
    // Slot 1 is made without its blank page when a first page follows: the page is sent at
    // once, and loads while the window's painting is still held for the first-show ticks. It is
    // sent before the browser first shows, which sets up the engine's drawing of the view: the
    // page process starts and the request goes out meanwhile.
    if (bShowUpdateCheckPage || !StartRecords->sFirstPageURL.isEmpty()) {
        TabSlots->CreateNextWBandNavIt(1, 1, StartRecords->iFirstPageTrustLevel, false, QString(), true, State.sAboutBlank, QString(),
                                       QString(), QString(), QString(), true, 0, false, false);
        TabSlots->MarkStartupTab(1);
        OpenFirstPageInSlot1();
        if (TEmbeddedWB *browser = TabSlots->GetWBFromPanelNumFunc(1))
            browser->show();
        return;
    }
    CreateStartupBlankTabOnLayer(1, 1, State.sAboutBlank, StartRecords->iFirstPageTrustLevel);
}

void TfrmBrowser::SetBrowserControlFeatureSwitches()
{
    Protection->CoInternetSetFeaturesEnabled(SET_FEATURE_ON_PROCESS, kFeatureStates);
}

void TfrmBrowser::ForgetTheWelcomePage()
{
    Prf.set(QStringLiteral("Onthlpdcs"), false);
    PrefStore.Write(prf::Onthlpdcs, false);
}

void TfrmBrowser::ApplyStartupCommand()
{
    TStartupCommand command;
    const bool normalStart = !bPendingSflFirstPage && IsNormalStartParameter(StartRecords->sCommandLineParam);
    if (bPendingSflFirstPage) {
        // A pre-started instance woken with a first page.
        command = ParseWokenInstanceTarget(sPendingCopyDataWord);
        bPendingSflFirstPage = false;
        sPendingCopyDataWord.clear();
    } else if (!IsNormalStartParameter(StartRecords->sCommandLineParam)) {
        Navigation->ClearBeforeNavMarks(1);
        command = ParseStartupCommandLine(StartRecords->sCommandLineParam);
        // Another program chose Trusted-site for this address: only the person may agree to it.
        if (command.bTrustedMarker &&
            !Protection->ShowTrustedLevelWONCEWarningIfNotOptedOut(QStringLiteral("in the new browser window")))
            command.iFirstPageTrustLevel = 3;
    } else {
        // A normal start: the launch page.
        if (State.sHomePageURL.isEmpty())
            State.sHomePageURL = MakersForumAddress();
        QString page;
        if (Prf.boolValue(QStringLiteral("UDlHePae")))
            page = State.bCloseThenRelaunchSameTabs ? State.sAboutBlank : State.sHomePageURL;
        else if (Prf.intValue(QStringLiteral("AlLnChoPtn")) == 1)
            page = State.sAboutClicks;
        else
            page = State.sAboutBlank;
        if (bRecoverSessionsAtStart)
            page = State.sAboutBlank;
        if (Prf.boolValue(QStringLiteral("Onthlpdcs"))) {
            QThread::msleep(100);
            if (!Marks.bTimerTHXEnabled)
                QCoreApplication::processEvents();
            ForgetTheWelcomePage();
            page = QUrl::fromLocalFile(sInstallKvdatDir + QStringLiteral("help/Welcome to Corval! (first time).htm"))
                       .toString();
        }
        command.sFirstPageURL = page;
        command.iFirstPageTrustLevel = 3;
    }
    // The welcome page belongs to the first start only: a first start that opens an address
    // (or a woken instance's page) shows that page, and the welcome does not turn up later.
    if (!normalStart && Prf.boolValue(QStringLiteral("Onthlpdcs")))
        ForgetTheWelcomePage();
    StartRecords->sFirstPageURL = command.sFirstPageURL;
    StartRecords->iFirstPageTrustLevel = command.iFirstPageTrustLevel;
    if (command.bSetNewTabDefault)
        Protection->ChangeTrustLevelButtonAndLevelTo(3);
    if (!command.sStartupWPDocument.isEmpty())
        StartRecords->sStartupWPDocument = command.sStartupWPDocument;
    if (command.iPendingLaunchAction > 0) {
        iPendingLaunchAction = command.iPendingLaunchAction;
        sPendingLaunchTarget = command.sPendingLaunchTarget;
    }
}

void TfrmBrowser::FormShow()
{
    // 1. The screen's dots per inch.
    ReadScreenLogPixelsY();

    // 2. The display check.
    bool stop = false;
    GuardedStep([&] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const int depth = screen ? screen->depth() : 24;
        if (!Media->MediaPlayerFullScreen())
            stop = !DisplayCheck->GoCheckColorDepthAndDimensionsAndForceIfInadequateOrSuperHalt();
        if (depth < 24) {
            QIcon icon(TitleStrip.imageHelp->Picture());
            if (CleanThisIconUp(icon, colorFromPlatformInt(0xFDF3E3)))
                TitleStrip.imageHelp->setPicture(icon.pixmap(16, 16));
        }
    });
    if (stop)
        return;

    // 3. The search shelf; the popup zapper's look.
    GuardedStep([&] {
        Favourites->InitialLoadOfSearchShelfButtons();
        if (Protection->IsThePopZaprAtMinimumRecommendedLevelFunc())
            Protection->SetPopZaprButtonBmpsAndHint(true);
    });

    // 4. The platform values of the session.
    GuardedStep([&] { SessionSettings->ReinitPrimarySessionSuppressYuckySoundsPlusOtherUserRegSettings(); });

    // 5. The default geometry; the ad-blocker whitelist.
    GuardedStep([&] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
        Layout->rcDefaultGeometry = DefaultWindowGeometry(s.width(), s.height(), GetTaskBarHeightAllowanceFunc());
        Protection->LoadAdBlockerWhitelistFile();
    });

    // 6. The saved placement.
    GuardedStep([&] {
        bool readable = !sUserKvdatDir.isEmpty();
        TMemIniFile ini(sUserKvdatDir + QStringLiteral("uprf.ini"), &readable);
        const QString prf = QStringLiteral("prf");
        if (readable && !ini.ReadBool(prf, QStringLiteral("mXdOneX"), true)) {
            setWindowState(windowState() & ~Qt::WindowMaximized);
            const int h = ini.ReadInteger(prf, QStringLiteral("iHTonExi"), Layout->rcDefaultGeometry.height());
            const int w = ini.ReadInteger(prf, QStringLiteral("iWDonExi"), Layout->rcDefaultGeometry.width());
            const int top = qMax(0, ini.ReadInteger(prf, QStringLiteral("iTPonExi"), Layout->rcDefaultGeometry.top()));
            const int left = qMax(0, ini.ReadInteger(prf, QStringLiteral("iLFonExi"), Layout->rcDefaultGeometry.left()));
            setGeometry(left, top, w, h);
            // The native window of an instance started ahead and shown only now can still carry
            // the maximised state of its creation; the window manager would maximise it again.
            if (QWindow *native = windowHandle(); native && native->windowStates() != windowState())
                native->setWindowStates(windowState());
        } else {
            // A maximised start (the first one, too): the default geometry is the window's
            // normal place, which the restore brings it back to.
            const Qt::WindowStates state = windowState();
            if (state & Qt::WindowMaximized)
                setWindowState(state & ~Qt::WindowMaximized);
            setGeometry(Layout->rcDefaultGeometry);
            setWindowState(state | Qt::WindowMaximized);
        }
    });

    // 7. The browser control's 28 process-wide feature switches, in one guard.
    GuardedStep([&] { SetBrowserControlFeatureSwitches(); });

    // 8. The small player's notice.
    GuardedStep([&] { ControlPanel.pnlLittlePlayerNotification->move(8, 22); });

    // 9. The caption the other programs match.
    GuardedStep([&] { setWindowTitle(QStringLiteral("Corvalon     (") + sUserName + QStringLiteral(")")); });

    // 10. The cleanup helper: probed, started when it does not answer.
    GuardedStep([&] {
        bSweepwardenWindowFound = false;
        SendTheSweepwardenACopyDataMessage(998);
        qint64 &probeTick = MasterTimer->state.dwLastSweepwardenProbeTick;
        const qint64 now = MasterTimer->input.monotonicMs();
        if (!bSweepwardenWindowFound) {
            if (now - probeTick > 3000) {
                probeTick = now;
                StartCleanupHelper();
            }
        } else {
            SendTheSweepwardenACopyDataMessage(1);
        }
    });

    // 11. Status texts; the optional buttons. The search box stays in web-search mode with its
    // own hint: what is typed into it and entered is searched, until a find command asks for
    // find mode.
    GuardedStep([&] {
        StatusBar.lblStatusCaption->setCaption(QString());
        StatusBar.lblStatus1Text->setCaption(QString());
        Host->ShowOrHideExtraControlPanelButtons(false, 0);
        Host->ShowOrHideExtraBottomPanelButtons(false, 0);
    });

    // 12. A further window claims its window number. (The primary instance's session files move
    // back one place once the first page is asked for, below.)
    GuardedStep([&] {
        StartRecords->sStartupWPDocument.clear();
        if (!bIsPrimaryInstance)
            Groups->ClaimSessionWindow(SessionWindows::WindowOfRecoveryArgument(StartRecords->sCommandLineParam));
    });

    // 13. Colours; the trust-level radio group's buttons stay unskinned.
    GuardedStep([&] {
        PaintPageAreaBackground();
        if (Favourites->rgButtonTrustLevel)
            for (QAbstractButton *b : Favourites->rgButtonTrustLevel->Buttons())
                b->setProperty("Tag", 99);
        MasterTimer->state.iSearchBoxColor =
            platformIntFromColor(ControlPanel.comboUSearch->palette().color(QPalette::Base));
    });

    // 14. The first page.
    GuardedStep([&] { ApplyStartupCommand(); });
    MasterTimer->Arm(&TCountdowns::iFirstShowTicksLeft, 10);
    GuardedStep([&] { CreateFirstTab(); });

    // 15. The first tabs of layers 2 and 3, at the default level for new tabs. Their blank pages
    // are asked for once the first page has been on its way for the first-show ticks
    // (StartFirstPage): asked for now, they would start in the engine alongside it.
    GuardedStep([&] {
        const int level = ControlPanel.btnSetSecurityMode->Tag() > 0 ? ControlPanel.btnSetSecurityMode->Tag() : 3;
        TabSlots->CreateStartupTabHoldingItsPage(2, 31, State.sAboutBlank, level);
        TabSlots->CreateStartupTabHoldingItsPage(3, 32, State.sAboutBlank, level);
    });

    // 16. Picture and media panel widths.
    GuardedStep([&] {
        FeaturePages.pnlPicPreviewAndControls->resize(340, FeaturePages.pnlPicPreviewAndControls->height());
        FeaturePages.pnlMP3LeftBacker->resize(qMax(0, width() - 399), FeaturePages.pnlMP3LeftBacker->height());
    });

    // 17. The window counts as shown.
    MasterTimer->state.dwMetricsTick = MasterTimer->input.monotonicMs();
    MasterTimer->state.bMainFormShown = true;

    // 18. One layout pass; the tabs of layer 1; painting held until the timer releases it.
    GuardedStep([&] {
        Layout->DoFakeFormResize();
        TabSlots->AdjustPageTabSizeProc(1, 0);
        update();
        bWindowUpdateLocked = true;
        LockWindowUpdateForHandle(this);
    });

    // 19. The thumbnail helper, when previews or page thumbnails are wanted.
    GuardedStep([&] {
        if (Pictures->bLinkPreviewOn || TabStrip.bGenerateThumbs)
            LaunchCorvalKindlemasterForThisUserIfNotInMemory();
    });

    // 20. Newsfeed checks from now on.
    GuardedStep([&] {
        MasterTimer->state.iNextNewsCheckSecs = 120;
        MasterTimer->state.dtNewsCheckBase = MasterTimer->input.now();
    });

    // 21. The master timer runs.
    timerMASTER().start();

    // The session autosave files of the primary instance move back one place (no autosave writes
    // them before the start is over). What the first page does not need waits until the window
    // first paints (StartFirstPage): the first page's request goes out and is answered on this
    // thread meanwhile.
    GuardedStep([&] {
        if (bIsPrimaryInstance)
            Groups->MoveNewerAutosaveFilesToOlder(0);
    });

    // 22. The process working set is not pinned on this platform (the system manages it).
}

void TfrmBrowser::PaintPageAreaBackground()
{
    // The colour behind the pages and the tab area.
    const QColor back = colorFromPlatformInt(13467962);
    QPalette palette = Panels.pnlClient->palette();
    palette.setColor(QPalette::Window, back);
    Panels.pnlClient->setPalette(palette);
    if (auto *master = qobject_cast<TPanel *>(Widgets.pnlMaster.data()))
        master->setColor(back);
}
