/*
 * Checks the single command-line parameter, runs the job it names and hands back an exit code with
 * a message for the caller to print. Run passes the arguments through ParseArguments, and only a
 * request without a problem reaches MakeDefaultBrowser or UpgradeUser. The user name is checked
 * there before a folder path is built from it. UpgradeUser goes on to restart the browser even
 * when replacing the files failed.
 */
#include "updater.h"

#include "foundation/desktopregistration.h"
#include "foundation/userfolders.h"

#include "platform/processes.h"
#include "platform/shellfolders.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace Updater {

namespace {

// How long an upgrade waits for the user's browsers that are ending before it starts one again.
constexpr int kWaitForEndingBrowserMs = 5000;

QString withoutEnclosingQuotes(const QString &text)
{
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    // Just one pair is removed.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

// The name becomes part of a folder path, so anything that could lead to another folder is
// refused.
bool isPlainName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

// The browser processes that run the user's copy of the program.
QList<qint64> browsersOf(const QString &userProgram)
{
    QList<qint64> ids;
    // Paths are compared as exact text, so a process counts only if its path is spelled just like
    // the one built in UpgradeUser.
    for (const Processes::ProcessEntry &p : Processes::processList())
        if (p.exePath == userProgram)
            ids << p.pid;
    return ids;
}

} // namespace

// Each early return after a problem leaves the job at Invalid, its initial value; Run relies on
// that to report the problem.
Request ParseArguments(const QStringList &arguments, const QStringList &users)
{
    Request request;
    if (arguments.size() != 1) {
        request.problem = QStringLiteral("expected one parameter, \"%1\" or \"%2<user>\", not %3")
                              .arg(QLatin1String(kDefaultBrowserParameter), QLatin1String(kUpgradeUserMarker))
                              .arg(arguments.size());
        return request;
    }
    // Blanks are trimmed first, so quotes with blanks around them are still found. For example,
    // "UPGUSR:guest" in quotes becomes UPGUSR:guest, and the user is guest.
    const QString parameter = withoutEnclosingQuotes(arguments.first().trimmed());
    if (parameter == QLatin1String(kDefaultBrowserParameter)) {
        request.job = Job::MakeDefaultBrowser;
        return request;
    }
    if (!parameter.startsWith(QLatin1String(kUpgradeUserMarker))) {
        request.problem = QStringLiteral("unknown parameter \"%1\"").arg(parameter);
        return request;
    }
    const QString user = parameter.mid(int(qstrlen(kUpgradeUserMarker)));
    if (!isPlainName(user)) {
        request.problem = QStringLiteral("\"%1\" is not a plain user name").arg(user);
        return request;
    }
    if (!users.contains(user)) {
        request.problem = QStringLiteral("there is no user \"%1\"").arg(user);
        return request;
    }
    request.job = Job::UpgradeUser;
    request.user = user;
    return request;
}

Outcome MakeDefaultBrowser(const QString &installFolder)
{
    namespace DI = DesktopIntegration;
    const QString program = ShellFolders::withSlash(installFolder) + QLatin1String(kBrowserProgramFile);
    if (!QFileInfo(program).isExecutable())
        return { kExitFailed, QStringLiteral("The browser program %1 is missing.").arg(program) };
    // One of the two tools is enough; the job gives up here only when both are absent.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-settings")).isEmpty() &&
        QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        return { kExitFailed, QStringLiteral("Neither xdg-settings nor xdg-mime is installed (package xdg-utils): "
                                             "the desktop's default web browser cannot be set.") };
    const bool made = DI::MakeDefaultWebBrowser(program);
    DI::NotifyAssociationsChanged();
    if (made)
        return { kExitDone, QStringLiteral("Corvalon (%1) is the default web browser.").arg(DI::DesktopEntryFile()) };
    // Asked again only to name the browser in the message; no answer and an empty answer both read
    // as "none".
    const std::optional<QString> now = DI::DefaultWebBrowser();
    return { kExitFailed, QStringLiteral("The desktop did not take %1 as its default web browser; it names %2.")
                              .arg(QLatin1String(DI::kDesktopFileId),
                                   now && !now->isEmpty() ? *now : QStringLiteral("none")) };
}

Outcome UpgradeUser(const QString &installFolder, const QString &user)
{
    const QString install = ShellFolders::withSlash(installFolder);
    const QString userFolder = UserProgramFolder(install, user);
    QStringList replaced;
    QString error;
    Outcome outcome;
    if (UpgradeUserProgramFolder(install, userFolder, &replaced, &error)) {
        outcome.message = replaced.isEmpty()
            ? QStringLiteral("The copy of user %1 was up to date.").arg(user)
            : QStringLiteral("The copy of user %1 was upgraded: %2.").arg(user, replaced.join(QStringLiteral(", ")));
    } else {
        outcome = { kExitFailed, QStringLiteral("The upgrade of user %1 did not finish: %2.").arg(user, error) };
    }

    // The browser that started the upgrade is ending. Once it has gone the user's browser starts
    // again (upgraded or, after a failure, as it was, and offers the upgrade once more); a
    // browser of the user that goes on running keeps the user browsing.
    const QString program = userFolder + QLatin1String(kBrowserProgramFile);
    // The processes are listed before each sleep, so nothing is waited for when no browser runs.
    // At most 50 sleeps of 100 ms add up to the limit; the time spent on listing comes on top.
    for (int waited = 0; !browsersOf(program).isEmpty() && waited < kWaitForEndingBrowserMs; waited += 100)
        QThread::msleep(100);
    // Listed once more because the loop also ends on timeout, when a browser may still be running.
    if (browsersOf(program).isEmpty() && QFileInfo(program).isExecutable()) {
        // A failed start turns even a successful upgrade into a failure, but the upgrade's own
        // message stays as the first line.
        if (!Processes::started(Processes::startProgram(program, {}, userFolder))) {
            outcome.exitCode = kExitFailed;
            outcome.message += QStringLiteral("\nThe browser %1 could not be started again.").arg(program);
        }
    }
    return outcome;
}

Outcome Run(const QStringList &arguments, const QString &installFolder)
{
    const Request request = ParseArguments(arguments, BuildUserList(installFolder));
    switch (request.job) {
    case Job::MakeDefaultBrowser:
        return MakeDefaultBrowser(installFolder);
    case Job::UpgradeUser:
        return UpgradeUser(installFolder, request.user);
    case Job::Invalid:
        break;
    }
    // Only Job::Invalid gets here; the other two jobs return from within the switch.
    return { kExitBadArguments, QStringLiteral("CVNUpdater: %1.\nUsage: CVNUpdater %2 | CVNUpdater %3<user>")
                                    .arg(request.problem, QLatin1String(kDefaultBrowserParameter),
                                         QLatin1String(kUpgradeUserMarker)) };
}

} // namespace Updater
