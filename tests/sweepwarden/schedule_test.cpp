// CorvalSweepwarden's 25 ms schedule driven tick by tick on a fake clock, over a fake desktop:
// it ends without a browser window of its user, and a browser whose heartbeat stays away gets
// the Antifreeze prompt once the first quiet period is over; Restart ends only that process and
// starts the user's browser again; "Ignore for a while" starts a quiet period. The popup lists
// it reads are taken only from regular files within their limit.
#include "foundation/prefstore.h"
#include "platform/modalseam.h"
#include "sweepwarden/corvalassist.h"

#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

class FakeClock : public THelperClock
{
public:
    quint32 tick = 100000;
    QDateTime now = QDateTime(QDate(2026, 12, 17), QTime(10, 0), Qt::UTC);
    quint32 GetTickCount() override { return tick; }
    QDateTime Now() override { return now; }
    void advance(int ms)
    {
        tick += quint32(ms);
        now = now.addMSecs(ms);
    }
};

class NoCounters : public TfrmCorvalAssist::TProcessList
{
public:
    bool ReadProcessCounters(const QString &, QList<TfrmCorvalAssist::TProcessCounters> &processes) override
    {
        processes.clear();
        return true;
    }
};

class FakeDesktop : public TfrmCorvalAssist::TDesktop
{
public:
    QList<WindowDirectory::WindowInfo> windows;
    QStringList kills, starts;
    bool ended = false;
    QList<WindowDirectory::WindowInfo> Windows() override { return windows; }
    bool KillProcess(qint64 pid, const QString &program) override
    {
        kills << QString::number(pid) + QLatin1Char(':') + program;
        return true;
    }
    bool StartProgram(const QString &file) override
    {
        starts << file;
        return true;
    }
    void EndProgram() override { ended = true; }
};

} // namespace

class AssistSchedule : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        folders =
            TAssistFolders::ForProgram(tree->path(QStringLiteral("install/bob/CorvalSweepwarden")), tree->dataHome());
        prefs = std::make_unique<TPrefStore>(folders.sUserKvdatDir + QStringLiteral("uprf.ini"));
        form = std::make_unique<TfrmCorvalAssist>(folders, *prefs, clock, counters, desktop);
    }
    void browserWindow(qint64 pid, const QString &caption)
    {
        WindowDirectory::WindowInfo w;
        w.className = QStringLiteral("TfrmBrowser");
        w.caption = caption;
        w.visible = true;
        w.processId = pid;
        w.handle = quint64(pid) << 32 | 1;
        desktop.windows << w;
    }
    // Runs the schedule for `ms` in 25 ms ticks, the heartbeat of `pid` (when not 0) every 3.5 s.
    void run(int ms, qint64 heartbeatPid = 0)
    {
        for (int t = 0; t < ms && !desktop.ended; t += 25) {
            clock.advance(25);
            if (heartbeatPid && t % 3500 == 0) {
                CopyDataMessage m;
                m.data = "d1   " + QByteArray::number(heartbeatPid) + '\0';
                form->WMCopyData(m);
            }
            form->timerThumbnailEggTimer();
        }
    }

    FakeClock clock;
    NoCounters counters;
    FakeDesktop desktop;
    TAssistFolders folders;
    std::unique_ptr<TPrefStore> prefs;
    std::unique_ptr<TfrmCorvalAssist> form;
    ScriptedDialogs dialogs;
};

TEST_F(AssistSchedule, EndsAtTheFirstExitCheckWithoutABrowserWindowOfItsUser)
{
    EXPECT_EQ(folders.sUserName, QStringLiteral("bob"));
    // A window of "jimbob" is not bob's.
    browserWindow(7, QStringLiteral("Corvalon - Page     (jimbob)"));
    ASSERT_TRUE(form->FormCreate());
    run(3000);
    EXPECT_FALSE(desktop.ended);
    run(1300);
    EXPECT_TRUE(desktop.ended);
}

TEST_F(AssistSchedule, AFrozenBrowserIsOfferedARestartAfterTheQuietPeriod)
{
    browserWindow(42, QStringLiteral("Corvalon - Example Domain     (bob)"));
    browserWindow(43, QStringLiteral("Corvalon - Other work     (bob)"));
    ASSERT_TRUE(form->FormCreate());
    run(60000, 42); // alive through the first quiet period
    EXPECT_TRUE(ModalSeam::shown().isEmpty());
    ModalAnswer restart;
    restart.result = 6;
    ModalSeam::pushAnswer(restart);
    run(61000); // the heartbeat stops: judged after 60,000 ms at the next check
    ASSERT_EQ(ModalSeam::shown().size(), 1);
    const ModalRequest prompt = ModalSeam::shown().first();
    EXPECT_EQ(prompt.title, QStringLiteral("Corvalon - Corval Antifreeze Helper     (Problem Instance: bob)"));
    EXPECT_TRUE(prompt.text.startsWith(QStringLiteral("It appears that Corvalon has been unresponsive")));
    EXPECT_TRUE(prompt.text.contains(QStringLiteral("Window Title of Problem Instance:  \"Example Domain\"")));
    // Only the frozen process ends; the user's browser starts again; the helper ends.
    EXPECT_EQ(desktop.kills, QStringList { QStringLiteral("42:Corvalon") });
    EXPECT_EQ(desktop.starts, QStringList { folders.sExeDir + QStringLiteral("Corvalon") });
    EXPECT_TRUE(desktop.ended);
}

TEST_F(AssistSchedule, IgnoreForAWhileWaitsForANewHeartbeatAndTheLongerPeriod)
{
    browserWindow(42, QStringLiteral("Corvalon - Example Domain     (bob)"));
    ASSERT_TRUE(form->FormCreate());
    run(50000, 42);
    ModalAnswer ignore;
    ignore.result = 2;
    ModalSeam::pushAnswer(ignore);
    run(64000);
    ASSERT_EQ(ModalSeam::shown().size(), 1);
    EXPECT_TRUE(form->bIgnoreAWhileMode);
    EXPECT_TRUE(desktop.kills.isEmpty());
    EXPECT_FALSE(desktop.ended);
    // Without a new heartbeat the browser is never judged again.
    run(400000);
    EXPECT_EQ(ModalSeam::shown().size(), 1);
    // With one, it is judged after 180,000 ms.
    run(100, 42);
    run(170000);
    EXPECT_EQ(ModalSeam::shown().size(), 1);
    run(20000);
    EXPECT_EQ(ModalSeam::shown().size(), 2);
}

// The helper's lists (the install folder's harmful domains, the user's permanent popup lists)
// are read at its start and on the browser's word: a named pipe in a list's place held the
// helper for good, a link to a device was read without end. Neither is read; the lists are
// read again once they are files.
TEST_F(AssistSchedule, ListsThatAreNoRegularFilesAreNotWaitedFor)
{
    browserWindow(42, QStringLiteral("Corvalon - Example Domain     (bob)"));
    const QString doe = folders.sInstallDir + QStringLiteral("kvdat/thedoe.dat");
    const QString urls = folders.sUserKvdatDir + QStringLiteral("PrmPpUrl.dt");
    const QString domains = folders.sUserKvdatDir + QStringLiteral("PrmPpDom.dt");
    QDir().mkpath(QFileInfo(doe).absolutePath());
    QDir().mkpath(folders.sUserKvdatDir);
    ASSERT_EQ(::mkfifo(QFile::encodeName(doe).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(urls).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), domains));
    ASSERT_TRUE(form->FormCreate());
    EXPECT_TRUE(form->sEvilDomainsText.isEmpty());
    EXPECT_TRUE(form->slistPopupURLs.isEmpty());
    EXPECT_TRUE(form->slistPopupDomains.isEmpty());
    EXPECT_FALSE(form->bURLPopupsPermaListInUse);
    EXPECT_FALSE(form->bDomainPopupsPermaListInUse);

    // Replaced by files, the popup lists are read on the browser's word.
    QFile::remove(urls);
    QFile::remove(domains);
    WriteTestFile(urls, "http://pop.example/a\r\n");
    WriteTestFile(domains, "pop.example\r\n");
    for (const QByteArray &command : { QByteArray("dru"), QByteArray("drd") }) {
        CopyDataMessage m;
        m.data = command + '\0';
        form->WMCopyData(m);
    }
    EXPECT_EQ(form->slistPopupURLs, QStringList { QStringLiteral("http://pop.example/a") });
    EXPECT_EQ(form->slistPopupDomains, QStringList { QStringLiteral("pop.example") });
    EXPECT_TRUE(form->bURLPopupsPermaListInUse);
    EXPECT_TRUE(form->bDomainPopupsPermaListInUse);
}

TEST_F(AssistSchedule, PopupListsAreReadOnlyFromRegularFilesWithinTheirLimit)
{
    // The helper reads the user's popup lists at its start and again on "dru" and "drd". A named
    // pipe is not waited for, a link to a device is not read without end and a file past the
    // limit is not read: each leaves its list empty and out of use, and the helper goes on.
    const QString urls = folders.sUserKvdatDir + QStringLiteral("PrmPpUrl.dt");
    const QString domains = folders.sUserKvdatDir + QStringLiteral("PrmPpDom.dt");
    const auto reload = [&] {
        for (const char *command : { "dru", "drd" }) {
            CopyDataMessage m;
            m.data = QByteArray(command) + '\0';
            form->WMCopyData(m);
        }
    };
    struct Case
    {
        const char *name;
        std::function<void(const QString &)> make;
        QStringList lines;
    };
    const Case cases[] = {
        { "regular file",
          [](const QString &at) { WriteTestFile(at, "[popups allowed]  http://a.example/*\r\n\n[popups blocked]  b\r\n"); },
          { QStringLiteral("[popups allowed]  http://a.example/*"), QString(), QStringLiteral("[popups blocked]  b") } },
        { "past the limit",
          [](const QString &at) { WriteTestFile(at, QByteArray(kMaxAssistListBytes + 1, 'a')); }, {} },
        { "link to a device", [](const QString &at) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), at)); }, {} },
        { "named pipe", [](const QString &at) { ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0600), 0); }, {} },
    };
    ASSERT_TRUE(form->FormCreate());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &at : { urls, domains }) {
            QFile::remove(at);
            c.make(at);
        }
        form->slistPopupURLs = form->slistPopupDomains = { QStringLiteral("stale") };
        reload();
        EXPECT_EQ(form->slistPopupURLs, c.lines);
        EXPECT_EQ(form->slistPopupDomains, c.lines);
        EXPECT_EQ(form->bURLPopupsPermaListInUse, !c.lines.isEmpty());
        EXPECT_EQ(form->bDomainPopupsPermaListInUse, !c.lines.isEmpty());
    }
    // At the start as well.
    TfrmCorvalAssist again(folders, *prefs, clock, counters, desktop);
    ASSERT_TRUE(again.FormCreate());
    EXPECT_TRUE(again.slistPopupURLs.isEmpty());
    EXPECT_FALSE(again.bURLPopupsPermaListInUse);
    EXPECT_FALSE(desktop.ended);
}
