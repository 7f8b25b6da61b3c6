#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QUrl>

#include <functional>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for tests: nothing a test loads leaves the machine.
// It runs in the thread that owns it, so a test must let the event loop run while a page loads
// (QSignalSpy::wait, QTRY_*). Every connection is answered once and closed.
//
// Built-in paths, next to the routes a test adds:
//   /redirect?to=<url>&code=302   a redirect
//   /status/<code>                an answer with that status and a short page
//   /slow?ms=<n>&body=<text>      the page after n milliseconds
//   /download/<name>?size=<n>     n bytes (a repeating pattern) as an attachment, with Range
//                                 (&cut=<k>: only the first k bytes of the answer, then the
//                                 connection closes; with &stall=1 it stays open, silent)
//   /favicon.ico, /icon.ico       a 16x16 icon
//   /echo                         the request (method, path, headers, body) as plain text
//   /cookie?name=<n>&value=<v>    a page that sets that cookie
// Anything else is 404.
class TestHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query as sent
        QByteArray path; // decoded path
        QUrl url; // the full address on this server
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray header(const QByteArray &name) const;
    };

    struct Response
    {
        int status = 200;
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        int delayMs = 0;
        bool acceptRanges = false; // answer Range requests with 206 and the asked part
        // Validators of the body, sent as ETag and Last-Modified when set. A Range request with
        // If-Range gets the asked part only while its value names the body's validator (a strong
        // ETag, or the Last-Modified date exactly); otherwise the whole body with 200.
        QByteArray etag;
        QByteArray lastModified;
        // --- For the download engine's tests: a connection that breaks off. The headers announce
        // the whole body, then only this many bytes of it are sent before the connection closes
        // (-1: the whole body).
        qsizetype cutAfter = -1;
        bool stallAfterCut = false; // after cutAfter bytes the connection stays open, silent
    };
    using Handler = std::function<Response(const Request &)>;

    explicit TestHttpServer(QObject *parent = nullptr);
    ~TestHttpServer() override;

    bool start();
    quint16 port() const;
    QString host() const; // "127.0.0.1:<port>"
    QUrl url(const QString &pathAndQuery) const; // http://127.0.0.1:<port><path>
    // The same server under another origin (http://localhost:<port>), for cross-origin frames.
    QUrl otherOriginUrl(const QString &pathAndQuery) const;

    void route(const QByteArray &path, const Response &response);
    void route(const QByteArray &path, Handler handler);
    // A page: an HTML document with that body.
    void page(const QByteArray &path, const QByteArray &html);

    QList<Request> requests() const;
    int hits(const QByteArray &path) const;
    void clearLog();

    static QByteArray statusText(int status);
    static QByteArray iconBytes();
    // The bytes /download/<name>?size=<n> sends: a repeating pattern of the small letters.
    static QByteArray downloadBytes(qsizetype size);

Q_SIGNALS:
    void requestServed(const QByteArray &path);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    Response respond(const Request &request);
    void send(QTcpSocket *socket, const Request &request, Response response);

    QTcpServer *m_server;
    QHash<QByteArray, Handler> m_routes;
    mutable QMutex m_logMutex;
    QList<Request> m_log;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
