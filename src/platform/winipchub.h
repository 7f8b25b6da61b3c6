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
// The main thread is taking messages (a send that waits serves those sent to this process);
// elsewhere it does nothing.
void mainThreadTookMessages();

// The listening side's bookkeeping, as of the end of its last turn.
struct ServerStats
{
    int connections = 0; // open connections
    qint64 bufferedBytes = 0; // bytes held for them (requests read, answers to write)
    quint64 connectionsDropped = 0; // closed unanswered to stay within kMaxConnections
    quint64 framesRefused = 0; // requests refused for their size or kind
    quint64 acceptFailures = 0; // accept() failures for lack of resources
    bool acceptPaused = false;
};
ServerStats serverStats();

} // namespace WinIpcHub
