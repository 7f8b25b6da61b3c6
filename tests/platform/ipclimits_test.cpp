// What one process of the user can make a listening process hold: connections, request sizes,
// buffers, and the listener's pause when descriptors run out.

#include "platform/copydatatransport.h"
#include "platform/windirectory.h"
#include "platform/winipchub.h"
#include "platform/winipcwire.h"
#include "support/ipcpeerlauncher.h"
#include "support/testenv.h"

#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using CopyDataTransport::SendStatus;
using WindowDirectory::WindowInfo;

namespace {

// Reads what the server sends until it hangs up; false when it did not within `ms`.
bool readUntilClosed(int fd, QByteArray *reply, int ms)
{
    return waitFor(
        [&] {
            for (;;) {
                char buf[8192];
                const ssize_t n = ::recv(fd, buf, sizeof(buf), MSG_DONTWAIT);
                if (n > 0) {
                    if (reply)
                        reply->append(buf, n);
                    continue;
                }
                return n == 0 || (errno != EAGAIN && errno != EINTR);
            }
        },
        ms);
}

bool hungUp(int fd)
{
    char byte = 0;
    const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
}

// Sends a list request on a new connection and returns the handles listed, or nothing.
std::optional<QList<WindowHandle>> listOver(const QString &path)
{
    const int fd = WinIpc::connectTo(path);
    if (fd < 0 || !WinIpc::writeAll(fd, WinIpc::encodeListRequest(), WinIpc::nowMs() + 5000))
        return std::nullopt;
    QByteArray reply;
    const bool closed = readUntilClosed(fd, &reply, 10000);
    ::close(fd);
    QList<WinIpc::WireWindow> listed;
    if (!closed || !WinIpc::decodeListReply(reply.mid(WinIpc::kHeaderSize), &listed))
        return std::nullopt;
    QList<WindowHandle> handles;
    for (const WinIpc::WireWindow &w : listed)
        handles << w.handle;
    return handles;
}

WinIpcHub::ServerStats stats()
{
    return WinIpcHub::serverStats();
}

class IpcLimitsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        window = WindowDirectory::registerWindow(QStringLiteral("TestLimits"), QStringLiteral("limits"), true,
                                                 [this](const CopyDataMessage &m) {
                                                     received << m.data;
                                                     return qint64(42);
                                                 });
        path = WindowDirectory::listeningPath();
        ASSERT_FALSE(path.isEmpty());
    }
    void TearDown() override
    {
        for (int fd : clients)
            ::close(fd);
        for (const WindowInfo &w : WindowDirectory::ownWindows())
            WindowDirectory::unregisterWindow(w.handle);
        TempHomeTest::TearDown();
    }
    // Sends a copy-data request by hand and waits for its answer: the handler's result, or
    // nothing when the connection ended without one.
    std::optional<qint64> copyDataOver(const QByteArray &data)
    {
        const int fd = WinIpc::connectTo(path);
        if (fd < 0)
            return std::nullopt;
        clients.push_back(fd);
        const QByteArray request = WinIpc::encodeCopyDataRequest({ window, 0, 0, data });
        if (!WinIpc::writeAll(fd, request, WinIpc::nowMs() + 10000))
            return std::nullopt;
        QByteArray reply;
        if (!readUntilClosed(fd, &reply, 10000))
            return std::nullopt;
        quint8 status = 0;
        qint64 result = 0;
        if (!WinIpc::decodeCopyDataReply(reply.mid(WinIpc::kHeaderSize), &status, &result) ||
            status != WinIpc::ReplyHandled)
            return std::nullopt;
        return result;
    }

    WindowHandle window = 0;
    QString path;
    QList<QByteArray> received;
    std::vector<int> clients;
};

} // namespace

TEST_F(IpcLimitsTest, IdleConnectionsPastTheLimitAreDroppedOldestFirstAndGoodClientsAreServed)
{
    const quint64 droppedBefore = stats().connectionsDropped;
    const int extra = 8;
    for (int i = 0; i < WinIpc::kMaxConnections + extra; ++i) {
        const int fd = WinIpc::connectTo(path);
        ASSERT_GE(fd, 0) << i;
        clients.push_back(fd);
    }
    ASSERT_TRUE(waitFor([&] { return stats().connectionsDropped - droppedBefore == quint64(extra); }, 10000))
        << stats().connectionsDropped - droppedBefore;
    EXPECT_EQ(stats().connections, WinIpc::kMaxConnections);
    std::vector<size_t> closedByServer;
    for (size_t i = 0; i < clients.size(); ++i)
        if (hungUp(clients[i]))
            closedByServer.push_back(i);
    EXPECT_EQ(closedByServer, (std::vector<size_t> { 0, 1, 2, 3, 4, 5, 6, 7 }));

    // The idle connections hold every place, yet requests are still answered.
    const auto listed = listOver(path);
    ASSERT_TRUE(listed);
    EXPECT_EQ(*listed, QList<WindowHandle> { window });
    EXPECT_EQ(copyDataOver(QByteArray("CVNPStr: updQGA").append('\0')), 42);
    EXPECT_LE(stats().connections, WinIpc::kMaxConnections);

    // Closing the idle connections frees their places and buffers.
    for (int fd : clients)
        ::close(fd);
    clients.clear();
    ASSERT_TRUE(waitFor([] { return stats().connections == 0; }, 10000));
    EXPECT_EQ(stats().bufferedBytes, 0);
}

TEST_F(IpcLimitsTest, RequestsBeyondTheLimitOrOfAWrongKindAreRefusedAndTheirBuffersReleased)
{
    const struct
    {
        const char *name;
        quint8 type;
        quint32 length;
    } refusedFrames[] = {
        { "copy-data request one byte over the limit", WinIpc::CopyDataRequest, WinIpc::kMaxRequestPayload + 1 },
        { "copy-data request as large as any frame", WinIpc::CopyDataRequest, WinIpc::kMaxPayload },
        { "copy-data request shorter than its fields", WinIpc::CopyDataRequest, 10 },
        { "list request with a payload", WinIpc::ListRequest, 1000 },
        { "probe with a payload", WinIpc::ProbeRequest, 8 },
        { "a reply sent as a request", WinIpc::CopyDataReply, 9 },
    };
    for (const auto &frame : refusedFrames) {
        const quint64 refusedBefore = stats().framesRefused;
        const int fd = WinIpc::connectTo(path);
        ASSERT_GE(fd, 0);
        clients.push_back(fd);
        // The header and as much of the announced payload as the socket takes at once.
        const QByteArray bytes = WinIpc::encodeHeader(frame.type, frame.length) + QByteArray(64 * 1024, 'x');
        [[maybe_unused]] const ssize_t sent =
            ::send(fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        QByteArray reply;
        EXPECT_TRUE(readUntilClosed(fd, &reply, 5000)) << frame.name;
        EXPECT_TRUE(reply.isEmpty()) << frame.name;
        // (the count is published after the hang-up the client saw)
        EXPECT_TRUE(waitFor([&] { return stats().framesRefused != refusedBefore; }, 5000)) << frame.name;
        EXPECT_EQ(stats().framesRefused - refusedBefore, 1u) << frame.name;
    }

    // The largest request taken: the limit leaves room for a launch text of a maximal argument.
    const QByteArray largest(static_cast<qsizetype>(WinIpc::kMaxRequestPayload - WinIpc::kCopyDataRequestFixedSize),
                             'a');
    ASSERT_GT(largest.size(), 3 * 128 * 1024 + 64);
    EXPECT_EQ(copyDataOver(largest), 42);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0), largest);

    // Half a request is held in a buffer of exactly its announced size, which goes with the
    // connection.
    const int half = WinIpc::connectTo(path);
    ASSERT_GE(half, 0);
    clients.push_back(half);
    const quint32 announced = 512 * 1024;
    const QByteArray start = WinIpc::encodeHeader(WinIpc::CopyDataRequest, announced) + QByteArray(100 * 1024, 'h');
    ASSERT_TRUE(WinIpc::writeAll(half, start, WinIpc::nowMs() + 5000));
    ASSERT_TRUE(waitFor([] { return stats().bufferedBytes >= 512 * 1024; }, 10000)) << stats().bufferedBytes;
    EXPECT_LE(stats().bufferedBytes, WinIpc::kHeaderSize + announced + 64);
    ::close(half);
    clients.pop_back();
    ASSERT_TRUE(waitFor([] { return stats().connections == 0; }, 10000)) << stats().connections;
    EXPECT_EQ(stats().bufferedBytes, 0);

    // A sender does not send what no receiver would take.
    const WindowHandle elsewhere = (static_cast<quint64>(::getppid()) << 32) | 1;
    SendStatus status = SendStatus::Delivered;
    CopyDataTransport::send(elsewhere, 0, 0, largest + 'b', &status, 2000);
    EXPECT_EQ(status, SendStatus::Failed);
}

TEST(IpcAcceptBackoffTest, PausesGrowAfterEachFailureInARowAndEndWithASuccess)
{
    WinIpc::AcceptBackoff backoff;
    EXPECT_FALSE(backoff.paused(0));
    const struct
    {
        qint64 failAt;
        qint64 resumeAt;
    } failures[] = { { 1000, 1050 }, { 1050, 1150 }, { 1150, 1350 }, { 1350, 1750 },
                     { 1750, 2550 }, { 2550, 4150 }, { 4150, 6150 }, { 6150, 8150 } };
    for (const auto &f : failures) {
        backoff.failed(f.failAt);
        EXPECT_EQ(backoff.resumeAtMs(), f.resumeAt) << f.failAt;
        EXPECT_TRUE(backoff.paused(f.resumeAt - 1)) << f.failAt;
        EXPECT_FALSE(backoff.paused(f.resumeAt)) << f.failAt;
    }
    EXPECT_EQ(backoff.failuresInARow(), 8);
    backoff.succeeded();
    EXPECT_FALSE(backoff.paused(8000));
    backoff.failed(9000);
    EXPECT_EQ(backoff.resumeAtMs(), 9050); // a new series starts short

    const struct
    {
        int error;
        bool pause;
    } errors[] = { { EMFILE, true },        { ENFILE, true }, { ENOBUFS, true }, { ENOMEM, true },
                   { ECONNABORTED, false }, { EINTR, false }, { EAGAIN, false } };
    for (const auto &e : errors)
        EXPECT_EQ(WinIpc::isResourceShortage(e.error), e.pause) << std::strerror(e.error);
}

TEST_F(IpcLimitsTest, RunningOutOfDescriptorsPausesTheListenerInsteadOfSpinning)
{
    // Leave this process without a free descriptor, then connect with the last one: the
    // listener cannot take the connection, which keeps its socket readable.
    const int spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(spare, 0);
    struct Exhaustion
    {
        rlimit saved {};
        std::vector<int> fillers;
        ~Exhaustion() { end(); }
        void end()
        {
            for (int fd : fillers)
                ::close(fd);
            fillers.clear();
            if (saved.rlim_cur)
                ::setrlimit(RLIMIT_NOFILE, &saved);
            saved.rlim_cur = 0;
        }
    } exhaustion;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &exhaustion.saved), 0);
    int highest = 0;
    if (DIR *dir = ::opendir("/proc/self/fd")) {
        while (dirent *e = ::readdir(dir))
            highest = std::max(highest, std::atoi(e->d_name));
        ::closedir(dir);
    }
    rlimit low = exhaustion.saved;
    low.rlim_cur = static_cast<rlim_t>(highest + 16);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    for (int fd; (fd = ::dup(spare)) >= 0;)
        exhaustion.fillers.push_back(fd);
    ::close(spare);
    const quint64 failuresBefore = stats().acceptFailures;
    const int client = WinIpc::connectTo(path);
    ASSERT_GE(client, 0) << std::strerror(errno);
    clients.push_back(client);

    // Plain sleeps: nothing here may need a descriptor while none is free.
    for (int waited = 0; stats().acceptFailures == failuresBefore && waited < 10000; waited += 10)
        QThread::msleep(10);
    const quint64 first = stats().acceptFailures - failuresBefore;
    QThread::msleep(1000);
    const quint64 inASecond = stats().acceptFailures - failuresBefore;
    exhaustion.end();

    ASSERT_GE(first, 1u) << "accept never failed";
    // Pauses of 50, 100, 200, 400 and 800 ms allow a handful of attempts in a second (a few
    // more if this thread is held up); a listener that tries again at once fails thousands of
    // times.
    EXPECT_LE(inASecond, 10u);

    // With descriptors back, the waiting connection is taken and answered.
    ASSERT_TRUE(WinIpc::writeAll(client, WinIpc::encodeListRequest(), WinIpc::nowMs() + 5000));
    QByteArray reply;
    ASSERT_TRUE(readUntilClosed(client, &reply, 10000));
    QList<WinIpc::WireWindow> listed;
    ASSERT_TRUE(WinIpc::decodeListReply(reply.mid(WinIpc::kHeaderSize), &listed));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.at(0).handle, window);
    EXPECT_FALSE(stats().acceptPaused);
}
