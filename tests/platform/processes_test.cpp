#include "platform/processes.h"
#include "platform/system.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <csignal>
#include <cerrno>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <dirent.h>
#include <fcntl.h>

#include <cstdlib>
#include <functional>
#include <sys/socket.h>
#include <cstring>

class ProcessesTest : public TempHomeTest
{
};

static bool waitForFile(const QString &path, int ms)
{
    for (int waited = 0; waited < ms; waited += 20) {
        if (QFile::exists(path))
            return true;
        QThread::msleep(20);
    }
    return false;
}

// The test helper started with "args" <out> wrote exactly `args` to `out`.
static void expectArgumentsArrived(const QString &out, const QStringList &args)
{
    ASSERT_TRUE(waitForFile(out, 20000));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(f.readAll()).array().toVariantList(), QVariant(args).toList());
}

TEST_F(ProcessesTest, DetachedChildGetsEachArgumentIntactAndIsTerminatedById)
{
    const QString out = tree->path(QStringLiteral("args.json"));
    const QStringList args { QStringLiteral("http://x.org/?a=1&b=\"two words\""), QStringLiteral("  blanks  "),
                             QStringLiteral("it's; $(echo no) `no`"), QString() };
    qint64 pid = 0;
    const int answer =
        Processes::startProgram(testHelperProgram(), QStringList { QStringLiteral("args"), out } + args, {}, &pid);
    ASSERT_TRUE(Processes::started(answer)) << answer;
    ASSERT_GT(pid, 0);
    expectArgumentsArrived(out, args);

    bool listed = false;
    for (const auto &e : Processes::processList())
        listed = listed || (e.pid == pid && e.exeName == QLatin1String("corvalon_testhelper"));
    EXPECT_TRUE(listed);

    EXPECT_TRUE(Processes::processAlive(pid));
    EXPECT_TRUE(Processes::terminateProcess(pid, 2000));
    bool gone = false;
    for (int i = 0; i < 250 && !gone; ++i) {
        gone = !Processes::processAlive(pid);
        QThread::msleep(20);
    }
    EXPECT_TRUE(gone);
}

TEST_F(ProcessesTest, StartFailuresGiveTheWindowsStyleAnswers)
{
    EXPECT_EQ(Processes::startProgram(tree->path(QStringLiteral("nowhere/prog"))), Processes::StartPathNotFound);
    EXPECT_EQ(Processes::startProgram(tree->path(QStringLiteral("prog"))), Processes::StartFileNotFound);
    QFile plain(tree->path(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(Processes::startProgram(plain.fileName()), Processes::StartAccessDenied);
    EXPECT_FALSE(Processes::started(Processes::StartNoAssociation));
    EXPECT_EQ(Processes::openWithDesktop(tree->path(QStringLiteral("missing.txt"))), Processes::StartFileNotFound);
}

// The launcher's start of the user's copy: each argument intact, the failures answered as the
// detached start answers them, and the child free of the signal state the launcher set for
// itself (SIGPIPE ignored, a signal blocked).
TEST_F(ProcessesTest, StartBeforeExitPassesArgumentsAndLeavesNoSignalStateBehind)
{
    const QString out = tree->path(QStringLiteral("args.json"));
    const QStringList args { QStringLiteral("http://x.org/?a=1&b=\"two words\""), QStringLiteral("it's; $(echo no)"),
                             QString() };
    struct sigaction ignore {};
    struct sigaction before {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &before);
    sigset_t usr1, mask;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &usr1, &mask);
    qint64 pid = 0;
    const int answer =
        Processes::startProgramBeforeExit(testHelperProgram(), QStringList { QStringLiteral("args"), out } + args, &pid);
    QByteArray status;
    if (pid > 0) {
        QFile proc(QStringLiteral("/proc/%1/status").arg(pid));
        if (proc.open(QIODevice::ReadOnly))
            status = proc.readAll();
    }
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    sigaction(SIGPIPE, &before, nullptr);
    ASSERT_TRUE(Processes::started(answer)) << answer;
    ASSERT_GT(pid, 0);
    expectArgumentsArrived(out, args);
    // The start returns once the program runs (or has ended, unreaped): its masks are its own.
    ASSERT_TRUE(status.contains("SigBlk:")) << status.data();
    for (const QByteArray &line : status.split('\n')) {
        if (line.startsWith("SigBlk:")) {
            EXPECT_EQ(line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ull << (SIGUSR1 - 1)), 0u) << line.data();
        }
        if (line.startsWith("SigIgn:")) {
            EXPECT_EQ(line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ull << (SIGPIPE - 1)), 0u) << line.data();
        }
    }
    // The helper waits to be ended; it is a child of ours, reaped here.
    EXPECT_TRUE(Processes::terminateProcess(pid, 2000));
    int wstatus = 0;
    EXPECT_EQ(::waitpid(static_cast<pid_t>(pid), &wstatus, 0), static_cast<pid_t>(pid));

    EXPECT_EQ(Processes::startProgramBeforeExit(tree->path(QStringLiteral("nowhere/prog"))), Processes::StartPathNotFound);
    EXPECT_EQ(Processes::startProgramBeforeExit(tree->path(QStringLiteral("prog"))), Processes::StartFileNotFound);
    QFile plain(tree->path(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(Processes::startProgramBeforeExit(plain.fileName()), Processes::StartAccessDenied);
}

// What a descriptor link of /proc names ("socket:[inode]", a file's path).
static QString descriptorTarget(const QString &link)
{
    char text[4096];
    const ssize_t n = ::readlink(QFile::encodeName(link).constData(), text, sizeof text);
    return n > 0 ? QString::fromLocal8Bit(text, n) : QString();
}

// A started program gets none of our descriptors but the standard three, though ours lack
// close-on-exec (as the web engine opens its sockets and files): holding them, a program that
// outlives us would keep the other ends of our sockets open, and our engine's processes running.
TEST_F(ProcessesTest, AStartedProgramGetsNoneOfOurOtherDescriptors)
{
    const QByteArray marker = QFile::encodeName(tree->path(QStringLiteral("marker")));
    const int held = ::open(marker.constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 3);
    int sockets[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    const QStringList ours { descriptorTarget(QStringLiteral("/proc/self/fd/%1").arg(held)),
                             descriptorTarget(QStringLiteral("/proc/self/fd/%1").arg(sockets[0])),
                             descriptorTarget(QStringLiteral("/proc/self/fd/%1").arg(sockets[1])) };
    ASSERT_EQ(ours.first(), QFile::decodeName(marker));

    struct Case
    {
        const char *start;
        std::function<int(const QStringList &, qint64 *)> run;
        bool ownChild;
    };
    const Case cases[] = {
        { "detached", [](const QStringList &a, qint64 *pid) { return Processes::startProgram(testHelperProgram(), a, {}, pid); }, false },
        { "before exit", [](const QStringList &a, qint64 *pid) { return Processes::startProgramBeforeExit(testHelperProgram(), a, pid); }, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        const QString out = tree->path(QStringLiteral("args-%1.json").arg(QString::fromLatin1(c.start).remove(QLatin1Char(' '))));
        qint64 pid = 0;
        ASSERT_TRUE(Processes::started(c.run({ QStringLiteral("args"), out }, &pid)));
        ASSERT_GT(pid, 0);
        expectArgumentsArrived(out, {});
        QStringList kept;
        QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
            const QString target = descriptorTarget(fds.filePath(fd));
            if (ours.contains(target))
                kept << fd + QLatin1String(" -> ") + target;
        }
        EXPECT_TRUE(kept.isEmpty()) << kept.join(QLatin1String(", ")).toStdString();
        EXPECT_TRUE(Processes::terminateProcess(pid, 2000));
        if (c.ownChild) {
            int wstatus = 0;
            EXPECT_EQ(::waitpid(static_cast<pid_t>(pid), &wstatus, 0), static_cast<pid_t>(pid));
        }
    }
    ::close(sockets[0]);
    ::close(sockets[1]);
    ::close(held);
}

// The launcher raises its own priority while it decides; the user's copy it starts runs at the
// normal priority, as a program started from the desktop does, and the launcher keeps its own.
TEST_F(ProcessesTest, AProgramStartedBeforeExitRunsAtTheNormalPriority)
{
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    if (::setpriority(PRIO_PROCESS, tid, -5) != 0)
        GTEST_SKIP() << "raising a thread's priority needs privilege";
    qint64 pid = 0;
    const int answer = Processes::startProgramBeforeExit(
        testHelperProgram(), { QStringLiteral("args"), tree->path(QStringLiteral("args.json")) }, &pid);
    errno = 0;
    const int callerAfter = ::getpriority(PRIO_PROCESS, tid);
    ::setpriority(PRIO_PROCESS, tid, 0);
    ASSERT_TRUE(Processes::started(answer)) << answer;
    ASSERT_GT(pid, 0);
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
    // The fields after the command's closing parenthesis: state is the 3rd field, nice the 19th.
    const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
    ASSERT_GT(fields.size(), 16);
    EXPECT_EQ(fields.at(16).toInt(), 0);
    EXPECT_EQ(callerAfter, -5);
    EXPECT_TRUE(Processes::terminateProcess(pid, 2000));
    int wstatus = 0;
    EXPECT_EQ(::waitpid(static_cast<pid_t>(pid), &wstatus, 0), static_cast<pid_t>(pid));
}

// The size of this process's table of open files ("FDSize" in its status), read with plain calls
// only, so that a forked child may read its own; -1 when unreadable.
static long descriptorTableSize()
{
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[8192];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return -1;
    text[n] = 0;
    const char *line = std::strstr(text, "FDSize:");
    return line ? std::strtol(line + 7, nullptr, 10) : -1;
}

static int openDescriptorCount()
{
    int count = 0;
    if (DIR *dir = ::opendir("/proc/self/fd")) {
        while (const dirent *entry = ::readdir(dir))
            count += entry->d_name[0] != '.';
        ::closedir(dir);
    }
    return count;
}

// The table gets room for the descriptors asked for, up to the open-file limit, and keeps none
// of the descriptors that made it grow.
TEST_F(ProcessesTest, TheDescriptorTableIsReservedUpToTheLimitWithNothingLeftOpen)
{
    rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const long wanted = static_cast<long>(std::min<rlim_t>(2048, limit.rlim_cur));
    const int openBefore = openDescriptorCount();
    Processes::reserveDescriptorTable(2048);
    EXPECT_GE(descriptorTableSize(), wanted);
    EXPECT_EQ(openDescriptorCount(), openBefore);

    // Under a lower limit the table still grows, to the limit: a descriptor beyond it would be
    // refused and leave the table as it was.
    if (limit.rlim_cur < 300)
        GTEST_SKIP() << "the open-file limit is below the one this case sets";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit low = limit;
        low.rlim_cur = 300;
        if (::setrlimit(RLIMIT_NOFILE, &low) != 0)
            ::_exit(2);
        const long before = descriptorTableSize();
        Processes::reserveDescriptorTable(1 << 20);
        const long after = descriptorTableSize();
        ::_exit(before >= 300 ? 3 : after >= 300 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "the forked child's table already had room";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ProcessesTest, OwnIdPrioritiesAndTrimNeverFailTheCaller)
{
    EXPECT_EQ(Processes::currentProcessId(), static_cast<qint64>(::getpid()));
    Processes::setPriorityClass(Processes::PriorityClass::High); // may be refused without privilege
    Processes::setCurrentThreadPriority(Processes::ThreadPriority::Highest);
    Processes::setPriorityClass(Processes::PriorityClass::Normal);
    Processes::setCurrentThreadPriority(Processes::ThreadPriority::Normal);
    Processes::trimWorkingSet();
    EXPECT_FALSE(Processes::terminateProcess(0));
    EXPECT_FALSE(Processes::processAlive(-1));
}

TEST(SystemTest, TickCountWrapsAndDifferencesStaySigned)
{
    EXPECT_EQ(PlatformSystem::tickDiff(5u, 0xFFFFFFFBu), 10);
    EXPECT_EQ(PlatformSystem::tickDiff(0xFFFFFFFBu, 5u), -10);
    const qint64 a = PlatformSystem::monotonicMs();
    const quint32 t = PlatformSystem::GetTickCount();
    QThread::msleep(15);
    EXPECT_GE(PlatformSystem::monotonicMs() - a, 15);
    EXPECT_GE(PlatformSystem::tickDiff(PlatformSystem::GetTickCount(), t), 15);
}

TEST(SystemTest, VersionRecordIsAnNtLineReleaseAndLoginNameIsKnown)
{
    const auto v = PlatformSystem::platformVersion();
    EXPECT_EQ(v.platformId, 2);
    EXPECT_GT(v.major, 5);
    EXPECT_FALSE(PlatformSystem::loginName().isEmpty());
}
