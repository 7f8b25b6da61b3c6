// The cache and media tool CVNCacheMediaTool: lists the browser's web cache, previews its
// entries and copies them out. Started by hand or from the browser (Ctrl+Alt+T).
#include "cachetool/cachemanager.h"
#include "foundation/exceptionhandler.h"
#include "foundation/prefstore.h"
#include "platform/modalseam.h"
#include "platform/system.h"
#include "platform/windirectory.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {

class TSystemClock : public THelperClock
{
public:
    quint32 GetTickCount() override { return PlatformSystem::GetTickCount(); }
    QDateTime Now() override { return QDateTime::currentDateTime(); }
};

} // namespace

int main(int argc, char *argv[])
{
    TCorvalApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvalon Stashprobe and Media Tool"));
    ModalSeam::configureFromEnvironment();

    const TCacheMgrFolders folders = TCacheMgrFolders::ForProgram(QCoreApplication::applicationFilePath());
    TPrefStore prefs(folders.sUserKvdatDir + QStringLiteral("uprf.ini"));
    TSystemClock clock;
    TfrmCacheMgr form(folders, prefs, clock);
    if (!form.FormCreate())
        return 0;
    WindowDirectory::attachWidget(&form, QStringLiteral("TfrmCacheMgr"));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    form.show();
    // The window is on screen before the first scan begins.
    form.timerShortDelayBeforeUpdateStart.start();
    return app.exec();
}
