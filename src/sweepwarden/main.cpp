// The cleanup and rescue helper CorvalSweepwarden: started by the browser from the user's
// program folder, without arguments; hidden; one per user.
#include "foundation/exceptionhandler.h"
#include "foundation/prefstore.h"
#include "platform/modalseam.h"
#include "platform/shellfolders.h"
#include "platform/windirectory.h"
#include "sweepwarden/assistdesktop.h"
#include "sweepwarden/corvalassist.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    TCorvalApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corval Cleanup Assistant"));
    QApplication::setQuitOnLastWindowClosed(false);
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
    // Listed under its class and caption, so the browser finds it and sends it its commands.
    WindowDirectory::attachWidget(&form, QStringLiteral("TfrmCorvalAssist"),
                                  [&form](const CopyDataMessage &message) { return form.WMCopyData(message); });
    return app.exec();
}
