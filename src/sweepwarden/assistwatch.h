#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

// The watch tables of CorvalSweepwarden and the rules that read them, free of windows, timers and
// processes so that they can be checked case by case: the commands the browser and the thumbnail
// helper send, the hang rule, the thumbnail helper's heartbeat rule, the processor-load samples
// and the exit check.

inline constexpr int kWatchTableSize = 500;

// The largest list file the helper reads (the permanent popup lists, the install folder's domain
// list); a longer file is not read.
inline constexpr qint64 kMaxAssistListBytes = 8 * 1024 * 1024;
// The lines of such a list file: UTF-8, cut at CR LF or LF, without the empty piece after a last
// line end.
QStringList AssistListLines(const QByteArray &bytes);

struct TBrowserWatchEntry
{
    qint64 iPID = 0; // 0: free entry
    int iAlive = 0;
    quint32 dwLastTick = 0; // tick count of the last "d1", 0 = none
    int iBusy = 0; // a modal dialog is up
};

struct TKindlerWatchEntry
{
    qint64 iPID = 0;
    int iSeen = 0;
    quint32 dwLastTick = 0;
};

struct TCPUSampleEntry
{
    qint64 iPID = 0;
    double dPrevCPUTime = 0;
    double dCurCPUTime = 0;
    double dPrevTimestamp = 0;
    double dCurTimestamp = 0;
};

struct THighLoadSlot
{
    qint64 iPID = 0;
    double dLastCPUTime = 0;
    double dLastTimestamp = 0;
    int iRingPos = 1; // 1 to 10
    std::array<int, 10> iRing {};
};

// What the program has to do after a command was applied.
enum class TAssistCommandEffect {
    None,
    ReloadUrlList, // "dru"
    ReloadDomainList, // "drd"
    StartBrowserDropDelay, // "dp": drop iPendingDropPID after 2,000 ms
    StartKindlerDropDelay, // "bp": clear the thumbnail helper's samples after 1,000 ms
    EndHelper, // a table is full
};

// The verdict of the hang rule or the heartbeat rule over one window's process.
enum class TWatchVerdict {
    Skip, // nothing to do
    Frozen, // the browser's heartbeat stayed away too long / the thumbnail helper is silent
    EndHelper, // the table is full
};

// The verdict of one processor-load sample.
enum class TLoadVerdict {
    None,
    Prompt, // the browser keeps a processor busy: ask the user
    OrphanCheck, // the browser uses processor time: see whether its user still has a window
    KillKindler, // the thumbnail helper keeps a processor busy
    EndHelper, // the sample table is full
};

// The load of an interval in percent of one processor: counter units of processor time over
// counter units of time, rounded to the nearest whole number, halves to the even one. An interval
// of no time at all gives 0.
int LoadOfInterval(double cpuBefore, double cpuNow, double timeBefore, double timeNow);

// The exit check's decision from its state and what the window walk found.
struct TExitDecision
{
    bool endProgram = false;
    int iExitGraceChecks = 0;
    quint32 dwHangCheckHoldTick = 0;
};
TExitDecision DecideExitCheck(int iExitGraceChecks, bool windowSeen, bool rescueDialogSeen, quint32 tickCount);

class TAssistWatch
{
public:
    std::array<TBrowserWatchEntry, kWatchTableSize> BrowserWatchTable {};
    std::array<TKindlerWatchEntry, kWatchTableSize> KindlerWatchTable {};
    std::array<TCPUSampleEntry, kWatchTableSize> BrowserCPUSamples {};
    std::array<TCPUSampleEntry, kWatchTableSize> KindlerCPUSamples {};
    std::array<THighLoadSlot, 5> BrowserHighLoadSlots {};
    std::array<THighLoadSlot, 2> KindlerHighLoadSlots {};

    qint64 iPendingDropPID = 0;
    int iOutsidePopupLevel = 13;
    bool bRescueInProgress = false;
    bool bBrowserModal = false;
    bool bKindlerCPUWatchOn = true;

    // Applies one command text (the copy-data text up to its closing zero).
    TAssistCommandEffect ParseAssistCommand(const QByteArray &text, quint32 tickCount);
    // kind 1: drops a browser process; kind 2: clears the thumbnail helper's load samples.
    void DropProcessFromTables(qint64 pid, int kind);

    // The hang rule for the browser process `pid` whose window of the user was found.
    TWatchVerdict JudgeBrowser(qint64 pid, quint32 tickCount, int hangPeriodMs);
    // The heartbeat rule for the thumbnail helper `pid` whose window of the user was found.
    TWatchVerdict JudgeKindler(qint64 pid, quint32 tickCount);

    // One processor-load sample of a browser process / thumbnail helper (raw counters).
    TLoadVerdict BrowserSample(qint64 pid, double cpuTime, double timestamp);
    TLoadVerdict KindlerSample(qint64 pid, double cpuTime, double timestamp);

    void ClearBrowserHighLoadSlot(qint64 pid);
    void ClearKindlerCPUSlots(qint64 pid, bool wholeTable);

    // " Ignore for a while" and " Ignore for the rest of this session": every browser must send a
    // new "d1" before it is judged again.
    void ResetBrowserHeartbeats(quint32 tickCount);
    void ClearKindlerWatchTable() { KindlerWatchTable.fill({}); }

private:
    // Steps 2 to 4 of a sample: the load of the interval, or -1 when this was the first sample
    // (-2: the table is full).
    static int TakeSample(std::array<TCPUSampleEntry, kWatchTableSize> &table, qint64 pid, double cpuTime,
                          double timestamp);
    // The process's high-load slot after a sample of load >= 84; Ls and A set; false when every
    // slot is taken by others.
    template<size_t N>
    static bool FeedHighLoadSlot(std::array<THighLoadSlot, N> &ring, qint64 pid, double cpuTime, double timestamp,
                                 int &Ls, int &A);
};
