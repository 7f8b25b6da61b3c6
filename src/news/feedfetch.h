#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Fetching a feed document into a file. Only http and https addresses are fetched; an answer
// that is not a success (no connection, a bad address, an HTTP error status, a redirect to
// another scheme, a document over the size limit) is a failure and leaves no file. A fetch runs
// in the event loop of the thread that starts it and reports when it is over; the window's
// thread never waits for one.
namespace FeedFetch {

inline constexpr qint64 kMaxFeedBytes = 16 * 1024 * 1024;
inline constexpr int kTimeoutMs = 30000;

// Whether the address may be fetched as a feed: http or https with a host.
bool IsFetchableFeedUrl(const QString &url);

struct TFetchResult
{
    bool ok = false;
    int httpStatus = 0;
    QString error;
};

// One fetch under way. `done` gets its result once, from the event loop (never from within the
// start); deleting the fetch before it cancels it, and `done` is then not called.
class TFeedFetch : public QObject
{
public:
    using Done = std::function<void(const TFetchResult &)>;
    TFeedFetch(const QString &url, const QString &filePath, Done done, int timeoutMs);
    ~TFeedFetch() override;

private:
    void finish(const TFetchResult &result);
    void replyFinished();
    QString m_filePath;
    Done m_done;
    bool m_tooBig = false;
    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_timeout = nullptr;
};
std::unique_ptr<TFeedFetch> StartFetchNewsfeedToFile(const QString &url, const QString &filePath, TFeedFetch::Done done,
                                                     int timeoutMs = kTimeoutMs);

// The same, waiting for the result in a local event loop: for a worker thread only.
TFetchResult FetchNewsfeedToFile(const QString &url, const QString &filePath, int timeoutMs = kTimeoutMs);

// False while the program works offline.
bool ComputerIsOnlineFunc();

} // namespace FeedFetch
