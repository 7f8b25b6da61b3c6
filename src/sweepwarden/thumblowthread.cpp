/*
 * Deletes outdated files from two cache folders on a background thread, with PruneOldFiles doing
 * one folder per call.
 */
#include "thumblowthread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

int PruneOldFiles(const QString &folder, const QString &pattern, int olderThanDays, const QDateTime &now)
{
    int deleted = 0;
    const QDir dir(folder);
    // An empty path would make QDir mean the current directory, whose files would then be pruned.
    if (folder.isEmpty() || !dir.exists())
        return 0;
    const QFileInfoList files =
        dir.entryInfoList({ pattern }, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files) {
        const qint64 ms = qAbs(file.lastModified().msecsTo(now));
        // Part days are dropped: 7 days and 23 hours count as 7. An invalid file time gives 0, so
        // that file stays.
        const qint64 days = ms / (24LL * 3600 * 1000);
        if (days > olderThanDays && QFile::remove(file.absoluteFilePath()))
            ++deleted;
    }
    return deleted;
}

TThumbLowThread::TThumbLowThread(const QString &thumbFolder, const QString &siteIconFolder)
    : m_thumbFolder(thumbFolder)
    , m_siteIconFolder(siteIconFolder)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TThumbLowThread::run()
{
    setPriority(QThread::LowestPriority);
    // Each walk on its own: a failure in one leaves the other to run.
    try {
        // The test is "more than", so the limit is lowered by one: 7 becomes 6, and files of 7
        // whole days go.
        PruneOldFiles(m_thumbFolder, QStringLiteral("*.jpg"), iMaxAgeDays - 1, QDateTime::currentDateTime());
    } catch (const std::exception &) { }
    try {
        PruneOldFiles(m_siteIconFolder, QStringLiteral("*"), 1, QDateTime::currentDateTime());
    } catch (const std::exception &) { }
}
