#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The folder tree of the programs and their users. The install folder holds the five programs,
// the shared data ("kvdat/", "kvgrf/", "abouts/") and one program folder per user, named after
// the user, that holds the user's copies of the programs. Each user's data lies in
// "Corvalon Web Browser/<user>/" below the desktop's application-data folder.

// The program file of the browser in the install folder and in each user's program folder.
inline constexpr const char *kBrowserProgramFile = "Corvalon";
// The user set-up program; beside it the browser is a launcher.
inline constexpr const char *kUserSetupProgramFile = "CorvalUsers";
// The updater, started from the install folder: with "UPGUSR:" + a user's name it finishes the
// upgrade of that user's copy; with the parameter below it makes the browser the default one.
inline constexpr const char *kUpdaterProgramFile = "CVNUpdater";
inline constexpr const char *kMakeDefaultBrowserParameter = "CVNDEFBROWSER";

// Fills the desktop-folder globals (sAppDataDir ... sMyVideosDir), each ending in "/", and
// derives the word-processor and picture folders from them. A folder the desktop does not name
// stays empty, and so do the folders derived from it.
void ResolveShellFolders();
// The word processor's documents folder (ends in "/") and its "Autosaved/" folder below it.
void SetWPDocsFolder(const QString &folder);
// The pictures folder (ends in "/") and, unless it is empty, the harvested and captured picture
// folders below it.
void SetPicturesFolder(const QString &folder);

// The user's program folder (install folder + name + "/") and data folder
// (application data + "Corvalon Web Browser/" + name + "/").
QString UserProgramFolder(const QString &installFolder, const QString &name);
QString UserDataFolder(const QString &name);

// The users of an install folder: each sub-folder that holds the browser program, in the
// folder listing's order (by name, ignoring case). Names with a "." and the folders "kvdat",
// "abouts" and "kvgrf" (exact, case-sensitive) are never users.
QStringList BuildUserList(const QString &installFolder);

// The start page's file, shown for "about:clicks": "clicks.htm" in the install folder's
// "abouts" folder (which every user's browser shares).
QString StartPageFile();
// The date of the user's visited-history file; invalid when the file does not exist.
QDateTime UserHistoryDate(const QString &name);
// The most recently used user: the one whose history date is the latest within the last 7,300
// days, the earlier in the list on equal dates. Answers its index and puts its name into
// `chosen`; when no date is that recent, answers 0 and leaves `chosen` empty.
int FindMostRecentUser(const QStringList &users, const QList<QDateTime> &historyDates, const QDateTime &now,
                       QString *chosen = nullptr);

// A user's browser: takes the user's name from its program folder `exeDir` (the folder's own
// name) and the install folder from the folder above it, and sets sUserName, sInstallDir and
// every install and user folder global. Answers whether this is the user's first run (the
// user's data folder does not exist yet). Without an application-data folder the user's folders
// stay empty.
bool DeriveUserFolders(const QString &exeDir);

// Creates the user's nine data folders and the documents, word-processor, music, videos,
// pictures, harvested and captured folders, each with its missing parents; a failure is
// skipped.
void CreateUserFolders();

// Removes the temporary files that writes interrupted by a killed process left (see
// removeStaleTemporaryFiles) from the folders the program rewrites files in: the user's
// "kvdat/", the picture folders of the site icons and thumbnails, and the registry's folder.
// Returns how many were removed.
int RemoveStaleWriteLeftovers();

// The start files a new user gets from the install folder, copied without replacing files that
// exist: the dictionary files into the data folder, the search engines, the icons and the
// templates of "kvdat/". `progress` hears the percentages 30, 35, 45, 55 (dictionary files),
// 67, 70 (search engines), 75, 90 (icons) and 100. A failed copy is skipped.
void CopyUserStartFiles(const QString &installFolder, const QString &userDataFolder,
                        const std::function<void(int)> &progress = {});
// The first run of a user's browser: the start files, then the browser-control value the
// browser relies on. The busy cursor shows meanwhile.
void CopyFirstRunFiles();

// Copies one file unless the target exists or the source is no file. True when copied.
bool CopyFileUnlessPresent(const QString &from, const QString &to);

// The file pairs whose dates tell whether a newer version was installed: the install folder's
// copy and the user's copy (the running browser program itself for the browser). An invalid
// date means the file does not exist.
struct UpgradeFilePair
{
    QString name;
    QDateTime installDate;
    QDateTime userDate;
};
QList<UpgradeFilePair> UpgradeFilePairs(const QString &installFolder, const QString &exeDir,
                                        const QString &runningProgram);
// A newer version was installed: some install copy is more than 0.0014 day (120.96 seconds)
// newer than the user's copy, a missing user copy counting as infinitely old. Pairs without an
// install copy never count.
bool NewerProgramFilesInstalled(const QList<UpgradeFilePair> &pairs);
// The same test for one pair.
bool InstallCopyIsNewer(const UpgradeFilePair &pair);
// Finishes the upgrade of a user's program folder: each file of the pairs above whose install
// copy is newer replaces the user's copy, with the install copy's permissions. Each is written
// beside the old one and renamed over it, so a program of the user that still runs keeps the
// file it started from. `replaced` receives the names replaced, in table order; on failure
// `error` names the file that could not be replaced and why (the files before it are replaced,
// the rest untouched).
bool UpgradeUserProgramFolder(const QString &installFolder, const QString &userProgramFolder, QStringList *replaced,
                              QString *error);

// Writes one registry value under a rooted key path ("HKEY_CURRENT_USER\..."), creating the
// missing keys; the kind is "integer", "string" or "boolean", and an empty kind only makes sure
// the keys exist. A value equal to the stored one is not written again; "(default)" names the
// key's default value. False for an unknown root or kind, a path of more than 20 keys (nothing
// is written then) or a failed write.
bool WriteRegistryValueByPath(const QString &keyPath, const QString &valueName, const QString &kind, int intValue,
                              const QString &stringValue, bool boolValue);
