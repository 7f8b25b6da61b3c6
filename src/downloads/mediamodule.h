#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;
class TPanel;
class TPrefStore;
class TWindowHost;

// The main window's controls the media code works through; the window fills the record once it
// has built them.
struct TMediaControls
{
    TPanel *pnlPlaylistRight = nullptr; // the playlist panel right of the pages
};

// Media: the docked media player with its playlists, the small media window's buttons, the
// program's notification sounds and the audio mixer.
class TMediaModule
{
public:
    // The player docks in the main window's tools area and its playlist beside the pages; the
    // module keeps its choices in the user's settings.
    TMediaModule(TWindowHost &window, TPrefStore &prefStore);
    TMediaModule(const TMediaModule &) = delete;
    TMediaModule &operator=(const TMediaModule &) = delete;
    TWindowHost &Window;
    TPrefStore &PrefStore;
    TMediaControls Controls;

    // --- State.
    QPointer<QWidget> pMediaPlayer; // the media player control, nil until created
    int iMediaActionCode = 5; // 5: no media action requested
    int iPlaylistPosition = -1;
    QByteArray msPlaylistScratch; // scratch stream of the media playlist
    // Mixer.
    bool bMixerBalanceFirstReadingPending = true;
    double fMixerBalanceReference = 131.0;
    bool bMixerBalanceDragging = false;
    double fWaveVolumeLeft = 0.0;
    double fWaveVolumeRight = 0.0;
    // The platform's own media player application was running when the window was created.
    bool bMediaPlayerAppRunning = false;

    // The docked media player hands a paused or playing media to the desktop's player; the
    // player control goes.
    void HandOffMediaAndFreePlayer();
    void FindCDDrivesForEjectButtons();
    // The mixer devices as "Mixer " + number, numbered from 0.
    QStringList MixerDeviceNames();
    void cbMixersChange(QObject *sender);
    void DoInitialVolumeTestAndResetIfZero();
    // The media player plays full screen.
    bool MediaPlayerFullScreen();

    // --- Handlers of the main window's controls for work not built yet: each announces itself
    // as a stand-in (foundation/standin.h) and does nothing more.
    void btnMediaPlayerClick(QObject *Sender); // the media player
    void btnMuteWavClick(QObject *Sender); // mute the program sounds
    void btnMP3smallClick(QObject *Sender); // play, stop, previous and next of the small media window
    void btnPlaylistShowHideClick(QObject *Sender); // the playlist panel
    // --- Work the master timer's tick hands to this module.
    void PlayNotifySound(const QString &file);
    void BuildPopMenuFromPlaylistCollection();
    // The media player has a current media item.
    bool MediaPlayerHasCurrentItem();
    // The docked media player goes back to its small place when its page was left, and lays out
    // its page when the page shows.
    void RedockMediaPlayerIfPageLeft();
    void GoSizeMediaPlayerAndControls();
    // The player's status text ("Playing"...).
    QString MediaPlayerStatusText();
    // The current media's name when the player has a current playlist and media (`ok`).
    QString CurrentMediaName(bool &ok);
    // The captions of the playlist's rows, and the selection of one row.
    QStringList PlaylistCaptions();
    void SelectPlaylistRow(int row);
    // --- The main window's shared double-click handler reaches this: with a media player, the
    // playlist's row `row` becomes the current item and plays.
    void PlaySelectedPlaylistRow(int row);

    // --- The commands the keyboard shortcuts run.
    // Alt+O: places the playlist beside the window's pages or below the docked player (a window
    // narrower than 533 pixels without the right playlist panel only tells so).
    void PlacePlaylistForShortcut();
};
