#include "copydatatransport.h"

#include "processes.h"
#include "processstate.h"
#include "windirectory.h"
#include "winipchub.h"
#include "winipcwire.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace CopyDataTransport {

namespace {

// Waits up to `ms` for `fd` to become readable; meanwhile, on the main thread, handles the
// copy-data that other processes send to this process's windows. Returns the poll flags of fd.
short waitReadable(int fd, qint64 ms)
{
    pollfd fds[2] = { { fd, POLLIN, 0 }, { -1, POLLIN, 0 } };
    nfds_t count = 1;
    const bool serve = WinIpcHub::isMainThread();
    if (serve) {
        // A main thread that waits here still takes the messages sent to it: it is not hung.
        WinIpcHub::mainThreadTookMessages();
        fds[1].fd = WinIpcHub::incomingNotifier();
        if (fds[1].fd >= 0)
            count = 2;
    }
    const int n = ::poll(fds, count, static_cast<int>(std::clamp<qint64>(ms, 0, 1000)));
    if (n > 0 && count == 2 && fds[1].revents)
        WinIpcHub::serveIncoming();
    return n > 0 ? fds[0].revents : 0;
}

struct Connection
{
    int fd = -1;
    ~Connection()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Connects to the receiving process's socket and checks that a process of this user listens
// there. On failure `failure` says why.
bool connectToReceiver(const QString &path, qint64 pid, qint64 deadline, Connection *connection, SendStatus *failure)
{
    for (;;) {
        connection->fd = WinIpc::connectTo(path);
        if (connection->fd >= 0)
            break;
        const int err = errno;
        if (err == EAGAIN) { // the receiver's queue of connections is full: wait a little
            if (WinIpc::nowMs() >= deadline) {
                *failure = SendStatus::TimedOut;
                return false;
            }
            waitReadable(-1, 10);
            continue;
        }
        if (err == ENOENT || err == ECONNREFUSED) {
            if (err == ECONNREFUSED && !Processes::processAlive(pid))
                ::unlink(QFile::encodeName(path).constData());
            *failure = SendStatus::NoWindow;
        } else {
            *failure = (err == EACCES || err == EPERM) ? SendStatus::Refused : SendStatus::Failed;
        }
        return false;
    }
    const WinIpc::PeerCredentials peer = WinIpc::peerCredentials(connection->fd);
    if (!peer.known || peer.uid != ::getuid()) {
        *failure = SendStatus::Refused;
        return false;
    }
    return true;
}

enum class ReadResult { Frame, Closed, TimedOut, Malformed };

// Reads one frame (header and payload) until `deadline`, serving this process's own incoming
// messages meanwhile.
ReadResult readFrame(int fd, qint64 deadline, WinIpc::Header *header, QByteArray *payload)
{
    QByteArray in;
    for (;;) {
        const qint64 left = deadline - WinIpc::nowMs();
        if (left <= 0)
            return ReadResult::TimedOut;
        if (!waitReadable(fd, left))
            continue;
        char buf[256];
        const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0) // the other end closed (or dropped us) before answering
            return ReadResult::Closed;
        in.append(buf, n);
        if (in.size() < WinIpc::kHeaderSize)
            continue;
        if (!WinIpc::decodeHeader(in.left(WinIpc::kHeaderSize), header))
            return ReadResult::Malformed;
        if (in.size() < WinIpc::kHeaderSize + static_cast<qsizetype>(header->length))
            continue;
        *payload = in.mid(WinIpc::kHeaderSize, header->length);
        return ReadResult::Frame;
    }
}

enum class Liveness { TakesMessages, Hung, Unknown };

// Asks the receiving process, before anything is sent, whether its main thread takes messages
// (Windows' abort-if-hung test). Its listening side answers at once, without the main thread;
// a process that does not answer within WinIpc::kProbeWaitMs takes no messages either. A program
// that does not know the question closes the connection: it is not judged.
Liveness probeReceiver(const QString &path, qint64 pid, qint64 deadline, SendStatus *failure)
{
    Connection connection;
    if (!connectToReceiver(path, pid, deadline, &connection, failure))
        return Liveness::Unknown;
    const qint64 probeDeadline = std::min(deadline, WinIpc::nowMs() + WinIpc::kProbeWaitMs);
    WinIpc::Header header;
    QByteArray payload;
    ReadResult result = ReadResult::TimedOut;
    if (WinIpc::writeAll(connection.fd, WinIpc::encodeProbeRequest(), probeDeadline))
        result = readFrame(connection.fd, probeDeadline, &header, &payload);
    else if (WinIpc::nowMs() < probeDeadline)
        result = ReadResult::Closed;
    if (result == ReadResult::TimedOut) {
        if (WinIpc::nowMs() >= deadline) {
            *failure = SendStatus::TimedOut;
            return Liveness::Unknown;
        }
        return Liveness::Hung;
    }
    WinIpc::MainThreadState state = WinIpc::MainThreadState::Responsive;
    quint32 stalledMs = 0;
    if (result == ReadResult::Frame && header.type == WinIpc::ProbeReply &&
        WinIpc::decodeProbeReply(payload, &state, &stalledMs) && state == WinIpc::MainThreadState::Hung)
        return Liveness::Hung;
    return Liveness::TakesMessages;
}

} // namespace

qint64 send(WindowHandle target, WindowHandle sender, quint32 dataCode, const QByteArray &data, SendStatus *status,
            int timeoutMs)
{
    auto finish = [status](SendStatus s, qint64 result) {
        if (status)
            *status = s;
        return result;
    };
    if (target == 0)
        return finish(SendStatus::NoWindow, 0);
    const qint64 pid = WindowDirectory::processIdOfWindow(target);
    if (pid <= 0)
        return finish(SendStatus::NoWindow, 0);

    // A window of this process, sent to from the main thread: its handler is called directly.
    if (pid == static_cast<qint64>(::getpid()) && WinIpcHub::isMainThread()) {
        CopyDataHandler handler;
        if (!WinIpcHub::ownWindowHandler(target, &handler))
            return finish(SendStatus::NoWindow, 0);
        CopyDataMessage message { target, sender, dataCode, data };
        qint64 result = 0;
        if (handler) {
            try {
                result = handler(message);
            } catch (const std::exception &) {
                result = 0;
            }
        }
        return finish(SendStatus::Delivered, result);
    }

    if (data.size() > static_cast<qsizetype>(WinIpc::kMaxRequestPayload - WinIpc::kCopyDataRequestFixedSize))
        return finish(SendStatus::Failed, 0);
    const qint64 deadline = WinIpc::nowMs() + (timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs);
    const QString folder = WinIpc::folder();
    if (!WinIpc::prepareFolder(folder))
        return finish(SendStatus::Refused, 0);
    const QString path = WinIpc::socketPath(folder, pid);

    // A stopped process takes no messages; one that ended (or is a zombie) has no windows.
    if (pid != static_cast<qint64>(::getpid()) && !Processes::processRunning(pid))
        return finish(Processes::processAlive(pid) ? SendStatus::Hung : SendStatus::NoWindow, 0);
    SendStatus failure = SendStatus::Failed;
    const Liveness liveness = probeReceiver(path, pid, deadline, &failure);
    if (liveness == Liveness::Hung)
        return finish(SendStatus::Hung, 0);
    if (liveness == Liveness::Unknown && failure != SendStatus::Failed)
        return finish(failure, 0);

    Connection connection;
    if (!connectToReceiver(path, pid, deadline, &connection, &failure))
        return finish(failure, 0);
    const QByteArray request = WinIpc::encodeCopyDataRequest({ target, sender, dataCode, data });
    if (!WinIpc::writeAll(connection.fd, request, deadline))
        return finish(WinIpc::nowMs() >= deadline ? SendStatus::TimedOut : SendStatus::NoWindow, 0);

    WinIpc::Header header;
    QByteArray payload;
    switch (readFrame(connection.fd, deadline, &header, &payload)) {
    case ReadResult::TimedOut:
        return finish(SendStatus::TimedOut, 0);
    case ReadResult::Closed: // the receiving process ended (or dropped us) before answering
        return finish(SendStatus::NoWindow, 0);
    case ReadResult::Malformed:
        return finish(SendStatus::Failed, 0);
    case ReadResult::Frame:
        break;
    }
    quint8 replyStatus = 0;
    qint64 result = 0;
    if (header.type != WinIpc::CopyDataReply || !WinIpc::decodeCopyDataReply(payload, &replyStatus, &result))
        return finish(SendStatus::Failed, 0);
    switch (replyStatus) {
    case WinIpc::ReplyHandled:
        return finish(SendStatus::Delivered, result);
    case WinIpc::ReplyHungNotTaken:
        return finish(SendStatus::Hung, 0);
    case WinIpc::ReplyHungWhileHandling:
        return finish(SendStatus::TimedOut, 0);
    default:
        return finish(SendStatus::NoWindow, 0);
    }
}

namespace {

// The thread that sends the posted messages one after the other. It is made at the first post
// and ends with the process: messages still waiting then are dropped.
class PostedSender
{
public:
    static PostedSender &instance()
    {
        static PostedSender sender;
        return sender;
    }
    void post(CopyDataMessage message, int timeoutMs)
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        m_queue.push_back({ std::move(message), timeoutMs });
        ++m_posted;
        m_wake.notify_all();
    }
    void flush()
    {
        std::unique_lock lock(m_mutex);
        const quint64 until = m_posted;
        m_done.wait(lock, [&] { return m_finished >= until || m_stop; });
    }
    ~PostedSender()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
            m_queue.clear();
            m_wake.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    struct Item
    {
        CopyDataMessage message;
        int timeoutMs = kDefaultTimeoutMs;
    };
    void run()
    {
        for (;;) {
            Item item;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stop || !m_queue.empty(); });
                if (m_stop)
                    return;
                item = std::move(m_queue.front());
                m_queue.pop_front();
            }
            try {
                send(item.message.target, item.message.sender, item.message.dataCode, item.message.data, nullptr,
                     item.timeoutMs);
            } catch (const std::exception &) {
                // a message that could not be sent is dropped
            }
            std::lock_guard lock(m_mutex);
            ++m_finished;
            m_done.notify_all();
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Item> m_queue;
    quint64 m_posted = 0;
    quint64 m_finished = 0;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace

void post(WindowHandle target, WindowHandle sender, quint32 dataCode, const QByteArray &data, int timeoutMs)
{
    if (target == 0)
        return;
    PostedSender::instance().post({ target, sender, dataCode, data }, timeoutMs);
}

void flushPosted()
{
    PostedSender::instance().flush();
}

void serveIncoming()
{
    WinIpcHub::serveIncoming();
}

} // namespace CopyDataTransport
