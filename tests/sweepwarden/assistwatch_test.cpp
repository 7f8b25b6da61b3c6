// The rules of CorvalSweepwarden's watch tables: commands, the hang and heartbeat rules, the
// processor-load samples and the exit check.
#include "sweepwarden/assistwatch.h"
#include "sweepwarden/corvalassist.h"
#include "sweepwarden/thumblowthread.h"

#include "support/testenv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Sends the command with a closing zero byte. The hang tests below call ParseAssistCommand without
// one and expect the same parsing.
TAssistCommandEffect Send(TAssistWatch &w, const char *text, quint32 tick = 1000)
{
    return w.ParseAssistCommand(QByteArray(text) + '\0', tick);
}

// The table entry of `pid`, or null. Free entries hold pid 0, so asking for 0 would find a free
// one. The pointer leads into `w` and must not outlive it.
const TBrowserWatchEntry *Browser(const TAssistWatch &w, qint64 pid)
{
    for (const TBrowserWatchEntry &e : w.BrowserWatchTable)
        if (e.iPID == pid)
            return &e;
    return nullptr;
}

} // namespace

TEST(AssistCommands, EachCommandChangesItsTableOrSetting)
{
    struct Case
    {
        const char *text;
        bool rescue;
        TAssistCommandEffect effect;
        qint64 browserPid; // entry expected afterwards (0: none at all)
        int alive, busy;
        qint64 kindlerPid;
        int level;
    };
    // Read by column: with a rescue in progress "d1" and "b1" leave no entry, while "die15", "dru"
    // and "dp" still work. The level stays at 13 unless the number fits: 11 and 15 are taken, 10
    // and 16 are refused. A pid of 0 or one that is not a number adds nothing.
    const Case cases[] = {
        { "d1   1234", false, TAssistCommandEffect::None, 1234, 1, 0, 0, 13 },
        { "d+   1234", false, TAssistCommandEffect::None, 1234, 0, 1, 0, 13 },
        { "d-   1234", false, TAssistCommandEffect::None, 1234, 0, 0, 0, 13 },
        { "d1   0", false, TAssistCommandEffect::None, 0, 0, 0, 0, 13 },
        { "d1   x12", false, TAssistCommandEffect::None, 0, 0, 0, 0, 13 },
        { "d1   1234", true, TAssistCommandEffect::None, 0, 0, 0, 0, 13 },
        { "b1   77", false, TAssistCommandEffect::None, 0, 0, 0, 77, 13 },
        { "b1   77", true, TAssistCommandEffect::None, 0, 0, 0, 0, 13 },
        { "die11", false, TAssistCommandEffect::None, 0, 0, 0, 0, 11 },
        { "die15", true, TAssistCommandEffect::None, 0, 0, 0, 0, 15 },
        { "die16", false, TAssistCommandEffect::None, 0, 0, 0, 0, 13 },
        { "die10", false, TAssistCommandEffect::None, 0, 0, 0, 0, 13 },
        { "die", false, TAssistCommandEffect::None, 0, 0, 0, 0, 13 },
        { "dieab", false, TAssistCommandEffect::None, 0, 0, 0, 0, 13 },
        { "dru  ", true, TAssistCommandEffect::ReloadUrlList, 0, 0, 0, 0, 13 },
        { "drd  ", false, TAssistCommandEffect::ReloadDomainList, 0, 0, 0, 0, 13 },
        { "dp   1234", true, TAssistCommandEffect::StartBrowserDropDelay, 0, 0, 0, 0, 13 },
        { "bp   0", false, TAssistCommandEffect::StartKindlerDropDelay, 0, 0, 0, 0, 13 },
        { "zz   1234", false, TAssistCommandEffect::None, 0, 0, 0, 0, 13 },
        { "", false, TAssistCommandEffect::None, 0, 0, 0, 0, 13 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TAssistWatch w;
        w.bRescueInProgress = c.rescue;
        EXPECT_EQ(Send(w, c.text, 5000), c.effect);
        // The lookup is for 1234 in every case; `browserPid` only tells whether that entry should
        // exist.
        const TBrowserWatchEntry *e = Browser(w, 1234);
        if (c.browserPid) {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->iAlive, c.alive);
            EXPECT_EQ(e->iBusy, c.busy);
            // Only "d1" stamps the tick. An entry made by "d+" or "d-" keeps 0, so it counts as
            // never having sent a heartbeat.
            EXPECT_EQ(e->dwLastTick, c.alive ? 5000u : 0u);
        } else {
            EXPECT_EQ(e, nullptr);
        }
        EXPECT_EQ(w.KindlerWatchTable[0].iPID, c.kindlerPid);
        EXPECT_EQ(w.iOutsidePopupLevel, c.level);
    }
}

TEST(AssistCommands, HeartbeatsRefreshTheirEntryAndDropsTakeTheLastPid)
{
    TAssistWatch w;
    Send(w, "d1   1234", 100);
    Send(w, "d1   1234", 900);
    EXPECT_EQ(Browser(w, 1234)->dwLastTick, 900u);
    // The second heartbeat reused the first entry; a duplicate would have landed in slot 1.
    EXPECT_EQ(w.BrowserWatchTable[1].iPID, 0);
    Send(w, "d+   1234");
    EXPECT_TRUE(w.bBrowserModal);
    Send(w, "d-   1234");
    EXPECT_FALSE(w.bBrowserModal);

    // "dp" then "bp": the one pending pid is the second's.
    Send(w, "dp   1234");
    Send(w, "bp   555");
    EXPECT_EQ(w.iPendingDropPID, 555);
    // Dropping 555, which has no browser entry, must leave 1234 alone; 1234 goes only when it is
    // named itself.
    w.DropProcessFromTables(w.iPendingDropPID, 1);
    EXPECT_NE(Browser(w, 1234), nullptr);
    w.DropProcessFromTables(1234, 1);
    EXPECT_EQ(Browser(w, 1234), nullptr);

    // A full table ends the helper.
    TAssistWatch full;
    // Each pid is different, so each one takes a slot of its own. Pid 9999 then finds none left,
    // provided the table is smaller than that.
    for (int i = 1; i <= kWatchTableSize; ++i)
        ASSERT_EQ(Send(full, QByteArray("d1   " + QByteArray::number(i)).constData()), TAssistCommandEffect::None);
    EXPECT_EQ(Send(full, "d1   9999"), TAssistCommandEffect::EndHelper);
}

TEST(AssistHangRule, OnlyABrowserWhoseHeartbeatStayedAwayIsFrozen)
{
    struct Case
    {
        const char *name;
        QList<QByteArray> commands; // sent at tick 10,000
        quint32 checkTick;
        TWatchVerdict verdict;
    };
    // The limit itself is still allowed: with 60000 ms given, an age of 60000 is skipped and 60001
    // is frozen. An open modal dialog suspends the rule however old the heartbeat is, and a
    // browser without any heartbeat is never called frozen.
    const Case cases[] = {
        { "fresh heartbeat", { "d1   42" }, 10000 + 60000, TWatchVerdict::Skip },
        { "heartbeat 60,001 ms old", { "d1   42" }, 10000 + 60001, TWatchVerdict::Frozen },
        { "modal dialog up", { "d1   42", "d+   42" }, 10000 + 600000, TWatchVerdict::Skip },
        { "modal dialog closed", { "d1   42", "d+   42", "d-   42" }, 10000 + 600000, TWatchVerdict::Frozen },
        { "busy before any heartbeat", { "d+   42" }, 10000 + 600000, TWatchVerdict::Skip },
        { "never sent a heartbeat", {}, 10000 + 600000, TWatchVerdict::Skip },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TAssistWatch w;
        for (const QByteArray &command : c.commands)
            w.ParseAssistCommand(command, 10000);
        // A window found without an entry is recorded first and judged from the next check on.
        w.JudgeBrowser(42, 10000, 60000);
        EXPECT_EQ(w.JudgeBrowser(42, c.checkTick, 60000), c.verdict);
    }

    // After an "Ignore" every browser has to send a new heartbeat first.
    TAssistWatch w;
    w.ParseAssistCommand("d1   42", 10000);
    w.ResetBrowserHeartbeats(20000);
    // Half a second short of nothing: 500,000 ms is far past the 180,000 limit, yet the reset
    // heartbeat gives no age to judge.
    EXPECT_EQ(w.JudgeBrowser(42, 20000 + 500000, 180000), TWatchVerdict::Skip);
    w.ParseAssistCommand("d1   42", 30000);
    // The age counts from the new heartbeat at 30000, not from the reset at 20000.
    EXPECT_EQ(w.JudgeBrowser(42, 30000 + 180000, 180000), TWatchVerdict::Skip);
    EXPECT_EQ(w.JudgeBrowser(42, 30000 + 180001, 180000), TWatchVerdict::Frozen);
}

TEST(AssistHangRule, ASilentThumbnailHelperIsEndedAfterNineSeconds)
{
    TAssistWatch w;
    w.ParseAssistCommand("b1   7", 1000);
    // Nine seconds exactly is still in time; one millisecond more is not.
    EXPECT_EQ(w.JudgeKindler(7, 1000 + 9000), TWatchVerdict::Skip);
    EXPECT_EQ(w.JudgeKindler(7, 1000 + 9001), TWatchVerdict::Frozen);
    // The tick count wraps: differences are taken without sign.
    TAssistWatch wrap;
    wrap.ParseAssistCommand("b1   7", 0xFFFFF000u);
    // From 0xFFFFF000 to 0x00001000 is 0x2000, or 8192 ms across the wrap, which is within 9000.
    // The 5000 added next make 13192, which is over it.
    EXPECT_EQ(wrap.JudgeKindler(7, 0x00001000u), TWatchVerdict::Skip);
    EXPECT_EQ(wrap.JudgeKindler(7, 0x00001000u + 5000), TWatchVerdict::Frozen);
    // A rescue in progress suspends the verdict, even for a helper already found frozen above.
    w.bRescueInProgress = true;
    EXPECT_EQ(w.JudgeKindler(7, 1000 + 90000), TWatchVerdict::Skip);
}

TEST(AssistLoad, IntervalLoadRoundsHalvesToEvenAndNoTimeIsNoLoad)
{
    // The arguments are processor time before and after, then clock time before and after. The
    // result is a percentage of one processor, so it can exceed 100.
    EXPECT_EQ(LoadOfInterval(0, 100, 0, 100), 100);
    EXPECT_EQ(LoadOfInterval(0, 200, 0, 100), 200); // two processors busy
    EXPECT_EQ(LoadOfInterval(0, 845, 0, 1000), 84); // 84.5
    EXPECT_EQ(LoadOfInterval(0, 835, 0, 1000), 84); // 83.5
    // Equal clock readings would mean a division by zero; the load is 0 instead.
    EXPECT_EQ(LoadOfInterval(0, 50, 7, 7), 0);
}

namespace {

// Feeds `loads` (percent per interval) as samples 1 s apart after a first baseline sample; the
// verdict of each.
QList<TLoadVerdict> FeedBrowser(TAssistWatch &w, qint64 pid, const QList<int> &loads)
{
    QList<TLoadVerdict> out;
    // One second is 1e7 units here, so a load of 96 adds 9.6e6 of processor time to 1e7 of clock
    // time. The baseline's own verdict is dropped, which makes out[i] the answer to loads[i].
    double cpu = 1e7, time = 1e9;
    w.BrowserSample(pid, cpu, time);
    for (int load : loads) {
        time += 1e7;
        cpu += 1e5 * load;
        out << w.BrowserSample(pid, cpu, time);
    }
    return out;
}

// The same feeding for the thumbnail helper, with the same units and the same discarded baseline.
QList<TLoadVerdict> FeedKindler(TAssistWatch &w, qint64 pid, const QList<int> &loads)
{
    QList<TLoadVerdict> out;
    double cpu = 1e7, time = 1e9;
    w.KindlerSample(pid, cpu, time);
    for (int load : loads) {
        time += 1e7;
        cpu += 1e5 * load;
        out << w.KindlerSample(pid, cpu, time);
    }
    return out;
}

} // namespace

TEST(AssistLoad, ABusyProcessIsJudgedOnTheTenthSampleAfterItTookItsSlot)
{
    {
        SCOPED_TRACE("thumbnail helper at 96 %");
        TAssistWatch w;
        const QList<TLoadVerdict> v = FeedKindler(w, 9, QList<int>(11, 96));
        // Sample 1 takes the slot (contributing 0); samples 2 to 10 fill the ring; 11 judges.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(v[i], TLoadVerdict::None) << i;
        EXPECT_EQ(v[10], TLoadVerdict::KillKindler);
    }
    {
        SCOPED_TRACE("thumbnail helper at 95 %");
        TAssistWatch w;
        // Thirty samples are well past the eleven that sufficed at 96 %, so 95 % itself is not
        // enough for a kill.
        EXPECT_FALSE(FeedKindler(w, 9, QList<int>(30, 95)).contains(TLoadVerdict::KillKindler));
    }
    {
        SCOPED_TRACE("browser at 100 %");
        TAssistWatch w;
        const QList<TLoadVerdict> v = FeedBrowser(w, 5, QList<int>(11, 100));
        // The browser gets an OrphanCheck one sample before the Prompt; the helper has no such
        // step in the case above.
        EXPECT_EQ(v[9], TLoadVerdict::OrphanCheck);
        EXPECT_EQ(v[10], TLoadVerdict::Prompt);
    }
    {
        SCOPED_TRACE("browser alternating 90 % and 100 %");
        TAssistWatch w;
        QList<int> loads;
        // The loads average 95 %, which brings no Prompt, but neither 90 nor 100 gives the slot
        // up.
        for (int i = 0; i < 40; ++i)
            loads << (i % 2 ? 100 : 90);
        const QList<TLoadVerdict> v = FeedBrowser(w, 5, loads);
        EXPECT_FALSE(v.contains(TLoadVerdict::Prompt));
        EXPECT_EQ(w.BrowserHighLoadSlots[0].iPID, 5);
    }
    {
        SCOPED_TRACE("browser at 50 %");
        TAssistWatch w;
        const QList<TLoadVerdict> v = FeedBrowser(w, 5, QList<int>(40, 50));
        EXPECT_EQ(v.count(TLoadVerdict::None), 40);
        // A load of 50 % never claims a slot, so there is nothing to average.
        EXPECT_EQ(w.BrowserHighLoadSlots[0].iPID, 0);
    }
    {
        SCOPED_TRACE("a drop to 83 % empties the slot");
        TAssistWatch w;
        // A single low sample is enough, whatever the three before it were; compare the 90 %
        // samples above, which keep the slot.
        FeedBrowser(w, 5, { 100, 100, 100, 83 });
        EXPECT_EQ(w.BrowserHighLoadSlots[0].iPID, 0);
    }
}

TEST(AssistExitCheck, EndsWithoutAWindowExceptDuringTheRescueGrace)
{
    struct Case
    {
        int grace;
        bool window, rescue;
        bool end;
        int graceAfter;
        quint32 holdAfter;
    };
    // Without a window, a grace of 0 ends the program and a grace of 3 drops to 2. A window
    // without a rescue clears the grace, and a window with one sets it to 6. Whenever grace
    // remains, the hang check is held until 8000 ms after the current tick of 1000; otherwise the
    // hold is the tick itself.
    const Case cases[] = {
        { 0, false, false, true, 0, 0 },          { 3, false, false, false, 2, 1000 + 8000 },
        { 3, true, false, false, 0, 1000 },       { 0, true, true, false, 6, 1000 + 8000 },
        { 2, true, true, false, 6, 1000 + 8000 }, { 0, true, false, false, 0, 1000 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.grace << c.window << c.rescue);
        const TExitDecision d = DecideExitCheck(c.grace, c.window, c.rescue, 1000);
        EXPECT_EQ(d.endProgram, c.end);
        // When the program ends, the other two fields have no meaning here and are not compared.
        if (!c.end) {
            EXPECT_EQ(d.iExitGraceChecks, c.graceAfter);
            EXPECT_EQ(d.dwHangCheckHoldTick, c.holdAfter);
        }
    }
    // After the rescue dialog closes without a window: six more checks, the seventh ends.
    TExitDecision d = DecideExitCheck(0, true, true, 0);
    int checks = 0;
    // The grace runs from 6 down to 0 in six checks, and the next one ends. The bound of 20 keeps
    // a grace that never runs out from hanging the test.
    while (!d.endProgram && checks < 20) {
        d = DecideExitCheck(d.iExitGraceChecks, false, false, 0);
        ++checks;
    }
    EXPECT_EQ(checks, 7);
}

TEST(AssistPrompt, CaptionsNameTheirUserExactly)
{
    struct Case
    {
        const char *caption;
        bool named;
        const char *user, *title;
    };
    // The user comes from the last pair of parentheses, while the title stops at the first: "A (b)
    // page  (alice) " gives alice and "A". Blanks around the caption are ignored, and parentheses
    // holding only a blank name nobody.
    const Case cases[] = {
        { "Corvalon - Example Domain (bob)", true, "bob", "Example Domain" },
        { "  Corvalon - A (b) page  (alice) ", true, "alice", "A" },
        { "Corvalon - no user", false, "", "" },
        { "Corvalon - ( )", false, "", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        QString user, title;
        EXPECT_EQ(TfrmCorvalAssist::UserAndTitleFromCaption(QString::fromUtf8(c.caption), user, title), c.named);
        if (c.named) {
            EXPECT_EQ(user, QString::fromUtf8(c.user));
            EXPECT_EQ(title, QString::fromUtf8(c.title));
        }
    }
    QString user, title;
    TfrmCorvalAssist::UserAndTitleFromCaption(
        QStringLiteral("Corvalon - ") + QString(120, QLatin1Char('x')) + QStringLiteral(" (bob)"), user, title);
    // A title of 120 characters is cut to 100 before the dots are added, so the result is 103
    // long.
    EXPECT_EQ(title, QString(100, QLatin1Char('x')) + QStringLiteral("..."));

    // Each \r breaks a line, and the doubled one survives as an empty line.
    EXPECT_EQ(TfrmCorvalAssist::PromptLines(QStringLiteral("One.\r\rTwo.\r"), QStringLiteral("Page")),
              (QStringList { QStringLiteral("One."), QString(), QStringLiteral("Two."), QString(),
                             QStringLiteral("Window Title of Problem Instance:  \"Page\""), QString(),
                             QStringLiteral("Please select from the following options...") }));
}

class AssistPruning : public TempHomeTest
{
};

TEST_F(AssistPruning, ThumbnailsGoAfterSevenDaysAndSiteIconsAfterTwo)
{
    const QString thb = tree->path(QStringLiteral("thb/"));
    const QString ico = tree->path(QStringLiteral("siteico/"));
    const QDateTime now = QDateTime::currentDateTime();
    struct File
    {
        QString path;
        qint64 ageSeconds;
        bool kept;
    };
    const qint64 hour = 3600, day = 24 * hour;
    // Distance from now counts in both directions, so a thumbnail dated over seven days ahead goes
    // too. In the thumbnail folder a .bmp stays at any age tested, while in the icon folder the
    // .png goes like the .ico. The ages keep at least a minute from each limit, so the test's own
    // running time cannot tip a case.
    const QList<File> files = {
        { thb + QStringLiteral("young.jpg"), 6 * day + 23 * hour, true },
        { thb + QStringLiteral("old.jpg"), 7 * day + 60, false },
        { thb + QStringLiteral("future.jpg"), -(7 * day + 60), false },
        { thb + QStringLiteral("old.bmp"), 30 * day, true },
        { ico + QStringLiteral("young.ico"), 47 * hour, true },
        { ico + QStringLiteral("old.ico"), 48 * hour + 60, false },
        { ico + QStringLiteral("old.png"), 48 * hour + 60, false },
    };
    for (const File &f : files) {
        WriteTestFile(f.path, "x");
        // Qt sets a file time only through an open file.
        QFile file(f.path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // A negative age moves the time into the future.
        ASSERT_TRUE(file.setFileTime(now.addSecs(-f.ageSeconds), QFileDevice::FileModificationTime));
    }
    TThumbLowThread *thread = new TThumbLowThread(thb, ico);
    thread->start();
    // The files may be looked at only after the thread has finished.
    ASSERT_TRUE(thread->wait(10000));
    for (const File &f : files)
        EXPECT_EQ(QFile::exists(f.path), f.kept) << f.path.toStdString();
    // Missing folders: nothing to do.
    EXPECT_EQ(PruneOldFiles(tree->path(QStringLiteral("none/")), QStringLiteral("*"), 1, now), 0);
}
