#pragma once

#include <QString>

// A record of how the main thread's event loop keeps up, for the benchmarks: off unless the
// environment variable CORVALON_LOOP_TRACE names a file. Once started, a 5 ms timer on the
// starting thread notes how late it comes; every pass of the loop more than 20 ms late is
// written to the file as "<ms> stall <late ms>", where <ms> is the monotonic clock
// (CLOCK_MONOTONIC, in milliseconds) at the pass that ended it. Marks add "<ms> <what> <detail>"
// lines (a page's load starting and finishing). Lines are appended whole, one write each.
namespace LoopTrace {

inline constexpr const char *kEnvironmentVariable = "CORVALON_LOOP_TRACE";

// TRUE when the variable names a file.
bool Enabled();
// Starts the timer on the calling thread, once per process; nothing when not enabled.
void Start();
// Appends a mark; nothing when not enabled.
void Mark(const char *what, const QString &detail = QString());

} // namespace LoopTrace
