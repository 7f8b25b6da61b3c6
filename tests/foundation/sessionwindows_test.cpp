// Browser windows of one user keep their sessions apart: names, window numbers held by locks,
// abandoned sessions and the recovery argument.
#include "foundation/sessionwindows.h"
#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace SessionWindows;

namespace {

class SessionWindowsTest : public ::testing::Test
{
protected:
    void TearDown() override { ReleaseOwnWindow(); }

    QString Kvdat() const { return m_dir.path() + QLatin1Char('/'); }
    void WriteSession(int layer, int window, int pages)
    {
        QByteArray bytes = "General|header\r\n";
        for (int i = 0; i < pages; ++i)
            bytes += "page line\r\n";
        ASSERT_TRUE(writeFileAtomically(Kvdat() + SessionNameFor(layer, window) + ".tbs", bytes));
    }
    bool SessionExists(int layer, int window) const
    {
        return QFile::exists(Kvdat() + SessionNameFor(layer, window) + ".tbs");
    }

    QTemporaryDir m_dir;
};

// A child process that holds window `window` until it is killed.
pid_t HoldWindowInChild(const QString &kvdat, int window)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        const char answer = ClaimOwnWindow(kvdat, window) == window ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    (void)!::read(ready[0], &answer, 1);
    ::close(ready[0]);
    if (answer != 'y') {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

void KillChild(pid_t pid)
{
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

} // namespace

TEST(SessionWindowNames, PrimaryAndFurtherWindows)
{
    EXPECT_EQ(SessionNameFor(2, 1), QStringLiteral("zz session - layer 2"));
    EXPECT_EQ(SessionNameFor(3, 7), QStringLiteral("zz session - layer 3 (window 7)"));
    const struct
    {
        const char *name;
        int window, layer;
    } cases[] = {
        { "zz session - layer 1", 1, 1 },
        { "  ZZ Session - Layer 3  ", 1, 3 },
        { "zz session - layer 2 (window 2)", 2, 2 },
        { "zz session - layer 1 (window 99)", 99, 1 },
        { "zz session - layer 1 (window 1)", 0, 0 }, // the primary has no number in its name
        { "zz session - layer 1 (window 07)", 0, 0 },
        { "zz session - layer 1 (window 100)", 0, 0 },
        { "zz session - layer 4", 0, 0 },
        { "zz session, previous - layer 1", 0, 0 },
        { "my zz session - layer 1", 0, 0 },
        { "zz session - layer ", 0, 0 },
        { "zz session - layer 12", 0, 0 },
        { "zz session - layer 1 (window 2", 0, 0 },
        { "zz session - layer 1(window 2)", 0, 0 },
        { "zz session - layer 1 (window )", 0, 0 },
        { "zz session - layer 1 (window 2x)", 0, 0 },
        { "zz session - layer 1 (WINDOW 4)", 4, 1 },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WindowOfSessionName(QString::fromUtf8(c.name)), c.window) << c.name;
        EXPECT_EQ(LayerOfSessionName(QString::fromUtf8(c.name)), c.layer) << c.name;
    }
}

TEST(SessionWindowNames, PreviousSessions)
{
    EXPECT_EQ(PreviousSessionNameFor(1, 1), QStringLiteral("zz session, previous - layer 1"));
    EXPECT_EQ(PreviousSessionNameFor(3, 12), QStringLiteral("zz session, previous - layer 3 (window 12)"));
    for (const char *name : { "zz session, previous - layer 2", " ZZ SESSION, PREVIOUS - LAYER 1 (WINDOW 5) " })
        EXPECT_TRUE(IsPreviousSessionName(QString::fromUtf8(name))) << name;
    for (const char *name : { "zz session - layer 2", "zz session, previous - layer 1 (window 1)",
                              "zz session, previous - layer 4", "zz session, previous - layer 1 (window 100)" })
        EXPECT_FALSE(IsPreviousSessionName(QString::fromUtf8(name))) << name;
}

TEST(SessionWindowNames, RecoveryArgument)
{
    EXPECT_EQ(WindowOfRecoveryArgument(RecoveryArgument(5)), 5);
    EXPECT_EQ(WindowOfRecoveryArgument(QStringLiteral(" [rsw]12 ")), 12);
    for (const char *other : { "", "[rsw]", "[rsw]1", "[rsw]0", "[rsw]100", "[rsw]3x", "http://a/[rsw]3", "[sfl]",
                               "[RSW]3", "[rsw]-3", "[rsw] 3", "[rsw]05" })
        EXPECT_EQ(WindowOfRecoveryArgument(QString::fromUtf8(other)), 0) << other;
}

TEST_F(SessionWindowsTest, FurtherWindowsClaimFreeNumbersAndSkipAbandonedSessions)
{
    ASSERT_EQ(OwnWindow(), kPrimaryWindow);
    // Window 2 ended abnormally and left a session; window 3 runs in another process.
    WriteSession(1, 2, 2);
    const pid_t other = HoldWindowInChild(Kvdat(), 3);
    ASSERT_GT(other, 0);

    EXPECT_EQ(ClaimOwnWindow(Kvdat()), 4);
    EXPECT_EQ(OwnWindow(), 4);
    EXPECT_EQ(AbandonedWindows(Kvdat()), QList<int> { 2 });

    // The running window's number cannot be claimed, not even when asked for.
    EXPECT_EQ(ClaimOwnWindow(Kvdat(), 3), 4);
    // The abandoned number can be when asked for: that window reopens its session.
    EXPECT_EQ(ClaimOwnWindow(Kvdat(), 2), 2);
    EXPECT_TRUE(AbandonedWindows(Kvdat()).isEmpty());

    // The other window dies with a session on disk: its session is abandoned now.
    WriteSession(2, 3, 1);
    KillChild(other);
    EXPECT_EQ(AbandonedWindows(Kvdat()), QList<int> { 3 });

    ReleaseOwnWindow();
    EXPECT_EQ(OwnWindow(), kPrimaryWindow);
    EXPECT_EQ(AbandonedWindows(Kvdat()), (QList<int> { 2, 3 }));
}

TEST_F(SessionWindowsTest, PagesAreCountedOverTheLayersOfOneWindow)
{
    WriteSession(1, 2, 3);
    WriteSession(3, 2, 2);
    WriteSession(1, 3, 5);
    WriteSession(1, 1, 7);
    EXPECT_EQ(CountSessionPages(Kvdat(), 2), 5);
    EXPECT_EQ(CountSessionPages(Kvdat(), 4), 0);
    // A file with a header only holds no page.
    WriteSession(2, 4, 0);
    EXPECT_EQ(CountSessionPages(Kvdat(), 4), 0);
}

TEST_F(SessionWindowsTest, SessionsAreRemovedOnlyWhileTheirWindowIsNotRunning)
{
    WriteSession(1, 2, 1);
    WriteSession(2, 2, 1);
    WriteSession(1, 3, 1);
    const pid_t other = HoldWindowInChild(Kvdat(), 3);
    ASSERT_GT(other, 0);

    EXPECT_FALSE(RemoveSessionFiles(Kvdat(), 3));
    EXPECT_TRUE(SessionExists(1, 3));
    EXPECT_TRUE(RemoveSessionFiles(Kvdat(), 2));
    EXPECT_FALSE(SessionExists(1, 2) || SessionExists(2, 2));
    // The primary window's sessions are never removed this way.
    WriteSession(1, 1, 1);
    EXPECT_FALSE(RemoveSessionFiles(Kvdat(), 1));
    EXPECT_TRUE(SessionExists(1, 1));
    KillChild(other);
}

TEST_F(SessionWindowsTest, AWindowClosedNormallyKeepsItsTabsAsPreviousSessionsAndWritesNoMore)
{
    // The primary window keeps its session for the next start.
    WriteSession(1, 1, 2);
    EXPECT_FALSE(EndOwnSessions(Kvdat()));
    EXPECT_TRUE(SessionExists(1, 1));

    const auto previous = [this](int layer) {
        return Kvdat() + PreviousSessionNameFor(layer, 2) + QStringLiteral(".tbs");
    };
    // An earlier window of number 2 left previous sessions of layers 1 and 3.
    ASSERT_TRUE(writeFileAtomically(previous(1), "old\r\n"));
    ASSERT_TRUE(writeFileAtomically(previous(3), "old\r\n"));
    ASSERT_EQ(ClaimOwnWindow(Kvdat()), 2);
    WriteSession(1, 2, 2);
    WriteSession(2, 2, 1);
    const QByteArray layer1 = readWholeFile(Kvdat() + SessionNameFor(1, 2) + ".tbs");
    EXPECT_TRUE(EndOwnSessions(Kvdat()));
    EXPECT_FALSE(SessionExists(1, 2) || SessionExists(2, 2));
    EXPECT_EQ(readWholeFile(previous(1)), layer1);
    EXPECT_TRUE(QFile::exists(previous(2)));
    EXPECT_FALSE(QFile::exists(previous(3)));
    EXPECT_EQ(OwnWindow(), 0);
    // Still held until the process ends: no new window takes the number meanwhile.
    EXPECT_TRUE(WindowIsRunning(Kvdat(), 2));
    EXPECT_TRUE(AbandonedWindows(Kvdat()).isEmpty());
}
