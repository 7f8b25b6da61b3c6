#pragma once

#include "platform/copydatatransport.h"

#include <QString>

// How the programs find each other's windows: the window classes and captions that serve as
// addresses, the rules that match a caption to a user, and every window search of the browser.
//
// A search walks the top-level windows of all of the user's processes in the window
// directory's order (newest first), reads class and caption and acts on the matches: where
// several windows match, "the last match wins" means the oldest of them, and a walk that stops
// at its first match takes the newest. Searches set the process-wide results below; callers
// clear the flags before a walk and read them after it. Errors inside a walk are swallowed.

// Window classes used as addresses.
inline constexpr const char *kClassCorvalonMain = "TfrmCorvalonMain"; // hidden first form of every browser process
inline constexpr const char *kClassBrowser = "TfrmBrowser"; // main browser window
inline constexpr const char *kClassBrowsePop = "TfrmBrowsePop"; // mini browser window
inline constexpr const char *kClassDownloadForm = "TDownloadForm"; // download manager
inline constexpr const char *kClassSweepwarden = "TfrmCorvalAssist"; // CorvalSweepwarden's hidden main form
inline constexpr const char *kClassKindlemaster = "TfrmCorvalKindlemast"; // CorvalKindlemaster's hidden main form

inline constexpr const char *kLauncherCaption = "Corvalon Main";
inline constexpr const char *kPrestartedMark = "[sfl]";
inline constexpr const char *kWaitingMark = "CVN Waiting...";

// --- Match rules (captions are compared after trimming).

// The trimmed caption ends with " (" + user + ")" and that text first occurs at its end.
bool CaptionHasUserSuffix(const QString &caption, const QString &user);
// The caption contains "[sfl]" (a pre-started instance).
bool CaptionHasPrestartedMark(const QString &caption);
// The caption contains "CVN Waiting..." (a window waiting for its downloads before closing).
bool CaptionHasWaitingMark(const QString &caption);
// The trimmed caption is exactly "Corvalon Main" (a launcher, or an instance still starting).
bool CaptionIsLauncherCaption(const QString &caption);
// Takes the user from a caption into `user`: when the trimmed caption contains "(" and ends with
// ")", the text between the last "(" (from the second character on) and that ")" becomes the
// user unless it is blank; when no such "(" is found `user` stays; any other caption clears it.
void TakeUserFromCaption(const QString &caption, QString &user);

// --- Results of the searches.
inline WindowHandle hPrestartedInstanceWnd = 0; // the user's pre-started instance's hidden form
inline WindowHandle hUserBrowserWnd = 0; // the user's visible browser window
inline QString sRunningBrowserUser; // the user of the last visible browser window
inline bool bSweepwardenWindowFound = false;
inline bool bKindlemastWindowFound = false;
inline bool bOtherBrowserOfUser = false;
inline bool bOtherVisibleBrowserOfUser = false;
inline bool bOtherVisibleBrowserAnyUser = false;
// The process ids taken by the cleanup-helper walk (code 7471) and the thumbnail-helper walk
// (code 5); their users reset them to 0 after use.
inline qint64 iSweepwardenWalkPid = 0;
inline qint64 iKindlemastWalkPid = 0;
// The thumbnail request waiting to be relayed to the user's CorvalKindlemaster (built by the
// link-preview and visual-history code: "CVNTbrec: " + slot + flag + 15 blanks + address).
inline QString sThumbHelperRequest;

// --- Searches.

// A hidden form of another process with the launcher caption exists; the walk stops there.
bool FindLauncherWindow();
// A hidden form of another browser process exists.
bool FindOtherCorvalonMainWindow();
// Codes 1 and 3: the user's pre-started instance (hPrestartedInstanceWnd); 4: the user's
// visible browser window (hUserBrowserWnd); 5: a visible, not waiting browser window of the
// user, in user mode only; all three clear bIsPrimaryInstance when found. Code 2: the user
// of the visible browser windows (sRunningBrowserUser). Answers whether a window matched.
bool FindInstanceWindow(int code);
// The user's cleanup helper (every user's for 7488) gets the command of `code`: 1, 2, 3, 11 to
// 15, 31 and 32 send the command text; 998 sets bSweepwardenWindowFound; 7471 takes the first
// window's process id into iSweepwardenWalkPid and stops; 7488 ends every helper's process.
void SendTheSweepwardenACopyDataMessage(int code);
// The user's thumbnail helper: every match sets bKindlemastWindowFound; code 2 relays a waiting
// sThumbHelperRequest to the window and clears it; code 5 takes the window's process id (the
// last match stays). Code 8388 ends the process of every thumbnail helper of every user.
void EnumKindlemastWindows(int code);
// Another browser, mini browser or visible download manager window of the user exists.
bool FoundAPrimaryWindowInMemoryForThisUser();
// Other browser windows of the user that do not wait for downloads: code 2 sets
// bOtherBrowserOfUser; codes 3 and 248 (visible ones only) set bOtherVisibleBrowserOfUser, and
// 248 sends each of them "CVNPStr: updQGA".
void EnumerateTfrmBrowserWindowsForThisUserOtherThanThisWindow(int code);
// A visible browser or mini browser window of any user other than this process's main window
// exists: sets bOtherVisibleBrowserAnyUser.
void FindAnyOtherVisibleBrowserWindow();
