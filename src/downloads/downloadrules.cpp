/*
 * Turns plain values from an HTTP answer, a transport error or a progress report into decisions
 * and texts, keeping no state between calls. DecideResponse judges a status together with the
 * resume offset, which it compares with what the two Content-Range parsers read.
 * WholeFileValidatorOf builds on ResumeValidatorOf to settle whether a later resume is possible.
 * The parsers give -1 and the validators an empty string when a header holds nothing usable.
 */
#include "downloadrules.h"

#include "downloads/iedownload.h"

#include <cmath>

qint64 ContentRangeFirst(const QByteArray &contentRange)
{
    const QByteArray text = contentRange.trimmed();
    if (!text.toLower().startsWith("bytes "))
        return -1;
    const QByteArray range = text.mid(6).trimmed();
    const int dash = range.indexOf('-');
    if (dash <= 0)
        return -1;
    bool ok = false;
    const qint64 first = range.left(dash).trimmed().toLongLong(&ok);
    return ok && first >= 0 ? first : -1;
}

QString ResumeValidatorOf(const QByteArray &etag, const QByteArray &lastModified)
{
    const QByteArray tag = etag.trimmed();
    // The size test keeps a lone quote character from counting as both the opening and the closing
    // quote.
    if (tag.size() >= 2 && tag.startsWith('"') && tag.endsWith('"'))
        return QString::fromLatin1(tag);
    return QString::fromLatin1(lastModified.trimmed());
}

QString WholeFileValidatorOf(const QByteArray &etag, const QByteArray &lastModified, const QByteArray &acceptRanges,
                             bool askedForRest, const std::optional<QString> &partValidator)
{
    const QString validator = ResumeValidatorOf(etag, lastModified);
    if (acceptRanges.trimmed().compare("none", Qt::CaseInsensitive) == 0)
        return QString();
    // A part kept with "a1" and answered by a whole file with "a1" gives an empty validator; an
    // answer with "b2" gives "b2".
    if (askedForRest && (!partValidator || *partValidator == validator))
        return QString(); // the server ignores ranges: every resume would send the whole file
    return validator;
}

qint64 ContentRangeTotal(const QByteArray &contentRange)
{
    const int slash = contentRange.lastIndexOf('/');
    if (slash < 0)
        return -1;
    bool ok = false;
    const qint64 total = contentRange.mid(slash + 1).trimmed().toLongLong(&ok);
    return ok && total >= 0 ? total : -1;
}

TResponseDecision DecideResponse(int status, qint64 rangeBegin, const QByteArray &contentRange, bool hasLocation)
{
    using P = TResponsePlan;
    if (status == 0)
        return { P::Write, 0 };
    if (status == 206) {
        const qint64 first = ContentRangeFirst(contentRange);
        // An unreadable Content-Range gives -1, which equals no offset from 0 up, so the answer
        // fails instead of being written at a wrong place.
        if (first == rangeBegin)
            return { rangeBegin > 0 ? P::Append : P::Write, 0 };
        return { P::Fail, DownloadResult::RangeMismatch };
    }
    if (status >= 200 && status <= 299)
        return { P::Write, 0 };
    if (status >= 300 && status <= 399 && status != 304 && hasLocation)
        return { P::Redirect, 0 };
    if (status == 416 && rangeBegin > 0 && ContentRangeTotal(contentRange) == rangeBegin)
        return { P::AlreadyComplete, 0 };
    return { P::Fail, DownloadResult::HttpStatus(status) };
}

quint32 ResultForNetworkError(QNetworkReply::NetworkError error)
{
    using E = QNetworkReply::NetworkError;
    switch (error) {
    case E::NoError:
        return DownloadResult::Ok;
    case E::ConnectionRefusedError:
    case E::ProxyConnectionRefusedError:
        return DownloadResult::CannotConnect;
    case E::HostNotFoundError:
    case E::ProxyNotFoundError:
        return DownloadResult::ServerNotFound;
    case E::RemoteHostClosedError:
    case E::ProxyConnectionClosedError:
    case E::NetworkSessionFailedError:
    case E::TemporaryNetworkFailureError:
        return DownloadResult::ConnectionInterrupted;
    case E::TimeoutError:
    case E::ProxyTimeoutError:
        return DownloadResult::ConnectionTimeout;
    case E::OperationCanceledError:
        return DownloadResult::Abort;
    case E::SslHandshakeFailedError:
        return DownloadResult::SecurityProblem;
    case E::InsecureRedirectError:
    case E::TooManyRedirectsError:
        return DownloadResult::RedirectFailed;
    case E::AuthenticationRequiredError:
    case E::ProxyAuthenticationRequiredError:
        return DownloadResult::AuthenticationRequired;
    case E::ContentNotFoundError:
        return DownloadResult::ObjectNotFound;
    case E::ProtocolUnknownError:
        return DownloadResult::UnknownProtocol;
    case E::ProtocolInvalidOperationError:
        return DownloadResult::InvalidUrl;
    default:
        return DownloadResult::CannotRetrieve;
    }
}

QString UrlOrigin(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const int port = url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
    return scheme + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':') + QString::number(port);
}

bool RedirectAllowed(const QUrl &from, const QUrl &to)
{
    const QString target = to.scheme().toLower();
    if (!to.isValid() || (target != QLatin1String("http") && target != QLatin1String("https")))
        return false;
    return !(from.scheme().toLower() == QLatin1String("https") && target == QLatin1String("http"));
}

QString FormatDownloadDuration(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    // The width of 2 is a minimum: 90061 seconds give "25:01:01".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

TProgressTexts DownloadProgressTexts(qint64 progress, qint64 progressMax, qint64 elapsedMs)
{
    TProgressTexts t;
    // At least 1 ms, so that the division below cannot be by zero.
    const qint64 ms = qMax<qint64>(elapsedMs, 1);
    t.elapsed = FormatDownloadDuration(elapsedMs / 1000);
    const double speed = double(progress) / double(ms); // bytes per millisecond: about KB per second
    t.speed = QString::number(qint64(std::floor(speed))) + QStringLiteral(" KB/sec");
    // 500000 of 2000000 bytes after 1000 ms is a speed of 500; the remaining 1500000 bytes take
    // 3000 ms, shown as "00:00:03".
    if (progressMax > 0 && progressMax >= progress && speed > 0.0)
        t.estimated = FormatDownloadDuration(qint64(double(progressMax - progress) / speed / 1000.0));
    return t;
}
