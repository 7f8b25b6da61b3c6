/*
 * Connects the helper's abstract clock, process list and desktop to the running system. Most calls
 * pass straight to the platform layer; the window list is the exception, as it keeps state between
 * calls. Each call of Windows merges the windows reported now with those remembered for processes
 * that have fallen silent, and then replaces the memory in m_known.
 */
#include "assistdesktop.h"

#include "platform/proccounters.h"
#include "platform/processes.h"
#include "platform/system.h"

#include <QSet>

#include <cstdio>
#include <unistd.h>

quint32 TSystemHelperClock::GetTickCount()
{
    return PlatformSystem::GetTickCount();
}

QDateTime TSystemHelperClock::Now()
{
    // The schedule only measures spans: UTC spares the time-zone look-ups of local time, which
    // 40 ticks a second would pay for.
    return QDateTime::currentDateTimeUtc();
}

bool TSystemProcessList::ReadProcessCounters(const QString &programName,
                                             QList<TfrmCorvalAssist::TProcessCounters> &processes)
{
    // Emptied first, so that a failed read leaves no counters of an earlier call behind.
    processes.clear();
    QList<ProcCounters::Counters> counters;
    if (!ProcCounters::countersOfProgram(programName, counters))
        return false;
    for (const ProcCounters::Counters &c : counters) {
        TfrmCorvalAssist::TProcessCounters p;
        p.IDProcess = c.pid;
        p.PercentProcessorTime = c.cpuTime;
        p.Timestamp_Sys100NS = c.timestamp;
        p.ElapsedTime = c.startTime;
        p.Frequency_Object = ProcCounters::kFrequency;
        processes.append(p);
    }
    return true;
}

QList<WindowDirectory::WindowInfo> TSystemAssistDesktop::Windows()
{
    QList<WindowDirectory::WindowInfo> list = WindowDirectory::windows();
    QSet<qint64> answered;
    for (const WindowDirectory::WindowInfo &w : list)
        answered.insert(w.processId);
    QHash<qint64, TKnownProcess> known;
    for (const WindowDirectory::WindowInfo &w : list) {
        TKnownProcess &k = known[w.processId];
        // The start ticks are stored with the pid to tell the process from a later one that gets
        // the same number.
        if (k.startTicks == 0)
            k.startTicks = ProcCounters::startTicksOf(w.processId);
        k.windows.append(w);
    }
    // Processes that answered before and are still the same processes, but did not answer now.
    for (auto it = m_known.cbegin(); it != m_known.cend(); ++it) {
        // Start ticks of 0 mean the process could not be identified when its windows were
        // recorded, so they are not carried over.
        if (answered.contains(it.key()) || it.value().startTicks == 0)
            continue;
        // The process has ended, or its pid now belongs to another process; its old windows must
        // not be listed.
        if (ProcCounters::startTicksOf(it.key()) != it.value().startTicks)
            continue;
        // Put back into the new memory, so that a process silent over many calls stays listed
        // until it answers or ends.
        known.insert(it.key(), it.value());
        list += it.value().windows;
    }
    m_known = known;
    // Remembered windows were appended at the end, so the joined list is sorted again by
    // descending creation value. The stable sort keeps windows with equal values in their order.
    std::stable_sort(list.begin(), list.end(),
                     [](const WindowDirectory::WindowInfo &a, const WindowDirectory::WindowInfo &b) {
                         return a.created > b.created;
                     });
    return list;
}

bool TSystemAssistDesktop::KillProcess(qint64 pid, const QString &programName)
{
    return ProcCounters::killProcess(pid, programName);
}

bool TSystemAssistDesktop::StartProgram(const QString &programFile)
{
    return Processes::started(Processes::startProgram(programFile, {}));
}

void TSystemAssistDesktop::EndProgram()
{
    WindowDirectory::prepareForImmediateExit();
    // _exit skips static destructors, exit handlers and the flushing of stdio buffers, so pending
    // output has to be written out here.
    std::fflush(nullptr);
    ::_exit(0);
}
