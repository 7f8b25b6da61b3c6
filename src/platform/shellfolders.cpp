#include "shellfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace ShellFolders {

QString withSlash(const QString &path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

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

QString runtime()
{
    const QByteArray env = qgetenv("XDG_RUNTIME_DIR");
    if (!env.isEmpty() && QFileInfo(QString::fromLocal8Bit(env)).isDir())
        return withSlash(QDir::cleanPath(QString::fromLocal8Bit(env)));
    // No runtime folder (a bare session or a test): a per-uid folder below temp, private to the
    // user. Callers that need privacy check the mode themselves.
    const QString p = temp() + QStringLiteral("corvalon-runtime-%1").arg(::getuid());
    QDir().mkpath(p);
    QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return withSlash(p);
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
