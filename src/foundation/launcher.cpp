#include "launcher.h"

#include "copydatamessages.h"
#include "corvalonmain.h"
#include "startupdecisions.h"
#include "startupglobals.h"
#include "userfolders.h"
#include "windowsearch.h"

#include "guardedstep.h"
#include "helpercontrol.h"

#include "platform/looptrace.h"
#include "platform/processes.h"
#include "platform/shellfolders.h"
#include "platform/system.h"
#include "platform/windirectory.h"

#include <QFileInfo>
#include <QThread>

#include <exception>

// Another process shows the launcher caption "Corvalon Main": a launcher that is choosing a
// user, or another browser that has not named its user yet. A launcher ends this start at once.
// A browser that is still starting names itself moments later, so this start waits for it (at
// most a few seconds) instead of ending and losing its launch argument.
bool LauncherIsChoosing()
{
    constexpr qint64 kWaitForStartingInstanceMs = 5000;
    const qint64 until = PlatformSystem::monotonicMs() + kWaitForStartingInstanceMs;
    for (;;) {
        QList<qint64> starting;
        for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows())
            if (w.className == QLatin1String(kClassCorvalonMain) && w.handle != hCorvalonMainWnd &&
                CaptionIsLauncherCaption(w.caption))
                starting << w.processId;
        if (starting.isEmpty())
            return false;
        for (const Processes::ProcessEntry &p : Processes::processList()) {
            // A process whose program cannot be read any more is ending.
            if (!starting.contains(p.pid) || p.exePath.isEmpty())
                continue;
            const QFileInfo program(p.exePath);
            if (QFileInfo::exists(program.absolutePath() + QLatin1Char('/') + QLatin1String(kUserSetupProgramFile)))
                return true;
        }
        if (PlatformSystem::monotonicMs() > until)
            return false;
        QThread::msleep(50);
    }
}

void HandOverToChosenUser()
{
    try {
        bIsPrimaryInstance = false;
        sUserName = sChosenUser;

        hUserBrowserWnd = 0;
        if (FindInstanceWindow(4) && !sLaunchArg.isEmpty()) {
            LoopTrace::Mark("handover-sending", sLaunchArg);
            const int reply = SendCopyDataText(RunningBrowserLaunchText(sLaunchArg), hUserBrowserWnd);
            // Only a window that said it took the launch has it; a refusal, a window that went
            // away or a send that failed leave it to the next way.
            if (LaunchWasTaken(reply)) {
                QuitAtStart();
                return;
            }
        }

        hPrestartedInstanceWnd = 0;
        if (FindInstanceWindow(1)) {
            CopyDataTransport::SendStatus status = CopyDataTransport::SendStatus::Delivered;
            SendCopyDataText(WaitingInstanceLaunchText(sLaunchArg), hPrestartedInstanceWnd, &status);
            // A hung instance never got the launch (it was not sent): the user's copy takes it.
            // Any other answer leaves it with the instance.
            if (status != CopyDataTransport::SendStatus::Hung) {
                QuitAtStart();
                return;
            }
        }

        // This launcher has chosen and is ending: the copy it starts must not take it for a
        // launcher that is still choosing.
        if (hCorvalonMainWnd) {
            WindowDirectory::unregisterWindow(hCorvalonMainWnd);
            hCorvalonMainWnd = 0;
        }
        // The argument goes to the user's copy as one argument, never through a shell. This
        // process ends right after: the copy is started straight, not detached.
        Processes::startProgramBeforeExit(UserProgramFolder(sExeDir, sChosenUser) + QLatin1String(kBrowserProgramFile),
                                          UserCopyArguments(sLaunchArg));
    } catch (const std::exception &) {
        // the launcher ends without a message
    }
    QuitAtStart();
}

void SetUpStartingProcess(const QString &programFolder, bool launcherMode)
{
    GuardedStep([] {
        hMainThread = QThread::currentThreadId();
        Processes::setPriorityClass(Processes::PriorityClass::High);
        Processes::setCurrentThreadPriority(Processes::ThreadPriority::Highest);
    });
    dwLastSweepwardenProbeTick = PlatformSystem::GetTickCount();
    sExeDir = programFolder;
    ResolveShellFolders();
    bLauncherMode = launcherMode;
}

bool StartedAsLauncher()
{
    return QFileInfo::exists(ShellFolders::installFolder() + QLatin1String(kUserSetupProgramFile));
}

bool HandOverWithoutGui()
{
    if (!StartedAsLauncher())
        return false;
    LoopTrace::Mark("launcher-started");
    const QString programFolder = ShellFolders::installFolder();
    // Listed at once, as the hidden first form is, so that a start meanwhile sees a launcher.
    const WindowHandle handle =
        WindowDirectory::registerWindow(QLatin1String(kClassCorvalonMain), QLatin1String(kLauncherCaption), false,
                                        [](const CopyDataMessage &) { return qint64(0); });
    hCorvalonMainWnd = handle;
    const auto unlist = [handle] {
        WindowDirectory::unregisterWindow(handle);
        if (hCorvalonMainWnd == handle)
            hCorvalonMainWnd = 0;
    };

    const QString firstArgument = FirstCommandLineArgument();
    StartRoleFacts facts;
    bool vistaOrLater = false;
    GuardedStep(
        [&] { facts.supportedPlatform = IsSupportedWindowsVersion(PlatformSystem::platformVersion(), &vistaOrLater); });
    GuardedStep([&facts] { facts.launcherWindowExists = FindLauncherWindow() && LauncherIsChoosing(); });
    facts.firstArgument = firstArgument;
    facts.userSetupBesideProgram = true;
    GuardedStep([&] { facts.handOffUsers = BuildUserList(programFolder); });
    const StartRole role = DecideStartRole(facts);
    if (role == StartRole::EndSilently) {
        unlist();
        QuitAtStart();
        return true;
    }
    // A message, the updater, the user set-up or the user chooser: the GUI start does them.
    const QString launchArg = CleanLaunchArgument(firstArgument);
    if (role != StartRole::Launcher ||
        DecideLauncherChoice(int(facts.handOffUsers.size()), launchArg) != LauncherChoice::OnlyUser) {
        unlist();
        return false;
    }

    bVistaOrLater = vistaOrLater;
    sLaunchArg = launchArg;
    GuardedStep([] { GoKillANYUsersSweepwardenCauseSometimesTheyGetStuck(); });
    GuardedStep([] { GoKillANYUsersKindlemasterCauseSometimesTheyGetStuck(); });
    SetUpStartingProcess(programFolder, true);
    sChosenUser = facts.handOffUsers.first();
    HandOverToChosenUser();
    unlist();
    return true;
}
