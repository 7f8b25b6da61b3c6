/*
 * Runs the per-user helper on one timer. After FormCreate has read the settings and lists, each
 * tick walks a fixed order of checks, while copy-data commands arriving between ticks update the
 * watch tables in Watch that those checks judge. A browser judged frozen or overloaded goes
 * through GiveUserRestartChance, which either leads back to the schedule through Resume or kills
 * the process and ends the helper; a thumbnail helper is killed without a question.
 * bRescueInProgress holds back further judging while a case is open, and bEnding makes later ticks
 * and messages do nothing.
 */
#include "corvalassist.h"

#include "foundation/prefstore.h"
#include "foundation/windowsearch.h"
#include "platform/atomicfile.h"
#include "platform/modalseam.h"
#include "platform/processes.h"
#include "sweepwarden/antifreezeprompt.h"
#include "sweepwarden/thumblowthread.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

// Used both to list processes and to name them in KillProcess; the browser's name is also the file
// name that GoKillCorval appends to sExeDir.
constexpr const char *kBrowserProgramName = "Corvalon";
constexpr const char *kKindlerProgramName = "CorvalKindlemaster";
constexpr const char *kClassRestoreSess = "TfrmRestoreSess";
// PromptCaption builds the caption from this text and GiveUserRestartChance searches window
// captions for it, so one constant keeps the two in step.
constexpr const char *kPromptCaptionStart = "Corvalon - Corval Antifreeze Helper     (Problem Instance: ";

// PromptLines cuts the text at each carriage return, so the double one gives an empty line before
// the last paragraph.
const char *const kCpuText =
    "Corvalon's CPU use has been 'maxed out' for a while.  (This is usually caused by pages heavy with "
    "'active content'.)  If this is causing problems for you, the Antifreeze Helper can 'unfreeze' Corval so you "
    "can restart and recover your browsing session.\r\rIMPORTANT:  If you need to finish an important "
    "transaction you should try to use one of the 'Ignore' options until you're done.";
const char *const kHangText =
    "It appears that Corvalon has been unresponsive for a while.  If this is causing problems for you, the "
    "Antifreeze Helper can 'unfreeze' Corval so you can restart and recover your browsing session.\r\rIMPORTANT:  "
    "If you need to finish an important transaction you should try to use one of the 'Ignore' options until "
    "you're done.";

bool IsClass(const WindowDirectory::WindowInfo &w, const char *className)
{
    return w.className == QLatin1String(className);
}

// A window of the user's own: its caption ends with exactly " (" + user + ")".
bool IsUsers(const WindowDirectory::WindowInfo &w, const QString &user)
{
    return CaptionHasUserSuffix(w.caption, user);
}

// The lines of a list file; none when it is missing, no regular file (a pipe is not waited for)
// or too long.
QStringList ReadListLines(const QString &path)
{
    const FileRead read = readOutsideFile(path, kMaxAssistListBytes);
    return read.ok() ? AssistListLines(read.bytes) : QStringList();
}

} // namespace

TAssistFolders TAssistFolders::ForProgram(const QString &programFile, const QString &appData)
{
    TAssistFolders f;
    const QFileInfo info(programFile);
    f.sExeDir = info.absolutePath() + QLatin1Char('/');
    f.sUserName = QDir(info.absolutePath()).dirName().trimmed();
    // The cut uses the folder name's untrimmed length, because sExeDir holds it untrimmed. For
    // "/opt/corv/anna/" it keeps 15 - 1 - 4 = 10 characters, which gives "/opt/corv/".
    f.sInstallDir = f.sExeDir.left(f.sExeDir.size() - 1 - QDir(info.absolutePath()).dirName().size()).trimmed();
    QString data;
    if (!appData.isEmpty())
        data = QDir(appData).absolutePath() + QStringLiteral("/Corvalon Web Browser/") + f.sUserName + QLatin1Char('/');
    f.sUserKvdatDir = data + QStringLiteral("kvdat/");
    f.sUserThbDir = data + QStringLiteral("kvgrf/thb/");
    f.sUserSiteIcoDir = data + QStringLiteral("kvgrf/siteico/");
    return f;
}

TfrmCorvalAssist::TfrmCorvalAssist(const TAssistFolders &folders, TPrefStore &prefs, THelperClock &clock,
                                   TProcessList &processes, TDesktop &desktop, QObject *parent)
    : QObject(parent)
    , Folders(folders)
    , Prefs(prefs)
    , Clock(clock)
    , ProcessList(processes)
    , Desktop(desktop)
{
    // Only the interval and the connection are set here; the timer first runs at the end of
    // FormCreate, once the state its ticks read is filled.
    timerThumbnailEgg.setInterval(25);
    connect(&timerThumbnailEgg, &QTimer::timeout, this, [this] { timerThumbnailEggTimer(); });
}

TfrmCorvalAssist::~TfrmCorvalAssist()
{
    bEnding = true;
    timerThumbnailEgg.stop();
}

// The distance has no sign, so a system clock set back does not stall the schedule: after a step
// back of one hour the distance is about 3,600,000 ms, the check counts as due and stores the new
// time.
qint64 TfrmCorvalAssist::WholeMsBetween(const QDateTime &a, const QDateTime &b)
{
    return qAbs(a.msecsTo(b));
}

// Brings the form to its starting state and starts the schedule. It returns false, with the timer
// not started, when another process already lists a helper window for the same user.
bool TfrmCorvalAssist::FormCreate()
{
    const quint32 startTick = Clock.GetTickCount();
    const QDateTime now = Clock.Now();
    bIgnoreAWhileMode = bCauseIsCPU = bAntifreezeOff = bEnding = bInstanceCheckDone = bPruneThreadStarted = false;
    Watch = TAssistWatch();
    bFirstQuietPeriod = true;
    // The hang check opens 2,000 ms before this tick, so this value alone would hold it for about
    // one second; the quiet period that starts below holds it much longer.
    dwHangCheckHoldTick = startTick + 3000;
    dtQuietStart = now;

    // One helper per user.
    try {
        // The helper's own process is skipped so that its own listed window does not count as a
        // second helper. If the window list cannot be read, the start goes on.
        for (const WindowDirectory::WindowInfo &w : Desktop.Windows())
            if (IsClass(w, kClassSweepwarden) && w.processId != Processes::currentProcessId() &&
                IsUsers(w, Folders.sUserName)) {
                EndThisHelperNow();
                return false;
            }
    } catch (const std::exception &) { }

    m_windowTitle = QStringLiteral("frmCorvalAssist     (") + Folders.sUserName + QLatin1Char(')');

    for (const QString &line : ReadListLines(Folders.sInstallDir + QStringLiteral("kvdat/thedoe.dat")))
        if (!line.isEmpty())
            sEvilDomainsText += line + QStringLiteral("\r\n");

    // A day away in either direction makes both steps due on the first tick, since WholeMsBetween
    // ignores the sign.
    dtLastPopupSweep = now.addDays(1);
    dtLastExitCheck = now.addDays(-1);
    dtStartTime = now;
    dtLastBrowserCPUSample = dtLastKindlerCPUSample = dtLastHangCheck = dtLastKindlerHeartbeatCheck = now;

    // A settings store that throws does not stop the start: values not yet read keep their
    // defaults.
    try {
        OneTimeUserPrefCheckForInitialSettings();
    } catch (const std::exception &) { }
    LoadPermanentPopupURLListFile();
    LoadPermanentPopupDomainListFile();

    // Taken after the files are read, so the 3 second waits and the lifetime count from the moment
    // the schedule starts.
    dwStartTick = Clock.GetTickCount();
    timerThumbnailEgg.start();
    return true;
}

// Reads the settings, replacing a missing or unusable value with a default. The periods must be
// positive because the schedule also divides them by 10 to space the load samples: 60000 gives a
// sample about every 6 seconds.
void TfrmCorvalAssist::OneTimeUserPrefCheckForInitialSettings()
{
    bool exists = false;
    int value = Prefs.Read(prf::ExtIEPopL, &exists);
    // The browser's own default level, so both programs agree while the key is missing.
    Watch.iOutsidePopupLevel = exists && value >= 11 && value <= 15 ? value : 13;
    value = Prefs.Read(prf::InitCAgRspCk, &exists);
    iHangCheckPeriod = exists && value > 0 ? value : 60000;
    value = Prefs.Read(prf::AWhlCAgRspCk, &exists);
    iHangCheckPeriodAfterIgnore = exists && value > 0 ? value : 180000;
    bAntifreezeOff = Prefs.Read(wonce::DntShwAFrz4Evr) || Prefs.Read(wonce::DntShwAFrzSess);
}

void TfrmCorvalAssist::LoadPermanentPopupURLListFile()
{
    // A missing, unreadable or overlong file gives an empty list, so a reload after the file has
    // gone also clears the old entries and the flag below.
    slistPopupURLs = ReadListLines(Folders.sUserKvdatDir + QStringLiteral("PrmPpUrl.dt"));
    bURLPopupsPermaListInUse = !slistPopupURLs.isEmpty();
}

void TfrmCorvalAssist::LoadPermanentPopupDomainListFile()
{
    slistPopupDomains = ReadListLines(Folders.sUserKvdatDir + QStringLiteral("PrmPpDom.dt"));
    bDomainPopupsPermaListInUse = !slistPopupDomains.isEmpty();
}

// Passes the command to the watch tables and carries out the effect they ask for. The answer is 0
// on every path, so a sender cannot tell from it whether the command was applied.
qint64 TfrmCorvalAssist::WMCopyData(const CopyDataMessage &message)
{
    // Only the low byte of the code has to be zero: 0x100 is accepted, 0x101 is ignored.
    if ((message.dataCode & 0xff) != 0 || bEnding)
        return 0;
    TAssistCommandEffect effect = TAssistCommandEffect::None;
    try {
        effect = Watch.ParseAssistCommand(message.data, Clock.GetTickCount());
    } catch (const std::exception &) {
        EndThisHelperNow();
        return 0;
    }
    switch (effect) {
    case TAssistCommandEffect::None:
        break;
    case TAssistCommandEffect::ReloadUrlList:
        LoadPermanentPopupURLListFile();
        break;
    case TAssistCommandEffect::ReloadDomainList:
        LoadPermanentPopupDomainListFile();
        break;
    case TAssistCommandEffect::StartBrowserDropDelay:
        // The timer is made on first use and kept. Starting it again while it runs begins the
        // 2,000 ms anew, so commands in quick succession lead to one drop, for the process ID
        // stored when it fires.
        if (!timerDelayToNixPID) {
            timerDelayToNixPID = new QTimer(this);
            timerDelayToNixPID->setSingleShot(true);
            connect(timerDelayToNixPID, &QTimer::timeout, this,
                    [this] { Watch.DropProcessFromTables(Watch.iPendingDropPID, 1); });
        }
        timerDelayToNixPID->start(2000);
        break;
    case TAssistCommandEffect::StartKindlerDropDelay:
        if (!timerDelayToNixKindlerPID) {
            timerDelayToNixKindlerPID = new QTimer(this);
            timerDelayToNixKindlerPID->setSingleShot(true);
            connect(timerDelayToNixKindlerPID, &QTimer::timeout, this,
                    [this] { Watch.DropProcessFromTables(Watch.iPendingDropPID, 2); });
        }
        timerDelayToNixKindlerPID->start(1000);
        break;
    case TAssistCommandEffect::EndHelper:
        EndThisHelperNow();
        break;
    }
    return 0;
}

// The one way out, used by the failure paths as well as the planned ends.
void TfrmCorvalAssist::EndThisHelperNow()
{
    // Set before EndProgram, so that if that call returns, the window loops, Resume and later
    // ticks see the flag and do not start the schedule again. Callers also return right after this
    // method.
    bEnding = true;
    timerThumbnailEgg.stop();
    Processes::trimWorkingSet();
    Desktop.EndProgram();
}

// One pass through the schedule. The order matters: steps 8, 9 and 11 return after their work, so
// one tick takes at most one of the heartbeat, load and hang checks. Steps 8 and 9 also run in a
// quiet period, whereas step 10 holds back the two browser checks.
void TfrmCorvalAssist::timerThumbnailEggTimer()
{
    if (bEnding)
        return;
    // Tick differences are taken as unsigned 32-bit values, so they survive the counter's wrap: a
    // start at 4294967000 and a tick of 1000 give 1296 ms.
    const quint32 tick = Clock.GetTickCount();
    const QDateTime now = Clock.Now();

    // 1. Surplus browser instances, once, 3 s after the start.
    if (!bInstanceCheckDone && quint32(tick - dwStartTick) > 3000) {
        // Marked as done before the attempt, so a failure is not retried on the next tick.
        bInstanceCheckDone = true;
        timerThumbnailEgg.stop();
        try {
            EnumerateAndFigureElapsedTimeForInMemoryCorvalonsThenKillExcessInstances();
        } catch (const std::exception &) { }
        if (!bEnding)
            timerThumbnailEgg.start();
        return;
    }
    // 2. Lifetime.
    if (quint32(tick - dwStartTick) > quint32(iLifetimeMs)) {
        timerThumbnailEgg.stop();
        EndThisHelperNow();
        return;
    }
    // 3. Outside popup sweep. The platform's own browser frames and dialogs that it closes do not
    // exist on this desktop, so the sweep keeps its schedule and finds nothing to close.
    if (WholeMsBetween(now, dtLastPopupSweep) > 48)
        dtLastPopupSweep = now;
    // 4. Exit check.
    if (WholeMsBetween(now, dtLastExitCheck) >= 1200) {
        dtLastExitCheck = now;
        if (now < dtLastPopupSweep)
            dtLastPopupSweep = now;
        // The time of the check is stored even during the first 3 seconds, but the check itself
        // waits, and so does its decision to end the helper.
        if (quint32(tick - dwStartTick) > 3000) {
            GoCheckForAndUpdateFlagsIfNeeded_AlsoCloseAppIfNoCorvalsInTheOcean();
            if (bEnding)
                return;
        }
    }
    // 5. Pruning, once, 25 minutes after the start.
    if (!bPruneThreadStarted && WholeMsBetween(now, dtStartTime) / 60000 >= 25) {
        // Whole minutes are compared: 1,499,999 ms still gives 24, and 1,500,000 ms gives 25. The
        // flag is set first so that the thread is started at most once.
        bPruneThreadStarted = true;
        try {
            StartPruneThread();
        } catch (const std::exception &) {
            EndThisHelperNow();
            return;
        }
    }
    // 6. End of the quiet period.
    if (bFirstQuietPeriod && dtQuietStart.isValid() && WholeMsBetween(now, dtQuietStart) > 47000) {
        // The first quiet period lasts 47 seconds. Later ones begin in Resume and last for the
        // hang period then in force, by default 180 seconds after an ignored prompt. An invalid
        // dtQuietStart means that none is running.
        bFirstQuietPeriod = false;
        dtQuietStart = QDateTime();
    } else if (!bFirstQuietPeriod && dtQuietStart.isValid() &&
               WholeMsBetween(now, dtQuietStart) > CurrentHangPeriod()) {
        dtQuietStart = QDateTime();
    }
    // 7.
    if (Watch.bRescueInProgress)
        return;
    // 8. The thumbnail helper's heartbeat.
    if (WholeMsBetween(now, dtLastKindlerHeartbeatCheck) > 500) {
        dtLastKindlerHeartbeatCheck = now;
        RunKindlerHeartbeatCheck();
        return;
    }
    // 9. The thumbnail helper's load.
    if (Watch.bKindlerCPUWatchOn && WholeMsBetween(now, dtLastKindlerCPUSample) > 900) {
        // The time is stored even when no thumbnail helper was seen, so the next try waits its
        // full interval and the ticks between go on to the later steps.
        dtLastKindlerCPUSample = now;
        // Without a thumbnail helper of the user on the desktop there is nothing to measure.
        if (bKindlerWindowSeen)
            GetCorvalKINDLERCPUUsage();
        return;
    }
    // 10.
    if (dtQuietStart.isValid())
        return;
    // 11. The browsers' load.
    if (WholeMsBetween(now, dtLastBrowserCPUSample) > CurrentHangPeriod() / 10) {
        dtLastBrowserCPUSample = now;
        GetCorvalCPUUsage();
        return;
    }
    // 12. The hang check.
    if (dwHangCheckHoldTick != 0 && quint32(tick + 2000) >= dwHangCheckHoldTick && !bAntifreezeOff &&
        WholeMsBetween(now, dtLastHangCheck) > 3000) {
        // Reached only with a hold tick other than 0, so the exit check can switch the hang check
        // off by storing 0.
        dtLastHangCheck = now;
        RunHangCheck();
    }
}

// Looks for visible browser, popup or session restore windows of this user and lets
// DecideExitCheck say whether to go on. The timer is stopped for the walk and started again only
// if the helper stays.
void TfrmCorvalAssist::GoCheckForAndUpdateFlagsIfNeeded_AlsoCloseAppIfNoCorvalsInTheOcean()
{
    timerThumbnailEgg.stop();
    bool windowSeen = false;
    bool rescueSeen = false;
    try {
        for (const WindowDirectory::WindowInfo &w : Desktop.Windows()) {
            if (!w.visible || !IsUsers(w, Folders.sUserName))
                continue;
            if (IsClass(w, kClassBrowser) || IsClass(w, kClassBrowsePop) || IsClass(w, kClassRestoreSess)) {
                windowSeen = true;
                if (IsClass(w, kClassRestoreSess))
                    rescueSeen = true;
            }
        }
    } catch (const std::exception &) {
        // A failed walk counts as no window seen; both flags are reset because the loop may have
        // set them before it failed.
        windowSeen = rescueSeen = false;
    }
    const TExitDecision d = DecideExitCheck(iExitGraceChecks, windowSeen, rescueSeen, Clock.GetTickCount());
    if (d.endProgram) {
        EndThisHelperNow();
        return;
    }
    // The decision carries its state forward: the grace count goes into the next check, and the
    // hold tick controls step 12 of the schedule.
    iExitGraceChecks = d.iExitGraceChecks;
    dwHangCheckHoldTick = d.dwHangCheckHoldTick;
    if (!bEnding)
        timerThumbnailEgg.start();
}

// Judges the process behind each browser window of this user and stops at the first frozen one. If
// the windows cannot be read, nothing is judged this time.
void TfrmCorvalAssist::RunHangCheck()
{
    QList<WindowDirectory::WindowInfo> windows;
    try {
        windows = Desktop.Windows();
    } catch (const std::exception &) {
        return;
    }
    for (const WindowDirectory::WindowInfo &w : windows) {
        if (Watch.bRescueInProgress || bEnding)
            return;
        if (!IsClass(w, kClassBrowser) || !IsUsers(w, Folders.sUserName) || w.processId == 0)
            continue;
        switch (Watch.JudgeBrowser(w.processId, Clock.GetTickCount(), CurrentHangPeriod())) {
        case TWatchVerdict::Skip:
            break;
        case TWatchVerdict::EndHelper:
            EndThisHelperNow();
            return;
        case TWatchVerdict::Frozen:
            // The flag, the process ID and the cause must be set before the prompt is raised: the
            // prompt reads the ID to find the user and title, and the cause selects its text. The
            // stopped timer is started again by Resume.
            Watch.bRescueInProgress = true;
            iProblemPID = w.processId;
            timerThumbnailEgg.stop();
            bCauseIsCPU = false;
            GiveUserRestartChance();
            return;
        }
    }
}

void TfrmCorvalAssist::RunKindlerHeartbeatCheck()
{
    QList<WindowDirectory::WindowInfo> windows;
    try {
        windows = Desktop.Windows();
    } catch (const std::exception &) {
        return;
    }
    // Cleared only after the windows were read, so a failed read keeps the last answer. Step 9 of
    // the schedule relies on it to skip measuring when there is no thumbnail helper.
    bKindlerWindowSeen = false;
    for (const WindowDirectory::WindowInfo &w : windows) {
        if (Watch.bRescueInProgress || bEnding)
            return;
        if (!IsClass(w, kClassKindlemaster) || !IsUsers(w, Folders.sUserName) || w.processId == 0)
            continue;
        bKindlerWindowSeen = true;
        switch (Watch.JudgeKindler(w.processId, Clock.GetTickCount())) {
        case TWatchVerdict::Skip:
            break;
        case TWatchVerdict::EndHelper:
            EndThisHelperNow();
            return;
        case TWatchVerdict::Frozen:
            // No prompt here: the kill clears both flags again and the schedule goes on with empty
            // tables.
            Watch.bRescueInProgress = true;
            iKindlerProblemPID = w.processId;
            Watch.bKindlerCPUWatchOn = false;
            GoKillTheCorvalKINDLER();
            return;
        }
    }
}

// Feeds one sample per browser process to the watch tables and acts on the verdict. Counters that
// cannot be read end the helper.
void TfrmCorvalAssist::GetCorvalCPUUsage()
{
    QList<TProcessCounters> processes;
    const bool read = ProcessList.ReadProcessCounters(QLatin1String(kBrowserProgramName), processes);
    // Stored again after the read, so the next interval does not include the time the read itself
    // took.
    dtLastBrowserCPUSample = Clock.Now();
    if (!read) {
        EndThisHelperNow();
        return;
    }
    for (const TProcessCounters &p : processes) {
        switch (Watch.BrowserSample(p.IDProcess, p.PercentProcessorTime, p.Timestamp_Sys100NS)) {
        case TLoadVerdict::EndHelper:
            EndThisHelperNow();
            return;
        case TLoadVerdict::Prompt:
            // A stopped timer means the schedule is already held, so no prompt is raised then.
            if (timerThumbnailEgg.isActive()) {
                iProblemPID = p.IDProcess;
                timerThumbnailEgg.stop();
                bCauseIsCPU = true;
                Watch.bRescueInProgress = true;
                GiveUserRestartChance();
                return;
            }
            break;
        case TLoadVerdict::OrphanCheck: {
            // A browser that works on although its user has no window left, and that is not
            // kept hidden on purpose, is removed.
            const QList<WindowDirectory::WindowInfo> windows = Desktop.Windows();
            bool hasBrowserWindow = false;
            for (const WindowDirectory::WindowInfo &w : windows)
                if (w.processId == p.IDProcess && IsClass(w, kClassBrowser))
                    hasBrowserWindow = true;
            // A process without any listed browser window is left alone here, since nothing tells
            // whose it is.
            if (hasBrowserWindow && !BrowserProcessIsWanted(p.IDProcess, windows)) {
                Desktop.KillProcess(p.IDProcess, QLatin1String(kBrowserProgramName));
                EndThisHelperNow();
                return;
            }
            break;
        }
        default:
            break;
        }
    }
}

// Works like the browser's load check, but an overloaded thumbnail helper is killed at once. The
// first one found ends the loop, because the kill empties the sample tables.
void TfrmCorvalAssist::GetCorvalKINDLERCPUUsage()
{
    QList<TProcessCounters> processes;
    const bool read = ProcessList.ReadProcessCounters(QLatin1String(kKindlerProgramName), processes);
    dtLastKindlerCPUSample = Clock.Now();
    if (!read) {
        EndThisHelperNow();
        return;
    }
    for (const TProcessCounters &p : processes) {
        switch (Watch.KindlerSample(p.IDProcess, p.PercentProcessorTime, p.Timestamp_Sys100NS)) {
        case TLoadVerdict::EndHelper:
            EndThisHelperNow();
            return;
        case TLoadVerdict::KillKindler:
            iKindlerProblemPID = p.IDProcess;
            Watch.bRescueInProgress = true;
            Watch.bKindlerCPUWatchOn = false;
            GoKillTheCorvalKINDLER();
            return;
        default:
            break;
        }
    }
}

// Works in two passes: the first finds the owner from the process's own captions, the second looks
// for a visible window of that owner. That window may belong to another process, so a windowless
// browser stays while its user still has one open. The owner need not be this helper's user.
bool TfrmCorvalAssist::BrowserProcessIsWanted(qint64 pid, const QList<WindowDirectory::WindowInfo> &windows) const
{
    QString user;
    bool named = false;
    for (const WindowDirectory::WindowInfo &w : windows) {
        if (w.processId != pid)
            continue;
        // A pre-started instance waits hidden for the next start; a window waiting for its
        // downloads hides until they are done. Neither is left over.
        if (CaptionHasPrestartedMark(w.caption) || CaptionHasWaitingMark(w.caption))
            return true;
        QString title;
        if (IsClass(w, kClassBrowser) && UserAndTitleFromCaption(w.caption, user, title))
            named = true;
    }
    if (!named)
        return true; // whose it is cannot be told: left alone
    for (const WindowDirectory::WindowInfo &w : windows) {
        if (!w.visible)
            continue;
        if ((IsClass(w, kClassBrowser) || IsClass(w, kClassBrowsePop) || IsClass(w, kClassRestoreSess) ||
             IsClass(w, kClassDownloadForm)) &&
            IsUsers(w, user))
            return true;
    }
    return false;
}

// Ends at most one leftover browser per run of the helper, the oldest, and only when at least
// three instances are counted and at least two of them are not wanted.
void TfrmCorvalAssist::EnumerateAndFigureElapsedTimeForInMemoryCorvalonsThenKillExcessInstances()
{
    QList<TProcessCounters> processes;
    if (!ProcessList.ReadProcessCounters(QLatin1String(kBrowserProgramName), processes))
        return;
    struct Instance
    {
        qint64 pid;
        qint64 ageSeconds;
        bool hasWindow;
    };
    QList<Instance> instances;
    for (const TProcessCounters &p : processes) {
        // A frequency of 0 would make the division below meaningless, and process ID 0 serves as
        // "none found" further down.
        if (p.Frequency_Object == 0 || p.IDProcess == 0)
            continue;
        if (instances.size() >= 10)
            break;
        // The age is the reading time minus the start time, in seconds: (5,000,000,000 -
        // 2,000,000,000) / 10,000,000 gives 300. The window flag is a placeholder until the
        // windows are read.
        instances.append(
            { p.IDProcess, qint64(std::nearbyint((p.Timestamp_Sys100NS - p.ElapsedTime) / p.Frequency_Object)), true });
    }
    if (instances.size() < 3)
        return;
    const QList<WindowDirectory::WindowInfo> windows = Desktop.Windows();
    int windowless = 0;
    for (Instance &i : instances) {
        i.hasWindow = BrowserProcessIsWanted(i.pid, windows);
        if (!i.hasWindow)
            ++windowless;
    }
    if (windowless < 2)
        return;
    qint64 oldestPid = 0;
    qint64 oldestAge = 0;
    // The strict comparison starts at 0, so an instance whose age rounds to 0 seconds is not
    // picked, and of two equal ages the first listed wins.
    for (const Instance &i : instances)
        if (!i.hasWindow && i.ageSeconds > oldestAge) {
            oldestAge = i.ageSeconds;
            oldestPid = i.pid;
        }
    if (oldestPid != 0)
        Desktop.KillProcess(oldestPid, QLatin1String(kBrowserProgramName));
}

// The user is read from the last opening parenthesis, but the title ends at the first one:
// "Corvalon - News (today) (anna)" gives the user "anna" and the title "News". On false, both
// outputs are left as they were.
bool TfrmCorvalAssist::UserAndTitleFromCaption(const QString &caption, QString &user, QString &title)
{
    const QString s = caption.trimmed();
    if (!s.contains(QLatin1Char('(')) || !s.endsWith(QLatin1Char(')')))
        return false;
    const qsizetype open = s.lastIndexOf(QLatin1Char('('));
    const QString name = s.mid(open + 1, s.size() - open - 2).trimmed();
    if (name.isEmpty())
        return false;
    user = name;
    QString rest = s;
    if (rest.startsWith(QLatin1String("Corvalon - ")))
        rest = rest.mid(11);
    const qsizetype paren = rest.indexOf(QLatin1Char('('));
    title = (paren >= 0 ? rest.left(paren) : rest).trimmed();
    // A longer title is cut to 100 characters plus three dots, which keeps the prompt's title line
    // short.
    if (title.size() > 100)
        title = title.left(100) + QStringLiteral("...");
    return true;
}

// Goes through all browser windows of the problem process, so the last one listed decides; if its
// caption names no user, both texts end up empty. The prompt and GoKillCorval read the result.
void TfrmCorvalAssist::ReadProblemUserAndTitle()
{
    sProblemUser.clear();
    sProblemTitle.clear();
    if (iProblemPID == 0)
        return;
    for (const WindowDirectory::WindowInfo &w : Desktop.Windows()) {
        if (w.processId != iProblemPID || !IsClass(w, kClassBrowser))
            continue;
        QString user, title;
        if (UserAndTitleFromCaption(w.caption, user, title)) {
            sProblemUser = user;
            sProblemTitle = title;
        } else {
            sProblemUser.clear();
            sProblemTitle.clear();
        }
    }
}

bool TfrmCorvalAssist::UserHasOptedOutOfWarning4SessionOr4EverFunc()
{
    try {
        return Prefs.Read(wonce::DntShwAFrz4Evr) || Prefs.Read(wonce::DntShwAFrzSess);
    } catch (const std::exception &) {
        // Settings that cannot be read count as no opt-out, so the prompt still appears.
        return false;
    }
}

QString TfrmCorvalAssist::PromptCaption(const QString &userText)
{
    return QLatin1String(kPromptCaptionStart) + userText + QLatin1Char(')');
}

// For the hang text the cut gives 3 lines, the middle one empty. A known title adds 2 and the
// closing part 2 more, 7 in all, or 5 without a title. At most 51 pieces of the text are kept, and
// one blank piece at the end is dropped.
QStringList TfrmCorvalAssist::PromptLines(const QString &text, const QString &problemTitle)
{
    QStringList pieces = text.split(QLatin1Char('\r'));
    while (pieces.size() > 51)
        pieces.removeLast();
    if (!pieces.isEmpty() && pieces.last().trimmed().isEmpty())
        pieces.removeLast();
    if (!problemTitle.isEmpty()) {
        pieces << QString();
        pieces << QStringLiteral("Window Title of Problem Instance:  \"") + problemTitle + QLatin1Char('"');
    }
    pieces << QString() << QStringLiteral("Please select from the following options...");
    return pieces;
}

// Shows the prompt and returns the choice: 6 restarts, 555 only closes, 7 ignores for the session,
// and 1 or 2 ignore for a while.
int TfrmCorvalAssist::MessageDlgCorvalCleanup(const QString &text, int glyphCode)
{
    ReadProblemUserAndTitle();
    const QString userText = sProblemUser.isEmpty() ? QStringLiteral("can't get user") : sProblemUser;
    // A restart would start this user's own browser, so it is not offered when the problem process
    // belongs to someone else. An unknown user counts as this one.
    const bool restartOffered = sProblemUser.isEmpty() || sProblemUser == Folders.sUserName;
    TAntifreezePrompt prompt;
    prompt.caption = PromptCaption(userText);
    prompt.lines = PromptLines(text, sProblemTitle);
    prompt.glyphCode = glyphCode;
    prompt.restartOffered = restartOffered;
    ModalAnswer cancelled;
    cancelled.result = TAntifreezePrompt::ResultIgnoreAWhile;
    const ModalAnswer answer = ModalSeam::run(
        AntifreezePromptRequest(prompt), [&prompt] { return ShowAntifreezePrompt(prompt); }, cancelled);
    int result = answer.result;
    // An unknown answer, or a restart that was not offered, becomes 2, the harmless "ignore for a
    // while" path.
    if (result != 1 && result != 2 && result != 7 && result != 555 && !(result == 6 && restartOffered))
        result = 2;
    // The check mark is separate from the choice: it stores the permanent opt-out even when the
    // user also picks a restart.
    if (answer.checked) {
        bAntifreezeOff = true;
        Prefs.Write(wonce::DntShwAFrz4Evr, true);
    }
    if (result == 7) {
        bAntifreezeOff = true;
        Prefs.Write(wonce::DntShwAFrzSess, true);
    }
    return result;
}

// Decides what happens to a browser that was judged frozen or overloaded. Callers have stopped the
// timer and set bRescueInProgress, so each way out must go through Resume or end the helper;
// otherwise the schedule would stay stopped.
void TfrmCorvalAssist::GiveUserRestartChance()
{
    try {
        if (bAntifreezeOff || UserHasOptedOutOfWarning4SessionOr4EverFunc()) {
            bAntifreezeOff = true;
            Resume(false);
            return;
        }
        // High load while the browser has a modal dialog up is treated as if the user had chosen
        // to ignore it for a while, without a prompt.
        if (bCauseIsCPU && Watch.bBrowserModal) {
            bIgnoreAWhileMode = true;
            IgnoreSteps();
            return;
        }
        // Raised so that the helper gets its turn beside a browser that keeps the processor busy;
        // Resume sets it back to normal.
        Processes::setCurrentThreadPriority(Processes::ThreadPriority::Highest);
        // If a prompt is already on the desktop, for whichever user it names, a second one is not
        // added. Resume gets false, so no quiet period starts.
        for (const WindowDirectory::WindowInfo &w : Desktop.Windows())
            if (IsClass(w, kClassMessageDlgCleanup) &&
                w.caption.trimmed().contains(QLatin1String(kPromptCaptionStart))) {
                Resume(false);
                return;
            }
        const int result = MessageDlgCorvalCleanup(QLatin1String(bCauseIsCPU ? kCpuText : kHangText), 103);
        if (result == 6) {
            dtQuietStart = QDateTime();
            GoKillCorval(true);
        } else if (result == 555) {
            dtQuietStart = QDateTime();
            GoKillCorval(false);
        } else {
            if (result == 7)
                bAntifreezeOff = true;
            else
                bIgnoreAWhileMode = true;
            IgnoreSteps();
        }
    } catch (const std::exception &) {
        EndThisHelperNow();
    }
}

// The order matters: the high-load slot is cleared only for a processor-load cause, so that cause
// must be tested before it is reset.
void TfrmCorvalAssist::IgnoreSteps()
{
    if (bCauseIsCPU && iProblemPID != 0)
        Watch.ClearBrowserHighLoadSlot(iProblemPID);
    bCauseIsCPU = false;
    Watch.ResetBrowserHeartbeats(Clock.GetTickCount());
    Resume(true);
}

// Reopens the schedule after a case. With quiet set, the two browser checks rest for the current
// hang period; the thumbnail helper is still watched.
void TfrmCorvalAssist::Resume(bool quiet)
{
    Watch.bRescueInProgress = false;
    Processes::setCurrentThreadPriority(Processes::ThreadPriority::Normal);
    if (quiet)
        dtQuietStart = Clock.Now();
    if (!bEnding)
        timerThumbnailEgg.start();
}

void TfrmCorvalAssist::GoKillCorval(bool restart)
{
    // Only the frozen process itself is ended: another browser process of the user, with work of
    // its own, stays. Its thumbnail helper goes with it; the new browser starts one when needed.
    if (iProblemPID != 0)
        Desktop.KillProcess(iProblemPID, QLatin1String(kBrowserProgramName));
    for (const WindowDirectory::WindowInfo &w : Desktop.Windows())
        if (IsClass(w, kClassKindlemaster) && IsUsers(w, Folders.sUserName))
            Desktop.KillProcess(w.processId, QLatin1String(kKindlerProgramName));
    // The same condition under which the prompt offers the restart, repeated here because this
    // method starts the program from this user's folder.
    if (restart && (sProblemUser.isEmpty() || sProblemUser == Folders.sUserName))
        Desktop.StartProgram(Folders.sExeDir + QLatin1String(kBrowserProgramName));
    EndThisHelperNow();
}

// Shared end of the heartbeat and the load case. The samples and heartbeats of the old process are
// dropped before the watch is switched on again, so a new thumbnail helper is not judged by them.
void TfrmCorvalAssist::GoKillTheCorvalKINDLER()
{
    Desktop.KillProcess(iKindlerProblemPID, QLatin1String(kKindlerProgramName));
    Watch.ClearKindlerCPUSlots(0, true);
    Watch.ClearKindlerWatchTable();
    Watch.bRescueInProgress = false;
    Watch.bKindlerCPUWatchOn = true;
    if (!bEnding)
        timerThumbnailEgg.start();
}

void TfrmCorvalAssist::StartPruneThread()
{
    auto *thread = new TThumbLowThread(Folders.sUserThbDir, Folders.sUserSiteIcoDir);
    // Set before start(), so the thread cannot begin with another age limit.
    thread->iMaxAgeDays = 7;
    thread->start(QThread::LowestPriority);
}
