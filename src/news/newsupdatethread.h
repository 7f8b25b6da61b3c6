#pragma once

#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

// The batch update's worker: fetches the due feeds one after another into its own download file,
// scans each and writes the stories within the kept weeks into the result file. It touches no
// control and no list of the window; when it ends (also after an error) it reports once, and the
// window merges the result on its own thread.
class TNewsUpdThrx : public QThread
{
    Q_OBJECT
public:
    struct TDueFeed
    {
        QString feedLine;
        QString url; // the address stored for the feed
    };
    TNewsUpdThrx(QString kvdatDir, QString listName, std::vector<TDueFeed> feeds, int newsWeeks);

    // The module that would merge the result is going away: no report.
    void Abandon() { m_abandoned = true; }

    QString ResultFile() const;
    QString ListFile() const;
    static QString ReturnHostFromFeedURL(const QString &url);

signals:
    // Feeds fetched (with or without stories) and feeds that failed, in the due list's order.
    void BatchDone(bool storiesFound, const QStringList &fetched, const QStringList &failed);

protected:
    void run() override;

private:
    QString m_dir;
    QString m_listName;
    std::vector<TDueFeed> m_feeds;
    int m_weeks;
    std::atomic_bool m_abandoned { false };
};
