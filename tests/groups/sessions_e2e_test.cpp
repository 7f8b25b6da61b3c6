// The built browser killed as a crash would, again and again while it autosaves the layers'
// sessions: every restart offers the rescue (answered by the dialog script) and reopens the
// tabs of the last complete save on their own layers. With the preference to reopen the tabs of
// the last close, the restart reopens them without asking.
#include "foundation/sessionwindows.h"
#include "groups/qgroupfile.h"
#include "platform/atomicfile.h"
#include "platform/processes.h"
#include "support/httpserver.h"
#include "support/programenv.h"
#include "support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <functional>
#include <random>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace QGroupFile;

namespace {

// Tabs per layer: layer 2 holds three, layer 3 two; layer 1 keeps its blank tab.
constexpr int kLayerTabs[4] = { 0, 0, 3, 2 };

bool waitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// The file's identity: every save replaces the file, so a new inode means a new save.
quint64 fileIdentity(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return quint64(st.st_ino) ^ (quint64(st.st_mtim.tv_nsec) << 20);
}

} // namespace

class SessionsEndToEnd : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        ASSERT_TRUE(server.start());
        // Pages that reload themselves a few times a second, so the browser keeps autosaving.
        for (int layer = 2; layer <= 3; ++layer)
            for (int tab = 0; tab < kLayerTabs[layer]; ++tab) {
                const QByteArray path = "/l" + QByteArray::number(layer) + "p" + QByteArray::number(tab);
                server.route(path, [path](const TestHttpServer::Request &request) {
                    const int n = request.url.query().section(QLatin1Char('='), 1).toInt() + 1;
                    TestHttpServer::Response r;
                    r.body = "<html><head><title>" + path.mid(1) +
                        "</title><meta http-equiv=\"refresh\" content=\"0.3;url=" + path +
                        "?n=" + QByteArray::number(n) + "\"></head><body>" + path + "</body></html>";
                    return r;
                });
            }
        install = tree->installDir() + QLatin1Char('/');
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_PROGRAM), install + QStringLiteral("Corvalon")));
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(CORVALON_BROWSER_LIBRARY), install + QStringLiteral("libcorvalonbrowser.so")));
        QDir().mkpath(install + QStringLiteral("alice"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_PROGRAM), install + QStringLiteral("alice/Corvalon")));
        CopyFolder(QStringLiteral(CORVALON_DATA_DIR) + QLatin1Char('/'), install);
        kvdat = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                    .filePath(QStringLiteral("Corvalon Web Browser/alice/kvdat/"));
        QDir().mkpath(kvdat);
        // The sessions of a browser that ended abnormally.
        for (int layer = 2; layer <= 3; ++layer) {
            QStringList lines { QStringLiteral("General||12/14/2026 10:00 am") };
            for (int tab = 0; tab < kLayerTabs[layer]; ++tab) {
                TPageFields page;
                page.url = server.url(QStringLiteral("/l%1p%2").arg(layer).arg(tab)).toString();
                page.title = QStringLiteral("  l%1p%2 ").arg(layer).arg(tab);
                lines << BuildPageLine(page);
            }
            ASSERT_TRUE(writeFileAtomically(sessionFile(layer), JoinLines(lines)));
        }
        writePrefs(false);
    }

    void TearDown() override
    {
        for (qint64 pid : started)
            Processes::terminateProcess(pid, 0);
        // Browser windows the program started itself.
        for (const Processes::ProcessEntry &process : Processes::processList())
            if (!install.isEmpty() && process.exePath.startsWith(install))
                Processes::terminateProcess(process.pid, 0);
        TempHomeTest::TearDown();
    }

    QString sessionFile(int layer) const { return kvdat + SessionGroupNameForLayer(layer) + QStringLiteral(".tbs"); }
    QString windowFile(int layer) const
    {
        return kvdat + SessionWindows::SessionNameFor(layer, 2) + QStringLiteral(".tbs");
    }

    // A settled user whose last session ended abnormally; `reopenTabs`: the preference to
    // reopen the tabs of the last close.
    void writePrefs(bool reopenTabs)
    {
        QByteArray text = "[prf]\r\n1xUsStaIns=0\r\nUDlHePae=0\r\nOnthlpdcs=0\r\n";
        if (reopenTabs)
            text += "URRlncOCl=1\r\n";
        text += "\r\n[absesstrm]\r\nprim=1\r\n";
        ASSERT_TRUE(writeFileAtomically(kvdat + QStringLiteral("uprf.ini"), text));
    }

    // Starts the user's browser; the rescue question is answered with `answers` (JSON).
    void start(QProcess &program, const QByteArray &answers)
    {
        const QString script = tree->path(QStringLiteral("dialogs.json"));
        ASSERT_TRUE(writeFileAtomically(script, answers));
        QFile::remove(dialogLog());
        QProcessEnvironment env = ProgramEnvironment(script);
        env.insert(QStringLiteral("CORVALON_DIALOG_LOG"), dialogLog());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(install + QStringLiteral("alice/Corvalon"), {});
        ASSERT_TRUE(program.waitForStarted());
        started << program.processId();
    }

    QString dialogLog() const { return tree->path(QStringLiteral("dialogs.log")); }
    QByteArray shownDialogs() const { return readWholeFile(dialogLog()); }

    // Waits for `count` further saves of layer 2's or layer 3's session; the number seen.
    int waitForSaves(int count, int ms)
    {
        quint64 seen2 = fileIdentity(sessionFile(2));
        quint64 seen3 = fileIdentity(sessionFile(3));
        int saves = 0;
        waitFor(
            [&] {
                const quint64 now2 = fileIdentity(sessionFile(2));
                const quint64 now3 = fileIdentity(sessionFile(3));
                if (now2 != seen2 || now3 != seen3)
                    ++saves;
                seen2 = now2;
                seen3 = now3;
                return saves >= count;
            },
            ms);
        return saves;
    }

    // Each layer's session file is whole and holds that layer's tabs, in order.
    void expectTabsOnTheirLayers()
    {
        for (int layer = 2; layer <= 3; ++layer) {
            SCOPED_TRACE(layer);
            bool exists = false;
            const QByteArray bytes = readWholeFile(sessionFile(layer), &exists);
            ASSERT_TRUE(exists);
            ASSERT_TRUE(bytes.endsWith("\r\n"));
            const QStringList lines = SplitLines(bytes);
            ASSERT_EQ(lines.size(), kLayerTabs[layer] + 1) << bytes.toStdString();
            for (int tab = 0; tab < kLayerTabs[layer]; ++tab)
                EXPECT_EQ(QUrl(ReadPageLine(lines[tab + 1]).url).path(), QStringLiteral("/l%1p%2").arg(layer).arg(tab));
        }
    }

    TestHttpServer server;
    QString install;
    QString kvdat;
    QList<qint64> started;
};

// A further browser window killed with the primary: the primary's rescue offers both, and the
// further window's session comes back in a window of its own, which saves it under its number.
TEST_F(SessionsEndToEnd, AFurtherWindowsSessionComesBackInAWindowOfItsOwn)
{
    for (int layer = 1; layer <= 2; ++layer) {
        const QByteArray path = "/w2l" + QByteArray::number(layer);
        server.route(path, [path](const TestHttpServer::Request &) {
            TestHttpServer::Response r;
            r.body = "<html><head><title>" + path.mid(1) + "</title></head><body>" + path + "</body></html>";
            return r;
        });
        TPageFields page;
        page.url = server.url(QString::fromLatin1(path)).toString();
        page.title = QStringLiteral("  ") + QString::fromLatin1(path.mid(1)) + QLatin1Char(' ');
        ASSERT_TRUE(writeFileAtomically(
            windowFile(layer), JoinLines({ QStringLiteral("General||12/14/2026 10:00 am"), BuildPageLine(page) })));
    }
    const quint64 before = fileIdentity(windowFile(1));
    const quint64 primaryBefore = fileIdentity(sessionFile(2));

    QProcess program;
    start(program, "[{\"result\":1}]");
    ASSERT_TRUE(waitFor([&] { return shownDialogs().contains("Corvalon Session Rescue"); }, 60000))
        << shownDialogs().toStdString();
    // The window reopening window 2's session holds its number and saves its layers again.
    ASSERT_TRUE(waitFor([&] { return fileIdentity(windowFile(1)) != before; }, 90000)) << "window 2 never saved";
    EXPECT_TRUE(SessionWindows::WindowIsRunning(kvdat, 2));
    for (int layer = 1; layer <= 2; ++layer) {
        SCOPED_TRACE(layer);
        ASSERT_TRUE(waitFor([&] { return SplitLines(readWholeFile(windowFile(layer))).size() == 2; }, 30000));
        const QStringList lines = SplitLines(readWholeFile(windowFile(layer)));
        EXPECT_EQ(QUrl(ReadPageLine(lines.value(1)).url).path(), QStringLiteral("/w2l%1").arg(layer));
    }
    // The primary window reopened its own layers and keeps its own files.
    ASSERT_TRUE(waitFor([&] { return fileIdentity(sessionFile(2)) != primaryBefore; }, 60000));
    expectTabsOnTheirLayers();
    EXPECT_FALSE(QFileInfo::exists(kvdat + QStringLiteral("zz session - layer 1 (window 3).tbs")));
}

TEST_F(SessionsEndToEnd, EveryRestartAfterAKillReopensTheLastSaveOnItsLayers)
{
    std::mt19937 random(2026);
    int saves = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        QProcess program;
        start(program, "[{\"result\":1}]");
        // The rescue is offered; the recovery reopens the tabs and the autosave after it writes
        // them again. The kill comes at a random moment around that save.
        ASSERT_TRUE(waitFor([&] { return shownDialogs().contains("Corvalon Session Rescue"); }, 60000))
            << shownDialogs().toStdString();
        if (round % 2 == 0) {
            // Killed at any moment: before, while or after the save runs.
            saves += waitForSaves(1, std::uniform_int_distribution<int>(0, 2500)(random));
        } else {
            // Killed just after a save, however slow the machine is.
            saves += waitForSaves(1, 60000);
            QTest::qWait(std::uniform_int_distribution<int>(0, 300)(random));
        }
        ::kill(pid_t(program.processId()), SIGKILL);
        ASSERT_TRUE(program.waitForFinished(30000));
        started.removeAll(program.processId());
        expectTabsOnTheirLayers();
        if (HasFatalFailure())
            return;
    }
    // Every other kill came after a save.
    EXPECT_GE(saves, 6);

    // With the preference to reopen the last close's tabs, the restart asks nothing.
    writePrefs(true);
    QProcess program;
    start(program, "[]");
    ASSERT_GE(waitForSaves(1, 60000), 1) << "no autosave after the recovery";
    expectTabsOnTheirLayers();
    EXPECT_FALSE(shownDialogs().contains("Corvalon Session Rescue")) << shownDialogs().toStdString();
    ::kill(pid_t(program.processId()), SIGKILL);
    program.waitForFinished(30000);
}
