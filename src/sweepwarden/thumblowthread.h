#pragma once

#include <QDateTime>
#include <QString>
#include <QThread>

// Deletes the files of `folder` whose name matches `pattern` ("*.jpg", "*") and whose last
// write lies more than `olderThanDays` whole days from `now` (either way: a date in the future
// counts as old as well). Folders are left alone; a file that cannot be deleted stays. Answers
// how many files were deleted.
int PruneOldFiles(const QString &folder, const QString &pattern, int olderThanDays, const QDateTime &now);

// The pruning thread of CorvalSweepwarden, run once per helper run at the lowest priority:
// deletes page thumbnails at least iMaxAgeDays whole days old and site icons at least 2 whole
// days old. It frees itself when done and is never waited for.
class TThumbLowThread : public QThread
{
public:
    TThumbLowThread(const QString &thumbFolder, const QString &siteIconFolder);

    int iMaxAgeDays = 7;

protected:
    void run() override;

private:
    const QString m_thumbFolder;
    const QString m_siteIconFolder;
};
