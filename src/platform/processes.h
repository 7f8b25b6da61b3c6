#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Starting, finding and ending processes. Programs are always started with an argument list,
// each argument passed to the program as it stands; nothing goes through a shell.
namespace Processes {

// Answers of the start operations, as Windows' shell execute gives them: a value above 32 means
// the program was started; the others name the failure.
enum StartAnswer {
    StartOutOfResources = 0,
    StartFileNotFound = 2,
    StartPathNotFound = 3,
    StartAccessDenied = 5,
    StartNoAssociation = 31,
    StartOk = 42,
};
inline bool started(int answer)
{
    return answer > 32;
}

// Starts `program` detached (it outlives us) with `arguments`. `pid` receives its process id.
// The program gets no descriptor of ours but the standard three (none of the web engine's).
int startProgram(const QString &program, const QStringList &arguments = {}, const QString &workingFolder = {},
                 qint64 *pid = nullptr);
// Starts `program` with `arguments` as a direct child, for a process that ends right after (the
// launcher's hand-over): no second fork and no wait for the child's report, as the detached start
// makes. The program goes on when the caller ends. The child starts with no signal blocked,
// SIGPIPE at its default and only the standard three descriptors.
int startProgramBeforeExit(const QString &program, const QStringList &arguments = {}, qint64 *pid = nullptr);
// Opens a document, folder or address with the desktop's handler (xdg-open).
int openWithDesktop(const QString &fileOrUrl);

qint64 currentProcessId();
// Ends a process by id (SIGTERM, then SIGKILL after `graceMs` when it is still there; with
// graceMs 0 it is killed at once). Returns false when there was no such process of ours.
bool terminateProcess(qint64 pid, int graceMs = 0);
bool processAlive(qint64 pid);

struct ProcessEntry
{
    qint64 pid = 0;
    QString exeName; // file name of the executable, as Windows' process list gives it
    QString exePath; // full path when readable (empty for other users' processes)
    uint uid = 0;
};
// Every process on the machine, in increasing id order.
QList<ProcessEntry> processList();

enum class PriorityClass { Idle, BelowNormal, Normal, AboveNormal, High };
enum class ThreadPriority { Lowest, Normal, Highest };
// Best effort: a change the system refuses (raising needs privileges) is silently skipped.
void setPriorityClass(PriorityClass priority);
PriorityClass priorityClass();
void setCurrentThreadPriority(ThreadPriority priority);
// Gives unused heap back to the system; the Windows working-set limits have no counterpart.
void trimWorkingSet();

// Gives the process's table of open files room for `entries` descriptors (at most its open-file
// limit) and leaves nothing open. Called first thing in a program's main, while it has one thread:
// the kernel grows the table when a descriptor beyond its size is opened, and once the process
// has threads each growth waits for a grace period of every processor (about 20 ms here) on the
// thread that opened the file. A program started by a small parent (the launcher, a desktop's
// starter) begins with room for 64; the browser opens about 70 during its start.
void reserveDescriptorTable(int entries = 1024);

} // namespace Processes
