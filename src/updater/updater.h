#pragma once

#include "foundation/userfolders.h"

#include <QString>
#include <QStringList>

// The updater CVNUpdater, which the browser starts from the install folder for two jobs; the
// program takes one parameter (a caller that wraps it in double quotes may do so):
//   "CVNDEFBROWSER"   make Corvalon the desktop's default web browser: the desktop entry of the
//                     install folder's launcher, set through xdg-settings (or xdg-mime for HTML
//                     and http and https addresses where xdg-settings cannot)
//   "UPGUSR:<user>"   finish the upgrade of that user's copy of the programs: the files of the
//                     upgrade table that the install folder holds in a newer version replace the
//                     user's copies; then the user's browser starts again, unless one of the
//                     user's browsers still runs
// It reports on standard output and, for a failure, on standard error, and ends with an exit
// code (below).
namespace Updater {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1; // the job was understood but could not be done
inline constexpr int kExitBadArguments = 2;

inline constexpr const char *kDefaultBrowserParameter = kMakeDefaultBrowserParameter;
inline constexpr const char *kUpgradeUserMarker = "UPGUSR:";

enum class Job { MakeDefaultBrowser, UpgradeUser, Invalid };

struct Request
{
    Job job = Job::Invalid;
    QString user; // UpgradeUser: the user's name
    QString problem; // Invalid: what is wrong with the arguments
};

// The arguments after the program's own name. `users`: the users of the install folder (their
// names are the names of their program folders). A user name must be a plain name, no path: no
// "/" or "\", not "." or "..", no control characters; and it must name one of `users` exactly.
Request ParseArguments(const QStringList &arguments, const QStringList &users);

struct Outcome
{
    int exitCode = kExitDone;
    QString message; // one or more lines, without a final line end
};

// Makes the browser of `installFolder` (its "Corvalon") the desktop's default web browser.
Outcome MakeDefaultBrowser(const QString &installFolder);
// Finishes the upgrade of `user`'s program folder below `installFolder`, then starts the user's
// browser again when none of the user's browsers runs any more (it may take a few seconds to
// end after it started the updater).
Outcome UpgradeUser(const QString &installFolder, const QString &user);

// The whole program: parses, runs the job and returns what it printed and its exit code.
Outcome Run(const QStringList &arguments, const QString &installFolder);

} // namespace Updater
