/*
 * Finds out whether a newer version is published by fetching a page over https and searching it
 * for version markers. PageNamesNewerVersion reads our own marker through ParseVersion and
 * compares the markers on the page with it. FetchUpdateServicePage downloads the page, stores it
 * when a file name is given, and hands the result to its callback. The download needs a running
 * event loop on the calling thread.
 */
#include "updatecheck.h"

#include "platform/atomicfile.h"
#include "platform/webprofile.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

bool ParseVersion(const QString &text, int &major, int &minor)
{
    // At most four digits per number, so toInt cannot overflow.
    static const QRegularExpression pattern(QStringLiteral("^Version_(\\d{1,4})\\.(\\d{1,4})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    major = m.captured(1).toInt();
    minor = m.captured(2).toInt();
    return true;
}

QUrl UpdateServicePageUrl(const QString &base, const QString &versionMarker)
{
    const QUrl url(base + versionMarker + QStringLiteral("-new.html"));
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() ? url : QUrl();
}

bool PageNamesNewerVersion(const QByteArray &page, const QString &ourMarker)
{
    int ourMajor = 0, ourMinor = 0;
    if (!ParseVersion(ourMarker, ourMajor, ourMinor))
        return false;
    // The lookahead refuses a minor number of five or more digits; without it "Version_1.12345"
    // would be read as 1.1234.
    static const QRegularExpression named(QStringLiteral("Version_(\\d{1,4})\\.(\\d{1,4})(?!\\d)"));
    // Only the first MiB is searched, which bounds the work on a large page.
    auto it = named.globalMatch(QString::fromUtf8(page.left(1 << 20)));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int major = m.captured(1).toInt(), minor = m.captured(2).toInt();
        // The parts are compared as numbers: against 1.52, both 1.53 and 2.0 are newer, while 1.9
        // is not, since 9 is less than 52.
        if (major > ourMajor || (major == ourMajor && minor > ourMinor))
            return true;
    }
    return false;
}

void FetchUpdateServicePage(const QUrl &url, const QString &fileName, std::function<void(bool newer)> done,
                            int timeoutMs)
{
    // Here done runs before the function returns, so a caller must be ready for its callback
    // during the call.
    if (url.scheme() != QLatin1String("https") || TWebProfile::IsGlobalOffline()) {
        done(false);
        return;
    }
    auto *manager = new QNetworkAccessManager;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    // No redirect may leave https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager->get(request);
    QObject::connect(reply, &QNetworkReply::finished, manager, [reply, manager, fileName, done] {
        bool newer = false;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::NoError && status == 200 &&
            reply->url().scheme() == QLatin1String("https")) {
            const QByteArray page = reply->read(4 << 20);
            if (!fileName.isEmpty())
                writeFileAtomically(fileName, page);
            newer = PageNamesNewerVersion(page, QLatin1String(sProgramVersionID));
        }
        reply->deleteLater();
        // The manager has no parent and deletes itself here. It is also the connection's context,
        // so it has to outlive this lambda, which deleteLater ensures.
        manager->deleteLater();
        done(newer);
    });
}
