#include "game/sound_effects.h"

#include "audio/sound_device.h"

namespace game {

void createSoundDevice()
{
    audio::soundDevice.create();
}

void loadEffects()
{
    // Every id in the resource list is loaded into its own effect slot.
    for (int id : audio::effectResources)
        audio::soundEffect(static_cast<audio::EffectResource>(id)).load(id);
    audio::soundEffect(audio::CrowdAmbience).looping = true;
}

void playEffect(audio::EffectResource effect)
{
    // The trigger is recorded before it plays, so a muted effect still shows in the trace.
    effectTrace().push_back(effect);
    audio::soundEffect(effect).play();
}

void stopEffect(audio::EffectResource effect)
{
    audio::soundEffect(effect).stop();
}

void setEffectsMuted(bool muted)
{
    audio::soundDevice.muted = muted;
}

std::vector<audio::EffectResource>& effectTrace()
{
    static std::vector<audio::EffectResource> trace;
    return trace;
}

} // namespace game
