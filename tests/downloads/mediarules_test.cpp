// The media player's rules as tables: the format by the tools area's height, the small places,
// the buttons by play state, the labels, the row moves and removes, the widths and the media
// menu.
#include "downloads/mediarules.h"

#include <gtest/gtest.h>

using namespace MediaRules;

TEST(MediaRules, FormatFollowsTheToolsHeight)
{
    // Pairs of neighbouring heights pin the exact switch points for a 440 high video: 305 against
    // 306 and 459 against 460. 146 itself already leaves the small format, so that limit is
    // inclusive. The last row shows that height counts only on the media page: 600 would give Big
    // there, but off the page the format stays Small.
    struct Case
    {
        bool mediaPage;
        int height;
        Format expected;
    } cases[] = {
        { true, 140, Format::Small }, // below 440 div 3 = 146
        { true, 146, Format::CustomWithoutControls },
        { true, 250, Format::CustomWithoutControls },
        { true, 305, Format::CustomWithoutControls },
        { true, 306, Format::CustomBig },
        { true, 320, Format::CustomBig },
        { true, 459, Format::CustomBig },
        { true, 460, Format::Big },
        { false, 600, Format::Small },
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatFor(c.mediaPage, c.height, 440), c.expected) << c.height;
}

TEST(MediaRules, SmallPlacesByControlPanelHeight)
{
    // The height has to match a known panel: 76, 99 and 32 give places of their own, while 50
    // comes back with known false instead of being rounded to a neighbour.
    const SmallPlace p76 = SmallPlaceFor(false, 76);
    EXPECT_TRUE(p76.known);
    EXPECT_EQ(p76.width, 100);
    EXPECT_EQ(p76.height, 63);
    EXPECT_TRUE(p76.atAnimatedProgress);
    EXPECT_EQ(p76.titleLeft[0], 14);
    // The same panel height with the first flag set gives another place: 38 x 24 instead of 100 x
    // 63, one left edge of 26 for the titles, and no tie to the animated progress.
    const SmallPlace max = SmallPlaceFor(true, 76);
    EXPECT_EQ(max.width, 38);
    EXPECT_EQ(max.height, 24);
    EXPECT_FALSE(max.atAnimatedProgress);
    for (int left : max.titleLeft)
        EXPECT_EQ(left, 26);
    EXPECT_EQ(SmallPlaceFor(false, 99).width, 140);
    EXPECT_EQ(SmallPlaceFor(false, 32).width, 43);
    EXPECT_FALSE(SmallPlaceFor(false, 50).known);
    // 43 is the width that panel height 32 gives above. The test is for exact widths, so 44 is
    // refused although it is only one pixel away.
    EXPECT_TRUE(IsSmallWidth(43));
    EXPECT_FALSE(IsSmallWidth(44));
}

TEST(MediaRules, ButtonsFollowThePlayState)
{
    struct Case
    {
        // A plain int rather than an enum type, as the function also has to cope with state
        // numbers that have no rule, such as the 6 passed below.
        int state;
        // Three values are needed because a rule may also leave a button as it is. Face On goes
        // with the "Play" hint and Off with "Pause".
        Tri face, play, stop;
        const char *playHint;
        const char *stopHint;
    } cases[] = {
        { Stopped, Tri::On, Tri::On, Tri::Off, "Play 'Song'", "" },
        { Paused, Tri::On, Tri::On, Tri::On, "Play 'Song'", "Stop 'Song'" },
        { Playing, Tri::Off, Tri::On, Tri::On, "Pause 'Song'", "Stop 'Song'" },
        { Ready, Tri::On, Tri::On, Tri::Off, "Play 'Song'", "" },
    };
    for (const Case &c : cases) {
        // The title has spaces around it on purpose: the expected hints quote 'Song', so it must
        // be trimmed before it is put between the quotes.
        const Transport t = TransportFor(true, 1, c.state, QStringLiteral(" Song "));
        EXPECT_EQ(t.playFace, c.face) << c.state;
        EXPECT_EQ(t.playEnabled, c.play) << c.state;
        EXPECT_EQ(t.stopEnabled, c.stop) << c.state;
        EXPECT_EQ(t.playHint, QLatin1String(c.playHint)) << c.state;
        EXPECT_EQ(t.stopHint, QLatin1String(c.stopHint)) << c.state;
        EXPECT_EQ(t.prevNextEnabled, Tri::Unchanged) << "one item keeps previous and next as they are";
        EXPECT_EQ(t.fullscreenVisible, c.state == Playing || c.state == Paused);
    }
    // Any other state changes nothing.
    const Transport other = TransportFor(true, 1, 6, QStringLiteral("Song"));
    // An empty hint is a real result, as the stop hint of a stopped player shows. hintsChanged is
    // therefore what tells "leave the hints alone" from "clear them".
    EXPECT_EQ(other.playFace, Tri::Unchanged);
    EXPECT_FALSE(other.hintsChanged);
    // Two items enable previous and next; no media and no playlist disables everything.
    EXPECT_EQ(TransportFor(true, 2, Playing, QStringLiteral("x")).prevNextEnabled, Tri::On);
    // Stopped alone would enable play, as in the table. Without media that is overridden, and
    // previous and next become Off, not Unchanged as with one item.
    const Transport none = TransportFor(false, -1, Stopped, QString());
    EXPECT_EQ(none.playEnabled, Tri::Off);
    EXPECT_EQ(none.stopEnabled, Tri::Off);
    EXPECT_EQ(none.prevNextEnabled, Tri::Off);
    EXPECT_TRUE(none.playHint.isEmpty());
    // A title of only spaces is empty after trimming, so the fallback text takes its place and the
    // hint never shows a pair of empty quotes.
    EXPECT_EQ(TransportFor(true, 1, Playing, QStringLiteral("  ")).playHint,
              QStringLiteral("Pause 'unknown media title'"));
}

TEST(MediaRules, LabelsAndTheStatusLine)
{
    // An ampersand is doubled in the labels, where Qt would otherwise take a single one as a
    // shortcut mark, but stays single in the status line. "n/a remix" keeps its name in the title
    // label, yet the status line treats it as an unknown title. The expected spaces matter too:
    // the status line ends with one only when there is no artist.
    struct Case
    {
        const char *name;
        const char *artist;
        const char *title;
        const char *artistLabel;
        const char *statusLine;
    } cases[] = {
        { "Song", "", "Title:  Song", "Artist:  n/a", " Playing: Song " },
        { "", "Band", "Title:  n/a", "Artist:  Band", " Playing: Unknown Title (Band)" },
        { "n/a remix", "Band", "Title:  n/a remix", "Artist:  Band", " Playing: Unknown Title (Band)" },
        { "Rock & Roll", "A & B", "Title:  Rock && Roll", "Artist:  A && B", " Playing: Rock & Roll (A & B)" },
    };
    for (const Case &c : cases) {
        // While playing, the line is built from name and artist; "whatever" stands in the status
        // text argument to prove that it is ignored in this state.
        const Labels l = LabelsFor(QString(), true, QLatin1String(c.name), QLatin1String(c.artist), QString(),
                                   QString(), Playing, QStringLiteral("whatever"));
        EXPECT_EQ(l.title, QLatin1String(c.title));
        EXPECT_EQ(l.artist, QLatin1String(c.artistLabel));
        EXPECT_EQ(l.statusLine, QLatin1String(c.statusLine)) << c.name;
        EXPECT_EQ(l.album, QStringLiteral("Album:  n/a"));
    }
    EXPECT_EQ(LabelsFor(QStringLiteral("Mix & Match"), true, {}, {}, {}, {}, Paused, {}).nowPlaying,
              QStringLiteral("Playlist:  Mix && Match"));
    EXPECT_EQ(LabelsFor(QString(), true, {}, {}, {}, {}, Paused, {}).nowPlaying, QStringLiteral("Now Playing"));
    // The undocked text wins over the playlist name: "x" is given here and must not appear.
    EXPECT_EQ(LabelsFor(QStringLiteral("x"), false, {}, {}, {}, {}, Paused, {}).nowPlaying,
              QStringLiteral("(media player is undocked)"));
    // A state other than playing shows the player's status text.
    EXPECT_EQ(LabelsFor({}, true, QStringLiteral("S"), {}, {}, {}, Paused, QStringLiteral("Paused")).statusLine,
              QStringLiteral(" Paused: S "));
}

namespace {

// The rows' order after a plan is applied to rows "0".."n-1".
QString Apply(int rowCount, const MovePlan &plan)
{
    // The rows are written as digits without a separator, so the result can be read clearly only
    // up to ten rows.
    QList<int> rows;
    for (int i = 0; i < rowCount; ++i)
        rows.append(i);
    // The moves run one after another, so each pair holds positions in the order left by the moves
    // before it, not in the original one. To bring rows 1 and 3 to the end, (1, 4) first gives
    // 02341; row 3 now stands at 2, so (2, 4) follows and gives 02413.
    for (const auto &m : plan.moves)
        rows.move(m.first, m.second);
    QString out;
    for (int r : rows)
        out += QString::number(r);
    return out;
}

} // namespace

TEST(MediaRules, MovingRows)
{
    struct Case
    {
        bool up;
        int first;
        const char *order;
        int selectedAfter;
    } cases[] = {
        { false, 2, "01324", 3 }, // down on the third of five: the fourth place
        { false, 3, "01243", 4 }, // down on the fourth: to the end
        { true, 2, "02134", 1 },
        { true, 4, "01243", 3 },
    };
    for (const Case &c : cases) {
        // Starts at a value that is neither a row nor the -1 used below for the end of the list,
        // so a reference that was not filled in is not mistaken for a valid one.
        int reference = -2;
        ASSERT_TRUE(MoveReference(c.up, c.first, 5, reference));
        // A row is put before the reference. Moving row 2 down one place therefore means going
        // before row 4, because before row 3 is where it already stands.
        const MovePlan plan = PlanMove(5, { c.first }, reference);
        EXPECT_EQ(Apply(5, plan), QLatin1String(c.order)) << c.up << c.first;
        // The selection follows the moved row: in 01324 row 2 is found at index 3.
        EXPECT_EQ(RowSelectedAfterMove(c.up, c.first, reference), c.selectedAfter);
    }
    int reference = 0;
    // The first row can't go up and the last of five can't go down; false tells the caller that
    // there is nothing to plan.
    EXPECT_FALSE(MoveReference(true, 0, 5, reference));
    EXPECT_FALSE(MoveReference(false, 4, 5, reference));
    // Dropping rows below the last row moves them to the end, in their order.
    EXPECT_EQ(Apply(5, PlanMove(5, { 3, 1 }, -1)), QStringLiteral("02413"));
    // Dropping two rows before row 1: they go before it, in their order.
    EXPECT_EQ(Apply(5, PlanMove(5, { 4, 3 }, 1)), QStringLiteral("03412"));
    // A selected row that is the reference itself ends the move there.
    const MovePlan stopped = PlanMove(5, { 0, 2 }, 2);
    // Row 0 was moved before row 2 first, and that move stays in the plan; only the rest is
    // dropped.
    EXPECT_TRUE(stopped.stoppedAtReference);
    EXPECT_EQ(Apply(5, stopped), QStringLiteral("10234"));
}

TEST(MediaRules, RemovingWhilePlaying)
{
    struct Case
    {
        // playingNow counts in the list after the removal. With row 2 removed and two rows left,
        // the selection falls back to 1, which equals playingNow, so playback restarts. With row 0
        // removed, 0 is selected while 1 plays, so nothing restarts. An empty list gives -1 for
        // both, and that match must not restart anything.
        int removed, rowsLeft, playingNow;
        bool wasPlaying;
        int select;
        bool restart;
    } cases[] = {
        { 1, 2, 1, true, 1, true }, // the next item took the removed one's place
        { 2, 2, 1, true, 1, true }, // the last row went: the one before it plays
        { 0, 2, 1, true, 0, false }, // another item plays on
        { 1, 2, 1, false, 1, false }, // nothing played
        { 0, 0, -1, true, -1, false },
    };
    for (const Case &c : cases) {
        const RemoveOutcome o = AfterRemove(c.removed, c.rowsLeft, c.playingNow, c.wasPlaying);
        EXPECT_EQ(o.selectRow, c.select) << c.removed;
        EXPECT_EQ(o.restart, c.restart) << c.removed;
    }
}

TEST(MediaRules, Widths)
{
    // The results fit the total less 161 with a floor of 175: 400 gives 239, and 336 is the point
    // where the floor is just reached.
    EXPECT_EQ(FirstColumnWidth(400), 239);
    EXPECT_EQ(FirstColumnWidth(300), 175);
    EXPECT_EQ(FirstColumnWidth(336), 175);
    // These fit the window width less 532, kept between 50 and the 352 passed in: 600 gives 68,
    // 560 would give 28 and is raised to 50, 1200 would give 668 and is cut to 352.
    EXPECT_EQ(PlaylistPanelWidth(600, 352), 68);
    EXPECT_EQ(PlaylistPanelWidth(560, 352), 50);
    EXPECT_EQ(PlaylistPanelWidth(800, 352), 268);
    EXPECT_EQ(PlaylistPanelWidth(1200, 352), 352);
    // The shrink button: 352 -> 187 -> 50 -> hidden; a parked column opens at 352.
    EXPECT_EQ(ShrinkExpandNext(352), 187);
    EXPECT_EQ(ShrinkExpandNext(187), 50);
    EXPECT_EQ(ShrinkExpandNext(50), 0);
    EXPECT_EQ(ShrinkExpandNext(0), 352);
    // A width between the steps, as left by a narrower window, goes straight to 50 and not to the
    // nearer 187.
    EXPECT_EQ(ShrinkExpandNext(268), 50);
}

TEST(MediaRules, PlaylistSplitterLimits)
{
    struct Case
    {
        // Either flag alone blocks resizing, even with sizes that would pass: 1200 is well above
        // 340 + 200, and 400 is below the limit of 800. Both size limits are inclusive, as the
        // rows with 800 and with 1000 + 200 show.
        bool startingUp, multiLoadComplete;
        int window, list, width;
        bool allowed;
    } cases[] = {
        { false, true, 1200, 340, 452, true },   { false, true, 1600, 780, 800, true },
        { false, true, 1600, 780, 801, false }, // beyond 800
        { false, true, 1200, 1001, 400, false }, // the window is narrower than the list + 200
        { false, true, 1200, 1000, 400, true },  { true, true, 1200, 340, 400, false }, // starting up
        { false, false, 1200, 340, 400, false }, // a batch of tabs loads
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlaylistSplitterCanResize(c.startingUp, c.multiLoadComplete, c.window, c.list, c.width), c.allowed)
            << c.window << " " << c.list << " " << c.width;
}

TEST(MediaRules, SmallPlayerNotice)
{
    struct Case
    {
        // Spaces around the state are ignored, but the match is at the beginning, so "Now
        // Buffering" doesn't count.
        const char *state;
        bool bigOnPage;
        // The smallest panel makes a difference only while the state calls for the notice: at 32
        // "Buffering" gives Unchanged, but "Ready" still hides it.
        int panel;
        Notice notice;
    } cases[] = {
        { "Buffering", false, 76, Notice::Show },      { "  connecting to media... ", false, 99, Notice::Show },
        { "Buffering", false, 32, Notice::Unchanged }, // the smallest panel keeps what it shows
        { "Buffering", true, 76, Notice::Hide }, // the big player on the open media page
        { "Playing", false, 76, Notice::Hide },        { "Ready", false, 32, Notice::Hide },
        { "Now Buffering", false, 76, Notice::Hide }, // only a state that begins so
    };
    for (const Case &c : cases)
        EXPECT_EQ(NoticeFor(QString::fromUtf8(c.state), c.bigOnPage, c.panel), c.notice) << c.state << " " << c.panel;
}

TEST(MediaRules, MediaMenuStates)
{
    const MenuState none = MenuStateFor(false, false, true, false, {}, {}, -1, false);
    EXPECT_EQ(none.changeDocked, QStringLiteral("Dock Media Player"));
    EXPECT_FALSE(none.stretchShuffleVisible);
    EXPECT_FALSE(none.playStopVisible);
    EXPECT_EQ(none.mediaStore, QStringLiteral("Open the Media Player panel"));
    const MenuState one = MenuStateFor(true, true, true, true, QStringLiteral("Playing"), {}, 1, true);
    EXPECT_EQ(one.changeDocked, QStringLiteral("Undock Media Player"));
    EXPECT_TRUE(one.playStopVisible);
    EXPECT_TRUE(one.playingGroup);
    EXPECT_FALSE(one.prevNextVisible) << "one item: no next and previous track";
    EXPECT_EQ(one.mediaStore, QStringLiteral("Close the Media Player panel"));
    // Two items are enough to show previous and next, and they stay visible while paused, although
    // playingGroup is then false.
    EXPECT_TRUE(MenuStateFor(true, true, true, true, QStringLiteral("Paused"), {}, 2, false).prevNextVisible);
    EXPECT_FALSE(MenuStateFor(true, true, true, true, QStringLiteral("Paused"), {}, 2, false).playingGroup);
    // With the third argument false the state text is empty, so playing is recognised from the
    // status line instead, in the form LabelsFor builds with its leading space. Previous and next
    // stay hidden here even with a count of 3.
    const MenuState unreadable = MenuStateFor(true, true, false, false, {}, QStringLiteral(" Playing: x "), 3, false);
    EXPECT_TRUE(unreadable.playingGroup);
    EXPECT_FALSE(unreadable.prevNextVisible);
}
