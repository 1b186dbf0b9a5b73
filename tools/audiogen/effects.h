// The ten sound effects of the game, synthesised: mono, 8-bit unsigned PCM.
#pragma once

#include "resources/resource_ids.h"

#include <cstdint>
#include <vector>

namespace audiogen {

inline constexpr const int (&effectIds)[10] = resources::soundIds;

// How loud the effects are heard: the A-weighted level a sound-level meter
// shows at a one-shot's loudest with "fast" time, about -23 dB, and the
// crowd's over its whole loop, nearly 8 dB under that. The song sits between
// them (platform::SongLevel): its loudest chorus a decibel under the effects,
// the crowd 3 dB under the song as a whole.
inline constexpr double effectLevel = 0.07;
inline constexpr double crowdBelowEffects = 0.4;

// The sample rate of an effect: 6000 Hz for the goal and the whistle, 8000 Hz for the rest.
uint32_t effectRate(int id);

// The effect as a signal in [-1, 1] at its rate, levels matched; empty for an unknown id.
std::vector<double> synthesizeEffect(int id);

// The effect as a RIFF WAVE file.
std::vector<uint8_t> effectWave(int id);

} // namespace audiogen
