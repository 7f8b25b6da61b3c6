#include "mediamodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/messagedlg.h"
#include "foundation/standin.h"
#include "mainwindow/windowhost.h"

#include <QWidget>

TMediaModule::TMediaModule(TWindowHost &window, TPrefStore &prefStore)
    : Window(window)
    , PrefStore(prefStore)
{
}

void TMediaModule::FindCDDrivesForEjectButtons()
{
    CVN_STANDIN("media", "FindCDDrivesForEjectButtons");
}

QStringList TMediaModule::MixerDeviceNames()
{
    // No mixer device is reported yet.
    CVN_STANDIN("media", "MixerDeviceNames");
    return {};
}

void TMediaModule::cbMixersChange(QObject *)
{
    CVN_STANDIN("media", "cbMixersChange");
}

void TMediaModule::DoInitialVolumeTestAndResetIfZero()
{
    CVN_STANDIN("media", "DoInitialVolumeTestAndResetIfZero");
}

bool TMediaModule::MediaPlayerFullScreen()
{
    // No media player exists yet, so none plays full screen.
    CVN_STANDIN("media", "MediaPlayerFullScreen");
    return false;
}

void TMediaModule::btnMediaPlayerClick(QObject *)
{
    CVN_STANDIN("media", "btnMediaPlayerClick");
}

void TMediaModule::btnMuteWavClick(QObject *)
{
    CVN_STANDIN("media", "btnMuteWavClick");
}

void TMediaModule::btnMP3smallClick(QObject *)
{
    CVN_STANDIN("media", "btnMP3smallClick");
}

void TMediaModule::btnPlaylistShowHideClick(QObject *)
{
    CVN_STANDIN("media", "btnPlaylistShowHideClick");
}

void TMediaModule::PlayNotifySound(const QString &)
{
    CVN_STANDIN("media", "PlayNotifySound");
}

void TMediaModule::BuildPopMenuFromPlaylistCollection()
{
    CVN_STANDIN("media", "BuildPopMenuFromPlaylistCollection");
}

bool TMediaModule::MediaPlayerHasCurrentItem()
{
    CVN_STANDIN("media", "MediaPlayerHasCurrentItem");
    return false;
}

QString TMediaModule::MediaPlayerStatusText()
{
    CVN_STANDIN("media", "MediaPlayerStatusText");
    return {};
}

QString TMediaModule::CurrentMediaName(bool &ok)
{
    CVN_STANDIN("media", "CurrentMediaName");
    ok = false;
    return {};
}

QStringList TMediaModule::PlaylistCaptions()
{
    CVN_STANDIN("media", "PlaylistCaptions");
    return {};
}

void TMediaModule::SelectPlaylistRow(int)
{
    CVN_STANDIN("media", "SelectPlaylistRow");
}

void TMediaModule::RedockMediaPlayerIfPageLeft()
{
    CVN_STANDIN("media", "RedockMediaPlayerIfPageLeft");
}

void TMediaModule::GoSizeMediaPlayerAndControls()
{
    CVN_STANDIN("media", "GoSizeMediaPlayerAndControls");
}

void TMediaModule::PlaySelectedPlaylistRow(int)
{
    CVN_STANDIN("media", "PlaySelectedPlaylistRow");
}

void TMediaModule::HandOffMediaAndFreePlayer()
{
    if (!pMediaPlayer)
        return;
    CVN_STANDIN("media", "HandOffMediaAndFreePlayer");
    delete pMediaPlayer.data();
}

void TMediaModule::PlacePlaylistForShortcut()
{
    TPanel *right = Controls.pnlPlaylistRight;
    if (Window.Window().width() < 533 && !(right && right->isVisible())) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\rThe main window is currently too narrow to display a playlist."),
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    CVN_STANDIN("media", "PlacePlaylistForShortcut");
}
