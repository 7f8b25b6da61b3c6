#pragma once

#include <QString>
#include <QStringList>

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
// The QuickGroups to open at start-up (uprf.ini section "QGs2Launch", in file order).
inline QStringList slQuickGroupsToLaunch;

// One of the program's own windows or dialogs is opening or showing (the message hook lets
// its messages pass).
inline bool bOwnWindowOpening = false;
inline bool bOwnDialogShowing = false;
