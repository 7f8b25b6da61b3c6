#pragma once

#include <QString>

// Fetching a feed document into a file. Only http and https addresses are fetched; an answer
// that is not a success (no connection, a bad address, an HTTP error status, a redirect to
// another scheme, a document over the size limit) is a failure and leaves no file. Runs a local
// event loop until the answer is in, so it serves the main thread and the update thread alike.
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
TFetchResult FetchNewsfeedToFile(const QString &url, const QString &filePath, int timeoutMs = kTimeoutMs);

// False while the program works offline.
bool ComputerIsOnlineFunc();

} // namespace FeedFetch
