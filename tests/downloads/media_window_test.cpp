// The media player in a real main window, playing through a sound server of the test's own:
// Alt+M opens the media page, a WAV file opened from it plays to its end while the buttons and
// labels follow, an .m3u of three WAVs fills the playlist whose rows play, move and go away as
// the player's playlist does, Alt+L and the shrink button cycle the playlist column, and the
// player goes full screen and back, and a video file shows its picture.
#include "support/soundwindowfixture.h"

#include "downloads/mediamodule.h"
#include "foundation/imgbtn.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/startupglobals.h"
#include "mainwindow/browsercontrols.h"
#include "platform/mediaplayer.h"
#include "platform/modalseam.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

namespace {

class MediaWindowTest : public SoundWindowTest
{
protected:
    void altKey(Qt::Key key) { QTest::keyClick(browser, key, Qt::AltModifier); }
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
    // The next file dialog answers `path`.
    static void chooseFile(const QString &path)
    {
        ModalAnswer a;
        a.result = 1;
        a.text = path;
        ModalSeam::pushAnswer(a);
    }
    QStringList rows() const
    {
        QStringList out;
        QTreeWidget *list = browser->FeaturePages.ListView1;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0);
        return out;
    }
    QStringList playerRows() const
    {
        QStringList out;
        if (const TMediaPlaylist *list = media->Player()->currentPlaylist())
            for (const TMediaItem &item : list->items)
                out << item.name;
        return out;
    }
    bool playing(const QString &name)
    {
        return waitFor([&] {
            return media->Player() && media->Player()->playState() == IMediaPlayer::Playing &&
                media->Player()->currentMedia().name == name;
        });
    }
    void selectRow(int row)
    {
        QTreeWidget *list = browser->FeaturePages.ListView1;
        list->clearSelection();
        list->topLevelItem(row)->setSelected(true);
        list->setCurrentItem(list->topLevelItem(row));
        Q_EMIT media->PageControls().popupPlaylist->aboutToShow();
    }
    QString writeThreeWavList()
    {
        for (const char *name : { "one", "two", "three" })
            EXPECT_TRUE(WriteTestWav(music + QLatin1String(name) + QStringLiteral(".wav"), 4.0));
        const QString m3u = music + QStringLiteral("lists/three.m3u");
        QFile f(m3u);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#EXTM3U\r\n../one.wav\r\n../two.wav\r\n../three.wav\r\n");
        return m3u;
    }
};

TEST_F(MediaWindowTest, WavPlaysToItsEndWhileButtonsAndLabelsFollow)
{
    altKey(Qt::Key_M);
    ASSERT_EQ(browser->Panels.pcPowerTools->ActivePage(), browser->ToolsFrame.tsCorvalMedia);
    ASSERT_TRUE(media->PageControls().btnOpenMediaFile->isVisible());
    const QString wav = music + QStringLiteral("tone.wav");
    ASSERT_TRUE(WriteTestWav(wav, 2.0));
    chooseFile(wav);
    click(media->PageControls().btnOpenMediaFile);
    ASSERT_TRUE(media->Player());
    ASSERT_TRUE(playing(QStringLiteral("tone"))) << media->Player()->status().toStdString();

    TImgBtn *play = browser->StatusBar.btnPlayMP3small;
    TImgBtn *stop = browser->StatusBar.btnStopMP3small;
    EXPECT_TRUE(play->isVisible());
    EXPECT_EQ(play->Tag(), 0) << "the Pause face while playing";
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_EQ(play->toolTip(), QStringLiteral("Pause 'tone'"));
    EXPECT_EQ(media->PageControls().lblNowPlaying->text(), QStringLiteral("Now Playing"));
    EXPECT_EQ(media->PageControls().lblPlayingSongTitle->text(), QStringLiteral("Title:  tone"));
    EXPECT_EQ(media->PageControls().lblStatusMediaLine->text(), QStringLiteral(" Playing: tone "));
    EXPECT_TRUE(media->PageControls().btnPlayFullscreen->isVisible());
    EXPECT_EQ(media->PageControls().btnChangeDocked->text(), QStringLiteral("Undock Media Player"));
    // The player sits over the media page, with its own controls.
    EXPECT_TRUE(browser->ControlPanel.pnlWMPlayer1->isVisible());
    EXPECT_GT(browser->ControlPanel.pnlWMPlayer1->width(), 140);
    EXPECT_EQ(media->Player()->uiMode(), QStringLiteral("full"));

    // Pause and play again from the small button.
    click(play);
    ASSERT_TRUE(waitFor([&] { return media->Player()->playState() == IMediaPlayer::Paused; }));
    EXPECT_EQ(play->Tag(), 1);
    EXPECT_EQ(play->toolTip(), QStringLiteral("Play 'tone'"));
    EXPECT_TRUE(stop->isEnabled());
    click(play);
    ASSERT_TRUE(playing(QStringLiteral("tone")));

    // Without the loop mode the file plays to its end and the player stops.
    media->Player()->setMode(QStringLiteral("loop"), false);
    ASSERT_TRUE(waitFor([&] { return media->Player()->playState() == IMediaPlayer::Stopped; }, 15000));
    EXPECT_GE(media->Player()->currentMedia().durationMs, 1900);
    EXPECT_EQ(play->Tag(), 1);
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(play->isEnabled());
    EXPECT_EQ(media->PageControls().lblStatusMediaLine->text(), QStringLiteral(" Stopped: tone "));
    EXPECT_FALSE(media->PageControls().btnPlayFullscreen->isVisible());
}

TEST_F(MediaWindowTest, PlaylistRowsPlayMoveAndGoWithThePlayer)
{
    const QString m3u = writeThreeWavList();
    altKey(Qt::Key_M);
    chooseFile(m3u);
    click(media->PageControls().btnOpenPlaylist);
    ASSERT_TRUE(media->Player());
    EXPECT_EQ(rows(), (QStringList { "one", "two", "three" }));
    EXPECT_EQ(media->PageControls().lblNowPlaying->text(), QStringLiteral("Playlist:  three"));
    ASSERT_TRUE(playing(QStringLiteral("one")));

    // A double-click on row 2 plays it; its row is marked.
    QTreeWidget *list = browser->FeaturePages.ListView1;
    ASSERT_TRUE(list->isVisible());
    const QRect second = list->visualItemRect(list->topLevelItem(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_TRUE(playing(QStringLiteral("two")));
    ASSERT_TRUE(waitFor([&] { return media->PlaylistPlayingIndex() == 1; }));
    EXPECT_TRUE(list->topLevelItem(1)->font(0).bold());
    EXPECT_TRUE(browser->StatusBar.btnNextMP3small->isEnabled()) << "three items: previous and next";

    // Move down: the playing item goes one place down in both lists and keeps playing.
    selectRow(1);
    ASSERT_TRUE(media->PageControls().MoveDown1->isEnabled());
    media->PageControls().MoveDown1->trigger();
    EXPECT_EQ(rows(), (QStringList { "one", "three", "two" }));
    EXPECT_EQ(playerRows(), rows());
    EXPECT_EQ(media->Player()->currentItemIndex(), 2);
    EXPECT_EQ(media->PlaylistPlayingIndex(), 2);
    EXPECT_TRUE(list->topLevelItem(2)->isSelected());
    EXPECT_EQ(media->Player()->playState(), int(IMediaPlayer::Playing));

    // Removing the playing last row: the row before it is selected and plays.
    selectRow(2);
    EXPECT_FALSE(media->PageControls().MoveDown1->isEnabled());
    ModalAnswer yes;
    yes.result = kResultYes;
    ModalSeam::pushAnswer(yes);
    media->PageControls().RemovefromthisPlaylist1->trigger();
    EXPECT_TRUE(ModalSeam::shown().constLast().text.contains(QStringLiteral("Remove two")));
    EXPECT_EQ(rows(), (QStringList { "one", "three" }));
    EXPECT_EQ(playerRows(), rows());
    EXPECT_TRUE(list->topLevelItem(1)->isSelected());
    ASSERT_TRUE(playing(QStringLiteral("three")));

    // An unreadable playlist leaves the current one as it was and says so.
    const QString broken = music + QStringLiteral("lists/broken.xspf");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<playlist><trackList><track>");
    f.close();
    chooseFile(broken);
    const int shownBefore = static_cast<int>(ModalSeam::shown().size());
    click(media->PageControls().btnOpenPlaylist);
    ASSERT_GT(ModalSeam::shown().size(), shownBefore);
    EXPECT_TRUE(ModalSeam::shown().constLast().text.contains(QStringLiteral("could not be read")));
    EXPECT_EQ(rows(), (QStringList { "one", "three" }));
    EXPECT_EQ(playerRows(), rows());
}

// Next from the first item of a playlist plays the second, and the second stays the one playing
// until its end: nothing the stopped first item still reports, and nothing the window does
// afterwards (the master timer's marking of the playing row), moves the player on once more. The
// loop mode then takes the player to the third item only when the second has played through.
TEST_F(MediaWindowTest, NextFromTheFirstItemPlaysTheSecondUntilItsEnd)
{
    const QString m3u = writeThreeWavList(); // three items of 4 s
    altKey(Qt::Key_M);
    chooseFile(m3u);
    click(media->PageControls().btnOpenPlaylist);
    ASSERT_TRUE(media->Player());
    ASSERT_TRUE(playing(QStringLiteral("one")));
    ASSERT_TRUE(waitFor([&] { return media->Player()->position() > 0; }));
    IMediaPlayer *player = media->Player();
    // Each item the player goes to, with how far the item before it had played; the watch goes
    // with the test, and its connections with it.
    QList<QPair<int, qint64>> items;
    qint64 reached = 0;
    QObject watch;
    QObject::connect(player, &IMediaPlayer::PositionChange, &watch, [&](qint64 position) {
        if (player->currentItemIndex() == 1)
            reached = qMax(reached, position);
    });
    QObject::connect(player, &IMediaPlayer::CurrentItemChange, &watch,
                     [&] { items << qMakePair(player->currentItemIndex(), reached); });

    TImgBtn *next = browser->StatusBar.btnNextMP3small;
    ASSERT_TRUE(next->isVisible() && next->isEnabled());
    click(next);
    ASSERT_TRUE(playing(QStringLiteral("two"))) << player->status().toStdString();
    ASSERT_TRUE(waitFor([&] { return media->PlaylistPlayingIndex() == 1; }));
    ASSERT_TRUE(waitFor([&] { return player->currentItemIndex() != 1; }, 30000));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).first, 1);
    EXPECT_EQ(items.at(1).first, 2);
    EXPECT_GE(items.at(1).second, 3000) << "the second item was left before its end";
    EXPECT_TRUE(playing(QStringLiteral("three")));
}

TEST_F(MediaWindowTest, AltLCyclesThePlaylistColumn)
{
    TPanel *column = browser->FeaturePages.pnlPlaylistRight;
    ASSERT_FALSE(column->isVisible());
    altKey(Qt::Key_L);
    ASSERT_TRUE(column->isVisible());
    EXPECT_EQ(column->width(), 352);
    EXPECT_TRUE(column->isAncestorOf(browser->FeaturePages.ListView1));
    EXPECT_TRUE(browser->FeaturePages.ListView1->isVisible());
    click(media->PageControls().btnShrinkExpandPlaylist);
    EXPECT_EQ(column->width(), 187);
    click(media->PageControls().btnShrinkExpandPlaylist);
    EXPECT_EQ(column->width(), 50);
    click(media->PageControls().btnShrinkExpandPlaylist);
    EXPECT_FALSE(column->isVisible());
    EXPECT_TRUE(media->PageControls().pnlMP3Right->isAncestorOf(browser->FeaturePages.ListView1));
    altKey(Qt::Key_L);
    EXPECT_TRUE(column->isVisible());
    altKey(Qt::Key_L);
    EXPECT_FALSE(column->isVisible());
}

TEST_F(MediaWindowTest, FullScreenAndBackAndTheMediaMenu)
{
    const QString wav = music + QStringLiteral("long.wav");
    ASSERT_TRUE(WriteTestWav(wav, 6.0));
    altKey(Qt::Key_M);
    chooseFile(wav);
    click(media->PageControls().btnOpenMediaFile);
    ASSERT_TRUE(playing(QStringLiteral("long")));
    click(media->PageControls().btnPlayFullscreen);
    EXPECT_TRUE(media->MediaFullScreen());
    ASSERT_TRUE(waitFor([&] { return media->Player()->fullScreen(); }));
    QTest::keyClick(browser, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !media->Player()->fullScreen(); }));
    EXPECT_FALSE(media->MediaFullScreen());

    // The media menu as it opens for a player with one item that plays.
    Q_EMIT media->PageControls().popupHDMedia->aboutToShow();
    EXPECT_EQ(media->PageControls().miChangeDocked->text(), QStringLiteral("Undock Media Player"));
    EXPECT_TRUE(media->PageControls().miPlayMP3small->isVisible());
    EXPECT_TRUE(media->PageControls().miRestartMedia->isVisible());
    EXPECT_TRUE(media->PageControls().miPlayFullscreen->isVisible());
    EXPECT_FALSE(media->PageControls().miNextMP3Small->isVisible());
    EXPECT_EQ(media->PageControls().miMediaStore->text(), QStringLiteral("Close the Media Player panel"));
    // Stop from the menu; Shift+Ctrl+> plays again.
    media->PageControls().miStopMP3Small->trigger();
    ASSERT_TRUE(waitFor([&] { return media->Player()->playState() == IMediaPlayer::Stopped; }));
    QTest::keyClick(browser, Qt::Key_Greater, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_TRUE(playing(QStringLiteral("long")));

    // Alt+M again closes the media page; the player keeps playing in its small place.
    altKey(Qt::Key_M);
    ASSERT_TRUE(waitFor([&] { return browser->ControlPanel.pnlWMPlayer1->width() <= 140; }));
    EXPECT_EQ(media->Player()->uiMode(), QStringLiteral("none"));
    EXPECT_EQ(media->Player()->playState(), int(IMediaPlayer::Playing));
}

TEST_F(MediaWindowTest, UndockWithoutADesktopPlayerSaysSoAndKeepsPlaying)
{
    // The desktop knows no player for the file.
    const QString bin = tree->path(QStringLiteral("bin/"));
    QDir().mkpath(bin);
    QFile script(bin + QStringLiteral("xdg-mime"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexit 0\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + savedPath);

    const QString wav = music + QStringLiteral("keep.wav");
    ASSERT_TRUE(WriteTestWav(wav, 6.0));
    altKey(Qt::Key_M);
    chooseFile(wav);
    click(media->PageControls().btnOpenMediaFile);
    ASSERT_TRUE(playing(QStringLiteral("keep")));
    click(media->PageControls().btnChangeDocked);
    qputenv("PATH", savedPath);
    EXPECT_TRUE(ModalSeam::shown().constLast().text.contains(QStringLiteral("stays docked")));
    ASSERT_TRUE(media->Player());
    EXPECT_TRUE(media->Player()->playerDocked());
    EXPECT_EQ(media->Player()->playState(), int(IMediaPlayer::Playing));
    EXPECT_EQ(media->PageControls().btnChangeDocked->text(), QStringLiteral("Undock Media Player"));
}

// The engine plays far more than files and streams: a data: address (the media in the address
// itself), fd://, v4l2:// (a camera), udp:// (a port it listens on). A page or a playlist may
// write any of them; the player hands none to its engine, and its status says why.
TEST_F(MediaWindowTest, AnAddressThePlayerDoesNotPlayIsNotHandedToItsEngine)
{
    const QString wav = music + QStringLiteral("short.wav");
    ASSERT_TRUE(WriteTestWav(wav, 3.0));
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString inAddress = QStringLiteral("data:audio/wav;base64,") + QString::fromLatin1(file.readAll().toBase64());
    altKey(Qt::Key_M);
    chooseFile(wav);
    click(media->PageControls().btnOpenMediaFile);
    ASSERT_TRUE(playing(QStringLiteral("short"))) << media->Player()->status().toStdString();
    for (const QString &address : { inAddress, QStringLiteral("fd://0"), QStringLiteral("v4l2:///dev/video0") }) {
        media->OpenMediaURLInPanel(address);
        EXPECT_EQ(media->Player()->status(),
                  QStringLiteral("Cannot play the media: the player plays files and http, https, rtsp and mms "
                                 "streams, not this address."))
            << address.left(40).toStdString();
        EXPECT_EQ(media->Player()->playState(), int(IMediaPlayer::Stopped)) << address.left(40).toStdString();
    }
    // A file plays again.
    chooseFile(wav);
    click(media->PageControls().btnOpenMediaFile);
    EXPECT_TRUE(playing(QStringLiteral("short"))) << media->Player()->status().toStdString();
    // A playlist that names such an address plays the rest, and says once what it left out.
    const QString m3u = music + QStringLiteral("with-fd.m3u");
    QFile list(m3u);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("#EXTM3U\nfd://0\nshort.wav\n");
    list.close();
    chooseFile(m3u);
    const qsizetype shownBefore = ModalSeam::shown().size();
    click(media->PageControls().btnOpenPlaylist);
    EXPECT_EQ(rows(), (QStringList { "short" }));
    QStringList told;
    for (const ModalRequest &m : ModalSeam::shown().mid(shownBefore))
        if (m.text.contains(QStringLiteral("left out")))
            told << m.text;
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("1 entry of the playlist was left out:"))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("fd://0 (the player does not play it)"))) << told[0].toStdString();
    EXPECT_TRUE(playing(QStringLiteral("short"))) << media->Player()->status().toStdString();
}

TEST_F(MediaWindowTest, VideoShowsItsPictureOnTheMediaPage)
{
    // A two-second video of colour bars (Theora in Ogg, which this machine's GStreamer encodes
    // whole), made for the test.
    const QString video = music + QStringLiteral("bars.ogv");
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    ASSERT_FALSE(tool.isEmpty()) << "gst-launch-1.0 makes the test's video";
    QProcess make;
    make.start(tool,
               QProcess::splitCommand(QStringLiteral("-q -e videotestsrc num-buffers=50 pattern=smpte ! "
                                                     "video/x-raw,width=320,height=240,framerate=25/1 ! "
                                                     "theoraenc ! oggmux ! filesink location=%1")
                                          .arg(video)));
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_TRUE(QFileInfo(video).size() > 1000) << make.readAllStandardError().toStdString();

    altKey(Qt::Key_M);
    chooseFile(video);
    click(media->PageControls().btnOpenMediaFile);
    ASSERT_TRUE(playing(QStringLiteral("bars")));
    ASSERT_TRUE(waitFor([&] { return media->Player()->position() > 500; }, 15000));
    // What the player shows: colour, not a black box. On a real display that is the screen over
    // the player; without one, the last picture the player's video widget was handed.
    TPanel *host = browser->ControlPanel.pnlWMPlayer1;
    ASSERT_TRUE(host->isVisible());
    auto *view = host->findChild<QVideoWidget *>(QStringLiteral("WMPlayerVideo"));
    ASSERT_TRUE(view);
    const bool display = QGuiApplication::platformName() == QLatin1String("xcb");
    auto colouredShare = [&] {
        QImage shot;
        if (display) {
            const QRect r(view->mapToGlobal(QPoint(0, 0)), view->size());
            shot = QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
        } else {
            shot = view->videoSink()->videoFrame().toImage();
        }
        int coloured = 0, all = 0;
        for (int y = 0; y < shot.height(); y += 4)
            for (int x = 0; x < shot.width(); x += 4, ++all) {
                const QColor c = shot.pixelColor(x, y);
                coloured += c.saturation() > 100 && c.value() > 100;
            }
        return all ? coloured * 100 / all : 0;
    };
    int share = 0;
    EXPECT_TRUE(waitFor([&] { return (share = colouredShare()) > 20; }, 10000)) << share << " % coloured";
}

} // namespace
