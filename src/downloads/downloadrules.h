#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <optional>

// The download engine's decisions over plain values: what a response's status means for the
// target file, which result a transport error gives, whether a redirect may be followed, and the
// elapsed, speed and remaining texts of a progress report.

// What the engine does with the body of a response.
enum class TResponsePlan {
    Write, // create the target empty and write the body from byte 0
    Append, // the server sent the rest of the file from the resume offset: append
    Redirect, // follow the Location header
    AlreadyComplete, // the partial file already holds every byte the server has: done
    Fail, // end with the result given
};

struct TResponseDecision
{
    TResponsePlan plan = TResponsePlan::Write;
    quint32 result = 0; // for Fail
    bool operator==(const TResponseDecision &) const = default;
};

// The decision for a response with HTTP status `status` (0 for a transport without statuses, such
// as a local file) to a request that asked for the bytes from `rangeBegin` (0: from the start).
// `contentRange` is the response's Content-Range header; `hasLocation` tells whether it names a
// redirect target. A resume appends only to a 206 whose Content-Range starts at the resume
// offset; a 200 (or any other success) rewrites the file from byte 0; 400 to 599 fail with the
// status.
TResponseDecision DecideResponse(int status, qint64 rangeBegin, const QByteArray &contentRange, bool hasLocation);

// The If-Range value that lets a later resume continue this response's file only while the
// server still has the same file: the ETag when it is a strong one, else the Last-Modified date
// (a weak ETag "W/..." cannot be used for a range); empty when the response gives neither, and
// the file then cannot be continued safely.
QString ResumeValidatorOf(const QByteArray &etag, const QByteArray &lastModified);

// The validator to keep for a file that an answer writes from byte 0 (ResumeValidatorOf of its
// ETag and Last-Modified), or empty, so that a pause fetches the file anew, where the server
// cannot continue it: the answer says "Accept-Ranges: none", or it answered a request for the
// rest of a part (`askedForRest`) with the whole of a file it still has unchanged: the part's
// validator `partValidator` is the answer's, or the part's beginning was unknown and the rest was
// asked for without a condition. A whole file with another validator is a changed file: its own
// validator lets the next pause continue it.
QString WholeFileValidatorOf(const QByteArray &etag, const QByteArray &lastModified, const QByteArray &acceptRanges,
                             bool askedForRest, const std::optional<QString> &partValidator);

// The first byte of a Content-Range "bytes <first>-<last>/<total>"; -1 when it names none.
qint64 ContentRangeFirst(const QByteArray &contentRange);
// The total of a Content-Range "bytes <first>-<last>/<total>" or "bytes */<total>"; -1 when unknown.
qint64 ContentRangeTotal(const QByteArray &contentRange);

// The result of a transfer that the transport ended with `error`.
quint32 ResultForNetworkError(QNetworkReply::NetworkError error);

// The origin ("scheme://host:port", lower case, with the scheme's default port) of a URL: the
// extra request headers of a download go only to the origin of the URL first asked.
QString UrlOrigin(const QUrl &url);
// A redirect from `from` to `to` may be followed: http or https only, never from https to http.
bool RedirectAllowed(const QUrl &from, const QUrl &to);

// The texts of a progress report with data: the time since the first data as "hh:nn:ss" (hours
// counting on past 24), the speed as the whole bytes per millisecond + " KB/sec", and the time
// still to go at that speed (empty when the total is unknown, smaller than the progress, or the
// speed is 0). `progress` and `progressMax` are this transfer's own figures, without the resume
// offset.
struct TProgressTexts
{
    QString elapsed;
    QString speed;
    QString estimated;
    bool operator==(const TProgressTexts &) const = default;
};
TProgressTexts DownloadProgressTexts(qint64 progress, qint64 progressMax, qint64 elapsedMs);
// A duration in whole seconds as "hh:nn:ss".
QString FormatDownloadDuration(qint64 seconds);
