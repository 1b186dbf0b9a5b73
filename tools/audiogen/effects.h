// The ten sound effects of the game, synthesised: mono, 8-bit unsigned PCM.
#pragma once

#include "resources/resource_ids.h"

#include <cstdint>
#include <vector>

namespace audiogen {

inline constexpr const int (&effectIds)[10] = resources::soundIds;

// How loud the effects are heard: the A-weighted level a sound-level meter
// shows at a one-shot's loudest with "fast" time, and the crowd's over its
// whole loop, 7.5 dB under that. About -23 dB: 3 to 5 dB over a chorus of
// the music as the game's synthesizer plays it, with room left under full
// scale when several sound at once.
inline constexpr double effectLevel = 0.07;
inline constexpr double crowdBelowEffects = 0.4217;

// The sample rate of an effect: 6000 Hz for the goal and the whistle, 8000 Hz for the rest.
uint32_t effectRate(int id);

// The effect as a signal in [-1, 1] at its rate, levels matched; empty for an unknown id.
std::vector<double> synthesizeEffect(int id);

// The effect as a RIFF WAVE file.
std::vector<uint8_t> effectWave(int id);

} // namespace audiogen
