// The one place where the game triggers its sound effects (by their WAVE
// resource, audio::EffectResource), so every trigger can also be traced.
#pragma once

#include "audio/sound_effect.h"

#include <vector>

namespace game {

// Creates the sound device afresh; every effect loaded before is gone with the old one.
void createSoundDevice();
// Loads the ten effects in their fixed order, then makes the ambience loop.
void loadEffects();
void playEffect(audio::EffectResource effect);
void stopEffect(audio::EffectResource effect);
void setEffectsMuted(bool muted);

// The triggers of the current frame, in order, whether or not they were heard;
// the game's tick empties it.
std::vector<audio::EffectResource>& effectTrace();

} // namespace game
