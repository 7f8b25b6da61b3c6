#pragma once

#include <QString>
#include <QStringList>

// What the quick privacy cleanup deletes, as plain values: the options of its window, the
// argument of the outside cleanup program ("PC_" + seven letters) and the program's own files of
// each item. Every file lies in one of the program's own folders of the user; nothing of other
// programs, and no shared or system folder, is ever named.
namespace PrivacyRules {

inline const QString kHelperProgram = QStringLiteral("CVNPrivacyCleanup");

enum class CookieChoice { All, AllButExempted, None };

// The window's sixteen options, as they start when it opens.
struct TCleanupOptions
{
    bool bIECacheFiles = true;
    bool bIEHistory = true;
    bool bIEFormData = false;
    bool bIEPasswords = false;
    CookieChoice Cookies = CookieChoice::None;
    bool bCVNChrono = true;
    bool bCVNVisited = true;
    bool bCVNTyped = false;
    bool bCVNTempGraphics = true;
    bool bCVNSearchCrit = false;
    bool bCVNUndoListItems = true;
    bool bCVNDownloadMgrHistory = false;
    bool bCVNSessionAutosaveQGs = true;
    bool bWindowsTempDirs = false;

    // Any of the eight boxes of the program's own items is ticked.
    bool AnyProgramItem() const;
};

// The seven letters of the outside program's jobs for the ticked options: "C" temporary files,
// "H" history, "F" form data, "P" passwords (these two on newer engines only), "C" all cookies;
// "x" where a job is not asked for. Clearing all cookies but the exempted ones is no job of
// the outside program. An older engine (below 7) sets none of them: the window clears its cache,
// history and cookies itself.
QString HelperLetters(const TCleanupOptions &options, int engineVersion);
// "PC_" + the letters.
QString HelperArgument(const QString &letters);
// The argument that clears every item of the engine: "PC_xxxxxxZ", or, without the add-ons'
// data, "PC_xxxxxYx".
QString AllEngineItemsArgument(bool exceptAddOns);
// TRUE when the letters ask for any job.
bool AnyHelperJob(const QString &letters);

// The program's own items of the cleanup.
enum class ProgramItem {
    Chrono,
    Visited,
    Typed,
    SearchCrit,
    TempGraphics,
    UndoList,
    SessionAutosaves,
    DownloadMgrHistory,
    Always, // deleted by every cleanup of the program's items, whatever is ticked
};

// The user's folders the items lie in (each ending in "/").
struct TUserFolders
{
    QString sKvdat; // settings and lists
    QString sTemp; // the program's own temporary files (kvdat/temp/)
    QString sSiteIcons; // kvgrf/siteico/
    QString sThumbs; // kvgrf/thb/
};

// The items the ticked boxes ask for, in the cleanup's order (Always not among them).
QList<ProgramItem> TickedProgramItems(const TCleanupOptions &options);
// Every program item, in the cleanup's order (Always not among them).
QList<ProgramItem> AllProgramItems();

// The files of an item that exist now: regular files only (folders, links to folders and
// anything but a plain file are left), each inside its folder.
QStringList FilesOfItem(ProgramItem item, const TUserFolders &folders);
// Deletes the files; one that cannot be deleted stays. Answers how many went.
int DeleteFiles(const QStringList &files);

// The program's own temporary folder emptied: every file deleted, every subfolder emptied and
// removed (links are removed, never followed). The folder itself stays. Answers how many
// entries went.
int EmptyOwnTempFolder(const QString &folder);

// The engine's site-data folders of a profile's storage folder (local and session storage,
// databases, file systems, service workers) that exist now, each inside the storage folder.
QStringList SiteDataFolders(const QString &storagePath);
// Removes a folder and everything in it when it lies inside `root` (links are removed, never
// followed). FALSE when it is not inside `root` or could not be removed whole.
bool RemoveFolderInside(const QString &folder, const QString &root);

} // namespace PrivacyRules
