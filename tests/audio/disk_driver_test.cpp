// Runs the real device on SDL's disk driver, which writes what the mixer
// produces to a file: the effect's samples must be in it. A process of its own,
// since the driver is chosen when SDL's audio starts.
#include "audio/music_player.h"
#include "audio/sound_device.h"
#include "audio/sound_effect.h"
#include "platform/fluidsynth/fluidsynth_midi.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_audio.h"
#include "tests/audio/frequency_bands.h"
#include "tests/audio/wave_fixtures.h"
#include "tools/audiogen/effects.h"
#include "tools/audiogen/song.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

std::vector<float> floatsOf(const std::filesystem::path& file)
{
    std::vector<uint8_t> bytes;
    platform::readWholeFile(file.string(), bytes);
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

TEST(SdlDiskDriver, TheMixerWritesTheEffectAndTheMusic)
{
    const auto file = std::filesystem::temp_directory_path() / ("puckvale-disk-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ASSERT_TRUE(platform::installSdlAudio());
    platform::installFluidSynthMidi();
    const bool music = platform::waitForFluidSynthMidi();

    // A quarter second square wave at 8000 Hz, 8 samples high, 8 low.
    std::vector<uint8_t> square(2000);
    for (size_t i = 0; i < square.size(); ++i)
        square[i] = (i / 8) % 2 ? 64 : 192;
    platform::registerResource(platform::ResourceType::Wave, 930, audiotest::simpleWave(square));
    audio::soundDevice.create();
    ASSERT_TRUE(audio::soundDevice.isAvailable());
    audio::SoundEffect effect;
    ASSERT_TRUE(effect.load(930));
    effect.play();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    // The referee's whistle, made at 6000 Hz, after it.
    platform::registerResource(platform::ResourceType::Wave, 931, audiogen::effectWave(370));
    audio::SoundEffect whistle;
    ASSERT_TRUE(whistle.load(931));
    whistle.play();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    const auto song = audiogen::writeMidiFile(audiogen::composeAnthem());
    auto player = std::make_unique<audio::MusicPlayer>(song.data(), song.size());
    player->play();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    player.reset();
    audio::soundDevice.release();
    platform::closeSdlAudio();
    platform::unregisterResource(platform::ResourceType::Wave, 930);
    platform::unregisterResource(platform::ResourceType::Wave, 931);

    const auto samples = floatsOf(file);
    std::filesystem::remove(file);
    ASSERT_GT(samples.size(), 2u * 44100);
    // The effect: a run of about a quarter second at +-0.5, left and right alike,
    // well before the music starts.
    size_t first = 0;
    while (first < samples.size() && std::abs(samples[first]) < 0.45f)
        ++first;
    ASSERT_LT(first, samples.size());
    size_t last = first, loud = 0;
    for (size_t i = first; i < first + 2 * 44100 * 3 / 10 && i < samples.size(); ++i) {
        if (std::abs(samples[i]) > 0.45f) {
            last = i;
            ++loud;
        }
    }
    for (size_t i = first - first % 2; i < last; i += 2)
        EXPECT_FLOAT_EQ(samples[i], samples[i + 1]);
    EXPECT_NEAR((last - first) / 2 / 44100.0, 0.25, 0.01);
    EXPECT_GT(loud, 2u * 44100 / 8); // mostly at full height: it is a square wave
    // At its level: the harmonics up to 4 kHz of a square of +-0.5 carry 97 % of its power.
    double power = 0;
    for (size_t i = first; i <= last; ++i)
        power += double(samples[i]) * samples[i];
    EXPECT_NEAR(std::sqrt(power / double(last - first + 1)), 0.5 * std::sqrt(0.97), 0.01);

    // The whistle: everything it holds lies below 3 kHz, so whatever the
    // device got above that is the resampler's mirror.
    size_t whistleStart = last + 2 * 44100 / 10;
    while (whistleStart < samples.size() && std::abs(samples[whistleStart]) < 0.05f)
        ++whistleStart;
    whistleStart += 2 * 44100 / 20;
    ASSERT_LT(whistleStart + 2 * 16384, samples.size());
    std::vector<double> left;
    for (size_t i = whistleStart - whistleStart % 2; left.size() < 16384; i += 2)
        left.push_back(samples[i]);
    const auto bins = audiotest::binPowers(left);
    const double mirror = audiotest::decibels(audiotest::bandPower(bins, 44100, 3100, 22050) /
                                              audiotest::bandPower(bins, 44100, 0, 3000));
    RecordProperty("whistle_mirror_db", std::to_string(mirror));
    EXPECT_LT(mirror, -40);

    if (!music)
        GTEST_SKIP() << "no soundfont: the music part is not checked";
    // The music after it: the last second written is not silent.
    double sum = 0;
    for (size_t i = samples.size() - 2 * 44100; i < samples.size(); ++i)
        sum += double(samples[i]) * samples[i];
    EXPECT_GT(std::sqrt(sum / (2 * 44100)), 0.01);
}

} // namespace
