#include "windirectory.h"

#include "processes.h"
#include "processstate.h"
#include "winipchub.h"
#include "winipcwire.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <dirent.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 kRequestIoLimitMs = 10000; // a peer gets this long to send its request or take its reply
constexpr qint64 kListWaitMs = 1500; // an enumeration waits this long for the slowest process
constexpr qsizetype kLargeBufferBytes = 128 * 1024; // freeing one returns memory to the system

qint64 ownPid()
{
    return static_cast<qint64>(::getpid());
}

void bumpEventFd(int fd)
{
    if (fd < 0)
        return;
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t n = ::write(fd, &one, sizeof(one));
}

void drainEventFd(int fd)
{
    if (fd < 0)
        return;
    quint64 value = 0;
    [[maybe_unused]] const ssize_t n = ::read(fd, &value, sizeof(value));
}

struct LocalWindow
{
    WindowHandle handle = 0;
    QString className;
    QString caption;
    bool visible = false;
    quint64 created = 0;
    std::shared_ptr<CopyDataHandler> handler;
};

struct Incoming
{
    quint64 id = 0;
    WinIpc::CopyDataFrame frame;
};

struct Completion
{
    quint64 id = 0;
    QByteArray reply;
};

bool newerFirst(const WindowDirectory::WindowInfo &a, const WindowDirectory::WindowInfo &b)
{
    if (a.created != b.created)
        return a.created > b.created;
    return a.handle > b.handle;
}

class Hub
{
public:
    static Hub &instance()
    {
        static Hub hub;
        return hub;
    }
    ~Hub() { stopServer(); }

    WindowHandle add(const QString &className, const QString &caption, bool visible, CopyDataHandler handler);
    void remove(WindowHandle handle);
    template<typename F>
    void change(WindowHandle handle, F f)
    {
        std::lock_guard lock(m_mutex);
        for (LocalWindow &w : m_windows)
            if (w.handle == handle)
                f(w);
    }
    bool handlerOf(WindowHandle handle, CopyDataHandler *handler);
    QList<WindowDirectory::WindowInfo> snapshot();
    QList<WinIpc::WireWindow> wireSnapshot();

    void ensureServer();
    void stopServer();
    void applicationStarting();
    void applicationEnding();
    QString listeningPath();
    void removeSocketNow();
    int incomingNotifier();
    void serveIncoming();
    WinIpcHub::ServerStats stats();
    void mainThreadTookMessages();

private:
    // Whether the main thread still takes messages, judged by the heartbeat (main-thread state).
    WinIpc::MainThreadState mainThreadState(qint64 now, quint32 *stalledMs);
    // When the heartbeat that waits now would count as hung; 0 when none waits.
    qint64 hungAtMs();
    void postHeartbeatIfDue(qint64 now);
    // Takes a copy-data request that the main thread has not started on out of its queue.
    bool withdrawIncoming(quint64 id);

private:
    Hub();
    void ioLoop();
    void queueIncoming(Incoming incoming);
    static int listenOn(const QString &path);

    std::mutex m_mutex; // guards everything below except m_serverMutex's domain
    std::vector<LocalWindow> m_windows;
    quint32 m_nextSeq = 1;

    std::mutex m_serverMutex; // serialises starting, moving and stopping the server
    int m_listenFd = -1;
    QString m_boundPath;
    QString m_boundFolder;
    std::vector<int> m_retiredFds;
    std::deque<Incoming> m_incoming;
    std::deque<Completion> m_completions;
    bool m_stopping = false;
    bool m_applicationEnded = false;
    bool m_postRoutineAdded = false;
    bool m_folderWarned = false;
    int m_wakeFd = -1;
    int m_incomingFd = -1;
    WinIpcHub::ServerStats m_stats;
    std::thread m_io;
    // The main thread's heartbeat: a small task the server thread gives it every
    // WinIpc::kHeartbeatEveryMs; while one waits, the main thread has taken no message since it
    // was given. Nothing is judged before the main thread has taken its first.
    bool m_beatWaiting = false;
    qint64 m_beatGivenMs = 0;
    bool m_mainThreadSeen = false;
};

void hubPostRoutine()
{
    Hub::instance().applicationEnding();
}

// A process may make a new application object after an earlier one ended (the launcher's quick
// hand-over runs on a core application before the GUI start): the directory serves again.
void hubApplicationStarting()
{
    Hub::instance().applicationStarting();
}
Q_COREAPP_STARTUP_FUNCTION(hubApplicationStarting)

Hub::Hub()
{
    // Handles of a process start at a random sequence number, so that a handle kept from an
    // ended process is unlikely to name a window of a later process with the same id.
    m_nextSeq = QRandomGenerator::global()->bounded(1u, 0x40000000u);
}

WindowHandle Hub::add(const QString &className, const QString &caption, bool visible, CopyDataHandler handler)
{
    WindowHandle handle = 0;
    {
        std::lock_guard lock(m_mutex);
        LocalWindow w;
        if (m_nextSeq == 0)
            m_nextSeq = 1;
        w.handle = (static_cast<quint64>(ownPid()) << 32) | m_nextSeq++;
        w.className = className;
        w.caption = caption;
        w.visible = visible;
        w.created = WinIpc::nowNs();
        w.handler = std::make_shared<CopyDataHandler>(std::move(handler));
        handle = w.handle;
        m_windows.push_back(std::move(w));
    }
    ensureServer();
    return handle;
}

void Hub::remove(WindowHandle handle)
{
    std::lock_guard lock(m_mutex);
    m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(),
                                   [handle](const LocalWindow &w) { return w.handle == handle; }),
                    m_windows.end());
}

bool Hub::handlerOf(WindowHandle handle, CopyDataHandler *handler)
{
    std::shared_ptr<CopyDataHandler> h;
    {
        std::lock_guard lock(m_mutex);
        for (const LocalWindow &w : m_windows) {
            if (w.handle == handle) {
                h = w.handler;
                break;
            }
        }
    }
    if (!h)
        return false;
    *handler = *h;
    return true;
}

QList<WindowDirectory::WindowInfo> Hub::snapshot()
{
    QList<WindowDirectory::WindowInfo> list;
    std::lock_guard lock(m_mutex);
    for (const LocalWindow &w : m_windows)
        list.append({ w.handle, w.className, w.caption, w.visible, ownPid(), w.created });
    return list;
}

QList<WinIpc::WireWindow> Hub::wireSnapshot()
{
    QList<WinIpc::WireWindow> list;
    std::lock_guard lock(m_mutex);
    for (const LocalWindow &w : m_windows)
        list.append({ w.handle, w.created, w.visible, w.className, w.caption });
    return list;
}

int Hub::listenOn(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    if (native.size() >= static_cast<qsizetype>(sizeof(addr.sun_path)))
        return -1;
    std::memcpy(addr.sun_path, native.constData(), static_cast<size_t>(native.size()));
    // A file under this process's own id can only be left over from an ended process.
    ::unlink(native.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0 || ::chmod(native.constData(), 0600) != 0 ||
        ::listen(fd, 64) != 0) {
        ::close(fd);
        ::unlink(native.constData());
        return -1;
    }
    return fd;
}

void Hub::ensureServer()
{
    if (!QCoreApplication::instance())
        return;
    std::lock_guard server(m_serverMutex);
    const QString folder = WinIpc::folder();
    {
        std::lock_guard lock(m_mutex);
        if (m_applicationEnded || m_windows.empty())
            return;
        // The same folder as before: nothing to do. (It changes only when the runtime folder
        // of the environment changes, which test programs do between tests.)
        if (m_listenFd >= 0 && m_boundFolder == folder)
            return;
    }
    QString error;
    if (!WinIpc::prepareFolder(folder, &error)) {
        if (!m_folderWarned)
            qWarning("Window directory unavailable: %s", qPrintable(error));
        m_folderWarned = true;
        return;
    }
    const QString path = WinIpc::socketPath(folder, ownPid());
    const int fd = listenOn(path);
    if (fd < 0) {
        if (!m_folderWarned)
            qWarning("Window directory cannot listen on %s", qPrintable(path));
        m_folderWarned = true;
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        if (m_listenFd >= 0) {
            m_retiredFds.push_back(m_listenFd);
            if (m_boundPath != path)
                ::unlink(QFile::encodeName(m_boundPath).constData());
        }
        m_listenFd = fd;
        m_boundPath = path;
        m_boundFolder = folder;
        if (!m_io.joinable()) {
            m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
            m_incomingFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
            m_stopping = false;
            m_io = std::thread([this] { ioLoop(); });
        }
    }
    if (!m_postRoutineAdded) {
        m_postRoutineAdded = true;
        qAddPostRoutine(hubPostRoutine);
    }
    bumpEventFd(m_wakeFd);
}

void Hub::stopServer()
{
    std::lock_guard server(m_serverMutex);
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    bumpEventFd(m_wakeFd);
    if (m_io.joinable())
        m_io.join();
    std::lock_guard lock(m_mutex);
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        ::unlink(QFile::encodeName(m_boundPath).constData());
    }
    for (int fd : m_retiredFds)
        ::close(fd);
    m_retiredFds.clear();
    for (int fd : { m_wakeFd, m_incomingFd })
        if (fd >= 0)
            ::close(fd);
    m_listenFd = m_wakeFd = m_incomingFd = -1;
    m_boundPath.clear();
    m_boundFolder.clear();
    m_incoming.clear();
    m_completions.clear();
    m_stopping = false;
    m_beatWaiting = false;
    m_beatGivenMs = 0;
    m_mainThreadSeen = false;
}

void Hub::applicationStarting()
{
    std::lock_guard lock(m_mutex);
    m_applicationEnded = false;
    m_postRoutineAdded = false; // the ended application's routines were called and dropped
}

void Hub::applicationEnding()
{
    {
        std::lock_guard lock(m_mutex);
        m_applicationEnded = true;
    }
    stopServer();
}

QString Hub::listeningPath()
{
    std::lock_guard lock(m_mutex);
    return m_listenFd >= 0 ? m_boundPath : QString();
}

void Hub::removeSocketNow()
{
    // Never waits: the process may be ending from a state in which another thread holds the lock.
    std::unique_lock lock(m_mutex, std::try_to_lock);
    if (lock.owns_lock() && m_listenFd >= 0)
        ::unlink(QFile::encodeName(m_boundPath).constData());
}

int Hub::incomingNotifier()
{
    std::lock_guard lock(m_mutex);
    return m_incomingFd;
}

WinIpcHub::ServerStats Hub::stats()
{
    std::lock_guard lock(m_mutex);
    return m_stats;
}

void Hub::mainThreadTookMessages()
{
    std::lock_guard lock(m_mutex);
    m_beatWaiting = false;
    m_mainThreadSeen = true;
}

WinIpc::MainThreadState Hub::mainThreadState(qint64 now, quint32 *stalledMs)
{
    std::lock_guard lock(m_mutex);
    const qint64 stalled = m_beatWaiting ? std::max<qint64>(0, now - m_beatGivenMs) : 0;
    *stalledMs = static_cast<quint32>(std::min<qint64>(stalled, 0xFFFFFFFFll));
    if (!m_mainThreadSeen)
        return WinIpc::MainThreadState::NotStarted;
    return stalled >= WinIpc::kHungAfterMs ? WinIpc::MainThreadState::Hung : WinIpc::MainThreadState::Responsive;
}

qint64 Hub::hungAtMs()
{
    std::lock_guard lock(m_mutex);
    return m_beatWaiting && m_mainThreadSeen ? m_beatGivenMs + WinIpc::kHungAfterMs : 0;
}

void Hub::postHeartbeatIfDue(qint64 now)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_beatWaiting || (m_beatGivenMs != 0 && now - m_beatGivenMs < WinIpc::kHeartbeatEveryMs))
            return;
        m_beatWaiting = true;
        m_beatGivenMs = now;
    }
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { Hub::instance().mainThreadTookMessages(); }, Qt::QueuedConnection);
}

bool Hub::withdrawIncoming(quint64 id)
{
    std::lock_guard lock(m_mutex);
    const auto it = std::find_if(m_incoming.begin(), m_incoming.end(), [id](const Incoming &in) { return in.id == id; });
    if (it == m_incoming.end())
        return false;
    m_incoming.erase(it);
    return true;
}

void Hub::queueIncoming(Incoming incoming)
{
    int fd = -1;
    {
        std::lock_guard lock(m_mutex);
        m_incoming.push_back(std::move(incoming));
        fd = m_incomingFd;
    }
    bumpEventFd(fd);
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { Hub::instance().serveIncoming(); }, Qt::QueuedConnection);
}

void Hub::serveIncoming()
{
    if (!WinIpcHub::isMainThread())
        return;
    mainThreadTookMessages();
    drainEventFd(incomingNotifier());
    for (;;) {
        Incoming in;
        {
            std::lock_guard lock(m_mutex);
            if (m_incoming.empty())
                break;
            in = std::move(m_incoming.front());
            m_incoming.pop_front();
        }
        CopyDataHandler handler;
        const bool exists = handlerOf(in.frame.target, &handler);
        qint64 result = 0;
        if (exists && handler) {
            CopyDataMessage message;
            message.target = in.frame.target;
            message.sender = in.frame.sender;
            message.dataCode = in.frame.dataCode;
            message.data = in.frame.data;
            try {
                result = handler(message);
            } catch (const std::exception &) {
                result = 0; // a failing handler answers like a window that did nothing
            }
        }
        int wake = -1;
        {
            std::lock_guard lock(m_mutex);
            m_completions.push_back(
                { in.id,
                  WinIpc::encodeCopyDataReply(exists ? WinIpc::ReplyHandled : WinIpc::ReplyNoSuchWindow, result) });
            wake = m_wakeFd;
        }
        bumpEventFd(wake);
    }
}

// The server thread: accepts connections of this user's processes, answers list requests at
// once from the registry and hands copy-data requests to the main thread, writing each answer
// back when the main thread has it. It never runs a window's handler itself.
//
// What one peer can make it hold is bounded: at most kMaxConnections connections, each reading
// only the request its header announced (a list request or a copy-data request of at most
// kMaxRequestPayload bytes) within kRequestIoLimitMs, and a connection's buffers go with it.
void Hub::ioLoop()
{
    enum State { Reading, Waiting, Writing };
    struct Conn
    {
        QByteArray in; // the request read so far; once its header is known, room for exactly that request
        QByteArray out;
        qsizetype outPos = 0;
        State state = Reading;
        bool haveHeader = false;
        WinIpc::Header header;
        quint64 acceptedSeq = 0; // the order of acceptance
        quint64 requestId = 0;
        qint64 deadline = 0; // 0: none (a waiting request has no limit here; its sender has one)
    };
    std::map<int, Conn> conns;
    quint64 lastId = 0;
    quint64 lastAcceptedSeq = 0;
    WinIpc::AcceptBackoff backoff;
    WinIpcHub::ServerStats stats;
    bool releaseFreedMemory = false;
    std::vector<pollfd> fds;
    int wakeFd = -1;
    {
        std::lock_guard lock(m_mutex);
        wakeFd = m_wakeFd;
    }

    auto closeConn = [&conns, &releaseFreedMemory](std::map<int, Conn>::iterator it) {
        if (it->second.in.capacity() + it->second.out.capacity() >= kLargeBufferBytes)
            releaseFreedMemory = true;
        ::close(it->first);
        return conns.erase(it);
    };
    // A request the server takes: an empty list request or probe, or a copy-data request within
    // the limit.
    auto acceptable = [](const WinIpc::Header &h) {
        if (h.type == WinIpc::ListRequest || h.type == WinIpc::ProbeRequest)
            return h.length == 0;
        return h.type == WinIpc::CopyDataRequest && h.length >= WinIpc::kCopyDataRequestFixedSize &&
            h.length <= WinIpc::kMaxRequestPayload;
    };

    for (;;) {
        int listenFd = -1;
        std::vector<int> retired;
        std::deque<Completion> done;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                break;
            listenFd = m_listenFd;
            retired.swap(m_retiredFds);
            done.swap(m_completions);
        }
        for (int fd : retired)
            ::close(fd);
        qint64 now = WinIpc::nowMs();
        for (const Completion &c : done) {
            for (auto &[fd, conn] : conns) {
                if (conn.state == Waiting && conn.requestId == c.id) {
                    conn.out = c.reply;
                    conn.state = Writing;
                    conn.deadline = now + kRequestIoLimitMs;
                }
            }
        }
        postHeartbeatIfDue(now);
        // A hung main thread is not waited for: a request it has not taken is withdrawn, and
        // its sender learns at once that the message was not handled.
        quint32 stalledMs = 0;
        if (mainThreadState(now, &stalledMs) == WinIpc::MainThreadState::Hung) {
            for (auto &[fd, conn] : conns) {
                if (conn.state != Waiting)
                    continue;
                const quint8 status =
                    withdrawIncoming(conn.requestId) ? WinIpc::ReplyHungNotTaken : WinIpc::ReplyHungWhileHandling;
                conn.out = WinIpc::encodeCopyDataReply(status, 0);
                conn.state = Writing;
                conn.deadline = now + kRequestIoLimitMs;
            }
        }

        fds.clear();
        fds.push_back({ wakeFd, POLLIN, 0 });
        qint64 timeout = WinIpc::kHeartbeatEveryMs;
        int listenIndex = -1;
        if (listenFd >= 0) {
            if (backoff.paused(now)) {
                timeout = std::clamp<qint64>(backoff.resumeAtMs() - now, 0, timeout);
            } else {
                listenIndex = static_cast<int>(fds.size());
                fds.push_back({ listenFd, POLLIN, 0 });
            }
        }
        const size_t firstConn = fds.size();
        const qint64 hungAt = hungAtMs();
        for (const auto &[fd, conn] : conns) {
            fds.push_back({ fd, static_cast<short>(conn.state == Writing ? POLLOUT : POLLIN), 0 });
            if (conn.deadline > 0)
                timeout = std::clamp<qint64>(conn.deadline - now, 0, timeout);
            if (conn.state == Waiting && hungAt > 0)
                timeout = std::clamp<qint64>(hungAt - now, 0, timeout);
        }
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(timeout));
        if (ready < 0 && errno != EINTR) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        now = WinIpc::nowMs();
        if (fds[0].revents)
            drainEventFd(wakeFd);

        for (size_t i = firstConn; i < fds.size(); ++i) {
            if (!fds[i].revents)
                continue;
            auto it = conns.find(fds[i].fd);
            if (it == conns.end())
                continue;
            Conn &c = it->second;
            if (c.state == Writing) {
                const ssize_t n = ::send(it->first, c.out.constData() + c.outPos,
                                         static_cast<size_t>(c.out.size() - c.outPos), MSG_NOSIGNAL);
                if (n > 0)
                    c.outPos += n;
                if ((n < 0 && errno != EAGAIN && errno != EINTR) || c.outPos >= c.out.size())
                    closeConn(it);
                continue;
            }
            // Reading: only what the request still lacks, its header first. Waiting: the peer
            // may only hang up; a connection carries one request, and bytes beyond it end it.
            bool closed = false;
            bool refused = false;
            for (;;) {
                qsizetype want = 1;
                if (c.state == Reading) {
                    want = c.haveHeader ? WinIpc::kHeaderSize + static_cast<qsizetype>(c.header.length) - c.in.size()
                                        : WinIpc::kHeaderSize - c.in.size();
                    if (want == 0)
                        break;
                }
                char buf[8192];
                const ssize_t n = ::recv(it->first, buf, static_cast<size_t>(qMin<qsizetype>(want, sizeof(buf))), 0);
                if (n > 0) {
                    if (c.state != Reading) {
                        refused = true;
                        break;
                    }
                    c.in.append(buf, n);
                    if (!c.haveHeader && c.in.size() == WinIpc::kHeaderSize) {
                        if (!WinIpc::decodeHeader(c.in, &c.header) || !acceptable(c.header)) {
                            refused = true;
                            break;
                        }
                        c.haveHeader = true;
                        c.in.reserve(WinIpc::kHeaderSize + static_cast<qsizetype>(c.header.length));
                    }
                    continue;
                }
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    break;
                closed = true; // end of stream or error: the peer gave up
                break;
            }
            if (refused)
                ++stats.framesRefused;
            if (closed || refused) {
                // A sender that gave up waiting takes its message along, unless the main thread
                // has started on it.
                if (c.state == Waiting)
                    withdrawIncoming(c.requestId);
                closeConn(it);
                continue;
            }
            if (c.state != Reading || !c.haveHeader ||
                c.in.size() < WinIpc::kHeaderSize + static_cast<qsizetype>(c.header.length))
                continue;
            if (c.header.type == WinIpc::ListRequest) {
                c.out = WinIpc::encodeListReply(wireSnapshot());
                c.state = Writing;
                c.deadline = now + kRequestIoLimitMs;
            } else if (c.header.type == WinIpc::ProbeRequest) {
                quint32 stalled = 0;
                const WinIpc::MainThreadState state = mainThreadState(now, &stalled);
                c.out = WinIpc::encodeProbeReply(state, stalled);
                c.state = Writing;
                c.deadline = now + kRequestIoLimitMs;
            } else {
                Incoming incoming;
                const QByteArray payload =
                    QByteArray::fromRawData(c.in.constData() + WinIpc::kHeaderSize, c.header.length);
                if (!WinIpc::decodeCopyDataRequest(payload, &incoming.frame)) {
                    ++stats.framesRefused;
                    closeConn(it);
                    continue;
                }
                quint32 stalled = 0;
                if (mainThreadState(now, &stalled) == WinIpc::MainThreadState::Hung) {
                    // Not even queued: the sender learns at once that it was not handled.
                    c.out = WinIpc::encodeCopyDataReply(WinIpc::ReplyHungNotTaken, 0);
                    c.state = Writing;
                    c.deadline = now + kRequestIoLimitMs;
                } else {
                    incoming.id = ++lastId;
                    c.requestId = incoming.id;
                    c.state = Waiting;
                    c.deadline = 0;
                    queueIncoming(std::move(incoming));
                }
            }
            // The request has been taken: its bytes are no longer needed.
            if (c.in.capacity() >= kLargeBufferBytes)
                releaseFreedMemory = true;
            c.in = QByteArray();
        }

        if (listenIndex >= 0 && (fds[static_cast<size_t>(listenIndex)].revents & POLLIN)) {
            for (;;) {
                const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                if (fd < 0) {
                    const int err = errno;
                    if (err == EAGAIN || err == EWOULDBLOCK)
                        break;
                    if (!WinIpc::isResourceShortage(err))
                        continue; // that connection only
                    // No descriptor or memory left: the connection stays queued and the socket
                    // readable, so wait before trying again instead of spinning.
                    backoff.failed(now);
                    ++stats.acceptFailures;
                    break;
                }
                backoff.succeeded();
                // Only processes of this user are served; anything else is dropped unanswered.
                if (!WinIpc::peerIsSameUser(fd)) {
                    ::close(fd);
                    continue;
                }
                if (conns.size() >= static_cast<size_t>(WinIpc::kMaxConnections)) {
                    // Full: the oldest connection still reading its request makes room; when all
                    // of them have sent theirs, the new one is not taken.
                    auto oldest = conns.end();
                    for (auto it = conns.begin(); it != conns.end(); ++it)
                        if (it->second.state == Reading &&
                            (oldest == conns.end() || it->second.acceptedSeq < oldest->second.acceptedSeq))
                            oldest = it;
                    ++stats.connectionsDropped;
                    if (oldest == conns.end()) {
                        ::close(fd);
                        continue;
                    }
                    closeConn(oldest);
                }
                Conn c;
                c.acceptedSeq = ++lastAcceptedSeq;
                c.deadline = now + kRequestIoLimitMs;
                conns[fd] = std::move(c);
            }
        }

        for (auto it = conns.begin(); it != conns.end();) {
            if (it->second.deadline > 0 && now >= it->second.deadline)
                it = closeConn(it);
            else
                ++it;
        }

        if (releaseFreedMemory) {
            // Large buffers freed by this thread would otherwise stay with its heap.
            releaseFreedMemory = false;
#ifdef __GLIBC__
            ::malloc_trim(0);
#endif
        }
        stats.connections = static_cast<int>(conns.size());
        stats.bufferedBytes = 0;
        for (const auto &[fd, conn] : conns)
            stats.bufferedBytes += conn.in.capacity() + conn.out.capacity();
        stats.acceptPaused = backoff.paused(now);
        {
            std::lock_guard lock(m_mutex);
            m_stats = stats;
        }
    }
    for (auto &[fd, conn] : conns)
        ::close(fd);
    std::lock_guard lock(m_mutex);
    m_stats = {};
}

// Asks every other live process of the user for its windows, all at once, and waits for the
// answers together so that one slow process delays the enumeration by kListWaitMs at most.
QList<WindowDirectory::WindowInfo> remoteWindows()
{
    QList<WindowDirectory::WindowInfo> result;
    const QString folder = WinIpc::folder();
    if (!WinIpc::prepareFolder(folder))
        return result;
    struct Pending
    {
        int fd = -1;
        qint64 pid = 0;
        QByteArray in;
        bool done = false;
    };
    std::vector<Pending> pending;
    const qint64 deadline = WinIpc::nowMs() + kListWaitMs;
    const QByteArray request = WinIpc::encodeListRequest();

    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return result;
    QStringList names;
    while (dirent *e = ::readdir(dir))
        names << QFile::decodeName(e->d_name);
    ::closedir(dir);
    names.sort();

    for (const QString &name : names) {
        const qint64 pid = WinIpc::pidOfSocketName(name);
        if (pid == 0 || pid == ownPid())
            continue;
        const QString path = folder + name;
        // A process that is stopped, or killed and still closing its files, may hold its socket
        // open and take the request, but never answers it: it is passed over, not waited for.
        if (!Processes::processRunning(pid)) {
            if (!Processes::processAlive(pid))
                ::unlink(QFile::encodeName(path).constData());
            continue;
        }
        const int fd = WinIpc::connectTo(path);
        if (fd < 0) {
            // Nobody listens: when its process has ended, the entry is a leftover.
            if ((errno == ECONNREFUSED || errno == ENOENT) && !Processes::processAlive(pid))
                ::unlink(QFile::encodeName(path).constData());
            continue;
        }
        const WinIpc::PeerCredentials peer = WinIpc::peerCredentials(fd);
        if (!peer.known || peer.uid != ::getuid() || !WinIpc::writeAll(fd, request, deadline)) {
            ::close(fd);
            continue;
        }
        pending.push_back({ fd, peer.pid, {}, false });
    }

    for (;;) {
        std::vector<pollfd> fds;
        std::vector<size_t> index;
        for (size_t i = 0; i < pending.size(); ++i) {
            if (!pending[i].done) {
                fds.push_back({ pending[i].fd, POLLIN, 0 });
                index.push_back(i);
            }
        }
        const qint64 left = deadline - WinIpc::nowMs();
        if (fds.empty() || left <= 0)
            break;
        if (::poll(fds.data(), fds.size(), static_cast<int>(left)) < 0 && errno != EINTR)
            break;
        for (size_t k = 0; k < fds.size(); ++k) {
            if (!fds[k].revents)
                continue;
            Pending &p = pending[index[k]];
            char buf[8192];
            const ssize_t n = ::recv(p.fd, buf, sizeof(buf), 0);
            if (n > 0) {
                p.in.append(buf, n);
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                p.done = true;
                continue;
            }
            WinIpc::Header header;
            if (p.in.size() >= WinIpc::kHeaderSize) {
                if (!WinIpc::decodeHeader(p.in.left(WinIpc::kHeaderSize), &header) ||
                    header.type != WinIpc::ListReply) {
                    p.done = true;
                    continue;
                }
                if (p.in.size() >= WinIpc::kHeaderSize + static_cast<qsizetype>(header.length)) {
                    p.done = true;
                    QList<WinIpc::WireWindow> list;
                    if (!WinIpc::decodeListReply(p.in.mid(WinIpc::kHeaderSize, header.length), &list))
                        continue;
                    for (const WinIpc::WireWindow &w : list) {
                        // A process speaks only for its own windows.
                        if (static_cast<qint64>(w.handle >> 32) != p.pid)
                            continue;
                        result.append({ w.handle, w.className, w.caption, w.visible, p.pid, w.created });
                    }
                }
            }
        }
    }
    for (const Pending &p : pending)
        ::close(p.fd);
    return result;
}

} // namespace

namespace WinIpcHub {

bool isMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool ownWindowHandler(WindowHandle handle, CopyDataHandler *handler)
{
    return Hub::instance().handlerOf(handle, handler);
}

int incomingNotifier()
{
    return Hub::instance().incomingNotifier();
}

void serveIncoming()
{
    Hub::instance().serveIncoming();
}

void mainThreadTookMessages()
{
    if (isMainThread())
        Hub::instance().mainThreadTookMessages();
}

ServerStats serverStats()
{
    return Hub::instance().stats();
}

} // namespace WinIpcHub

namespace WindowDirectory {

WindowHandle registerWindow(const QString &className, const QString &caption, bool visible, CopyDataHandler handler)
{
    return Hub::instance().add(className, caption, visible, std::move(handler));
}

void unregisterWindow(WindowHandle handle)
{
    Hub::instance().remove(handle);
}

void setCaption(WindowHandle handle, const QString &caption)
{
    Hub::instance().change(handle, [&caption](LocalWindow &w) { w.caption = caption; });
}

void setVisible(WindowHandle handle, bool visible)
{
    Hub::instance().change(handle, [visible](LocalWindow &w) { w.visible = visible; });
}

void setCopyDataHandler(WindowHandle handle, CopyDataHandler handler)
{
    auto shared = std::make_shared<CopyDataHandler>(std::move(handler));
    Hub::instance().change(handle, [&shared](LocalWindow &w) { w.handler = shared; });
}

QList<WindowInfo> windows()
{
    Hub::instance().ensureServer();
    QList<WindowInfo> list = Hub::instance().snapshot() + remoteWindows();
    std::stable_sort(list.begin(), list.end(), newerFirst);
    return list;
}

QList<WindowInfo> ownWindows()
{
    QList<WindowInfo> list = Hub::instance().snapshot();
    std::stable_sort(list.begin(), list.end(), newerFirst);
    return list;
}

qint64 processIdOfWindow(WindowHandle handle)
{
    return static_cast<qint64>(handle >> 32);
}

QString listeningPath()
{
    Hub::instance().ensureServer();
    return Hub::instance().listeningPath();
}

void prepareForImmediateExit()
{
    Hub::instance().removeSocketNow();
}

} // namespace WindowDirectory
