#pragma once

#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

class QNetworkAccessManager;
class QNetworkReply;

// One picture run as its starter hands it to the worker: the list file of addresses and where
// the pictures go. The run keeps its own list name, so overlapping runs never mix their files.
struct THarvestJob
{
    QString listFolder; // the picture store folder, ending in "/"
    QString listName; // the list file's name in it
    QString targetFolder; // where pictures are stored, ending in "/"
    bool harvest = false;
    int discardKB = 0; // files under discardKB x 1024 bytes are deleted; 0 keeps all
    // The web engine's disk cache of the user's profile (empty: none): a picture it holds is
    // copied from there, read-only, before any download.
    QString cachePath;
};

// What a run did.
struct THarvestResult
{
    THarvestJob job;
    bool anySaved = false;
    int listCount = 0; // addresses in the list (0 for a one-picture run, as the report reads it)
    int saved = 0; // pictures stored, counted before the size test
    int discarded = 0; // stored pictures deleted for their size
    int failed = 0; // addresses that gave no picture (download failed or not a picture)
    int fromCache = 0; // pictures copied from the web cache rather than downloaded
    QStringList paths; // the stored files in the order stored
};
Q_DECLARE_METATYPE(THarvestResult)

// The multi-picture download worker: lives in its own thread with its own network access,
// downloads each listed address in turn, names the file after the address, checks its type by its
// first bytes, drops files under the size threshold and writes the list of stored files beside
// the list file (+ ".new"). It touches no window: it reports through its signals only, which the
// starter receives queued on the main thread.
class TImageDLThrx : public QObject
{
    Q_OBJECT
public:
    explicit TImageDLThrx(const THarvestJob &job);

public Q_SLOTS:
    void Execute();

Q_SIGNALS:
    // One more picture stored (the harvest's progress falls by one).
    void PictureStored();
    void Finished(const THarvestResult &result);

private:
    void NextLine();
    void StartDownload(const QString &address);
    void DownloadDone(QNetworkReply *reply);
    // The file at m_target was written: its type check, the count and the size test.
    void Stored();
    // Copies the cached body of `address` to m_target; false when the cache has none.
    bool CopyFromCache(const QString &address);
    void Finish();

    THarvestJob m_job;
    THarvestResult m_result;
    QStringList m_lines;
    int m_index = -1;
    bool m_secondTry = false; // the full address after the cut one failed
    QNetworkAccessManager *m_net = nullptr;
    QString m_target;
    QString m_ext;
    QString m_fullAddress;
    bool m_cut = false;
    // The cache's entries by address, read once when the run starts.
    QHash<QString, QString> m_cacheFiles;
};
