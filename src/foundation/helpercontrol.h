#pragma once

#include <QString>
#include <QtGlobal>

// Starting, probing and ending the other processes of the system: the user's two hidden helpers
// (the cleanup helper CorvalSweepwarden and the thumbnail helper CorvalKindlemaster), the cache
// and media tool, further browser processes of the same user, and this process itself.
// Programs are started from the user's program folder sExeDir with an argument list (never
// through a shell) and are not waited for; processes are ended by their process id.

// Program files in the user's program folder.
inline constexpr const char *kSweepwardenProgram = "CorvalSweepwarden";
inline constexpr const char *kKindlemasterProgram = "CorvalKindlemaster";
inline constexpr const char *kCacheMediaToolProgram = "CVNCacheMediaTool";
inline constexpr const char *kBrowserProgram = "Corvalon";

// Master-timer ticks (10 ms) during which a just-started thumbnail helper is neither started
// again nor ended; the master timer counts it down.
inline int iKindlemastLaunchHoldTicks = 0;
// Set while the download manager window is being created.
inline bool bCreatingDownloadForm = false;

// Starts CorvalSweepwarden without arguments. Answers the start answer (above 32: started).
int StartCleanupHelper();
// Starts the user's CorvalKindlemaster unless its window exists or it was started moments ago.
void LaunchCorvalKindlemasterForThisUserIfNotInMemory();
// Ends a process by id; 0 does nothing, a process that has gone is left alone.
void KillStuckProcessbyProcessID(qint64 processId);
// Ends this process at once with exit code 0; nothing is saved.
[[noreturn]] void KillOwnProcess();
// Ends the user's CorvalKindlemaster (not while it counts as just started).
void GoKillThisUsersKindlemasterCauseItsNotMakingThumbsOrOnAppHideClose();
// Ends the user's CorvalSweepwarden.
void GoKillThisUsersSweepwardenCauseSometimesTheyGetStuck();
// End every CorvalSweepwarden / CorvalKindlemaster of every user (found by window class alone).
void GoKillANYUsersSweepwardenCauseSometimesTheyGetStuck();
void GoKillANYUsersKindlemasterCauseSometimesTheyGetStuck();
// Shows the cache tool's notice (once, unless opted out) and starts CVNCacheMediaTool.
// Answers the start answer.
int LaunchStashprobeMediaTool();
// Opens an address in a new browser process at the active tab's trust level: the new process
// gets one argument, the address followed by the level's marker. Answers the start answer, or 0
// when nothing was started (no active tab, or the Trusted-site warning was declined).
int OpenThisURLInANewBrowserSameTrustLevelAsActiveTab(const QString &address);
// TRUE when the text is a local file or folder path rather than a web address.
bool IsInDDEModeFunc(const QString &text);
// Makes sure the download manager window exists and sets its request method (1 POST; 0 GET,
// which also drops a pending POST hand-over; other values change nothing). TRUE when the window
// exists afterwards.
bool Check4AndCreateDLFormIfNeeded(int method);

// The trust markers that follow an address on a browser's command line.
inline constexpr const char *kTrustMarkerTrusted = ":::<<<T>>>:::";
inline constexpr const char *kTrustMarkerCautious = ":::<<<C>>>:::";
inline constexpr const char *kTrustMarkerJungle = ":::<<<J>>>:::";
inline constexpr const char *kTrustMarkerError = ":::<<<ERROR>>>:::";
// The address with every trust marker removed, so that a page cannot choose its own level.
QString StripTrustMarkers(const QString &address);
