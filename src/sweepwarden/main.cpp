// The cleanup and rescue helper CorvalSweepwarden: started by the browser from the user's
// program folder, without arguments; hidden; one per user. It runs on Qt Core alone; started
// with the prompt switch, it is the process that shows its Antifreeze prompt (antifreezeprompt.h).
#include "foundation/corecorvalapplication.h"
#include "foundation/prefstore.h"
#include "platform/modalseam.h"
#include "platform/shellfolders.h"
#include "platform/windirectory.h"
#include "sweepwarden/antifreezeprompt.h"
#include "sweepwarden/assistdesktop.h"
#include "sweepwarden/corvalassist.h"

#include <cstring>

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], kAntifreezePromptSwitch) == 0)
        return RunAntifreezePromptProcess(argc, argv);

    TCoreCorvalApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Corval Cleanup Assistant"));
    ModalSeam::configureFromEnvironment();

    const TAssistFolders folders =
        TAssistFolders::ForProgram(QCoreApplication::applicationFilePath(), ShellFolders::applicationData());
    TPrefStore prefs(folders.sUserKvdatDir + QStringLiteral("uprf.ini"));
    TSystemHelperClock clock;
    TSystemProcessList processes;
    TSystemAssistDesktop desktop;
    TfrmCorvalAssist form(folders, prefs, clock, processes, desktop);
    if (!form.FormCreate())
        return 0;
    // Listed hidden under its class and caption, so the browser finds it and sends it its commands.
    const WindowHandle handle =
        WindowDirectory::registerWindow(QStringLiteral("TfrmCorvalAssist"), form.windowTitle(), false,
                                        [&form](const CopyDataMessage &message) { return form.WMCopyData(message); });
    const int result = app.exec();
    WindowDirectory::unregisterWindow(handle);
    return result;
}
