/*
 * Turns requests and replies into byte frames and back, and holds the socket, folder and clock
 * helpers that go with them. Encoders return a whole frame, header included, while the payload
 * decoders expect only the bytes after the header, so decodeHeader comes first and its type tells
 * which decoder fits. Nothing in the bytes names a field, so an encoder and its decoder must keep
 * the same field order. connectTo hands out a non-blocking descriptor, and writeAll copes with
 * that by polling against a deadline on the nowMs clock.
 */
#include "winipcwire.h"

#include "shellfolders.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace WinIpc {

namespace {

void putU8(QByteArray &out, quint8 v)
{
    out.append(static_cast<char>(v));
}

void putU32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void putU64(QByteArray &out, quint64 v)
{
    char b[8];
    qToLittleEndian(v, b);
    out.append(b, 8);
}

// The length counts UTF-8 bytes, not characters: "é" is written as length 2 and two bytes.
void putText(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    putU32(out, static_cast<quint32>(utf8.size()));
    out.append(utf8);
}

// Reads fields from a payload and remembers whether it ran short.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes)
        : m_bytes(bytes)
    { }
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos == m_bytes.size(); }
    quint8 u8()
    {
        if (!need(1))
            return 0;
        return static_cast<quint8>(m_bytes.at(m_pos++));
    }
    quint32 u32()
    {
        if (!need(4))
            return 0;
        const quint32 v = qFromLittleEndian<quint32>(m_bytes.constData() + m_pos);
        m_pos += 4;
        return v;
    }
    quint64 u64()
    {
        if (!need(8))
            return 0;
        const quint64 v = qFromLittleEndian<quint64>(m_bytes.constData() + m_pos);
        m_pos += 8;
        return v;
    }
    QByteArray bytes(quint32 n)
    {
        if (!need(static_cast<qsizetype>(n)))
            return {};
        const QByteArray v = m_bytes.mid(m_pos, n);
        m_pos += n;
        return v;
    }
    QString text() { return QString::fromUtf8(bytes(u32())); }

private:
    // The first shortfall is final: later reads return zero or empty without moving, so a decoder
    // can read its fields in a row and test ok() once. Comparing the bytes left with n, instead of
    // m_pos + n with the size, cannot overflow on a huge announced length.
    bool need(qsizetype n)
    {
        if (!m_ok || n < 0 || m_bytes.size() - m_pos < n) {
            m_ok = false;
            return false;
        }
        return true;
    }
    // A reference, not a copy: the payload must outlive the reader.
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

QByteArray withHeader(quint8 type, const QByteArray &payload)
{
    return encodeHeader(type, static_cast<quint32>(payload.size())) + payload;
}

} // namespace

QByteArray encodeHeader(quint8 type, quint32 payloadLength)
{
    QByteArray out;
    out.reserve(kHeaderSize);
    putU32(out, kMagic);
    putU8(out, kVersion);
    putU8(out, type);
    putU8(out, 0);
    putU8(out, 0);
    putU32(out, payloadLength);
    return out;
}

// Reads only the first 12 bytes and leaves *header alone on failure. Type and reserved bytes are
// not judged, and the limit is that of any frame: a request of 2 MiB passes here although it
// exceeds kMaxRequestPayload.
bool decodeHeader(const QByteArray &bytes, Header *header)
{
    if (bytes.size() < kHeaderSize)
        return false;
    Reader r(bytes);
    const quint32 magic = r.u32();
    const quint8 version = r.u8();
    const quint8 type = r.u8();
    r.u8();
    r.u8();
    const quint32 length = r.u32();
    if (!r.ok() || magic != kMagic || version != kVersion || length > kMaxPayload)
        return false;
    header->type = type;
    header->length = length;
    return true;
}

// The fixed fields take 8 + 8 + 4 + 4 = 24 bytes, so 5 data bytes make a payload of 29 and a frame
// of 41.
QByteArray encodeCopyDataRequest(const CopyDataFrame &frame)
{
    QByteArray payload;
    payload.reserve(24 + frame.data.size());
    putU64(payload, frame.target);
    putU64(payload, frame.sender);
    putU32(payload, frame.dataCode);
    putU32(payload, static_cast<quint32>(frame.data.size()));
    payload.append(frame.data);
    return withHeader(CopyDataRequest, payload);
}

// Fills *frame even when it returns false, so the fields count only after a true result.
bool decodeCopyDataRequest(const QByteArray &payload, CopyDataFrame *frame)
{
    Reader r(payload);
    frame->target = r.u64();
    frame->sender = r.u64();
    frame->dataCode = r.u32();
    const quint32 count = r.u32();
    frame->data = r.bytes(count);
    // The byte count must describe exactly the bytes that came: nothing is read beyond them.
    return r.ok() && r.atEnd();
}

// The signed result travels as its 64-bit pattern, so -1 is -1 again after the cast in
// decodeCopyDataReply.
QByteArray encodeCopyDataReply(quint8 status, qint64 result)
{
    QByteArray payload;
    putU8(payload, status);
    putU64(payload, static_cast<quint64>(result));
    return withHeader(CopyDataReply, payload);
}

// Test the return value before the outputs: an empty payload sets *status to 0, which equals
// ReplyHandled.
bool decodeCopyDataReply(const QByteArray &payload, quint8 *status, qint64 *result)
{
    Reader r(payload);
    *status = r.u8();
    *result = static_cast<qint64>(r.u64());
    return r.ok() && r.atEnd();
}

QByteArray encodeProbeRequest()
{
    return encodeHeader(ProbeRequest, 0);
}

QByteArray encodeProbeReply(MainThreadState state, quint32 stalledMs)
{
    QByteArray payload;
    putU8(payload, static_cast<quint8>(state));
    putU32(payload, stalledMs);
    return withHeader(ProbeReply, payload);
}

bool decodeProbeReply(const QByteArray &payload, MainThreadState *state, quint32 *stalledMs)
{
    Reader r(payload);
    const quint8 s = r.u8();
    *stalledMs = r.u32();
    // Refusing larger values keeps the cast below within the enumerators; a state added after
    // NotStarted must move this bound.
    if (!r.ok() || !r.atEnd() || s > static_cast<quint8>(MainThreadState::NotStarted))
        return false;
    *state = static_cast<MainThreadState>(s);
    return true;
}

QByteArray encodeListRequest()
{
    return encodeHeader(ListRequest, 0);
}

QByteArray encodeListReply(const QList<WireWindow> &windows)
{
    QByteArray payload;
    putU32(payload, static_cast<quint32>(windows.size()));
    for (const WireWindow &w : windows) {
        putU64(payload, w.handle);
        putU64(payload, w.created);
        putU8(payload, w.visible ? 1 : 0);
        putText(payload, w.className);
        putText(payload, w.caption);
    }
    return withHeader(ListReply, payload);
}

bool decodeListReply(const QByteArray &payload, QList<WireWindow> *windows)
{
    Reader r(payload);
    const quint32 count = r.u32();
    // Collected apart and handed over only when the payload parsed to its last byte, so a failed
    // call leaves *windows unchanged.
    QList<WireWindow> out;
    // The announced count reserves no memory. With a count of 1000 and bytes for two windows, the
    // third round runs short, r.ok() ends the loop and the whole list is dropped.
    for (quint32 i = 0; i < count && r.ok(); ++i) {
        WireWindow w;
        w.handle = r.u64();
        w.created = r.u64();
        w.visible = r.u8() != 0;
        w.className = r.text();
        w.caption = r.text();
        out.append(w);
    }
    if (!r.ok() || !r.atEnd())
        return false;
    *windows = out;
    return true;
}

QString folder()
{
    // No private runtime folder: no socket folder either (prepareFolder refuses the empty path).
    const QString runtime = ShellFolders::runtime();
    return runtime.isEmpty() ? QString() : runtime + QStringLiteral("corvalon/");
}

bool prepareFolder(const QString &path, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no private runtime folder for the sockets"));
    // With a trailing slash lstat() would follow a symbolic link and describe its target; without
    // one it sees the link itself, which is then refused as no folder.
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const QByteArray native = QFile::encodeName(p);
    // Creates one level only, so the parent must exist. A folder that is already there still has
    // to pass the checks below.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return fail(QStringLiteral("cannot create %1: %2").arg(p, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st
    {
    };
    if (::lstat(native.constData(), &st) != 0)
        return fail(QStringLiteral("cannot read %1").arg(p));
    if (!S_ISDIR(st.st_mode))
        return fail(QStringLiteral("%1 is not a folder").arg(p));
    if (st.st_uid != ::getuid())
        return fail(QStringLiteral("%1 belongs to another user").arg(p));
    // The mask includes the setuid, setgid and sticky bits. A mode narrower than 0700, such as
    // 0500, is reset as well.
    if ((st.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return fail(QStringLiteral("cannot make %1 private").arg(p));
    return true;
}

QString socketPath(const QString &folderPath, qint64 pid)
{
    QString f = folderPath;
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f + QStringLiteral("win-%1.sock").arg(pid);
}

qint64 pidOfSocketName(const QString &fileName)
{
    if (!fileName.startsWith(QLatin1String("win-")) || !fileName.endsWith(QLatin1String(".sock")))
        return 0;
    bool ok = false;
    // The 9 are the characters of "win-" and ".sock": "win-42.sock" has 11, so 2 are taken from
    // index 4. "win-.sock" leaves an empty text, which fails to convert and gives 0.
    const qint64 pid = fileName.mid(4, fileName.size() - 9).toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

// While known is false, uid is a mere default of 0, which is also root's id, so known must be
// tested first.
PeerCredentials peerCredentials(int fd)
{
    PeerCredentials c;
    struct ucred cred
    {
    };
    socklen_t len = sizeof(cred);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof(cred)) {
        c.known = true;
        c.pid = cred.pid;
        c.uid = cred.uid;
    }
    return c;
}

bool peerIsSameUser(int fd)
{
    const PeerCredentials c = peerCredentials(fd);
    return c.known && c.uid == ::getuid();
}

// The caller owns the returned descriptor and must close it.
int connectTo(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    // A path as long as the array is refused too, because the closing zero byte, supplied by the
    // zeroed addr, needs a place.
    if (native.size() >= static_cast<qsizetype>(sizeof(addr.sun_path))) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(addr.sun_path, native.constData(), static_cast<size_t>(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0) {
        // close() may overwrite errno, and the caller is to see why connect() failed.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

// The deadline is looked at only when the socket is full, so bytes the kernel takes at once go out
// even after it has passed. On false, part of the buffer may already be sent.
bool writeAll(int fd, const QByteArray &bytes, qint64 deadlineMs)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL makes a closed connection an EPIPE error instead of a SIGPIPE, which by
        // default ends the process.
        const ssize_t n = ::send(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const qint64 left = deadlineMs - nowMs();
            if (left <= 0)
                return false;
            // The result of poll() is not needed, as the next send() shows whether there is room.
            // With 2500 ms left and no room, the waits are about 1000, 1000 and 500 ms.
            pollfd p { fd, POLLOUT, 0 };
            ::poll(&p, 1, static_cast<int>(qMin<qint64>(left, 1000)));
            continue;
        }
        return false;
    }
    return true;
}

void AcceptBackoff::failed(qint64 nowMs)
{
    // Failures in a row pause for 50, 100, 200, 400, 800, 1600 and then 2000 ms, since 3200 is
    // capped. A first failure at 10000 allows accepting again at 10050.
    m_pauseMs = m_failures == 0 ? kFirstPauseMs : qMin(m_pauseMs * 2, kLongestPauseMs);
    ++m_failures;
    m_resumeAtMs = nowMs + m_pauseMs;
}

void AcceptBackoff::succeeded()
{
    m_resumeAtMs = 0;
    m_pauseMs = 0;
    m_failures = 0;
}

bool isResourceShortage(int acceptErrno)
{
    switch (acceptErrno) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Where both names have one value, as on Linux, a second case label for it would not compile.
    case EWOULDBLOCK:
#endif
    case EINTR:
    case ECONNABORTED:
    case EPROTO:
    case EPERM: // refused by a firewall rule: that connection only
        return false;
    default: // EMFILE, ENFILE, ENOBUFS, ENOMEM and anything unforeseen
        return true;
    }
}

qint64 nowMs()
{
    return static_cast<qint64>(nowNs() / 1000000u);
}

// Changes of the wall clock do not move this clock, so deadlines built on it hold. 12 s and
// 345678901 ns give 12345678901 here and 12345 in nowMs, which drops the rest.
quint64 nowNs()
{
    timespec ts {};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<quint64>(ts.tv_sec) * 1000000000u + static_cast<quint64>(ts.tv_nsec);
}

} // namespace WinIpc
