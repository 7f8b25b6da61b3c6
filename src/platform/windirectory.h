#pragma once

#include "copydatatransport.h"

#include <QList>
#include <QString>

class QWidget;

// The cross-process list of top-level windows that Windows keeps for its window enumeration,
// for the windows of this system. A window that other programs must find registers its class,
// caption and visibility here; caption and visibility are kept up to date while it lives.
//
// Enumeration returns every registered window of every running process of this user (this
// process included), newest first: in descending order of registration time, ties broken by
// descending handle. This order is stable: it changes only when windows come or go, never
// because a caption or visibility changed. Windows of processes that have ended are not
// listed, and their leftovers are removed.
//
// Each process serves its windows on a Unix socket in the user's private runtime folder
// ($XDG_RUNTIME_DIR/corvalon/, mode 0700). Only processes of the same user id are answered
// or listened to.
namespace WindowDirectory {

struct WindowInfo
{
    WindowHandle handle = 0;
    QString className;
    QString caption;
    bool visible = false;
    qint64 processId = 0;
    quint64 created = 0; // registration time on the machine's monotonic clock, nanoseconds
};

// Registers a window of this process. Must be called on the main thread after the application
// object exists; the handler (may be empty: such a window answers 0) runs on that thread.
WindowHandle registerWindow(const QString &className, const QString &caption, bool visible,
                            CopyDataHandler handler = {});
void unregisterWindow(WindowHandle handle);
void setCaption(WindowHandle handle, const QString &caption);
void setVisible(WindowHandle handle, bool visible);
void setCopyDataHandler(WindowHandle handle, CopyDataHandler handler);

// Registers a widget as a top-level window of class `className`: its window title and
// visibility follow the widget; the registration ends when the widget is destroyed.
WindowHandle attachWidget(QWidget *widget, const QString &className, CopyDataHandler handler = {});

// Every window of every process of this user, newest first (see above).
QList<WindowInfo> windows();
// Only this process's windows, in the same order.
QList<WindowInfo> ownWindows();

// The process that owns a window (Windows' GetWindowThreadProcessId).
qint64 processIdOfWindow(WindowHandle handle);

// Where this process listens, empty while it has no window or the folder cannot be trusted.
QString listeningPath();

// Removes this process's socket at once: for a process that is about to end itself without
// running its exit handlers.
void prepareForImmediateExit();

} // namespace WindowDirectory
