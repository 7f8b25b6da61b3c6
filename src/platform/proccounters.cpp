#include "proccounters.h"

#include "processes.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <csignal>
#include <ctime>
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

Stat readStat(qint64 pid)
{
    Stat s;
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return s;
    const QByteArray text = file.readAll();
    // The command name may hold blanks and parentheses: the fields start after the last ')'.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return s;
    const QList<QByteArray> f = text.mid(close + 2).split(' ');
    // f[0] is field 3 (state); field n is f[n - 3].
    if (f.size() < 20)
        return s;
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
    return double(ticks) * (1e7 / double(hz > 0 ? hz : 100));
}

double nowSinceBoot100ns()
{
    timespec ts {};
    ::clock_gettime(CLOCK_BOOTTIME, &ts);
    return double(ts.tv_sec) * 1e7 + double(ts.tv_nsec) / 100.0;
}

} // namespace

bool countersOfProgram(const QString &programName, QList<Counters> &out)
{
    out.clear();
    const QList<Processes::ProcessEntry> all = Processes::processList();
    if (all.isEmpty())
        return false;
    const uint me = ::getuid();
    // One pass over the user's processes: their parents and processor times.
    QHash<qint64, Stat> stats;
    QHash<qint64, QList<qint64>> children;
    for (const Processes::ProcessEntry &p : all) {
        if (p.uid != me)
            continue;
        const Stat s = readStat(p.pid);
        if (!s.ok)
            continue;
        stats.insert(p.pid, s);
        children[s.ppid].append(p.pid);
    }
    const double now = nowSinceBoot100ns();
    for (const Processes::ProcessEntry &p : all) {
        if (p.uid != me || p.exeName != programName || !stats.contains(p.pid))
            continue;
        quint64 ticks = 0;
        QList<qint64> todo { p.pid };
        int guard = 0;
        while (!todo.isEmpty() && ++guard < 10000) {
            const qint64 id = todo.takeLast();
            ticks += stats.value(id).cpuTicks;
            todo += children.value(id);
        }
        Counters c;
        c.pid = p.pid;
        c.cpuTime = ticksTo100ns(ticks);
        c.timestamp = now;
        c.startTicks = stats.value(p.pid).startTicks;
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
    if (ok && !programName.isEmpty())
        ok = programNameOf(pid) == programName;
    if (ok)
        ok = ::syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0) == 0;
    ::close(fd);
    return ok;
}

} // namespace ProcCounters
