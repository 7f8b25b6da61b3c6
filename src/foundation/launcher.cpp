#include "launcher.h"

#include "chooseuser.h"
#include "copydatamessages.h"
#include "corvalonmain.h"
#include "messagedlg.h"
#include "startupdecisions.h"
#include "startupglobals.h"
#include "userfolders.h"
#include "windowsearch.h"

#include "platform/processes.h"
#include "platform/windirectory.h"

#include <QDateTime>
#include <QFileInfo>

#include <exception>

void RunLauncher()
{
    QStringList users;
    int mostRecent = 0;
    try {
        users = BuildUserList(sExeDir);
        QList<QDateTime> dates;
        for (const QString &user : users)
            dates << UserHistoryDate(user);
        mostRecent = FindMostRecentUser(users, dates, QDateTime::currentDateTime(), &sChosenUser);
    } catch (const std::exception &) {
        // an unreadable install folder has no users
    }

    switch (DecideLauncherChoice(int(users.size()), sLaunchArg)) {
    case LauncherChoice::NoUsers:
        SimpleCorvalInfoMessage(
            QStringLiteral("\r\r  Please run 'CorvalUsers.exe' from the directory where you installed Corvalon  \r\r"
                           "    (Error:  No Corvalon users have been set up yet.)"));
        QuitAtStart();
        return;
    case LauncherChoice::StartUserSetup:
        if (QFileInfo::exists(sExeDir + QLatin1String(kUserSetupProgramFile)))
            Processes::startProgram(sExeDir + QLatin1String(kUserSetupProgramFile));
        else
            SimpleCorvalInfoMessage(
                QStringLiteral("\r\rThis appears to be a \"Lost Corval\" (a mislocated Corvalon program file).  "
                               "Please try running Corvalon from the directory where you first installed it. "));
        QuitAtStart();
        return;
    case LauncherChoice::OnlyUser:
        sChosenUser = users.first();
        break;
    case LauncherChoice::Chooser: {
        sRunningBrowserUser.clear();
        FindInstanceWindow(2);
        const int preselected = ChooserPreselection(users, sRunningBrowserUser, mostRecent);
        const QString chosen = ChooseUserForLaunch(users, preselected, sLaunchArg);
        if (chosen.isEmpty()) {
            QuitAtStart();
            return;
        }
        sChosenUser = chosen;
        break;
    }
    }
    HandOverToChosenUser();
}

void HandOverToChosenUser()
{
    try {
        bIsPrimaryInstance = false;
        sUserName = sChosenUser;

        hUserBrowserWnd = 0;
        if (FindInstanceWindow(4) && !sLaunchArg.isEmpty()) {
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
            SendCopyDataText(WaitingInstanceLaunchText(sLaunchArg), hPrestartedInstanceWnd);
            QuitAtStart();
            return;
        }

        // This launcher has chosen and is ending: the copy it starts must not take it for a
        // launcher that is still choosing.
        if (hCorvalonMainWnd) {
            WindowDirectory::unregisterWindow(hCorvalonMainWnd);
            hCorvalonMainWnd = 0;
        }
        // The argument goes to the user's copy as one argument, never through a shell.
        Processes::startProgram(UserProgramFolder(sExeDir, sChosenUser) + QLatin1String(kBrowserProgramFile),
                                UserCopyArguments(sLaunchArg));
    } catch (const std::exception &) {
        // the launcher ends without a message
    }
    QuitAtStart();
}
