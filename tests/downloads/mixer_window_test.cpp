// The volume slider, Ctrl+M and the balance slider of a real main window over a sound server of
// the test's own (a null sink), checked with pactl: the slider moves the sink's volume and back,
// Ctrl+M mutes and unmutes it, the balance lowers one side, and a change made elsewhere shows in
// the slider.
#include "support/soundwindowfixture.h"

#include "downloads/mediamodule.h"
#include "downloads/mixercontrols.h"
#include "foundation/imgbtn.h"
#include "foundation/trackbars.h"
#include "mainwindow/browsercontrols.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QSlider>
#include <cstdlib>

namespace {

class MixerWindowTest : public SoundWindowTest
{
protected:
    void SetUp() override
    {
        SoundWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        mixer = media->MixerControls();
        slider = browser->FeaturePages.VolumeTrackBar;
    }

    static QString pactl(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral("pactl"), args);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The default sink's left and right volume (65536 is 100 %).
    static std::pair<int, int> sinkVolume()
    {
        const QString out = pactl({ QStringLiteral("get-sink-volume"), QStringLiteral("@DEFAULT_SINK@") });
        const QRegularExpression re(QStringLiteral("front-left: (\\d+).*front-right: (\\d+)"));
        const auto m = re.match(out);
        return m.hasMatch() ? std::pair { m.captured(1).toInt(), m.captured(2).toInt() } : std::pair { -1, -1 };
    }
    static bool sinkMuted()
    {
        return pactl({ QStringLiteral("get-sink-mute"), QStringLiteral("@DEFAULT_SINK@") })
            .contains(QStringLiteral("yes"));
    }
    // Drags the volume slider's thumb to `x` with the left button.
    void dragVolumeTo(int x)
    {
        const QPoint start = slider->layoutState().rThumb.toQRect().center();
        const QPoint end(x, start.y());
        QMouseEvent press(QEvent::MouseButtonPress, start, slider->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(slider, &press);
        QMouseEvent move(QEvent::MouseMove, end, slider->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, end, slider->mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(slider, &release);
    }

    TMixerControls *mixer = nullptr;
    TCorvalBitmapMouseSenseTrackbar *slider = nullptr;
};

} // namespace

TEST_F(MixerWindowTest, VolumeSliderMovesTheSinkAndBack)
{
    // The start-up mixer step found the sound server and read its default sink, writing nothing.
    ASSERT_TRUE(slider->isEnabled());
    ASSERT_TRUE(browser->StatusBar.btnMuteWav->isEnabled());
    EXPECT_EQ(sinkVolume(), (std::pair { 65536, 65536 }));
    EXPECT_EQ(slider->Value(), 65535);
    // The thumb is too small to show the level as a number: it shows none, not a cut-off "6...".
    {
        const QImage shot = slider->grab().toImage();
        const QRect inner = slider->layoutState().rThumb.toQRect().adjusted(2, 2, -2, -2);
        ASSERT_FALSE(inner.isEmpty());
        const QRgb fill = shot.pixel(inner.topLeft());
        int other = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x)
                other += shot.pixel(x, y) != fill;
        EXPECT_EQ(other, 0);
    }

    const TTrackBarLayout &l = slider->layoutState();
    dragVolumeTo((l.iMinPix + l.iMaxPix) / 2);
    const int half = slider->Value();
    ASSERT_GT(half, 20000);
    ASSERT_LT(half, 45000);
    ASSERT_TRUE(waitFor([&] { return std::abs(sinkVolume().first - half) < 200; }, 10000)) << sinkVolume().first;
    // Both channels move together (the quieter keeps its proportion, a step or two apart).
    EXPECT_LE(std::abs(sinkVolume().first - sinkVolume().second), 4);
    EXPECT_FALSE(mixer->bVolumeSliderDragging);

    dragVolumeTo(l.iMaxPix - 1); // the last pixel the thumb follows
    const int top = slider->Value();
    ASSERT_GT(top, 60000);
    ASSERT_TRUE(waitFor([&] { return std::abs(sinkVolume().second - top) < 200; }, 10000))
        << sinkVolume().first << " " << sinkVolume().second;

    // A change made elsewhere shows in the slider.
    pactl({ QStringLiteral("set-sink-volume"), QStringLiteral("@DEFAULT_SINK@"), QStringLiteral("30%") });
    EXPECT_TRUE(waitFor([&] { return std::abs(slider->Value() - 19661) < 100; }, 10000)) << slider->Value();
}

TEST_F(MixerWindowTest, CtrlMMutesAndUnmutes)
{
    TImgBtn *button = browser->StatusBar.btnMuteWav;
    ASSERT_FALSE(sinkMuted());
    QTest::keyClick(browser, Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([] { return sinkMuted(); }, 10000));
    EXPECT_TRUE(waitFor([&] { return button->Tag() == 0; }, 5000));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Unmute system 'Wave out' volume     Ctrl+M"));
    EXPECT_GE(sinkVolume().first, 65530); // the volume stays
    EXPECT_GE(sinkVolume().second, 65530);
    QTest::keyClick(browser, Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([] { return !sinkMuted(); }, 10000));
    EXPECT_TRUE(waitFor([&] { return button->Tag() == 1; }, 5000));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Mute system 'Wave out' volume     Ctrl+M"));
}

TEST_F(MixerWindowTest, BalanceOnTheMediaPageLowersOneSide)
{
    QTest::keyClick(browser, Qt::Key_M, Qt::AltModifier);
    QSlider *balance = browser->FeaturePages.TrackBarBalance;
    ASSERT_TRUE(waitFor([&] { return balance->isVisible(); }, 10000));
    EXPECT_EQ(balance->parentWidget(), browser->Media->PageControls().pnlMixerControls);
    EXPECT_EQ(balance->value(), 499);
    // Towards the right: the left channel goes down, the right stays.
    balance->setFocus();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(balance, Qt::Key_PageUp);
    ASSERT_TRUE(waitFor([] { return sinkVolume().first < 50000; }, 10000)) << sinkVolume().first;
    EXPECT_GT(sinkVolume().second, 65000);
    EXPECT_GT(balance->value(), 500);
}
