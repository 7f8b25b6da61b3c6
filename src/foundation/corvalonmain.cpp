#include "corvalonmain.h"

#include "copydatamessages.h"
#include "guardedstep.h"
#include "handoverreceivers.h"
#include "handoverseams.h"
#include "helpercontrol.h"
#include "launcher.h"
#include "memini.h"
#include "messagedlg.h"
#include "prefstore.h"
#include "programicon.h"
#include "sessionwindows.h"
#include "startupdecisions.h"
#include "startupglobals.h"
#include "texthelpers.h"
#include "userfolders.h"
#include "windowsearch.h"

#include "platform/processes.h"
#include "platform/registry.h"
#include "platform/shellfolders.h"
#include "platform/system.h"
#include "platform/windirectory.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QThread>

#include <exception>
#include <optional>

TfrmCorvalonMain *frmCorvalonMain = nullptr;

namespace {

const QLatin1String kPrestarted("[sfl]");
const QLatin1String kSettingsFile("uprf.ini");

QString userCaption(bool prestarted)
{
    return (prestarted ? QStringLiteral("Corvalon Main [sfl]     (") : QStringLiteral("Corvalon Main     (")) +
        sUserName + QLatin1Char(')');
}

bool prestartedByArgument()
{
    return TrimLowChars(FirstCommandLineArgument()) == kPrestarted;
}

// The upgrade's failure names the updater as it is installed beside the browser.
QString UpdaterProblemText()
{
    return QStringLiteral(
               "\rCorvalon encountered a problem while upgrading.  (Error: Could not find or could not run ") +
        QLatin1String(kUpdaterProgramFile) + QLatin1Char(')');
}

QIcon applicationIcon()
{
    return ProgramIcon::Icon();
}

} // namespace

TfrmCorvalonMain::TfrmCorvalonMain(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmCorvalonMain"));
    setWindowTitle(QLatin1String(kLauncherCaption));
    frmCorvalonMain = this;

    // Listed at once, so a launcher or an instance starting meanwhile sees this one.
    m_handle = WindowDirectory::registerWindow(
        QLatin1String(kClassCorvalonMain), QLatin1String(kLauncherCaption), false,
        [this](const CopyDataMessage &message) { return TfrmCorvalonMainCopyData::WMCopyData(message, *this); });
    hCorvalonMainWnd = m_handle;
}

TfrmCorvalonMain::~TfrmCorvalonMain()
{
    if (!m_destroyed)
        FormDestroy();
    if (m_handle)
        WindowDirectory::unregisterWindow(m_handle);
    if (hCorvalonMainWnd == m_handle)
        hCorvalonMainWnd = 0;
    if (frmCorvalonMain == this)
        frmCorvalonMain = nullptr;
}

void TfrmCorvalonMain::SetCaption(const QString &caption)
{
    setWindowTitle(caption);
    WindowDirectory::setCaption(m_handle, caption);
}

void TfrmCorvalonMain::FormCreate()
{
    const QString firstArgument = FirstCommandLineArgument();

    // 1. The start-up state.
    bCreatingDownloadForm = false;
    bRestoreSessRescueMode = false;
    bPendingSflFirstPage = false;
    bShowUpdateCheckPage = false;
    bStartingUp = true;
    bIsPrimaryInstance = true;

    // 2. The message box of the start is made when the start first shows a message (every
    // message goes through MessageDlgCorval, which makes it): a start without one makes none.

    // 3. The platform.
    StartRoleFacts facts;
    bVistaOrLater = false;
    GuardedStep([&facts] {
        facts.supportedPlatform = IsSupportedWindowsVersion(PlatformSystem::platformVersion(), &bVistaOrLater);
    });
    if (DecideStartRole(facts) == StartRole::EndUnsupported) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\rCorval requires Windows XP Service Pack 2 or higher to run."));
        QuitAtStart();
        return;
    }

    // 4. A launcher is still choosing a user.
    GuardedStep([&facts] { facts.launcherWindowExists = FindLauncherWindow() && LauncherIsChoosing(); });
    if (DecideStartRole(facts) == StartRole::EndSilently) {
        QuitAtStart();
        return;
    }

    // 5. The launch argument.
    sLaunchArg = CleanLaunchArgument(firstArgument);

    // 6. The application's exception handler is part of the program's application object.

    // 7. Helpers of every user end; each user's browser starts its own again.
    GuardedStep([] { GoKillANYUsersSweepwardenCauseSometimesTheyGetStuck(); });
    GuardedStep([] { GoKillANYUsersKindlemasterCauseSometimesTheyGetStuck(); });

    // 8. The role.
    const QString programFolder = ShellFolders::installFolder();
    facts.firstArgument = firstArgument;
    facts.userSetupBesideProgram = StartedAsLauncher();
    GuardedStep([&facts, &programFolder] {
        if (facts.userSetupBesideProgram) {
            facts.handOffUsers = BuildUserList(programFolder);
        } else {
            QString folder = programFolder;
            folder.chop(1);
            facts.handOffUsers = { folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1) };
        }
    });
    const StartRole role = DecideStartRole(facts);

    if (role == StartRole::UpdaterHandOff) {
        // 9. Only the updater runs; the argument goes to it as it is.
        try {
            const QString parameter = TrimLowChars(firstArgument);
            const int answer =
                Processes::startProgram(programFolder + QLatin1String(kUpdaterProgramFile), { parameter });
            if (!Processes::started(answer))
                SimpleCorvalWarningMessage(UpdaterProblemText());
        } catch (const std::exception &) { }
        QuitAtStart();
        return;
    }

    SetUpStartingProcess(programFolder, facts.userSetupBesideProgram);

    // 10. A launcher hands over and ends.
    if (role == StartRole::Launcher) {
        QApplication::setWindowIcon(applicationIcon());
        RunLauncher();
        QuitAtStart();
        return;
    }

    // 11. A user's browser: the user and the folders come from where the program lies.
    bool firstRun = false;
    GuardedStep([&firstRun] { firstRun = DeriveUserFolders(sExeDir); });

    // 12. A newer version installed: the person may finish the upgrade now.
    if (CheckForNewerVersionOfUserExesInstalledAndGiveUserUpgradeNowOption())
        return;

    // 13. The folders, and the start files on the user's first run. Temporary files that
    // writes cut short by a killed process left are removed.
    GuardedStep([] { CreateUserFolders(); });
    GuardedStep([] { RemoveStaleWriteLeftovers(); });
    if (firstRun)
        GuardedStep([] { CopyFirstRunFiles(); });

    // 14. A pre-started instance of this user waits: it takes this start over.
    bool waiting = false;
    hPrestartedInstanceWnd = 0;
    GuardedStep([&waiting] { waiting = FindInstanceWindow(3); });
    // A hung instance is not sent the start (it would never take it): this process goes on as
    // an ordinary browser instead of ending with the start lost.
    CopyDataTransport::SendStatus handedOver = CopyDataTransport::SendStatus::Delivered;
    switch (DecideInstanceStart(firstArgument, sLaunchArg, waiting)) {
    case InstanceStart::WakeWaitingInstance:
        GuardedStep([&handedOver] { SendCopyDataText(QStringLiteral("[sfl]"), hPrestartedInstanceWnd, &handedOver); });
        if (handedOver == CopyDataTransport::SendStatus::Hung)
            break;
        QuitAtStart();
        return;
    case InstanceStart::HandToWaitingInstance:
        GuardedStep([&handedOver] {
            SendCopyDataText(WaitingInstanceLaunchText(sLaunchArg), hPrestartedInstanceWnd, &handedOver);
        });
        if (handedOver == CopyDataTransport::SendStatus::Hung)
            break;
        QuitAtStart();
        return;
    case InstanceStart::Ordinary:
    case InstanceStart::Prestarted:
        break;
    }

    // 15. Another visible browser window of the user makes this one a secondary instance. A
    // window started to reopen another window's session is one whatever it finds: the primary
    // that started it may not be on screen yet.
    GuardedStep([] { FindInstanceWindow(5); });
    if (SessionWindows::WindowOfRecoveryArgument(sLaunchArg) > 0)
        bIsPrimaryInstance = false;

    // 16. The platform's sound-scheme selection is cleared; the form stays off screen and
    // off the task bar; the caption tells the other processes who this is.
    GuardedStep([] {
        const QString key = QStringLiteral("AppEvents\\Schemes\\Apps\\.Default\\CCSelect\\.Current");
        if (Registry::keyExists(Registry::Hive::CurrentUser, key))
            Registry::deleteKey(Registry::Hive::CurrentUser, key);
    });
    setGeometry(-10, -10, 0, 0);
    bLastSessionAbnormal = false;
    bRecoverSessionsAtStart = false;
    bLaunchQuickGroupsAtStart = false;
    SetCaption(userCaption(prestartedByArgument()));

    // 17. The interface font.
    ChooseInterfaceFont();

    // 18. The settings.
    LoadStartupSettings();
}

void TfrmCorvalonMain::ChooseInterfaceFont()
{
    sInterfaceFontName = QStringLiteral("MS Sans Serif");
    bFontsAdded = false;
    try {
        const QStringList families = QFontDatabase::families();
        InterfaceFontFacts facts;
        // The first rule, the newer platform line, stood for "Tahoma is installed"; here the
        // installed families themselves decide.
        facts.tahomaInstalled = families.contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive);
        facts.msSansSerifInstalled = families.contains(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive);
        facts.otherMainFormExists = !facts.tahomaInstalled && FindOtherCorvalonMainWindow();
        facts.addFontFiles = [this] {
            // Fonts are added for this process only; nothing is installed for the system.
            int added = 0;
            for (const char *file : { "tahoma.ttf", "tahomabd.ttf" }) {
                const QString path = sUserKvdatDir + QLatin1String(file);
                if (sUserKvdatDir.isEmpty() || !QFileInfo::exists(path))
                    continue;
                const int id = QFontDatabase::addApplicationFont(path);
                if (id >= 0) {
                    m_addedFontIds << id;
                    ++added;
                }
            }
            return added;
        };
        sInterfaceFontName = ChooseInterfaceFontName(facts, &bFontsAdded);
    } catch (const std::exception &) {
        sInterfaceFontName = QStringLiteral("Tahoma");
    }
}

void TfrmCorvalonMain::LoadStartupSettings()
{
    TStartupServices &services = StartupServices();
    slQuickGroupsToLaunch.clear();
    const QString fileName = sUserKvdatDir + QLatin1String(kSettingsFile);
    const bool prestarted = prestartedByArgument();

    const auto load = [&services, prestarted](TMemIniFile &ini) {
        slQuickGroupsToLaunch = ini.ReadSectionValues(QStringLiteral("QGs2Launch"));
        sLaunchMode = ini.ReadString(QStringLiteral("Flags"), QStringLiteral("LnchMod"), QStringLiteral("ShwLnch"));
        bool changed = false;
        try {
            changed = services.LoadPrfKeys(ini);
        } catch (const std::exception &) { }
        if (!prestarted) {
            if (bIsPrimaryInstance) {
                bLastSessionAbnormal = ini.ReadBool(QStringLiteral("absesstrm"), QStringLiteral("prim"), false);
                ini.WriteBool(QStringLiteral("absesstrm"), QStringLiteral("prim"), true);
                ini.WriteBool(QStringLiteral("wonce"), QStringLiteral("DntShwAFrzSess"), false);
                changed = true;
            } else {
                bLastSessionAbnormal = false;
            }
        } else {
            bLastSessionAbnormal = false; // read when the instance is woken
        }
        return changed;
    };

    // Several processes of the user share the file: it is read and written back under its lock.
    // The start goes on while the file is written and flushed to the disk behind it.
    bool loaded = false;
    if (!sUserKvdatDir.isEmpty())
        ChangeIniFileLockedWriteBehind(fileName, [&loaded, &load](TMemIniFile &ini) {
            loaded = true;
            return load(ini);
        });
    if (loaded)
        return;

    bool ok = !sUserKvdatDir.isEmpty();
    TMemIniFile ini;
    if (ok) {
        ini = TMemIniFile(fileName, &ok);
    }
    if (!ok) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\rCorval has encountered an error and needs to close.\r\r(Its "
                                                  "settings file %1 could not be read.)")
                                       .arg(fileName));
        QuitAtStart();
        return;
    }
    if (load(ini))
        ini.UpdateFile();
}

void TfrmCorvalonMain::FormShow()
{
    try {
        if (prestartedByArgument())
            return;
        DoWhatUsedToBeAllTheMainFormShowStartUpStuff(QString());
        // The main window shows at once: nothing the start-up choices leave behind waits for a
        // later turn of the message loop (a pre-started instance woken up shows it the same way).
        ShowFrmBrowser();
    } catch (const std::exception &) { }
}

void TfrmCorvalonMain::ShowFrmBrowser()
{
    try {
        THandOverServices *window = HandOverServices();
        if (window && !window->TfrmBrowserVisible())
            window->ShowTfrmBrowser();
    } catch (const std::exception &) { }
}

bool TfrmCorvalonMain::FormCloseQuery()
{
    // The form may close when no close request of the main window is counting down.
    THandOverServices *window = HandOverServices();
    if (!window || window->CloseRequestTicksLeft() < 0)
        Tag = 5;
    return Tag == 5;
}

void TfrmCorvalonMain::FormDestroy()
{
    m_destroyed = true;
    try {
        // The fonts belong to the application object; once it ended, they went with it.
        if (bFontsAdded && QCoreApplication::instance() && !FindOtherCorvalonMainWindow()) {
            for (int id : std::as_const(m_addedFontIds))
                QFontDatabase::removeApplicationFont(id);
            m_addedFontIds.clear();
            bFontsAdded = false;
        }
    } catch (const std::exception &) { }
    try {
        StartupServices().EndProcessNow();
    } catch (const std::exception &) { }
}

void TfrmCorvalonMain::SkinData1SkinChanged()
{
    AdjustExcludedControlColorsForNewSkin();
}

void TfrmCorvalonMain::AdjustExcludedControlColorsForNewSkin()
{
    GuardedStep([] {
        if (THandOverServices *window = HandOverServices())
            window->AdjustExcludedControlColorsForNewSkin();
    });
}

void TfrmCorvalonMain::MakeSureCleanupHelperRuns()
{
    bSweepwardenWindowFound = false;
    SendTheSweepwardenACopyDataMessage(998);
    if (!bSweepwardenWindowFound) {
        dwLastSweepwardenProbeTick = PlatformSystem::GetTickCount();
        StartCleanupHelper();
    }
}

void TfrmCorvalonMain::DoWhatUsedToBeAllTheMainFormShowStartUpStuff(const QString &text)
{
    TStartupServices &services = StartupServices();
    TPrefStore &prefs = UserPrefStore();
    try {
        StartupChoiceFacts facts;
        facts.text = text;
        facts.firstArgument = TrimLowChars(FirstCommandLineArgument());
        facts.noCommandLineParameters = facts.firstArgument.isEmpty();
        facts.newerVersionOnline = services.PrfBool(QStringLiteral("nVrAv4DlgTu"));
        facts.relaunchSameTabs = services.PrfBool(QStringLiteral("URRlncOCl"));
        facts.primary = bIsPrimaryInstance;
        facts.lastSessionAbnormal = bLastSessionAbnormal;
        facts.launchMode = sLaunchMode;

        StartupChoiceHooks hooks;
        hooks.clearNewerVersionOnline = [&services, &prefs] {
            services.SetPrfBool(QStringLiteral("nVrAv4DlgTu"), false);
            if (!sUserKvdatDir.isEmpty())
                prefs.Write(prf::nVrAv4DlgTu, false);
        };
        hooks.askShowUpdatePage = [] {
            return MessageDlgCorval(
                       QStringLiteral("Update Announcement"),
                       QStringLiteral("\rA newer version of Corvalon is available online.\r\rWould you like "
                                      "to launch Corval's update information page for more details?\r\r(you "
                                      "can turn off this automatic update check in User Preferences)"),
                       kGlyphQuestion, kButtonsYesNo, 0) == kResultYes;
        };
        hooks.clearRelaunchSameTabs = [&services] { services.SetPrfBool(QStringLiteral("URRlncOCl"), false); };
        hooks.countSessionTabs = [] { return CountAutosavedSessionTabs(sUserKvdatDir); };
        // The sessions further windows left are looked for by the primary window only.
        lstRescueSessionWindows.clear();
        if (bIsPrimaryInstance && !sUserKvdatDir.isEmpty())
            GuardedStep([] { lstRescueSessionWindows = SessionWindows::AbandonedWindows(sUserKvdatDir); });
        hooks.countAbandonedWindowPages = [] {
            int pages = 0;
            for (const int window : lstRescueSessionWindows)
                pages += SessionWindows::CountSessionPages(sUserKvdatDir, window);
            return pages;
        };
        hooks.showSessionRescue = [](bool ownLayers) {
            bOwnWindowOpening = true;
            bOwnDialogShowing = true;
            bRestoreSessRescueMode = true;
            bRescueOwnLayers = ownLayers;
            int result = kRescueResultNotShown;
            try {
                // The dialog is the main window's; without one neither choice is made.
                if (THandOverServices *window = HandOverServices())
                    result = window->ShowRestoreSessRescue(QStringLiteral("Corvalon Session Rescue   (") + sUserName +
                                                           QLatin1Char(')'));
            } catch (const std::exception &) { }
            bOwnDialogShowing = false;
            return result;
        };
        hooks.ensureCleanupHelper = [this] { MakeSureCleanupHelperRuns(); };

        const StartupChoices choices = DecideStartupChoices(facts, hooks);
        if (choices.showUpdateCheckPage)
            bShowUpdateCheckPage = true;
        bShowSessionLauncherAtStart = choices.showSessionLauncher;
        bRecoverSessionsAtStart = choices.recoverSessions;
        bRecoverSessionWindowsAtStart = choices.recoverWindows;
        if (choices.discardWindows)
            for (const int window : std::as_const(lstRescueSessionWindows))
                SessionWindows::RemoveSessionFiles(sUserKvdatDir, window);
        // A window started to reopen another window's session does so once it has claimed that
        // window's number (the main window's show).
        if (SessionWindows::WindowOfRecoveryArgument(sLaunchArg) > 0)
            bRecoverSessionsAtStart = true;
        if (choices.launchQuickGroups)
            bLaunchQuickGroupsAtStart = true;

        // 4. The application's icon for its windows.
        const QIcon icon = applicationIcon();
        QApplication::setWindowIcon(icon);
        setWindowIcon(icon);
    } catch (const std::exception &) {
        // the main window is shown all the same
    }
}

bool TfrmCorvalonMain::CheckForNewerVersionOfUserExesInstalledAndGiveUserUpgradeNowOption()
{
    try {
        const QList<UpgradeFilePair> pairs =
            UpgradeFilePairs(sInstallDir, sExeDir, QCoreApplication::applicationFilePath());
        if (!NewerProgramFilesInstalled(pairs))
            return false;
        StartupServices().SetPrfBool(QStringLiteral("nVrAv4DlgTu"), false);
        if (!sUserKvdatDir.isEmpty()) {
            TPrefStore &prefs = UserPrefStore();
            prefs.Write(prf::nVrAv4DlgTu, false);
            prefs.Write(prf::dLsVupCk3, QDate::currentDate());
        }
        const int answer =
            MessageDlgCorval(QStringLiteral("Newer Version of Corvalon Detected"),
                             QStringLiteral("\rA newer version of Corvalon has been installed on this computer.  \r\r"
                                            "Press Yes to finish upgrading your user copy of Corvalon.  \r\r(this "
                                            "usually takes less than 30 seconds)\r"),
                             kGlyphQuestion, kButtonsYesNo, 0);
        if (answer != kResultYes)
            return false;
        GuardedStep([] { GoKillANYUsersSweepwardenCauseSometimesTheyGetStuck(); });
        GuardedStep([] { GoKillANYUsersKindlemasterCauseSometimesTheyGetStuck(); });
        const int started = Processes::startProgram(sInstallDir + QLatin1String(kUpdaterProgramFile),
                                                    { QStringLiteral("UPGUSR:") + sUserName });
        if (!Processes::started(started)) {
            // Ending now would end every later start the same way: the browser goes on with the
            // copy it has.
            SimpleCorvalWarningMessage(UpdaterProblemText());
            return false;
        }
        GuardedStep([] { GoKillANYUsersSweepwardenCauseSometimesTheyGetStuck(); });
        GuardedStep([] { GoKillANYUsersKindlemasterCauseSometimesTheyGetStuck(); });
        Processes::trimWorkingSet();
        QuitAtStart();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
