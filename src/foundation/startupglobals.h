#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Process-wide state of the start-up that many parts of the programs read. Set once while the
// process starts (the folders end in "/"), then read.

// The user this process works for (from its program folder, or the launcher's choice).
inline QString sUserName;
// The folder of the running program file: the user's program folder, or the install folder in
// a launcher. Helper programs are started from here.
inline QString sExeDir;
// The user's settings and lists folder (holds "uprf.ini").
inline QString sUserKvdatDir;

// This process is the user's primary browser. TRUE at the start, cleared in a launcher and
// when another browser window of the user is found.
inline bool bIsPrimaryInstance = true;
// TRUE from the start of the process until the main window's first start-up work is done.
inline bool bStartingUp = false;
// This copy lies in the install folder beside the user set-up program: it only hands over.
inline bool bLauncherMode = false;
// The previous session of this user did not end normally.
inline bool bLastSessionAbnormal = false;

// --- The start-up as the main window reads it.

// The install folder's shared data ("kvdat/" below the install folder).
inline QString sInstallKvdatDir;
// The interface font chosen at start ("Tahoma", "MS Sans Serif" or "Arial").
inline QString sInterfaceFontName = QStringLiteral("Tahoma");
// The platform is of the newer line (major version 6 or later).
inline bool bVistaOrLater = true;

// Decisions of the start-up choices, carried out by the main window's master timer.
inline bool bShowSessionLauncherAtStart = false;
inline bool bRecoverSessionsAtStart = false;
inline bool bLaunchQuickGroupsAtStart = false;
inline bool bShowUpdateCheckPage = false;
// Read by the session dialog when it is created: TRUE rescue, FALSE launcher.
inline bool bRestoreSessRescueMode = false;
// What the rescue offers: this window's own layers (its session ended abnormally), and the
// further browser windows whose sessions were left behind (their window numbers).
inline bool bRescueOwnLayers = true;
inline QList<int> lstRescueSessionWindows;
// The windows of lstRescueSessionWindows are reopened, each in a browser window of its own,
// once the main window has started.
inline bool bRecoverSessionWindowsAtStart = false;
// The QuickGroups to open at start-up (uprf.ini section "QGs2Launch", in file order).
inline QStringList slQuickGroupsToLaunch;

// One of the program's own windows or dialogs is opening or showing (the message hook lets
// its messages pass).
inline bool bOwnWindowOpening = false;
inline bool bOwnDialogShowing = false;

// --- The start of a browser process: what the hidden first form decided and found.

// The hidden first form decided that this process ends; the entry then creates nothing more.
inline bool bQuitAtStart = false;
// The launch argument: the first command-line argument, cleaned; empty when there is none.
inline QString sLaunchArg;
// The main thread, taken at the start; the main window sets its priority back to normal.
inline Qt::HANDLE hMainThread = nullptr;
// Tick count of the last start of the cleanup helper (or of the process's start); probes of
// the helper are spaced by it.
inline quint32 dwLastSweepwardenProbeTick = 0;
// The start added the user's font files to this process's font table.
inline bool bFontsAdded = false;
// The user chosen by the launcher, or the most recently used one.
inline QString sChosenUser;
// How a start goes on (settings "Flags" "LnchMod"): "ShwLnch", "LnchQGs", "RestPrv", "DntShwA".
inline QString sLaunchMode = QStringLiteral("ShwLnch");

// The install folder and its other data folders (set in a user's browser only).
inline QString sInstallDir;
inline QString sInstallSrchDir;
inline QString sInstallKvgrfDir;
inline QString sInstallKvgrfCacheDir;
inline QString sInstallAboutsDir;
// The user's data folder ("Corvalon Web Browser/<user>/") and the folders below it; the
// settings and lists folder is sUserKvdatDir above.
inline QString sUserDataDir;
inline QString sUserTempDir;
inline QString sUserSrchDir;
inline QString sUserKvgrfDir;
inline QString sUserThbDir;
inline QString sUserAvatDir;
inline QString sUserSiteIcoDir;
inline QString sUserIconDir;
inline QString sUserUsedDir;

// The desktop's standard folders; empty when the desktop does not name one.
inline QString sAppDataDir;
inline QString sCommonAppDataDir;
inline QString sDesktopDir;
inline QString sProgramFilesDir;
inline QString sMyDocumentsDir;
inline QString sWPDocsDir;
inline QString sWPAutosaveDir;
inline QString sMyMusicDir;
inline QString sMyPicturesDir;
inline QString sHarvestedDir;
inline QString sCapturedDir;
inline QString sMyVideosDir;
