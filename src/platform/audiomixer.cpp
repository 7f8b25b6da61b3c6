// The mixer is made by the module "mixer" (libpulse), loaded the first time the mixer is read.
#include "audiomixer.h"

#include "platform/loadablemodule.h"
#include "platform/mixer/mixertable.h"

namespace {

// Stands in when no mixer can be had, so the caller still gets an object: it has no devices, and
// GetVolume returns false without touching the line.
class TNoMixer final : public IAudioMixer
{
public:
    explicit TNoMixer(QString reason = {})
        : m_reason(std::move(reason))
    { }
    int DeviceCount() const override { return 0; }
    void SetMixerId(int) override { }
    QList<TMixerDestination> Destinations() const override { return {}; }
    bool GetVolume(int, int, TMixerLine &) override { return false; }
    bool SetVolume(int, int, int, int, int) override { return false; }
    QString Unavailable() const override { return m_reason; }

private:
    QString m_reason;
};

} // namespace

std::unique_ptr<IAudioMixer> MakeSystemAudioMixer()
{
    QString error;
    const auto *module = PlatformModules::table<MixerModule::Table>(MixerModule::kName, &error);
    if (!module)
        return std::make_unique<TNoMixer>(error);
    // connect() gives a raw pointer, which the unique_ptr owns from here on.
    if (IAudioMixer *mixer = module->connect())
        return std::unique_ptr<IAudioMixer>(mixer);
    // The module loaded but gave no mixer, so the reason stays empty, unlike after the failed load
    // above.
    return std::make_unique<TNoMixer>();
}
