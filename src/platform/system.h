#pragma once

#include <QString>
#include <QtGlobal>

// Clocks, the platform version, the user's identity and the desktop's active window.
namespace PlatformSystem {

// Milliseconds since an arbitrary start, as 32 bits that wrap after about 49.7 days, like
// Windows' tick count. Compare two stamps only through tickDiff.
quint32 GetTickCount();
// Signed distance from `earlier` to `later` across a wrap of the 32-bit tick count.
inline qint32 tickDiff(quint32 later, quint32 earlier)
{
    return static_cast<qint32>(later - earlier);
}
// Milliseconds of a monotonic 64-bit clock: never wraps, never jumps with the wall clock.
qint64 monotonicMs();

struct PlatformVersion
{
    int platformId = 2; // the NT line
    int major = 10;
    int minor = 0;
    int build = 19045;
    QString servicePack;
};
// The version record the program's version gates see: an NT-line platform they all accept.
PlatformVersion platformVersion();

// The login name of the user running the program.
QString loginName();

// The process that owns the desktop's active window (another program's too), 0 when that cannot
// be told: no X server, or a window manager that does not name the active window or its process.
qint64 ForegroundWindowProcessId();

// Whether a running window manager maximises windows itself (it names the maximised states among
// what it supports). Such a manager places a maximised window in its own time and takes a window
// that places itself while maximised as asking to be restored; false without an X server.
bool WindowManagerMaximisesWindows();

} // namespace PlatformSystem
