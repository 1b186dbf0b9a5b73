#include "platform/sound.h"

#include "platform/headless/headless_sound.h"

namespace platform {
namespace {
SoundSystem* current = nullptr;
}

SoundSystem& soundSystem()
{
    // Never destroyed: devices held by global objects are released at exit, after
    // function-local statics would be gone.
    static auto* fallback = new HeadlessSoundSystem;
    return current ? *current : *fallback;
}

void setSoundSystem(SoundSystem* system)
{
    current = system;
}

} // namespace platform
