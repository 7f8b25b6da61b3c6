#pragma once

#include "foundation/userfolders.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What the user set-up program does to the disk: the user list, the name rules, the creation
// of a user's folders, copies, shortcuts and registry values, and the deletion of a user's
// program folder. The window (setuphelper.h) asks and reports; everything here is silent.
namespace UserSetup {

// The programs' file names in the install folder and in each user's program folder.
inline constexpr const char *kBrowserProgram = "Corvalon";

// A user exists when the install folder holds a sub-folder of that name that holds the browser
// program. Folders named exactly "kvdat", "abouts" or "kvgrf" (case counts) and names with a
// "." are never users. The users come in the folder listing's order (by name, ignoring case).
QStringList ListUsers(const QString &installFolder);

// The user's program folder (install folder + name + "/") and data folder
// (application data + "Corvalon Web Browser/" + name + "/").
QString ProgramFolder(const QString &installFolder, const QString &name);
QString UserDataRoot(const QString &name);

// The user to preselect: the one whose visited-history file is the newest within the last
// 7,300 days (the first on equal dates, the first user without any), unless a running browser
// belongs to a listed user (exact name). An invalid date means the user has no history file.
int ChooseUserIndex(const QStringList &users, const QList<QDateTime> &historyDates, const QDateTime &now,
                    const QString &runningBrowserUser);
// The date of the user's visited-history file, invalid when it does not exist.
QDateTime HistoryDate(const QString &name);

// The user whose browser runs, read from the captions of the browsers' hidden first forms
// ("Corvalon Main     (" + user + ")") in the window directory's order: the last one decides.
// Empty when none is found.
QString FindRunningBrowserUser();
// One step of that walk: a trimmed caption holding " (" and ending in ")" gives the text
// between its last "(" (from the second character on) and the ")" unless that is blank, which
// leaves `user` as it was; any other caption clears `user`.
void EnumRunningBrowserUserProc(const QString &caption, QString &user);

// The text without the characters of code 32 or below at both ends.
QString TrimmedName(const QString &text);

// Name rules. The first rule that fails decides.
enum class NameProblem {
    None,
    LeadingBlank,
    ReservedKvdat,
    ReservedKvgrf,
    ReservedAbouts,
    ReservedCorvalon,
    BadCharacter,
    TooShort,
    TooLong,
    InUse,
};
// The rules checked while the name is typed, on the field's text as it stands. An empty or
// blank text passes.
NameProblem CheckTypedUserName(const QString &text);
// Every rule a new user's name must pass before anything is created, on the trimmed name: the
// typing rules again, 2 to 16 characters, and no file or folder of that name (any case) in the
// install folder, nor one of the names the install folder itself uses.
NameProblem CheckNewUserName(const QString &name, const QString &installFolder);
// The warning for a problem (without the carriage return the message box adds).
QString NameProblemText(NameProblem problem, const QString &name);

// The progress steps of a creation report their percentage through this.
using Progress = std::function<void(int percent)>;

struct CreateResult
{
    bool completed = false; // every step ran
    bool shortcutStepReached = false;
    bool shortcutMade = false;
};
// Creates the user's folders, copies the programs, dictionary files, search engines, icons and
// templates (never replacing a file that exists), makes the shortcuts and writes the registry
// values. A folder that cannot be made ends the remaining steps; a failed copy is skipped.
CreateResult CreateUser(const QString &name, const QString &installFolder, const Progress &progress = {});

// Writes the desktop entry "<name>'s Corval.desktop" that starts the user's browser copy on the
// desktop and in the applications menu folder "Corvalon Web Browser". True when the desktop
// entry was written.
bool CreateUserShortcuts(const QString &name, const QString &programFolder);
QString ShortcutFileName(const QString &name);
QString DesktopEntryText(const QString &name, const QString &programFolder);

// The registry writer of the start-up, shared with the browser.
using ::WriteRegistryValueByPath;

// The machine's version text of the platform web control, empty when unreadable.
QString ReadPlatformWebControlVersion();

// The running processes whose program lies in the user's program folder: every browser,
// pre-started instance and helper of that user, and nothing of another user's.
QList<qint64> UserProcesses(const QString &programFolder);
// Ends those processes at once, without asking them to save. Returns how many it ended.
int StopUserProcesses(const QString &programFolder);
// Moves a folder to the desktop's trash. True when it was moved.
bool MoveFolderToRecycleBin(const QString &path);

} // namespace UserSetup
