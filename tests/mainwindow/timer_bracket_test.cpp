// The modal bracket's messages to the user's CorvalSweepwarden, received by a stand-in helper
// window registered in the window directory, and the shared busy test.
#include "timerfixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/copydatafixture.h"
#include "foundation/messagedlg.h"
#include "mainwindow/modalbracket.h"
#include "platform/modalseam.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The jobs of a hidden window whose messages to the helper are really sent.
struct SendingJobs : RecordingJobs
{
    SendingJobs() { visible = false; }
    // The leading :: reaches the free function; without it the call would resolve to this member
    // and recurse. Nothing is recorded here, so the tests judge the messages by the helper's log
    // and not by counting calls on the jobs.
    void SendTheSweepwardenACopyDataMessage(int code) override { ::SendTheSweepwardenACopyDataMessage(code); }
};

// Fixture that joins a master timer to a helper window which logs what it receives. The timer
// works on host, controls, jobs and input, which the tests go on changing after it is built, so
// these are plain members that outlive it, while the timer and the helper are made in SetUp and
// released in a fixed order in TearDown.
class ModalBracketTest : public CopyDataTest
{
protected:
    RecordingHost host;
    TBrowserControls controls;
    FakeTimerInput input;
    SendingJobs jobs;
    std::unique_ptr<TMasterTimer> timer;
    std::unique_ptr<IpcPeer> helper;
    QString log;

    void SetUp() override
    {
        // The base goes first because it provides the tree that the log path and the helper below
        // need.
        CopyDataTest::SetUp();
        timer = std::make_unique<TMasterTimer>(host, controls, jobs, &input);
        log = tree->path(QStringLiteral("helper.log"));
        helper = startIpcPeer(*tree,
                              { QStringLiteral("--window"), QLatin1String(kClassSweepwarden),
                                QStringLiteral("CorvalSweepwarden (bob)"), QStringLiteral("0"), QStringLiteral("1"),
                                QStringLiteral("--log"), log });
        // A fatal failure in SetUp keeps the test body from running, so no test waits for texts
        // from a helper that did not start; TearDown still runs.
        ASSERT_TRUE(helper);
    }
    void TearDown() override
    {
        // A test may have installed a pointer to the timer's own bracket, so it is taken out
        // before the timer is destroyed. The helper ends before the base clears up the tree that
        // holds its log.
        InstallModalBracket(nullptr);
        helper.reset();
        timer.reset();
        CopyDataTest::TearDown();
    }

    // The texts the helper window received, in order.
    QStringList received()
    {
        QFile f(log);
        // Until the log can be opened the answer is an empty list, which waitForTexts simply takes
        // as "not there yet".
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList texts;
        for (const QByteArray &line : f.readAll().split('\n')) {
            // A log line counts only with exactly five fields, which also skips the empty piece
            // after the last newline. The fifth field is the payload in hex, cut at its first zero
            // byte: "642b00" gives "d+".
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 5)
                texts << QString::fromUtf8(QByteArray::fromHex(fields.at(4)).split('\0').value(0));
        }
        return texts;
    }
    // Waits for at least count texts but ignores whether the wait succeeded: it returns everything
    // logged so far, so a missing or an extra text shows up in the caller's comparison. The log is
    // cumulative, and counts therefore include the texts of earlier steps.
    QStringList waitForTexts(int count)
    {
        waitFor([&] { return received().size() >= count; }, 5000);
        return received();
    }
    QString pid() const { return QString::number(QCoreApplication::applicationPid()); }
    // Builds the expected text: the command, three spaces and the process id of this test, which
    // is the sender. With process id 4321, "d+" becomes "d+   4321".
    QString d(const char *command) const { return QLatin1String(command) + QStringLiteral("   ") + pid(); }
};

} // namespace

TEST_F(ModalBracketTest, DialogUpAndDownTellTheHelper)
{
    // The argument false means that a modal dialog goes up, true that it has come down.
    timer->bracket.WriteSupplementalModelessFlag(false);
    EXPECT_TRUE(host.Marks.bModalUIUp);
    EXPECT_TRUE(timer->bracket.bOwnModalUp);
    EXPECT_EQ(waitForTexts(1), QStringList { d("d+") });
    // Moves the fake clock between the two calls, so that the heartbeat stamp checked at the end
    // can only match if it was taken when the dialog came down.
    input.ms += 777;
    timer->bracket.WriteSupplementalModelessFlag(true);
    EXPECT_FALSE(host.Marks.bModalUIUp);
    EXPECT_FALSE(timer->bracket.bOwnModalUp);
    // Coming down sends two texts, "d-" and then "d1"; the first entry is still the one from going
    // up.
    EXPECT_EQ(waitForTexts(3), (QStringList { d("d+"), d("d-"), d("d1") }));
    EXPECT_EQ(timer->bracket.dwLastSweepwardenHeartbeatTick, input.ms);
}

TEST_F(ModalBracketTest, DuringStartUpTheHelperIsToldButTheFlagsStay)
{
    host.Run.bStartingUp = true;
    timer->bracket.WriteSupplementalModelessFlag(false);
    // Start-up holds back only the two flags; the message goes out all the same.
    EXPECT_FALSE(host.Marks.bModalUIUp);
    EXPECT_FALSE(timer->bracket.bOwnModalUp);
    EXPECT_EQ(waitForTexts(1), QStringList { d("d+") });
}

TEST_F(ModalBracketTest, NothingIsSentOnceTheWindowHidesForGood)
{
    // The two flags are raised one after the other, never together, so each has to stop the
    // messages by itself.
    host.Run.bShuttingDown = true;
    timer->bracket.WriteSupplementalModelessFlag(false);
    timer->bracket.WriteSupplementalModelessFlag(true);
    host.Run.bShuttingDown = false;
    host.Run.bDestroying = true;
    timer->bracket.WriteSupplementalModelessFlag(false);
    host.Run.bDestroying = false;
    // Silence cannot be waited for, so one permitted call is made at the end. A text sent by an
    // earlier call would stand in front of its two texts and break the comparison.
    timer->bracket.WriteSupplementalModelessFlag(true); // the marker: the only texts that arrive
    EXPECT_EQ(waitForTexts(2), (QStringList { d("d-"), d("d1") }));
}

TEST_F(ModalBracketTest, MessageBoxesUseTheInstalledBracket)
{
    InstallModalBracket(&timer->bracket);
    EXPECT_EQ(InstalledModalUIBracket(), &timer->bracket);
    ScriptedDialogs dialogs;
    bool modalDuringBox = false;
    // The responder answers in place of the user while the box is up, which is the only moment at
    // which the raised flag can be sampled.
    ModalSeam::setResponder([&](const ModalRequest &) {
        modalDuringBox = host.Marks.bModalUIUp;
        return ModalAnswer {};
    });
    MessageDlgCorval(QStringLiteral("Corvalon"), QStringLiteral("Close all tabs?"), 102, 1, 0,
                     TfrmMessageDlg::Variant::MainWindow);
    EXPECT_EQ(waitForTexts(3), (QStringList { d("d+"), d("d-"), d("d1") }));
    EXPECT_TRUE(modalDuringBox) << "the bracket keeps the window's flag while the box is up";
    EXPECT_FALSE(host.Marks.bModalUIUp);
    // A start-up box is not the main window's: the bracket is not called.
    MessageDlgCorval(QStringLiteral("Corvalon"), QStringLiteral("Start?"), 102, 1, 0, TfrmMessageDlg::Variant::StartUp);
    // Without a main window (none installed) a main-window box has no window to bracket.
    InstallModalBracket(nullptr);
    EXPECT_EQ(InstalledModalUIBracket(), nullptr);
    MessageDlgCorval(QStringLiteral("Corvalon"), QStringLiteral("Close all tabs?"), 102, 1, 0,
                     TfrmMessageDlg::Variant::MainWindow);
    // No text is expected from the last two boxes, so there is nothing to wait for; the pause
    // gives a wrongly sent one time to arrive before the log is counted.
    QTest::qWait(100);
    EXPECT_EQ(received().size(), 3) << "nothing more reaches the helper";
}

TEST(BusyTest, StartingUpShuttingDownOrAnyBusinessOrNotActive)
{
    struct Case
    {
        const char *what;
        std::function<void(TimerRig &)> setup;
        bool busy;
    };
    // The first row is the control: an untouched rig is not busy. Every other row changes one
    // thing, so its result comes from that change alone. Batch opening is the inverted case, where
    // the flag has to be false to count as busy.
    const Case cases[] = {
        { "quiet and active", [](TimerRig &) {}, false },
        { "application inactive", [](TimerRig &r) { r.input.active = false; }, true },
        { "title bar inactive", [](TimerRig &r) { r.host.Marks.bTitleBarActive = false; }, true },
        { "starting up", [](TimerRig &r) { r.host.Run.bStartingUp = true; }, true },
        { "shutting down", [](TimerRig &r) { r.host.Run.bShuttingDown = true; }, true },
        { "destroying", [](TimerRig &r) { r.host.Run.bDestroying = true; }, true },
        { "closing all tabs", [](TimerRig &r) { r.host.Run.bClosingAllTabs = true; }, true },
        { "closing several tabs", [](TimerRig &r) { r.timer.state.bClosingMultipleTabs = true; }, true },
        { "batch opening", [](TimerRig &r) { r.host.Run.bMultiLoadComplete = false; }, true },
    };
    for (const Case &c : cases) {
        // A new rig for each row, since a flag left set by one row would make all later rows busy.
        TimerRig rig;
        c.setup(rig);
        EXPECT_EQ(rig.timer.bracket.StartingUpShuttingDownORAnyFormOfBusinessOrAppNotVisibleORActive(), c.busy)
            << c.what;
    }
    TimerRig rig;
    EXPECT_FALSE(rig.timer.bracket.AnyWebBrowsersAreStillBusyAndNotInteractive()) << "no browser controls";
}

TEST(BusyTest, LogoResetOnlyWhenSomethingIsBusy)
{
    TimerRig rig;
    // 77 is just a value other than the 30 that a reset stores, so that an untouched countdown can
    // be told from a restarted one.
    rig.timer.Arm(&TCountdowns::iBusyAnimTicks, 77);
    rig.timer.bracket.ResetToCorvalLogoIfNotShowing(false);
    EXPECT_EQ(rig.timer.Ticks(&TCountdowns::iBusyAnimTicks), 77) << "neither a refresh nor the threaded timer";
    // A pending refresh is enough even though the argument is false. The call uses the request up
    // and restarts the countdown at 30.
    rig.timer.bracket.bRefreshPending = true;
    rig.timer.bracket.ResetToCorvalLogoIfNotShowing(false);
    EXPECT_FALSE(rig.timer.bracket.bRefreshPending);
    EXPECT_EQ(rig.timer.Ticks(&TCountdowns::iBusyAnimTicks), 30);
    rig.timer.bracket.bGesturesOn = true;
    rig.timer.bracket.gestureTrail.iGestDir[1] = 5;
    rig.timer.bracket.gestureTrail.ptGestStart = QPoint(1, 1);
    // A dialog going up also drops a mouse gesture in progress. The direction and the start point
    // were given other values first, so the cleared ones cannot be mere defaults.
    rig.timer.bracket.WriteSupplementalModelessFlag(false);
    EXPECT_EQ(rig.timer.bracket.gestureTrail.iGestDir[1], 0);
    EXPECT_EQ(rig.timer.bracket.gestureTrail.ptGestStart, QPoint(-99999999, -99999999));
}

TEST(BusyTest, AttachingTheWindowPlugsTheStripAndTheBracketIn)
{
    // Both panels live outside the inner block because the rig is given pointers to them and hangs
    // its strip under the first. The second is declared after its parent, so it is destroyed first
    // and the parent does not delete it again.
    TPanel status;
    TPanel offline(&status);
    {
        TimerRig rig;
        rig.controls.Panels.pnlStatus1 = &status;
        rig.controls.Panels.pnlWorkingOffline = &offline;
        rig.timer.attachWindow();
        // Fatal, because the next lines dereference the panel.
        ASSERT_TRUE(rig.timer.notify.pnlNotify);
        EXPECT_EQ(rig.timer.notify.pnlNotify->parentWidget(), &status);
        EXPECT_TRUE(rig.timer.notify.pnlNotify->isHidden());
        ASSERT_EQ(InstalledModalUIBracket(), &rig.timer.bracket);
        // Called through the installed pointer, the bracket still has to reach this rig's jobs and
        // host, where the message is recorded under its code 2.
        InstalledModalUIBracket()->WriteSupplementalModelessFlag(false);
        EXPECT_EQ(rig.jobs.count(QStringLiteral("Sweepwarden:2")), 1);
        EXPECT_TRUE(rig.host.Marks.bModalUIUp);
        InstalledModalUIBracket()->WriteSupplementalModelessFlag(true);
    }
    // The test does not uninstall the bracket itself; the pointer has to be cleared when the rig
    // goes at the end of the block, or it would dangle.
    EXPECT_EQ(InstalledModalUIBracket(), nullptr) << "the bracket leaves with its window";
}

// What the feature modules see of the timer (TMasterTimerPort) is the timer's own state: each
// operation reads or writes the bracket, the jobs, the clock or the countdowns the tick serves.
TEST(TimerPortTest, TheModulesViewReachesTheTimersOwnParts)
{
    TimerRig rig;
    // The checks go through the interface type, as the modules do, while the other side of each
    // row looks at the concrete timer and its parts.
    TMasterTimerPort &port = rig.timer;
    struct Case
    {
        const char *what;
        std::function<void()> change;
        std::function<bool()> seen;
    };
    // All rows share one rig, so a change stays in force for the rows after it. In the clock row
    // 7,000,000 less 6,999,000 gives the 1000 expected. The heartbeat row assigns to the call's
    // result, which works only because the port hands out a reference to the bracket's own field.
    const Case cases[] = {
        { "gestures on", [&] { rig.timer.bracket.bGesturesOn = true; }, [&] { return port.bGesturesOn(); } },
        { "own modal up", [&] { rig.timer.bracket.bOwnModalUp = true; }, [&] { return port.bOwnModalUp(); } },
        { "offline", [&] { rig.jobs.offline = true; }, [&] { return port.IsGlobalOffline(); } },
        { "overlay", [&] { rig.jobs.overlay = true; }, [&] { return port.MultiLoadOverlayVisible(); } },
        { "clock", [&] { rig.input.ms = 7'000'000; },
          [&] { return port.monotonicMs() == 7'000'000 && port.msSince(6'999'000) == 1000; } },
        { "countdown armed", [&] { port.Arm(&TCountdowns::iNotifyPanelTicksLeft, 175); },
          [&] { return rig.timer.countdown("iNotifyPanelTicksLeft")->ticks() == 175; } },
        { "countdown row", [&] { port.Arm(&TCountdowns::iSlotDisposeTicksLeft, 4, 12); },
          [&] { return rig.timer.Ticks(&TCountdowns::iSlotDisposeTicksLeft, 4) == 12; } },
        { "heartbeat stamp", [&] { port.dwLastSweepwardenHeartbeatTick() = 1234; },
          [&] { return rig.timer.bracket.dwLastSweepwardenHeartbeatTick == 1234; } },
        { "helper message", [&] { port.SendTheSweepwardenACopyDataMessage(997); },
          [&] { return rig.jobs.count(QStringLiteral("Sweepwarden:997")) == 1; } },
        { "state", [&] { port.state.bClosingMultipleTabs = true; },
          [&] { return rig.timer.state.bClosingMultipleTabs && rig.timer.closingTabs(); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Checked before the change as well, so that a row cannot pass on a value that was already
        // there.
        EXPECT_FALSE(c.seen());
        c.change();
        EXPECT_TRUE(c.seen());
    }
}
