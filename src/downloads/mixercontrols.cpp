// The volume, balance and mute controls over the sound system's output line.
#include "mixercontrols.h"

#include "downloads/mixerrules.h"
#include "foundation/basiccontrols.h"
#include "foundation/imgbtn.h"
#include "foundation/runstate.h"
#include "foundation/trackbars.h"
#include "platform/audiomixer.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSlider>

#include <system_error>

using namespace MixerRules;

namespace {
// Ties the volume slider, balance slider and mute button to one line of a mixer device, in both
// directions. Attach wires the widgets, cbMixersChange opens a device and fills the destination
// list, cbMixerDestsChange picks the line, and GoGetLRVolumesUsingcbConnectsWAVEMixerIndex reads
// it into the controls. User changes go back through SetVolume, computed from the levels of the
// last reading. bMixerReading and the two dragging flags keep readings and user changes from
// feeding each other, and m_attached holds the handlers back until a device is there.
const QString kNoStereo = QStringLiteral("(no stereo mixer)");
}

TMixerControls::TMixerControls(TRunState &run)
    : MixerFactory([] { return MakeSystemAudioMixer(); })
    , m_run(run)
{ }

// A mixer still being made on the other thread is waited for. One already in use loses its
// callback, which captures this object and must not be called after it is gone.
TMixerControls::~TMixerControls()
{
    if (m_preparing.valid())
        m_preparing.wait();
    if (Mixer)
        Mixer->OnControlChange = nullptr;
}

// Starts making the mixer in the background, so that the first look at it waits less. It does
// nothing when a mixer exists or is already on its way. The future stays valid until
// MixerDeviceNames collects the result, so that method has to be the one to take it.
void TMixerControls::PrepareMixer()
{
    if (Mixer || m_preparing.valid() || !MixerFactory)
        return;
    try {
        m_preparing = std::async(std::launch::async, MixerFactory);
    } catch (const std::system_error &) {
        // No thread to spare: the mixer is made when it is first looked at.
    }
}

// To be called before cbMixersChange, which returns at once while cbMixerDests is missing. The
// sliders, the mute button and the window may be null. Ranges and starting values are set before
// the signals are connected, so they cause no write to the mixer.
void TMixerControls::Attach(QWidget *mixerBar, QWidget *window, QComboBox *mixers, QSlider *balance,
                            TCorvalBitmapMouseSenseTrackbar *volume, TImgBtn *muteButton)
{
    cbMixers = mixers;
    TrackBarBalance = balance;
    VolumeTrackBar = volume;
    btnMuteWav = muteButton;
    if (window) {
        btnSoundWavOn = window->findChild<TImgBtn *>(QStringLiteral("btnSoundWavOn"));
        btnSoundWavOff = window->findChild<TImgBtn *>(QStringLiteral("btnSoundWavOff"));
    }
    // The hidden choice of destination and line, and the hidden mute box the button works through.
    cbMixerDests = new QComboBox(mixerBar);
    cbMixerDests->setObjectName(QStringLiteral("cbMixerDests"));
    cbMixerDests->hide();
    cbConnects = new QComboBox(mixerBar);
    cbConnects->setObjectName(QStringLiteral("cbConnects"));
    cbConnects->hide();
    cbMuteMixer = new QCheckBox(mixerBar);
    cbMuteMixer->setObjectName(QStringLiteral("cbMuteMixer"));
    cbMuteMixer->hide();
    lblAudioBalance = new QLabel(QStringLiteral("Bal."), mixerBar);
    lblAudioBalance->setObjectName(QStringLiteral("lblAudioBalance"));
    lblLeftBal = new QLabel(QStringLiteral("L"), mixerBar);
    lblLeftBal->setObjectName(QStringLiteral("lblLeftBal"));
    lblRightBal = new QLabel(QStringLiteral("R"), mixerBar);
    lblRightBal->setObjectName(QStringLiteral("lblRightBal"));
    if (TrackBarBalance) {
        TrackBarBalance->setParent(mixerBar);
        TrackBarBalance->setOrientation(Qt::Horizontal);
        // The balance runs from 1 to 1000 with 500 as its starting middle.
        TrackBarBalance->setRange(1, 1000);
        TrackBarBalance->setValue(500);
        TrackBarBalance->setPageStep(50);
        TrackBarBalance->setTickInterval(50);
        TrackBarBalance->setTickPosition(QSlider::NoTicks);
        TrackBarBalance->setFixedWidth(120);
        SetControlHint(TrackBarBalance, QStringLiteral("Adjust system 'Wave out' balance"));
        // The filter tells eventFilter when a drag begins and ends; the volume slider gets the
        // same below.
        TrackBarBalance->installEventFilter(this);
    }
    if (auto *row = mixerBar ? qobject_cast<QBoxLayout *>(mixerBar->layout()) : nullptr) {
        row->addWidget(lblAudioBalance);
        row->addWidget(lblLeftBal);
        if (TrackBarBalance)
            row->addWidget(TrackBarBalance);
        row->addWidget(lblRightBal);
    }
    if (VolumeTrackBar) {
        VolumeTrackBar->setMinimum(1);
        VolumeTrackBar->setMaximum(65535);
        VolumeTrackBar->setValue(10000);
        // The raw level (up to 65535) cannot be read on a 20-pixel thumb; the thumb shows none.
        VolumeTrackBar->setShowCaption(false);
        SetControlHint(VolumeTrackBar, QStringLiteral("Adjust 'Wave out' volume"));
        VolumeTrackBar->installEventFilter(this);
    }
    if (btnMuteWav) {
        // The tag says what the next click does: 1 mutes, 0 unmutes. The button stays disabled
        // until a reading succeeds.
        btnMuteWav->setTag(1);
        SetControlHint(btnMuteWav, QStringLiteral("Mute/unmute system 'wave out' volume     Ctrl+M"));
        btnMuteWav->setEnabled(false);
    }
    // The handlers act once a mixer device is open (m_attached).
    connect(cbMixerDests, &QComboBox::activated, this, [this] {
        if (m_attached)
            cbMixerDestsChange();
    });
    connect(cbConnects, &QComboBox::activated, this, [this] {
        if (m_attached)
            GoGetLRVolumesUsingcbConnectsWAVEMixerIndex();
    });
    // toggled also fires when code changes the box. btnMuteWavClick relies on that, and the
    // reading blocks it.
    connect(cbMuteMixer, &QCheckBox::toggled, this, [this] {
        if (m_attached)
            cbMuteMixerClick();
    });
    if (TrackBarBalance)
        connect(TrackBarBalance, &QSlider::valueChanged, this, [this] {
            // The balance has a second switch, because a mono line leaves the volume working while
            // the balance must not write.
            if (m_attached && m_balanceAttached)
                TrackBarBalanceChange();
        });
    if (VolumeTrackBar)
        connect(VolumeTrackBar, &TTrackBarCore::onChangedValue, this, [this](int v) {
            if (m_attached)
                VolumeTrackBarChangedValue(v);
        });
}

// Keeps the two dragging flags by watching presses and releases of any button but the right one.
// It passes each event on, so the sliders still move as usual.
bool TMixerControls::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::RightButton) {
            const bool down = event->type() == QEvent::MouseButtonPress;
            if (watched == TrackBarBalance)
                bBalanceSliderDragging = down;
            else if (watched == VolumeTrackBar)
                bVolumeSliderDragging = down;
        }
    }
    return QObject::eventFilter(watched, event);
}

QStringList TMixerControls::MixerDeviceNames()
{
    // get() blocks until the background work is done and leaves the future invalid, so it can be
    // taken just once. Without a prepared mixer the factory runs right here, on the calling
    // thread.
    if (!Mixer && (m_preparing.valid() || MixerFactory)) {
        Mixer = m_preparing.valid() ? m_preparing.get() : MixerFactory();
        if (Mixer)
            Mixer->OnControlChange = [this] { MixerControlChange(); };
    }
    QStringList names;
    for (int i = 0; Mixer && i < Mixer->DeviceCount(); ++i)
        names << QStringLiteral("Mixer ") + QString::number(i);
    return names;
}

int TMixerControls::Destination() const
{
    return cbMixerDests ? cbMixerDests->currentIndex() : -1;
}

// Entry 0 of cbConnects is the destination itself and becomes -1; the connections follow, so entry
// 3 becomes connection 2.
int TMixerControls::Connection() const
{
    return cbConnects ? cbConnects->currentIndex() - 1 : -1;
}

void TMixerControls::Detach()
{
    m_attached = false;
    m_balanceAttached = false;
}

// The left label doubles as the notice: for a mono line or a missing device it reads "(no stereo
// mixer)" and stays visible while the slider and the right label go.
void TMixerControls::ShowStereo(bool stereo)
{
    if (TrackBarBalance)
        TrackBarBalance->setVisible(stereo);
    if (lblRightBal)
        lblRightBal->setVisible(stereo);
    if (lblLeftBal) {
        lblLeftBal->setText(stereo ? QStringLiteral("L") : kNoStereo);
        lblLeftBal->show();
    }
}

// Also the way to start up: it makes the mixer if there is none yet. A device index out of range
// leaves the mixer on its present device, and the destinations are then read from that one.
void TMixerControls::cbMixersChange()
{
    if (!cbMixerDests)
        return;
    if (!Mixer)
        MixerDeviceNames();
    const int index = cbMixers ? cbMixers->currentIndex() : -1;
    if (Mixer && index >= 0 && index < Mixer->DeviceCount())
        Mixer->SetMixerId(index);
    cbMixerDests->clear();
    if (!Mixer || Mixer->DeviceCount() == 0) {
        // Without a sound server the controls stay inert; without its client they say why.
        ShowStereo(false);
        // Both switches go off before the method returns, so moving a slider or toggling the mute
        // box no longer reaches the mixer.
        Detach();
        if (VolumeTrackBar)
            VolumeTrackBar->setEnabled(false);
        if (const QString why = Mixer ? Mixer->Unavailable() : QString(); !why.isEmpty()) {
            const QString hint = QStringLiteral("The system's volume cannot be reached: ") + why;
            if (VolumeTrackBar)
                SetControlHint(VolumeTrackBar, hint);
            if (btnMuteWav)
                SetControlHint(btnMuteWav, hint);
        }
        bMixerReading = false;
        return;
    }
    ShowStereo(true);
    if (VolumeTrackBar)
        VolumeTrackBar->setEnabled(true);
    m_attached = true;
    m_balanceAttached = true;
    const QList<TMixerDestination> destinations = Mixer->Destinations();
    for (const TMixerDestination &d : destinations)
        cbMixerDests->addItem(d.name);
    if (cbMixerDests->count() > 0) {
        // Selecting in code does not emit activated, hence the direct call that fills the
        // connections and takes the first reading.
        cbMixerDests->setCurrentIndex(0);
        cbMixerDestsChange();
    }
    bMixerReading = false;
}

void TMixerControls::cbMixerDestsChange()
{
    cbConnects->clear();
    const QList<TMixerDestination> destinations = Mixer ? Mixer->Destinations() : QList<TMixerDestination>();
    const int d = Destination();
    if (d < 0 || d >= destinations.size())
        return;
    cbConnects->addItem(destinations[d].name);
    cbConnects->addItems(destinations[d].connections);
    // Looks for a connection named "wave" in any letter case and falls back to entry 0, the
    // destination itself. With a destination "Master" and connections "CD" and "Wave" the entries
    // are 0, 1 and 2; entry 2 is chosen and Connection() gives 1.
    int wave = 0;
    for (int i = 0; i < cbConnects->count(); ++i)
        if (cbConnects->itemText(i).toUpper() == QLatin1String("WAVE")) {
            wave = i;
            break;
        }
    cbConnects->setCurrentIndex(wave);
    GoGetLRVolumesUsingcbConnectsWAVEMixerIndex();
}

// Brings the controls in line with the mixer. bMixerReading is set while they are being changed,
// so that the volume, balance and mute handlers do not write the values just read back to the
// line. Each way out clears it. When the line cannot be read, the controls keep what they show.
void TMixerControls::GoGetLRVolumesUsingcbConnectsWAVEMixerIndex()
{
    TMixerLine line;
    if (!Mixer || !Mixer->GetVolume(Destination(), Connection(), line)) {
        bMixerReading = false;
        return;
    }
    bMixerReading = true;
    if (!line.stereo) {
        if (TrackBarBalance && TrackBarBalance->isVisibleTo(TrackBarBalance->parentWidget()))
            ShowStereo(false);
        m_balanceAttached = false;
    } else {
        if (TrackBarBalance && !TrackBarBalance->isVisibleTo(TrackBarBalance->parentWidget()))
            ShowStereo(true);
        m_balanceAttached = true;
        const StereoReading r = ReadStereo(line.left, line.right);
        if (VolumeTrackBar)
            VolumeTrackBar->setValue(r.volume); // setting the value in code writes nothing back
        // Kept for the next write: VolumeWrite and BalanceWrite both start from these levels.
        dLeftVolume = r.left;
        dRightVolume = r.right;
        // While the user drags either slider, the balance slider is not moved under the hand; a
        // pending refresh overrides this once and is then cleared.
        if (bBalanceRefreshPending || (!bVolumeSliderDragging && !bBalanceSliderDragging)) {
            bBalanceRefreshPending = false;
            // A quiet line stays as quiet as it is: the reading only shows it.
            if (TrackBarBalance) {
                const QSignalBlocker quiet(TrackBarBalance);
                TrackBarBalance->setValue(r.balance);
            }
        }
        // Updated even when the slider was left alone, since TrackBarBalanceChange uses it as the
        // position the next move starts from.
        iLastBalancePosition = r.balance;
    }
    if (btnMuteWav)
        btnMuteWav->setEnabled(true);
    if (cbMuteMixer) {
        // Without the blocker, a changed mute state would run cbMuteMixerClick.
        const QSignalBlocker quiet(cbMuteMixer);
        cbMuteMixer->setChecked(line.mute);
    }
    ShowMutedSpeakerIfTrue(cbMuteMixer && cbMuteMixer->isChecked());
    bMixerReading = false;
}

// The mixer's callback lands here when a control changes, which may also follow this class's own
// writes. The whole line is read again rather than just the part that changed.
void TMixerControls::MixerControlChange()
{
    if (m_attached)
        GoGetLRVolumesUsingcbConnectsWAVEMixerIndex();
}

// Ignored during a reading and while the balance is being dragged, so that only one slider writes
// at a time.
void TMixerControls::VolumeTrackBarChangedValue(int NewValue)
{
    if (bMixerReading || bBalanceSliderDragging || !Mixer)
        return;
    // Below the floor both channels are set to kVolumeFloor itself, and the mute state is taken
    // from the line instead of the box. If the line cannot be read, nothing is written.
    if (NewValue < kVolumeFloor) {
        TMixerLine line;
        if (!Mixer->GetVolume(Destination(), Connection(), line))
            return;
        bVolumeSliderDragging = false;
        Mixer->SetVolume(Destination(), Connection(), kVolumeFloor, kVolumeFloor, line.mute ? 1 : 0);
        return;
    }
    const LineWrite w = VolumeWrite(NewValue, dLeftVolume, dRightVolume);
    Mixer->SetVolume(Destination(), Connection(), w.left, w.right, cbMuteMixer && cbMuteMixer->isChecked() ? 1 : 0);
}

// Passes the step from the last position to the new one, so iLastBalancePosition may be replaced
// only after BalanceWrite has used it. Without a volume slider kMaxVolume stands in for the
// volume.
void TMixerControls::TrackBarBalanceChange()
{
    if (bBalanceRefreshPending || bMixerReading || bVolumeSliderDragging || !Mixer || !TrackBarBalance)
        return;
    const int p = TrackBarBalance->value();
    const LineWrite w = BalanceWrite(iLastBalancePosition, p, VolumeTrackBar ? VolumeTrackBar->Value() : kMaxVolume,
                                     dLeftVolume, dRightVolume, dVolumePerBalanceStep);
    iLastBalancePosition = p;
    Mixer->SetVolume(Destination(), Connection(), w.left, w.right, cbMuteMixer && cbMuteMixer->isChecked() ? 1 : 0);
}

// Mute has no call of its own on the mixer: it goes along as the last argument of SetVolume, so
// the present volume is sent again to carry it. The button's look changes first, even without a
// volume slider.
void TMixerControls::cbMuteMixerClick()
{
    ShowMutedSpeakerIfTrue(cbMuteMixer->isChecked());
    if (!bMixerReading && VolumeTrackBar)
        VolumeTrackBarChangedValue(VolumeTrackBar->Value());
}

// Works through the hidden box: tag 1 checks it, and its toggled signal does the rest. If the box
// already has that state, no signal comes and nothing is written.
void TMixerControls::btnMuteWavClick()
{
    if (m_run.bStartingUp || !cbMuteMixer || !btnMuteWav || !btnMuteWav->isEnabled())
        return;
    cbMuteMixer->setChecked(btnMuteWav->Tag() == 1);
}

// Pictures, tag and hint have to change together, because btnMuteWavClick reads the tag to decide
// what a click does. Without a matching picture button the old face stays, but the tag and hint
// still follow.
void TMixerControls::ShowMutedSpeakerIfTrue(bool Muted)
{
    if (!btnMuteWav)
        return;
    if (TImgBtn *look = Muted ? btnSoundWavOff.data() : btnSoundWavOn.data())
        btnMuteWav->TakePicturesFrom(look);
    btnMuteWav->setTag(Muted ? 0 : 1);
    SetControlHint(btnMuteWav,
                   Muted ? QStringLiteral("Unmute system 'Wave out' volume     Ctrl+M")
                         : QStringLiteral("Mute system 'Wave out' volume     Ctrl+M"));
}

// Takes a fresh reading without changing the line; before a device is attached it does nothing.
void TMixerControls::DoInitialVolumeTest()
{
    if (m_attached)
        GoGetLRVolumesUsingcbConnectsWAVEMixerIndex();
}
