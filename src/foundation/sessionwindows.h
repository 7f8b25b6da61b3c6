#pragma once

#include <QList>
#include <QString>

// Every browser window of a user runs in its own process and autosaves its three layers. The
// first window (the primary) keeps the sessions "zz session - layer 1".."3"; every further
// window claims a window number from 2 to 99 and keeps "zz session - layer n (window w)".
//
// A window holds its number by an advisory lock on a file of the data folder for its whole
// life; the system lets go of the lock when the process dies. A window that closes normally
// removes its session files, so session files of a number whose lock nobody holds belong to a
// window that ended abnormally: an abandoned session, offered back at the next start of the
// primary window.
namespace SessionWindows {

inline constexpr int kPrimaryWindow = 1;
inline constexpr int kFirstSecondaryWindow = 2;
inline constexpr int kLastWindow = 99;

// "zz session - layer <layer>" for the primary window, with " (window <w>)" after it for the
// others; empty for a window without number (0: such a window keeps no session).
QString SessionNameFor(int layer, int window);
// The window whose session `name` is (trimmed, any case): 1 for the primary's, 2..99 for the
// others', 0 for every other name.
int WindowOfSessionName(const QString &name);
// The window whose layer `name` holds (1..3), 0 for a name that is no window session.
int LayerOfSessionName(const QString &name);
// The copy kept of a layer's session from before: "zz session, previous - layer <layer>" for the
// primary window (made at its start), with " (window <w>)" after it for a further window (made
// when it is closed normally).
QString PreviousSessionNameFor(int layer, int window);
// TRUE for a name PreviousSessionNameFor gives (trimmed, any case).
bool IsPreviousSessionName(const QString &name);

// The number this process saves its sessions under; 1 until a secondary window claims one.
int OwnWindow();

// Claims a number for this process's window: `wanted` when it is free (its lock taken), else,
// or with `wanted` 0, the lowest free number whose window left no abandoned session. Returns
// the number held, 0 when none is free (the window then keeps no session of its own: the
// autosave writes nothing). A number held already is given up first.
int ClaimOwnWindow(const QString &kvdatDir, int wanted = 0);
// Gives the number up; the process's sessions are the primary's names again.
void ReleaseOwnWindow();

// TRUE while a process holds window `window`'s lock (this one included).
bool WindowIsRunning(const QString &kvdatDir, int window);
// The secondary windows, lowest first, that left session files and whose lock nobody holds.
QList<int> AbandonedWindows(const QString &kvdatDir);
// The page lines of one session file of `window` (every line after the header), and of all three.
int SessionFilePages(const QString &kvdatDir, int layer, int window);
int CountSessionPages(const QString &kvdatDir, int window);
// Removes the session files of a secondary window, holding its lock meanwhile so that a window
// starting at this moment cannot claim it. FALSE, and nothing removed, when the window runs
// (in another process) or a file could not be removed.
bool RemoveSessionFiles(const QString &kvdatDir, int window);
// A further window that closes normally: its sessions become its "previous" sessions (a layer
// without session has none), so the tabs stay in QuickGroups but are not offered back as an
// abnormal end's, and it writes no session any more (OwnWindow() is 0 from then on); the number
// stays held until the process ends. Does nothing in the primary window, whose session the next
// start offers again. FALSE when a file could not be moved (the session then stays in place).
bool EndOwnSessions(const QString &kvdatDir);

// The command-line argument that starts a browser window reopening the abandoned sessions of
// `window`, and its reading (0 for any other argument).
QString RecoveryArgument(int window);
int WindowOfRecoveryArgument(const QString &argument);

} // namespace SessionWindows
