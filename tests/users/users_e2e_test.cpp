// Runs the built CorvalUsers program in a temporary home and install folder, its dialogs answered
// from a script and its steps named in CORVALON_USERS_TEST_ACTIONS.
#include "platform/processes.h"
#include "platform/registry.h"
#include "platform/shellfolders.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

namespace {

// Polls instead of sleeping once: up to 500 checks with 20 ms between them, so about ten seconds
// before giving up, while a condition that holds early returns at once.
bool waitFor(const std::function<bool()> &condition)
{
    for (int i = 0; i < 500; ++i) {
        if (condition())
            return true;
        QThread::msleep(20);
    }
    // One more check after the last sleep, so a condition that became true during it still counts.
    return condition();
}

// Fixture that builds a small install folder for each test, runs CorvalUsers in it through
// runUsers and starts the copied programs through startUserProgram. The tests then judge the
// result from the logged dialogs, the files on disk, the registry values and the live processes.
class UsersProgramTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the next line already uses the tree.
        TempHomeTest::SetUp();
        inst = ShellFolders::withSlash(tree->installDir());
        // The install folder: the set-up program, stand-ins for the user's programs (the test
        // helper, which waits when started with "args") and the shared data.
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_USERS_PROGRAM), inst + QStringLiteral("CorvalUsers")));
        // Both names get the same helper binary. QFile::copy carries the permissions over, so the
        // copies can be started, and the first test compares a user's copy with the helper by
        // size.
        for (const char *program : { "Corvalon", "CorvalSweepwarden" })
            ASSERT_TRUE(QFile::copy(testHelperProgram(), inst + QLatin1String(program)));
        // Each of these four files is looked for again in the new user's data folder. The icon
        // changes place on the way: kvgrf/cache/site.ico ends up as kvgrf/userico/cached/site.ico.
        WriteTestFile(inst + QStringLiteral("kvdat/thedoe.dat"), "HARMFUL DOMAINS\r\n");
        WriteTestFile(inst + QStringLiteral("kvdat/notify.wav"), "RIFF");
        WriteTestFile(inst + QStringLiteral("kvdat/srch/Web.sch"), "https://search.example/?q=\r\n\r\nPL\r\n");
        WriteTestFile(inst + QStringLiteral("kvgrf/cache/site.ico"), "icon");
    }

    // Runs CorvalUsers with the given steps and dialog answers; returns the dialogs it showed.
    QList<QJsonObject> runUsers(const QString &actions, const QList<int> &answers)
    {
        // One object per expected dialog, in the order they are shown: the answers { 6, 1 } become
        // [{"result":6},{"result":1}].
        QJsonArray script;
        for (int a : answers)
            script.append(QJsonObject { { QStringLiteral("result"), a } });
        // The counter goes up here and is reused for the log name below, so the second run in one
        // test gets script-2.json and dialogs-2.log and does not read the dialogs of the first.
        const QString scriptFile = tree->path(QStringLiteral("script-%1.json").arg(++m_runs));
        const QString logFile = tree->path(QStringLiteral("dialogs-%1.log").arg(m_runs));
        QFile s(scriptFile);
        EXPECT_TRUE(s.open(QIODevice::WriteOnly));
        s.write(QJsonDocument(script).toJson());
        // Closing writes out the buffered JSON; the program started below could otherwise find an
        // empty script.
        s.close();

        QProcess users;
        // Starts from the test's own environment, so variables already set for this process are
        // passed on, and adds to it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program create its windows on a machine without a
        // display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("CORVALON_DIALOG_SCRIPT"), scriptFile);
        env.insert(QStringLiteral("CORVALON_DIALOG_LOG"), logFile);
        env.insert(QStringLiteral("CORVALON_USERS_TEST_ACTIONS"), actions);
        users.setProcessEnvironment(env);
        users.start(inst + QStringLiteral("CorvalUsers"), {});
        // Allows a minute. These are EXPECT checks because ASSERT needs a function returning void;
        // after a failure the log is still read and returned.
        EXPECT_TRUE(users.waitForFinished(60000));
        EXPECT_EQ(users.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(users.exitCode(), 0) << users.readAllStandardError().toStdString();

        // The log holds one JSON object per line. The split leaves an empty piece after a final
        // newline, which is skipped, and a log that cannot be opened gives an empty list, so
        // callers check the size before using at().
        QList<QJsonObject> shown;
        QFile log(logFile);
        if (log.open(QIODevice::ReadOnly))
            for (const QByteArray &line : log.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    shown << QJsonDocument::fromJson(line).object();
        return shown;
    }

    // Starts the user's own copy of a program and returns its process id once the helper has
    // written the marker file, so the process is known to have got going. User and program are
    // both in the marker name, which keeps bob-Corvalon.json apart from
    // bob-CorvalSweepwarden.json. The id stays 0 if the start sets none.
    qint64 startUserProgram(const QString &user, const QString &program)
    {
        const QString marker = tree->path(user + QLatin1Char('-') + program + QStringLiteral(".json"));
        qint64 pid = 0;
        EXPECT_TRUE(Processes::started(Processes::startProgram(inst + user + QLatin1Char('/') + program,
                                                               { QStringLiteral("args"), marker }, {}, &pid)));
        EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(marker); }));
        return pid;
    }

    // Ends in a slash, so file and user names are appended to it directly.
    QString inst;
    int m_runs = 0;
};

} // namespace

TEST_F(UsersProgramTest, CreatesTwoUsersWithFoldersCopiesShortcutsAndRegistryValues)
{
    // Two dialogs and so two answers per user: entries 0 and 1 belong to alice, 2 and 3 to bob.
    const QList<QJsonObject> shown = runUsers(QStringLiteral("create:alice;create:bob"), { 6, 1, 6, 1 });
    // Must stop the test on a mismatch, since at() below would go past the end of a shorter list.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown.at(0).value(QStringLiteral("title")).toString(),
              QStringLiteral("Corvalon - Confirm New User Creation"));
    EXPECT_TRUE(shown.at(1)
                    .value(QStringLiteral("text"))
                    .toString()
                    .startsWith(QStringLiteral(
                        "\rNew Corvalon User Created.\r\r  A desktop shortcut was created for \"alice\".")));
    EXPECT_TRUE(shown.at(3).value(QStringLiteral("text")).toString().contains(QStringLiteral("\"bob\".")));

    for (const char *u : { "alice", "bob" }) {
        const QString user = QLatin1String(u);
        SCOPED_TRACE(u);
        const QString program = inst + user + QLatin1Char('/');
        EXPECT_TRUE(QFileInfo(program + QStringLiteral("Corvalon")).isExecutable());
        EXPECT_TRUE(QFileInfo(program + QStringLiteral("CorvalSweepwarden")).isExecutable());
        EXPECT_EQ(QFileInfo(program + QStringLiteral("Corvalon")).size(), QFileInfo(testHelperProgram()).size());
        // The user's data lies under the application data folder, apart from the program folder
        // checked above.
        const QString data = ShellFolders::applicationData() + QStringLiteral("Corvalon Web Browser/") + user + '/';
        for (const char *folder : { "kvdat/srch", "kvgrf/thb", "kvgrf/siteico", "kvgrf/avat", "kvgrf/userico/cached" })
            EXPECT_TRUE(QFileInfo(data + QLatin1String(folder)).isDir()) << folder;
        EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("kvdat/thedoe.dat")));
        EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("kvdat/notify.wav")));
        EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("kvdat/srch/Web.sch")));
        EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("kvgrf/userico/cached/site.ico")));

        QFile entry(ShellFolders::desktop() + user + QStringLiteral("'s Corval.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        const QByteArray text = entry.readAll();
        // The program path in Exec is quoted, while the folder in Path stands bare.
        EXPECT_TRUE(text.contains("Exec=\"" + (program + QStringLiteral("Corvalon")).toUtf8() + "\"\n"));
        EXPECT_TRUE(text.contains("Path=" + program.toUtf8() + "\n"));
    }
    // Checked once outside the loop, because neither this folder nor the registry values below
    // carry a user name.
    EXPECT_TRUE(QFileInfo(ShellFolders::documents() + QStringLiteral("CorvalWP/Autosaved")).isDir());
    EXPECT_EQ(Registry::readString(Registry::Hive::CurrentUser, QStringLiteral("Control Panel\\Desktop"),
                                   QStringLiteral("HungAppTimeout")),
              QStringLiteral("19000"));
    EXPECT_EQ(Registry::readInteger(Registry::Hive::CurrentUser,
                                    QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\"
                                                   "FEATURE_BLOCK_LMZ_SCRIPT"),
                                    QStringLiteral("Corvalon.exe")),
              0);
}

// Runs three helpers, two from bob's folder and one from alice's, then deletes bob. Alice's
// process and folder are the control: they must outlive the deletion.
TEST_F(UsersProgramTest, DeletingAUserStopsItsProgramsAndRemovesItsProgramFolderOnly)
{
    runUsers(QStringLiteral("create:alice;create:bob"), { 6, 1, 6, 1 });
    ASSERT_TRUE(QFileInfo::exists(inst + QStringLiteral("bob/Corvalon")));
    const qint64 bobBrowser = startUserProgram(QStringLiteral("bob"), QStringLiteral("Corvalon"));
    const qint64 bobHelper = startUserProgram(QStringLiteral("bob"), QStringLiteral("CorvalSweepwarden"));
    const qint64 aliceBrowser = startUserProgram(QStringLiteral("alice"), QStringLiteral("Corvalon"));

    // A deletion shows three dialogs here, and the last one reports the outcome.
    const QList<QJsonObject> shown = runUsers(QStringLiteral("delete:bob"), { 6, 6, 1 });
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.at(2).value(QStringLiteral("text")).toString(),
              QStringLiteral("\r\r    Corval User 'bob' has been deleted.\r\r         (user folder was moved to the "
                             "Recycle Bin)\r\r"));

    // Polled, since a stopped process may take a moment to disappear.
    EXPECT_TRUE(waitFor([&] { return !Processes::processAlive(bobBrowser) && !Processes::processAlive(bobHelper); }));
    EXPECT_TRUE(Processes::processAlive(aliceBrowser));
    EXPECT_FALSE(QFileInfo::exists(inst + QStringLiteral("bob")));
    EXPECT_TRUE(QFileInfo::exists(inst + QStringLiteral("alice/Corvalon")));
    // The data folder stays where it was; what moves to the trash is the program folder, found
    // under its own name in Trash/files.
    EXPECT_TRUE(QFileInfo(ShellFolders::applicationData() + QStringLiteral("Corvalon Web Browser/bob/kvdat")).isDir());
    EXPECT_TRUE(QFileInfo(ShellFolders::applicationData() + QStringLiteral("Trash/files/bob")).isDir());

    // The helper left running for alice would otherwise still be waiting after the test.
    Processes::terminateProcess(aliceBrowser, 0);
}
