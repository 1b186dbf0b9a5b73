// A WAVE whose data chunk is empty plays as silence through the
// one-at-a-time player (found by fuzzing: the conversion copied from a null
// buffer, which the undefined-behaviour sanitizer stops on).
#include "platform/audio_mixer.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_sound.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(EmptyWave, PlaysAsSilence)
{
    // 8-bit mono at 8000 Hz, then "data" of length 0.
    const std::vector<uint8_t> wave = {'R', 'I', 'F', 'F', 36, 0, 0,   0,   'W', 'A', 'V', 'E', 'f', 'm', 't',
                                       ' ', 16,  0,   0,   0,  1, 0,   1,   0,   64,  31,  0,   0,   64,  31,
                                       0,   0,   1,   0,   8,  0, 'd', 'a', 't', 'a', 0,   0,   0,   0};
    constexpr int WaveId = 30901;
    platform::registerResource(platform::ResourceType::Wave, WaveId, wave);
    platform::AudioMixer mixer{44100};
    platform::SdlSoundSystem sound{&mixer};
    sound.playSound(WaveId, false);
    std::vector<float> out(2 * 256, 1.0f);
    mixer.mix(out.data(), 256);
    for (float sample : out)
        EXPECT_EQ(sample, 0.0f);
    sound.stopSound();
    platform::unregisterResource(platform::ResourceType::Wave, WaveId);
}

} // namespace
