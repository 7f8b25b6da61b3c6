#pragma once

#include "platform/system.h"

#include <QString>
#include <QStringList>

#include <functional>

// The decisions of a browser process's start, as plain functions of what the start found: the
// role of the process, the launch argument, the user choice of a launcher and the texts of its
// chooser, the interface font, and the start-up choices made before the main window shows.
// The hidden first form (corvalonmain.h) gathers the facts and carries the decisions out.

// --- The launch argument.

// The first command-line argument as the start keeps it: trimmed; when it holds
// "CORVALHTML\" (any case) it is cut before that (not trimmed again), and a kept text that
// begins with a double quote but does not end with one gets a closing one.
QString CleanLaunchArgument(const QString &firstArgument);

// The user an updater hand-off names. A hand-off is only the whole first argument
// "UPGUSR:" + one of `users` (exact): the marker anywhere else, or with a name that is not a
// user, is an ordinary argument. Empty when the argument is no hand-off.
QString UpdaterHandOffUser(const QString &firstArgument, const QStringList &users);

// The platform version gate: the NT line from 5.1 with a service pack of 2 or more; anything
// newer sets `vistaOrLater`.
bool IsSupportedWindowsVersion(const PlatformSystem::PlatformVersion &version, bool *vistaOrLater);

// --- The role of the process.

enum class StartRole {
    EndUnsupported, // warn that the platform is too old, then end
    EndSilently, // a launcher is choosing, or another instance is still starting
    UpdaterHandOff, // start the updater with the argument, then end
    Launcher, // pick a user and hand the argument over, then end
    UserBrowser, // a user's browser (possibly pre-started)
};

struct StartRoleFacts
{
    bool supportedPlatform = true;
    bool launcherWindowExists = false; // another hidden form with the caption "Corvalon Main"
    QString firstArgument; // untrimmed
    QStringList handOffUsers; // the users an updater hand-off may name
    bool userSetupBesideProgram = false; // "CorvalUsers" lies in the program's folder
};

StartRole DecideStartRole(const StartRoleFacts &facts);

// What a user's browser does about a pre-started instance of its user.
enum class InstanceStart {
    Ordinary, // go on as a browser
    Prestarted, // go on as a hidden pre-started instance ("[sfl]")
    WakeWaitingInstance, // send the waiting instance "[sfl]" and end
    HandToWaitingInstance, // send the waiting instance "[sfl][" + argument + "]<]" and end
};

// `waitingInstanceExists`: another process of the user waits pre-started. An argument is handed
// to the waiting instance, so it is not lost; an argument that asks for a trust level (it ends
// in a trust marker) is opened by this process instead, whose command-line reader weighs the
// level (the woken instance opens its page at the default level and would drop the marker).
// So is the argument that reopens another window's session: that window is a process of its own.
InstanceStart DecideInstanceStart(const QString &firstArgument, const QString &launchArg, bool waitingInstanceExists);

// The argument ends in one of the trust markers ":::<<<T>>>:::", ":::<<<C>>>:::", ":::<<<J>>>:::".
bool EndsWithTrustMarker(const QString &argument);

// --- The launcher.

enum class LauncherChoice {
    NoUsers, // tell the person to run the user set-up program
    Chooser, // several users and an argument: ask which user
    OnlyUser, // exactly one user
    StartUserSetup, // several users and no argument: start the user set-up program
};
LauncherChoice DecideLauncherChoice(int userCount, const QString &launchArg);

// The row the chooser selects first: the user of a running browser window when that is a
// listed user (exact), otherwise the most recent user's index.
int ChooserPreselection(const QStringList &users, const QString &runningBrowserUser, int mostRecentIndex);

// The chooser's labels for a launch argument.
struct ChooserTexts
{
    QString explain; // lblExplainText
    QString filename; // lblFilename
    QString hint; // lblFilename's hint: the whole decoded argument
};
ChooserTexts ChooserLabelTexts(const QString &launchArg);

// The texts of the hand-over. Trust markers are taken out of the target: a running window or a
// woken instance opens what it is handed at its own default level and would keep the marker
// as part of the address.
QString RunningBrowserLaunchText(const QString &launchArg); // "CVNPStr: D:[" + target + "]<]"
QString WaitingInstanceLaunchText(const QString &launchArg); // "[sfl][" + target + "]<]", or "[sfl]"
// The arguments a user's copy is started with: the launch argument as one argument, none when
// it is empty.
QStringList UserCopyArguments(const QString &launchArg);

// --- The interface font.

struct InterfaceFontFacts
{
    bool tahomaInstalled = false;
    bool otherMainFormExists = false; // another browser process's hidden form
    bool msSansSerifInstalled = false;
    // Adds the user's font files to the font table; answers how many fonts were added.
    std::function<int()> addFontFiles;
};
// Tahoma when it is installed; otherwise, unless another browser process runs, the user's own
// Tahoma files are added (`fontsAdded`) and the name stays "MS Sans Serif"; with none added,
// "MS Sans Serif" when installed, else "Arial"; with another browser running, "MS Sans Serif".
QString ChooseInterfaceFontName(const InterfaceFontFacts &facts, bool *fontsAdded);

// --- The start-up choices made before the main window shows.

struct StartupChoiceFacts
{
    QString text; // the wake-up text of a pre-started instance; empty at an ordinary show
    bool noCommandLineParameters = true;
    QString firstArgument; // trimmed
    bool newerVersionOnline = false; // preference nVrAv4DlgTu
    bool relaunchSameTabs = false; // preference URRlncOCl
    bool primary = true;
    bool lastSessionAbnormal = false;
    QString launchMode = QStringLiteral("ShwLnch");
};

struct StartupChoiceHooks
{
    std::function<void()> clearNewerVersionOnline; // in memory and in the settings file
    std::function<bool()> askShowUpdatePage; // the update notice; TRUE for Yes
    std::function<void()> clearRelaunchSameTabs; // in memory
    std::function<int()> countSessionTabs; // tabs of the autosaved sessions
    // pages of the sessions that further browser windows of the user left behind
    std::function<int()> countAbandonedWindowPages;
    // the rescue dialog's result (1 OK, 4 launcher, ...); `ownLayers`: it offers this window's
    // layers too
    std::function<int(bool ownLayers)> showSessionRescue;
    std::function<void()> ensureCleanupHelper; // make sure CorvalSweepwarden runs
};

struct StartupChoices
{
    bool showSessionLauncher = false;
    bool recoverSessions = false;
    bool launchQuickGroups = false;
    bool showUpdateCheckPage = false;
    bool rescueOffered = false;
    // The sessions further windows left behind: reopened, or (the rescue declined) discarded.
    bool recoverWindows = false;
    bool discardWindows = false;
};

inline constexpr int kRescueResultNotShown = 0; // no dialog: nothing was chosen
inline constexpr int kRescueResultRecover = 1;
inline constexpr int kRescueResultLauncher = 4;

StartupChoices DecideStartupChoices(const StartupChoiceFacts &facts, const StartupChoiceHooks &hooks);

// The tabs of the autosaved sessions "zz session - layer <n>.tbs" in `kvdatDir`: the layer-1
// file's lines less its header line; while that gives none, the layer-2 file, then layer 3.
int CountAutosavedSessionTabs(const QString &kvdatDir);
