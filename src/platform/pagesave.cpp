#include "pagesave.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace PageSave {

QString StagingPathFor(const QString &target)
{
    const QFileInfo info(target);
    // A missing folder is made, as the engine makes it for a page saved straight to its place.
    if (info.fileName().isEmpty() || !QDir().mkpath(info.absolutePath()))
        return QString();
    QTemporaryDir staging(info.absolutePath() + QLatin1String("/.") + info.fileName() +
                          QLatin1String(".saving-XXXXXX"));
    if (!staging.isValid())
        return QString();
    staging.setAutoRemove(false);
    return staging.path() + QLatin1Char('/') + info.fileName();
}

QString FilesFolderOf(const QString &file)
{
    const QFileInfo info(file);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1String("_files");
}

bool Finish(const QString &staged, const QString &target, bool completed)
{
    const QString stagingFolder = QFileInfo(staged).absolutePath();
    bool done = false;
    if (completed && QFileInfo(staged).isFile()) {
        // The files folder first: the page is only replaced once what it refers to is in place.
        bool filesMoved = true;
        const QString stagedFiles = FilesFolderOf(staged);
        if (QFileInfo(stagedFiles).isDir()) {
            const QString targetFiles = FilesFolderOf(target);
            if (QFileInfo(targetFiles).isDir() && !QFileInfo(targetFiles).isSymLink())
                QDir(targetFiles).removeRecursively();
            else
                QFile::remove(targetFiles);
            filesMoved = QDir().rename(stagedFiles, targetFiles);
        }
        // rename() replaces the old file in one step: there is always a whole page at the target.
        done = filesMoved &&
            std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) == 0;
    }
    if (QFileInfo(stagingFolder).fileName().startsWith(QLatin1Char('.')))
        QDir(stagingFolder).removeRecursively();
    return done;
}

} // namespace PageSave
