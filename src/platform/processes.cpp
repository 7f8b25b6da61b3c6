#include "processes.h"
#include "processstate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/close_range.h>
#include <malloc.h>
#include <spawn.h>
#include <vector>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Processes {

namespace {

// The program file a start runs: a bare name is looked up in PATH. StartOk, or why not.
int findProgramFile(const QString &program, QString *file)
{
    QString path = program;
    if (!path.contains(QLatin1Char('/'))) {
        path = QStandardPaths::findExecutable(program);
        if (path.isEmpty())
            return StartFileNotFound;
    }
    const QFileInfo info(path);
    if (!info.dir().exists())
        return StartPathNotFound;
    if (!info.exists() || info.isDir())
        return StartFileNotFound;
    if (!info.isExecutable())
        return StartAccessDenied;
    *file = info.absoluteFilePath();
    return StartOk;
}

// In a child between its fork and its exec: every descriptor above the standard three closes on
// the exec. The web engine opens its files and the sockets to its zygote and helper processes
// without close-on-exec; a program started with them open (a pre-started browser, a helper)
// would hold the engine's sockets and keep this process's engine processes running after this
// process ended, for as long as that program runs. Only async-signal-safe calls.
void markInheritedDescriptorsCloseOnExec()
{
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    // A kernel without the flag (before 5.11): each possible descriptor in turn.
    rlimit limit {};
    rlim_t highest = 65536;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < highest)
        highest = limit.rlim_cur;
    for (int fd = 3; rlim_t(fd) < highest; ++fd) {
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

// The program's path and its arguments as the exec calls take them, made before any fork.
class TArgumentVector
{
public:
    TArgumentVector(const QByteArray &path, const QStringList &arguments)
        : m_args { path }
    {
        for (const QString &argument : arguments)
            m_args << QFile::encodeName(argument);
        for (QByteArray &a : m_args)
            m_argv.push_back(a.data());
        m_argv.push_back(nullptr);
    }
    TArgumentVector(const TArgumentVector &) = delete;
    TArgumentVector &operator=(const TArgumentVector &) = delete;
    char *const *data() const { return m_argv.data(); }

private:
    QList<QByteArray> m_args;
    std::vector<char *> m_argv;
};

} // namespace

int startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder, qint64 *pid)
{
    QString file;
    if (const int found = findProgramFile(program, &file); found != StartOk)
        return found;
    // Everything the children use is made before the fork: between the fork and the exec only
    // async-signal-safe calls run.
    const QByteArray path = QFile::encodeName(file);
    TArgumentVector argv(path, arguments);
    const QByteArray folder = QFile::encodeName(workingFolder);

    // A detached start, as the desktop's launcher makes one: an intermediate child in a session
    // of its own starts the program and ends at once, so the program is nobody's child of ours.
    // Both report through a pipe that closes on the program's exec: the intermediate the
    // program's id, the program why its exec failed.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return StartOutOfResources;
    struct Message
    {
        int kind; // 1: the program's id, 2: the exec's errno, 3: the working folder's errno
        int value;
    };
    const pid_t intermediate = ::fork();
    if (intermediate < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return StartOutOfResources;
    }
    if (intermediate == 0) {
        ::close(report[0]);
        ::setsid();
        const pid_t child = ::fork();
        if (child == 0) {
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::signal(SIGPIPE, SIG_DFL);
            markInheritedDescriptorsCloseOnExec();
            const bool inFolder = folder.isEmpty() || ::chdir(folder.constData()) == 0;
            if (inFolder)
                ::execv(path.constData(), argv.data());
            const Message failed { inFolder ? 2 : 3, errno };
            (void)!::write(report[1], &failed, sizeof failed);
            ::_exit(127);
        }
        const Message started { 1, int(child) };
        (void)!::write(report[1], &started, sizeof started);
        ::_exit(0);
    }
    ::close(report[1]);
    pid_t child = -1;
    int execError = 0;
    bool folderFailed = false;
    for (;;) {
        Message message {};
        const ssize_t got = ::read(report[0], &message, sizeof message);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != ssize_t(sizeof message))
            break;
        if (message.kind == 1)
            child = pid_t(message.value);
        else if (message.kind == 2 || message.kind == 3) {
            execError = message.value;
            folderFailed = message.kind == 3;
        }
    }
    ::close(report[0]);
    while (::waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) { }
    if (child <= 0)
        return StartOutOfResources;
    if (folderFailed)
        return execError == EACCES ? StartAccessDenied : StartPathNotFound;
    if (execError == ENOENT || execError == ENOTDIR)
        return StartFileNotFound;
    if (execError == EACCES || execError == EPERM || execError == ENOEXEC)
        return StartAccessDenied;
    if (execError != 0)
        return StartOutOfResources;
    if (pid)
        *pid = child;
    return StartOk;
}

static int niceFor(PriorityClass priority)
{
    switch (priority) {
    case PriorityClass::Idle:
        return 19;
    case PriorityClass::BelowNormal:
        return 10;
    case PriorityClass::Normal:
        return 0;
    case PriorityClass::AboveNormal:
        return -5;
    case PriorityClass::High:
        return -10;
    }
    return 0;
}

int startProgramBeforeExit(const QString &program, const QStringList &arguments, qint64 *pid)
{
    QString file;
    if (const int found = findProgramFile(program, &file); found != StartOk)
        return found;
    const QByteArray path = QFile::encodeName(file);
    TArgumentVector argv(path, arguments);

    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0)
        return StartOutOfResources;
    // The caller may block signals or ignore SIGPIPE (the launcher does); the program starts as
    // a program started from the desktop would.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // A program started from the desktop runs at the normal priority. A thread's nice value goes
    // on to the programs it starts, and the launcher raises its own while it decides: the user's
    // copy it starts would keep that raised priority on its main thread for as long as it runs.
    // The calling thread gets its own priority back after the start.
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int ownNice = ::getpriority(PRIO_PROCESS, tid);
    const bool raised = errno == 0 && ownNice < niceFor(PriorityClass::Normal);
    if (raised)
        ::setpriority(PRIO_PROCESS, tid, niceFor(PriorityClass::Normal));
    // The program gets the standard three descriptors only, as a detached start gives it.
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        posix_spawnattr_destroy(&attr);
        return StartOutOfResources;
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = 0;
    const int error = posix_spawn(&child, path.constData(), &actions, &attr, argv.data(), environ);
    if (raised)
        ::setpriority(PRIO_PROCESS, tid, ownNice);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (error == ENOENT || error == ENOTDIR)
        return StartFileNotFound;
    if (error == EACCES || error == EPERM || error == ENOEXEC)
        return StartAccessDenied;
    if (error != 0)
        return StartOutOfResources;
    if (pid)
        *pid = child;
    return StartOk;
}

int openWithDesktop(const QString &fileOrUrl)
{
    const QUrl url = QUrl::fromUserInput(fileOrUrl, QDir::currentPath(), QUrl::AssumeLocalFile);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return StartFileNotFound;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return StartNoAssociation;
    return startProgram(opener, { url.isLocalFile() ? url.toLocalFile() : url.toString() });
}

qint64 currentProcessId()
{
    return static_cast<qint64>(::getpid());
}

namespace {

// The state letter of /proc/<pid>/stat ('R', 'S', 'D', 'Z', 'T', ...); 0 when unreadable.
char processStateLetter(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close > 0 && close + 2 < line.size() ? line.at(close + 2) : char(0);
}

} // namespace

bool processAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return false;
    // A zombie still answers kill(0): look at its state.
    return processStateLetter(pid) != 'Z';
}

bool processRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return false;
    // A process held by a debugger ('t') may be let go at any moment: only a stopped one counts.
    switch (processStateLetter(pid)) {
    case 'Z':
    case 'X':
    case 'x':
    case 'T':
        return false;
    default:
        return true;
    }
}

bool terminateProcess(qint64 pid, int graceMs)
{
    if (pid <= 0)
        return false;
    const pid_t p = static_cast<pid_t>(pid);
    if (graceMs <= 0)
        return ::kill(p, SIGKILL) == 0;
    if (::kill(p, SIGTERM) != 0)
        return false;
    for (int waited = 0; waited < graceMs; waited += 20) {
        if (!processAlive(pid))
            return true;
        QThread::msleep(20);
    }
    ::kill(p, SIGKILL);
    return true;
}

QList<ProcessEntry> processList()
{
    QList<ProcessEntry> list;
    const QDir proc(QStringLiteral("/proc"));
    QList<qint64> ids;
    for (const QString &name : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (ok)
            ids << pid;
    }
    std::sort(ids.begin(), ids.end());
    for (qint64 pid : ids) {
        ProcessEntry e;
        e.pid = pid;
        const QString base = QStringLiteral("/proc/%1/").arg(pid);
        e.exePath = QFile::symLinkTarget(base + QLatin1String("exe"));
        if (e.exePath.endsWith(QLatin1String(" (deleted)")))
            e.exePath.chop(10);
        if (!e.exePath.isEmpty()) {
            e.exeName = QFileInfo(e.exePath).fileName();
        } else {
            QFile comm(base + QLatin1String("comm"));
            if (comm.open(QIODevice::ReadOnly))
                e.exeName = QString::fromLocal8Bit(comm.readAll()).trimmed();
        }
        QFile status(base + QLatin1String("status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("Uid:")) {
                    const QList<QByteArray> parts = line.mid(4).simplified().split(' ');
                    if (!parts.isEmpty())
                        e.uid = parts.first().toUInt();
                    break;
                }
            }
        } else if (e.exeName.isEmpty()) {
            continue; // gone meanwhile
        }
        list << e;
    }
    return list;
}

void setPriorityClass(PriorityClass priority)
{
    ::setpriority(PRIO_PROCESS, 0, niceFor(priority));
}

PriorityClass priorityClass()
{
    errno = 0;
    const int n = ::getpriority(PRIO_PROCESS, 0);
    if (n >= 15)
        return PriorityClass::Idle;
    if (n >= 5)
        return PriorityClass::BelowNormal;
    if (n > -3)
        return PriorityClass::Normal;
    if (n > -8)
        return PriorityClass::AboveNormal;
    return PriorityClass::High;
}

void setCurrentThreadPriority(ThreadPriority priority)
{
    // On Linux a thread's nice value is set through its thread id.
    const int tid = static_cast<int>(::syscall(SYS_gettid));
    const int base = ::getpriority(PRIO_PROCESS, 0);
    const int offset = priority == ThreadPriority::Lowest ? 10 : priority == ThreadPriority::Highest ? -5 : 0;
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), std::clamp(base + offset, -20, 19));
}

void trimWorkingSet()
{
    ::malloc_trim(0);
}

void reserveDescriptorTable(int entries)
{
    rlimit limit {};
    if (entries <= 0 || ::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == 0)
        return;
    const rlim_t highest = std::min<rlim_t>(static_cast<rlim_t>(entries), limit.rlim_cur) - 1;
    const int base = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (base < 0)
        return;
    // A descriptor numbered `highest` makes the kernel size the table for it; the table stays
    // that size once the descriptor is closed.
    if (static_cast<rlim_t>(base) < highest) {
        const int high = ::fcntl(base, F_DUPFD_CLOEXEC, static_cast<int>(highest));
        if (high >= 0)
            ::close(high);
    }
    ::close(base);
}

} // namespace Processes
