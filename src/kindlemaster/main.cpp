// The thumbnail helper CorvalKindlemaster: a hidden program, one per user, that the browser
// starts from the user's program folder. It loads the pages the browser asks for and writes their
// pictures into the user's thumbnail folder.
#include "kindlemast.h"

#include "foundation/copydatamessages.h"
#include "foundation/exceptionhandler.h"
#include "foundation/userfolders.h"
#include "platform/webengineenv.h"

#include <cstdio>
#include <QDateTime>
#include <QElapsedTimer>

namespace {

// The system's millisecond tick count: monotonic, so a changed wall clock moves no schedule.
class TSystemClock final : public THelperClock
{
public:
    TSystemClock() { m_timer.start(); }
    quint32 GetTickCount() override { return quint32(m_timer.elapsed()); }
    QDateTime Now() override { return QDateTime::currentDateTime(); }

private:
    QElapsedTimer m_timer;
};

// The heartbeat goes out with a short wait: a hung cleanup helper never holds this one up.
class TCopyDataSender final : public TfrmCorvalKindlemast::TCopyDataChannel
{
public:
    WindowHandle sender = 0;
    qint64 SendTextByCopyData(const QString &text, WindowHandle target) override
    {
        const CopyDataFrame frame = BuildCopyDataFrame(text);
        return CopyDataTransport::send(target, sender, frame.dataCode, frame.data, nullptr, 2000);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    WebEngineEnv::prepare(WebEngineEnv::Use::HiddenProgram);
    // As root the engine would end this program on its first page: it says why and ends.
    if (WebEngineEnv::sandboxRefusesThisUser()) {
        std::fprintf(stderr, "%s\n", qPrintable(WebEngineEnv::sandboxRefusalText()));
        return 1;
    }
    WebEngineEnv::beginGuiApplication();
    TCorvalApplication app(argc, argv);
    WebEngineEnv::endGuiApplication();
    QApplication::setApplicationName(QStringLiteral("Corval Kindle Master"));
    QApplication::setQuitOnLastWindowClosed(false);

    QString exeDir = QCoreApplication::applicationDirPath();
    if (!exeDir.endsWith(QLatin1Char('/')))
        exeDir += QLatin1Char('/');
    QString user = exeDir;
    user.chop(1);
    user = user.mid(user.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
    const TKindlemastFolders folders = KindlemastFoldersFor(exeDir, UserDataFolder(user));

    TSystemClock clock;
    TCopyDataSender channel;
    TfrmCorvalKindlemast form(folders, clock, channel);
    if (!form.FormCreate())
        return 0;
    return app.exec();
}
