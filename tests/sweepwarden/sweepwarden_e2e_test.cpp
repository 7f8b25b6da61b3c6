// The built browser and its cleanup helper CorvalSweepwarden as a user runs them: the browser
// starts the helper; a helper that is killed is started again by the browser's probe; a browser
// that stops answering gets the Antifreeze prompt, and its "Restart" brings the browser back,
// which offers the session rescue and reopens the page.
#include "platform/atomicfile.h"
#include "platform/processes.h"
#include "platform/windirectory.h"
#include "support/httpserver.h"
#include "support/programenv.h"
#include "support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <functional>

#include <signal.h>

namespace {

bool waitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
}

} // namespace

class SweepwardenEndToEnd : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        ASSERT_TRUE(server.start());
        server.route("/frozen", [](const TestHttpServer::Request &) {
            TestHttpServer::Response r;
            r.body = "<html><head><title>FrozenPage</title></head><body>A page</body></html>";
            return r;
        });
        install = tree->installDir() + QLatin1Char('/');
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_PROGRAM), install + QStringLiteral("Corvalon")));
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(CORVALON_BROWSER_LIBRARY), install + QStringLiteral("libcorvalonbrowser.so")));
        QDir().mkpath(install + QStringLiteral("alice"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_PROGRAM), install + QStringLiteral("alice/Corvalon")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_SWEEPWARDEN_PROGRAM),
                                install + QStringLiteral("alice/CorvalSweepwarden")));
        CopyFolder(QStringLiteral(CORVALON_DATA_DIR) + QLatin1Char('/'), install);
        kvdat = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                    .filePath(QStringLiteral("Corvalon Web Browser/alice/kvdat/"));
        QDir().mkpath(kvdat);
        // A settled user; the helper judges a browser after 5 s without a heartbeat.
        ASSERT_TRUE(writeFileAtomically(kvdat + QStringLiteral("uprf.ini"),
                                        "[prf]\r\n1xUsStaIns=0\r\nUDlHePae=0\r\nOnthlpdcs=0\r\nInitCAgRspCk=5000\r\n"));
    }

    void TearDown() override
    {
        for (const Processes::ProcessEntry &process : Processes::processList())
            if (!install.isEmpty() && process.exePath.startsWith(install)) {
                ::kill(pid_t(process.pid), SIGCONT);
                Processes::terminateProcess(process.pid, 0);
            }
        TempHomeTest::TearDown();
    }

    void setAnswers(const QByteArray &answers) { ASSERT_TRUE(writeFileAtomically(script(), answers)); }
    QString script() const { return tree->path(QStringLiteral("dialogs.json")); }
    QString dialogLog() const { return tree->path(QStringLiteral("dialogs.log")); }
    QByteArray shownDialogs() const { return readWholeFile(dialogLog()); }

    void startBrowser(QProcess &program, const QStringList &arguments)
    {
        QProcessEnvironment env = ProgramEnvironment(script());
        env.insert(QStringLiteral("CORVALON_DIALOG_LOG"), dialogLog());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(install + QStringLiteral("alice/Corvalon"), arguments);
        ASSERT_TRUE(program.waitForStarted());
    }

    // The process of alice's window of `className` (whose caption holds `text`), 0 when none.
    static qint64 windowProcess(const char *className, const QString &text = {})
    {
        for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows())
            if (w.className == QLatin1String(className) && w.caption.endsWith(QStringLiteral(" (alice)")) &&
                w.caption.contains(text))
                return w.processId;
        return 0;
    }

    TestHttpServer server;
    QString install;
    QString kvdat;
};

TEST_F(SweepwardenEndToEnd, AKilledHelperComesBackAndAFrozenBrowserIsRestartedWithItsSession)
{
    setAnswers("[{\"result\":6}]"); // the helper's Antifreeze prompt: " Restart Corval "
    QProcess program;
    startBrowser(program, { server.url(QStringLiteral("/frozen")).toString() });
    qint64 browser = 0;
    ASSERT_TRUE(
        waitFor([&] { return (browser = windowProcess("TfrmBrowser", QStringLiteral("FrozenPage"))) != 0; }, 90000));
    qint64 helper = 0;
    ASSERT_TRUE(waitFor([&] { return (helper = windowProcess("TfrmCorvalAssist")) != 0; }, 30000));
    EXPECT_EQ(windowProcess("TfrmCorvalAssist"), helper) << "one helper per user";

    // A killed helper: the browser's probe starts another.
    ASSERT_EQ(::kill(pid_t(helper), SIGKILL), 0);
    QElapsedTimer back;
    back.start();
    qint64 newHelper = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            newHelper = windowProcess("TfrmCorvalAssist");
            return newHelper != 0 && newHelper != helper;
        },
        10000));
    std::printf("helper back after %lld ms\n", static_cast<long long>(back.elapsed()));
    EXPECT_LE(back.elapsed(), 4500);
    setAnswers("[{\"result\":1}]"); // the restarted browser's session rescue: reopen

    // The page must be in the session before the browser freezes.
    QTest::qWait(4000);
    ASSERT_EQ(::kill(pid_t(browser), SIGSTOP), 0);
    ASSERT_TRUE(waitFor([&] { return shownDialogs().contains("Corval Antifreeze Helper"); }, 120000))
        << shownDialogs().toStdString();
    EXPECT_TRUE(shownDialogs().contains("(Problem Instance: alice)")) << shownDialogs().toStdString();
    EXPECT_TRUE(shownDialogs().contains("Window Title of Problem Instance:  \\\"FrozenPage\\\""))
        << shownDialogs().toStdString();

    // Restart: the frozen process is gone, a new browser offers the rescue and reopens the page.
    ASSERT_TRUE(waitFor([&] { return !Processes::processAlive(browser); }, 20000));
    ASSERT_TRUE(waitFor([&] { return shownDialogs().contains("Corvalon Session Rescue"); }, 60000))
        << shownDialogs().toStdString();
    qint64 restarted = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            restarted = windowProcess("TfrmBrowser", QStringLiteral("FrozenPage"));
            return restarted != 0 && restarted != browser;
        },
        90000));
}
