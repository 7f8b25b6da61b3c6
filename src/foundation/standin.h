#pragma once

#include <QStringList>

#include <atomic>

// A stand-in for an operation whose feature is not built yet. It lives in the module object
// that will own the operation and gives the least honest behaviour (nothing, or the neutral
// answer its callers can live with). Every stand-in announces itself: the first call in a run
// writes "stand-in: <feature>: <operation>" to the debug log (logging category
// "corvalon.standin", off the terminal in the programs unless CORVALON_STANDIN_LOG=1), and
// scripts/standins.sh lists every one left in the source.
//
// Use: CVN_STANDIN("downloads", "CreateDownloadForm"); with both names as plain string
// literals, so that the script can read them. The feature is one of the names the README's
// "Not there yet" list gives.
// Each call site remembers that it has spoken, so a stand-in that the master timer's tick calls
// costs one flag test after its first call.
#define CVN_STANDIN(feature, operation)                                                                \
    do {                                                                                               \
        static std::atomic_bool cvnStandInAnnounced { false };                                         \
        if (!cvnStandInAnnounced.exchange(true, std::memory_order_relaxed))                            \
            ::StandIn::Announce(feature, operation);                                                   \
    } while (false)

namespace StandIn {

// Records the stand-in once per run (later calls are ignored).
void Announce(const char *feature, const char *operation);
// The programs call this at start: the announcements stay in the run's list (Announced) and out
// of the terminal a user started the program from, unless CORVALON_STANDIN_LOG=1 asks for them
// there. QT_LOGGING_RULES cannot bring them back; the variable can.
void KeepOffTerminalUnlessAsked();
// The stand-ins called so far in this run, as "feature: operation", in call order.
QStringList Announced();

} // namespace StandIn
