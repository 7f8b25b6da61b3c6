#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Processor counters of running processes and ending a process without hitting a stranger that
// took over its id. Stands in for the raw per-process performance counters that Windows'
// management service offers: times are given in units of 100 ns, as those counters give them.
namespace ProcCounters {

struct Counters
{
    qint64 pid = 0;
    double cpuTime = 0; // processor time used by the process and its child processes so far
    double timestamp = 0; // when the counters were read (time since boot)
    double startTime = 0; // when the process started (time since boot)
    quint64 startTicks = 0; // the start time in the kernel's clock ticks: the process's identity
};
inline constexpr double kFrequency = 1e7; // units per second

// The running processes of this user whose program file is named `programName`, in increasing
// id order; the processor time of each includes that of its descendants (the web engine's
// helper processes do a page's work). False when /proc cannot be read.
bool countersOfProgram(const QString &programName, QList<Counters> &out);
// The kernel's start time of a process in clock ticks; 0 when there is no such process.
quint64 startTicksOf(qint64 pid);
// Kills the process `pid` at once (SIGKILL) when it belongs to this user and runs the program
// file named `programName` (empty: any program). The check and the signal go through a pidfd, so
// a process that ended and left its id to another is never hit.
bool killProcess(qint64 pid, const QString &programName);
// The file name of the program a process runs; empty when it cannot be read.
QString programNameOf(qint64 pid);

} // namespace ProcCounters
