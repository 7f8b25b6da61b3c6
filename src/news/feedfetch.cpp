/*
 * Downloads a feed into a file and reports the outcome once through a callback. A TFeedFetch
 * starts its request in the constructor; success, network errors, timeout and oversize all end in
 * replyFinished, which writes the file and calls finish. A refused address or offline state skips
 * the request but is still reported from the event loop. Deleting the object early cancels the
 * fetch silently. FetchNewsfeedToFile wraps the same object in a local event loop for callers that
 * need to wait.
 */
#include "feedfetch.h"

#include "platform/atomicfile.h"
#include "platform/webprofile.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace FeedFetch {

bool IsFetchableFeedUrl(const QString &url)
{
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !u.host().isEmpty();
}

bool ComputerIsOnlineFunc()
{
    return !TWebProfile::IsGlobalOffline();
}

TFeedFetch::TFeedFetch(const QString &url, const QString &filePath, Done done, int timeoutMs)
    : m_filePath(filePath)
    , m_done(std::move(done))
{
    // The old file goes first, even if the fetch is then refused, so a failed fetch does not leave
    // an earlier feed to be taken for the new one.
    QFile::remove(filePath);
    TFetchResult refused;
    if (!IsFetchableFeedUrl(url))
        refused.error = QStringLiteral("not an http or https address");
    else if (!ComputerIsOnlineFunc())
        refused.error = QStringLiteral("offline");
    if (!refused.error.isEmpty()) {
        // Reported from the event loop, as every other answer is.
        QTimer::singleShot(0, this, [this, refused] { finish(refused); });
        return;
    }
    m_manager = new QNetworkAccessManager(this);
    QNetworkRequest request(QUrl(url.trimmed()));
    // Redirects may go from http to https but not back.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Accept", "application/rss+xml, application/rdf+xml, application/xml, text/xml, */*");
    m_reply = m_manager->get(request);
    m_timeout = new QTimer(this);
    m_timeout->setSingleShot(true);
    // Aborting makes the reply finish with an error, so a timeout is reported through
    // replyFinished as well.
    connect(m_timeout, &QTimer::timeout, m_reply, &QNetworkReply::abort);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > kMaxFeedBytes && m_reply) {
            // Set before abort(), which can emit finished at once; replyFinished must already see
            // the flag. Exactly kMaxFeedBytes is still accepted.
            m_tooBig = true;
            m_reply->abort();
        }
    });
    connect(m_reply, &QNetworkReply::finished, this, &TFeedFetch::replyFinished);
    // The time covers the whole transfer and is not extended by progress.
    m_timeout->start(timeoutMs);
}

TFeedFetch::~TFeedFetch()
{
    // A fetch that goes before its answer reports nothing: the reply's end, which aborting it
    // would announce, finds no one.
    m_done = nullptr;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
}

void TFeedFetch::replyFinished()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_timeout->stop();
    TFetchResult result;
    // A reply without an HTTP status gives 0 here, which fails the 200 to 299 check below.
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl finalUrl = reply->url();
    // Checked before the reply's error, since the abort sets one too and its message would hide
    // the real reason.
    if (m_tooBig) {
        result.error = QStringLiteral("the document is too large");
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
    } else if (result.httpStatus < 200 || result.httpStatus > 299) {
        result.error = QStringLiteral("HTTP status %1").arg(result.httpStatus);
    } else if (!IsFetchableFeedUrl(finalUrl.toString())) {
        result.error = QStringLiteral("redirected away from http");
    } else if (!writeFileAtomically(m_filePath, reply->readAll())) {
        result.error = QStringLiteral("the file could not be written");
    } else {
        result.ok = true;
    }
    // Cleared before finish, because `done` may delete this object and the destructor would then
    // delete the reply inside its own signal. deleteLater avoids that for the same reason.
    m_reply = nullptr;
    reply->deleteLater();
    finish(result);
}

void TFeedFetch::finish(const TFetchResult &result)
{
    // `done` may delete this fetch: it is taken first and called last.
    Done done = std::move(m_done);
    // A moved-from function has no defined content, so it is emptied explicitly; a second finish
    // then calls nothing.
    m_done = nullptr;
    if (done)
        done(result);
}

// The caller must keep the returned pointer until `done` runs, as dropping it cancels the fetch.
std::unique_ptr<TFeedFetch> StartFetchNewsfeedToFile(const QString &url, const QString &filePath, TFeedFetch::Done done,
                                                     int timeoutMs)
{
    return std::make_unique<TFeedFetch>(url, filePath, std::move(done), timeoutMs);
}

TFetchResult FetchNewsfeedToFile(const QString &url, const QString &filePath, int timeoutMs)
{
    TFetchResult result;
    bool answered = false;
    QEventLoop loop;
    // The callback refers to the locals above, so `fetch` is declared after them and is destroyed
    // first.
    const std::unique_ptr<TFeedFetch> fetch = StartFetchNewsfeedToFile(
        url, filePath,
        [&](const TFetchResult &r) {
            result = r;
            answered = true;
            loop.quit();
        },
        timeoutMs);
    // quit() before exec() has no effect, so entering the loop after an answer would wait forever.
    // While it runs, other events are still handled, and callers must expect that.
    if (!answered)
        loop.exec();
    return result;
}

} // namespace FeedFetch
