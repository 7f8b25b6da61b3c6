// The notification strip and the threaded timer.
#include "timerfixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/imagelistanim.h"
#include "mainwindow/notifypanel.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives the strip and the offline indicator one parent, status, as both share one place. TimerRig
// is the base, so the timer outlives these widgets when the rig is destroyed.
struct NotifyRig : TimerRig
{
    // Declared before offline so that it is destroyed after it. A parent still holding that member
    // as a child would delete it a second time.
    QWidget status;
    TPanel offline { &status };
    TNotifyPanel *panel = nullptr;
    NotifyRig()
    {
        panel = timer.notify.createPanel(&status);
        controls.Panels.pnlWorkingOffline = &offline;
    }
    // The strip takes a code, which picks the look, and a priority, which is weighed against
    // iNotifyLevel. hide() passes code 0 and no text, so its priority alone matters.
    void show(int code, int priority, const QString &text = {}) { timer.ShowNotifyPanel(true, code, priority, text); }
    void hide(int priority) { timer.ShowNotifyPanel(false, 0, priority, QString()); }
    // Asks for the strip's own hidden flag. status is never shown, so isVisible() would be false
    // even after a successful show().
    bool shown() const { return !panel->isHidden(); }
};

} // namespace

TEST(NotifyPanelTest, StartsHiddenWithItsDesignCaption)
{
    NotifyRig rig;
    EXPECT_FALSE(rig.shown());
    EXPECT_EQ(rig.panel->Caption(), QStringLiteral("notifications appear here"));
    EXPECT_EQ(rig.timer.notify.iNotifyLevel, 0);
}

// iNotifyLevel holds the priority of the message on show. After code 7 at priority 9, a message at
// 1 and a hide at 5 are both refused, while a hide at 9 goes through and returns the level to 0.
TEST(NotifyPanelTest, WeakerMessagesNeitherReplaceNorHideStrongerOnes)
{
    NotifyRig rig;
    rig.show(7, 9);
    EXPECT_TRUE(rig.shown());
    EXPECT_EQ(rig.panel->Caption(), QStringLiteral("The Undo List is empty"));
    EXPECT_EQ(rig.timer.notify.iNotifyLevel, 9);
    rig.show(4, 1, QStringLiteral("Find text mode"));
    EXPECT_EQ(rig.panel->Caption(), QStringLiteral("The Undo List is empty"));
    rig.hide(5);
    EXPECT_TRUE(rig.shown());
    // Armed so that the hide below has a running countdown to stop: it must go from 100 to
    // kCountdownIdle, or it would fire later into another message.
    rig.timer.Arm(&TCountdowns::iNotifyPanelTicksLeft, 100);
    rig.hide(9); // the master timer's hide always hides
    EXPECT_FALSE(rig.shown());
    EXPECT_TRUE(rig.panel->Caption().isEmpty());
    EXPECT_EQ(rig.timer.notify.iNotifyLevel, 0);
    EXPECT_EQ(rig.timer.Ticks(&TCountdowns::iNotifyPanelTicksLeft), kCountdownIdle);
    // An equal priority replaces.
    rig.show(12, 5);
    // Code 12 holds the strip at priority 5, so this message is neither weaker nor stronger and
    // its caption must take over.
    rig.show(8, 5);
    EXPECT_EQ(rig.panel->Caption(), QStringLiteral("Image saved to the Picture Tool"));
    // A hide request while hidden resets the level.
    rig.hide(9);
    // Set by hand because the hide above has already brought the level to 0. A level left at 5
    // over a hidden strip would block later messages of priority 1 to 4.
    rig.timer.notify.iNotifyLevel = 5;
    rig.hide(5);
    EXPECT_EQ(rig.timer.notify.iNotifyLevel, 0);
    // A priority above the code's own level changes nothing on the strip.
    rig.show(12, 9);
    // Code 12 was accepted at priority 5 above, so it is the 9 that is refused here and the strip
    // stays hidden.
    EXPECT_FALSE(rig.shown());
}

TEST(NotifyPanelTest, CodesGiveTheirLooks)
{
    struct Case
    {
        int code;
        // Empty text asks for the code's own wording. Given text may replace it (4), be added to
        // it (23) or be ignored (14).
        QString text;
        QString caption;
        QColor background;
        QColor font;
    };
    const QColor blue(7, 90, 216);
    const QColor paleYellow(255, 255, 168);
    // Some codes look at the text itself. Code 7 turns from pale red to yellow between its two
    // rows, and code 24 puts "Text size changed to" before 'Largest' but leaves a text in brackets
    // as it is.
    const Case cases[] = {
        { 1, {}, QStringLiteral("Fetching safe preview (attempt 3) ..."), blue, Qt::white },
        { 4, {}, QStringLiteral("[error on page]"), QColor(227, 243, 253), QColor(128, 128, 128) },
        { 4, QStringLiteral("Text not found (reached end)"), QStringLiteral("Text not found (reached end)"),
          QColor(255, 183, 183), Qt::black },
        { 7, QStringLiteral("No media URLs discovered."), QStringLiteral("No media URLs discovered."),
          QColor(255, 183, 183), Qt::black },
        { 7, QStringLiteral("Filter on"), QStringLiteral("Filter on"), QColor(254, 247, 148), QColor(0, 0, 255) },
        { 11,
          {},
          QStringLiteral("Popup blocked. \"OK\" button allows pops on next click"),
          QColor(255, 91, 91),
          Qt::white },
        { 13, {}, QString(), blue, Qt::white },
        { 14, QStringLiteral("ignored"), QStringLiteral("Page cannot be zoomed in its current state"), paleYellow,
          QColor(0, 0, 255) },
        { 23, QStringLiteral("Back"), QStringLiteral("Mouse gesture detected:  Back"), paleYellow, QColor(0, 0, 255) },
        { 24, QStringLiteral("(already showing largest text size)"),
          QStringLiteral("(already showing largest text size)"), blue, Qt::white },
        { 24, QStringLiteral("'Largest'"), QStringLiteral("Text size changed to 'Largest'"), blue, Qt::white },
        { 29, {}, QStringLiteral("Spell check complete."), QColor(0, 151, 0), Qt::white },
    };
    for (const Case &c : cases) {
        // Each row gets a new rig: the level left by one row could otherwise refuse a weaker row
        // after it.
        NotifyRig rig;
        // The caption counts from one: 2 attempts made reads "attempt 3" in the first row. The
        // same 2 goes to NotifyLookForCode below.
        rig.timer.notify.iPreviewAttemptCount = 2;
        TNotifyLook look;
        // The lookup also yields the code's level, which is used as the priority of the show
        // below, since a higher one would be refused.
        ASSERT_TRUE(NotifyLookForCode(c.code, c.text, 2, look)) << c.code;
        rig.show(c.code, look.level, c.text);
        EXPECT_TRUE(rig.shown()) << c.code;
        EXPECT_EQ(rig.panel->Caption(), c.caption) << c.code;
        EXPECT_EQ(rig.panel->Color(), c.background) << c.code;
        EXPECT_EQ(rig.panel->FontColor(), c.font) << c.code;
    }
    TNotifyLook look;
    // 0 lies below the codes in use, 9 is a gap among them and 30 lies above them. Each must
    // return false.
    for (int unknown : { 0, 9, 30 })
        EXPECT_FALSE(NotifyLookForCode(unknown, QString(), 0, look)) << unknown;
}

// A code without a look still shows the strip but leaves caption and colours alone, so they stay
// as code 16 set them.
TEST(NotifyPanelTest, CodeOutsideTheTableKeepsTheLastLook)
{
    NotifyRig rig;
    rig.show(17, 9);
    rig.hide(9);
    rig.show(16, 9, QStringLiteral("Popups allowed"));
    // The first 9 is the unknown code, the second the priority. It equals that of the message
    // before, so the request is not refused as too weak.
    rig.show(9, 9);
    EXPECT_TRUE(rig.shown());
    EXPECT_EQ(rig.panel->Caption(), QStringLiteral("Popups allowed"));
    EXPECT_EQ(rig.panel->Color(), QColor(255, 255, 168));
}

TEST(NotifyPanelTest, SharesItsPlaceWithTheOfflineIndicator)
{
    NotifyRig rig;
    rig.jobs.offline = true;
    // Shown by hand first, so that its disappearance below is the strip's doing.
    rig.offline.show();
    rig.show(12, 5);
    EXPECT_TRUE(rig.offline.isHidden());
    rig.hide(9);
    EXPECT_FALSE(rig.offline.isHidden()) << "back while offline";
    // A click hides the strip at once and keeps its caption.
    rig.show(12, 5);
    rig.timer.Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
    QTest::mouseClick(rig.panel, Qt::LeftButton);
    EXPECT_FALSE(rig.shown());
    // The click leaves the caption in place, whereas a hide request empties it. Level and
    // countdown are reset in both cases.
    EXPECT_EQ(rig.panel->Caption(), QStringLiteral("Added to QuickGroup"));
    EXPECT_EQ(rig.timer.notify.iNotifyLevel, 0);
    EXPECT_EQ(rig.timer.Ticks(&TCountdowns::iNotifyPanelTicksLeft), kCountdownIdle);
    EXPECT_FALSE(rig.offline.isHidden());
    // Online, hiding leaves the indicator hidden.
    rig.jobs.offline = false;
    // The click above brought the indicator back, so this show has to hide it again before the
    // hide can prove that it stays away online.
    rig.show(12, 5);
    rig.hide(9);
    EXPECT_TRUE(rig.offline.isHidden());
}

// The strip is as wide as its message, inside the status panel; a message longer than the panel
// fills it and ends in "...". The strip shows from the status panel's left edge at full height.
TEST(NotifyPanelTest, SizedToItsTextWithinTheStatusPanel)
{
    NotifyRig rig;
    // Sets both limits used below: 270 is the widest the strip may get and 18 the height it must
    // fill.
    rig.status.resize(270, 18);
    const struct
    {
        QString text;
        bool fits;
    } cases[] = {
        { QStringLiteral("Working on 3D Layer 2"), true },
        { QStringLiteral("Popup blocked. A much longer message than the status panel has room for, by far"), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        rig.hide(9);
        // Code 13 has no wording of its own, so the strip carries exactly the text measured below.
        rig.show(13, 1, c.text);
        // Measured in the strip's own font, so the check holds whatever font the platform
        // supplies. The strip must be wider than the bare text, which leaves room for a margin.
        const int textWidth = rig.panel->fontMetrics().horizontalAdvance(c.text);
        EXPECT_EQ(rig.panel->geometry().topLeft(), QPoint(0, 0));
        EXPECT_EQ(rig.panel->height(), 18);
        if (c.fits) {
            EXPECT_GT(rig.panel->width(), textWidth);
            EXPECT_LT(rig.panel->width(), 270);
        } else {
            EXPECT_EQ(rig.panel->width(), 270);
        }
    }
}

TEST(NotifyPanelTest, TheTimerHidesIt176TicksAfterTheCallerSet175)
{
    NotifyRig rig;
    rig.timer.Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
    // Showing does not touch the countdown armed just before. A countdown of n acts on tick n + 1:
    // 175 ticks use it up and the next one hides the strip.
    rig.show(12, 5);
    rig.tick(175);
    EXPECT_TRUE(rig.shown());
    rig.tick();
    EXPECT_FALSE(rig.shown());
}

// --- The threaded timer.

TEST(ThreadedTimerTest, ThumbnailGeometryByTick)
{
    const QRect start(300, 200, 140, 90);
    // Tick 400 ignores the rectangle it is given, here 10 by 10, and puts the thumbnail at its
    // fixed starting place.
    EXPECT_EQ(TThreadedTimer::BigThumbGeometryForTick(400, QRect(300, 200, 10, 10)), start);
    // A growing step adds 15 to the width and 7 to the height: 140 by 90 becomes 155 by 97, with
    // the corner unmoved.
    EXPECT_EQ(TThreadedTimer::BigThumbGeometryForTick(362, start), QRect(300, 200, 155, 97));
    EXPECT_EQ(TThreadedTimer::BigThumbGeometryForTick(361, start), QRect(300, 200, 155, 97));
    EXPECT_EQ(TThreadedTimer::BigThumbGeometryForTick(321, start), QRect(300, 200, 450, 248));
    // The size is now set to 456 by 256 and the left edge moves by 2 a tick: 300 to 298 here, 260
    // to 258 at tick 300.
    EXPECT_EQ(TThreadedTimer::BigThumbGeometryForTick(320, start), QRect(298, 200, 456, 256));
    EXPECT_EQ(TThreadedTimer::BigThumbGeometryForTick(300, QRect(260, 200, 456, 256)), QRect(258, 200, 456, 256));
    // The later ticks keep the size and shift by one: left and up at 200, up at 150, nothing at
    // 50.
    EXPECT_EQ(TThreadedTimer::BigThumbGeometryForTick(200, start), QRect(299, 199, 140, 90));
    EXPECT_EQ(TThreadedTimer::BigThumbGeometryForTick(150, start), QRect(300, 199, 140, 90));
    EXPECT_EQ(TThreadedTimer::BigThumbGeometryForTick(50, start), start);
}

// One of the two timers runs at a time: switching the threaded one on stops the master timer, and
// switching it off starts the master timer again.
TEST(ThreadedTimerTest, SwitchingStopsTheMasterTimerAndBack)
{
    TimerRig rig;
    // Must be running beforehand, or its rest below would prove nothing.
    rig.timer.timerMASTER.start();
    rig.host.Marks.bModalUIUp = true;
    rig.timer.thx.EnableTimerTHXIfTrue(true);
    EXPECT_FALSE(rig.timer.thx.Enabled()) << "not while modal UI is up";
    rig.host.Marks.bModalUIUp = false;
    rig.timer.thx.EnableTimerTHXIfTrue(true);
    EXPECT_TRUE(rig.timer.thx.Enabled());
    EXPECT_FALSE(rig.timer.timerMASTER.isActive()) << "the master timer rests meanwhile";
    EXPECT_TRUE(rig.host.Marks.bTimerTHXEnabled);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("Priorities:128")), 1);
    rig.timer.thx.EnableTimerTHXIfTrue(false);
    EXPECT_FALSE(rig.timer.thx.Enabled());
    EXPECT_TRUE(rig.timer.timerMASTER.isActive());
    EXPECT_FALSE(rig.host.Marks.bTimerTHXEnabled);
    EXPECT_EQ(rig.host.Marks.iTimerTHXTicksLeft, kCountdownIdle);
    EXPECT_EQ(rig.jobs.count(QStringLiteral("Priorities:32")), 1);
    // A window that is hidden meanwhile switches it off at the next tick.
    rig.timer.thx.EnableTimerTHXIfTrue(true);
    rig.jobs.visible = false;
    // One tick of the threaded timer, called directly instead of waiting for real time to pass.
    rig.timer.thx.timerThxTimer();
    EXPECT_FALSE(rig.timer.thx.Enabled());
    // The hidden window switched the threaded timer off, which started the master timer again. It
    // is stopped so that it does not run on past the checks.
    rig.timer.timerMASTER.stop();
}

// The countdown runs from 400 down to 0, one value a tick and both ends included, hence 401 ticks
// before the timer switches itself off.
TEST(ThreadedTimerTest, ThumbnailAnimationRunsItsCourseAndShowsTheLogoAgain)
{
    TimerRig rig;
    QWidget window;
    TImage thumb(&window);
    QWidget hdtv(&window);
    TPanel player(&window);
    player.resize(100, 80);
    thumb.setGeometry(500, 300, 140, 90);
    QPixmap logo(16, 16);
    logo.fill(Qt::red);
    TImage logoImage(&window);
    logoImage.setPicture(logo);
    rig.controls.ControlPanel.imageBigThumb = &thumb;
    rig.controls.ControlPanel.imageCorval = &logoImage;
    rig.controls.ControlPanel.pnlWMPlayer1 = &player;
    rig.host.Widgets.pnlHDTVThumb = &hdtv;
    rig.timer.thx.EnableTimerTHXIfTrue(true);
    ASSERT_TRUE(rig.timer.thx.Enabled());
    rig.timer.thx.bNewBigThumb = true;
    // Starts as false so that finding it true at the end shows the animation has reset it.
    rig.timer.thx.bThumbHoverIdle = false;
    int ticks = 0;
    // The bound of 1000 ends the test with a failure if the timer never switches itself off.
    while (rig.timer.thx.Enabled() && ticks < 1000) {
        rig.timer.thx.timerThxTimer();
        ++ticks;
        if (ticks == 1) {
            EXPECT_TRUE(player.isHidden()) << "the small player makes room";
        }
        // Tick 1 handles count 400, so tick 80 handles 400 - 79 = 321, whose size the geometry
        // test gives as 450 by 248.
        if (ticks == 80) {
            EXPECT_EQ(thumb.size(), QSize(450, 248));
        }
    }
    EXPECT_EQ(ticks, 401);
    EXPECT_TRUE(rig.timer.timerMASTER.isActive());
    EXPECT_TRUE(rig.timer.thx.bThumbHoverIdle);
    EXPECT_EQ(thumb.pos(), QPoint(0, 0));
    EXPECT_FALSE(thumb.Stretch());
    // QPixmap has no equality operator, so the pixels are compared as images.
    EXPECT_EQ(thumb.Picture().toImage(), logo.toImage());
    EXPECT_TRUE(player.isHidden()) << "no current media item: the player stays away";
    EXPECT_EQ(rig.host.Marks.iTimerTHXTicksLeft, kCountdownIdle);
    rig.timer.timerMASTER.stop();
    // hdtv is destroyed before rig, which was declared first. Clearing the pointer keeps the host
    // from holding a dead widget.
    rig.host.Widgets.pnlHDTVThumb = nullptr;
}

TEST(ThreadedTimerTest, HeldScrollButtonSwitchesHoverReactionsOff)
{
    TimerRig rig;
    rig.timer.thx.EnableTimerTHXIfTrue(true);
    rig.host.Marks.bScrollDownHeld = true;
    rig.timer.thx.timerThxTimer();
    EXPECT_FALSE(rig.timer.state.bHoverReactionsOn);
    EXPECT_EQ(rig.timer.Ticks(&TCountdowns::iHoverReactionsOffTicks), 10);
    rig.host.Marks.bScrollDownHeld = false;
    // With the button released and the threaded timer off, nothing arms the countdown of 10 again,
    // so hover reactions return on tick 11.
    rig.timer.thx.EnableTimerTHXIfTrue(false);
    rig.timer.timerMASTER.stop();
    EXPECT_EQ(rig.ticksUntil([&] { return rig.timer.state.bHoverReactionsOn; }), 11);
}
