#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The media player's rules over plain values: where the player goes, what its buttons and menu
// items show, what its labels read, how playlist rows move, how wide the playlist panel is.
namespace MediaRules {

// --- Player formats.
enum class Format { Small, CustomWithoutControls, CustomBig, Big };
// The format by the tools area's height (only the media page, when it is the active page, gives
// anything but the small format).
Format FormatFor(bool mediaPageActive, int toolsHeight, int powerToolsPnlHeight);

// The small player's place by the control panel's height (99, 76, 32) or the maximised
// workspace; `known` is FALSE for any other height (the panel stays as it is).
struct SmallPlace
{
    bool known = false;
    int width = 0;
    int height = 0;
    bool atAnimatedProgress = false; // else at left 3, below the title bar
    int titleLeft[4] = { 0, 0, 0, 0 }; // QuickGroups, word processor, pictures, newsfeeds
};
SmallPlace SmallPlaceFor(bool maxWorkspace, int controlPanelHeight);
// The small widths (140, 100, 43).
bool IsSmallWidth(int width);

// --- Buttons by play state.
enum PlayState { Stopped = 1, Paused = 2, Playing = 3, Ready = 10 };
enum class Tri { Unchanged, Off, On };
struct Transport
{
    Tri playFace = Tri::Unchanged; // On: the Play face, Off: the Pause face
    Tri playEnabled = Tri::Unchanged;
    Tri stopEnabled = Tri::Unchanged;
    Tri prevNextEnabled = Tri::Unchanged; // the buttons enabled and the menu items shown
    Tri restartEnabled = Tri::Unchanged;
    bool fullscreenVisible = false;
    bool hintsChanged = false;
    QString playHint;
    QString stopHint;
};
// `hasMedia`: the player has a current media; `playlistCount` -1 without a current playlist.
Transport TransportFor(bool hasMedia, int playlistCount, int playState, const QString &mediaName);

// --- Labels.
struct Labels
{
    QString nowPlaying;
    QString title, titleHint;
    QString artist, artistHint;
    QString album, albumHint;
    QString genre, genreHint;
    QString statusLine;
};
// What the labels read for the current media. Captions have every "&" doubled (a label shows
// one); the status line keeps them single.
Labels LabelsFor(const QString &playlistName, bool docked, const QString &name, const QString &artist,
                 const QString &album, const QString &genre, int playState, const QString &status);

// --- Moving playlist rows.
struct MovePlan
{
    QList<QPair<int, int>> moves; // (from, to) in order, each on the list as it stands then
    bool stoppedAtReference = false; // a selected row was the reference row itself
};
// The selected rows (`selected`, any order) of a list of `rowCount` rows, moved before the row
// `reference` (-1: to the end).
MovePlan PlanMove(int rowCount, const QList<int> &selected, int reference);
// The reference row of "Move item up" and "Move item down" for the first selected row; -1 means
// "to the end"; FALSE when the move cannot be made from there.
bool MoveReference(bool up, int firstSelected, int rowCount, int &reference);
// The row selected after the move.
int RowSelectedAfterMove(bool up, int firstSelected, int reference);

// After removing row `removed` with `rowsLeft` rows left and the playing row now
// `playingRowNow` (-1 none): the row to select, and whether the selected row plays again.
struct RemoveOutcome
{
    int selectRow = -1;
    bool restart = false;
};
RemoveOutcome AfterRemove(int removed, int rowsLeft, int playingRowNow, bool wasPlaying);

// --- Widths.
int FirstColumnWidth(int listWidth);
// The playlist column keeps the window 570 pixels wider than itself where it can (else the window
// width - 532, at least 50).
int PlaylistPanelWidth(int windowWidth, int panelWidth);
// The shrink button's next width for a column `width` wide; 0 means: hide the column.
int ShrinkExpandNext(int width);
// The playlist column's splitter takes a new width only after start-up and a batch load, while
// the window is at least the list's width + 200 wide, and up to 800 pixels.
bool PlaylistSplitterCanResize(bool startingUp, bool multiLoadComplete, int windowWidth, int listWidth, int newWidth);

// --- The small player's notice ("Downloading...") while the player connects or buffers.
enum class Notice { Hide, Show, Unchanged };
// `state`: "Playing" or the player's status text; `bigOnPage`: the media page is the active page
// and the tools area is at least a third of its standard height.
Notice NoticeFor(const QString &state, bool bigOnPage, int controlPanelHeight);

// --- The media menu.
struct MenuState
{
    QString changeDocked;
    QString mediaStore;
    bool stretchShuffleVisible = false;
    bool playStopVisible = false;
    bool playingGroup = false; // full screen and restart shown, stop enabled
    bool prevNextVisible = false;
};
// `mediaReadable` FALSE: the player's media could not be read (then the status line decides).
MenuState MenuStateFor(bool hasPlayer, bool docked, bool mediaReadable, bool hasMedia, const QString &status,
                       const QString &statusLine, int playlistCount, bool mediaPageOpen);

} // namespace MediaRules
