/*
 * Listens on a loopback port, gathers each connection's bytes until one whole request is in, and
 * answers it. onNewConnection() gives a socket its buffer, onReadyRead() parses and logs the
 * request, respond() picks a test's route or a built-in answer, and send() writes it, after a
 * timer if a delay is set. start() must succeed before port() or the URLs built from it are of
 * use. The request log has its own mutex; the routes and buffers have none and belong to the
 * server's thread.
 */
#include "httpserver.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace {
QPair<QByteArray, QByteArray> hdr(const QByteArray &name, const QByteArray &value)
{
    return { name, value };
}
} // namespace

// The first header of that name wins. A missing header and an empty one both satisfy isEmpty(),
// which send() uses to tell whether If-Range was given.
QByteArray TestHttpServer::Request::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

TestHttpServer::TestHttpServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &TestHttpServer::onNewConnection);
}

TestHttpServer::~TestHttpServer() = default;

bool TestHttpServer::start()
{
    // Port 0 lets the system choose a free port, so servers running side by side don't collide. A
    // repeated call keeps the port already taken.
    return m_server->isListening() || m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 TestHttpServer::port() const
{
    return m_server->serverPort();
}

QString TestHttpServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

QUrl TestHttpServer::url(const QString &pathAndQuery) const
{
    // The path goes in last, so an escape in it such as %20 is not taken for a placeholder by a
    // later arg().
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery));
}

QUrl TestHttpServer::otherOriginUrl(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("http://localhost:%1%2").arg(port()).arg(pathAndQuery));
}

void TestHttpServer::route(const QByteArray &path, const Response &response)
{
    // The handler holds its own copy of the response, so later changes to the caller's object have
    // no effect. A second route for the same path replaces the first.
    m_routes.insert(path, [response](const Request &) { return response; });
}

void TestHttpServer::route(const QByteArray &path, Handler handler)
{
    m_routes.insert(path, std::move(handler));
}

void TestHttpServer::page(const QByteArray &path, const QByteArray &html)
{
    Response r;
    r.body = html;
    route(path, r);
}

QList<TestHttpServer::Request> TestHttpServer::requests() const
{
    QMutexLocker lock(&m_logMutex);
    return m_log;
}

int TestHttpServer::hits(const QByteArray &path) const
{
    QMutexLocker lock(&m_logMutex);
    int n = 0;
    // Compares the decoded path without the query, so /a?x=1 and /a?x=2 both count for /a.
    for (const Request &r : m_log)
        n += r.path == path ? 1 : 0;
    return n;
}

void TestHttpServer::clearLog()
{
    QMutexLocker lock(&m_logMutex);
    m_log.clear();
}

QByteArray TestHttpServer::statusText(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

QByteArray TestHttpServer::downloadBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The letters repeat after 26 bytes: byte 25 is 'z' and byte 26 is 'a' again. A test can thus
    // work out what belongs at a given offset of a partial download.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

QByteArray TestHttpServer::iconBytes()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColor(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    // If the ICO image can't be written, the buffer is rewound and a PNG is stored instead.
    if (!writer.write(image)) {
        buffer.seek(0);
        image.save(&buffer, "PNG");
    }
    return bytes;
}

void TestHttpServer::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is drained until it
    // returns null.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The entry goes before the socket does, so m_buffers keeps no key to a deleted
            // object. deleteLater() is needed because this runs inside the socket's own signal.
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void TestHttpServer::onReadyRead(QTcpSocket *socket)
{
    auto it = m_buffers.find(socket);
    if (it == m_buffers.end())
        return;
    it.value() += socket->readAll();
    const QByteArray &data = it.value();
    // A request can arrive in pieces. Until the blank line is there, the bytes stay in the buffer
    // and the next readyRead looks again from the start.
    const int headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    Request request;
    // Splitting at '\n' leaves a '\r' on the lines, which trimmed() takes off. value() yields an
    // empty array for a missing part, so a short request line does not index out of range.
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    qsizetype length = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        // Skips lines without a colon or without a name. Only the first colon splits, so a Host
        // value keeps the one before its port.
        if (colon <= 0)
            continue;
        request.headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
        if (line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    // The 4 is the blank line's "\r\n\r\n". With headerEnd at 100 and a Content-Length of 20,
    // parsing goes on once 124 bytes are in.
    if (data.size() < headerEnd + 4 + length)
        return; // the body is still coming
    request.body = data.mid(headerEnd + 4, length);
    request.url = url(QString::fromLatin1(request.target));
    request.path = request.url.path().toUtf8();
    // `data` refers into this entry, so it may be removed only after the body has been copied out.
    // Later bytes on the connection are not read as another request.
    m_buffers.remove(socket);
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    {
        // The lock ends before respond() runs: a handler that calls requests() or hits() would
        // otherwise deadlock on the same mutex.
        QMutexLocker lock(&m_logMutex);
        m_log.append(request);
    }
    Response response = respond(request);
    if (response.delayMs > 0) {
        // The client may hang up during the delay and the socket be deleted; the guard is then
        // null and nothing is sent.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(response.delayMs, this, [this, guard, request, response] {
            if (guard)
                send(guard, request, response);
        });
    } else {
        send(socket, request, response);
    }
}

TestHttpServer::Response TestHttpServer::respond(const Request &request)
{
    // A test's routes are looked up first, so they can replace a built-in path.
    const auto route = m_routes.constFind(request.path);
    if (route != m_routes.constEnd())
        return route.value()(request);

    const QUrlQuery query(request.url);
    Response r;
    if (request.path == "/redirect") {
        r.status =
            query.hasQueryItem(QStringLiteral("code")) ? query.queryItemValue(QStringLiteral("code")).toInt() : 302;
        // The target arrives escaped inside the query, so it is fully decoded: %2Fa%3Fb%3D1
        // becomes /a?b=1.
        r.headers.append(hdr("Location", query.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded).toUtf8()));
        r.body = "<html><body>moved</body></html>";
    } else if (request.path.startsWith("/status/")) {
        r.status = request.path.mid(8).toInt();
        r.body = "<html><head><title>" + QByteArray::number(r.status) + " " + statusText(r.status) +
            "</title></head><body><h1>" + statusText(r.status) + "</h1></body></html>";
    } else if (request.path == "/slow") {
        r.delayMs = query.queryItemValue(QStringLiteral("ms")).toInt();
        // Escaped, so markup in the parameter shows up as text on the page.
        r.body = "<html><head><title>slow</title></head><body>" +
            query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).toHtmlEscaped().toUtf8() +
            "</body></html>";
    } else if (request.path.startsWith("/download/")) {
        const qsizetype size = query.hasQueryItem(QStringLiteral("size"))
            ? query.queryItemValue(QStringLiteral("size")).toLongLong()
            : 1000;
        r.contentType = "application/octet-stream";
        r.body = downloadBytes(size);
        r.acceptRanges = true;
        r.headers.append(hdr("Content-Disposition", "attachment; filename=\"" + request.path.mid(10) + "\""));
        // Without `cut` the value stays -1 and the whole body is sent; cut=0 sends the headers
        // alone. `stall` has an effect only together with `cut`.
        if (query.hasQueryItem(QStringLiteral("cut")))
            r.cutAfter = query.queryItemValue(QStringLiteral("cut")).toLongLong();
        r.stallAfterCut = query.queryItemValue(QStringLiteral("stall")) == QLatin1String("1");
    } else if (request.path == "/favicon.ico" || request.path == "/icon.ico") {
        r.contentType = "image/x-icon";
        r.body = iconBytes();
    } else if (request.path == "/echo") {
        QByteArray text = request.method + ' ' + request.target + '\n';
        for (const auto &h : request.headers)
            text += h.first + ": " + h.second + '\n';
        text += '\n' + request.body;
        r.contentType = "text/plain; charset=utf-8";
        r.body = text;
    } else if (request.path == "/cookie") {
        r.headers.append(hdr("Set-Cookie",
                             query.queryItemValue(QStringLiteral("name")).toUtf8() + '=' +
                                 query.queryItemValue(QStringLiteral("value")).toUtf8() + "; Path=/; Max-Age=3600"));
        r.body = "<html><head><title>cookie</title></head><body>set</body></html>";
    } else {
        r.status = 404;
        r.body = "<html><head><title>404 Not Found</title></head><body><h1>Not Found</h1></body></html>";
    }
    return r;
}

void TestHttpServer::send(QTcpSocket *socket, const Request &request, Response response)
{
    QByteArray body = response.body;
    int status = response.status;
    QList<QPair<QByteArray, QByteArray>> extra = response.headers;
    if (!response.etag.isEmpty())
        extra.append(hdr("ETag", response.etag));
    if (!response.lastModified.isEmpty())
        extra.append(hdr("Last-Modified", response.lastModified));
    // Without this flag a Range header is ignored and the whole body goes out under the route's
    // own status.
    if (response.acceptRanges) {
        extra.append(hdr("Accept-Ranges", "bytes"));
        const QByteArray range = request.header("Range");
        const QByteArray ifRange = request.header("If-Range");
        // A weak ETag never matches; a date matches the Last-Modified date exactly.
        const bool sameBody = ifRange.isEmpty() ||
            (ifRange.startsWith('"') ? !response.etag.startsWith("W/") && ifRange == response.etag
                                     : !response.lastModified.isEmpty() && ifRange == response.lastModified);
        if (range.startsWith("bytes=") && sameBody) {
            const QList<QByteArray> parts = range.mid(6).split('-');
            const qsizetype total = body.size();
            const qsizetype from = parts.value(0).toLongLong();
            // Both ends are inclusive, and an end that is missing or too large becomes the last
            // byte: for 1000 bytes, "bytes=990-" gives 990 to 999.
            const qsizetype to = parts.value(1).isEmpty() ? total - 1 : qMin(parts.value(1).toLongLong(), total - 1);
            // A start beyond the body gets 416 with the total size and no content. An empty body
            // ends here too, since 0 >= 0.
            if (from >= total || from > to) {
                status = 416;
                extra.append(hdr("Content-Range", "bytes */" + QByteArray::number(total)));
                body.clear();
            } else {
                status = 206;
                extra.append(hdr("Content-Range",
                                 "bytes " + QByteArray::number(from) + '-' + QByteArray::number(to) + '/' +
                                     QByteArray::number(total)));
                // The + 1 counts the last byte: 10-19 is ten bytes.
                body = body.mid(from, to - from + 1);
            }
        }
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + statusText(status) + "\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    // Taken after the range is cut out but before cutAfter applies, so a client can notice that a
    // broken-off answer is too short. A HEAD answer announces the length it would have had.
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n";
    // Nothing is cached unless the route says how.
    bool cacheControl = false;
    // Compared without regard to case, so a route's own spelling of the header is not joined by a
    // conflicting no-store.
    for (const auto &h : extra)
        cacheControl = cacheControl || h.first.compare("Cache-Control", Qt::CaseInsensitive) == 0;
    if (!cacheControl)
        head += "Cache-Control: no-store\r\n";
    for (const auto &h : extra)
        head += h.first + ": " + h.second + "\r\n";
    head += "\r\n";
    socket->write(head);
    // cutAfter counts from the start of what is being sent, not of the full body: with a range
    // from 500 and a cut of 100, bytes 500 to 599 go out.
    if (request.method != "HEAD")
        socket->write(response.cutAfter >= 0 ? body.left(response.cutAfter) : body);
    if (response.cutAfter >= 0 && response.stallAfterCut) {
        // Emitted here as well, since this branch returns before the usual signal. The socket is
        // cleaned up once the client disconnects.
        Q_EMIT requestServed(request.path);
        return; // the connection stays open until the client drops it
    }
    // Closes only after the queued bytes are written. requestServed therefore says that the answer
    // was handed to the socket, not that the client has received it.
    socket->disconnectFromHost();
    Q_EMIT requestServed(request.path);
}
