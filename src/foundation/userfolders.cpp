/*
 * Works out where the program, its shared files and each user's data live, and fills the user's
 * folders from the install folder. ResolveShellFolders comes first, because DeriveUserFolders
 * builds the user's paths on sAppDataDir; CreateUserFolders and RemoveStaleWriteLeftovers then
 * work on the global paths those two have set. Users are found by their program folders, and the
 * latest history file picks one of them. A separate group of functions compares program files by
 * date and replaces outdated copies. The paths are joined as plain text, so folder values carry a
 * trailing "/".
 */
#include "userfolders.h"

#include "startupglobals.h"

#include "platform/atomicfile.h"
#include "platform/registry.h"
#include "platform/shellfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <exception>

namespace {

const char *const kReservedFolders[] = { "kvdat", "abouts", "kvgrf" };
// CopyUserStartFiles walks this table together with its own list of progress values, using a fixed
// count of 4; a new entry needs all three changed.
const char *const kDictionaryFiles[] = { "american.adm", "autocorrect.adu", "Glsm.gm3", "thesaurus.adt" };
const char *const kTemplatePatterns[] = { "*.dat", "*.tbs", "*.qgb", "*.ini", "*.html",
                                          "*.ttf", "*.txt", "*.wav", "*.mp3" };
// The files whose install copies, when newer, make a user's copy out of date.
const char *const kUpgradeFiles[] = { "Corvalon",    "CorvalKindlemaster", "CorvalSweepwarden", "CVNPrivacyCleanup",
                                      "mplayer.flv", "CVNMediapLg.ocx",    "CVNMediap.ocx",     "CVNCacheMediaTool" };

constexpr int kMaxRegistryLevels = 20;
// 20 years of 365 days; a history file older than that does not count as recent use.
constexpr int kRecentUserDays = 7300;
// 0.0014 day.
constexpr qint64 kUpgradeSlackMs = 120960;

QString dataRootName()
{
    return QStringLiteral("Corvalon Web Browser/");
}

// The text without the characters of code 32 or below at both ends.
QString trimmed(const QString &s)
{
    // A text made only of such characters moves the start up to the end, so the second loop does
    // not run and the result is empty.
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s.at(from).unicode() <= 32)
        ++from;
    while (to > from && s.at(to - 1).unicode() <= 32)
        --to;
    return s.mid(from, to - from);
}

// Copies the matching files of one folder without descending into subfolders. The target must end
// in "/" because the name is appended directly, and it must already exist, since QFile::copy makes
// no folders.
void copyPattern(const QString &fromFolder, const QString &pattern, const QString &toFolder)
{
    try {
        const QDir dir(fromFolder);
        if (fromFolder.isEmpty() || toFolder.isEmpty() || !dir.exists())
            return;
        // Name filters ignore letter case unless QDir::CaseSensitive is given, so "*.ttf" also
        // picks up "A.TTF".
        const QStringList names =
            dir.entryList({ pattern }, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
        for (const QString &name : names)
            CopyFileUnlessPresent(dir.filePath(name), toFolder + name);
    } catch (const std::exception &) {
        // the remaining files of this step are skipped
    }
}

QDateTime fileDate(const QString &path)
{
    // A missing file or a folder gives an invalid date, which the callers read as "no such file".
    const QFileInfo info(path);
    return info.isFile() ? info.lastModified() : QDateTime();
}

} // namespace

void ResolveShellFolders()
{
    // Everything is emptied first, so if a lookup below throws, the paths not yet reached are
    // empty rather than left from an earlier call.
    sAppDataDir.clear();
    sCommonAppDataDir.clear();
    sDesktopDir.clear();
    sProgramFilesDir.clear();
    sMyDocumentsDir.clear();
    sWPDocsDir.clear();
    sWPAutosaveDir.clear();
    sMyMusicDir.clear();
    sMyPicturesDir.clear();
    sHarvestedDir.clear();
    sCapturedDir.clear();
    sMyVideosDir.clear();
    try {
        sAppDataDir = ShellFolders::applicationData();
        // The folder shared by all users of the machine, as the XDG base folders name it.
        const QStringList shared = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
        // The first entry is the user's own data folder, so the shared one is the second; with a
        // single entry the path stays empty.
        sCommonAppDataDir = shared.size() > 1 ? ShellFolders::withSlash(shared.at(1)) : QString();
        sDesktopDir = ShellFolders::desktop();
        // Programs the user installs live below the user's own local folder.
        sProgramFilesDir = ShellFolders::withSlash(QDir::homePath() + QStringLiteral("/.local/lib"));
        sMyDocumentsDir = ShellFolders::documents();
        // An unknown documents folder must not reach SetWPDocsFolder, which would turn it into the
        // relative path "CorvalWP/".
        if (!sMyDocumentsDir.isEmpty())
            SetWPDocsFolder(sMyDocumentsDir + QStringLiteral("CorvalWP/"));
        sMyMusicDir = ShellFolders::music();
        SetPicturesFolder(ShellFolders::pictures());
        sMyVideosDir = ShellFolders::videos();
    } catch (const std::exception &) {
        // what is set so far stays
    }
}

QString UserProgramFolder(const QString &installFolder, const QString &name)
{
    return ShellFolders::withSlash(installFolder) + name + QLatin1Char('/');
}

QString UserDataFolder(const QString &name)
{
    return ShellFolders::applicationData() + dataRootName() + name + QLatin1Char('/');
}

// A user is a subfolder of the install folder that holds the browser's program file. Names with a
// dot and the reserved data folders are passed over. The list is sorted without regard to case,
// and the index from FindMostRecentUser refers to the order of the list it is given.
QStringList BuildUserList(const QString &installFolder)
{
    QStringList users;
    const QDir dir(installFolder);
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        if (name.contains(QLatin1Char('.')))
            continue;
        bool reserved = false;
        for (const char *r : kReservedFolders)
            reserved = reserved || name == QLatin1String(r);
        if (reserved)
            continue;
        if (QFileInfo(UserProgramFolder(installFolder, name) + QLatin1String(kBrowserProgramFile)).isFile())
            users << name;
    }
    return users;
}

// The date of the history file stands for the user's last activity; it is invalid for a user who
// has no such file.
QDateTime UserHistoryDate(const QString &name)
{
    return fileDate(UserDataFolder(name) + QStringLiteral("kvdat/listhistvis.dt"));
}

// Both lists run in parallel, and entries beyond the shorter one are ignored. With dates of none,
// three days ago and yesterday the result is 2. Index 0 is also the answer when no date qualifies,
// or when there are no users; an empty `chosen` tells these cases from a real first place.
int FindMostRecentUser(const QStringList &users, const QList<QDateTime> &historyDates, const QDateTime &now,
                       QString *chosen)
{
    int index = 0;
    QDateTime best = now.addDays(-kRecentUserDays);
    if (chosen)
        chosen->clear();
    for (int i = 0; i < users.size() && i < historyDates.size(); ++i) {
        const QDateTime &date = historyDates.at(i);
        // The strict comparison lets the earlier user win when two dates are equal.
        if (date.isValid() && date > best) {
            best = date;
            index = i;
            if (chosen)
                *chosen = users.at(i);
        }
    }
    return index;
}

// Splits the program's folder into install folder and user name: "/opt/corval/guest/" gives
// "/opt/corval/" and "guest". The argument must end in "/", because its last character is removed
// unseen. True means that the user's data folder does not exist yet. False means either that it
// exists or that no user paths could be formed, which the empty sUserDataDir shows.
bool DeriveUserFolders(const QString &exeDir)
{
    QString dir = trimmed(exeDir);
    dir.chop(1); // the trailing "/"
    const qsizetype slash = dir.lastIndexOf(QLatin1Char('/'));
    sUserName = trimmed(dir.mid(slash + 1));
    sInstallDir = trimmed(dir.left(slash + 1));

    // The install paths depend on the program's folder alone, so they are set even when the user's
    // paths below stay empty.
    sInstallKvdatDir = sInstallDir + QStringLiteral("kvdat/");
    sInstallSrchDir = sInstallDir + QStringLiteral("kvdat/srch/");
    sInstallKvgrfDir = sInstallDir + QStringLiteral("kvgrf/");
    sInstallKvgrfCacheDir = sInstallDir + QStringLiteral("kvgrf/cache/");
    sInstallAboutsDir = sInstallDir + QStringLiteral("abouts/");

    // Without an application-data folder the user's folders would be relative to whatever the
    // current folder is; they stay empty instead.
    if (sAppDataDir.isEmpty() || sUserName.isEmpty()) {
        // Clearing also removes paths left from an earlier call, and CreateUserFolders skips empty
        // entries.
        sUserDataDir.clear();
        sUserKvdatDir.clear();
        sUserTempDir.clear();
        sUserSrchDir.clear();
        sUserKvgrfDir.clear();
        sUserThbDir.clear();
        sUserAvatDir.clear();
        sUserSiteIcoDir.clear();
        sUserIconDir.clear();
        sUserUsedDir.clear();
        return false;
    }
    sUserDataDir = sAppDataDir + dataRootName() + sUserName + QLatin1Char('/');
    sUserKvdatDir = sUserDataDir + QStringLiteral("kvdat/");
    sUserTempDir = sUserKvdatDir + QStringLiteral("temp/");
    sUserSrchDir = sUserDataDir + QStringLiteral("kvdat/srch/");
    sUserKvgrfDir = sUserDataDir + QStringLiteral("kvgrf/");
    sUserThbDir = sUserDataDir + QStringLiteral("kvgrf/thb/");
    sUserAvatDir = sUserDataDir + QStringLiteral("kvgrf/avat/");
    sUserSiteIcoDir = sUserDataDir + QStringLiteral("kvgrf/siteico/");
    sUserIconDir = sUserDataDir + QStringLiteral("kvgrf/userico/");
    sUserUsedDir = sUserDataDir + QStringLiteral("kvgrf/userico/cached/");

    QString dataFolder = sUserDataDir;
    dataFolder.chop(1);
    // This has to be asked before CreateUserFolders runs, which makes the folder and would turn
    // the answer to false.
    return !QFileInfo(dataFolder).isDir();
}

// Needs the paths from ResolveShellFolders and DeriveUserFolders. mkpath also makes missing
// parents and accepts a folder that exists, so repeated calls do no harm, and the order of the
// list does not matter.
void CreateUserFolders()
{
    const QString folders[] = {
        sUserDataDir,   sUserKvdatDir,   sUserTempDir, sUserSrchDir,   sUserKvgrfDir,   sUserThbDir,
        sUserAvatDir,   sUserSiteIcoDir, sUserIconDir, sUserUsedDir,   sMyDocumentsDir, sWPDocsDir,
        sWPAutosaveDir, sMyMusicDir,     sMyVideosDir, sMyPicturesDir, sHarvestedDir,   sCapturedDir,
    };
    for (const QString &folder : folders) {
        try {
            if (!folder.isEmpty())
                QDir().mkpath(folder);
        } catch (const std::exception &) {
            // the next folder is tried
        }
    }
}

int RemoveStaleWriteLeftovers()
{
    int removed = 0;
    // The last entry is the folder that holds the current user's registry file, derived from the
    // file's own path.
    const QString folders[] = { sUserKvdatDir, sUserThbDir, sUserSiteIcoDir, sUserUsedDir,
                                QFileInfo(Registry::hiveFile(Registry::Hive::CurrentUser)).absolutePath() };
    for (const QString &folder : folders)
        removed += removeStaleTemporaryFiles(folder);
    return removed;
}

// An existing target is left as it is, which protects files the user has changed. False covers a
// target already present, a missing source and a failed copy alike, so it is not by itself an
// error.
bool CopyFileUnlessPresent(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to) || !QFileInfo(from).isFile())
        return false;
    return QFile::copy(from, to);
}

// Fills a user's data folder with dictionaries, search files, icons and templates. The target
// folders must exist beforehand. Progress climbs from 30 to 100 and is reported after each step
// whether or not anything was copied, so a second run reports the same values while leaving
// present files alone.
void CopyUserStartFiles(const QString &installFolder, const QString &userDataFolder,
                        const std::function<void(int)> &progressIn)
{
    // Calling an empty std::function throws, so a missing callback is replaced by one that does
    // nothing.
    const std::function<void(int)> progress = progressIn ? progressIn : [](int) {};
    const QString install = ShellFolders::withSlash(installFolder);
    const QString dataRoot = ShellFolders::withSlash(userDataFolder);

    const int dictionaryProgress[] = { 30, 35, 45, 55 };
    for (int i = 0; i < 4; ++i) {
        CopyFileUnlessPresent(install + QLatin1String(kDictionaryFiles[i]),
                              dataRoot + QLatin1String(kDictionaryFiles[i]));
        progress(dictionaryProgress[i]);
    }
    const QString userSearch = dataRoot + QStringLiteral("kvdat/srch/");
    copyPattern(install + QStringLiteral("kvdat/srch/"), QStringLiteral("*.sch"), userSearch);
    progress(67);
    copyPattern(install + QStringLiteral("kvdat/srch/"), QStringLiteral("*.srch"), userSearch);
    progress(70);
    copyPattern(install + QStringLiteral("kvgrf/"), QStringLiteral("*.ico"),
                dataRoot + QStringLiteral("kvgrf/userico/"));
    progress(75);
    copyPattern(install + QStringLiteral("kvgrf/cache/"), QStringLiteral("*.ico"),
                dataRoot + QStringLiteral("kvgrf/userico/cached/"));
    progress(90);
    for (const char *pattern : kTemplatePatterns)
        copyPattern(install + QStringLiteral("kvdat/"), QLatin1String(pattern), dataRoot + QStringLiteral("kvdat/"));
    progress(100);
}

// Gives one pair for each name in kUpgradeFiles, in that order, even when neither copy exists;
// such a pair has invalid dates.
QList<UpgradeFilePair> UpgradeFilePairs(const QString &installFolder, const QString &exeDir,
                                        const QString &runningProgram)
{
    QList<UpgradeFilePair> pairs;
    const QString install = ShellFolders::withSlash(installFolder);
    const QString user = ShellFolders::withSlash(exeDir);
    for (const char *file : kUpgradeFiles) {
        const QString name = QLatin1String(file);
        UpgradeFilePair pair;
        pair.name = name;
        try {
            pair.installDate = fileDate(install + name);
            // The browser's own program is dated by the path the caller names, which need not lie
            // in `exeDir`; the other files are looked up there.
            pair.userDate = fileDate(name == QLatin1String(kBrowserProgramFile) ? runningProgram : user + name);
        } catch (const std::exception &) {
            // the dates stay unknown
        }
        pairs << pair;
    }
    return pairs;
}

bool InstallCopyIsNewer(const UpgradeFilePair &pair)
{
    // With no installed file there is nothing to copy from, so this test comes before the one that
    // treats a missing user copy as out of date.
    if (!pair.installDate.isValid())
        return false;
    // The slack is 120960 ms, just over two minutes: an installed file 120 seconds newer is taken
    // as equal, one 180 seconds newer is an upgrade.
    return !pair.userDate.isValid() || pair.userDate.msecsTo(pair.installDate) > kUpgradeSlackMs;
}

bool NewerProgramFilesInstalled(const QList<UpgradeFilePair> &pairs)
{
    return std::any_of(pairs.begin(), pairs.end(), InstallCopyIsNewer);
}

// Replaces each outdated program file in the user's folder and stops at the first failure. Files
// replaced before that stay replaced and are listed in `replaced`, which may be null; `error` must
// not be null. A later call passes over the copies that already carry the installed date and goes
// on with the rest.
bool UpgradeUserProgramFolder(const QString &installFolder, const QString &userProgramFolder, QStringList *replaced,
                              QString *error)
{
    const QString install = ShellFolders::withSlash(installFolder);
    const QString user = ShellFolders::withSlash(userProgramFolder);
    if (!QFileInfo(user).isDir()) {
        *error = QStringLiteral("the user's program folder %1 does not exist").arg(user);
        return false;
    }
    // The program path is given inside the user's folder, so the files compared are the very ones
    // replaced below.
    const QList<UpgradeFilePair> pairs = UpgradeFilePairs(install, user, user + QLatin1String(kBrowserProgramFile));
    for (const UpgradeFilePair &pair : pairs) {
        if (!InstallCopyIsNewer(pair))
            continue;
        const QString from = install + pair.name;
        const QString to = user + pair.name;
        bool exists = false;
        bool ok = false;
        // The source is read completely before the target is touched, so an unreadable file leaves
        // the user's copy as it was.
        const QByteArray bytes = readWholeFile(from, &exists, &ok);
        if (!exists || !ok) {
            *error = QStringLiteral("%1 could not be read").arg(from);
            return false;
        }
        // A link in the user's folder is replaced itself; whatever it names is left alone.
        if (!writeFileAtomically(to, bytes, LinkAtTarget::ReplaceLink)) {
            *error = QStringLiteral("%1 could not be written").arg(to);
            return false;
        }
        // The copy keeps the installed file's date, as a copy of a program file does: the next
        // comparison then finds the two equal whatever the clock says. Dated at the moment of
        // copying, an installed file dated ahead of the clock would stay newer, and every start
        // would upgrade and restart again.
        const QFileInfo source(from);
        QFile copy(to);
        // setFileTime works only on an open file; opening for reading is enough and leaves the
        // content alone.
        if (copy.open(QIODevice::ReadOnly))
            copy.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
        copy.close();
        // The bytes written do not carry permissions, and without the execute permission the
        // copied program could not be started.
        QFile::setPermissions(to, source.permissions());
        if (replaced)
            *replaced << pair.name;
    }
    return true;
}

// Writes one value named by a rooted path, or just makes the key when `kind` is empty. A value
// that already has the same kind and content is not written again and counts as success. False
// means a bad path, an unknown kind, a failed write or an exception.
bool WriteRegistryValueByPath(const QString &keyPath, const QString &valueName, const QString &kind, int intValue,
                              const QString &stringValue, bool boolValue)
{
    try {
        Registry::Hive hive;
        QString key;
        if (!Registry::splitRootedPath(keyPath, &hive, &key))
            return false;
        // The split serves to count the levels, with both slashes as separators and empty parts
        // dropped, so "a//b" has two. The key itself goes on unchanged.
        const QStringList levels =
            QString(key).replace(QLatin1Char('/'), QLatin1Char('\\')).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
        // A deeper path would put the value where nobody looks for it.
        if (levels.isEmpty() || levels.size() > kMaxRegistryLevels)
            return false;
        if (kind.isEmpty())
            return Registry::createKey(hive, key);
        if (kind == QLatin1String("integer")) {
            // The kind is compared as well as the content, so a string "5" is replaced when the
            // integer 5 is asked for.
            if (Registry::valueKind(hive, key, valueName) == Registry::ValueKind::Integer &&
                Registry::readInteger(hive, key, valueName) == intValue)
                return true;
            return Registry::writeInteger(hive, key, valueName, intValue);
        }
        if (kind == QLatin1String("string")) {
            if (Registry::valueKind(hive, key, valueName) == Registry::ValueKind::String &&
                Registry::readString(hive, key, valueName) == stringValue)
                return true;
            return Registry::writeString(hive, key, valueName, stringValue);
        }
        if (kind == QLatin1String("boolean")) {
            // Booleans are recognised by the integer kind; there is no separate kind to test for
            // here.
            if (Registry::valueKind(hive, key, valueName) == Registry::ValueKind::Integer &&
                Registry::readBool(hive, key, valueName) == boolValue)
                return true;
            return Registry::writeBool(hive, key, valueName, boolValue);
        }
        return false;
    } catch (const std::exception &) {
        return false;
    }
}

// Built on sInstallAboutsDir, so DeriveUserFolders has to run first.
QString StartPageFile()
{
    return sInstallAboutsDir + QStringLiteral("clicks.htm");
}

void SetWPDocsFolder(const QString &folder)
{
    sWPDocsDir = folder;
    // The folder must end in "/", since the subfolder's name is joined on directly.
    sWPAutosaveDir = folder + QStringLiteral("Autosaved/");
}

void SetPicturesFolder(const QString &folder)
{
    sMyPicturesDir = folder;
    // An empty folder clears just sMyPicturesDir. The two subfolder paths keep their values, which
    // ResolveShellFolders has emptied before it calls this.
    if (folder.isEmpty())
        return;
    sHarvestedDir = folder + QStringLiteral("Corval Harvested/");
    sCapturedDir = folder + QStringLiteral("Corval Captured/");
}
