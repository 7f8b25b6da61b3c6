#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

// The subscribed feeds in feeds.ini (one section per feed, named by its feed line) and the
// deleted ones kept for the undo ring in dfeeds.ini. Every operation reads the file, changes it
// and writes it back at once, under the file's lock.
struct TFeedRecord
{
    QString feedLine; // the feed's identity: its section
    QString name; // FeedName
    QString url; // URL: the address fetched (editing changes it, not the feed line)
    QString source; // FeedSrc
    QString updFreq; // UpdFreq
    QString delAfter; // DelAfter
    QDateTime lastUpdate; // LastUpdDT: invalid for never (0) or missing
    QDateTime lastCheck; // LastChkDT: the last fetch that failed
    bool manuAdd = false; // ManuAdd
    bool checked = true; // Checked
};

class TFeedStore
{
public:
    explicit TFeedStore(QString kvdatDir);

    QString FeedsFile() const;
    QString DeletedFeedsFile() const;

    std::vector<TFeedRecord> Load() const; // in the file's order
    bool Find(const QString &feedLine, TFeedRecord *record) const;

    // A new feed (or one of the same feed line overwritten key by key), never updated yet.
    bool Subscribe(const TFeedRecord &record, bool manuallyAdded);
    // The dialog's fields of an existing feed.
    bool Edit(const QString &feedLine, const QString &name, const QString &url, const QString &source,
              const QString &updFreq);
    // Removes the feed and keeps its settings in dfeeds.ini for the undo ring, filed under the
    // feeds.ini section it had (given in `removedSection`), which is the undo ring's key.
    bool Delete(const QString &feedLine, QString *removedSection = nullptr);
    // A successful fetch of the feed (with or without new stories).
    bool RecordUpdate(const QString &feedLine, const QDateTime &when);
    // A failed fetch: the feed waits for its interval before the next try.
    bool RecordCheck(const QString &feedLine, const QDateTime &when);

private:
    QString m_dir;
};
