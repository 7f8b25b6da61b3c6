#pragma once

#include <QtGlobal>

namespace Processes {

// The process is alive and running: not ended, not a zombie still closing its files, not
// stopped by a signal. Only such a process can answer a request.
bool processRunning(qint64 pid);

} // namespace Processes
