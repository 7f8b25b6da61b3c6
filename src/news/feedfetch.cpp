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

TFetchResult FetchNewsfeedToFile(const QString &url, const QString &filePath, int timeoutMs)
{
    TFetchResult result;
    QFile::remove(filePath);
    if (!IsFetchableFeedUrl(url)) {
        result.error = QStringLiteral("not an http or https address");
        return result;
    }
    if (!ComputerIsOnlineFunc()) {
        result.error = QStringLiteral("offline");
        return result;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(url.trimmed()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Accept", "application/rss+xml, application/rdf+xml, application/xml, text/xml, */*");
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    bool tooBig = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64) {
        if (received > kMaxFeedBytes) {
            tooBig = true;
            reply->abort();
        }
    });
    timeout.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl finalUrl = reply->url();
    if (tooBig) {
        result.error = QStringLiteral("the document is too large");
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
    } else if (result.httpStatus < 200 || result.httpStatus > 299) {
        result.error = QStringLiteral("HTTP status %1").arg(result.httpStatus);
    } else if (!IsFetchableFeedUrl(finalUrl.toString())) {
        result.error = QStringLiteral("redirected away from http");
    } else if (!writeFileAtomically(filePath, reply->readAll())) {
        result.error = QStringLiteral("the file could not be written");
    } else {
        result.ok = true;
    }
    delete reply;
    return result;
}

} // namespace FeedFetch
