/*
 * Finds, measures and ends processes through Linux's /proc. countersOfProgram takes one snapshot
 * of the process table, keeps this user's processes of the wanted name and adds up the CPU time of
 * each with its descendants. Times come out in units of 100 ns, with start and timestamp both
 * counted from boot. Process ids get reused, so startTicksOf gives a second mark to know a process
 * by, and killProcess holds a pidfd while it checks and signals.
 */
#include "proccounters.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ProcCounters {

namespace {

struct Stat
{
    qint64 ppid = 0;
    quint64 cpuTicks = 0; // utime + stime
    quint64 startTicks = 0;
    bool ok = false;
};

Stat readStat(qint64 pid, QByteArray *name = nullptr)
{
    Stat s;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lld/stat", static_cast<long long>(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return s;
    char buffer[1024];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0)
        return s;
    const QByteArray text(buffer, n);
    // The command name may hold blanks and parentheses: the fields start after the last ')'.
    const qsizetype open = text.indexOf('(');
    // For "42 (a) b) S 1" the last ")" gives the name "a) b"; the first would cut it short and
    // shift the fields.
    const qsizetype close = text.lastIndexOf(')');
    if (open < 0 || close < open)
        return s;
    if (name)
        *name = text.mid(open + 1, close - open - 1);
    const QList<QByteArray> f = text.mid(close + 2).split(' ');
    // f[0] is field 3 (state); field n is f[n - 3].
    if (f.size() < 20)
        return s;
    // Fields 4, 14, 15 and 22 of the line; the size test above keeps f[19] in range.
    s.ppid = f[1].toLongLong();
    s.cpuTicks = f[11].toULongLong() + f[12].toULongLong();
    s.startTicks = f[19].toULongLong();
    s.ok = true;
    return s;
}

uint ownerOf(qint64 pid)
{
    struct stat st
    {
    };
    if (::stat(QStringLiteral("/proc/%1").arg(pid).toLocal8Bit().constData(), &st) != 0)
        return uint(-1);
    return st.st_uid;
}

double ticksTo100ns(quint64 ticks)
{
    static const long hz = ::sysconf(_SC_CLK_TCK);
    // At 100 ticks a second one tick is 100,000 units.
    return double(ticks) * (1e7 / double(hz > 0 ? hz : 100));
}

double nowSinceBoot100ns()
{
    // This clock goes on through suspend, as the kernel's start times do, so the timestamp less
    // the start time is the process's age.
    timespec ts {};
    ::clock_gettime(CLOCK_BOOTTIME, &ts);
    return double(ts.tv_sec) * 1e7 + double(ts.tv_nsec) / 100.0;
}

} // namespace

bool countersOfProgram(const QString &programName, QList<Counters> &out)
{
    out.clear();
    // One light pass over /proc: each process's stat file gives its name, parent and times.
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return false;
    QHash<qint64, Stat> stats;
    QHash<qint64, QList<qint64>> children;
    QList<qint64> candidates;
    // The kernel keeps the first 15 characters of a program's name.
    const QByteArray shortName = QFile::encodeName(programName).left(15);
    while (const dirent *e = ::readdir(proc)) {
        char *endPtr = nullptr;
        const long long pid = std::strtoll(e->d_name, &endPtr, 10);
        // Skips entries such as "self" and "meminfo": only a name made up wholly of digits is a
        // process.
        if (pid <= 0 || !endPtr || *endPtr != '\0')
            continue;
        QByteArray name;
        const Stat st = readStat(pid, &name);
        if (!st.ok)
            continue;
        // Kept for every process, not just the candidates, since descendants may run under other
        // names.
        stats.insert(pid, st);
        children[st.ppid].append(pid);
        if (name == shortName)
            candidates << pid;
    }
    ::closedir(proc);
    std::sort(candidates.begin(), candidates.end());
    const uint me = ::getuid();
    const double now = nowSinceBoot100ns();
    for (const qint64 pid : candidates) {
        // The short name was only a first sieve; the program file's name settles it, as two long
        // names can share their first 15 characters.
        if (ownerOf(pid) != me || programNameOf(pid) != programName)
            continue;
        quint64 ticks = 0;
        QList<qint64> todo { pid };
        int guard = 0;
        // The snapshot is not taken in one instant, so reused ids might link parents in a ring;
        // the count bounds the walk.
        while (!todo.isEmpty() && ++guard < 10000) {
            const qint64 id = todo.takeLast();
            ticks += stats.value(id).cpuTicks;
            todo += children.value(id);
        }
        Counters c;
        c.pid = pid;
        c.cpuTime = ticksTo100ns(ticks);
        c.timestamp = now;
        c.startTicks = stats.value(pid).startTicks;
        c.startTime = ticksTo100ns(c.startTicks);
        out.append(c);
    }
    return true;
}

quint64 startTicksOf(qint64 pid)
{
    if (pid <= 0)
        return 0;
    const Stat s = readStat(pid);
    return s.ok ? s.startTicks : 0;
}

QString programNameOf(qint64 pid)
{
    // When the link cannot be read the name is empty, which matches no real program name.
    const QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    QString name = target.section(QLatin1Char('/'), -1);
    // A program file replaced while it runs is shown with a mark after its name.
    if (name.endsWith(QLatin1String(" (deleted)")))
        name.chop(10);
    return name;
}

bool killProcess(qint64 pid, const QString &programName)
{
    if (pid <= 0)
        return false;
    const int fd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (fd < 0)
        return false;
    // The pidfd pins the process: from here on the id cannot pass to another one.
    bool ok = ownerOf(pid) == ::getuid();
    // With an empty name the owner alone decides.
    if (ok && !programName.isEmpty())
        ok = programNameOf(pid) == programName;
    if (ok)
        ok = ::syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0) == 0;
    ::close(fd);
    return ok;
}

} // namespace ProcCounters
