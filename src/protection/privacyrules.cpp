/*
 * Works out what a privacy cleanup removes and does the removing. Ticked options become either a
 * letter argument for an outside program or a list of ProgramItem values, and FilesOfItem turns
 * each item into the paths that exist at that moment. Listing and deleting are separate steps:
 * nothing goes until a caller passes paths to DeleteFiles or a folder to EmptyOwnTempFolder or
 * RemoveFolderInside. No state is kept between calls, so a list can be out of date by the time it
 * is used. Links are tested for before any folder is entered, because Qt's isDir() and isFile()
 * look through them.
 */
#include "privacyrules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PrivacyRules {

namespace {

// The files of `folder` (not below it) whose names match one of `patterns`; regular files only.
QStringList FilesMatching(const QString &folder, const QStringList &patterns)
{
    // An empty path must stop here, since QDir takes it for the current directory and the patterns
    // would then match files there.
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    QStringList files;
    // Without Hidden and System, entryInfoList would pass over such files and they would outlive
    // the cleanup.
    const QFileInfoList entries =
        dir.entryInfoList(patterns, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : entries) {
        // QDir::Files admits links to files, and System can add special files on Unix, so both
        // kinds are dropped here.
        if (info.isSymLink() || !info.isFile())
            continue;
        files << info.absoluteFilePath();
    }
    return files;
}

// The named files of `folder` that exist as regular files.
QStringList NamedFiles(const QString &folder, const QStringList &names)
{
    if (folder.isEmpty())
        return {};
    QStringList files;
    for (const QString &name : names) {
        const QFileInfo info(QDir(folder).filePath(name));
        if (info.exists() && !info.isSymLink() && info.isFile())
            files << info.absoluteFilePath();
    }
    return files;
}

// Resolves the root and the parent of `path`, then puts the unresolved last name back on. With
// root /u/p, a link /u/p/x that leads to /etc still counts as inside, while /u/q/x does not.
bool IsInside(const QString &path, const QString &root)
{
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    // The folder itself may be a link: its own place counts, not what it names.
    const QFileInfo info(path);
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist, so a missing root or parent
    // means "not inside".
    if (canonicalRoot.isEmpty() || parent.isEmpty())
        return false;
    const QString place = parent + QLatin1Char('/') + info.fileName();
    // The added slash keeps a sibling out: /u/p2/x begins with /u/p but not with /u/p/.
    return place.startsWith(canonicalRoot + QLatin1Char('/')) && info.fileName() != QLatin1String("..") &&
        info.fileName() != QLatin1String(".");
}

// Empties a folder depth first without following links; answers the entries removed.
int EmptyFolder(const QString &folder)
{
    int removed = 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // A file that cannot be deleted does not stop the loop, but its folder then fails rmdir and
    // stays too. A folder holding a.txt and sub/b.txt gives 3: two files and sub.
    for (const QFileInfo &info : entries) {
        if (info.isDir() && !info.isSymLink()) {
            removed += EmptyFolder(info.absoluteFilePath());
            if (QDir().rmdir(info.absoluteFilePath()))
                ++removed;
        } else if (QFile::remove(info.absoluteFilePath())) {
            ++removed;
        }
    }
    return removed;
}

} // namespace

// The engine's boxes, the cookie choice and bWindowsTempDirs do not count here. A new program item
// has to be added here and in TickedProgramItems.
bool TCleanupOptions::AnyProgramItem() const
{
    return bCVNChrono || bCVNVisited || bCVNTyped || bCVNTempGraphics || bCVNSearchCrit || bCVNUndoListItems ||
        bCVNDownloadMgrHistory || bCVNSessionAutosaveQGs;
}

// A job is known by its position, not its letter: "C" means one thing at 0 and another at 4. The
// default options with engine 7 give "CHxxxxx".
QString HelperLetters(const TCleanupOptions &options, int engineVersion)
{
    QString letters(7, QLatin1Char('x'));
    if (engineVersion < 7)
        return letters;
    if (options.bIECacheFiles)
        letters[0] = QLatin1Char('C');
    if (options.bIEHistory)
        letters[1] = QLatin1Char('H');
    if (options.bIEFormData)
        letters[2] = QLatin1Char('F');
    if (options.bIEPasswords)
        letters[3] = QLatin1Char('P');
    if (options.Cookies == CookieChoice::All)
        letters[4] = QLatin1Char('C');
    return letters;
}

QString HelperArgument(const QString &letters)
{
    return QStringLiteral("PC_") + letters;
}

// Uses positions 5 and 6, which HelperLetters leaves at "x".
QString AllEngineItemsArgument(bool exceptAddOns)
{
    return HelperArgument(exceptAddOns ? QStringLiteral("xxxxxYx") : QStringLiteral("xxxxxxZ"));
}

// Expects the bare letters; with the "PC_" prefix the answer would be true whatever follows. An
// empty text gives false.
bool AnyHelperJob(const QString &letters)
{
    for (const QChar c : letters) {
        if (c != QLatin1Char('x'))
            return true;
    }
    return false;
}

// The order must match AllProgramItems; it is not the order of the option fields.
QList<ProgramItem> TickedProgramItems(const TCleanupOptions &o)
{
    QList<ProgramItem> items;
    if (o.bCVNChrono)
        items << ProgramItem::Chrono;
    if (o.bCVNVisited)
        items << ProgramItem::Visited;
    if (o.bCVNTyped)
        items << ProgramItem::Typed;
    if (o.bCVNSearchCrit)
        items << ProgramItem::SearchCrit;
    if (o.bCVNTempGraphics)
        items << ProgramItem::TempGraphics;
    if (o.bCVNUndoListItems)
        items << ProgramItem::UndoList;
    if (o.bCVNSessionAutosaveQGs)
        items << ProgramItem::SessionAutosaves;
    if (o.bCVNDownloadMgrHistory)
        items << ProgramItem::DownloadMgrHistory;
    return items;
}

QList<ProgramItem> AllProgramItems()
{
    return { ProgramItem::Chrono,           ProgramItem::Visited,           ProgramItem::Typed,
             ProgramItem::SearchCrit,       ProgramItem::TempGraphics,      ProgramItem::UndoList,
             ProgramItem::SessionAutosaves, ProgramItem::DownloadMgrHistory };
}

QStringList FilesOfItem(ProgramItem item, const TUserFolders &folders)
{
    switch (item) {
    case ProgramItem::Chrono:
        return NamedFiles(folders.sKvdat, { QStringLiteral("listhistchr.dt") });
    case ProgramItem::Visited:
        return NamedFiles(folders.sKvdat, { QStringLiteral("listhistvis.dt") });
    case ProgramItem::Typed:
        return NamedFiles(folders.sKvdat, { QStringLiteral("listhisttyp.dt") });
    case ProgramItem::SearchCrit:
        return NamedFiles(folders.sKvdat, { QStringLiteral("searchcrit.dt") });
    case ProgramItem::TempGraphics:
        // Name patterns in QDir ignore case by default, so A.ICO matches too.
        return FilesMatching(folders.sSiteIcons, { QStringLiteral("*.ico") }) +
            FilesMatching(folders.sThumbs,
                          { QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.ico") });
    case ProgramItem::UndoList:
        return NamedFiles(folders.sKvdat,
                          { QStringLiteral("ndo.ini"), QStringLiteral("dfavs.ini"), QStringLiteral("ddetail.ini"),
                            QStringLiteral("dpages.ini"), QStringLiteral("dgroups.ini"), QStringLiteral("dfeeds.ini"),
                            QStringLiteral("dpeop.ini") }) +
            FilesMatching(folders.sKvdat, { QStringLiteral("*.tbk") });
    case ProgramItem::SessionAutosaves: {
        QStringList names;
        // Builds 2 x 3 x 3 = 18 names, such as "zz session, previous - layer 2.tbk"; NamedFiles
        // keeps those that exist.
        for (const char *kind : { "zz session - layer ", "zz session, previous - layer " }) {
            for (int layer = 1; layer <= 3; ++layer) {
                for (const char *ext : { ".tbs", ".tbk", ".qgb" })
                    names << QLatin1String(kind) + QString::number(layer) + QLatin1String(ext);
            }
        }
        return NamedFiles(folders.sKvdat, names);
    }
    case ProgramItem::DownloadMgrHistory:
        return NamedFiles(folders.sKvdat, { QStringLiteral("fdip.dat") });
    case ProgramItem::Always:
        // Takes only files directly in the temporary folder; EmptyOwnTempFolder is what reaches
        // its subfolders.
        return FilesMatching(folders.sTemp, { QStringLiteral("*") }) +
            NamedFiles(folders.sKvdat, { QStringLiteral("error.log") });
    }
    return {};
}

int DeleteFiles(const QStringList &files)
{
    int deleted = 0;
    for (const QString &file : files) {
        // A path listed twice counts once, because the second removal finds no file.
        if (QFile::remove(file))
            ++deleted;
    }
    return deleted;
}

int EmptyOwnTempFolder(const QString &folder)
{
    const QFileInfo info(folder);
    // EmptyFolder checks the entries but not the folder it is given, so a link has to be turned
    // away here or its target would be emptied.
    if (folder.isEmpty() || !info.isDir() || info.isSymLink())
        return 0;
    return EmptyFolder(info.absoluteFilePath());
}

QStringList SiteDataFolders(const QString &storagePath)
{
    if (storagePath.isEmpty())
        return {};
    QStringList folders;
    for (const char *name : { "Local Storage", "Session Storage", "IndexedDB", "databases", "File System",
                              "Service Worker", "WebStorage", "shared_proto_db" }) {
        const QString path = QDir(storagePath).filePath(QLatin1String(name));
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink() && IsInside(path, storagePath))
            folders << info.absoluteFilePath();
    }
    return folders;
}

bool RemoveFolderInside(const QString &folder, const QString &root)
{
    if (!IsInside(folder, root))
        return false;
    const QFileInfo info(folder);
    // IsInside judges a link by where it lies, so one can get this far. Removing it as a file
    // leaves its target alone.
    if (info.isSymLink())
        return QFile::remove(folder);
    if (!info.isDir())
        return false;
    // The count is not needed: rmdir succeeds only on an empty folder, so its result tells whether
    // everything went. On false, part of the contents may already be gone.
    EmptyFolder(info.absoluteFilePath());
    return QDir().rmdir(info.absoluteFilePath());
}

} // namespace PrivacyRules
