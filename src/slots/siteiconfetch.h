#pragma once

// The site-icon fetch: a small HTTP/1.1 client that asks a page's host for its icon, tries the
// host's parent domains under "www." when the host has none, follows one redirect to an ".ico"
// address, and stores what it got in the user's icon folders. The rules over bytes and host
// names are plain functions (tested as tables); TSocketThread runs them on a worker thread
// with blocking sockets and hands the result back to the main thread.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>

namespace SiteIconFetch {

// Bounds of one fetch.
inline constexpr int kMaxAttempts = 10;
inline constexpr int kMaxReads = 200;
inline constexpr int kReadBlock = 1024;
inline constexpr int kTimeoutMs = 5000;
inline constexpr int kMaxReceived = 48000; // bytes of answer (header and body)
inline constexpr int kMaxChunks = 1000;
inline constexpr int kMaxChunkedBytes = 70000;
inline constexpr int kMinIconBytes = 50;
// No fetch runs longer than this, whatever the server does.
inline constexpr int kOverallDeadlineMs = 30000;

struct THostPort
{
    QString host;
    quint16 port = 80;
};
// "host:port" split; a ":" that is the host's last character stays in the host. A port that
// is not a number gives `defaultPort`.
THostPort SplitHostPort(const QString &host, quint16 defaultPort = 80);
// A digit first, a digit after the first "." and a digit last: a numeric address.
bool IsNumericHost(const QString &host);
// "www." + the parent domains one, two and three levels up (after a leading "www." or "www"
// plus one character and "." is removed), each only while it keeps at least two labels. None
// for a numeric host or a host without a dot.
QStringList AlternateHosts(const QString &host);
// A host name that can be asked and used as a file name: letters, digits, "-", "_" and ".",
// no empty label, optionally ":" and a port number.
bool IsUsableHost(const QString &host);
// An icon path that can go on the request line: begins with "/", printable ASCII without
// blanks, quotes or angle brackets, at most 255 characters.
bool IsUsablePath(const QString &path);

// The request for `path` on `host` (no port in the "Host:" line), lines ended by CR LF and the
// whole ended by an empty line.
QByteArray BuildRequest(const QString &host, const QString &path);

enum class Verdict {
    NeedMore, // read on
    Complete, // the body is in `body`
    TryAlternate, // 404 or an HTML page while alternates exist
    Redirect, // ask redirectHost for redirectPath
    Fail,
};

struct TAnswer
{
    Verdict verdict = Verdict::NeedMore;
    int status = 0;
    QString redirectHost;
    QString redirectPath;
    QByteArray body;
};

struct TAnswerContext
{
    bool haveAlternates = false; // untried alternates remain
    bool redirectTaken = false; // a redirect was already followed
    bool https = false; // the fetch runs over TLS: only "https://" redirects are followed
};

// Judges the bytes received so far on one connection. `closed`: no more bytes will come (the
// peer closed or a read timed out).
TAnswer EvaluateAnswer(const QByteArray &received, bool closed, const TAnswerContext &context);

// Decodes a chunked body. Complete when the final chunk arrived; the decoder never reads past
// the data it is given: a chunk that claims more than arrived leaves it incomplete (or failed
// once `closed`). At most 1,000 chunks and 70,000 bytes of data.
struct TChunked
{
    bool complete = false;
    bool failed = false;
    QByteArray body;
};
TChunked DecodeChunkedBody(const QByteArray &data, bool closed);

// The icon check: the body read as text up to its first zero byte must be empty (every icon
// file begins with a zero byte) or hold none of the words of web pages and other pictures.
bool PassesIconCheck(const QByteArray &body);

// The blog-host rule's fixed hosting domain.
inline constexpr const char *kBlogHostDomain = "BLOGSPOT.COM";

// What a fetch is given, and what it gives back.
struct TFetchInput
{
    QString host; // may end in ":" + port
    QString iconPath; // empty: "/favicon.ico"
    QString tempFile; // "recentfav" + n + ".ico"
    int slot = 0;
    QString pageURL;
    QString pageTitle;
    QString pageDomain;
    bool cacheSiteIcon = false;
    bool https = false; // ask over TLS (the page was a secure page)
    // Folders (with their trailing "/"): the thumbnail, site-icon and used-icon cache folders.
    QString thbDir;
    QString siteIcoDir;
    QString usedDir;
};

struct TFetchResult
{
    bool success = false;
    QString iconFile; // host + ".ico" in the site-icon folder, empty on failure
    bool bodyReached = false; // a complete body was taken (the update check may follow)
    QStringList hostsAsked; // in the order they were asked
};

// The blocking fetch; runs on the calling thread. `stop` ends reading early when set.
TFetchResult RunFetch(const TFetchInput &input, const std::atomic<bool> *stop = nullptr);

// What a fetch does once the body arrived: the temporary file, the icon check and the cache
// files. Returns the result's success and icon file.
TFetchResult StoreFetchedBody(const TFetchInput &input, const QString &hostAsked, const QByteArray &body);

} // namespace SiteIconFetch

// The worker thread of one fetch. It frees itself when it ends; `report` runs on the main
// thread (a queued call) exactly once, with the fetch's result.
class TSocketThread : public QThread
{
public:
    using Report = std::function<void(const SiteIconFetch::TFetchInput &, const SiteIconFetch::TFetchResult &)>;
    TSocketThread(const SiteIconFetch::TFetchInput &input, Report report);
    // Starts the worker at normal priority.
    void Resume();

protected:
    void run() override;

private:
    SiteIconFetch::TFetchInput m_input;
    Report m_report;
    std::atomic<bool> m_stop { false };
};
