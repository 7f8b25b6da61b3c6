#pragma once

// The sound system's mixer as the main window's volume, balance and mute controls see it:
// devices, each with destinations, each with its source lines; a line has a left and a right
// volume (0 to 65535), a mute state and a stereo flag.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct TMixerDestination
{
    QString name;
    QStringList connections; // the destination's source lines, by name
};

struct TMixerLine
{
    int left = 0;
    int right = 0;
    bool mute = false;
    bool stereo = false;
};

class IAudioMixer
{
public:
    virtual ~IAudioMixer() = default;
    // Number of mixer devices; 0 without a sound server.
    virtual int DeviceCount() const = 0;
    // Opens device `id` and lists its destinations (none when it cannot be opened).
    virtual void SetMixerId(int id) = 0;
    virtual QList<TMixerDestination> Destinations() const = 0;
    // Line `connection` of destination `destination`; connection -1 is the destination itself.
    virtual bool GetVolume(int destination, int connection, TMixerLine &line) = 0;
    // -1 leaves a value unchanged; mute is 0 or 1.
    virtual bool SetVolume(int destination, int connection, int left, int right, int mute) = 0;
    // Why the sound system cannot be reached at all (its client could not be loaded); empty for
    // a working mixer and for one that found no sound server.
    virtual QString Unavailable() const { return {}; }
    // Called on the main thread after any control of the open device changed, the program's own
    // writes included.
    std::function<void()> OnControlChange;
};

// The session's sound server (PulseAudio, or PipeWire's pulse layer): one device whose one
// destination is the default output sink. Without a server, or without the module that reaches
// it, it has no device. It may be made on a worker thread and then used on the main thread.
std::unique_ptr<IAudioMixer> MakeSystemAudioMixer();
