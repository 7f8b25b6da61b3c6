// Qt Multimedia and the sound server's client come as modules, loaded when a feature first needs
// them: a real main window past its start-up has not loaded Qt Multimedia until the first media
// is opened; and with the module folder empty the media page, the volume control, the sounds
// and the cameras each say what is missing where they report their failures, and nothing crashes.
#include "support/soundwindowfixture.h"

#include "downloads/mediamodule.h"
#include "downloads/mixercontrols.h"
#include "foundation/imgbtn.h"
#include "foundation/trackbars.h"
#include "mainwindow/browsercontrols.h"
#include "pictures/camerasource.h"
#include "platform/loadablemodule.h"
#include "platform/mediasound.h"
#include "platform/modalseam.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

void chooseFile(const QString &path)
{
    ModalAnswer a;
    a.result = 1;
    a.text = path;
    ModalSeam::pushAnswer(a);
}

// Opens `file` from the media page's Open button (Alt+M shows the page).
void openFromMediaPage(TfrmBrowser *browser, TMediaModule *media, const QString &file)
{
    QTest::keyClick(browser, Qt::Key_M, Qt::AltModifier);
    chooseFile(file);
    QTest::mouseClick(media->PageControls().btnOpenMediaFile, Qt::LeftButton);
}

using MediaModulesWindowTest = SoundWindowTest;

TEST_F(MediaModulesWindowTest, QtMultimediaLoadsWithTheFirstMediaOpened)
{
    // The start read the mixer through its module; nothing has played yet.
    EXPECT_TRUE(PlatformModules::isLoaded("mixer"));
    EXPECT_TRUE(browser->FeaturePages.VolumeTrackBar->isEnabled());
    ASSERT_FALSE(PlatformModules::isLoaded("multimedia"));
    // The player docked without media stays without Qt Multimedia.
    media->DoInitialMediaPlayerLoad();
    ASSERT_TRUE(media->Player());
    EXPECT_FALSE(PlatformModules::isLoaded("multimedia"));

    const QString wav = music + QStringLiteral("first.wav");
    ASSERT_TRUE(WriteTestWav(wav, 3.0));
    openFromMediaPage(browser, media, wav);
    EXPECT_TRUE(PlatformModules::isLoaded("multimedia"));
    ASSERT_TRUE(waitFor([&] { return media->Player()->playState() == IMediaPlayer::Playing; }))
        << media->Player()->status().toStdString();
    EXPECT_EQ(media->PageControls().lblPlayerStatus->text(), QStringLiteral("Playing"));
}

// A window whose module folder is empty.
class WithoutModulesWindowTest : public SoundWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(empty.isValid());
        ASSERT_FALSE(PlatformModules::isLoaded("multimedia") || PlatformModules::isLoaded("mixer"))
            << "run each case in a process of its own (as ctest does)";
        qputenv("CORVALON_MODULE_DIR", QFile::encodeName(empty.path()));
        SoundWindowTest::SetUp();
    }
    void TearDown() override
    {
        SoundWindowTest::TearDown();
        qunsetenv("CORVALON_MODULE_DIR");
    }
    QString missing(const char *name) const
    {
        return empty.path() + QStringLiteral("/corvalon-%1.so").arg(QLatin1String(name));
    }

    QTemporaryDir empty;
};

TEST_F(WithoutModulesWindowTest, MediaAndVolumeSayWhatIsMissing)
{
    // The volume control stays inert and its hint names the missing module.
    TCorvalBitmapMouseSenseTrackbar *volume = browser->FeaturePages.VolumeTrackBar;
    EXPECT_FALSE(volume->isEnabled());
    EXPECT_TRUE(volume->toolTip().startsWith(QStringLiteral("The system's volume cannot be reached: ")))
        << volume->toolTip().toStdString();
    EXPECT_TRUE(volume->toolTip().contains(missing("mixer"))) << volume->toolTip().toStdString();
    EXPECT_TRUE(browser->StatusBar.btnMuteWav->toolTip().contains(missing("mixer")));
    // Ctrl+M finds no line to mute and does nothing.
    QTest::keyClick(browser, Qt::Key_M, Qt::ControlModifier);

    // Media opened from the media page: the player's status line and its picture say why it
    // cannot play; the player stays and takes the next file.
    const QString wav = music + QStringLiteral("tone.wav");
    ASSERT_TRUE(WriteTestWav(wav, 2.0));
    openFromMediaPage(browser, media, wav);
    ASSERT_TRUE(media->Player());
    const QString status = media->Player()->status();
    EXPECT_TRUE(status.startsWith(QStringLiteral("Cannot play the media: Could not load ") + missing("multimedia")))
        << status.toStdString();
    EXPECT_EQ(media->PageControls().lblPlayerStatus->text(), status);
    EXPECT_NE(media->Player()->playState(), int(IMediaPlayer::Playing));
    auto *notice = browser->ControlPanel.pnlWMPlayer1->findChild<QLabel *>(QStringLiteral("WMPlayerNotice"));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().contains(missing("multimedia"))) << notice->text().toStdString();
    QTest::mouseClick(browser->StatusBar.btnPlayMP3small, Qt::LeftButton);
    EXPECT_NE(media->Player()->playState(), int(IMediaPlayer::Playing));
    EXPECT_FALSE(PlatformModules::isLoaded("multimedia"));
}

TEST_F(WithoutModulesWindowTest, SoundsAndCamerasSayWhatIsMissing)
{
    // The reminder's sound is passed over, as a sound that cannot be played is.
    const QString wav = music + QStringLiteral("notify.wav");
    ASSERT_TRUE(WriteTestWav(wav, 0.5));
    QSignalSpy started(media->NotifySoundPlayer(), &TSoundPlayer::started);
    QSignalSpy finished(media->NotifySoundPlayer(), &TSoundPlayer::finished);
    media->PlayNotifySound(wav);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.first().at(0).toString(), wav);
    EXPECT_FALSE(finished.first().at(1).toBool());
    EXPECT_TRUE(started.isEmpty());

    QString error;
    EXPECT_TRUE(CameraSource::Cameras(&error).isEmpty());
    EXPECT_TRUE(error.contains(missing("multimedia"))) << error.toStdString();
    error.clear();
    EXPECT_TRUE(CameraSource::Acquire("/dev/video0", &error).isNull());
    EXPECT_TRUE(error.contains(missing("multimedia"))) << error.toStdString();
}

} // namespace
