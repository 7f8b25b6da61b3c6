// Runs the built programs in a temporary home and install folder: CorvalUsers creates the users,
// the launcher copy of Corvalon hands launches over to the users' copies, their running
// browsers and their pre-started instances. Dialogs are answered from scripts.
#include "foundation/windowsearch.h"
#include "platform/processes.h"
#include "platform/shellfolders.h"
#include "platform/copydatatransport.h"
#include "platform/windirectory.h"
#include "platform/winipcwire.h"
#include "support/ipcpeerlauncher.h"
#include "support/testenv.h"
#include "support/waitfor.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <functional>

namespace {

const QString kAddress = QStringLiteral("http://127.0.0.1:9/first.html");

struct ProgramRun
{
    int exitCode = -1;
    bool finished = false;
    qint64 ms = 0;
    QList<QJsonObject> dialogs;
};

class StartupEndToEnd : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // The browsers started here show their pages offscreen, without the engine's sandbox
        // (the tests may run as root).
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking");
        inst = ShellFolders::withSlash(tree->installDir());
        // Programs the test starts directly answer their dialogs from an empty script: none waits
        // for a person.
        const QString script = tree->path(QStringLiteral("no-answers.json"));
        QFile empty(script);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        empty.write("[]");
        empty.close();
        qputenv("CORVALON_DIALOG_SCRIPT", QFile::encodeName(script));
        qputenv("CORVALON_DIALOG_LOG", QFile::encodeName(tree->path(QStringLiteral("dialogs-direct.log"))));
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_BROWSER_PROGRAM), inst + QStringLiteral("Corvalon")));
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(CORVALON_BROWSER_LIBRARY), inst + QStringLiteral("libcorvalonbrowser.so")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_USERS_PROGRAM), inst + QStringLiteral("CorvalUsers")));
        CopyFolder(QStringLiteral(CORVALON_DATA_FOLDER) + QLatin1Char('/'), inst);
    }

    void TearDown() override
    {
        // Every program this test started from its install folder ends with it.
        for (const Processes::ProcessEntry &p : Processes::processList())
            if (p.exePath.startsWith(inst))
                Processes::terminateProcess(p.pid, 0);
        qunsetenv("CORVALON_DIALOG_SCRIPT");
        qunsetenv("CORVALON_DIALOG_LOG");
        TempHomeTest::TearDown();
    }

    QString writeScript(const QList<QJsonObject> &answers)
    {
        QJsonArray script;
        for (const QJsonObject &a : answers)
            script.append(a);
        const QString file = tree->path(QStringLiteral("script-%1.json").arg(++m_runs));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(script).toJson());
        return file;
    }

    QProcessEnvironment environment(const QList<QJsonObject> &answers, QString *log, const QString &actions = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVALON_DIALOG_SCRIPT"), writeScript(answers));
        *log = tree->path(QStringLiteral("dialogs-%1.log").arg(m_runs));
        env.insert(QStringLiteral("CORVALON_DIALOG_LOG"), *log);
        if (!actions.isEmpty())
            env.insert(QStringLiteral("CORVALON_USERS_TEST_ACTIONS"), actions);
        return env;
    }

    static QList<QJsonObject> readLog(const QString &path)
    {
        QList<QJsonObject> shown;
        QFile log(path);
        if (log.open(QIODevice::ReadOnly))
            for (const QByteArray &line : log.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    shown << QJsonDocument::fromJson(line).object();
        return shown;
    }

    ProgramRun run(const QString &program, const QStringList &arguments, const QList<QJsonObject> &answers,
                   const QString &actions = {})
    {
        QString log;
        QProcess process;
        process.setProcessEnvironment(environment(answers, &log, actions));
        QElapsedTimer timer;
        timer.start();
        process.start(program, arguments);
        ProgramRun r;
        r.finished = process.waitForFinished(40000);
        r.ms = timer.elapsed();
        r.exitCode = process.exitCode();
        r.dialogs = readLog(log);
        return r;
    }

    ProgramRun launch(const QStringList &arguments, const QList<QJsonObject> &answers = {})
    {
        return run(inst + QStringLiteral("Corvalon"), arguments, answers);
    }

    void createUsers()
    {
        const ProgramRun r =
            run(inst + QStringLiteral("CorvalUsers"), {}, { answer(6), answer(1), answer(6), answer(1) },
                QStringLiteral("create:alice;create:bob"));
        ASSERT_TRUE(r.finished);
        ASSERT_EQ(r.exitCode, 0);
        ASSERT_TRUE(QFileInfo(inst + QStringLiteral("alice/Corvalon")).isExecutable());
        ASSERT_TRUE(QFileInfo(inst + QStringLiteral("bob/Corvalon")).isExecutable());
    }

    static QJsonObject answer(int result, int index = -1)
    {
        QJsonObject o { { QStringLiteral("result"), result } };
        if (index >= 0)
            o.insert(QStringLiteral("index"), index);
        return o;
    }

    // The running browser processes of a user's copy.
    QList<qint64> browsers(const QString &user) const
    {
        QList<qint64> ids;
        const QString program = inst + user + QStringLiteral("/Corvalon");
        for (const Processes::ProcessEntry &p : Processes::processList())
            if (p.exePath == program)
                ids << p.pid;
        return ids;
    }

    // The listed windows, for failure messages.
    static std::string windowList()
    {
        QString text;
        for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows())
            text += QStringLiteral("%1 \"%2\" %3 pid %4\n").arg(w.className, w.caption).arg(w.visible).arg(w.processId);
        return text.toStdString();
    }

    static bool windowExists(const QString &className, const QString &caption, bool mustBeVisible)
    {
        for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows())
            if (w.className == className && w.caption.trimmed() == caption && (!mustBeVisible || w.visible))
                return true;
        return false;
    }

    // A main window of the user is up, whatever page title its caption shows meanwhile.
    static bool browserWindowUp(const QString &user, bool mustBeVisible = true)
    {
        for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows())
            if (w.className == QLatin1String("TfrmBrowser") && CaptionHasUserSuffix(w.caption, user) &&
                (!mustBeVisible || w.visible))
                return true;
        return false;
    }

    QString inst;
    int m_runs = 0;
};

} // namespace

TEST_F(StartupEndToEnd, ChooserStartsTheChosenUsersCopyAndASecondLaunchIsHandedOver)
{
    createUsers();
    // What a write killed an hour ago left in the registry's folder goes at the browser's start.
    const QString leftover = ShellFolders::config() + QStringLiteral("corvalon/registry/.hkcu.json.partial-0a1b2c3d");
    QDir().mkpath(QFileInfo(leftover).absolutePath());
    {
        QFile f(leftover);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{");
        f.flush();
        f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    const ProgramRun first = launch({ kAddress }, { answer(1, 1) });
    ASSERT_TRUE(first.finished);
    EXPECT_EQ(first.exitCode, 0);
    ASSERT_EQ(first.dialogs.size(), 1);
    EXPECT_EQ(first.dialogs.at(0).value(QStringLiteral("kind")).toString(), QStringLiteral("choice"));
    EXPECT_EQ(first.dialogs.at(0).value(QStringLiteral("title")).toString(), QStringLiteral("Corvalon Users"));
    EXPECT_EQ(first.dialogs.at(0).value(QStringLiteral("options")).toArray().toVariantList(),
              (QVariantList { "alice", "bob" }));
    EXPECT_EQ(
        first.dialogs.at(0).value(QStringLiteral("text")).toString(),
        QStringLiteral("Please select a user to launch this web page:\rDomain:   127.0.0.1:9\rPage:   first.html"));

    ASSERT_TRUE(waitFor([this] { return browserWindowUp(QStringLiteral("bob")); })) << windowList();
    EXPECT_TRUE(windowExists(QStringLiteral("TfrmCorvalonMain"), QStringLiteral("Corvalon Main     (bob)"), false));
    EXPECT_EQ(browsers(QStringLiteral("bob")).size(), 1);
    EXPECT_TRUE(browsers(QStringLiteral("alice")).isEmpty());
    // The launcher is gone: nothing keeps the launcher caption.
    EXPECT_FALSE(windowExists(QStringLiteral("TfrmCorvalonMain"), QStringLiteral("Corvalon Main"), false));
    // A first start prepared the user's data folder.
    const QString data = ShellFolders::applicationData() + QStringLiteral("Corvalon Web Browser/bob/");
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("kvdat/temp")).isDir());
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("kvgrf/userico/cached")).isDir());
    EXPECT_TRUE(waitFor([&data] { return QFileInfo::exists(data + QStringLiteral("kvdat/uprf.ini")); }));
    EXPECT_FALSE(QFileInfo::exists(leftover));

    // The chooser preselects the user whose browser runs; that browser takes the address.
    const qint64 bobsBrowser = browsers(QStringLiteral("bob")).value(0);
    const ProgramRun second = launch({ QStringLiteral("http://127.0.0.1:9/second.html") }, { answer(1) });
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.dialogs.size(), 1);
    QTest::qWait(500);
    EXPECT_EQ(browsers(QStringLiteral("bob")), QList<qint64> { bobsBrowser });
    EXPECT_TRUE(browsers(QStringLiteral("alice")).isEmpty());
}

TEST_F(StartupEndToEnd, PrestartedInstanceWaitsHiddenUntilALaunchWakesIt)
{
    createUsers();
    qint64 pid = 0;
    ASSERT_TRUE(Processes::started(
        Processes::startProgram(inst + QStringLiteral("alice/Corvalon"), { QStringLiteral("[sfl]") }, {}, &pid)));
    ASSERT_TRUE(waitFor([] {
        return windowExists(QStringLiteral("TfrmCorvalonMain"), QStringLiteral("Corvalon Main [sfl]     (alice)"),
                            false);
    }));
    QTest::qWait(300);
    for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows())
        EXPECT_FALSE(w.className == QLatin1String("TfrmBrowser") && w.visible) << windowList();

    const ProgramRun woken = launch({ kAddress }, { answer(1, 0) });
    ASSERT_TRUE(woken.finished);
    EXPECT_EQ(woken.exitCode, 0);
    ASSERT_TRUE(waitFor([] { return browserWindowUp(QStringLiteral("alice")); }));
    EXPECT_TRUE(windowExists(QStringLiteral("TfrmCorvalonMain"), QStringLiteral("Corvalon Main     (alice)"), false));
    EXPECT_EQ(browsers(QStringLiteral("alice")), QList<qint64> { pid });
    EXPECT_TRUE(browsers(QStringLiteral("bob")).isEmpty());
}

TEST_F(StartupEndToEnd, SecondLauncherEndsAtOnceWhileTheFirstIsChoosing)
{
    createUsers();
    // The first launcher has no script: its chooser waits for a person.
    QProcess chooser;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("CORVALON_DIALOG_SCRIPT"));
    env.remove(QStringLiteral("CORVALON_DIALOG_LOG"));
    chooser.setProcessEnvironment(env);
    chooser.start(inst + QStringLiteral("Corvalon"), { kAddress });
    ASSERT_TRUE(
        waitFor([] { return windowExists(QStringLiteral("TfrmChooseUser"), QStringLiteral("Corvalon Users"), true); }));

    const ProgramRun second = launch({ QStringLiteral("http://127.0.0.1:9/other.html") }, { answer(1, 0) });
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.dialogs.isEmpty());
    EXPECT_LT(second.ms, 10000);
    EXPECT_TRUE(browsers(QStringLiteral("alice")).isEmpty());
    EXPECT_TRUE(browsers(QStringLiteral("bob")).isEmpty());
    EXPECT_EQ(chooser.state(), QProcess::Running);
    chooser.kill();
    chooser.waitForFinished(5000);
}

TEST_F(StartupEndToEnd, LauncherWithoutUsersOrWithoutArgumentAndTheUpdaterHandOff)
{
    // No user yet: the launcher says where to create one and ends.
    ProgramRun r = launch({ kAddress }, { answer(1) });
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.dialogs.size(), 1);
    EXPECT_TRUE(r.dialogs.at(0)
                    .value(QStringLiteral("text"))
                    .toString()
                    .contains(QStringLiteral("No Corvalon users have been set up yet.")));

    createUsers();
    // An address that merely holds the updater's marker is an address like any other.
    r = launch({ QStringLiteral("http://127.0.0.1:9/?UPGUSR:alice") }, { answer(1, 0) });
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.dialogs.size(), 1);
    EXPECT_EQ(r.dialogs.at(0).value(QStringLiteral("kind")).toString(), QStringLiteral("choice"));
    EXPECT_TRUE(waitFor([this] { return browsers(QStringLiteral("alice")).size() == 1; }));

    // The hand-off itself starts only the updater, which this installation lacks.
    r = launch({ QStringLiteral("UPGUSR:bob") }, { answer(1) });
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.dialogs.size(), 1);
    EXPECT_TRUE(r.dialogs.at(0)
                    .value(QStringLiteral("text"))
                    .toString()
                    .contains(QStringLiteral("Could not find or could not run CVNUpdater)")));
    QTest::qWait(300);
    EXPECT_TRUE(browsers(QStringLiteral("bob")).isEmpty());

    // Several users and no argument: the user set-up program starts instead of a browser.
    r = launch({}, {});
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(r.dialogs.isEmpty());
    EXPECT_TRUE(waitFor([this] {
        for (const Processes::ProcessEntry &p : Processes::processList())
            if (p.exePath == inst + QStringLiteral("CorvalUsers"))
                return true;
        return false;
    }));
}

// The launcher hands the launch to the user's browser window when that window takes messages,
// even slowly; a window whose process hangs is not waited for: the launch goes to a new process
// of the user's copy instead. The window is a stand-in process that lists itself as the user's
// browser window.
TEST_F(StartupEndToEnd, AHungBrowserWindowDoesNotHoldTheLaunchButASlowOneTakesIt)
{
    const ProgramRun created =
        run(inst + QStringLiteral("CorvalUsers"), {}, { answer(6), answer(1) }, QStringLiteral("create:alice"));
    ASSERT_TRUE(created.finished);
    ASSERT_TRUE(QFileInfo(inst + QStringLiteral("alice/Corvalon")).isExecutable());
    const QByteArray launchText = QByteArray("CVNPStr: D:[").append(kAddress.toUtf8()).append("]<]").append('\0');

    const struct
    {
        const char *name;
        const char *delayMs; // before the window handles a message
        bool hung;
        bool taken; // by the window; otherwise a new browser process of alice's copy opens
    } rows[] = {
        { "slow but alive", "2500", false, true },
        { "hung", "0", true, false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString log = tree->path(QStringLiteral("window-%1.log").arg(QLatin1String(row.delayMs)));
        auto window = startIpcPeer(*tree, { "--window", "TfrmBrowser", "Corvalon     (alice)", "1", "111", "--log",
                                            log, "--delay", row.delayMs });
        ASSERT_TRUE(window);
        if (row.hung) {
            CopyDataTransport::SendStatus status = CopyDataTransport::SendStatus::Delivered;
            CopyDataTransport::send(window->windows.value(0), 0, 0, QByteArray("hang", 5), &status, 300);
            ASSERT_EQ(status, CopyDataTransport::SendStatus::TimedOut);
        }
        const ProgramRun r = launch({ kAddress });
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0);
        // Nowhere near the 30 s a send may wait for a slow window.
        EXPECT_LT(r.ms, WinIpc::kHungAfterMs + 10000);
        QFile f(log);
        const QByteArray handled = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        EXPECT_EQ(handled.contains(launchText.toHex()), row.taken);
        if (row.taken) {
            QTest::qWait(300);
            EXPECT_TRUE(browsers(QStringLiteral("alice")).isEmpty());
        } else {
            EXPECT_TRUE(waitFor([this] { return browsers(QStringLiteral("alice")).size() == 1; })) << windowList();
            for (const qint64 pid : browsers(QStringLiteral("alice")))
                Processes::terminateProcess(pid, 0);
            EXPECT_TRUE(waitFor([this] { return browsers(QStringLiteral("alice")).isEmpty(); }));
        }
    }
}

TEST_F(StartupEndToEnd, DeletingAUserStopsItsBrowserAndRemovesItsProgramFolder)
{
    createUsers();
    qint64 bob = 0;
    qint64 alice = 0;
    ASSERT_TRUE(
        Processes::started(Processes::startProgram(inst + QStringLiteral("bob/Corvalon"), { kAddress }, {}, &bob)));
    ASSERT_TRUE(Processes::started(Processes::startProgram(inst + QStringLiteral("alice/Corvalon"), {}, {}, &alice)));
    // Started at the same moment, neither start takes the other for a launcher.
    ASSERT_TRUE(waitFor([] { return browserWindowUp(QStringLiteral("bob")); })) << windowList();
    ASSERT_TRUE(waitFor([] { return browserWindowUp(QStringLiteral("alice")); })) << windowList();

    const ProgramRun r = run(inst + QStringLiteral("CorvalUsers"), {}, { answer(6), answer(6), answer(1) },
                             QStringLiteral("delete:bob"));
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(waitFor([bob] { return !Processes::processAlive(bob); }));
    EXPECT_FALSE(QFileInfo::exists(inst + QStringLiteral("bob")));
    EXPECT_FALSE(browserWindowUp(QStringLiteral("bob"), false));
    EXPECT_TRUE(Processes::processAlive(alice));
    EXPECT_TRUE(QFileInfo::exists(inst + QStringLiteral("alice/Corvalon")));
}

TEST_F(StartupEndToEnd, AUsersCopyInAnInstalledTreeStartsThroughTheLauncher)
{
    // The tree as users get it: the install step of the build, nothing copied by hand.
    inst = tree->path(QStringLiteral("installed/"));
    QProcess install;
    install.start(
        QStringLiteral(CORVALON_CMAKE),
        { QStringLiteral("--install"), QStringLiteral(CORVALON_BUILD_DIR), QStringLiteral("--prefix"), inst });
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    ASSERT_TRUE(QFileInfo::exists(inst + QStringLiteral("libcorvalonbrowser.so")));

    const ProgramRun made =
        run(inst + QStringLiteral("CorvalUsers"), {}, { answer(6), answer(1) }, QStringLiteral("create:alice"));
    ASSERT_TRUE(made.finished);
    ASSERT_EQ(made.exitCode, 0);
    // The user's copy is the program alone; it finds the library in the install folder.
    ASSERT_TRUE(QFileInfo(inst + QStringLiteral("alice/Corvalon")).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(inst + QStringLiteral("alice/libcorvalonbrowser.so")));

    // One user: the launcher hands the address over to the user's copy without asking.
    const ProgramRun r = launch({ kAddress }, {});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.dialogs.isEmpty());
    ASSERT_TRUE(waitFor([] { return browserWindowUp(QStringLiteral("alice")); })) << windowList();
    EXPECT_EQ(browsers(QStringLiteral("alice")).size(), 1);
}

TEST_F(StartupEndToEnd, WithoutALoadableLibraryTheProgramSaysWhereItLookedAndEnds)
{
    // A copy of the program alone, two folders below the temporary root: no library beside it
    // or one folder up.
    const QString folder = tree->path(QStringLiteral("lost/al/"));
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_BROWSER_PROGRAM), folder + QStringLiteral("Corvalon")));
    const QString parent = tree->path(QStringLiteral("lost/"));
    struct Row
    {
        const char *name;
        QByteArray library; // written to the parent folder; null: none
        QString expected; // the start of the line on the error output
    };
    const Row rows[] = {
        { "missing", QByteArray(),
          QStringLiteral("Corvalon: libcorvalonbrowser.so was not found in %1, %2").arg(folder, parent) },
        { "not a library", QByteArray("not a library"),
          QStringLiteral(
              "Corvalon: %1libcorvalonbrowser.so (searched %2, %1) could not be loaded: %1libcorvalonbrowser.so: ")
              .arg(parent, folder) },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.library.isNull()) {
            QFile f(parent + QStringLiteral("libcorvalonbrowser.so"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(row.library);
        }
        QProcess program;
        program.start(folder + QStringLiteral("Corvalon"), { kAddress });
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        const QString output = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_TRUE(output.startsWith(row.expected)) << output.toStdString();
        EXPECT_EQ(output.count(QLatin1Char('\n')), 1) << output.toStdString();
    }
}
