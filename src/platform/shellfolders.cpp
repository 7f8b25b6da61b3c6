/*
 * Gives the user's standard folders as paths ending in "/", asking Qt's standard paths first and
 * falling back to a name below the home folder. The runtime folder is the special case: when the
 * environment names none, a per-user folder below temp is created and inspected, and an empty
 * string comes back when it is refused. Callers must test for that answer before building a path
 * on it. The inspection is split into a pure decision on facts and a step that gathers those facts
 * from the disk.
 */
#include "shellfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace ShellFolders {

QString withSlash(const QString &path)
{
    // An empty path stays empty, so a missing folder does not turn into "/", the root.
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

// cleanPath drops a trailing slash, so withSlash has to come last: "/home/u/Music/" is cleaned to
// "/home/u/Music" and then gets its slash back.
static QString location(QStandardPaths::StandardLocation loc, const char *fallbackBelowHome)
{
    QString p = QStandardPaths::writableLocation(loc);
    if (p.isEmpty())
        p = QDir::homePath() + QLatin1Char('/') + QLatin1String(fallbackBelowHome);
    return withSlash(QDir::cleanPath(p));
}

QString applicationData()
{
    return location(QStandardPaths::GenericDataLocation, ".local/share");
}

QString localApplicationData()
{
    return applicationData();
}

QString config()
{
    return location(QStandardPaths::GenericConfigLocation, ".config");
}

QString documents()
{
    return location(QStandardPaths::DocumentsLocation, "Documents");
}

QString pictures()
{
    return location(QStandardPaths::PicturesLocation, "Pictures");
}

QString videos()
{
    return location(QStandardPaths::MoviesLocation, "Videos");
}

QString music()
{
    return location(QStandardPaths::MusicLocation, "Music");
}

QString desktop()
{
    return location(QStandardPaths::DesktopLocation, "Desktop");
}

QString downloads()
{
    return location(QStandardPaths::DownloadLocation, "Downloads");
}

QString temp()
{
    return withSlash(QDir::cleanPath(QDir::tempPath()));
}

PrivateFolderCheck checkPrivateFolder(const FolderFacts &facts, uint userId, QString *why)
{
    const auto refuse = [why](const char *reason) {
        if (why)
            *why = QLatin1String(reason);
        return PrivateFolderCheck::Refuse;
    };
    // The link test comes first because lstat reports a link as no folder, and the next test would
    // give a less exact reason.
    if (facts.isSymLink)
        return refuse("it is a symbolic link");
    if (!facts.isDir)
        return refuse("it is not a folder");
    if (facts.owner != userId)
        return refuse("it belongs to another user");
    // Mode 0755 or 01700 gives MakePrivate; exactly 0700 gives Use.
    if ((facts.mode & 07777) != 0700)
        return PrivateFolderCheck::MakePrivate;
    return PrivateFolderCheck::Use;
}

bool preparePrivateFolder(const QString &path, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = path + QLatin1String(": ") + why;
        return false;
    };
    const QByteArray native = QFile::encodeName(path);
    // An existing path is no failure here, since the facts read next decide whether it may be
    // used.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st
    {
    };
    // lstat describes the link itself; stat would follow it and show the target folder in its
    // place.
    if (::lstat(native.constData(), &st) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    const FolderFacts facts { S_ISLNK(st.st_mode), S_ISDIR(st.st_mode), uint(st.st_uid), uint(st.st_mode & 07777) };
    QString why;
    switch (checkPrivateFolder(facts, uint(::getuid()), &why)) {
    case PrivateFolderCheck::Refuse:
        return fail(why);
    case PrivateFolderCheck::MakePrivate:
        if (::chmod(native.constData(), 0700) != 0)
            return fail(QStringLiteral("it cannot be made private: ") + QString::fromLocal8Bit(std::strerror(errno)));
        return true;
    case PrivateFolderCheck::Use:
        return true;
    }
    return false;
}

QString runtime()
{
    const QByteArray env = qgetenv("XDG_RUNTIME_DIR");
    if (!env.isEmpty() && QFileInfo(QString::fromLocal8Bit(env)).isDir())
        return withSlash(QDir::cleanPath(QString::fromLocal8Bit(env)));
    // No runtime folder (a bare session or a test): a per-uid folder below temp, private to the
    // user. Its name is known to everyone, so a folder that another user made there first is
    // not used.
    const QString p = temp() + QStringLiteral("corvalon-runtime-%1").arg(::getuid());
    QString error;
    if (preparePrivateFolder(p, &error))
        return withSlash(p);
    static std::mutex warnedMutex;
    static QString warned;
    std::lock_guard lock(warnedMutex);
    // The same reason is logged once in a row, however often runtime() is called; the mutex covers
    // calls from several threads.
    if (warned != error) {
        warned = error;
        qWarning("No private runtime folder (XDG_RUNTIME_DIR is not set), so the windows of this "
                 "program cannot reach each other; refused %s",
                 qPrintable(error));
    }
    return QString();
}

QString installFolder()
{
    QString dir;
    if (QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    if (dir.isEmpty()) {
        // Before QApplication exists: read the link of the running executable.
        dir = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    }
    return withSlash(QDir::cleanPath(dir));
}

} // namespace ShellFolders
