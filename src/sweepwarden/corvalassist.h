#pragma once

#include "foundation/helperclock.h"
#include "platform/windirectory.h"
#include "sweepwarden/assistwatch.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtGlobal>

class TPrefStore;

// The name and folders CorvalSweepwarden works with, fixed when it starts (folders end in "/").
struct TAssistFolders
{
    QString sExeDir; // the user's program folder, where the program file lies
    QString sUserName; // the last folder name of sExeDir
    QString sInstallDir; // sExeDir without the user's folder: the install folder
    QString sUserKvdatDir; // user data folder + "kvdat/": holds uprf.ini
    QString sUserThbDir; // user data folder + "kvgrf/thb/": the page thumbnails it prunes
    QString sUserSiteIcoDir; // user data folder + "kvgrf/siteico/": the site icons it prunes

    // The folders of the program file `programFile` of the user's program folder, with the
    // application data folder `appData` (empty when it cannot be read).
    static TAssistFolders ForProgram(const QString &programFile, const QString &appData);
};

// The hidden main form of CorvalSweepwarden, the cleanup and rescue helper: one runs per user,
// started by the browser. A 25 ms schedule watches the user's browser processes (the heartbeats
// and modal marks they send to this window as copy-data commands, and their processor load),
// offers to close or restart a frozen browser, ends a thumbnail helper whose heartbeat stays
// away, prunes old thumbnails and site icons, and ends the program after 30 minutes or when the
// user has no browser window left.
// It is handed the user's name and folders, the store of the user's settings (uprf.ini), the
// clock its schedule reads, the processor counters of the running programs and the desktop it
// acts on (windows, ending and starting programs, ending itself).
// The form is no widget: the helper runs on Qt Core alone and lists the form in the window
// directory under its class and caption. Only its prompt needs widgets; a process of its own
// shows it (antifreezeprompt.h).
class TfrmCorvalAssist : public QObject
{
public:
    // The raw counters of one running process, as the load and age of a process are worked out
    // from them.
    struct TProcessCounters
    {
        qint64 IDProcess = 0;
        double PercentProcessorTime = 0; // processor time used so far
        double Timestamp_Sys100NS = 0; // when the counters were read
        double ElapsedTime = 0; // when the process started
        double Frequency_Object = 0; // units of ElapsedTime and Timestamp_Sys100NS per second
    };
    // The processes of one program and their counters.
    class TProcessList
    {
    public:
        virtual ~TProcessList() = default;
        // The processes of the program `programName` ("Corvalon", "CorvalKindlemaster") that
        // belong to this user; false when the counters cannot be read.
        virtual bool ReadProcessCounters(const QString &programName, QList<TProcessCounters> &processes) = 0;
    };
    // The desktop the helper acts on.
    class TDesktop
    {
    public:
        virtual ~TDesktop() = default;
        // The top-level windows of the user's programs, newest first.
        virtual QList<WindowDirectory::WindowInfo> Windows() = 0;
        // Ends the process `pid` when it still runs the program `programName` (no prompt).
        virtual bool KillProcess(qint64 pid, const QString &programName) = 0;
        // Starts a program file without arguments; false when it could not be started.
        virtual bool StartProgram(const QString &programFile) = 0;
        // Ends this program at once; nothing is saved.
        virtual void EndProgram() = 0;
    };

    TfrmCorvalAssist(const TAssistFolders &folders, TPrefStore &prefs, THelperClock &clock, TProcessList &processes,
                     TDesktop &desktop, QObject *parent = nullptr);
    ~TfrmCorvalAssist() override;

    const TAssistFolders Folders;

    // The start: false when the program ends at once (another helper of the user runs).
    bool FormCreate();
    // One tick of the 25 ms schedule; the timer calls it, tests call it directly.
    void timerThumbnailEggTimer();
    // Handles one copy-data message to the form (the command texts).
    qint64 WMCopyData(const CopyDataMessage &message);
    void EndThisHelperNow();
    // The caption the form is listed under ("frmCorvalAssist     (user)"), set by FormCreate.
    QString windowTitle() const { return m_windowTitle; }

    // The schedule's state, read by tests.
    TAssistWatch Watch;
    QTimer timerThumbnailEgg;
    int iHangCheckPeriod = 60000;
    int iHangCheckPeriodAfterIgnore = 180000;
    bool bAntifreezeOff = false;
    bool bIgnoreAWhileMode = false;
    bool bCauseIsCPU = false;
    bool bEnding = false;
    bool bInstanceCheckDone = false;
    bool bPruneThreadStarted = false;
    bool bFirstQuietPeriod = true;
    bool bKindlerWindowSeen = false; // the last heartbeat check met the user's thumbnail helper
    QDateTime dtQuietStart; // invalid: no quiet period
    int iExitGraceChecks = 0;
    quint32 dwHangCheckHoldTick = 0;
    qint64 iProblemPID = 0;
    qint64 iKindlerProblemPID = 0;
    QString sProblemUser;
    QString sProblemTitle;
    QString sEvilDomainsText;
    QStringList slistPopupURLs;
    QStringList slistPopupDomains;
    bool bURLPopupsPermaListInUse = false;
    bool bDomainPopupsPermaListInUse = false;

    // The caption of the Antifreeze prompt, naming the user of the problem process.
    static QString PromptCaption(const QString &userText);
    // The prompt's text lines: the cause's text cut at each carriage return, the problem page's
    // title when known, then the closing line.
    static QStringList PromptLines(const QString &text, const QString &problemTitle);
    // The user and page title of a browser window's caption ("Corvalon - title (user)"); false
    // when the caption names no user.
    static bool UserAndTitleFromCaption(const QString &caption, QString &user, QString &title);

private:
    int CurrentHangPeriod() const { return bIgnoreAWhileMode ? iHangCheckPeriodAfterIgnore : iHangCheckPeriod; }
    static qint64 WholeMsBetween(const QDateTime &a, const QDateTime &b);
    void OneTimeUserPrefCheckForInitialSettings();
    void LoadPermanentPopupURLListFile();
    void LoadPermanentPopupDomainListFile();
    void GoCheckForAndUpdateFlagsIfNeeded_AlsoCloseAppIfNoCorvalsInTheOcean();
    void RunHangCheck();
    void RunKindlerHeartbeatCheck();
    void GetCorvalCPUUsage();
    void GetCorvalKINDLERCPUUsage();
    void EnumerateAndFigureElapsedTimeForInMemoryCorvalonsThenKillExcessInstances();
    // The process is a browser of a user who has a visible window left, or a browser that keeps
    // itself hidden on purpose (pre-started, or finishing its downloads).
    bool BrowserProcessIsWanted(qint64 pid, const QList<WindowDirectory::WindowInfo> &windows) const;
    void GiveUserRestartChance();
    int MessageDlgCorvalCleanup(const QString &text, int glyphCode);
    bool UserHasOptedOutOfWarning4SessionOr4EverFunc();
    void ReadProblemUserAndTitle();
    void IgnoreSteps();
    void Resume(bool quiet);
    void GoKillCorval(bool restart);
    void GoKillTheCorvalKINDLER();
    void StartPruneThread();

    TPrefStore &Prefs;
    THelperClock &Clock;
    TProcessList &ProcessList;
    TDesktop &Desktop;

    QString m_windowTitle;
    quint32 dwStartTick = 0;
    QDateTime dtStartTime;
    QDateTime dtLastPopupSweep;
    QDateTime dtLastExitCheck;
    QDateTime dtLastBrowserCPUSample;
    QDateTime dtLastKindlerCPUSample;
    QDateTime dtLastHangCheck;
    QDateTime dtLastKindlerHeartbeatCheck;
    const int iLifetimeMs = 1800000;
    QTimer *timerDelayToNixPID = nullptr;
    QTimer *timerDelayToNixKindlerPID = nullptr;
};
