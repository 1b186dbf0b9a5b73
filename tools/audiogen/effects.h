// The ten sound effects of the game, synthesised: mono, 8-bit unsigned PCM.
#pragma once

#include <cstdint>
#include <vector>

namespace audiogen {

inline constexpr int effectIds[10] = {362, 363, 364, 365, 366, 367, 368, 369, 370, 377};

// How loud the effects are heard: the A-weighted level of each one-shot's
// loudest 125 ms, and the crowd's over its whole loop, 7 dB under that.
inline constexpr double effectLevel = 0.2;
inline constexpr double crowdBelowEffects = 0.4467;

// The sample rate of an effect: 6000 Hz for the goal and the whistle, 8000 Hz for the rest.
uint32_t effectRate(int id);

// The effect as a signal in [-1, 1] at its rate, levels matched; empty for an unknown id.
std::vector<double> synthesizeEffect(int id);

// The effect as a RIFF WAVE file.
std::vector<uint8_t> effectWave(int id);

} // namespace audiogen
