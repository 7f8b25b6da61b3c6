#pragma once

#include <QString>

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
