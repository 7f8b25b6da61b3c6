#include "launcher.h"

#include "chooseuser.h"
#include "corvalonmain.h"
#include "messagedlg.h"
#include "startupdecisions.h"
#include "startupglobals.h"
#include "userfolders.h"
#include "windowsearch.h"

#include "platform/processes.h"

#include <QDateTime>
#include <QFileInfo>

#include <exception>

// The launcher's start that may ask: the user list, a message when there is nobody to hand
// over to, the user chooser. Kept apart from the hand-over itself, which the launcher program
// runs without any GUI library loaded.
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
