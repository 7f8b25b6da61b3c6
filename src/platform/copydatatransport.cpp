#include "copydatatransport.h"

#include "processes.h"
#include "windirectory.h"
#include "winipchub.h"
#include "winipcwire.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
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
        fds[1].fd = WinIpcHub::incomingNotifier();
        if (fds[1].fd >= 0)
            count = 2;
    }
    const int n = ::poll(fds, count, static_cast<int>(std::clamp<qint64>(ms, 0, 1000)));
    if (n > 0 && count == 2 && fds[1].revents)
        WinIpcHub::serveIncoming();
    return n > 0 ? fds[0].revents : 0;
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

    int fd = -1;
    for (;;) {
        fd = WinIpc::connectTo(path);
        if (fd >= 0)
            break;
        const int err = errno;
        if (err == EAGAIN) { // the receiver's queue of connections is full: wait a little
            if (WinIpc::nowMs() >= deadline)
                return finish(SendStatus::TimedOut, 0);
            waitReadable(-1, 10);
            continue;
        }
        if (err == ENOENT || err == ECONNREFUSED) {
            if (err == ECONNREFUSED && !Processes::processAlive(pid))
                ::unlink(QFile::encodeName(path).constData());
            return finish(SendStatus::NoWindow, 0);
        }
        if (err == EACCES || err == EPERM)
            return finish(SendStatus::Refused, 0);
        return finish(SendStatus::Failed, 0);
    }
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };

    const WinIpc::PeerCredentials peer = WinIpc::peerCredentials(fd);
    if (!peer.known || peer.uid != ::getuid())
        return finish(SendStatus::Refused, 0);

    const QByteArray request = WinIpc::encodeCopyDataRequest({ target, sender, dataCode, data });
    if (!WinIpc::writeAll(fd, request, deadline))
        return finish(WinIpc::nowMs() >= deadline ? SendStatus::TimedOut : SendStatus::NoWindow, 0);

    QByteArray in;
    for (;;) {
        const qint64 left = deadline - WinIpc::nowMs();
        if (left <= 0)
            return finish(SendStatus::TimedOut, 0);
        const short revents = waitReadable(fd, left);
        if (!revents)
            continue;
        char buf[256];
        const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0) // the receiving process ended (or dropped us) before answering
            return finish(SendStatus::NoWindow, 0);
        in.append(buf, n);
        if (in.size() < WinIpc::kHeaderSize)
            continue;
        WinIpc::Header header;
        if (!WinIpc::decodeHeader(in.left(WinIpc::kHeaderSize), &header) || header.type != WinIpc::CopyDataReply)
            return finish(SendStatus::Failed, 0);
        if (in.size() < WinIpc::kHeaderSize + static_cast<qsizetype>(header.length))
            continue;
        quint8 replyStatus = 0;
        qint64 result = 0;
        if (!WinIpc::decodeCopyDataReply(in.mid(WinIpc::kHeaderSize, header.length), &replyStatus, &result))
            return finish(SendStatus::Failed, 0);
        if (replyStatus != WinIpc::ReplyHandled)
            return finish(SendStatus::NoWindow, 0);
        return finish(SendStatus::Delivered, result);
    }
}

void serveIncoming()
{
    WinIpcHub::serveIncoming();
}

} // namespace CopyDataTransport
