#include "platform/copydatatransport.h"
#include "platform/processes.h"
#include "platform/processstate.h"
#include "platform/windirectory.h"
#include "platform/winipcwire.h"
#include "support/ipcpeerlauncher.h"
#include "support/testenv.h"
#include "support/waitfor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <cstring>
#include <functional>
#include <grp.h>
#include <memory>
#include <optional>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using CopyDataTransport::SendStatus;
using WindowDirectory::WindowInfo;

namespace {

QByteArray text0(const char *text)
{
    return QByteArray(text).append('\0');
}

QList<WindowHandle> handlesAmong(const QList<WindowInfo> &list, const QList<WindowHandle> &wanted)
{
    QList<WindowHandle> out;
    for (const WindowInfo &w : list)
        if (wanted.contains(w.handle))
            out << w.handle;
    return out;
}

const WindowInfo *find(const QList<WindowInfo> &list, WindowHandle handle)
{
    for (const WindowInfo &w : list)
        if (w.handle == handle)
            return &w;
    return nullptr;
}

// Makes the folders down to the socket folder passable for another user, as if the protection
// of the folder had failed; the checks on the connections must still hold.
void openPathForOthers(const TempUserTree &tree, mode_t folderMode)
{
    ::chmod(QFile::encodeName(tree.root()).constData(), 0711);
    ::chmod(QFile::encodeName(tree.runtimeDir()).constData(), 0711);
    ::chmod(QFile::encodeName(WinIpc::folder()).constData(), folderMode);
}

bool waitForChild(pid_t child, int *status, int ms)
{
    for (int waited = 0; waited < ms; waited += 20) {
        if (::waitpid(child, status, WNOHANG) == child)
            return true;
        QThread::msleep(20);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, status, 0);
    return false;
}

void dropToNobody()
{
    ::setgroups(0, nullptr);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0)
        ::_exit(3);
}

// A child process that only waits: it names a window process that never answers.
pid_t forkWaitingChild()
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    return child;
}

// A listening socket at `path`, held by the test in the place of a window process's own; -1 when
// it cannot be made.
int listenAt(const QString &path)
{
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof(addr.sun_path) - 1);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0 ||
        ::listen(listener, 16) != 0) {
        if (listener >= 0)
            ::close(listener);
        return -1;
    }
    return listener;
}

} // namespace

class IpcTest : public TempHomeTest
{
protected:
    void TearDown() override
    {
        for (const WindowInfo &w : WindowDirectory::ownWindows())
            WindowDirectory::unregisterWindow(w.handle);
        TempHomeTest::TearDown();
    }
};

TEST(IpcWireTest, FramesRoundTripAndMalformedBytesAreRejected)
{
    const WinIpc::CopyDataFrame frame { 0x0000000100000002ull, 0x0000000300000004ull, 0x1200, text0("CVNPStr: x") };
    const QByteArray wire = WinIpc::encodeCopyDataRequest(frame);
    WinIpc::Header header;
    ASSERT_TRUE(WinIpc::decodeHeader(wire.left(WinIpc::kHeaderSize), &header));
    EXPECT_EQ(header.type, WinIpc::CopyDataRequest);
    const QByteArray payload = wire.mid(WinIpc::kHeaderSize);
    ASSERT_EQ(header.length, static_cast<quint32>(payload.size()));
    WinIpc::CopyDataFrame back;
    ASSERT_TRUE(WinIpc::decodeCopyDataRequest(payload, &back));
    EXPECT_EQ(back.target, frame.target);
    EXPECT_EQ(back.sender, frame.sender);
    EXPECT_EQ(back.dataCode, frame.dataCode);
    EXPECT_EQ(back.data, frame.data);
    EXPECT_EQ(back.data.size(), 11); // the byte count includes the zero byte

    // The byte count must match the bytes: a count beyond them, or bytes beyond the count, fail.
    EXPECT_FALSE(WinIpc::decodeCopyDataRequest(payload.left(payload.size() - 1), &back));
    EXPECT_FALSE(WinIpc::decodeCopyDataRequest(payload + "extra", &back));
    QByteArray badMagic = wire;
    badMagic[0] = 'X';
    EXPECT_FALSE(WinIpc::decodeHeader(badMagic, &header));
    EXPECT_FALSE(WinIpc::decodeHeader(WinIpc::encodeHeader(WinIpc::CopyDataRequest, WinIpc::kMaxPayload + 1), &header));

    const QList<WinIpc::WireWindow> windows { { 7, 99, true, QStringLiteral("TfrmBrowser"),
                                                QStringLiteral("Corvalon – Seite     (jürgen)") },
                                              { 8, 98, false, QString(), QString() } };
    const QByteArray listWire = WinIpc::encodeListReply(windows);
    QList<WinIpc::WireWindow> decoded;
    ASSERT_TRUE(WinIpc::decodeListReply(listWire.mid(WinIpc::kHeaderSize), &decoded));
    ASSERT_EQ(decoded.size(), 2);
    EXPECT_EQ(decoded.at(0).caption, windows.at(0).caption);
    EXPECT_TRUE(decoded.at(0).visible);
    EXPECT_EQ(decoded.at(1).created, 98u);
    EXPECT_FALSE(WinIpc::decodeListReply(listWire.mid(WinIpc::kHeaderSize).chopped(1), &decoded));

    const struct
    {
        const char *name;
        qint64 pid;
    } names[] = { { "win-123.sock", 123 }, { "win-.sock", 0 },    { "win-12a.sock", 0 },
                  { "win-0.sock", 0 },     { "other-5.sock", 0 }, { "win-5.sock.tmp", 0 } };
    for (const auto &n : names)
        EXPECT_EQ(WinIpc::pidOfSocketName(QLatin1String(n.name)), n.pid) << n.name;

    // The liveness probe's answer; a state the protocol does not know is no answer.
    const QByteArray probeWire = WinIpc::encodeProbeReply(WinIpc::MainThreadState::Hung, 6123);
    ASSERT_TRUE(WinIpc::decodeHeader(probeWire.left(WinIpc::kHeaderSize), &header));
    EXPECT_EQ(header.type, WinIpc::ProbeReply);
    WinIpc::MainThreadState state = WinIpc::MainThreadState::Responsive;
    quint32 stalled = 0;
    ASSERT_TRUE(WinIpc::decodeProbeReply(probeWire.mid(WinIpc::kHeaderSize), &state, &stalled));
    EXPECT_EQ(state, WinIpc::MainThreadState::Hung);
    EXPECT_EQ(stalled, 6123u);
    QByteArray unknownState = probeWire.mid(WinIpc::kHeaderSize);
    unknownState[0] = 7;
    EXPECT_FALSE(WinIpc::decodeProbeReply(unknownState, &state, &stalled));
    EXPECT_FALSE(WinIpc::decodeProbeReply(probeWire.mid(WinIpc::kHeaderSize).chopped(1), &state, &stalled));
}

TEST_F(IpcTest, SocketFolderIsPrivateToTheUser)
{
    const QString folder = tree->runtimeDir() + QStringLiteral("/corvalon");
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0755), 0);
    WindowDirectory::registerWindow(QStringLiteral("TestPrivate"), QStringLiteral("p"), true);
    const QString path = WindowDirectory::listeningPath();
    EXPECT_EQ(path, folder + QStringLiteral("/win-%1.sock").arg(::getpid()));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A folder that is not a folder of this user is not used at all.
    const QString other = tree->path(QStringLiteral("notafolder"));
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QString why;
    EXPECT_FALSE(WinIpc::prepareFolder(other, &why));
    EXPECT_FALSE(why.isEmpty());
    if (::geteuid() == 0) {
        const QString foreign = tree->path(QStringLiteral("foreign"));
        ASSERT_EQ(::mkdir(QFile::encodeName(foreign).constData(), 0700), 0);
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        EXPECT_FALSE(WinIpc::prepareFolder(foreign, &why));
    }
}

TEST_F(IpcTest, EnumerationAcrossProcessesIsNewestFirstStableAndLive)
{
    const WindowHandle first =
        WindowDirectory::registerWindow(QStringLiteral("TestFirst"), QStringLiteral("first"), true);
    auto a = startIpcPeer(*tree, { "--window", "PeerA", "Peer A     (alice)", "1", "7" });
    ASSERT_TRUE(a);
    const WindowHandle second =
        WindowDirectory::registerWindow(QStringLiteral("TestSecond"), QStringLiteral("second"), false);
    auto b = startIpcPeer(*tree, { "--window", "PeerB1", "b one", "1", "0", "--window", "PeerB2", "b two", "0", "0" });
    ASSERT_TRUE(b);
    ASSERT_EQ(a->windows.size(), 1);
    ASSERT_EQ(b->windows.size(), 2);
    const QList<WindowHandle> all { first, second, a->windows[0], b->windows[0], b->windows[1] };
    const QList<WindowHandle> newestFirst { b->windows[1], b->windows[0], second, a->windows[0], first };

    QList<WindowInfo> list = WindowDirectory::windows();
    EXPECT_EQ(handlesAmong(list, all), newestFirst);
    const WindowInfo *peerA = find(list, a->windows[0]);
    ASSERT_TRUE(peerA);
    EXPECT_EQ(peerA->className, QStringLiteral("PeerA"));
    EXPECT_EQ(peerA->caption, QStringLiteral("Peer A     (alice)"));
    EXPECT_TRUE(peerA->visible);
    EXPECT_EQ(peerA->processId, a->pid);
    EXPECT_EQ(WindowDirectory::processIdOfWindow(peerA->handle), a->pid);
    ASSERT_TRUE(find(list, b->windows[1]));
    EXPECT_FALSE(find(list, b->windows[1])->visible);
    EXPECT_EQ(find(list, second)->processId, static_cast<qint64>(::getpid()));

    // Captions and visibility change live, in other processes and in this one; the order stays.
    EXPECT_EQ(CopyDataTransport::send(a->windows[0], first, 0, text0("caption:Renamed     (bob)")), 1);
    EXPECT_EQ(CopyDataTransport::send(a->windows[0], first, 0, text0("visible:0")), 1);
    WindowDirectory::setCaption(first, QStringLiteral("first again"));
    WindowDirectory::setVisible(second, true);
    list = WindowDirectory::windows();
    EXPECT_EQ(handlesAmong(list, all), newestFirst);
    EXPECT_EQ(find(list, a->windows[0])->caption, QStringLiteral("Renamed     (bob)"));
    EXPECT_FALSE(find(list, a->windows[0])->visible);
    EXPECT_EQ(find(list, first)->caption, QStringLiteral("first again"));
    EXPECT_TRUE(find(list, second)->visible);

    // A process that ends takes its windows along, and its leftover socket goes.
    const QString bSocket = WinIpc::socketPath(WinIpc::folder(), b->pid);
    EXPECT_TRUE(QFileInfo::exists(bSocket));
    b->kill();
    list = WindowDirectory::windows();
    EXPECT_EQ(handlesAmong(list, all), (QList<WindowHandle> { second, a->windows[0], first }));
    EXPECT_FALSE(QFileInfo::exists(bSocket));
}

TEST_F(IpcTest, RoundTripReturnsTheReceiversValueWithTheFrameIntact)
{
    QStringList received;
    const WindowHandle me = WindowDirectory::registerWindow(QStringLiteral("TestSender"), QStringLiteral("me"), true,
                                                            [&received](const CopyDataMessage &m) {
                                                                received << QString::fromUtf8(m.data);
                                                                return qint64(5);
                                                            });
    const QString log = tree->path(QStringLiteral("peer.log"));
    auto peer = startIpcPeer(*tree, { "--window", "PeerR", "r", "1", "4711", "--log", log });
    ASSERT_TRUE(peer);
    const WindowHandle target = peer->windows.value(0);

    SendStatus status = SendStatus::Failed;
    const QByteArray data = QByteArray("CVNPStr: D:[/home/j\xC3\xBCrgen/a b.htm]<]").append('\0');
    EXPECT_EQ(CopyDataTransport::send(target, me, 0, data, &status), 4711);
    EXPECT_EQ(status, SendStatus::Delivered);
    EXPECT_EQ(CopyDataTransport::send(target, me, 0x1234FF00u, QByteArray("no zero\0byte-count", 18)), 4711);

    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0],
              QByteArray::number(target) + ' ' + QByteArray::number(me) + " 0 " + QByteArray::number(data.size()) +
                  ' ' + data.toHex());
    EXPECT_EQ(lines[1],
              QByteArray::number(target) + ' ' + QByteArray::number(me) + ' ' + QByteArray::number(0x1234FF00u) +
                  " 18 " + QByteArray("no zero\0byte-count", 18).toHex());

    // A window of this process answers directly.
    EXPECT_EQ(CopyDataTransport::send(me, me, 0, text0("self"), &status), 5);
    EXPECT_EQ(status, SendStatus::Delivered);

    // The receiver sends back to this window before it answers: served while this send waits.
    received.clear();
    EXPECT_EQ(CopyDataTransport::send(target, me, 0, text0("echo:ping"), &status), 6);
    EXPECT_EQ(status, SendStatus::Delivered);
    EXPECT_EQ(received, QStringList { QString::fromUtf8(text0("back:ping")) });
}

// Posted messages go out beside the caller, in the order posted, to a window of another process
// and to one of this process alike; a slow receiver holds nobody.
TEST_F(IpcTest, PostedMessagesArriveInTheOrderPosted)
{
    QStringList received;
    const WindowHandle me = WindowDirectory::registerWindow(QStringLiteral("TestPoster"), QStringLiteral("me"), true,
                                                            [&received](const CopyDataMessage &m) {
                                                                received << QString::fromUtf8(m.data);
                                                                return qint64(1);
                                                            });
    const QString log = tree->path(QStringLiteral("posted.log"));
    auto peer = startIpcPeer(*tree, { "--window", "PeerQ", "q", "1", "1", "--log", log, "--delay", "200" });
    ASSERT_TRUE(peer);
    const WindowHandle target = peer->windows.value(0);
    QList<QByteArray> sent;
    for (int i = 0; i < 5; ++i) {
        sent << QByteArray("request " + QByteArray::number(i) + QByteArray(1, '\0'));
        CopyDataTransport::post(target, me, 0, sent.last(), 5000);
    }
    // The slow receiver has not taken them all yet: nothing waited for it.
    QFile f(log);
    const auto lines = [&f] {
        f.close();
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().split('\n') : QList<QByteArray> {};
    };
    EXPECT_LT(lines().size(), 5);
    CopyDataTransport::flushPosted();
    const QList<QByteArray> logged = lines();
    ASSERT_EQ(logged.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(logged.at(i).endsWith(sent.at(i).toHex())) << i;

    // A window of this process takes them on its own thread's turn.
    CopyDataTransport::post(me, me, 0, text0("self one"), 5000);
    CopyDataTransport::post(me, me, 0, text0("self two"), 5000);
    EXPECT_TRUE(waitFor([&] { return received.size() == 2; }, 10000));
    EXPECT_EQ(received, (QStringList { QString::fromUtf8(text0("self one")), QString::fromUtf8(text0("self two")) }));
}

TEST_F(IpcTest, TwoProcessesSendingToEachOtherAtOnceBothFinish)
{
    const QString doneA = tree->path(QStringLiteral("doneA"));
    const QString doneB = tree->path(QStringLiteral("doneB"));
    auto a = startIpcPeer(*tree, { "--window", "FloodA", "a", "1", "2", "--flood", "FloodB", "400", doneA });
    auto b = startIpcPeer(*tree, { "--window", "FloodB", "b", "1", "3", "--flood", "FloodA", "400", doneB });
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(doneA) && QFile::exists(doneB); }, 90000));
    QFile fa(doneA);
    QFile fb(doneB);
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
    EXPECT_EQ(fa.readAll(), QByteArray("400 1200")); // every message answered by B's 3
    EXPECT_EQ(fb.readAll(), QByteArray("400 800"));
}

TEST_F(IpcTest, VanishedWindowAnswersZero)
{
    auto peer = startIpcPeer(*tree, { "--window", "PeerV", "v", "1", "9", "--window", "PeerW", "w", "1", "8" });
    ASSERT_TRUE(peer);
    const WindowHandle v = peer->windows.value(0);
    const WindowHandle w = peer->windows.value(1);
    SendStatus status = SendStatus::Delivered;

    EXPECT_EQ(CopyDataTransport::send(v, 0, 0, text0("unregister")), 1);
    EXPECT_EQ(CopyDataTransport::send(v, 0, 0, text0("anyone?"), &status), 0);
    EXPECT_EQ(status, SendStatus::NoWindow);
    const QList<WindowInfo> list = WindowDirectory::windows();
    EXPECT_FALSE(find(list, v));
    EXPECT_TRUE(find(list, w));

    peer->kill();
    EXPECT_EQ(CopyDataTransport::send(w, 0, 0, text0("anyone?"), &status), 0);
    EXPECT_EQ(status, SendStatus::NoWindow);
    EXPECT_EQ(CopyDataTransport::send(0, 0, 0, text0("x"), &status), 0);
    EXPECT_EQ(status, SendStatus::NoWindow);

    // A socket left behind by an ended process is cleared by the next enumeration.
    QProcess gone;
    gone.start(QStringLiteral("/bin/true"));
    ASSERT_TRUE(gone.waitForFinished(10000));
    const qint64 deadPid = gone.processId() > 0 ? gone.processId() : 999999;
    ASSERT_TRUE(WinIpc::prepareFolder(WinIpc::folder()));
    const QString leftover = WinIpc::socketPath(WinIpc::folder(), deadPid);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, QFile::encodeName(leftover).constData(), sizeof(addr.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
    ::close(fd);
    if (Processes::processAlive(deadPid))
        GTEST_SKIP() << "the id was taken again";
    ASSERT_TRUE(QFileInfo::exists(leftover));
    WindowDirectory::windows();
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_EQ(CopyDataTransport::send((static_cast<quint64>(deadPid) << 32) | 1, 0, 0, text0("x"), &status), 0);
    EXPECT_EQ(status, SendStatus::NoWindow);
}

// A process that cannot answer (stopped, or killed and not yet gone) but whose socket still
// takes connections is passed over without a request, so no enumeration waits for it; a
// running one is asked. The test holds the listening socket itself, named for a child process,
// and sees in its queue which enumerations connected.
TEST_F(IpcTest, PeersThatCannotAnswerAreNotAskedAndEndedOnesLoseTheirSocket)
{
    ASSERT_TRUE(WinIpc::prepareFolder(WinIpc::folder()));
    const pid_t child = forkWaitingChild();
    ASSERT_GE(child, 0);
    const QString path = WinIpc::socketPath(WinIpc::folder(), child);
    const int listener = listenAt(path);
    ASSERT_GE(listener, 0);
    // Takes the connections made since the last look; answers how many there were.
    const auto connectionsTaken = [listener] {
        int count = 0;
        for (int fd; (fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++count)
            ::close(fd);
        return count;
    };

    struct Row
    {
        const char *name;
        int signal; // sent to the child before the enumeration; 0: none
        bool asked;
        bool socketStays;
    };
    const Row rows[] = {
        { "running", 0, true, true },
        { "stopped", SIGSTOP, false, true },
        { "continued", SIGCONT, true, true },
        { "killed, not yet reaped", SIGKILL, false, false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.signal) {
            ASSERT_EQ(::kill(child, row.signal), 0);
            // The signal has taken effect once the child's state shows it.
            const char wanted = row.signal == SIGSTOP ? 'T' : row.signal == SIGKILL ? 'Z' : 'S';
            ASSERT_TRUE(waitFor(
                [&] {
                    QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
                    if (!stat.open(QIODevice::ReadOnly))
                        return false;
                    const QByteArray line = stat.readAll();
                    const qsizetype close = line.lastIndexOf(')');
                    return close > 0 && close + 2 < line.size() && line.at(close + 2) == wanted;
                },
                10000));
        }
        connectionsTaken();
        WindowDirectory::windows();
        EXPECT_EQ(connectionsTaken() > 0, row.asked);
        EXPECT_EQ(QFileInfo::exists(path), row.socketStays);
    }
    ::close(listener);
    int status = 0;
    ::waitpid(child, &status, 0);
}

TEST_F(IpcTest, HungReceiverTimesOutWithZeroAndIsStillListed)
{
    auto peer = startIpcPeer(*tree, { "--window", "PeerH", "h", "1", "1" });
    ASSERT_TRUE(peer);
    const WindowHandle h = peer->windows.value(0);
    SendStatus status = SendStatus::Delivered;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(CopyDataTransport::send(h, 0, 0, text0("hang"), &status, 1500), 0);
    const qint64 waited = timer.elapsed();
    EXPECT_EQ(status, SendStatus::TimedOut);
    EXPECT_GE(waited, 1400);
    EXPECT_LT(waited, 10000);
    // Its main thread hangs, yet the process still lists its windows.
    EXPECT_TRUE(find(WindowDirectory::windows(), h));
    EXPECT_EQ(CopyDataTransport::send(h, 0, 0, text0("again"), &status, 300), 0);
    EXPECT_EQ(status, SendStatus::TimedOut);
}

// A receiver whose main thread takes no messages is not waited for (Windows' abort-if-hung
// send): a message it has not taken is withdrawn and never handled, and once it counts as hung
// nothing is sent to it. A receiver that is only slow still gets its message and answers.
TEST_F(IpcTest, HungReceiversAreNotWaitedForAndSlowOnesStillAnswer)
{
    const QString log = tree->path(QStringLiteral("peer.log"));
    auto peer = startIpcPeer(*tree, { "--window", "PeerS", "s", "1", "77", "--log", log });
    auto other = startIpcPeer(*tree, { "--window", "PeerT", "t", "1", "78" });
    ASSERT_TRUE(peer && other);
    const WindowHandle s = peer->windows.value(0);
    const WindowHandle t = other->windows.value(0);
    // Far below the sends' own limit of 30 s: the hung measure, and room for a busy machine.
    const qint64 bound = WinIpc::kHungAfterMs + 6000;
    SendStatus status = SendStatus::Failed;
    QElapsedTimer timer;

    // Busy for a while, but less than the hung measure: the message is handled and answered.
    EXPECT_EQ(CopyDataTransport::send(s, 0, 0, text0("slow:2500"), &status), 77);
    EXPECT_EQ(status, SendStatus::Delivered);

    // The main thread hangs in a handler; a message sent meanwhile waits in its queue until the
    // receiver counts as hung, is then withdrawn, and its sender is told at once.
    EXPECT_EQ(CopyDataTransport::send(s, 0, 0, text0("hang"), &status, 300), 0);
    EXPECT_EQ(status, SendStatus::TimedOut);
    timer.start();
    EXPECT_EQ(CopyDataTransport::send(s, 0, 0, text0("queued"), &status), 0);
    EXPECT_EQ(status, SendStatus::Hung);
    EXPECT_LT(timer.elapsed(), bound);
    // Now it counts as hung: nothing is sent, nobody waits; its windows are still listed.
    timer.restart();
    EXPECT_EQ(CopyDataTransport::send(s, 0, 0, text0("never"), &status), 0);
    EXPECT_EQ(status, SendStatus::Hung);
    EXPECT_LT(timer.elapsed(), WinIpc::kHungAfterMs);
    EXPECT_TRUE(find(WindowDirectory::windows(), s));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray handled = f.readAll();
    EXPECT_TRUE(handled.contains(text0("hang").toHex()));
    EXPECT_FALSE(handled.contains(text0("queued").toHex()));
    EXPECT_FALSE(handled.contains(text0("never").toHex()));

    // A receiver that hangs while it handles the message: the sender stops waiting once it
    // counts as hung (whether the handler ever ends is unknown).
    timer.restart();
    EXPECT_EQ(CopyDataTransport::send(t, 0, 0, text0("hang"), &status), 0);
    EXPECT_EQ(status, SendStatus::TimedOut);
    EXPECT_LT(timer.elapsed(), bound);
}

// Processes that take connections but no messages: a stopped one is not even connected to, and
// one whose listening side does not answer the liveness probe within the hung measure gets no
// message. The test holds that listening socket itself, named for a child process that runs.
TEST_F(IpcTest, StoppedOrSpeechlessReceiversGetNoMessage)
{
    auto peer = startIpcPeer(*tree, { "--window", "PeerP", "p", "1", "31" });
    ASSERT_TRUE(peer);
    const WindowHandle p = peer->windows.value(0);
    SendStatus status = SendStatus::Failed;
    ASSERT_EQ(::kill(static_cast<pid_t>(peer->pid), SIGSTOP), 0);
    ASSERT_TRUE(waitFor([&] { return !Processes::processRunning(peer->pid); }, 10000));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(CopyDataTransport::send(p, 0, 0, text0("stopped"), &status), 0);
    EXPECT_EQ(status, SendStatus::Hung);
    EXPECT_LT(timer.elapsed(), WinIpc::kHungAfterMs);
    ASSERT_EQ(::kill(static_cast<pid_t>(peer->pid), SIGCONT), 0);
    ASSERT_TRUE(waitFor([&] { return Processes::processRunning(peer->pid); }, 10000));
    EXPECT_EQ(CopyDataTransport::send(p, 0, 0, text0("continued"), &status), 31);
    EXPECT_EQ(status, SendStatus::Delivered);

    ASSERT_TRUE(WinIpc::prepareFolder(WinIpc::folder()));
    const pid_t child = forkWaitingChild();
    ASSERT_GE(child, 0);
    const int listener = listenAt(WinIpc::socketPath(WinIpc::folder(), child));
    ASSERT_GE(listener, 0);
    timer.restart();
    EXPECT_EQ(CopyDataTransport::send((static_cast<quint64>(child) << 32) | 1, 0, 0, text0("x"), &status), 0);
    EXPECT_EQ(status, SendStatus::Hung);
    EXPECT_GE(timer.elapsed(), WinIpc::kProbeWaitMs - 100);
    EXPECT_LT(timer.elapsed(), WinIpc::kProbeWaitMs + 6000);
    // The one connection made carried the probe and nothing else.
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    ASSERT_GE(fd, 0);
    QByteArray bytes(256, '\0');
    const ssize_t n = ::recv(fd, bytes.data(), static_cast<size_t>(bytes.size()), 0);
    ASSERT_GE(n, 0);
    EXPECT_EQ(bytes.left(n), WinIpc::encodeProbeRequest());
    ::close(fd);
    EXPECT_LT(::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC), 0);
    ::close(listener);
    ::kill(child, SIGKILL);
    int childStatus = 0;
    ::waitpid(child, &childStatus, 0);
}

TEST_F(IpcTest, ConnectionsOfAnotherUserAreDroppedUnanswered)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a process under another user id";
    const WindowHandle mine = WindowDirectory::registerWindow(QStringLiteral("TestUid"), QStringLiteral("u"), true);
    const QString path = WindowDirectory::listeningPath();
    ASSERT_FALSE(path.isEmpty());
    openPathForOthers(*tree, 0711);
    ::chmod(QFile::encodeName(path).constData(), 0666);

    const QByteArray request = WinIpc::encodeListRequest();
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, native.constData(), sizeof(addr.sun_path) - 1);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(20);
        dropToNobody();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0)
            ::_exit(2);
        // The server may have dropped the connection already: no SIGPIPE, the read tells.
        [[maybe_unused]] const ssize_t sent =
            ::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL);
        char byte = 0;
        ::_exit(::read(fd, &byte, 1) > 0 ? 1 : 0); // 0: closed (or reset) without a word
    }
    int status = 0;
    ASSERT_TRUE(waitForChild(child, &status, 25000));
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered, 2: could not connect, 3: could not change user";

    // This user's own connection on the same socket is answered.
    const int fd = WinIpc::connectTo(path);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WinIpc::writeAll(fd, request, WinIpc::nowMs() + 5000));
    QByteArray reply;
    waitFor(
        [&] {
            char buf[4096];
            const ssize_t n = ::recv(fd, buf, sizeof(buf), MSG_DONTWAIT);
            if (n > 0)
                reply.append(buf, n);
            return n == 0;
        },
        5000);
    ::close(fd);
    QList<WinIpc::WireWindow> listed;
    ASSERT_TRUE(WinIpc::decodeListReply(reply.mid(WinIpc::kHeaderSize), &listed));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.at(0).handle, mine);
}

TEST_F(IpcTest, AServerOfAnotherUserIsNeitherListedNorSentTo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a process under another user id";
    const QString folder = WinIpc::folder();
    ASSERT_TRUE(WinIpc::prepareFolder(folder));
    openPathForOthers(*tree, 0777);
    const QByteArray fake = QFile::encodeName(folder + QStringLiteral("fake.sock"));
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, fake.constData(), sizeof(addr.sun_path) - 1);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(30);
        // The directory hangs up on this server unanswered; writing to it must not end the server
        // before the test's own send reaches it.
        ::signal(SIGPIPE, SIG_IGN);
        dropToNobody();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0 || ::listen(fd, 8) != 0)
            ::_exit(2);
        static char answer[4096];
        const ssize_t size = ::read(pipeFds[0], answer, sizeof(answer));
        for (;;) {
            const int c = ::accept(fd, nullptr, nullptr);
            if (c < 0)
                continue;
            char in[256];
            [[maybe_unused]] const ssize_t got = ::read(c, in, sizeof(in));
            if (size > 0) [[maybe_unused]]
                const ssize_t sent = ::write(c, answer, static_cast<size_t>(size));
            ::close(c);
        }
    }
    ::close(pipeFds[0]);
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(QFile::decodeName(fake)); }, 10000));
    const QString named = WinIpc::socketPath(folder, child);
    ASSERT_EQ(::rename(fake.constData(), QFile::encodeName(named).constData()), 0);
    const WindowHandle intruder = (static_cast<quint64>(child) << 32) | 1;
    const QByteArray answer = WinIpc::encodeListReply(
        { { intruder, WinIpc::nowNs(), true, QStringLiteral("TfrmCorvalAssist"), QStringLiteral("intruder") } });
    ASSERT_EQ(::write(pipeFds[1], answer.constData(), static_cast<size_t>(answer.size())), answer.size());
    ::close(pipeFds[1]);

    bool listed = false;
    for (const WindowInfo &w : WindowDirectory::windows())
        listed = listed || w.processId == child || w.handle == intruder;
    EXPECT_FALSE(listed);
    SendStatus status = SendStatus::Delivered;
    EXPECT_EQ(CopyDataTransport::send(intruder, 0, 0, text0("x"), &status), 0);
    EXPECT_EQ(status, SendStatus::Refused);
    // Using the folder narrowed it back to this user alone.
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);

    ::kill(child, SIGKILL);
    int childStatus = 0;
    ::waitpid(child, &childStatus, 0);
    EXPECT_TRUE(WIFSIGNALED(childStatus)) << "the stand-in server did not start";
}

TEST_F(IpcTest, AttachedWidgetFollowsTitleAndVisibilityAndLeavesWithIt)
{
    auto *widget = new QWidget;
    widget->setWindowTitle(QStringLiteral("Start"));
    const WindowHandle h = WindowDirectory::attachWidget(widget, QStringLiteral("TfrmAttached"));
    auto info = [h] {
        const QList<WindowInfo> own = WindowDirectory::ownWindows();
        const WindowInfo *w = find(own, h);
        return w ? std::optional<WindowInfo>(*w) : std::nullopt;
    };
    ASSERT_TRUE(info());
    EXPECT_EQ(info()->className, QStringLiteral("TfrmAttached"));
    EXPECT_EQ(info()->caption, QStringLiteral("Start"));
    EXPECT_FALSE(info()->visible);

    widget->setWindowTitle(QStringLiteral("Corvalon     (bob)"));
    widget->show();
    EXPECT_EQ(info()->caption, QStringLiteral("Corvalon     (bob)"));
    EXPECT_TRUE(info()->visible);
    widget->hide();
    EXPECT_FALSE(info()->visible);
    delete widget;
    EXPECT_FALSE(info());
}
