// The program Corvalon. Every start runs this entry: it decides whether the start is a launcher
// that only hands the launch over (one user, nothing to ask) and does that without any GUI and
// without loading the web engine. Every other start (a launcher that asks or shows a message, a
// user's own copy, a pre-started instance) loads the browser library and goes on in its entry.
#include "app/browserlibrary.h"
#include "foundation/corvalonmain.h"
#include "foundation/helpercontrol.h"
#include "foundation/launcher.h"
#include "foundation/prefkeys.h"
#include "foundation/standin.h"
#include "platform/gpuchoice.h"
#include "platform/processes.h"
#include "platform/shellfolders.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <exception>

namespace {

// The start-up services the launcher step asks for: the end of the process (QuitAtStart). It
// reads no preferences; those are the browser's, read by the hidden first form in the library.
class TLauncherStartupServices final : public TStartupServices
{
public:
    bool LoadPrfKeys(TMemIniFile &) override { return false; }
    bool PrfBool(const QString &key) override { return m_prefs.boolValue(key); }
    void SetPrfBool(const QString &key, bool value) override { m_prefs.set(key, value); }
    void EndProcessNow() override { KillOwnProcess(); }
    void QuitApplication() override { QCoreApplication::quit(); }

private:
    TPrefsSnapshot m_prefs;
};

} // namespace

int main(int argc, char *argv[])
{
    // Before any thread runs: the table of open files grows now at no cost, where later, with
    // the engine's threads running, each growth would hold up the thread that opened a file.
    Processes::reserveDescriptorTable();
    // A launcher is often started by a program that reads its output and closes the pipe once
    // the launcher has ended; the user's browser it started shares that pipe and must not end
    // with it the first time it writes a line.
    std::signal(SIGPIPE, SIG_IGN);
    StandIn::KeepOffTerminalUnlessAsked();
    // The graphics card draws where the machine has a hardware driver for one (--gpu, --no-gpu or
    // CORVALON_GPU force the choice); the switches leave the command line here.
    const GpuChoice::Drawing drawing = GpuChoice::chooseForProgram(argc, argv);
    if (StartedAsLauncher()) {
        // A launcher with nothing to ask hands the launch over before any GUI starts: no
        // display connection, no fonts, no widgets, no web engine. Every other start (a user's
        // own copy included, which never makes this core application) goes on below. The
        // hand-over ends the process; the library keeps its own copy of what this step sets.
        static TLauncherStartupServices services;
        SetStartupServices(&services);
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Corvalon"));
        try {
            if (HandOverWithoutGui())
                return 0;
        } catch (const std::exception &) {
            // the GUI start in the library tries again
        }
    }
    QString error;
    const BrowserLibrary::Entry entry = BrowserLibrary::load(ShellFolders::installFolder(), &error);
    if (!entry) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return entry(argc, argv, static_cast<int>(drawing));
}
