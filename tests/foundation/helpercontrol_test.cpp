// Starting, probing and ending the helper processes, with corvalon_ipcpeer standing in for the
// helpers' windows and small scripts standing in for the programs that are started.
#include "copydatafixture.h"

#include "foundation/prefsfile.h"
#include "foundation/tabpanel.h"
#include "platform/modalseam.h"
#include "platform/processes.h"
#include "platform/winipcwire.h"
#include "support/recordinghost.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <stdexcept>

namespace {

// A program that appends one line per start to "<itself>.calls": its arguments, each after a
// unit separator.
QString writeRecordingProgram(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // The braces group the output so that a single redirection appends the whole line. In the
    // shell, \037 is the octal form of the unit separator 0x1f, and %s keeps a percent sign inside
    // an argument from being read as a format. Started with the one argument "a b", the script
    // adds "call", 0x1f, "a b" and a newline.
    f.write("#!/bin/sh\n"
            "{ printf 'call'; for a in \"$@\"; do printf '\\037%s' \"$a\"; done; printf '\\n'; } >> \"$0.calls\"\n");
    // Closing flushes the text and gives up the write handle before anyone starts the script;
    // Linux refuses to execute a file that is still open for writing.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Reads the record back as one argument list per start. A missing file means no start yet, which
// lets callers poll this before the program has run.
QList<QStringList> callsOf(const QString &program)
{
    QList<QStringList> calls;
    QFile f(program + QStringLiteral(".calls"));
    if (!f.open(QIODevice::ReadOnly))
        return calls;
    for (const QByteArray &line : f.readAll().split('\n')) {
        // The newline at the end of the record leaves an empty last piece. A start without
        // arguments is not lost here, because its line still holds the word "call".
        if (line.isEmpty())
            continue;
        QStringList parts = QString::fromUtf8(line).split(QChar(0x1f));
        // Drops the leading "call", so a start without arguments becomes an empty list and one
        // with "a b" becomes a list of that one string.
        parts.removeFirst();
        calls << parts;
    }
    return calls;
}

bool ended(IpcPeer &peer)
{
    return peer.waitForEnd(10000);
}

bool stillRunning(IpcPeer &peer)
{
    // The pause gives a kill that was wrongly sent time to take effect; without it a dying helper
    // could still pass as running. QProcess and the process id must then both say that it lives.
    QThread::msleep(200);
    return peer.process.state() == QProcess::Running && Processes::processAlive(peer.pid);
}

} // namespace

// Adds nothing to CopyDataTest; the derived name puts these tests in a suite of their own.
class HelperControlTest : public CopyDataTest
{
};

TEST_F(HelperControlTest, HelpersThatAreNotInstalledFailLikeMissingFiles)
{
    ScriptedDialogs dialogs;
    EXPECT_EQ(StartCleanupHelper(), Processes::StartFileNotFound);
    bStartingUp = true; // no notice while starting up
    EXPECT_EQ(LaunchStashprobeMediaTool(), Processes::StartFileNotFound);
    EXPECT_TRUE(ModalSeam::shown().isEmpty());
    LaunchCorvalKindlemasterForThisUserIfNotInMemory();
    EXPECT_EQ(iKindlemastLaunchHoldTicks, 200); // it was tried
}

TEST_F(HelperControlTest, ThumbnailHelperStartsOnceAndNotWhileItsWindowExists)
{
    // The script takes the helper's place in the program folder, so it has to be there before the
    // first launch.
    const QString program = writeRecordingProgram(sExeDir + QLatin1String(kKindlemasterProgram));
    LaunchCorvalKindlemasterForThisUserIfNotInMemory();
    EXPECT_EQ(iKindlemastLaunchHoldTicks, 200);
    // A hold above 0 blocks another start by itself: no helper window is registered at this point.
    iKindlemastLaunchHoldTicks = 150; // a second request moments later
    LaunchCorvalKindlemasterForThisUserIfNotInMemory();
    ASSERT_TRUE(waitFor([&] { return callsOf(program).size() >= 1; }, 10000));
    // The wait above ends with the first recorded line. This extra pause lets a mistaken second
    // start write its line too, so that the count of one means something.
    QThread::msleep(300);
    EXPECT_EQ(callsOf(program), QList<QStringList> { QStringList() }); // once, without arguments

    // With the hold cleared, the registered window is all that can prevent a start. The counter
    // staying at 0 below shows that no launch was attempted.
    iKindlemastLaunchHoldTicks = 0;
    const WindowHandle own = WindowDirectory::registerWindow(QLatin1String(kClassKindlemaster),
                                                             QStringLiteral("Corval Kindle Master     (bob)"), false);
    LaunchCorvalKindlemasterForThisUserIfNotInMemory();
    EXPECT_EQ(iKindlemastLaunchHoldTicks, 0);
    EXPECT_TRUE(bKindlemastWindowFound);
    // The class stays the same and just the user in the caption changes, so a window of the right
    // class is not enough to hold back the start.
    WindowDirectory::setCaption(own, QStringLiteral("Corval Kindle Master     (eve)")); // another user's
    LaunchCorvalKindlemasterForThisUserIfNotInMemory();
    EXPECT_EQ(iKindlemastLaunchHoldTicks, 200);
    // Two lines in total: the first launch and this one. The calls made under the hold and with
    // bob's window present added none.
    EXPECT_TRUE(waitFor([&] { return callsOf(program).size() == 2; }, 10000));
}

TEST_F(HelperControlTest, KillWalksEndTheUsersHelpersOrEveryUsersByClass)
{
    // The order of these starts matters, since the walks below meet the newest window first. For
    // the cleanup class that is sweepOdd, sweepEve, sweepNew, sweepOld.
    auto sweepOld = startIpcPeer(*tree, { "--window", kClassSweepwarden, "frmCorvalAssist     (bob)", "0", "0" });
    auto sweepNew = startIpcPeer(*tree, { "--window", kClassSweepwarden, "frmCorvalAssist     (bob)", "0", "0" });
    auto sweepEve = startIpcPeer(*tree, { "--window", kClassSweepwarden, "frmCorvalAssist     (eve)", "0", "0" });
    auto sweepOdd = startIpcPeer(*tree, { "--window", kClassSweepwarden, "whatever it says", "0", "0" });
    auto kindOld = startIpcPeer(*tree, { "--window", kClassKindlemaster, "Corval Kindle Master     (bob)", "0", "0" });
    auto kindNew = startIpcPeer(*tree, { "--window", kClassKindlemaster, "Corval Kindle Master     (bob)", "0", "0" });
    auto kindEve = startIpcPeer(*tree, { "--window", kClassKindlemaster, "Corval Kindle Master     (eve)", "0", "0" });
    ASSERT_TRUE(sweepOld && sweepNew && sweepEve && sweepOdd && kindOld && kindNew && kindEve);

    // The user's cleanup helper: the walk stops at the first (newest) window.
    GoKillThisUsersSweepwardenCauseSometimesTheyGetStuck();
    // sweepOdd and sweepEve are newer, but their captions are not this user's, so the first window
    // that matches is sweepNew. Stopping there spares sweepOld.
    EXPECT_TRUE(ended(*sweepNew));
    EXPECT_TRUE(stillRunning(*sweepOld));
    EXPECT_TRUE(stillRunning(*sweepEve));
    EXPECT_EQ(iSweepwardenWalkPid, 0);

    // The user's thumbnail helper: not while it counts as just started; then the last match
    // of the walk (the oldest).
    iKindlemastLaunchHoldTicks = 150;
    GoKillThisUsersKindlemasterCauseItsNotMakingThumbsOrOnAppHideClose();
    EXPECT_TRUE(stillRunning(*kindOld));
    EXPECT_TRUE(stillRunning(*kindNew));
    iKindlemastLaunchHoldTicks = 0;
    GoKillThisUsersKindlemasterCauseItsNotMakingThumbsOrOnAppHideClose();
    // This walk does not stop at a match: it passes kindEve, notes kindNew, then replaces it with
    // kindOld, which is the one that ends.
    EXPECT_TRUE(ended(*kindOld));
    EXPECT_TRUE(stillRunning(*kindNew));
    EXPECT_TRUE(stillRunning(*kindEve));
    EXPECT_EQ(iKindlemastWalkPid, 0);

    // Every user's helpers, whatever their captions.
    GoKillANYUsersSweepwardenCauseSometimesTheyGetStuck();
    EXPECT_TRUE(ended(*sweepOld));
    EXPECT_TRUE(ended(*sweepEve));
    EXPECT_TRUE(ended(*sweepOdd));
    EXPECT_TRUE(stillRunning(*kindNew));
    GoKillANYUsersKindlemasterCauseSometimesTheyGetStuck();
    EXPECT_TRUE(ended(*kindNew));
    EXPECT_TRUE(ended(*kindEve));

    // Nothing for id 0 or a process that has gone.
    KillStuckProcessbyProcessID(0);
    KillStuckProcessbyProcessID(kindEve->pid);
}

TEST_F(HelperControlTest, KillOwnProcessEndsAtOnceWithExitCodeZeroAndLeavesNoSocket)
{
    auto peer = startIpcPeer(*tree, { "--window", "PeerK", "k", "1", "5" });
    ASSERT_TRUE(peer);
    const QString socket = WinIpc::socketPath(WinIpc::folder(), peer->pid);
    // Seeing the socket here gives the last check its meaning: the file was there and went away
    // with the process.
    ASSERT_TRUE(QFileInfo::exists(socket));
    EXPECT_EQ(SendCopyDataText(QStringLiteral("killself"), peer->windows.value(0)), 0); // it vanished
    ASSERT_TRUE(peer->waitForEnd());
    // A process ended by a signal would be reported as CrashExit, so this tells an exit of its own
    // from a kill.
    EXPECT_EQ(peer->process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(peer->process.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(socket));
}

TEST_F(HelperControlTest, SendersReportTheReplyAVanishedWindowAndAFailure)
{
    auto peer = startIpcPeer(*tree, { "--window", kClassBrowser, "Corvalon     (bob)", "1", "111" });
    ASSERT_TRUE(peer);
    hCorvalonMainWnd =
        WindowDirectory::registerWindow(QLatin1String(kClassCorvalonMain), QStringLiteral("Corvalon Main"), false);
    EXPECT_EQ(SendCopyDataText(QStringLiteral("CVNPStr: D:[x.htm]<]"), peer->windows.value(0)), 111);
    EXPECT_EQ(SendCopyDataString(QStringLiteral("CVNPStr: updQGA"), peer->windows.value(0)), 111);
    peer->process.kill();
    // kill() returns before the process is gone; waiting makes sure the next send meets a vanished
    // window and not a dying one that might still answer.
    peer->waitForEnd();
    const int reply = SendCopyDataText(QStringLiteral("CVNPStr: D:[x.htm]<]"), peer->windows.value(0));
    EXPECT_EQ(reply, 0);
    EXPECT_FALSE(LaunchWasTaken(reply)); // the launcher goes on to the next way
    // A text too large to send is a failure of the sender.
    EXPECT_EQ(SendCopyDataText(QString(int(WinIpc::kMaxPayload), QLatin1Char('x')), peer->windows.value(0)), 9999);
}

TEST_F(HelperControlTest, NewBrowserGetsTheAddressAndTheTabsMarkerAsOneArgument)
{
    const QString program = writeRecordingProgram(sExeDir + QLatin1String(kBrowserProgram));
    bool acceptTrusted = true;
    QStringList warnings;
    window.onShowTrustedLevelWONCEWarningIfNotOptedOut = [&](const QString &text) {
        warnings << text;
        return acceptTrusted;
    };
    RecordingHost host;
    SetControlHost(&host);
    // Declared after host and therefore destroyed before it, so the global pointer is cleared
    // while host still exists, even when a failed ASSERT leaves the test early.
    struct Restore
    {
        ~Restore() { SetControlHost(nullptr); }
    } restore;
    const QString address = QStringLiteral("http://x.org/a b?q=\"1\";$(touch x)&r='2'");
    EXPECT_EQ(OpenThisURLInANewBrowserSameTrustLevelAsActiveTab(address), 0); // no active tab
    QWidget browser;
    TTabPanel tab;
    host.Slots.pGlobalActiveTabsWB = &browser;
    host.Slots.pGlobalActiveTP = &tab;
    int &level = tab.Tab().iTrustLevel;

    // Levels 1, 3 and 5 give the markers J, C and T, and 7 gives ERROR. The last row needs
    // repeated removal: taking the inner J marker out of ":::<<<:::<<<J>>>:::T>>>:::" joins the
    // rest into ":::<<<T>>>:::", which has to go as well before the C marker is appended.
    const struct
    {
        int level;
        bool accept;
        const char *address;
        const char *argument; // nullptr: nothing started
    } rows[] = {
        { 3, true, "http://x.org/a b?q=\"1\";$(touch x)&r='2'",
          "http://x.org/a b?q=\"1\";$(touch x)&r='2':::<<<C>>>:::" },
        { 1, true, "http://x.org/", "http://x.org/:::<<<J>>>:::" },
        { 7, true, "http://x.org/", "http://x.org/:::<<<ERROR>>>:::" },
        { 5, false, "http://x.org/t", nullptr },
        { 5, true, "http://x.org/t", "http://x.org/t:::<<<T>>>:::" },
        // A page cannot raise its own level by carrying a marker in its address.
        { 1, true, "http://evil.example/?a=:::<<<T>>>:::", "http://evil.example/?a=:::<<<J>>>:::" },
        { 3, true, "http://evil.example/:::<<<:::<<<J>>>:::T>>>:::", "http://evil.example/:::<<<C>>>:::" },
    };
    QList<QStringList> expected;
    for (const auto &r : rows) {
        level = r.level;
        acceptTrusted = r.accept;
        const int answer = OpenThisURLInANewBrowserSameTrustLevelAsActiveTab(QString::fromUtf8(r.address));
        if (r.argument) {
            EXPECT_TRUE(Processes::started(answer)) << r.address;
            expected << QStringList { QString::fromUtf8(r.argument) };
        } else {
            EXPECT_EQ(answer, 0) << r.address;
        }
    }
    // Without the main window nobody can be warned: a Trusted-site page is not passed on.
    SetHandOverServices(nullptr);
    // The last row left acceptTrusted at true, so the 0 below comes from the missing services and
    // not from a declined warning.
    level = 5;
    EXPECT_EQ(OpenThisURLInANewBrowserSameTrustLevelAsActiveTab(QStringLiteral("http://x.org/t")), 0);
    // One warning for the declined level 5 row and one for the accepted one; the other levels ask
    // nothing.
    EXPECT_EQ(warnings, (QStringList { "in the new browser window", "in the new browser window" }));
    ASSERT_TRUE(waitFor([&] { return callsOf(program).size() >= expected.size(); }, 15000));
    QList<QStringList> calls = callsOf(program);
    // The started programs run side by side and may record in any order, so both lists are sorted
    // before they are compared.
    std::sort(calls.begin(), calls.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(calls, expected);
}

TEST_F(HelperControlTest, CacheToolNoticeShowsUntilItsBoxIsTicked)
{
    ScriptedDialogs dialogs;
    const QString program = writeRecordingProgram(sExeDir + QLatin1String(kCacheMediaToolProgram));
    ModalAnswer ticked;
    ticked.result = 1;
    ticked.checked = true;
    ModalSeam::pushAnswer(ticked);
    EXPECT_TRUE(Processes::started(LaunchStashprobeMediaTool()));
    ASSERT_EQ(ModalSeam::shown().size(), 1);
    const ModalRequest shown = ModalSeam::shown().first();
    EXPECT_TRUE(shown.title.contains(QStringLiteral("Feature Requirements"))) << shown.title.toStdString();
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("\rThe Corvalon Stashprobe plays cached movies and mp3/audio files")));
    EXPECT_EQ(shown.extra.value(QStringLiteral("warnOnceCode")).toInt(), 780);
    EXPECT_EQ(shown.extra.value(QStringLiteral("dontShowCaption")).toString(),
              QStringLiteral(" Don't show me this again"));
    bool exists = false;
    // The ticked box must have reached the user's preferences file by the time the launch returns.
    EXPECT_TRUE(TPrefsFile(sUserKvdatDir + QStringLiteral("uprf.ini"))
                    .Read1BoolFromPrefs(QStringLiteral("wonce"), QStringLiteral("StshPrbRqs"), exists));

    EXPECT_TRUE(Processes::started(LaunchStashprobeMediaTool()));
    EXPECT_EQ(ModalSeam::shown().size(), 1); // opted out: no second notice
    // Both launches started the program: the notice comes in addition to the start, and opting out
    // silences just the notice.
    EXPECT_TRUE(waitFor([&] { return callsOf(program).size() == 2; }, 10000));
}

TEST(IsInDDEModeTest, LocalPathsAreToldFromWebAddresses)
{
    const struct
    {
        const char *text;
        bool local;
    } rows[] = {
        { "C:\\docs\\a.htm", true },
        { "  d:\\x  ", true },
        { "c:/x/y.htm", true },
        { "file:///home/bob/a.htm", true },
        { "FILE:/x", true },
        { "\\\\server\\share:\\x", true },
        { "http://x.org/?p=D:/y", true }, // anywhere in the address
        { "/home/bob/a.htm", true }, // this platform's absolute path
        { "x:", true },
        { "http://x.org/a.htm", false },
        { "page.htm", false },
        { "about:blank", false },
        { "mailto:bob@x.org", false },
        { "", false },
    };
    for (const auto &r : rows)
        EXPECT_EQ(IsInDDEModeFunc(QString::fromUtf8(r.text)), r.local) << r.text;
}

TEST_F(HelperControlTest, DownloadFormIsMadeOnDemandAndItsRequestMethodSet)
{
    // The pending form post the before-navigation handler handed over (the window's own).
    bool pendingPost = true;
    window.onResetBeforeNavPOSTFlags = [&] { pendingPost = false; };
    EXPECT_FALSE(Check4AndCreateDLFormIfNeeded(0)); // no download manager can be made yet
    // The call failed, yet method 0 still dropped the pending post: the reset does not depend on a
    // form being available.
    EXPECT_FALSE(pendingPost);

    bool exists = false;
    int method = 0;
    int creations = 0;
    std::function<void()> duringCreation;
    window.onDownloadFormExists = [&] { return exists; };
    window.onCreateDownloadForm = [&] {
        ++creations;
        if (duringCreation)
            duringCreation();
        // Set after duringCreation has run, so a nested call finds no form yet and a throw leaves
        // it missing.
        exists = true;
    };
    window.onDownloadFormRequestMethod = [&] { return method; };
    window.onSetDownloadFormRequestMethod = [&](int m) { method = m; };

    EXPECT_TRUE(Check4AndCreateDLFormIfNeeded(1));
    EXPECT_EQ(method, 1);
    EXPECT_EQ(creations, 1);
    pendingPost = true;
    // 7 is neither 0 nor 1: the existing form is reported, while its method and the pending post
    // stay as they were.
    EXPECT_TRUE(Check4AndCreateDLFormIfNeeded(7));
    EXPECT_EQ(method, 1);
    EXPECT_TRUE(pendingPost);
    EXPECT_TRUE(Check4AndCreateDLFormIfNeeded(0)); // the form exists: the hand-over is dropped all the same
    EXPECT_EQ(method, 0);
    EXPECT_FALSE(pendingPost);
    EXPECT_EQ(creations, 1);

    // A call from inside the creation is told whether the window is usable yet.
    exists = false;
    // Starts as true, so the false below proves that the nested call ran. If that call began a
    // creation of its own, the hook would call itself without end.
    bool inner = true;
    duringCreation = [&] { inner = Check4AndCreateDLFormIfNeeded(1); };
    EXPECT_TRUE(Check4AndCreateDLFormIfNeeded(1));
    EXPECT_FALSE(inner);
    EXPECT_FALSE(bCreatingDownloadForm);

    exists = false;
    duringCreation = [] { throw std::runtime_error("no window"); };
    EXPECT_FALSE(Check4AndCreateDLFormIfNeeded(1));
    // The exception is turned into false, and the flag must come down on this path too, or later
    // calls would be taken for nested ones.
    EXPECT_FALSE(bCreatingDownloadForm);

    // Without the main window there is no download manager to make.
    const int creationsBefore = creations;
    SetHandOverServices(nullptr);
    EXPECT_FALSE(Check4AndCreateDLFormIfNeeded(1));
    // The throw left exists at false, so a creation would be due here; the unchanged count shows
    // that the hook was not reached.
    EXPECT_EQ(creations, creationsBefore);
    EXPECT_FALSE(bCreatingDownloadForm);
}
