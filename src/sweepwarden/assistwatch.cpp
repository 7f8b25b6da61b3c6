/*
 * Decides from heartbeats and processor samples whether a watched browser or Kindler process is
 * frozen or overloaded. ParseAssistCommand records heartbeats in the watch tables, which
 * JudgeBrowser and JudgeKindler compare with the current tick. BrowserSample and KindlerSample
 * turn successive counters into a load and pass high loads on to a ring that averages them. The
 * methods only change tables and return verdicts; acting on those is left to the caller. In all
 * tables a pid of 0 marks a free row.
 */
#include "assistwatch.h"

#include <QRegularExpression>

#include <cmath>
#include <numeric>

namespace {

// Searching for pid 0 gives the first free row, and -1 then means that the table is full.
template<typename Table>
int FindPid(const Table &table, qint64 pid)
{
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].iPID == pid)
            return int(i);
    return -1;
}

} // namespace

QStringList AssistListLines(const QByteArray &bytes)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n"));
    QStringList lines = QString::fromUtf8(bytes).split(lineEnd);
    // A line end at the end of the file leaves an empty last element, which is not a line:
    // "a\nb\n" gives two lines. Empty input gives none, while blank lines in the middle are kept.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Returns the processor time used as a percentage of the time passed, both in the same unit: 50
// units used within 200 give 25. The result can be negative when a counter goes back, and above
// 100 when several threads run at once.
int LoadOfInterval(double cpuBefore, double cpuNow, double timeBefore, double timeNow)
{
    double span = timeNow - timeBefore;
    if (span == 0)
        span = 9223372036854775808.0; // 2^63: no time passed, no load
    // nearbyint rounds halves to the even number in the default rounding mode.
    return int(std::nearbyint((cpuNow - cpuBefore) / span * 100.0));
}

// Chooses between waiting and ending when the program's window may be gone. A window together with
// the rescue dialog grants 6 checks of grace; each later check that sees neither uses one up, 6
// becoming 5, and moves the hold 8000 ticks on. A window alone cancels the grace. With no window
// and no grace left, the program is to end.
TExitDecision DecideExitCheck(int iExitGraceChecks, bool windowSeen, bool rescueDialogSeen, quint32 tickCount)
{
    TExitDecision d;
    if (iExitGraceChecks >= 1 && !windowSeen && !rescueDialogSeen) {
        d.iExitGraceChecks = iExitGraceChecks - 1;
        d.dwHangCheckHoldTick = tickCount + 8000;
    } else if (windowSeen && rescueDialogSeen) {
        d.iExitGraceChecks = 6;
        d.dwHangCheckHoldTick = tickCount + 8000;
    } else if (windowSeen) {
        d.iExitGraceChecks = 0;
        d.dwHangCheckHoldTick = tickCount;
    } else {
        d.endProgram = true;
        d.iExitGraceChecks = iExitGraceChecks;
    }
    return d;
}

TAssistCommandEffect TAssistWatch::ParseAssistCommand(const QByteArray &raw, quint32 tickCount)
{
    // Only the text before the first zero byte counts; whatever follows it in the buffer is
    // ignored.
    const qsizetype zero = raw.indexOf('\0');
    const QString text = QString::fromLatin1(zero >= 0 ? raw.left(zero) : raw);
    const QString command = text.left(3).trimmed();

    if (command == QLatin1String("dru"))
        return TAssistCommandEffect::ReloadUrlList;
    if (command == QLatin1String("drd"))
        return TAssistCommandEffect::ReloadDomainList;
    if (command == QLatin1String("die")) {
        const QString level = text.mid(3, 2).trimmed();
        bool ok = false;
        const int n = level.toInt(&ok);
        // Levels 11 to 15 are accepted, so "die12" sets 12, while "die16" leaves the level as it
        // was.
        if (!level.isEmpty() && ok && n > 10 && n < 16)
            iOutsidePopupLevel = n;
        return TAssistCommandEffect::None;
    }

    bool ok = false;
    // The pid starts at the sixth character, whatever the length of the command: "d1", three
    // spaces and "1234" give 1234. Unreadable or negative numbers become 0, which the heartbeat
    // commands below ignore.
    qint64 pid = text.mid(5).trimmed().toLongLong(&ok);
    if (!ok || pid < 0)
        pid = 0;

    // The two drop commands are handled before the rescue check, so they are accepted during a
    // rescue too.
    if (command == QLatin1String("dp")) {
        iPendingDropPID = pid;
        return TAssistCommandEffect::StartBrowserDropDelay;
    }
    if (command == QLatin1String("bp")) {
        iPendingDropPID = pid;
        return TAssistCommandEffect::StartKindlerDropDelay;
    }
    const bool known = command == QLatin1String("b1") || command == QLatin1String("d1") ||
        command == QLatin1String("d+") || command == QLatin1String("d-");
    // Pid 0 must not get further: FindPid would take a free row for a match and mark it as a live
    // process.
    if (!known || bRescueInProgress || pid == 0)
        return TAssistCommandEffect::None;

    if (command == QLatin1String("b1")) {
        int i = FindPid(KindlerWatchTable, pid);
        if (i < 0) {
            i = FindPid(KindlerWatchTable, 0);
            if (i < 0)
                return TAssistCommandEffect::EndHelper;
            KindlerWatchTable[i].iPID = pid;
        }
        KindlerWatchTable[i].iSeen = 1;
        KindlerWatchTable[i].dwLastTick = tickCount;
        return TAssistCommandEffect::None;
    }

    int i = FindPid(BrowserWatchTable, pid);
    if (i < 0) {
        i = FindPid(BrowserWatchTable, 0);
        // A full table cannot watch the new process, and the caller is told to end the helper
        // rather than leave it unwatched.
        if (i < 0)
            return TAssistCommandEffect::EndHelper;
        BrowserWatchTable[i] = {};
        BrowserWatchTable[i].iPID = pid;
    }
    TBrowserWatchEntry &e = BrowserWatchTable[i];
    if (command == QLatin1String("d1")) {
        e.iAlive = 1;
        e.dwLastTick = tickCount;
    } else if (command == QLatin1String("d+")) {
        e.iBusy = 1;
        bBrowserModal = true;
    } else {
        e.iBusy = 0;
        bBrowserModal = false;
    }
    return TAssistCommandEffect::None;
}

void TAssistWatch::DropProcessFromTables(qint64 pid, int kind)
{
    // Pid 0 would match the free rows and reset bBrowserModal although no browser was dropped.
    if (pid == 0)
        return;
    if (kind == 1) {
        for (TBrowserWatchEntry &e : BrowserWatchTable)
            if (e.iPID == pid) {
                e = {};
                bBrowserModal = false;
            }
        for (TCPUSampleEntry &e : BrowserCPUSamples)
            if (e.iPID == pid)
                e = {};
        ClearBrowserHighLoadSlot(pid);
    } else if (kind == 2) {
        ClearKindlerCPUSlots(0, true);
    }
}

TWatchVerdict TAssistWatch::JudgeBrowser(qint64 pid, quint32 tickCount, int hangPeriodMs)
{
    if (bRescueInProgress || pid == 0)
        return TWatchVerdict::Skip;
    const int i = FindPid(BrowserWatchTable, pid);
    if (i < 0) {
        // Found only by its window: never judged before its first heartbeat.
        const int free = FindPid(BrowserWatchTable, 0);
        if (free < 0)
            return TWatchVerdict::EndHelper;
        BrowserWatchTable[free] = { pid, 0, tickCount, 0 };
        return TWatchVerdict::Skip;
    }
    const TBrowserWatchEntry &e = BrowserWatchTable[i];
    // Between "d+" and "d-" a browser is not judged, however old its last heartbeat is.
    if (e.iBusy == 1)
        return TWatchVerdict::Skip;
    // The unsigned difference stays right when the tick counter wraps: from 4294967000 to 704 it
    // gives 1000. A negative period counts as 0.
    if (e.iAlive == 1 && e.dwLastTick != 0 && quint32(tickCount - e.dwLastTick) > quint32(qMax(0, hangPeriodMs)))
        return TWatchVerdict::Frozen;
    return TWatchVerdict::Skip;
}

TWatchVerdict TAssistWatch::JudgeKindler(qint64 pid, quint32 tickCount)
{
    if (bRescueInProgress || pid == 0)
        return TWatchVerdict::Skip;
    const int i = FindPid(KindlerWatchTable, pid);
    if (i < 0) {
        const int free = FindPid(KindlerWatchTable, 0);
        if (free < 0)
            return TWatchVerdict::EndHelper;
        // Unlike a browser, a Kindler process starts out as seen, so its 9000 ticks run from the
        // moment it is found, even without a heartbeat.
        KindlerWatchTable[free] = { pid, 1, tickCount };
        return TWatchVerdict::Skip;
    }
    const TKindlerWatchEntry &e = KindlerWatchTable[i];
    if (e.iSeen == 1 && e.dwLastTick != 0 && quint32(tickCount - e.dwLastTick) > 9000)
        return TWatchVerdict::Frozen;
    return TWatchVerdict::Skip;
}

// Returns the load since the pid's previous sample, -1 for its first sample, or -2 when the table
// is full. A negative load is raised to 0, so that it cannot be mistaken for one of these codes.
int TAssistWatch::TakeSample(std::array<TCPUSampleEntry, kWatchTableSize> &table, qint64 pid, double cpuTime,
                             double timestamp)
{
    const int i = FindPid(table, pid);
    if (i < 0) {
        const int free = FindPid(table, 0);
        if (free < 0)
            return -2;
        table[free] = { pid, cpuTime, cpuTime, timestamp, timestamp };
        return -1;
    }
    TCPUSampleEntry &e = table[i];
    e.dPrevCPUTime = e.dCurCPUTime;
    e.dPrevTimestamp = e.dCurTimestamp;
    e.dCurCPUTime = cpuTime;
    e.dCurTimestamp = timestamp;
    return qMax(0, LoadOfInterval(e.dPrevCPUTime, e.dCurCPUTime, e.dPrevTimestamp, e.dCurTimestamp));
}

// Adds a load to the pid's ring, giving the newest value in Ls and the average of the ring in A;
// false when no slot is free. The slot keeps its own last counters. For a new slot they equal the
// current ones, so its first load is 0 and takes a place in the ring. At a steady 100 after that,
// nine more samples make the sum 900 and A 90; the tenth overwrites the 0 and A reaches 100.
template<size_t N>
bool TAssistWatch::FeedHighLoadSlot(std::array<THighLoadSlot, N> &ring, qint64 pid, double cpuTime, double timestamp,
                                    int &Ls, int &A)
{
    int i = FindPid(ring, pid);
    if (i < 0) {
        i = FindPid(ring, 0);
        if (i < 0)
            return false;
        ring[i] = {};
        ring[i].iPID = pid;
        ring[i].dLastCPUTime = cpuTime;
        ring[i].dLastTimestamp = timestamp;
    }
    THighLoadSlot &s = ring[i];
    Ls = LoadOfInterval(s.dLastCPUTime, cpuTime, s.dLastTimestamp, timestamp);
    s.dLastCPUTime = cpuTime;
    s.dLastTimestamp = timestamp;
    // The position runs from 1 to 10 and then starts again at 1, so the oldest load is
    // overwritten; the index below is one less.
    s.iRingPos = s.iRingPos >= 10 ? 1 : s.iRingPos + 1;
    s.iRing[size_t(s.iRingPos - 1)] = Ls;
    const int sum = std::accumulate(s.iRing.begin(), s.iRing.end(), 0);
    A = int(std::nearbyint(sum / 10.0));
    return true;
}

TLoadVerdict TAssistWatch::BrowserSample(qint64 pid, double cpuTime, double timestamp)
{
    if (pid <= 0 || cpuTime == 0 || timestamp == 0)
        return TLoadVerdict::None;
    const int L = TakeSample(BrowserCPUSamples, pid, cpuTime, timestamp);
    if (L == -2)
        return TLoadVerdict::EndHelper;
    if (L < 0)
        return TLoadVerdict::None;
    // One sample at 83 or less discards the ring, so the average is built only from an unbroken
    // run of high loads.
    if (L <= 83) {
        ClearBrowserHighLoadSlot(pid);
        return TLoadVerdict::None;
    }
    int Ls = 0, A = 0;
    // A full ring table only means no verdict for this process, whereas a full sample table above
    // ends the helper.
    if (!FeedHighLoadSlot(BrowserHighLoadSlots, pid, cpuTime, timestamp, Ls, A))
        return TLoadVerdict::None;
    if (Ls >= 100 && A >= 100)
        return TLoadVerdict::Prompt;
    // Reached long before the prompt: a ring of one 0, one 100 and otherwise zeros averages 10,
    // which is enough here.
    if (Ls >= 3 && A >= 3)
        return TLoadVerdict::OrphanCheck;
    return TLoadVerdict::None;
}

TLoadVerdict TAssistWatch::KindlerSample(qint64 pid, double cpuTime, double timestamp)
{
    if (pid <= 0 || cpuTime == 0 || timestamp == 0)
        return TLoadVerdict::None;
    const int L = TakeSample(KindlerCPUSamples, pid, cpuTime, timestamp);
    if (L == -2)
        return TLoadVerdict::EndHelper;
    if (L < 0)
        return TLoadVerdict::None;
    if (L <= 83) {
        ClearKindlerCPUSlots(pid, false);
        return TLoadVerdict::None;
    }
    int Ls = 0, A = 0;
    if (!FeedHighLoadSlot(KindlerHighLoadSlots, pid, cpuTime, timestamp, Ls, A))
        return TLoadVerdict::None;
    // The ring is fed even while bKindlerCPUWatchOn is false, so switching it on during a long
    // high load can give this verdict at the next sample.
    if (Ls >= 96 && A >= 96 && bKindlerCPUWatchOn)
        return TLoadVerdict::KillKindler;
    return TLoadVerdict::None;
}

void TAssistWatch::ClearBrowserHighLoadSlot(qint64 pid)
{
    const int i = FindPid(BrowserHighLoadSlots, pid);
    if (i >= 0)
        BrowserHighLoadSlots[i] = {};
}

// wholeTable empties the samples of all Kindler processes; the pid applies to the load rings
// alone, where 0 stands for all of them.
void TAssistWatch::ClearKindlerCPUSlots(qint64 pid, bool wholeTable)
{
    if (wholeTable)
        KindlerCPUSamples.fill({});
    if (pid == 0) {
        KindlerHighLoadSlots.fill({});
        return;
    }
    const int i = FindPid(KindlerHighLoadSlots, pid);
    if (i >= 0)
        KindlerHighLoadSlots[i] = {};
}

// Takes back the alive mark, so JudgeBrowser skips these browsers until each sends its next "d1".
// Without this, heartbeats missed before the reset could count as a freeze. The busy mark stays,
// and free rows are left alone.
void TAssistWatch::ResetBrowserHeartbeats(quint32 tickCount)
{
    for (TBrowserWatchEntry &e : BrowserWatchTable)
        if (e.iPID != 0) {
            e.iAlive = 0;
            e.dwLastTick = tickCount;
        }
}
