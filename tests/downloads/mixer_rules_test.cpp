// The mixer's arithmetic as tables, the volume, balance and mute controls over a fake mixer, and
// the Eject commands over a fake drive.
#include "downloads/cdeject.h"
#include "downloads/mixercontrols.h"
#include "downloads/mixerrules.h"
#include "foundation/imgbtn.h"
#include "foundation/runstate.h"
#include "foundation/trackbars.h"
#include "platform/audiomixer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QWidget>
#include <array>
#include <thread>

#include <gtest/gtest.h>

using namespace MixerRules;

TEST(MixerRules, ReadingPlacesVolumeAndBalance)
{
    struct Case
    {
        int left, right;
        int volume, balance;
    } cases[] = {
        { 30000, 30000, 30000, 499 }, // equal channels sit just left of the centre
        { 40000, 20000, 40000, 251 }, // left louder: left half
        { 20000, 30000, 30000, 666 }, // right louder: right half
        { 0, 0, 0, 750 }, // silence counts as 1 and 2: right of the centre
        { 65535, 65535, 65535, 499 }, // the step apart goes down at the top
        { 65535, 0, 65535, 1 },
        { 0, 65535, 65535, 1000 },
    };
    for (const Case &c : cases) {
        const StereoReading r = ReadStereo(c.left, c.right);
        EXPECT_EQ(r.volume, c.volume) << c.left << "/" << c.right;
        EXPECT_EQ(r.balance, c.balance) << c.left << "/" << c.right;
        EXPECT_NE(r.left, r.right);
        EXPECT_GT(r.left, 0);
        EXPECT_LE(r.right, 65535);
    }
}

TEST(MixerRules, VolumeAndBalanceWrites)
{
    // The louder channel takes the slider's value, the other keeps its proportion.
    EXPECT_EQ(VolumeWrite(60000, 40000, 20000), (LineWrite { 60000, 30000 }));
    EXPECT_EQ(VolumeWrite(60000, 20000, 40000), (LineWrite { 30000, 60000 }));
    // Below the floor both channels get the floor; a result below it lifts both.
    EXPECT_EQ(VolumeWrite(20, 40000, 20000), (LineWrite { 50, 50 }));
    EXPECT_EQ(VolumeWrite(100, 40000, 10000), (LineWrite { 150, 75 }));
    // Before any stereo reading there is no proportion: both take the value.
    EXPECT_EQ(VolumeWrite(30000, 0, 0), (LineWrite { 30000, 30000 }));
    // Balance: crossing the centre sets the side moved towards to the centre level; a further move
    // that way lowers only the other side and keeps the remembered channel.
    EXPECT_EQ(BalanceWrite(500, 750, 65535, 30000, 30001), (LineWrite { 32881, 65500 }));
    EXPECT_EQ(BalanceWrite(750, 800, 65535, 32881, 65500), (LineWrite { 26331, 65500 }));
    EXPECT_EQ(BalanceWrite(500, 250, 65535, 30000, 30001), (LineWrite { 30000, 32750 }));
    EXPECT_EQ(BalanceWrite(750, 250, 65535, 30000, 30001), (LineWrite { 65500, 32750 }));
    EXPECT_EQ(Lifted(30, 30000), (LineWrite { 80, 30050 }));
    EXPECT_EQ(Lifted(65530, 40), (LineWrite { 65535, 90 }));
}

namespace {

// A mixer with one stereo (or mono) line; writes land in the line and are recorded.
class FakeMixer final : public IAudioMixer
{
public:
    TMixerLine line { 30000, 30000, false, true };
    QList<std::array<int, 3>> writes;
    int devices = 1;
    int DeviceCount() const override { return devices; }
    void SetMixerId(int) override { }
    QList<TMixerDestination> Destinations() const override
    {
        return { { QStringLiteral("Speakers"), { QStringLiteral("Line In"), QStringLiteral("Wave") } } };
    }
    bool GetVolume(int d, int c, TMixerLine &out) override
    {
        if (d != 0 || c != 1) // the "Wave" line
            return false;
        out = line;
        return true;
    }
    bool SetVolume(int, int, int left, int right, int mute) override
    {
        writes.append({ left, right, mute });
        if (left >= 0)
            line.left = left;
        if (right >= 0)
            line.right = right;
        if (mute >= 0)
            line.mute = mute != 0;
        return true;
    }
    // The mixer's report of a change.
    void report()
    {
        if (OnControlChange)
            OnControlChange();
    }
};

class MixerControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        run.bStartingUp = false;
        new QHBoxLayout(&bar);
        mixers = new QComboBox(&window);
        balance = new QSlider(&window);
        volume = new TCorvalBitmapMouseSenseTrackbar(&window);
        mute = new TImgBtn(&window);
        controls.MixerFactory = [this] {
            auto m = std::make_unique<FakeMixer>();
            m->line = initial;
            m->devices = devices;
            fake = m.get();
            return std::unique_ptr<IAudioMixer>(std::move(m));
        };
        controls.Attach(&bar, &window, mixers, balance, volume, mute);
    }
    void start()
    {
        mixers->addItems(controls.MixerDeviceNames());
        if (mixers->count() > 0)
            mixers->setCurrentIndex(0);
        controls.cbMixersChange();
    }

    TRunState run;
    QWidget window;
    QWidget bar;
    QComboBox *mixers = nullptr;
    QSlider *balance = nullptr;
    TCorvalBitmapMouseSenseTrackbar *volume = nullptr;
    TImgBtn *mute = nullptr;
    TMixerLine initial { 30000, 30000, false, true };
    int devices = 1;
    FakeMixer *fake = nullptr;
    TMixerControls controls { run };
};

} // namespace

TEST_F(MixerControlsTest, ReadingPicksTheWaveLineAndFillsTheControls)
{
    initial = { 40000, 20000, true, true };
    start();
    EXPECT_EQ(controls.cbConnects->currentText(), QStringLiteral("Wave"));
    EXPECT_EQ(volume->Value(), 40000);
    EXPECT_EQ(balance->value(), 251);
    EXPECT_TRUE(mute->isEnabled());
    EXPECT_EQ(mute->Tag(), 0);
    EXPECT_EQ(mute->toolTip(), QStringLiteral("Unmute system 'Wave out' volume     Ctrl+M"));
    EXPECT_TRUE(fake->writes.isEmpty()); // reading writes nothing back
}

TEST_F(MixerControlsTest, AQuietChannelIsLeftAsTheUserSetIt)
{
    // Another program turned the left channel almost off: the reading shows it and lifts nothing.
    initial = { 30, 30000, false, true };
    start();
    controls.DoInitialVolumeTest();
    fake->report();
    EXPECT_TRUE(fake->writes.isEmpty());
    EXPECT_EQ(fake->line.left, 30);
}

TEST_F(MixerControlsTest, SlidersAndMuteWriteTheLine)
{
    initial = { 40000, 20000, false, true };
    start();
    Q_EMIT volume->onChangedValue(60000);
    ASSERT_EQ(fake->writes.size(), 1);
    EXPECT_EQ(fake->writes.last(), (std::array<int, 3> { 60000, 30000, 0 }));
    fake->report();
    EXPECT_EQ(volume->Value(), 60000);
    // Dragging to 20 writes the floor; the report brings the slider to 50.
    Q_EMIT volume->onChangedValue(20);
    EXPECT_EQ(fake->writes.last(), (std::array<int, 3> { 50, 50, 0 }));
    fake->report();
    EXPECT_EQ(volume->Value(), 50);
    // Mute: the button ticks the box, which writes the mute with the volume.
    controls.btnMuteWavClick();
    EXPECT_EQ(fake->writes.last()[2], 1);
    fake->report();
    EXPECT_EQ(mute->Tag(), 0);
    controls.btnMuteWavClick();
    EXPECT_EQ(fake->writes.last()[2], 0);
    fake->report();
    EXPECT_EQ(mute->Tag(), 1);
    EXPECT_EQ(mute->toolTip(), QStringLiteral("Mute system 'Wave out' volume     Ctrl+M"));
}

TEST_F(MixerControlsTest, BalanceLowersTheOtherSide)
{
    initial = { 65535, 65535, false, true };
    start();
    EXPECT_EQ(balance->value(), 499);
    controls.iLastBalancePosition = 500;
    balance->setValue(750);
    ASSERT_FALSE(fake->writes.isEmpty());
    EXPECT_EQ(fake->writes.last(), (std::array<int, 3> { 32881, 65500, 0 }));
    balance->setValue(800);
    EXPECT_EQ(fake->writes.last(), (std::array<int, 3> { 26331, 65535, 0 })); // the remembered right
}

TEST_F(MixerControlsTest, MonoLineAndNoMixer)
{
    initial = { 30000, 30000, false, false };
    start();
    EXPECT_FALSE(balance->isVisibleTo(&bar));
    EXPECT_EQ(controls.lblLeftBal->text(), QStringLiteral("(no stereo mixer)"));
    balance->setValue(700);
    EXPECT_TRUE(fake->writes.isEmpty());

    TRunState run2;
    run2.bStartingUp = false;
    QWidget bar2;
    new QHBoxLayout(&bar2);
    auto *mixers2 = new QComboBox(&bar2);
    auto *volume2 = new TCorvalBitmapMouseSenseTrackbar(&bar2);
    auto *mute2 = new TImgBtn(&bar2);
    TMixerControls none(run2);
    none.MixerFactory = [] { return std::unique_ptr<IAudioMixer>(); };
    none.Attach(&bar2, &bar2, mixers2, new QSlider(&bar2), volume2, mute2);
    EXPECT_TRUE(none.MixerDeviceNames().isEmpty());
    none.cbMixersChange();
    EXPECT_FALSE(mute2->isEnabled());
    EXPECT_FALSE(volume2->isEnabled());
    EXPECT_EQ(none.lblLeftBal->text(), QStringLiteral("(no stereo mixer)"));
    Q_EMIT volume2->onChangedValue(30000); // inert
    none.btnMuteWavClick();
    EXPECT_EQ(mute2->Tag(), 1);
}

// Made ahead on a worker thread, the mixer is made once and taken by the first look at it, which
// then reads the line as a mixer made there would.
TEST_F(MixerControlsTest, AMixerMadeAheadOnAThreadIsTakenOnce)
{
    auto factory = controls.MixerFactory;
    int made = 0;
    std::thread::id madeOn;
    controls.MixerFactory = [&] {
        ++made;
        madeOn = std::this_thread::get_id();
        return factory();
    };
    controls.PrepareMixer();
    controls.PrepareMixer();
    start();
    EXPECT_EQ(made, 1);
    EXPECT_NE(madeOn, std::this_thread::get_id());
    EXPECT_EQ(mixers->count(), 1);
    EXPECT_EQ(volume->Value(), 30000);
    EXPECT_TRUE(mute->isEnabled());
    // The line written from a control reaches the mixer made on the thread.
    controls.btnMuteWavClick();
    ASSERT_FALSE(fake->writes.isEmpty());
    EXPECT_EQ(fake->writes.last()[2], 1);
}

// Without the sound server's client the controls stay inert and their hints say why.
TEST_F(MixerControlsTest, AMissingClientIsNamedInTheHints)
{
    controls.MixerFactory = [] { return MakeSystemAudioMixer(); };
    QTemporaryDir empty;
    qputenv("CORVALON_MODULE_DIR", QFile::encodeName(empty.path()));
    start();
    qunsetenv("CORVALON_MODULE_DIR");
    EXPECT_FALSE(volume->isEnabled());
    EXPECT_FALSE(mute->isEnabled());
    const QString expected = QStringLiteral("The system's volume cannot be reached: Could not load ") + empty.path() +
        QStringLiteral("/corvalon-mixer.so");
    EXPECT_TRUE(volume->toolTip().startsWith(expected)) << volume->toolTip().toStdString();
    EXPECT_TRUE(mute->toolTip().startsWith(expected)) << mute->toolTip().toStdString();
}

TEST(CdEject, DrivesAndTrayToggles)
{
    struct Case
    {
        QStringList drives;
        int count;
    } finds[] = { { {}, 0 }, { { "/dev/sr0" }, 1 }, { { "/dev/sr0", "/dev/sr1", "/dev/sr2" }, 2 } };
    for (const Case &c : finds) {
        TCdEject e;
        e.FindDrives = [&] { return c.drives; };
        e.FindCDDrives();
        EXPECT_EQ(e.iCDDriveCount, c.count);
        e.FindDrives = [] { return QStringList { "/dev/sr5" }; };
        e.FindCDDrives(); // once only
        EXPECT_EQ(e.iCDDriveCount, c.count);
    }

    // A drive whose tray opens and closes by command; then one that cannot close its tray.
    TCdEject e;
    e.FindDrives = [] { return QStringList { "/dev/sr0", "/dev/sr1" }; };
    QStringList sent;
    bool canClose = true;
    e.TrayCommand = [&](const QString &device, bool eject) {
        sent << device + (eject ? " eject" : " load");
        return eject || canClose;
    };
    e.FindCDDrives();
    e.Toggle(1);
    EXPECT_TRUE(e.bCDTray1Open);
    e.Toggle(1);
    EXPECT_FALSE(e.bCDTray1Open);
    EXPECT_EQ(sent, (QStringList { "/dev/sr0 eject", "/dev/sr0 load" }));
    sent.clear();
    canClose = false;
    e.Toggle(2);
    e.Toggle(2); // the load fails: the same click ejects
    EXPECT_EQ(sent, (QStringList { "/dev/sr1 eject", "/dev/sr1 load", "/dev/sr1 eject" }));
    EXPECT_TRUE(e.bCDTray2Open);
}
