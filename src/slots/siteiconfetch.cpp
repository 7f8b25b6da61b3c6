// The site-icon fetch: protocol rules, the blocking client and the worker thread.
#include "siteiconfetch.h"

#include "foundation/urlhelpers.h"
#include "platform/asciichars.h"
#include "platform/atomicfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>

#include <memory>

namespace SiteIconFetch {

namespace {

// The header block (up to and excluding the empty line) and the position of the first body
// byte; -1 while the empty line has not arrived.
qsizetype headerEnd(const QByteArray &received)
{
    // The result counts the empty line's four bytes: "HTTP/1.1 200 OK" followed by them gives 15 +
    // 4 = 19. The caller's header block therefore still ends with that empty line.
    const qsizetype at = received.indexOf("\r\n\r\n");
    return at < 0 ? -1 : at + 4;
}

int statusOf(const QByteArray &header)
{
    // "HTTP/1.1 200 OK": the number after the first blank of the status line.
    const qsizetype lineEnd = header.indexOf("\r\n");
    const QByteArray line = header.left(lineEnd < 0 ? header.size() : lineEnd);
    if (!line.toUpper().startsWith("HTTP/"))
        return 0;
    // Two blanks in a row make the second part empty, which gives 0 like any unreadable number.
    // EvaluateAnswer fails status 0 along with the other codes it does not handle.
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() < 2)
        return 0;
    bool ok = false;
    const int status = parts.at(1).toInt(&ok);
    return ok ? status : 0;
}

// The value of a header field (the first of that name), trimmed; `found` tells whether there
// was one.
QByteArray fieldOf(const QByteArray &header, const QByteArray &name, bool *found)
{
    *found = false;
    const QList<QByteArray> lines = header.split('\n');
    // Starts at 1 to pass over the status line. Lines are split at LF alone, and the trimming
    // removes the CR.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        if (line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            *found = true;
            // Only the first colon divides name and value, so an address in the value keeps its
            // own colons.
            return line.mid(colon + 1).trimmed();
        }
    }
    return {};
}

} // namespace

THostPort SplitHostPort(const QString &host, quint16 defaultPort)
{
    THostPort out;
    out.host = host;
    out.port = defaultPort;
    const qsizetype colon = host.indexOf(QLatin1Char(':'));
    // "host:" keeps its colon, which makes IsUsableHost refuse it later.
    if (colon >= 0 && colon != host.size() - 1) {
        out.host = host.left(colon);
        bool ok = false;
        const uint port = host.mid(colon + 1).trimmed().toUInt(&ok);
        // "host:8080" gives port 8080; "host:99999" parses but is out of range and gets
        // `defaultPort`, as does "host:0".
        out.port = ok && port > 0 && port <= 65535 ? quint16(port) : defaultPort;
    }
    return out;
}

bool IsNumericHost(const QString &host)
{
    // A test of three positions, not a parse of an address: "1.2" passes, while "3com.example"
    // fails on its last letter.
    if (host.isEmpty() || !IsAsciiDigit(host.front()) || !IsAsciiDigit(host.back()))
        return false;
    const qsizetype dot = host.indexOf(QLatin1Char('.'));
    return dot >= 0 && dot + 1 < host.size() && IsAsciiDigit(host.at(dot + 1));
}

QStringList AlternateHosts(const QString &host)
{
    QStringList alternates;
    if (IsNumericHost(host))
        return alternates;
    QString base = host;
    const QString up = host.toUpper();
    if (up.startsWith(QLatin1String("WWW.")))
        base = host.mid(4);
    else if (up.startsWith(QLatin1String("WWW")) && host.indexOf(QLatin1Char('.')) == 4)
        base = host.mid(5);
    QString rest = base;
    for (int k = 1; k <= 3; ++k) {
        const qsizetype dot = rest.indexOf(QLatin1Char('.'));
        if (dot < 0)
            break;
        rest = rest.mid(dot + 1);
        if (!rest.contains(QLatin1Char('.')))
            break;
        alternates << QStringLiteral("www.") + rest;
    }
    return alternates;
}

bool IsUsableHost(const QString &host)
{
    // Only the host part is judged. An unreadable port does not disqualify the name, as
    // SplitHostPort replaces it with the default.
    const THostPort hp = SplitHostPort(host);
    if (hp.host.isEmpty() || hp.host.size() > 253 || hp.host.contains(QLatin1Char(':')))
        return false;
    // The name goes into the request and into file names, so slashes, blanks and line breaks must
    // not pass. ASCII alone also means that toLatin1 in BuildRequest loses nothing.
    for (const QChar c : hp.host) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' ||
            u == u'_' || u == u'.';
        if (!ok)
            return false;
    }
    // Refuses "a..b", a leading dot and a trailing dot, and with them the name "..".
    const QStringList labels = hp.host.split(QLatin1Char('.'));
    for (const QString &label : labels)
        if (label.isEmpty())
            return false;
    return true;
}

bool IsUsablePath(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')) || path.size() > 255)
        return false;
    for (const QChar c : path) {
        const char16_t u = c.unicode();
        // Control characters and blanks are excluded because the path is put on the request line
        // as it is; a CR LF in it would start a new header line.
        if (u <= 0x20 || u >= 0x7f || u == u'"' || u == u'\'' || u == u'<' || u == u'>' || u == u'\\')
            return false;
    }
    return true;
}

// Both arguments are inserted without escaping, so they must have passed IsUsableHost and
// IsUsablePath. The request does not ask the server to close the connection, so the end of the
// answer has to be found from its length or chunks.
QByteArray BuildRequest(const QString &host, const QString &path)
{
    QByteArray request;
    request += "GET " + path.toLatin1() + " HTTP/1.1\r\n";
    request += "Host: " + host.toLatin1() + "\r\n";
    request += "User-Agent: Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US; rv:1.4) Gecko/20030624 "
               "Netscape/7.1 (ax)\r\n";
    request += "Accept: text/xml,application/xml,application/xhtml+xml,text/html;q=0.9,text/plain;q=0.8,"
               "video/x-mng,image/png,image/jpeg,image/gif;q=0.2,*/*;q=0.1\r\n";
    request += "Accept-Language: en-us,en;q=0.5\r\n";
    request += "Accept-Charset: ISO-8859-1,utf-8;q=0.7,*;q=0.7\r\n";
    request += "\r\n";
    return request;
}

// Decodes from the first byte on each call, so the caller passes the whole body received so far.
// With "4\r\nabcd\r\n0\r\n" the first chunk's data starts at 3 and needs 9 bytes in all; the next
// size line at 9 reads 0 and completes the body "abcd".
TChunked DecodeChunkedBody(const QByteArray &data, bool closed)
{
    TChunked out;
    qsizetype pos = 0;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
        const qsizetype lineEnd = data.indexOf("\r\n", pos);
        if (lineEnd < 0)
            break;
        // The size line: hexadecimal digits, any extension after ";" ignored.
        QByteArray sizeText = data.mid(pos, lineEnd - pos);
        const qsizetype semi = sizeText.indexOf(';');
        if (semi >= 0)
            sizeText.truncate(semi);
        sizeText = sizeText.trimmed();
        bool ok = false;
        const qlonglong size = sizeText.toLongLong(&ok, 16);
        // An empty size line fails here too. The limit of eight digits keeps the sums below far
        // from overflowing.
        if (!ok || size < 0 || sizeText.size() > 8) {
            out.failed = true;
            return out;
        }
        // The zero-size chunk ends the body at once; whatever follows it is not examined.
        if (size == 0) {
            out.complete = true;
            return out;
        }
        // Checked before waiting for the data, so a chunk claiming "FFFFFFFF" bytes fails
        // immediately.
        if (out.body.size() + size > kMaxChunkedBytes) {
            out.failed = true;
            return out;
        }
        const qsizetype dataStart = lineEnd + 2;
        // The extra 2 is the CR LF after the data, which must be there before the chunk is
        // accepted.
        if (data.size() < dataStart + size + 2)
            break; // the chunk has not fully arrived (or claims more than will come)
        out.body += data.mid(dataStart, size);
        if (data.mid(dataStart + size, 2) != "\r\n") {
            out.failed = true;
            return out;
        }
        pos = dataStart + size + 2;
    }
    // Reached when the data or the chunk count ran out before the final chunk. On an open
    // connection both flags stay false, which EvaluateAnswer passes on as a wish for more bytes.
    if (closed || data.size() > kMaxReceived)
        out.failed = true;
    return out;
}

// RunFetch calls this after each read with everything received so far, so it starts afresh each
// time. A plain `return answer` before a verdict is set means NeedMore.
TAnswer EvaluateAnswer(const QByteArray &received, bool closed, const TAnswerContext &context)
{
    TAnswer answer;
    auto fail = [&answer] {
        answer.verdict = Verdict::Fail;
        answer.body.clear();
        return answer;
    };
    if (received.size() > kMaxReceived)
        return fail();
    const qsizetype bodyAt = headerEnd(received);
    if (bodyAt < 0)
        return closed ? fail() : answer;
    const QByteArray header = received.left(bodyAt);
    answer.status = statusOf(header);
    bool found = false;
    const QByteArray type = fieldOf(header, "Content-Type", &found).toLower();
    const bool html = found && type.startsWith("text/html");
    // Some servers send an error page with status 200, so HTML counts as "no icon here" while
    // other hosts remain. Without alternates a 200 page goes on as an ordinary body, and
    // PassesIconCheck judges its content later.
    if (answer.status == 404 || (answer.status == 200 && html)) {
        if (context.haveAlternates) {
            answer.verdict = Verdict::TryAlternate;
            return answer;
        }
        if (answer.status == 404)
            return fail();
    }
    if (answer.status == 301 || answer.status == 302) {
        // One redirect per fetch, so two servers pointing at each other cannot keep it going.
        if (context.redirectTaken)
            return fail();
        const QByteArray location = fieldOf(header, "Location", &found);
        // The target must use the fetch's own scheme; a change between plain and TLS in either
        // direction fails.
        const QByteArray scheme = context.https ? QByteArray("https://") : QByteArray("http://");
        if (!found || !location.toLower().startsWith(scheme))
            return fail();
        QString target = QString::fromLatin1(location.mid(scheme.size()));
        const qsizetype ico = target.indexOf(QLatin1String(".ico"), 0, Qt::CaseInsensitive);
        if (ico < 0)
            return fail();
        // Drops a query or anything else after the extension: "host/a.ico?v=2" becomes
        // "host/a.ico".
        target.truncate(ico + 4);
        const qsizetype slash = target.indexOf(QLatin1Char('/'));
        if (slash <= 0)
            return fail();
        answer.redirectHost = target.left(slash);
        answer.redirectPath = target.mid(slash);
        // The target comes from the server's answer, so it has to meet the same rules as the first
        // host and path.
        if (!IsUsableHost(answer.redirectHost) || !IsUsablePath(answer.redirectPath))
            return fail();
        answer.verdict = Verdict::Redirect;
        return answer;
    }
    if (answer.status != 200)
        return fail();
    const QByteArray body = received.mid(bodyAt);
    // Looked at before Content-Length: when both fields are present, the chunks decide and the
    // length is ignored.
    const QByteArray encoding = fieldOf(header, "Transfer-Encoding", &found).toLower();
    if (found && encoding.contains("chunked")) {
        const TChunked chunked = DecodeChunkedBody(body, closed);
        if (chunked.failed)
            return fail();
        if (!chunked.complete)
            return answer;
        if (chunked.body.size() < kMinIconBytes)
            return fail();
        answer.verdict = Verdict::Complete;
        answer.body = chunked.body;
        return answer;
    }
    const QByteArray lengthText = fieldOf(header, "Content-Length", &found);
    if (!found)
        return closed ? fail() : answer; // no length: the answer cannot be judged complete
    bool ok = false;
    // Ten digits are enough to judge the range: a longer number cut to ten still exceeds the limit
    // unless it begins with zeros.
    const qlonglong length = lengthText.left(10).toLongLong(&ok);
    if (!ok || length < kMinIconBytes || length > kMaxReceived)
        return fail();
    if (body.size() < length)
        return closed ? fail() : answer;
    answer.verdict = Verdict::Complete;
    // Bytes beyond the announced length are dropped.
    answer.body = body.left(length);
    return answer;
}

bool PassesIconCheck(const QByteArray &body)
{
    // Icon files begin with bytes 0, 0, 1, 0, so their text is empty and passes at once. A PNG has
    // its name in the bytes before its first zero and is refused, as is "GIF89a".
    const qsizetype zero = body.indexOf('\0');
    const QByteArray text = (zero < 0 ? body : body.left(zero)).toUpper();
    if (text.isEmpty())
        return true;
    static const char *const words[] = { "<HTML", "<JAVA", "<SCRIPT", "<BODY", "GIF89", "GIF87",
                                         "JFIF",  "JPEG",  "JPG",     "BMP",   "PNG",   "NOT FOUND" };
    for (const char *word : words)
        if (text.contains(word))
            return false;
    return true;
}

TFetchResult StoreFetchedBody(const TFetchInput &input, const QString &hostAsked, const QByteArray &body)
{
    TFetchResult result;
    // Set before any check: it reports that a body arrived, even if it is then refused as an icon.
    result.bodyReached = true;
    // The slot's temporary file holds the body as received, checked or not.
    const bool tempOk = !input.thbDir.isEmpty() && !input.tempFile.isEmpty() &&
        !input.tempFile.contains(QLatin1Char('/')) && writeFileAtomically(input.thbDir + input.tempFile, body);
    // Without the temporary file nothing goes to the cache folders, even if the body is a proper
    // icon.
    if (!tempOk || !PassesIconCheck(body))
        return result;
    // Success rests on the temporary file and the check alone; `iconFile` can still be empty when
    // the site-icon file could not be written.
    result.success = true;
    QString host = hostAsked;
    // When the blog host supplied the icon for a page whose address lies elsewhere, the file is
    // named after the page's domain instead.
    if (host.toUpper().contains(QLatin1String(kBlogHostDomain)) &&
        !input.pageURL.toUpper().contains(QLatin1String(kBlogHostDomain))) {
        const QString domain = ReturnDomainWithoutWWWorPortFromURL(input.pageURL);
        if (domain.contains(QLatin1Char('.')))
            host = domain;
    }
    // Names become files: only plain host names do.
    if (IsUsableHost(host) && !input.siteIcoDir.isEmpty()) {
        const QString name = host + QStringLiteral(".ico");
        // The old icon goes first, so a failed write leaves no outdated file under this name.
        QFile::remove(input.siteIcoDir + name);
        if (writeFileAtomically(input.siteIcoDir + name, body))
            result.iconFile = name;
        // After an alternate or a redirect the answering host can differ from the page's domain; a
        // second copy lets the icon be found under that domain too.
        if (input.pageDomain != host && IsUsableHost(input.pageDomain)) {
            QFile::remove(input.siteIcoDir + input.pageDomain + QStringLiteral(".ico"));
            writeFileAtomically(input.siteIcoDir + input.pageDomain + QStringLiteral(".ico"), body);
        }
        // An icon already in the used-icon folder is kept, not refreshed.
        if (input.cacheSiteIcon && !input.usedDir.isEmpty() && !QFile::exists(input.usedDir + name))
            writeFileAtomically(input.usedDir + name, body);
    }
    return result;
}

TFetchResult RunFetch(const TFetchInput &input, const std::atomic<bool> *stop)
{
    TFetchResult result;
    QString host = input.host.trimmed();
    QString path = input.iconPath.isEmpty() ? QStringLiteral("/favicon.ico") : input.iconPath;
    if (host == QLatin1String("(about:blank)") || host == QLatin1String("about:blank"))
        return result;
    if (!IsUsableHost(host) || !IsUsablePath(path))
        return result;
    const quint16 defaultPort = input.https ? 443 : 80;
    THostPort target = SplitHostPort(host, defaultPort);
    // Taken from the first host only; a redirect does not add new ones.
    const QStringList alternates = AlternateHosts(target.host);
    int nextAlternate = 0;
    bool redirectTaken = false;
    QElapsedTimer clock;
    clock.start();
    // Asked at the heads of the two loops, so a blocking wait already under way still runs to its
    // own timeout, and the deadline can be overrun by that much.
    auto stopped = [&] {
        return (stop && stop->load()) || clock.elapsed() > kOverallDeadlineMs ||
            QThread::currentThread()->isInterruptionRequested();
    };

    // The first host, at most three alternates and one redirect make five attempts, so the bound
    // of ten is a backstop.
    for (int attempt = 0; attempt < kMaxAttempts && !stopped(); ++attempt) {
        std::unique_ptr<QTcpSocket> socket;
        if (input.https) {
            auto *tls = new QSslSocket;
            socket.reset(tls);
            tls->connectToHostEncrypted(target.host, target.port);
        } else {
            socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(target.host, target.port);
        }
        result.hostsAsked << target.host;
        bool connected = socket->waitForConnected(kTimeoutMs);
        // The TCP connection comes first, then the handshake. Certificate errors are not ignored
        // here, so they count as a failed connection.
        if (connected && input.https)
            connected = static_cast<QSslSocket *>(socket.get())->waitForEncrypted(kTimeoutMs);
        if (!connected) {
            if (nextAlternate >= alternates.size())
                return result;
            // Only the host changes; port and path stay as they are. The index is shared with the
            // TryAlternate case, so no alternate is asked twice.
            target.host = alternates.at(nextAlternate++);
            continue;
        }
        socket->write(BuildRequest(target.host, path));
        if (!socket->waitForBytesWritten(kTimeoutMs))
            return result;

        QByteArray received;
        TAnswer answer;
        bool decided = false;
        for (int read = 0; read < kMaxReads && !stopped(); ++read) {
            bool closed = false;
            // Waits only when nothing is buffered. A timeout and a closed connection look the same
            // from here on.
            if (socket->bytesAvailable() == 0 && !socket->waitForReadyRead(kTimeoutMs))
                closed = true;
            // The one byte above the limit lets EvaluateAnswer notice an answer that is too long.
            // The count cannot turn negative, because such an answer ends the loop.
            received += socket->read(kMaxReceived + 1 - received.size());
            TAnswerContext context;
            context.haveAlternates = nextAlternate < alternates.size();
            context.redirectTaken = redirectTaken;
            context.https = input.https;
            answer = EvaluateAnswer(received, closed, context);
            if (answer.verdict != Verdict::NeedMore) {
                decided = true;
                break;
            }
            if (closed) {
                answer.verdict = Verdict::Fail;
                decided = true;
                break;
            }
        }
        // Drops the connection without waiting for the server, which may mean to keep it open.
        socket->abort();
        if (!decided)
            return result; // reads used up or asked to stop
        switch (answer.verdict) {
        case Verdict::Fail:
        case Verdict::NeedMore:
            return result;
        case Verdict::TryAlternate:
            if (nextAlternate >= alternates.size())
                return result;
            target.host = alternates.at(nextAlternate++);
            continue;
        case Verdict::Redirect:
            redirectTaken = true;
            // The port is the redirect's own or the scheme's default; one given with the first
            // host is not carried over.
            target = SplitHostPort(answer.redirectHost, defaultPort);
            path = answer.redirectPath;
            continue;
        case Verdict::Complete:
            // Passes the host that answered, without its port, as the basis for the file name.
            return StoreFetchedBody(input, target.host, answer.body);
        }
    }
    return result;
}

} // namespace SiteIconFetch

namespace {

// The main-thread object that receives the workers' reports. It goes away with the
// application; a worker that finishes later reports to nobody.
QMutex gReporterMutex;
// Read and changed only with gReporterMutex held.
QObject *gReporter = nullptr;

void dropReporter()
{
    QMutexLocker lock(&gReporterMutex);
    // Deleting under the lock keeps a worker from posting to the object meanwhile; calls still
    // queued for it are discarded by Qt.
    delete gReporter;
    gReporter = nullptr;
}

void ensureReporter()
{
    QMutexLocker lock(&gReporterMutex);
    // Without an application object no reporter exists, and run() then drops its report.
    if (gReporter || !QCoreApplication::instance())
        return;
    // Belongs to the thread that creates it, and queued calls run there. The first TSocketThread
    // must therefore be constructed on the main thread.
    gReporter = new QObject;
    qAddPostRoutine(dropReporter);
}

} // namespace

TSocketThread::TSocketThread(const SiteIconFetch::TFetchInput &input, Report report)
    : m_input(input)
    , m_report(std::move(report))
{
    ensureReporter();
    // The object deletes itself after finishing, so it must be made with `new` and not used or
    // deleted by its creator once started. Construction starts nothing; without Resume it is never
    // freed this way.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TSocketThread::Resume()
{
    start(QThread::NormalPriority);
}

void TSocketThread::run()
{
    SiteIconFetch::TFetchResult result;
    // An exception leaving run() would end the program; here it becomes an empty result, which is
    // still reported.
    try {
        result = SiteIconFetch::RunFetch(m_input, &m_stop);
    } catch (...) {
        result = {};
    }
    // The report runs on the main thread, as a queued call.
    QMutexLocker lock(&gReporterMutex);
    // The lock is held from this test until the call is posted, so dropReporter cannot delete the
    // object in between. The lambda holds copies, because this thread object may be gone when it
    // runs.
    if (gReporter)
        QMetaObject::invokeMethod(
            gReporter, [report = m_report, input = m_input, result] { report(input, result); }, Qt::QueuedConnection);
}
