#include "platform/processes.h"
#include "platform/system.h"
#include "support/testenv.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <unistd.h>

class ProcessesTest : public TempHomeTest
{
};

static bool waitForFile(const QString &path, int ms)
{
    for (int waited = 0; waited < ms; waited += 20) {
        if (QFile::exists(path))
            return true;
        QThread::msleep(20);
    }
    return false;
}

TEST_F(ProcessesTest, DetachedChildGetsEachArgumentIntactAndIsTerminatedById)
{
    const QString out = tree->path(QStringLiteral("args.json"));
    const QStringList args { QStringLiteral("http://x.org/?a=1&b=\"two words\""), QStringLiteral("  blanks  "),
                             QStringLiteral("it's; $(echo no) `no`"), QString() };
    qint64 pid = 0;
    const int answer =
        Processes::startProgram(testHelperProgram(), QStringList { QStringLiteral("args"), out } + args, {}, &pid);
    ASSERT_TRUE(Processes::started(answer)) << answer;
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitForFile(out, 20000));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(f.readAll()).array().toVariantList(), QVariant(args).toList());

    bool listed = false;
    for (const auto &e : Processes::processList())
        listed = listed || (e.pid == pid && e.exeName == QLatin1String("corvalon_testhelper"));
    EXPECT_TRUE(listed);

    EXPECT_TRUE(Processes::processAlive(pid));
    EXPECT_TRUE(Processes::terminateProcess(pid, 2000));
    bool gone = false;
    for (int i = 0; i < 250 && !gone; ++i) {
        gone = !Processes::processAlive(pid);
        QThread::msleep(20);
    }
    EXPECT_TRUE(gone);
}

TEST_F(ProcessesTest, StartFailuresGiveTheWindowsStyleAnswers)
{
    EXPECT_EQ(Processes::startProgram(tree->path(QStringLiteral("nowhere/prog"))), Processes::StartPathNotFound);
    EXPECT_EQ(Processes::startProgram(tree->path(QStringLiteral("prog"))), Processes::StartFileNotFound);
    QFile plain(tree->path(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(Processes::startProgram(plain.fileName()), Processes::StartAccessDenied);
    EXPECT_FALSE(Processes::started(Processes::StartNoAssociation));
    EXPECT_EQ(Processes::openWithDesktop(tree->path(QStringLiteral("missing.txt"))), Processes::StartFileNotFound);
}

TEST_F(ProcessesTest, OwnIdPrioritiesAndTrimNeverFailTheCaller)
{
    EXPECT_EQ(Processes::currentProcessId(), static_cast<qint64>(::getpid()));
    Processes::setPriorityClass(Processes::PriorityClass::High); // may be refused without privilege
    Processes::setCurrentThreadPriority(Processes::ThreadPriority::Highest);
    Processes::setPriorityClass(Processes::PriorityClass::Normal);
    Processes::setCurrentThreadPriority(Processes::ThreadPriority::Normal);
    Processes::trimWorkingSet();
    EXPECT_FALSE(Processes::terminateProcess(0));
    EXPECT_FALSE(Processes::processAlive(-1));
}

TEST(SystemTest, TickCountWrapsAndDifferencesStaySigned)
{
    EXPECT_EQ(PlatformSystem::tickDiff(5u, 0xFFFFFFFBu), 10);
    EXPECT_EQ(PlatformSystem::tickDiff(0xFFFFFFFBu, 5u), -10);
    const qint64 a = PlatformSystem::monotonicMs();
    const quint32 t = PlatformSystem::GetTickCount();
    QThread::msleep(15);
    EXPECT_GE(PlatformSystem::monotonicMs() - a, 15);
    EXPECT_GE(PlatformSystem::tickDiff(PlatformSystem::GetTickCount(), t), 15);
}

TEST(SystemTest, VersionRecordIsAnNtLineReleaseAndLoginNameIsKnown)
{
    const auto v = PlatformSystem::platformVersion();
    EXPECT_EQ(v.platformId, 2);
    EXPECT_GT(v.major, 5);
    EXPECT_FALSE(PlatformSystem::loginName().isEmpty());
}
