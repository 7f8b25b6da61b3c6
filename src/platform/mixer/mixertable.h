#pragma once
// The table of the module "mixer" (corvalon-mixer.so): the sound server's mixer through libpulse.
#include "platform/audiomixer.h"

#include <cstddef>

namespace MixerModule {

constexpr const char *kName = "mixer";

struct Table
{
    std::size_t size;
    // A mixer connected to the session's sound server (the caller owns it); null when there is no
    // server. It may be made on any thread and then used on the main thread.
    IAudioMixer *(*connect)();
};

} // namespace MixerModule
