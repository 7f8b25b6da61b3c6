// The built browser started, closed and started again in a temporary home: what a loopback page
// kept (a cookie and a site-storage value) is there again at the next start, and another user's
// browser does not see it.
#include "platform/processes.h"
#include "support/httpserver.h"
#include "support/programenv.h"
#include "support/testenv.h"
#include "support/waitfor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

#include <functional>
#include <list>

#include <signal.h>
#include <unistd.h>

class ProfileEndToEnd : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        ASSERT_TRUE(server.start());
        // The page keeps a cookie and a site-storage value, then says so. It reads the cookie back
        // first: the page sets it without waiting, and its next request can reach the server (and
        // the browser be closed) before the cookie reached the browser's store; the read waits
        // for the store.
        server.page("/keep", "<html><head><title>Keep</title></head><body><script>"
                             "document.cookie = 'kept=cookie; Max-Age=86400; path=/';"
                             "localStorage.setItem('kept', 'storage');"
                             "new Image().src = '/kept?' + encodeURIComponent(document.cookie);"
                             "</script></body></html>");
        // The page tells what it finds.
        server.page("/read", "<html><head><title>Read</title></head><body><script>"
                             "new Image().src = '/found?cookie=' + encodeURIComponent(document.cookie) +"
                             "  '&storage=' + encodeURIComponent(localStorage.getItem('kept') || '');"
                             "</script></body></html>");
        install = tree->installDir() + QLatin1Char('/');
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_BROWSER_PROGRAM), install + QStringLiteral("Corvalon")));
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(CORVALON_BROWSER_LIBRARY), install + QStringLiteral("libcorvalonbrowser.so")));
        CopyFolder(QStringLiteral(CORVALON_DATA_FOLDER) + QLatin1Char('/'), install);
        const QString script = tree->path(QStringLiteral("no-answers.json"));
        QFile empty(script);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        empty.write("[]");
        empty.close();
        env = ProgramEnvironment(script);
    }

    void TearDown() override
    {
        for (QProcess &program : programs) {
            program.kill();
            program.waitForFinished();
        }
        // The browsers, and the pre-started ones their closes left behind.
        for (const Processes::ProcessEntry &process : Processes::processList())
            if (!install.isEmpty() && process.exePath.startsWith(install))
                Processes::terminateProcess(process.pid, 0);
        TempHomeTest::TearDown();
    }

    // A settled user: the first start's questions were answered long ago.
    void addUser(const QString &name)
    {
        QDir().mkpath(install + name);
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_BROWSER_PROGRAM), install + name + QStringLiteral("/Corvalon")));
        const QString kvdat = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                  .filePath(QStringLiteral("Corvalon Web Browser/%1/kvdat/").arg(name));
        QDir().mkpath(kvdat);
        QFile prefs(kvdat + QStringLiteral("uprf.ini"));
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write("[prf]\r\n1xUsStaIns=0\r\nUDlHePae=0\r\nOnthlpdcs=0\r\n\r\n[absesstrm]\r\nprim=0\r\n");
    }

    // Starts the user's browser on a page of the server.
    QProcess &start(const QString &user, const QString &path)
    {
        QProcess &program = programs.emplace_back();
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(install + user + QStringLiteral("/Corvalon"), { server.url(path).toString() });
        EXPECT_TRUE(program.waitForStarted());
        return program;
    }

    // What the read page of the latest start found: its cookie and its stored value.
    bool found(QString *cookie, QString *storage)
    {
        if (!waitFor([&] { return server.hits("/found") > foundBefore; }))
            return false;
        for (const TestHttpServer::Request &r : server.requests())
            if (r.path == "/found") {
                const QUrlQuery query(r.url);
                *cookie = query.queryItemValue(QStringLiteral("cookie"), QUrl::FullyDecoded);
                *storage = query.queryItemValue(QStringLiteral("storage"), QUrl::FullyDecoded);
            }
        foundBefore = server.hits("/found");
        return true;
    }

    TestHttpServer server;
    QString install;
    QProcessEnvironment env;
    std::list<QProcess> programs;
    int foundBefore = 0;
};

TEST_F(ProfileEndToEnd, CookieAndSiteStorageSurviveARestartAndStayWithTheirUser)
{
    addUser(QStringLiteral("alice"));
    addUser(QStringLiteral("bob"));

    QProcess &first = start(QStringLiteral("alice"), QStringLiteral("/keep"));
    ASSERT_TRUE(waitFor([&] { return server.hits("/kept") > 0; })) << "the page did not keep anything";
    // Closed as the system asks a program to end: the window closes as its close button does,
    // and no pre-started browser of the user is left for the system to end again.
    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(60000)) << "the browser did not close";
    for (const Processes::ProcessEntry &process : Processes::processList())
        EXPECT_FALSE(process.exePath.startsWith(install + QStringLiteral("alice/")))
            << "left behind: " << process.exePath.toStdString();

    struct Case
    {
        const char *user;
        const char *cookie;
        const char *storage;
    };
    const Case cases[] = {
        { "alice", "kept=cookie", "storage" },
        { "bob", "", "" }, // another user's browser keeps its own
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        start(QString::fromLatin1(c.user), QStringLiteral("/read"));
        QString cookie;
        QString storage;
        ASSERT_TRUE(found(&cookie, &storage)) << "the read page did not report";
        EXPECT_EQ(cookie.toStdString(), c.cookie);
        EXPECT_EQ(storage.toStdString(), c.storage);
    }
}
