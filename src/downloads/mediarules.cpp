/*
 * Stateless rules that turn a media player's current sizes, play state and playlist selection into
 * plain results: placements, button states, texts, row moves and panel widths. The functions share
 * no data and touch no widgets, so results depend on the arguments alone. Reordering a playlist is
 * the one multi-step path: MoveReference picks a reference row, PlanMove turns it into index
 * moves, and RowSelectedAfterMove tells where the moved row ended up.
 */
#include "mediarules.h"

#include "foundation/texthelpers.h"

#include <QSet>

#include <algorithm>

namespace MediaRules {

// The tests run from smallest to largest, so each limit is exclusive: on the active page 305 gives
// CustomWithoutControls, 306 gives CustomBig and 460 gives Big. The division by three is integer
// division, so a panel height of 100 makes heights below 33 Small.
Format FormatFor(bool mediaPageActive, int toolsHeight, int powerToolsPnlHeight)
{
    if (!mediaPageActive || toolsHeight < powerToolsPnlHeight / 3)
        return Format::Small;
    if (toolsHeight < 306)
        return Format::CustomWithoutControls;
    if (toolsHeight < 460)
        return Format::CustomBig;
    return Format::Big;
}

SmallPlace SmallPlaceFor(bool maxWorkspace, int controlPanelHeight)
{
    SmallPlace p;
    if (maxWorkspace) {
        p = { true, 38, 24, false, { 26, 26, 26, 26 } };
        return p;
    }
    // Only these exact heights have a placement; any other height returns p with its initial
    // member values.
    switch (controlPanelHeight) {
    case 99:
        p = { true, 140, 88, true, { 14, 12, 13, 12 } };
        break;
    case 76:
        p = { true, 100, 63, true, { 14, 12, 13, 12 } };
        break;
    case 32:
        p = { true, 43, 27, false, { 14, 12, 13, 12 } };
        break;
    default:
        break;
    }
    return p;
}

// The widths must stay in step with the second value of the three height-based placements in
// SmallPlaceFor. The 38 used for the maximised workspace does not count as small here.
bool IsSmallWidth(int width)
{
    return width == 140 || width == 100 || width == 43;
}

Transport TransportFor(bool hasMedia, int playlistCount, int playState, const QString &mediaName)
{
    Transport t;
    t.fullscreenVisible = playState == Playing || playState == Paused;
    t.restartEnabled = Tri::On;
    // With no media and a negative playlist count the play state no longer matters, apart from
    // fullscreenVisible, which is already set.
    if (!hasMedia && playlistCount < 0) {
        t.playFace = Tri::On;
        t.prevNextEnabled = Tri::Off;
        t.playEnabled = Tri::Off;
        t.stopEnabled = Tri::Off;
        t.hintsChanged = true;
        return t;
    }
    // This only ever switches the buttons on; with one entry or none, prevNextEnabled keeps its
    // initial value.
    if (hasMedia && playlistCount > 1)
        t.prevNextEnabled = Tri::On;
    switch (playState) {
    case Stopped:
    case Ready:
        t.playFace = Tri::On;
        t.playEnabled = Tri::On;
        t.stopEnabled = Tri::Off;
        break;
    case Paused:
        t.playFace = Tri::On;
        t.playEnabled = Tri::On;
        t.stopEnabled = Tri::On;
        break;
    case Playing:
        t.playFace = Tri::Off;
        t.playEnabled = Tri::On;
        t.stopEnabled = Tri::On;
        break;
    default:
        // An unlisted state leaves before the hints are built, so hintsChanged stays as it was
        // initialised.
        return t;
    }
    if (hasMedia) {
        QString title = mediaName.trimmed();
        if (title.isEmpty())
            title = QStringLiteral("unknown media title");
        t.hintsChanged = true;
        t.playHint =
            (playState == Playing ? QStringLiteral("Pause '") : QStringLiteral("Play '")) + title + QLatin1Char('\'');
        if (playState == Paused || playState == Playing)
            t.stopHint = QStringLiteral("Stop '") + title + QLatin1Char('\'');
    }
    return t;
}

// The hints hold the trimmed text or "n/a", while the visible labels pass the same text through
// the ampersand helper. For example, title "Song" by "Band" while playing should read " Playing:
// Song (Band)" in the status line.
Labels LabelsFor(const QString &playlistName, bool docked, const QString &name, const QString &artist,
                 const QString &album, const QString &genre, int playState, const QString &status)
{
    Labels l;
    auto orNa = [](const QString &s) { return s.trimmed().isEmpty() ? QStringLiteral("n/a") : s.trimmed(); };
    const QString list = playlistName.trimmed();
    if (!docked)
        l.nowPlaying = QStringLiteral("(media player is undocked)");
    else if (list.isEmpty())
        l.nowPlaying = QStringLiteral("Now Playing");
    else
        l.nowPlaying = QStringLiteral("Playlist:  ") + DoubleAmpersandsAndCorvalBookmarkTagsEtAlFunc(list);
    l.titleHint = orNa(name);
    l.title = QStringLiteral("Title:  ") + DoubleAmpersandsAndCorvalBookmarkTagsEtAlFunc(l.titleHint);
    l.artistHint = orNa(artist);
    l.artist = QStringLiteral("Artist:  ") + DoubleAmpersandsAndCorvalBookmarkTagsEtAlFunc(l.artistHint);
    l.albumHint = orNa(album);
    l.album = QStringLiteral("Album:  ") + DoubleAmpersandsAndCorvalBookmarkTagsEtAlFunc(l.albumHint);
    l.genreHint = orNa(genre);
    l.genre = QStringLiteral("Genre:  ") + DoubleAmpersandsAndCorvalBookmarkTagsEtAlFunc(l.genreHint);

    const QString titlePart = l.title.contains(QLatin1String("n/a")) ? QString() : l.titleHint;
    const QString artistPart =
        l.artist.contains(QLatin1String("n/a")) ? QString() : QLatin1Char('(') + l.artistHint + QLatin1Char(')');
    // The Playing state overrides the supplied status text; every other state shows that text as
    // given.
    const QString state = playState == Playing ? QStringLiteral("Playing") : status;
    const QString shownTitle = titlePart.trimmed().isEmpty() ? QStringLiteral("Unknown Title") : titlePart;
    l.statusLine = QLatin1Char(' ') + state + QStringLiteral(": ") + RemoveAnyDoubleAmpersandsFunc(shownTitle) +
        QLatin1Char(' ') + RemoveAnyDoubleAmpersandsFunc(artistPart);
    return l;
}

// Simulates the reorder on a list of row ids and records each step as a from/to pair. The indexes
// refer to the list as it stands after the earlier steps, so the moves must be applied in order.
// With 5 rows, selection {1, 2} and reference 4, the moves are (1, 3) and (1, 3), giving 0 3 1 2
// 4.
MovePlan PlanMove(int rowCount, const QList<int> &selected, int reference)
{
    MovePlan plan;
    QList<int> rows; // row ids in list order
    for (int i = 0; i < rowCount; ++i)
        rows.append(i);
    // The set drops duplicates and out-of-range rows, so every id left is present in rows and the
    // search below always finds one.
    QSet<int> remaining;
    for (int s : selected)
        if (s >= 0 && s < rowCount)
            remaining.insert(s);
    const bool hasReference = reference >= 0 && reference < rowCount;
    while (!remaining.isEmpty()) {
        int s = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (remaining.contains(rows[i])) {
                s = i;
                break;
            }
        const int id = rows[s];
        remaining.remove(id);
        int to;
        if (hasReference) {
            const int r = static_cast<int>(rows.indexOf(reference));
            // A row can't be placed before itself, so planning ends here and the moves already
            // recorded stay in the plan.
            if (s == r) {
                plan.stoppedAtReference = true;
                return plan;
            }
            // Taking out a row above the reference shifts the reference up by one, hence r - 1;
            // either way the row lands directly before it.
            to = std::max(0, s < r ? r - 1 : r);
        } else {
            to = static_cast<int>(rows.size()) - 1;
        }
        rows.move(s, to);
        plan.moves.append({ s, to });
    }
    return plan;
}

// Returns false and leaves reference untouched when the row is invalid or already at that end of
// the list.
bool MoveReference(bool up, int firstSelected, int rowCount, int &reference)
{
    if (firstSelected < 0 || firstSelected >= rowCount)
        return false;
    if (up) {
        if (firstSelected == 0)
            return false;
        reference = firstSelected - 1;
        return true;
    }
    if (firstSelected >= rowCount - 1)
        return false;
    // Rows are inserted before the reference, so moving down one place means aiming two rows
    // ahead. In 5 rows, row 2 gets reference 4; row 3 gets -1, which PlanMove treats as the end of
    // the list.
    reference = firstSelected + 2 < rowCount ? firstSelected + 2 : -1;
    return true;
}

int RowSelectedAfterMove(bool up, int firstSelected, int reference)
{
    return up ? reference : firstSelected + 1;
}

RemoveOutcome AfterRemove(int removed, int rowsLeft, int playingRowNow, bool wasPlaying)
{
    RemoveOutcome o;
    if (rowsLeft <= 0)
        return o;
    // rowsLeft is counted after the removal: taking row 2 out of 3 leaves 2, so the selection
    // falls back to row 1. Otherwise the following row has moved into the same index.
    const bool removedLast = removed >= rowsLeft;
    o.selectRow = removedLast ? removed - 1 : removed;
    o.restart = wasPlaying && ((removedLast && playingRowNow == removed - 1) || playingRowNow == removed);
    return o;
}

int FirstColumnWidth(int listWidth)
{
    // Both branches meet at 175 when the list is 336 wide, so the column doesn't jump there.
    return listWidth > 336 ? listWidth - 161 : 175;
}

int PlaylistPanelWidth(int windowWidth, int panelWidth)
{
    // When under 570 would remain beside the panel, its width is recalculated to leave 532, but
    // never below 50. A window of 1000 with a panel of 500 gives 468.
    if (windowWidth - panelWidth < 570)
        return std::max(50, windowWidth - 532);
    return panelWidth;
}

bool PlaylistSplitterCanResize(bool startingUp, bool multiLoadComplete, int windowWidth, int listWidth, int newWidth)
{
    return !startingUp && multiLoadComplete && windowWidth >= listWidth + 200 && newWidth <= 800;
}

Notice NoticeFor(const QString &state, bool bigOnPage, int controlPanelHeight)
{
    const QString s = state.trimmed().toUpper();
    if (!s.startsWith(QLatin1String("CONNECTING")) && !s.startsWith(QLatin1String("BUFFERING")))
        return Notice::Hide;
    if (bigOnPage)
        return Notice::Hide;
    // At height 32 the caller is told to leave the notice as it is rather than show it.
    return controlPanelHeight == 32 ? Notice::Unchanged : Notice::Show;
}

// Repeated calls cycle 352, 187, 50, 0 and back to 352. In-between widths join the cycle: 200 goes
// to 50.
int ShrinkExpandNext(int width)
{
    if (width == 0)
        return 352;
    if (width <= 50)
        return 0;
    if (width < 352)
        return 50;
    return 187;
}

MenuState MenuStateFor(bool hasPlayer, bool docked, bool mediaReadable, bool hasMedia, const QString &status,
                       const QString &statusLine, int playlistCount, bool mediaPageOpen)
{
    MenuState m;
    m.changeDocked = hasPlayer && docked ? QStringLiteral("Undock Media Player") : QStringLiteral("Dock Media Player");
    m.stretchShuffleVisible = hasPlayer;
    // When the media can't be read, the playing state comes from the status line text instead of
    // status, and prevNextVisible is left at its initial value.
    if (hasPlayer && !mediaReadable) {
        m.playStopVisible = true;
        m.playingGroup = statusLine.toUpper().contains(QLatin1String("PLAYING"));
    } else if (hasPlayer && hasMedia) {
        m.playStopVisible = true;
        m.playingGroup = status.toUpper().contains(QLatin1String("PLAYING"));
        m.prevNextVisible = playlistCount >= 2;
    }
    m.mediaStore =
        mediaPageOpen ? QStringLiteral("Close the Media Player panel") : QStringLiteral("Open the Media Player panel");
    return m;
}

} // namespace MediaRules
