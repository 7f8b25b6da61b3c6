#pragma once

#include "foundation/peer.h"
#include "platform/mediasound.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class IMediaPlayer;
class QBoxLayout;
class QComboBox;
class QSlider;
class TCdEject;
class TCorvalBitmapMouseSenseTrackbar;
class TMixerControls;
class QAction;
class QLabel;
class QMenu;
class QObject;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TImage;
class TImgBtn;
class TLayoutPort;
class TMasterTimerPort;
class TPageControl;
class TPanel;
class TPrefStore;
class TWindowHost;
struct TMediaItem;
struct TRunState;

// The main window's controls the media code works through; the window fills the record once it
// has built them.
struct TMediaControls
{
    TPanel *pnlPlaylistRight = nullptr; // the playlist panel right of the pages
    QWidget *pnlClient = nullptr; // the client area the docked player floats in
    TPanel *pnlWMPlayer1 = nullptr; // the docked player's host panel
    TPanel *pnlControls = nullptr; // the control panel (its height picks the small format)
    TPanel *pnlFeuxTop = nullptr; // the title bar
    TPanel *pnlAnimatedProgress = nullptr; // where the small player sits
    TPageControl *pcPowerTools = nullptr;
    QWidget *tsCorvalMedia = nullptr; // the media page
    QTreeWidget *ListView1 = nullptr; // the playlist
    TImgBtn *btnPlayMP3small = nullptr;
    TImgBtn *btnStopMP3small = nullptr;
    TImgBtn *btnPrevMP3small = nullptr;
    TImgBtn *btnNextMP3small = nullptr;
    TImage *imageCorvalLogoSmallest = nullptr; // a click opens the media menu
    QWidget *pnlStatus1 = nullptr; // the status bar that shows the one-line summary
    QLabel **lblPlayerStatusSlot = nullptr; // where the window's status poll finds the status label
    // The mixer's controls on the control panel (the balance slider moves to the media page).
    TCorvalBitmapMouseSenseTrackbar *VolumeTrackBar = nullptr;
    TImgBtn *btnMuteWav = nullptr;
    QComboBox *cbMixers = nullptr;
    QSlider *TrackBarBalance = nullptr;
    // The pictures of the control panel that open the media menu too, and the small player's
    // notice panel.
    QWidget *AnimateImage1 = nullptr;
    TImage *imageBigThumb = nullptr;
    TPanel *pnlLittlePlayerNotification = nullptr;
};

// The media page's controls, the right-hand playlist column's and the media menus: the module
// makes them with the page; others see them through PageControls().
struct TMediaPageControls
{
    TPanel *pnlMP3MainButtons = nullptr;
    QPushButton *btnChangeDocked = nullptr;
    QPushButton *btnMyPlaylists = nullptr;
    QPushButton *btnOpenPlaylist = nullptr;
    QPushButton *btnOpenMediaFile = nullptr;
    QPushButton *btnOpenMediaURL = nullptr;
    QPushButton *btnShufflePlay = nullptr;
    QPushButton *btnPlaylistLocationToggle = nullptr;
    QSplitter *splitterMediaVertical = nullptr;
    TPanel *pnlMP3LeftBacker = nullptr;
    TPanel *pnlPlayerArea = nullptr; // where the big player goes
    TPanel *pnlCorvalMediaPicBack = nullptr;
    QLabel *lblDockInstructs = nullptr;
    TPanel *pnlMixerControls = nullptr;
    QPushButton *btnShowHideWMPControls = nullptr;
    QPushButton *btnStretchToFit = nullptr;
    QPushButton *btnPlayFullscreen = nullptr;
    QPushButton *btnEject1 = nullptr;
    QPushButton *btnEject2 = nullptr;
    TPanel *pnlMP3Right = nullptr;
    TPanel *pnlLibraryBack = nullptr;
    QLabel *lblNowPlaying = nullptr;
    QLabel *lblPlayingSongTitle = nullptr;
    QLabel *lblPlayingArtistName = nullptr;
    QLabel *lblPlayingAlbum = nullptr;
    QLabel *lblPlayingGenre = nullptr;
    QLabel *lblPlayerStatus = nullptr;
    QLabel *lblStatusMediaLine = nullptr;
    // The right-hand playlist column's buttons.
    QPushButton *btnShrinkExpandPlaylist = nullptr;
    QPushButton *btnMyPlaylists2 = nullptr;
    QPushButton *btnChangeDocked2 = nullptr;
    QPushButton *btnShufflePlay2 = nullptr;
    QWidget *pnlPlaylistRightTop = nullptr; // the column's top strip with its buttons
    // The handle at the column's left edge that the user drags to size it.
    QWidget *splitterPlaylist = nullptr;
    // The small player's notice ("Downloading...", "Building..."), the player's own "Building
    // playlists..." and the two labels shown while My Playlists is built.
    QLabel *lblPlayerNotification = nullptr;
    QLabel *lblPlayerNotification2 = nullptr;
    QLabel *lblPlayerNotification3 = nullptr;
    QLabel *lblPlayerNotification4 = nullptr;
    // The media menu and the playlist's context menu.
    QMenu *popupHDMedia = nullptr;
    QAction *miChangeDocked = nullptr, *miMediaStore = nullptr, *miMyPlaylists = nullptr, *miOpenPlaylist = nullptr,
            *miOpenMediaFile = nullptr, *miOpenMediaURL = nullptr, *miPlayMP3small = nullptr, *miStopMP3Small = nullptr,
            *miNextMP3Small = nullptr, *miPrevMP3Small = nullptr, *miRestartMedia = nullptr, *miShufflePlay = nullptr,
            *miPlayFullscreen = nullptr, *miStretchToFit = nullptr, *miEject1 = nullptr, *miEject2 = nullptr,
            *miCloseMenu = nullptr;
    QMenu *popupPlaylist = nullptr;
    QAction *Playthisitem1 = nullptr, *Insertanewitem1 = nullptr, *InsertanewmediaURL1 = nullptr,
            *RemovefromthisPlaylist1 = nullptr, *MoveUp1 = nullptr, *MoveDown1 = nullptr, *Openplaylist1 = nullptr;
};

// Media: the docked media player with its playlists, the small media window's buttons, the
// program's notification sounds and the audio mixer.
class TMediaModule
{
public:
    // The player docks in the main window's tools area and its playlist beside the pages; the
    // module keeps its choices in the user's settings.
    TMediaModule(TWindowHost &window, TPrefStore &prefStore, TRunState &run, TPeer<TLayoutPort> layout,
                 TPeer<TMasterTimerPort> masterTimer);
    ~TMediaModule();
    TMediaModule(const TMediaModule &) = delete;
    TMediaModule &operator=(const TMediaModule &) = delete;
    // --- What the window, the other modules and the tests ask and tell.
    // The window's controls, handed over once the window has built them.
    void TakeWindowControls(const TMediaControls &controls) { Controls = controls; }
    const TMediaControls &WindowControls() const { return Controls; }
    // The media page's own controls and menus (null before the page is made).
    const TMediaPageControls &PageControls() const { return Page; }
    // The start values the window's creation sets: no media action requested, no playlist
    // position, the mixer's volumes and balance reference before their first reading.
    void TakeStartValues();
    // Whether the platform's own media player application was running when the window was made.
    void NoteMediaPlayerAppRunning(bool running) { bMediaPlayerAppRunning = running; }
    bool MediaPlayerAppRunning() const { return bMediaPlayerAppRunning; }
    // Makes the player from now on; tests hand in their own.
    void UsePlayerFactory(std::function<std::unique_ptr<IMediaPlayer>(QWidget *parent)> factory)
    {
        PlayerFactory = std::move(factory);
    }
    // The media player control and the player behind it; null until created.
    QWidget *MediaPlayerControl() const { return pMediaPlayer; }
    IMediaPlayer *Player() const { return WMPlayer1.get(); }
    // The program's short sounds, the mixer and the CD trays.
    TSoundPlayer *NotifySoundPlayer() const { return NotifySounds.get(); }
    TMixerControls *MixerControls() const { return Mixer.get(); }
    int MediaActionCode() const { return iMediaActionCode; }
    int PlaylistPosition() const { return iPlaylistPosition; }
    double WaveVolumeLeft() const { return fWaveVolumeLeft; }
    double WaveVolumeRight() const { return fWaveVolumeRight; }
    bool MixerBalanceFirstReadingPending() const { return bMixerBalanceFirstReadingPending; }
    double MixerBalanceReference() const { return fMixerBalanceReference; }
    bool MixerBalanceDragging() const { return bMixerBalanceDragging; }
    // The player plays full screen (as last set by the module).
    bool MediaFullScreen() const { return bMediaFullScreen; }
    // The playlist row marked as playing (-1: none).
    int PlaylistPlayingIndex() const { return iPlaylistPlayingIndex; }
    // The My Playlists menu (null until built) and whether it is being built now.
    QMenu *MyPlaylistsMenu() const { return popupMyPlaylists; }
    bool BuildingPlaylistsMenu() const { return bBuildingPlaylistsMenu; }

    // Makes the media page, the playlist panel's parts and the menus (once the controls are
    // handed over).
    void BuildMediaPage();

    // The docked media player hands a paused or playing media to the desktop's player; the
    // player control goes.
    void HandOffMediaAndFreePlayer();
    // Finds the CD drives once and hides the Eject commands of drives that are not there.
    void FindCDDrivesForEjectButtons();
    // Eject 1 (`btnEject1`, `miEject1`) or Eject 2 (any other sender).
    void btnEject1Click(QObject *Sender);
    // Starts reaching the sound server's mixer on a worker thread, for the start-up mixer step.
    void PrepareMixer();
    // The mixer devices as "Mixer " + number, numbered from 0.
    QStringList MixerDeviceNames();
    void cbMixersChange(QObject *sender);
    void DoInitialVolumeTestAndResetIfZero();
    // The media player plays full screen.
    bool MediaPlayerFullScreen();

    // --- Handlers of the main window's controls.
    void btnMediaPlayerClick(QObject *Sender); // Alt+M: opens, switches to or closes the media page
    void btnMuteWavClick(QObject *Sender); // Ctrl+M: mute or unmute the system's output
    void btnMP3smallClick(QObject *Sender); // play, stop, previous and next of the small media window
    void btnPlaylistShowHideClick(QObject *Sender); // Alt+L: the playlist column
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
    // The captions of the playlist's rows, and the marking of one row as playing.
    QStringList PlaylistCaptions();
    void SelectPlaylistRow(int row);
    // --- The main window's shared double-click handler reaches this: with a media player, the
    // playlist's row `row` becomes the current item and plays.
    void PlaySelectedPlaylistRow(int row);

    // --- The commands the keyboard shortcuts run.
    // Alt+O: undocks a player (the playlist goes back onto the media page), or without a player
    // shows the playlist and opens My Playlists (a window narrower than 533 pixels without the
    // right playlist panel only tells so).
    void PlacePlaylistForShortcut();

    // --- The player.
    void DoInitialMediaPlayerLoad();
    void btnChangeDockedClick(QObject *Sender);
    void WMPlayer1DockedStateChange(bool fromControl);
    void ReinitializeMediaPlayerButtsAndMenusEtc();
    // Opens a file or URL in the docked player and plays it (a playlist file fills the list).
    void OpenMediaURLInPanel(const QString &fileOrUrl);
    void PlacePlayerByFormatRule();
    // --- Player commands.
    void btnPlayMP3smallClick();
    void btnStopMP3smallClick();
    void btnPrevMP3smallClick();
    void btnNextMP3smallClick();
    void miRestartMediaClick();
    void btnPlayFullscreenClick();
    void btnStretchToFitClick();
    void btnShufflePlayClick();
    void btnShowHideWMPControlsClick();
    void Swap2PlayIfTrue_Swap2PauseIfFalse(bool showPlay);
    void AdjustMPlayerButtonsForExistingPlayState();
    void EnableDisableWMPButtons(bool docked);
    void LoadMediaPlayingLabelsAndMisc();
    // --- Playlists.
    void LoadCurrentWindowsMediaPlayerPlaylistIntoCorvalPlaylistIfNotNil();
    void UpdateCorvalPlaylistItemPlaying(bool makeVisible);
    void btnMyPlaylistsClick(QObject *Sender);
    // The media menu's "My Playlists...": builds the menu with a notice over the player, then
    // drops it down below the small player or the button.
    void miMyPlaylistsClick();
    // After a playlist was opened: one message naming how many of its entries the reader left
    // out and each one's reason (the first ten); none when it left out nothing.
    void TellEntriesLeftOut(const QString &playlist, const QStringList &leftOut);
    void btnOpenPlaylistClick();
    void btnOpenMediaFileClick();
    void btnOpenMediaURLClick();
    void popupPlaylistPopup();
    void InsertNewPlaylistItemMediaFileOrURL(const QString &text);
    void RemovefromthisPlaylist1Click();
    void MoveListView1SelectedUpOrDown(bool up);
    // Moves the selected rows before `reference` (-1: to the end); FALSE when a selected row was
    // the reference itself.
    bool MoveSelectedRowsBefore(int reference);
    // --- The playlist column and the media menu.
    void DockPlaylistListViewOnParentParentAtSize(TPanel *panel, int width);
    void btnShrinkExpandPlaylistClick();
    void btnPlaylistLocationToggleClick();
    void popupHDMediaPopup();
    // Shows the media menu below the small player or the logo.
    void ShowMediaMenu();
    void ListView1Resize();
    // The column's splitter: whether the column may take `newWidth`, and the layout after a drag.
    bool splitterPlaylistCanResize(int newWidth);
    void splitterPlaylistMoved();
    // The end of an escape from full screen.
    void EscPressed();

private:
    TWindowHost &Window;
    TPrefStore &PrefStore;
    TRunState &Run;
    TPeer<TLayoutPort> Layout;
    TPeer<TMasterTimerPort> MasterTimer;
    TMediaControls Controls;
    // The volume, balance and mute controls over the sound system, and the CD trays.
    std::unique_ptr<TMixerControls> Mixer;
    std::unique_ptr<TCdEject> CdEject;

    // Makes the player; tests hand in their own.
    std::function<std::unique_ptr<IMediaPlayer>(QWidget *parent)> PlayerFactory;

    // --- State.
    QPointer<QWidget> pMediaPlayer; // the media player control, nil until created
    std::unique_ptr<IMediaPlayer> WMPlayer1; // the player behind it
    // The program's short sounds (notify.wav), played without waiting.
    std::unique_ptr<TSoundPlayer> NotifySounds;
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
    // The player.
    bool bUserToggledWMPControls = false;
    bool bMediaFullScreen = false;
    int iPlaylistPlayingIndex = -1;
    bool bLoadingPlaylistIntoListView = false;
    bool bMediaItemChanged = false;
    QTreeWidgetItem *pPlaylistPopupItem = nullptr;
    QString sLastPlaylistDir;
    QString sLastMediaFileDir;
    QMenu *popupMyPlaylists = nullptr;
    bool bBuildingPlaylistsMenu = false;
    TMediaPageControls Page;

    void BindPlayerEvents();
    void FillRow(QTreeWidgetItem *row, const TMediaItem &media);
    void ShowNotDocked();
    void SetButtonEnabled(QWidget *w, bool on);
    bool MediaPageShowing(int minHeight) const;
    int ToolsHeight() const;
    void Refit();
    // Lets waiting window events other than the user's input run during the My Playlists build
    // (not nested, not while the threaded timer runs).
    void PumpWhileBuilding();
    bool m_pumping = false;
    QBoxLayout *m_columnList = nullptr; // the column's strip-and-list layout, right of its splitter
    void DropDownMyPlaylists(QWidget *anchor);
    class PageFilter;
    class PlaylistSplitter;
    PageFilter *m_filter = nullptr;
    QPointer<QObject> m_filterObject; // the same, gone when the page went first
};
