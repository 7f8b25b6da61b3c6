#pragma once

#include "copydatatransport.h"

// The process-wide part of the window directory that the copy-data transport shares: this
// process's windows, its listening socket and the queue of copy-data messages that wait for
// the main thread. Only the platform layer includes this.
namespace WinIpcHub {

bool isMainThread();
// The handler of one of this process's windows; false when the process has no such window.
bool ownWindowHandler(WindowHandle handle, CopyDataHandler *handler);
// An event file that is readable while received copy-data messages wait for the main thread;
// -1 while this process does not listen.
int incomingNotifier();
// Handles the waiting messages (main thread only; elsewhere it does nothing).
void serveIncoming();

} // namespace WinIpcHub
