#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// The byte format and socket plumbing behind the window directory and the copy-data messages.
// Only the platform layer uses it; tests use it to speak the protocol by hand.
//
// Every process that owns addressable windows listens on "win-<pid>.sock" in the user's private
// folder (see folder()). A connection carries one request and one reply, each a 12-byte header
// (magic "CVNW", version, type, two reserved bytes, payload length; little-endian) and a payload:
//   list request      (empty)
//   list reply        u32 count, then per window: u64 handle, u64 creation stamp, u8 visible,
//                     u32 class length + UTF-8 class, u32 caption length + UTF-8 caption
//   copy-data request u64 target, u64 sender, u32 data code, u32 byte count, the data bytes
//   copy-data reply   u8 status (see CopyDataReplyStatus), i64 result
//   liveness probe    (empty)
//   liveness reply    u8 state (see MainThreadState), u32 milliseconds since the main thread
//                     was last seen taking messages while it had some waiting (0 when it has none)
// The listening side answers list requests and probes itself, without the main thread.
namespace WinIpc {

constexpr quint32 kMagic = 0x57564E43u; // "CVNW" as it appears on the wire
constexpr quint8 kVersion = 1;
constexpr int kHeaderSize = 12;
constexpr quint32 kMaxPayload = 16u * 1024u * 1024u; // of any frame, list replies included

// --- What a listening process takes from one connection ---
// A request is at most this large. The largest copy-data text is a launch text: a command-line
// argument (at most 128 KiB on Linux, up to three UTF-8 bytes per byte once read as text) with
// a few marker characters around it; 1 MiB leaves a wide margin. A sender refuses larger data.
constexpr quint32 kMaxRequestPayload = 1024u * 1024u;
constexpr quint32 kCopyDataRequestFixedSize = 24; // target, sender, data code, byte count
// Connections served at the same time. A further connection takes the place of the oldest one
// that has not yet sent its whole request; when every connection has (all wait for the main
// thread or write their answers), it is closed unanswered.
constexpr int kMaxConnections = 32;

enum MessageType : quint8 {
    ListRequest = 1,
    CopyDataRequest = 2,
    ProbeRequest = 3,
    ListReply = 0x81,
    CopyDataReply = 0x82,
    ProbeReply = 0x83,
};

enum CopyDataReplyStatus : quint8 {
    ReplyHandled = 0,
    ReplyNoSuchWindow = 1,
    // The receiver's main thread hung before it took the message, which was withdrawn: it is
    // never handled.
    ReplyHungNotTaken = 2,
    // The main thread hung while it handled the message: the sender stops waiting; whether
    // the handler finishes is unknown.
    ReplyHungWhileHandling = 3,
};

// --- Hung receivers ---
// As on Windows, a process whose main thread has taken no message for this long while some
// were waiting for it counts as hung: a copy-data message is not sent to it, and a message it
// has not taken yet is withdrawn instead of being waited for.
constexpr qint64 kHungAfterMs = 5000;
// While a process has windows, its listening side gives the main thread a small task this
// often; how long the task waits tells whether the main thread still takes messages.
constexpr qint64 kHeartbeatEveryMs = 1000;

enum class MainThreadState : quint8 {
    Responsive = 0,
    Hung = 1,
    // The main thread has not run its event loop yet (a process still starting, or one that never
    // runs it): not judged, as Windows does not judge a program during its start.
    NotStarted = 2,
};
// A sender's probe waits at most this long for the listening side's answer; a process that
// does not even answer the probe in that time takes no messages either.
constexpr qint64 kProbeWaitMs = kHungAfterMs;

struct Header
{
    quint8 type = 0;
    quint32 length = 0;
};

QByteArray encodeHeader(quint8 type, quint32 payloadLength);
// False when the bytes are no header of this protocol or announce an oversized payload.
bool decodeHeader(const QByteArray &bytes, Header *header);

struct CopyDataFrame
{
    quint64 target = 0;
    quint64 sender = 0;
    quint32 dataCode = 0;
    QByteArray data;
};
QByteArray encodeCopyDataRequest(const CopyDataFrame &frame); // header included
bool decodeCopyDataRequest(const QByteArray &payload, CopyDataFrame *frame);
QByteArray encodeCopyDataReply(quint8 status, qint64 result); // header included
bool decodeCopyDataReply(const QByteArray &payload, quint8 *status, qint64 *result);
QByteArray encodeProbeRequest(); // header included
QByteArray encodeProbeReply(MainThreadState state, quint32 stalledMs); // header included
bool decodeProbeReply(const QByteArray &payload, MainThreadState *state, quint32 *stalledMs);

struct WireWindow
{
    quint64 handle = 0;
    quint64 created = 0;
    bool visible = false;
    QString className;
    QString caption;
};
QByteArray encodeListRequest(); // header included
QByteArray encodeListReply(const QList<WireWindow> &windows); // header included
bool decodeListReply(const QByteArray &payload, QList<WireWindow> *windows);

// The user's private folder of the sockets: the runtime folder + "corvalon/", ending in "/";
// empty when the user has no private runtime folder (see ShellFolders::runtime).
QString folder();
// Creates the folder with mode 0700 when missing. It must be a real folder owned by this user;
// a wider mode is narrowed to 0700. False (with a reason) when the folder cannot be trusted.
bool prepareFolder(const QString &folder, QString *error = nullptr);
QString socketPath(const QString &folder, qint64 pid);
// The process id named by a socket file name ("win-<pid>.sock"), 0 for other names.
qint64 pidOfSocketName(const QString &fileName);

struct PeerCredentials
{
    bool known = false;
    qint64 pid = 0;
    uint uid = 0;
};
// The credentials of the process at the other end of a connected Unix socket (SO_PEERCRED).
PeerCredentials peerCredentials(int fd);
// TRUE only when the peer runs under this process's user id.
bool peerIsSameUser(int fd);

// A non-blocking, close-on-exec connection to a socket path; -1 with errno kept on failure.
int connectTo(const QString &path);
// Waits until the whole buffer is written or `deadlineMs` (monotonic milliseconds) has passed.
bool writeAll(int fd, const QByteArray &bytes, qint64 deadlineMs);

// --- Pausing the accepting of connections ---
// accept() fails while the process has no file descriptor (or kernel memory) left, and the
// connection it could not take keeps the listening socket readable: trying again at once would
// spin. After such a failure the listener pauses, 50 ms at first, twice as long after each
// further failure in a row, at most 2 s; an accepted connection ends the series.
class AcceptBackoff
{
public:
    static constexpr qint64 kFirstPauseMs = 50;
    static constexpr qint64 kLongestPauseMs = 2000;

    void failed(qint64 nowMs);
    void succeeded();
    bool paused(qint64 nowMs) const { return nowMs < m_resumeAtMs; }
    qint64 resumeAtMs() const { return m_resumeAtMs; } // when accepting may start again
    int failuresInARow() const { return m_failures; }

private:
    qint64 m_resumeAtMs = 0;
    qint64 m_pauseMs = 0;
    int m_failures = 0;
};
// TRUE for the accept() errors that mean a lack of resources, after which the listener pauses;
// the others concern only the connection at hand (or mean that none is waiting).
bool isResourceShortage(int acceptErrno);

qint64 nowMs(); // monotonic milliseconds
quint64 nowNs(); // monotonic nanoseconds, the same clock in every process of the machine

} // namespace WinIpc
