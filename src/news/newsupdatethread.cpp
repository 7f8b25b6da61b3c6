/*
 * Works through the due feeds and leaves one result file behind. run() downloads a feed into a
 * download file that the next feed reuses, splits it into stories, drops those older than the kept
 * weeks and turns the rest into result lines. The lines gather in memory and are written in one go
 * after the loop, so writing is over before BatchDone is emitted. The atomic abandoned flag can
 * change while run() works and is read just before the report.
 */
#include "newsupdatethread.h"

#include "foundation/startupglobals.h"
#include "foundation/texthelpers.h"
#include "news/feedfetch.h"
#include "news/newsrules.h"
#include "platform/atomicfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <exception>

TNewsUpdThrx::TNewsUpdThrx(QString kvdatDir, QString listName, std::vector<TDueFeed> feeds, int newsWeeks)
    : m_dir(std::move(kvdatDir))
    , m_listName(std::move(listName))
    , m_feeds(std::move(feeds))
    , m_weeks(newsWeeks)
{
    // The object deletes itself once the thread has ended, so it must be created with new, and a
    // kept pointer goes stale.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

QString TNewsUpdThrx::ListFile() const
{
    return QDir(m_dir).filePath(m_listName);
}

QString TNewsUpdThrx::ResultFile() const
{
    return ListFile() + QStringLiteral(".upd");
}

QString TNewsUpdThrx::ReturnHostFromFeedURL(const QString &url)
{
    QString host = url.trimmed();
    const QString upper = UpperAscii(host);
    if (upper.startsWith(QLatin1String("HTTP://")))
        host = host.mid(7);
    else if (upper.startsWith(QLatin1String("HTTPS://")))
        host = host.mid(8);
    host = host.trimmed();
    const qsizetype slash = host.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        host.truncate(slash);
    // `a.b/x` has become `a.b` by now; a host without a dot, such as `localhost`, gives the error
    // text instead.
    if (host.isEmpty() || !host.contains(QLatin1Char('.')))
        return QStringLiteral("(host read error)");
    return host;
}

void TNewsUpdThrx::run()
{
    bool storiesFound = false;
    QStringList fetched;
    QStringList failed;
    try {
        const QString download = QDir(m_dir).filePath(QStringLiteral("newsfeedth.xml"));
        QStringList results;
        const QString font = sInterfaceFontName;
        auto entities = [&font](const QString &t) { return ReplaceHTMLFormattedCharsFunc(t, font); };
        for (const TDueFeed &feed : m_feeds) {
            // Feeds not reached after an interruption appear in neither list; stories already
            // gathered are still written.
            if (isInterruptionRequested())
                break;
            const FeedFetch::TFetchResult got = FeedFetch::FetchNewsfeedToFile(feed.url, download);
            if (!got.ok) {
                failed << feed.feedLine;
                continue;
            }
            fetched << feed.feedLine;
            const QString host = ReturnHostFromFeedURL(feed.url);
            const QDateTime now = QDateTime::currentDateTime();
            // Keeping 2 weeks puts the limit 14 days before now; a story dated exactly at the
            // limit stays.
            const QDateTime oldest = now.addDays(-7 * qint64(m_weeks));
            const QByteArray bytes = readWholeFile(download);
            const NewsRules::TFeedScan scan =
                NewsRules::ScanFeedDocument(NewsRules::DecodeFeedBytes(bytes), host, now, entities);
            if (scan.atom) {
                // A form the reader does not read: not counted as fetched.
                fetched.removeLast();
                failed << feed.feedLine;
                continue;
            }
            for (const NewsRules::TStory &story : scan.items)
                if (!(story.pubDate < oldest))
                    results << NewsRules::ResultLine(feed.feedLine, story);
        }
        if (!results.isEmpty())
            storiesFound = writeFileAtomically(ResultFile(), results.join(QStringLiteral("\r\n")).toUtf8());
    } catch (const std::exception &) {
        storiesFound = false;
    }
    if (!m_abandoned)
        emit BatchDone(storiesFound, fetched, failed);
}
