#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <future>
#include <memory>

class IAudioMixer;
class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QWidget;
class TCorvalBitmapMouseSenseTrackbar;
class TImgBtn;
struct TRunState;

// The controls over the sound system's output line: the volume slider and the mute button on the
// control panel, the balance slider on the media page's mixer bar, and the hidden choice of mixer
// device, destination and line. They read the line into the controls, write the user's changes
// back, and follow changes made elsewhere.
class TMixerControls : public QObject
{
public:
    explicit TMixerControls(TRunState &run);
    ~TMixerControls() override;

    // Makes the mixer at the start-up mixer step; tests hand in their own.
    std::function<std::unique_ptr<IAudioMixer>()> MixerFactory;
    std::unique_ptr<IAudioMixer> Mixer;
    // Starts making the mixer on a worker thread (loading the sound server's client and
    // connecting to the server), so that the start-up mixer step finds it made and the window
    // never waits for it. The first look at the mixer takes it (waiting when it is not made yet).
    void PrepareMixer();

    // --- Controls (the window's own and those made here on the media page's mixer bar).
    QComboBox *cbMixers = nullptr;
    QComboBox *cbMixerDests = nullptr;
    QComboBox *cbConnects = nullptr;
    QCheckBox *cbMuteMixer = nullptr;
    QSlider *TrackBarBalance = nullptr;
    QLabel *lblAudioBalance = nullptr;
    QLabel *lblLeftBal = nullptr;
    QLabel *lblRightBal = nullptr;
    TCorvalBitmapMouseSenseTrackbar *VolumeTrackBar = nullptr;
    TImgBtn *btnMuteWav = nullptr;
    // The glyph sets of the mute button: speaker and muted speaker (found in the window).
    QPointer<TImgBtn> btnSoundWavOn;
    QPointer<TImgBtn> btnSoundWavOff;

    // --- State.
    double dLeftVolume = 0;
    double dRightVolume = 0;
    bool bMixerReading = false;
    bool bBalanceRefreshPending = true;
    double dVolumePerBalanceStep = 131.0;
    int iLastBalancePosition = 500;
    bool bBalanceSliderDragging = false;
    bool bVolumeSliderDragging = false;

    // Puts the balance part on the media page's mixer bar and binds the controls. `window` holds
    // the mute button's glyph sets.
    void Attach(QWidget *mixerBar, QWidget *window, QComboBox *mixers, QSlider *balance,
                TCorvalBitmapMouseSenseTrackbar *volume, TImgBtn *muteButton);

    // The mixer devices as "Mixer " + number from 0 (connects to the sound system the first time).
    QStringList MixerDeviceNames();
    void cbMixersChange();
    void cbMixerDestsChange();
    void GoGetLRVolumesUsingcbConnectsWAVEMixerIndex();
    void MixerControlChange();
    void VolumeTrackBarChangedValue(int NewValue);
    void TrackBarBalanceChange();
    void cbMuteMixerClick();
    void btnMuteWavClick();
    void ShowMutedSpeakerIfTrue(bool Muted);
    // The start-up look at the line: it reads the line into the controls and leaves the system's
    // volume as the user set it.
    void DoInitialVolumeTest();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int Destination() const;
    int Connection() const;
    void Detach();
    void ShowStereo(bool stereo);
    bool m_attached = false; // the change handlers act (a mixer device is open)
    bool m_balanceAttached = false;
    TRunState &m_run;
    std::future<std::unique_ptr<IAudioMixer>> m_preparing;
};
