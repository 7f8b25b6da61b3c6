// The media player's window rules over a player that plays nothing: the labels for media with
// odd names, the volume the first player gets, the small player that shows only while it plays,
// and the media menu for a playlist of two.
#include "support/browserfixture.h"
#include "support/fakemediaplayer.h"

#include "downloads/mediamodule.h"
#include "foundation/imgbtn.h"
#include "foundation/pagecontrol.h"
#include "mainwindow/browsercontrols.h"
#include "platform/modalseam.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

class MediaFakeWindowTest : public BrowserWindowTest
{
protected:
    void SetUp() override
    {
        BrowserWindowTest::SetUp();
        writePrefs({});
        create();
        showAndFinishStartup();
        browser->Run.bStartingUp = false;
        media = browser->Media.get();
        media->PlayerFactory = [this](QWidget *parent) {
            auto p = std::make_unique<FakeMediaPlayer>(parent);
            fake = p.get();
            return p;
        };
    }

    // Opens `media` as a single file from the media page's button.
    void open(const TMediaItem &item)
    {
        media->btnMediaPlayerClick(nullptr);
        if (!media->WMPlayer1)
            media->DoInitialMediaPlayerLoad();
        fake->nextMedia = item;
        ModalAnswer a;
        a.result = 1;
        a.text = QStringLiteral("/media/file.mp3");
        ModalSeam::pushAnswer(a);
        QTest::mouseClick(media->btnOpenMediaFile, Qt::LeftButton);
    }

    TMediaModule *media = nullptr;
    FakeMediaPlayer *fake = nullptr;
};

TEST_F(MediaFakeWindowTest, LabelsForOddMedia)
{
    struct Case
    {
        const char *name, *artist;
        const char *title, *artistLabel, *statusLine, *playHint;
    } cases[] = {
        { "Rock & Roll", "A & B", "Title:  Rock && Roll", "Artist:  A && B", " Playing: Rock & Roll (A & B)",
          "Pause 'Rock & Roll'" },
        { "Solo", "", "Title:  Solo", "Artist:  n/a", " Playing: Solo ", "Pause 'Solo'" },
        { "", "Band", "Title:  n/a", "Artist:  Band", " Playing: Unknown Title (Band)", "Pause 'unknown media title'" },
    };
    for (const Case &c : cases) {
        TMediaItem item;
        item.name = QLatin1String(c.name);
        item.artist = QLatin1String(c.artist);
        item.sourceURL = QStringLiteral("/media/file.mp3");
        open(item);
        ASSERT_TRUE(fake);
        EXPECT_EQ(media->lblPlayingSongTitle->text(), QLatin1String(c.title)) << c.name;
        EXPECT_EQ(media->lblPlayingArtistName->text(), QLatin1String(c.artistLabel)) << c.name;
        EXPECT_EQ(media->lblStatusMediaLine->text(), QLatin1String(c.statusLine)) << c.name;
        EXPECT_EQ(browser->StatusBar.btnPlayMP3small->toolTip(), QLatin1String(c.playHint)) << c.name;
        EXPECT_EQ(media->lblNowPlaying->text(), QStringLiteral("Now Playing"));
    }
    // The first player's volume is raised to a level that can be heard.
    EXPECT_EQ(fake->volume(), 35);
    EXPECT_TRUE(fake->getMode(QStringLiteral("loop")));
}

TEST_F(MediaFakeWindowTest, SmallPlayerShowsOnlyWhileItPlays)
{
    TMediaItem item;
    item.name = QStringLiteral("Song");
    item.sourceURL = QStringLiteral("/media/file.mp3");
    open(item);
    ASSERT_TRUE(fake);
    TPanel *host = browser->ControlPanel.pnlWMPlayer1;
    EXPECT_TRUE(host->isVisible());
    EXPECT_GT(host->width(), 140) << "the big player on the media page";
    // Alt+M's command again closes the page: the small player keeps playing at the corner.
    media->btnMediaPlayerClick(nullptr);
    ASSERT_TRUE(waitFor([&] { return host->width() <= 140; }));
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(fake->uiMode(), QStringLiteral("none"));
    for (const char *status : { "stopped", "READY" }) {
        fake->fakeStatus = QLatin1String(status);
        fake->setState(IMediaPlayer::Stopped);
        EXPECT_FALSE(host->isVisible()) << status;
        fake->fakeStatus = QStringLiteral("Playing");
        fake->setState(IMediaPlayer::Playing);
        EXPECT_TRUE(host->isVisible()) << status;
    }
}

TEST_F(MediaFakeWindowTest, MediaMenuForAPlaylistOfTwo)
{
    // Without a player the menu offers docking only.
    media->BuildMediaPage();
    Q_EMIT media->popupHDMedia->aboutToShow();
    EXPECT_EQ(media->miChangeDocked->text(), QStringLiteral("Dock Media Player"));
    EXPECT_FALSE(media->miPlayMP3small->isVisible());
    EXPECT_FALSE(media->miStretchToFit->isVisible());
    // Full screen, stretch and shuffle without a player say it is not docked.
    for (auto command : { &TMediaModule::btnShufflePlayClick, &TMediaModule::btnStretchToFitClick,
                          &TMediaModule::btnPlayFullscreenClick }) {
        (media->*command)();
        ASSERT_FALSE(ModalSeam::shown().isEmpty());
        EXPECT_TRUE(ModalSeam::shown().constLast().text.contains(QStringLiteral("The media player is not docked.")));
    }

    media->DoInitialMediaPlayerLoad();
    ASSERT_TRUE(fake);
    TMediaPlaylist two;
    two.name = QStringLiteral("Pair");
    two.items = { MakeMediaItem(QStringLiteral("/m/a.mp3")), MakeMediaItem(QStringLiteral("/m/b.mp3")) };
    fake->setCurrentPlaylist(two);
    media->LoadCurrentWindowsMediaPlayerPlaylistIntoCorvalPlaylistIfNotNil();
    EXPECT_EQ(media->lblNowPlaying->text(), QStringLiteral("Playlist:  Pair"));
    EXPECT_TRUE(browser->StatusBar.btnNextMP3small->isEnabled());
    Q_EMIT media->popupHDMedia->aboutToShow();
    EXPECT_TRUE(media->miNextMP3Small->isVisible());
    EXPECT_TRUE(media->miPrevMP3Small->isVisible());
    EXPECT_TRUE(media->miStretchToFit->isVisible());
    // Shuffle and stretch: the three places agree after each toggle.
    media->btnShufflePlay->click();
    EXPECT_EQ(media->btnShufflePlay->text(), QStringLiteral("Shuffle Play is On"));
    EXPECT_EQ(media->btnShufflePlay2->text(), media->btnShufflePlay->text());
    EXPECT_EQ(media->miShufflePlay->text(), media->btnShufflePlay->text());
    EXPECT_TRUE(fake->getMode(QStringLiteral("shuffle")));
    const bool stretched = fake->stretchToFit();
    media->btnStretchToFitClick();
    EXPECT_NE(fake->stretchToFit(), stretched);
    EXPECT_EQ(media->miStretchToFit->text(), media->btnStretchToFit->text());
}

} // namespace
