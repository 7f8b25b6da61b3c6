// The docked media player: its creation and docking, its formats over the tools area, the
// commands of its buttons, menus and keys, and the labels that say what plays.
#include "mediamodule.h"

#include "downloads/cdeject.h"
#include "downloads/mediarules.h"
#include "downloads/mixercontrols.h"
#include "foundation/basiccontrols.h"
#include "foundation/countdown.h"
#include "foundation/guardedstep.h"
#include "foundation/imgbtn.h"
#include "foundation/layoutport.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/runstate.h"
#include "foundation/standin.h"
#include "foundation/texthelpers.h"
#include "mainwindow/windowhost.h"
#include "platform/mediaplayer.h"
#include "platform/outsidetext.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

using namespace MediaRules;

// Runs a media player docked in the tools area and keeps buttons, menus, labels and playlist rows
// in step with it. DoInitialMediaPlayerLoad creates the player in its panel and binds its events.
// From then on the commands go to the player, and its events come back through the handlers bound
// in BindPlayerEvents, which refresh the button states and labels. PlacePlayerByFormatRule sizes
// and places the panel by the height of the tools area. WMPlayer1 is null before creation and
// after undocking, so the commands test it first.
TMediaModule::TMediaModule(TWindowHost &window, TPrefStore &prefStore, TRunState &run, TPeer<TLayoutPort> layout,
                           TPeer<TMasterTimerPort> masterTimer)
    : Window(window)
    , PrefStore(prefStore)
    , Run(run)
    , Layout(std::move(layout))
    , MasterTimer(std::move(masterTimer))
    , Mixer(std::make_unique<TMixerControls>(run))
    , CdEject(std::make_unique<TCdEject>())
    , PlayerFactory([](QWidget *parent) { return MakeMediaPlayer(parent); })
    , NotifySounds(std::make_unique<TSoundPlayer>())
{ }

void TMediaModule::TakeStartValues()
{
    iMediaActionCode = 5;
    iPlaylistPosition = -1;
    fWaveVolumeLeft = 45874.0;
    fWaveVolumeRight = 45874.0;
    bMixerBalanceFirstReadingPending = true;
    fMixerBalanceReference = 131.0;
    bMixerBalanceDragging = false;
}

// The page is built first because the eject buttons and menu items belong to it. With one drive
// only the first pair shows, with two both pairs show, and a third drive gets no button of its
// own.
void TMediaModule::FindCDDrivesForEjectButtons()
{
    BuildMediaPage();
    CdEject->FindCDDrives();
    const int count = CdEject->iCDDriveCount;
    if (Page.btnEject1)
        Page.btnEject1->setVisible(count >= 1);
    if (Page.miEject1)
        Page.miEject1->setVisible(count >= 1);
    if (Page.btnEject2)
        Page.btnEject2->setVisible(count >= 2);
    if (Page.miEject2)
        Page.miEject2->setVisible(count >= 2);
}

void TMediaModule::btnEject1Click(QObject *Sender)
{
    // The button and its menu item share this handler, so the sender is compared with both. A
    // sender that is neither of them, a null one included, means the second drive. The test for
    // null keeps a null sender from matching a button that was not created.
    const bool first = Sender && (Sender == Page.btnEject1 || Sender == Page.miEject1);
    CdEject->Toggle(first ? 1 : 2);
}

void TMediaModule::PrepareMixer()
{
    Mixer->PrepareMixer();
}

QStringList TMediaModule::MixerDeviceNames()
{
    return Mixer->MixerDeviceNames();
}

void TMediaModule::cbMixersChange(QObject *)
{
    BuildMediaPage();
    Mixer->cbMixersChange();
}

void TMediaModule::DoInitialVolumeTestAndResetIfZero()
{
    // The start-up look at the output line only reads it: the volume stays as the user set it.
    Mixer->DoInitialVolumeTest();
}

bool TMediaModule::MediaPlayerFullScreen()
{
    // Either sign is enough: the flag is set by btnPlayFullscreenClick before the player is asked
    // to switch, while the player's own answer covers a full screen that was entered some other
    // way.
    return WMPlayer1 && (bMediaFullScreen || WMPlayer1->fullScreen());
}

void TMediaModule::btnMuteWavClick(QObject *)
{
    Mixer->btnMuteWavClick();
}

void TMediaModule::PlayNotifySound(const QString &file)
{
    NotifySounds->play(file);
}

void TMediaModule::btnMP3smallClick(QObject *Sender)
{
    // The four small transport buttons share one click handler and are told apart by address. A
    // sender that is none of them does nothing.
    if (Sender == Controls.btnPlayMP3small)
        btnPlayMP3smallClick();
    else if (Sender == Controls.btnStopMP3small)
        btnStopMP3smallClick();
    else if (Sender == Controls.btnPrevMP3small)
        btnPrevMP3smallClick();
    else if (Sender == Controls.btnNextMP3small)
        btnNextMP3smallClick();
}

bool TMediaModule::MediaPlayerHasCurrentItem()
{
    return WMPlayer1 && !WMPlayer1->currentMedia().isEmpty();
}

QString TMediaModule::MediaPlayerStatusText()
{
    return WMPlayer1 ? WMPlayer1->status() : QString();
}

QString TMediaModule::CurrentMediaName(bool &ok)
{
    // `ok` lets the caller tell an item with an empty name from having no item at all, since both
    // return an empty string.
    ok = WMPlayer1 && WMPlayer1->currentPlaylist() && !WMPlayer1->currentMedia().isEmpty();
    return ok ? WMPlayer1->currentMedia().name : QString();
}

QStringList TMediaModule::PlaylistCaptions()
{
    QStringList captions;
    if (QTreeWidget *list = Controls.ListView1)
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            captions << list->topLevelItem(i)->text(0);
    return captions;
}

void TMediaModule::SelectPlaylistRow(int row)
{
    QTreeWidget *list = Controls.ListView1;
    // With 5 rows only 0 to 4 are accepted. The row already marked as playing is refused too, so a
    // repeated call does not scroll the list back while the user is looking elsewhere in it.
    if (!list || row < 0 || row >= list->topLevelItemCount() || row == iPlaylistPlayingIndex)
        return;
    iPlaylistPlayingIndex = row;
    list->scrollToItem(list->topLevelItem(row));
    UpdateCorvalPlaylistItemPlaying(false);
    list->viewport()->update();
}

// --- Creation, docking and formats.

void TMediaModule::ShowNotDocked()
{
    SimpleCorvalInfoMessage(
        QStringLiteral("\r\rThe media player is not docked.  Press 'Dock Media Player' to dock it..."),
        TfrmMessageDlg::Variant::MainWindow);
}

void TMediaModule::SetButtonEnabled(QWidget *w, bool on)
{
    // A null widget is accepted, so callers can pass controls that may not have been created.
    if (w && w->isEnabled() != on)
        w->setEnabled(on);
}

int TMediaModule::ToolsHeight() const
{
    // A hidden tools area counts as height 0, whatever height the widget still has, so the format
    // rule sees the space really on show.
    return Controls.pcPowerTools && Controls.pcPowerTools->isVisible() ? Controls.pcPowerTools->height() : 0;
}

bool TMediaModule::MediaPageShowing(int minHeight) const
{
    return Layout && Layout->IsPowerToolsPageShowingFunc(QStringLiteral("tsCorvalMedia"), minHeight);
}

void TMediaModule::DoInitialMediaPlayerLoad()
{
    // An existing player or a missing panel ends the call at once, so it can be repeated, but it
    // does not promise a player. Callers have to test WMPlayer1 again afterwards, as
    // OpenMediaURLInPanel does.
    if (WMPlayer1 || !Controls.pnlWMPlayer1)
        return;
    BuildMediaPage();
    GuardedStep([&] {
        WMPlayer1 = PlayerFactory(Controls.pnlWMPlayer1);
        pMediaPlayer = WMPlayer1->widget();
        // A widget can have only one layout in Qt, so one left from an earlier player is used
        // again after an undock and a new dock.
        auto *layout = Controls.pnlWMPlayer1->layout();
        if (!layout) {
            layout = new QVBoxLayout(Controls.pnlWMPlayer1);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(pMediaPlayer);
        // The player starts with its own controls only when the media page takes at least a third
        // of the full tools height. With the fallback of 440 the third is 146: a tools area 150
        // high starts in mode "full", one 140 high in "none".
        const bool big = MediaPageShowing(6) && ToolsHeight() >= (Layout ? Layout->PowerToolsPnlHeight() : 440) / 3;
        WMPlayer1->setUiMode(big ? QStringLiteral("full") : QStringLiteral("none"));
        Page.btnShowHideWMPControls->setText(big ? QStringLiteral("Hide Controls") : QStringLiteral("Show Controls"));
        for (TImgBtn *b :
             { Controls.btnPlayMP3small, Controls.btnStopMP3small, Controls.btnPrevMP3small, Controls.btnNextMP3small })
            if (b)
                b->show();
        WMPlayer1->setStretchToFit(true);
        // Bound before the mode, volume and placement are set below, so that events raised by
        // those calls already reach the handlers.
        BindPlayerEvents();
        // Passing false leaves the playlist rows alone during creation; the DockedStateChange
        // event passes true and loads them.
        WMPlayer1DockedStateChange(false);
        WMPlayer1->setMode(QStringLiteral("loop"), true);
        WMPlayer1->switchToControl();
        // A very low volume is lifted so that a new player can be heard: 10 becomes 35, while 25
        // stays as it is.
        if (WMPlayer1->volume() < 25)
            WMPlayer1->setVolume(35);
        PlacePlayerByFormatRule();
        AdjustMPlayerButtonsForExistingPlayState();
    });
}

void TMediaModule::BindPlayerEvents()
{
    IMediaPlayer *p = WMPlayer1.get();
    // The player's widget is the context object of the connections, so Qt drops them when that
    // widget is destroyed. The lambdas capture this module and must not outlive it.
    QObject *ctx = pMediaPlayer;
    QObject::connect(p, &IMediaPlayer::Click, ctx, [this](Qt::MouseButton button, QPoint) {
        if (button == Qt::RightButton || Run.bStartingUp || !Run.bMultiLoadComplete)
            return;
        if (MediaPageShowing(Layout ? Layout->PowerToolsPnlHeight() / 3 : 146))
            return; // the player shows its own controls there
        ShowMediaMenu();
    });
    QObject::connect(p, &IMediaPlayer::CurrentPlaylistChange, ctx, [this] {
        // Only the nowPlaying text of the result is used here, so the title, artist, state and
        // status arguments are left blank. The playlist switch handler below does the same.
        if (!WMPlayer1 || !WMPlayer1->currentPlaylist() || !Page.lblNowPlaying)
            return;
        Page.lblNowPlaying->setText(
            LabelsFor(WMPlayer1->currentPlaylist()->name, WMPlayer1->playerDocked(), {}, {}, {}, {}, 0, {}).nowPlaying);
    });
    QObject::connect(p, &IMediaPlayer::OpenPlaylistSwitch, ctx, [this] {
        if (WMPlayer1 && WMPlayer1->currentPlaylist() && Page.lblNowPlaying)
            Page.lblNowPlaying->setText(
                LabelsFor(WMPlayer1->currentPlaylist()->name, WMPlayer1->playerDocked(), {}, {}, {}, {}, 0, {})
                    .nowPlaying);
    });
    QObject::connect(p, &IMediaPlayer::CurrentItemChange, ctx, [this] {
        // First half of a handshake with MediaChange. This only notes that the item is a new one;
        // the next MediaChange takes the flag and does the full refresh, so further MediaChange
        // events for the same item update just its row.
        bMediaItemChanged = true;
        if (MasterTimer)
            MasterTimer->Arm(&TCountdowns::iPlaylistSelectTicksLeft, 75);
    });
    QObject::connect(p, &IMediaPlayer::MediaChange, ctx, [this] {
        if (Run.bShuttingDown || Run.bDestroying || !WMPlayer1)
            return;
        // What was learnt of the current media shows in its row.
        QTreeWidget *list = Controls.ListView1;
        // The row is filled only while the rows and the player's playlist agree in number,
        // otherwise the index could point at another item's row. Without a playlist the count is
        // taken as -1, which no row count equals. Rows still being loaded are left alone for the
        // same reason.
        const int index = WMPlayer1->currentItemIndex();
        if (list && !bLoadingPlaylistIntoListView && index >= 0 && index < list->topLevelItemCount() &&
            list->topLevelItemCount() == (WMPlayer1->currentPlaylist() ? WMPlayer1->currentPlaylist()->count() : -1))
            FillRow(list->topLevelItem(index), WMPlayer1->currentMedia());
        if (!bMediaItemChanged)
            return;
        // Cleared before the refresh, so a MediaChange raised during it does not start the refresh
        // again.
        bMediaItemChanged = false;
        // The order matters here and in the handlers below: EnableDisableWMPButtons puts the
        // labels back to their placeholders, and LoadMediaPlayingLabelsAndMisc then writes the
        // current media over them. The other way round the labels would end up showing only
        // "Title:", "Artist:" and so on.
        EnableDisableWMPButtons(WMPlayer1->playerDocked());
        LoadMediaPlayingLabelsAndMisc();
        UpdateCorvalPlaylistItemPlaying(true);
    });
    QObject::connect(p, &IMediaPlayer::ModeChange, ctx, [this] {
        if (!WMPlayer1 || Run.bShuttingDown || Run.bDestroying)
            return;
        EnableDisableWMPButtons(WMPlayer1->playerDocked());
        LoadMediaPlayingLabelsAndMisc();
        AdjustMPlayerButtonsForExistingPlayState();
    });
    QObject::connect(p, &IMediaPlayer::NewStream, ctx, [this] {
        if (!WMPlayer1 || Run.bShuttingDown || Run.bDestroying)
            return;
        EnableDisableWMPButtons(WMPlayer1->playerDocked());
        LoadMediaPlayingLabelsAndMisc();
    });
    // The start and the end of buffering are handled alike: the flag is ignored, and the methods
    // called read the state from the player itself.
    QObject::connect(p, &IMediaPlayer::Buffering, ctx, [this](bool) {
        if (!WMPlayer1 || Run.bShuttingDown || Run.bDestroying)
            return;
        EnableDisableWMPButtons(WMPlayer1->playerDocked());
        LoadMediaPlayingLabelsAndMisc();
        AdjustMPlayerButtonsForExistingPlayState();
    });
    QObject::connect(p, &IMediaPlayer::PlayStateChange, ctx, [this](int) {
        // No test of WMPlayer1 is needed, as both methods called deal with a null player
        // themselves.
        if (Run.bShuttingDown || Run.bDestroying)
            return;
        AdjustMPlayerButtonsForExistingPlayState();
        LoadMediaPlayingLabelsAndMisc();
    });
    QObject::connect(p, &IMediaPlayer::SwitchedToControl, ctx, [this] {
        if (WMPlayer1 && WMPlayer1->currentPlaylist() && Page.lblNowPlaying)
            Page.lblNowPlaying->setText(
                LabelsFor(WMPlayer1->currentPlaylist()->name, true, {}, {}, {}, {}, 0, {}).nowPlaying);
    });
    QObject::connect(p, &IMediaPlayer::SwitchedToPlayerApplication, ctx, [this] {
        if (Page.lblNowPlaying)
            Page.lblNowPlaying->setText(QStringLiteral("(media player is undocked)"));
    });
    QObject::connect(p, &IMediaPlayer::StatusChange, ctx, [this] {
        if (WMPlayer1 && Page.lblPlayerStatus && !Run.bShuttingDown && !Run.bDestroying)
            Page.lblPlayerStatus->setText(WMPlayer1->status());
    });
    // Full screen can also end from within the player. Without this the flag would stay set and
    // MediaPlayerFullScreen would go on answering true.
    QObject::connect(p, &IMediaPlayer::FullScreenChange, ctx, [this](bool on) {
        if (!on)
            bMediaFullScreen = false;
    });
    QObject::connect(p, &IMediaPlayer::DockedStateChange, ctx, [this] { WMPlayer1DockedStateChange(true); });
}

void TMediaModule::PlacePlayerByFormatRule()
{
    if (!WMPlayer1 || !Controls.pnlWMPlayer1 || Run.bShuttingDown || Run.bDestroying)
        return;
    TPanel *host = Controls.pnlWMPlayer1;
    const int powerTools = Layout ? Layout->PowerToolsPnlHeight() : 440;
    // The media page has to be both the active tab and really on show; being the active tab of a
    // tools area that is closed is not enough for the large formats.
    const bool pageActive =
        Controls.pcPowerTools && Controls.pcPowerTools->ActivePage() == Controls.tsCorvalMedia && MediaPageShowing(2);
    const Format format = FormatFor(pageActive, ToolsHeight(), powerTools);
    if (format == Format::Small) {
        WMPlayer1->setUiMode(QStringLiteral("none"));
        if (Page.btnShowHideWMPControls)
            Page.btnShowHideWMPControls->setText(QStringLiteral("Show Controls"));
        const SmallPlace place = SmallPlaceFor(Layout && Layout->MaxWorkspaceOn(),
                                               Controls.pnlControls ? Controls.pnlControls->height() : 0);
        if (place.known && Controls.pnlClient) {
            // The default place is 3 pixels from the left and 2 below the top panel: with a top
            // panel 30 high that is (3, 32). The progress panel's corner replaces it when the rule
            // asks for that and the panel exists.
            QPoint at(3, (Controls.pnlFeuxTop ? Controls.pnlFeuxTop->height() : 0) + 2);
            if (place.atAnimatedProgress && Controls.pnlAnimatedProgress)
                at = Controls.pnlAnimatedProgress->mapTo(Controls.pnlClient, QPoint(0, 0));
            host->setGeometry(QRect(at, QSize(place.width, place.height)));
        }
        const QString status = WMPlayer1->status().toUpper();
        // The x at both ends makes this a whole-word test: "Ready" becomes "xREADYx" and is found,
        // so the player hides, while "STOP" becomes "xSTOPx" and is not. An empty status gives
        // "xx", which is not found either, so it does not hide the player.
        const bool show = MediaPlayerHasCurrentItem() && WMPlayer1->playerDocked() &&
            !QStringLiteral("xSTOPPEDxREADYx").contains(QLatin1Char('x') + status + QLatin1Char('x'));
        host->setVisible(show);
        if (Page.pnlCorvalMediaPicBack)
            Page.pnlCorvalMediaPicBack->show();
    } else {
        // Over the media page's player area: without its controls when the area is low, with the
        // user's choice otherwise.
        if (format == Format::CustomWithoutControls)
            WMPlayer1->setUiMode(QStringLiteral("none"));
        else if (!bUserToggledWMPControls || Page.btnShowHideWMPControls->text() == QLatin1String("Hide Controls"))
            WMPlayer1->setUiMode(QStringLiteral("full"));
        // The button's caption doubles as the memory of the user's choice: the test above reads it
        // to decide whether the controls come back. It is therefore written from the mode now in
        // force, so the next pass starts from a caption that agrees with the player.
        Page.btnShowHideWMPControls->setText(WMPlayer1->uiMode() == QLatin1String("none")
                                                 ? QStringLiteral("Show Controls")
                                                 : QStringLiteral("Hide Controls"));
        if (Page.pnlPlayerArea && Controls.pnlClient && WMPlayer1->playerDocked()) {
            // The player's panel is not a child of the player area but is laid over it, so the
            // area's corner is translated into pnlClient's coordinates. mapTo needs pnlClient to
            // be a parent of the area, directly or further up.
            host->setGeometry(
                QRect(Page.pnlPlayerArea->mapTo(Controls.pnlClient, QPoint(0, 0)), Page.pnlPlayerArea->size()));
            Page.pnlCorvalMediaPicBack->hide();
            host->show();
        }
    }
    if (host->isVisible())
        host->raise();
    // While My Playlists is built its notice covers the player.
    if (pMediaPlayer && host->isVisible() && !(Page.lblPlayerNotification2 && !Page.lblPlayerNotification2->isHidden()))
        pMediaPlayer->show();
}

void TMediaModule::btnChangeDockedClick(QObject *Sender)
{
    // One button serves both ways: without a player it goes on to the playlists command, with a
    // docked one it undocks.
    if (!WMPlayer1) {
        btnMyPlaylistsClick(Sender);
        return;
    }
    if (!WMPlayer1->playerDocked())
        return;
    QString error;
    // The hand-over must succeed before anything is taken down. On failure the method leaves here
    // with the player, its connections and the captions untouched.
    if (!WMPlayer1->switchToPlayerApplication(&error)) {
        // No desktop player took the media: it keeps playing here.
        SimpleCorvalInfoMessage(QStringLiteral("\r\rThe media could not be handed to the desktop's media player, so it "
                                               "stays docked.\r\r") +
                                    error,
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    if (MasterTimer)
        MasterTimer->Arm(&TCountdowns::iPlaylistMenuTicksLeft, kCountdownIdle);
    // The connections go first, so no handler runs while the player is being destroyed. The player
    // must also be null before the last call, because LoadMediaPlayingLabelsAndMisc writes the
    // undocked texts only when WMPlayer1 is null.
    WMPlayer1->disconnect();
    WMPlayer1.reset();
    delete pMediaPlayer.data();
    ReinitializeMediaPlayerButtsAndMenusEtc();
}

void TMediaModule::HandOffMediaAndFreePlayer()
{
    if (!WMPlayer1)
        return;
    const int state = WMPlayer1->playState();
    // Only media that is playing or paused is passed on. With a stopped player, or when the
    // hand-over fails, the player is freed all the same and no message appears. Unlike
    // btnChangeDockedClick, this leaves the buttons and labels as they are.
    if (MediaPlayerHasCurrentItem() && (state == Playing || state == Paused) && WMPlayer1->playerDocked())
        WMPlayer1->switchToPlayerApplication(nullptr);
    WMPlayer1->disconnect();
    WMPlayer1.reset();
    delete pMediaPlayer.data();
}

// Three cases: no player, docked and undocked. `fromControl` matters only in the docked case,
// where true also loads the player's current playlist into the rows. During shutdown or relaunch
// nothing is touched.
void TMediaModule::WMPlayer1DockedStateChange(bool fromControl)
{
    if (Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
        return;
    BuildMediaPage();
    auto setDockCaptions = [&](const QString &caption) {
        Page.btnChangeDocked->setText(caption);
        Page.btnChangeDocked2->setText(caption);
        Page.miChangeDocked->setText(caption);
    };
    const QList<QWidget *> toggles = { Page.btnShowHideWMPControls, Page.btnStretchToFit, Page.btnShufflePlay,
                                       Page.btnShufflePlay2 };
    const QList<TImgBtn *> small = { Controls.btnPlayMP3small, Controls.btnStopMP3small, Controls.btnPrevMP3small,
                                     Controls.btnNextMP3small };
    if (!WMPlayer1) {
        Page.lblDockInstructs->show();
        if (Controls.ListView1)
            Controls.ListView1->clear();
        for (TImgBtn *b : small)
            if (b)
                b->hide();
        return;
    }
    if (WMPlayer1->playerDocked()) {
        Page.lblDockInstructs->hide();
        setDockCaptions(QStringLiteral("Undock Media Player"));
        for (QWidget *w : toggles)
            w->show();
        Page.miStretchToFit->setVisible(true);
        Page.miShufflePlay->setVisible(true);
        for (TImgBtn *b : small)
            if (b)
                b->show();
        // Enabling has to come before the labels, since it resets them to placeholders.
        EnableDisableWMPButtons(true);
        LoadMediaPlayingLabelsAndMisc();
        if (fromControl)
            LoadCurrentWindowsMediaPlayerPlaylistIntoCorvalPlaylistIfNotNil();
    } else {
        Page.lblDockInstructs->show();
        if (Controls.ListView1)
            Controls.ListView1->clear();
        setDockCaptions(QStringLiteral("Dock Media Player"));
        for (QWidget *w : toggles)
            w->hide();
        Page.miStretchToFit->setVisible(false);
        Page.miShufflePlay->setVisible(false);
        EnableDisableWMPButtons(false);
        LoadMediaPlayingLabelsAndMisc();
        // The button goes back to its Play face, so a later dock does not begin with a Pause
        // button left from the old player.
        Swap2PlayIfTrue_Swap2PauseIfFalse(true);
        for (TImgBtn *b : small)
            if (b) {
                b->hide();
                b->setEnabled(false);
            }
    }
}

// Brings the page to its undocked look. It expects the player to be gone already: with a live one,
// LoadMediaPlayingLabelsAndMisc would write that player's media into the labels instead of the
// undocked text.
void TMediaModule::ReinitializeMediaPlayerButtsAndMenusEtc()
{
    BuildMediaPage();
    if (MasterTimer)
        MasterTimer->Arm(&TCountdowns::iPlaylistMenuTicksLeft, kCountdownIdle);
    Page.btnChangeDocked->setText(QStringLiteral("Dock Media Player"));
    Page.btnChangeDocked2->setText(Page.btnChangeDocked->text());
    Page.miChangeDocked->setText(Page.btnChangeDocked->text());
    for (QWidget *w : { static_cast<QWidget *>(Page.btnShowHideWMPControls),
                        static_cast<QWidget *>(Page.btnStretchToFit), static_cast<QWidget *>(Page.btnShufflePlay),
                        static_cast<QWidget *>(Page.btnShufflePlay2), static_cast<QWidget *>(Page.btnPlayFullscreen) })
        w->hide();
    Page.miStretchToFit->setVisible(false);
    Page.miShufflePlay->setVisible(false);
    EnableDisableWMPButtons(false);
    LoadMediaPlayingLabelsAndMisc();
    Swap2PlayIfTrue_Swap2PauseIfFalse(true);
    for (TImgBtn *b :
         { Controls.btnPlayMP3small, Controls.btnStopMP3small, Controls.btnPrevMP3small, Controls.btnNextMP3small })
        if (b)
            b->hide();
    if (Controls.pnlWMPlayer1)
        Controls.pnlWMPlayer1->hide();
    Page.pnlCorvalMediaPicBack->show();
    Page.lblDockInstructs->show();
    delete popupMyPlaylists;
    // Set to null at once, so that no later use of the menu pointer meets the deleted object.
    popupMyPlaylists = nullptr;
    if (Controls.ListView1)
        Controls.ListView1->clear();
    // Rows count from 0, so -1 matches none. Were the old index kept, say 0, SelectPlaylistRow(0)
    // would take the first row of the next playlist for the one already marked and ignore it.
    iPlaylistPlayingIndex = -1;
}

void TMediaModule::OpenMediaURLInPanel(const QString &fileOrUrl)
{
    if (!WMPlayer1)
        DoInitialMediaPlayerLoad();
    // The load can end without a player, for example when its panel does not exist.
    if (!WMPlayer1)
        return;
    QString error;
    QStringList leftOut;
    // When the address is refused, the message is the only outcome here: the rows, the label and
    // the playing index stay, and play is not called.
    if (!WMPlayer1->setURL(fileOrUrl, &error, &leftOut)) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\rThe playlist could not be read:\r\r") + fileOrUrl +
                                    QStringLiteral("\r\r(") + error + QStringLiteral(")"),
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    Page.lblNowPlaying->setText(QStringLiteral("Now Playing"));
    if (Controls.ListView1)
        Controls.ListView1->clear();
    iPlaylistPlayingIndex = -1;
    WMPlayer1->play();
    // The panels are resized before the player is placed, because the placement reads their
    // heights and positions.
    if (Layout)
        Layout->ResizeMasterPanels();
    PlacePlayerByFormatRule();
    // Entries that were left out do not stop the rest: the playlist is already playing when the
    // user is told about them.
    TellEntriesLeftOut(fileOrUrl, leftOut);
}

// --- Commands.

void TMediaModule::btnPlayMP3smallClick()
{
    if (!WMPlayer1 || !Controls.btnPlayMP3small)
        return;
    // The tag says which face the button shows: 1 for Play, 0 for Pause.
    // Swap2PlayIfTrue_Swap2PauseIfFalse keeps it, so the click does what the face says and does
    // not ask the player for its state.
    if (Controls.btnPlayMP3small->Tag() == 1)
        WMPlayer1->play();
    else
        WMPlayer1->pause();
}

void TMediaModule::btnStopMP3smallClick()
{
    if (WMPlayer1)
        WMPlayer1->stop();
}

void TMediaModule::btnPrevMP3smallClick()
{
    if (WMPlayer1)
        WMPlayer1->previous();
}

void TMediaModule::btnNextMP3smallClick()
{
    if (WMPlayer1)
        WMPlayer1->next();
}

void TMediaModule::miRestartMediaClick()
{
    if (!WMPlayer1)
        return;
    WMPlayer1->stop();
    WMPlayer1->play();
}

void TMediaModule::btnPlayFullscreenClick()
{
    if (!WMPlayer1) {
        ShowNotDocked();
        return;
    }
    // Set before the player is asked, so MediaPlayerFullScreen already answers true while the
    // switch is under way.
    bMediaFullScreen = true;
    WMPlayer1->setFullScreen(true);
}

void TMediaModule::EscPressed()
{
    // The flag is cleared even without a player, so it cannot stay set after the player has gone.
    bMediaFullScreen = false;
    if (WMPlayer1 && WMPlayer1->fullScreen())
        WMPlayer1->setFullScreen(false);
}

void TMediaModule::btnStretchToFitClick()
{
    if (!WMPlayer1) {
        ShowNotDocked();
        return;
    }
    // The new value is the opposite of the player's own setting, not of the caption. The caption
    // names what the next click will do: while stretching is on it reads "Don't Stretch".
    const bool stretch = !WMPlayer1->stretchToFit();
    WMPlayer1->setStretchToFit(stretch);
    Page.btnStretchToFit->setText(stretch ? QStringLiteral("Don't Stretch") : QStringLiteral("Stretch to Fit"));
    Page.btnStretchToFit->setToolTip(stretch ? QStringLiteral("Allow media to size normally")
                                             : QStringLiteral("Stretch media to player size"));
    Page.miStretchToFit->setText(Page.btnStretchToFit->text());
    Page.miStretchToFit->setToolTip(Page.btnStretchToFit->toolTip());
}

void TMediaModule::btnShufflePlayClick()
{
    if (!WMPlayer1) {
        ShowNotDocked();
        return;
    }
    const bool on = !WMPlayer1->getMode(QStringLiteral("shuffle"));
    WMPlayer1->setMode(QStringLiteral("shuffle"), on);
    // Unlike the stretch button, this caption tells the present state and only the tooltip tells
    // what a click does. The second button and the menu item copy both texts, so the three cannot
    // disagree.
    Page.btnShufflePlay->setText(on ? QStringLiteral("Shuffle Play is On") : QStringLiteral("Shuffle Play is Off"));
    Page.btnShufflePlay->setToolTip(on ? QStringLiteral("Turn off Shuffle Play mode")
                                       : QStringLiteral("Randomize playback of your playlist(s)"));
    Page.btnShufflePlay2->setText(Page.btnShufflePlay->text());
    Page.btnShufflePlay2->setToolTip(Page.btnShufflePlay->toolTip());
    Page.miShufflePlay->setText(Page.btnShufflePlay->text());
    Page.miShufflePlay->setToolTip(Page.btnShufflePlay->toolTip());
}

void TMediaModule::btnShowHideWMPControlsClick()
{
    if (!WMPlayer1) {
        ShowNotDocked();
        return;
    }
    // From now on PlacePlayerByFormatRule no longer brings the controls back by itself but goes by
    // the button's caption.
    bUserToggledWMPControls = true;
    if (WMPlayer1->uiMode() != QLatin1String("none")) {
        WMPlayer1->setUiMode(QStringLiteral("none"));
        Page.btnShowHideWMPControls->setText(QStringLiteral("Show Controls"));
    } else {
        WMPlayer1->setUiMode(QStringLiteral("full"));
        Page.btnShowHideWMPControls->setText(QStringLiteral("Hide Controls"));
    }
    const int p = ToolsHeight();
    // With the fallback height of 440 the third is 146, so a tools area from 146 to 305 high takes
    // the branch below; from 306 up the user's choice stands.
    const int third = (Layout ? Layout->PowerToolsPnlHeight() : 440) / 3;
    if (p >= third && p < 306) {
        // A low media page keeps the controls: the toggle ends with them shown.
        PlacePlayerByFormatRule();
        // Must follow the placement, which can itself switch the mode to "none" and would undo
        // this.
        WMPlayer1->setUiMode(QStringLiteral("full"));
        Page.btnShowHideWMPControls->setText(QStringLiteral("Hide Controls"));
        return;
    }
    PlacePlayerByFormatRule();
}

void TMediaModule::Swap2PlayIfTrue_Swap2PauseIfFalse(bool showPlay)
{
    TImgBtn *b = Controls.btnPlayMP3small;
    // Nothing is done when the tag already shows the wanted face, which saves repainting on
    // frequent state events. The menu item's text changes only together with the button, so the
    // button must not be given another face elsewhere.
    if (!b || b->Tag() == (showPlay ? 1 : 0))
        return;
    b->setTag(showPlay ? 1 : 0);
    b->setCaption(showPlay ? QStringLiteral("\u25B6") : QStringLiteral("\u2016"));
    if (Page.miPlayMP3small)
        Page.miPlayMP3small->setText(showPlay ? QStringLiteral("Play") : QStringLiteral("Pause"));
}

void TMediaModule::AdjustMPlayerButtonsForExistingPlayState()
{
    if (Run.bShuttingDown || Run.bDestroying || !WMPlayer1)
        return;
    BuildMediaPage();
    const TMediaPlaylist *list = WMPlayer1->currentPlaylist();
    const TMediaItem media = WMPlayer1->currentMedia();
    // A missing playlist is passed as -1, which keeps it apart from a playlist with 0 entries.
    const Transport t = TransportFor(!media.isEmpty(), list ? list->count() : -1, WMPlayer1->playState(), media.name);
    Page.btnPlayFullscreen->setVisible(t.fullscreenVisible);
    Page.miPlayFullscreen->setVisible(t.fullscreenVisible);
    Page.miRestartMedia->setEnabled(true);
    // Each answer has three values. Unchanged leaves the buttons and menu items exactly as an
    // earlier state set them, so it must not be treated as Off.
    auto apply = [&](Tri tri, std::initializer_list<QWidget *> buttons, std::initializer_list<QAction *> items) {
        if (tri == Tri::Unchanged)
            return;
        for (QWidget *b : buttons)
            SetButtonEnabled(b, tri == Tri::On);
        for (QAction *a : items)
            a->setEnabled(tri == Tri::On);
    };
    if (t.playFace != Tri::Unchanged)
        Swap2PlayIfTrue_Swap2PauseIfFalse(t.playFace == Tri::On);
    // Previous and next differ from play and stop: their buttons are greyed, but their menu items
    // are hidden altogether.
    if (t.prevNextEnabled != Tri::Unchanged) {
        const bool on = t.prevNextEnabled == Tri::On;
        SetButtonEnabled(Controls.btnPrevMP3small, on);
        SetButtonEnabled(Controls.btnNextMP3small, on);
        Page.miPrevMP3Small->setVisible(on);
        Page.miNextMP3Small->setVisible(on);
    }
    apply(t.playEnabled, { Controls.btnPlayMP3small }, { Page.miPlayMP3small });
    apply(t.stopEnabled, { Controls.btnStopMP3small }, { Page.miStopMP3Small });
    if (t.hintsChanged) {
        SetControlHint(Controls.btnPlayMP3small, t.playHint);
        SetControlHint(Controls.btnStopMP3small, t.stopHint);
        Page.miPlayMP3small->setToolTip(OutsideText::PlainTip(t.playHint));
        Page.miStopMP3Small->setToolTip(OutsideText::PlainTip(t.stopHint));
    }
}

// Resets the page to a neutral state for a docked or undocked player. It disables the small
// buttons when undocked but does not enable them when docked; that is the work of
// AdjustMPlayerButtonsForExistingPlayState. The labels get placeholders only, so callers follow it
// with LoadMediaPlayingLabelsAndMisc.
void TMediaModule::EnableDisableWMPButtons(bool docked)
{
    BuildMediaPage();
    if (!WMPlayer1 || !docked) {
        for (TImgBtn *b :
             { Controls.btnPlayMP3small, Controls.btnStopMP3small, Controls.btnPrevMP3small, Controls.btnNextMP3small })
            SetButtonEnabled(b, false);
        Page.lblNowPlaying->setText(QStringLiteral("Now Playing"));
        Page.lblPlayingSongTitle->setText(QStringLiteral("Player undocked (Press 'Dock' button to re-dock)"));
        Page.lblStatusMediaLine->clear();
        Page.lblStatusMediaLine->setToolTip(QString());
        Page.lblPlayingArtistName->setText(QStringLiteral("Artist"));
        Page.lblPlayingArtistName->hide();
        Page.lblPlayingAlbum->setText(QStringLiteral("Album"));
        Page.lblPlayingAlbum->hide();
        Page.lblPlayingGenre->setText(QStringLiteral("Genre"));
        Page.lblPlayingGenre->hide();
        Page.lblPlayerStatus->setText(QStringLiteral("(no media)"));
        return;
    }
    // The captions are worked out afresh from the player's own settings, so they are right even
    // after a mode was changed without the buttons.
    Page.btnShowHideWMPControls->setText(WMPlayer1->uiMode() == QLatin1String("none")
                                             ? QStringLiteral("Show Controls")
                                             : QStringLiteral("Hide Controls"));
    const bool stretch = WMPlayer1->stretchToFit();
    Page.btnStretchToFit->setText(stretch ? QStringLiteral("Don't Stretch") : QStringLiteral("Stretch to Fit"));
    Page.btnStretchToFit->setToolTip(stretch ? QStringLiteral("Allow media to size normally")
                                             : QStringLiteral("Stretch media to player size"));
    Page.miStretchToFit->setText(Page.btnStretchToFit->text());
    const bool shuffle = WMPlayer1->getMode(QStringLiteral("shuffle"));
    Page.btnShufflePlay->setText(shuffle ? QStringLiteral("Shuffle Play is On")
                                         : QStringLiteral("Shuffle Play is Off"));
    Page.btnShufflePlay->setToolTip(shuffle ? QStringLiteral("Turn off Shuffle Play mode")
                                            : QStringLiteral("Randomize playback of your playlist(s)"));
    Page.btnShufflePlay2->setText(Page.btnShufflePlay->text());
    Page.btnShufflePlay2->setToolTip(Page.btnShufflePlay->toolTip());
    Page.miShufflePlay->setText(Page.btnShufflePlay->text());
    Page.lblNowPlaying->setText(QStringLiteral("Now Playing"));
    Page.lblPlayingSongTitle->setText(QStringLiteral("Title:"));
    Page.lblStatusMediaLine->clear();
    Page.lblStatusMediaLine->setToolTip(QString());
    Page.lblPlayingArtistName->setText(QStringLiteral("Artist:"));
    Page.lblPlayingArtistName->show();
    Page.lblPlayingAlbum->setText(QStringLiteral("Album:"));
    Page.lblPlayingAlbum->show();
    Page.lblPlayingGenre->setText(QStringLiteral("Genre:"));
    Page.lblPlayingGenre->show();
    Page.lblPlayerStatus->setText(QStringLiteral("(no media)"));
}

void TMediaModule::LoadMediaPlayingLabelsAndMisc()
{
    BuildMediaPage();
    if (!WMPlayer1) {
        Page.lblPlayingSongTitle->setText(QStringLiteral("Player undocked (Press 'Dock' button to re-dock)"));
        Page.lblPlayingArtistName->setText(QStringLiteral("Artist"));
        Page.lblPlayingAlbum->setText(QStringLiteral("Album"));
        Page.lblPlayingGenre->setText(QStringLiteral("Genre"));
        for (QLabel *l : { Page.lblPlayingArtistName, Page.lblPlayingAlbum, Page.lblPlayingGenre })
            l->hide();
        Page.lblPlayerStatus->setText(QStringLiteral("(no media)"));
        for (QLabel *l :
             { Page.lblPlayingSongTitle, Page.lblPlayingArtistName, Page.lblPlayingAlbum, Page.lblPlayingGenre })
            l->setToolTip(QString());
        Page.lblNowPlaying->setText(QStringLiteral("(media player is undocked)"));
        Page.lblStatusMediaLine->clear();
        Page.lblStatusMediaLine->setToolTip(QString());
        return;
    }
    if (Run.bShuttingDown || Run.bDestroying)
        return;
    const TMediaItem media = WMPlayer1->currentMedia();
    // Without a current item the placeholders written by EnableDisableWMPButtons stay in place,
    // and so does the visibility of the notice and the panel.
    if (media.isEmpty())
        return;
    const TMediaPlaylist *list = WMPlayer1->currentPlaylist();
    const Labels l = LabelsFor(list ? list->name : QString(), WMPlayer1->playerDocked(), media.name, media.artist,
                               media.album, media.genre, WMPlayer1->playState(), WMPlayer1->status());
    Page.lblNowPlaying->setText(l.nowPlaying);
    Page.lblPlayingSongTitle->setText(l.title);
    Page.lblPlayingSongTitle->setToolTip(OutsideText::PlainTip(l.titleHint));
    Page.lblPlayingArtistName->setText(l.artist);
    Page.lblPlayingArtistName->setToolTip(OutsideText::PlainTip(l.artistHint));
    Page.lblPlayingAlbum->setText(l.album);
    Page.lblPlayingAlbum->setToolTip(OutsideText::PlainTip(l.albumHint));
    Page.lblPlayingGenre->setText(l.genre);
    Page.lblPlayingGenre->setToolTip(OutsideText::PlainTip(l.genreHint));
    Page.lblStatusMediaLine->setText(l.statusLine);
    // The small player tells while it connects or buffers.
    if (TPanel *notice = Controls.pnlLittlePlayerNotification; notice && Page.lblPlayerNotification) {
        // While the player is playing, the fixed word replaces its status text, so the notice rule
        // does not depend on what the status says then.
        const QString state =
            WMPlayer1->playState() == IMediaPlayer::Playing ? QStringLiteral("Playing") : WMPlayer1->status();
        const int powerTools = Layout ? Layout->PowerToolsPnlHeight() : 440;
        const bool bigOnPage = Controls.pcPowerTools && Controls.pcPowerTools->ActivePage() == Controls.tsCorvalMedia &&
            ToolsHeight() >= powerTools / 3;
        // Unchanged keeps the notice as it is, shown or hidden, so a state the rule has no view on
        // does not make it flicker.
        switch (NoticeFor(state, bigOnPage, Controls.pnlControls ? Controls.pnlControls->height() : 0)) {
        case Notice::Show:
            Page.lblPlayerNotification->setText(QStringLiteral("Downloading..."));
            notice->show();
            notice->raise();
            break;
        case Notice::Hide:
            notice->hide();
            Page.lblPlayerNotification->clear();
            break;
        case Notice::Unchanged:
            break;
        }
    }
    Page.lblPlayerStatus->setText(WMPlayer1->status());
    const QString hint = QStringLiteral(" (left-click and right-click on media window for options) ");
    if (pMediaPlayer)
        pMediaPlayer->setToolTip(hint);
    Page.lblStatusMediaLine->setToolTip(hint);
    // The small player shows only while it has something to show.
    if (Controls.pnlWMPlayer1 && IsSmallWidth(Controls.pnlWMPlayer1->width()) &&
        FormatFor(MediaPageShowing(2), ToolsHeight(), Layout ? Layout->PowerToolsPnlHeight() : 440) == Format::Small) {
        const QString status = WMPlayer1->status().toUpper();
        // The same whole-word test as in PlacePlayerByFormatRule. It needs no check for a current
        // item, since the method has already returned when there is none. A status of "Stopped"
        // hides the panel, and one such as "Buffering" shows it.
        const bool show = WMPlayer1->playerDocked() &&
            !QStringLiteral("xSTOPPEDxREADYx").contains(QLatin1Char('x') + status + QLatin1Char('x'));
        Controls.pnlWMPlayer1->setVisible(show);
        if (show)
            Controls.pnlWMPlayer1->raise();
    }
}
