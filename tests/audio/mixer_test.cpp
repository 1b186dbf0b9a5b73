#include "audio/sound_device.h"
#include "audio/sound_effect.h"
#include "platform/audio_mixer.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_sound.h"
#include "tests/audio/frequency_bands.h"
#include "tests/audio/wave_fixtures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

using platform::SoundBuffer;

// The mixer with no device: the test runs the callback's work itself. At
// 8000 Hz an 8000 Hz buffer is mixed sample for sample.
class OfflineMixerTest : public ::testing::Test {
protected:
    std::vector<float> mix(int frames)
    {
        std::vector<float> out(2 * static_cast<size_t>(frames));
        mixer.mix(out.data(), frames);
        return out;
    }
    SoundBuffer* bufferOf(const std::vector<uint8_t>& samples)
    {
        platform::WaveFormat format;
        format.samplesPerSec = 8000;
        SoundBuffer* buffer =
            output->createBuffer(platform::StaticBufferFlags, static_cast<uint32_t>(samples.size()), format);
        buffer->write(samples.data(), samples.size());
        return buffer;
    }
    static float level(uint8_t sample) { return (sample - 128) / 128.0f; }

    platform::AudioMixer mixer{8000};
    platform::SdlSoundSystem system{&mixer};
    std::unique_ptr<platform::SoundOutput> output = system.createOutput();
};

TEST_F(OfflineMixerTest, ABufferPlaysOnceAndIsBackAtItsBeginning)
{
    SoundBuffer* buffer = bufferOf({200, 50, 128, 230});
    uint32_t status = 0;
    buffer->play(false);
    ASSERT_TRUE(buffer->status(status));
    EXPECT_EQ(status, platform::BufferPlaying);
    auto out = mix(6);
    const float expected[] = {level(200), level(50), level(128), level(230), 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << i;
        EXPECT_FLOAT_EQ(out[2 * i + 1], expected[i]) << i;
    }
    buffer->status(status);
    EXPECT_EQ(status, 0u);
    buffer->play(false);
    EXPECT_FLOAT_EQ(mix(1)[0], level(200));
}

TEST_F(OfflineMixerTest, ABufferNeverWrittenPlaysItsSilenceForItsLength)
{
    platform::WaveFormat format;
    format.samplesPerSec = 8000;
    SoundBuffer* buffer = output->createBuffer(platform::StaticBufferFlags, 4, format);
    ASSERT_NE(buffer, nullptr);
    buffer->play(false);
    uint32_t status = 0;
    buffer->status(status);
    EXPECT_EQ(status, platform::BufferPlaying);
    auto out = mix(3);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.0f; }));
    buffer->status(status);
    EXPECT_EQ(status, platform::BufferPlaying);
    mix(1);
    buffer->status(status);
    EXPECT_EQ(status, 0u);
}

TEST_F(OfflineMixerTest, ALoopWrapsAndAStopKeepsThePosition)
{
    SoundBuffer* buffer = bufferOf({140, 160, 180});
    buffer->play(true);
    uint32_t status = 0;
    buffer->status(status);
    EXPECT_EQ(status, platform::BufferPlaying | platform::BufferLooping);
    auto out = mix(5);
    EXPECT_FLOAT_EQ(out[6], level(140));
    EXPECT_FLOAT_EQ(out[8], level(160));
    buffer->stop();
    EXPECT_FLOAT_EQ(mix(1)[0], 0.0f);
    buffer->play(true);
    EXPECT_FLOAT_EQ(mix(1)[0], level(180));
}

TEST_F(OfflineMixerTest, DuplicatesShareTheSamplesAndMixTogether)
{
    SoundBuffer* primary = bufferOf({150, 150});
    SoundBuffer* copy = output->duplicateBuffer(primary);
    ASSERT_NE(copy, nullptr);
    const std::vector<uint8_t> louder{170, 170};
    primary->write(louder.data(), louder.size());
    primary->play(false);
    copy->play(false);
    EXPECT_FLOAT_EQ(mix(1)[0], 2 * level(170));
    EXPECT_EQ(output->duplicateBuffer(nullptr), nullptr);
}

TEST_F(OfflineMixerTest, VolumeAndPanAttenuateInHundredthsOfADecibel)
{
    SoundBuffer* buffer = bufferOf({228, 228});
    buffer->setVolume(-600);
    buffer->setPan(2000);
    buffer->play(false);
    auto out = mix(1);
    const float full = level(228);
    EXPECT_NEAR(out[0], full * std::pow(10.0f, -0.3f) * 0.1f, 1e-5);
    EXPECT_NEAR(out[1], full * std::pow(10.0f, -0.3f), 1e-5);
    buffer->setVolume(platform::VolumeMin);
    EXPECT_FLOAT_EQ(mix(1)[1], 0.0f);
}

// Sounds at their own rates on a mixer at CD rate.
class ResamplingMixerTest : public ::testing::Test {
protected:
    platform::AudioMixer mixer{44100};
    platform::SdlSoundSystem system{&mixer};
    std::unique_ptr<platform::SoundOutput> output = system.createOutput();
    platform::WaveFormat format;
};

// A 6000 Hz tone of 2350 Hz on a 44100 Hz mixer: an interpolating resampler
// would add its mirror at 3650 Hz; a band-limited one adds nothing above 3 kHz.
TEST_F(ResamplingMixerTest, ATonePlaysWithoutItsMirrorAndLoopsWithoutASeam)
{
    format.samplesPerSec = 6000;
    const double pi = 3.14159265358979323846;
    // Exactly 235 cycles in 600 samples, so that the loop is seamless.
    std::vector<uint8_t> tone(600);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<uint8_t>(std::lround(128 + 90 * std::sin(2 * pi * 2350 * i / 6000.0)));
    SoundBuffer* buffer = output->createBuffer(platform::StaticBufferFlags, 600, format);
    buffer->write(tone.data(), tone.size());

    auto leftOf = [&](int frames) {
        std::vector<float> out(2 * static_cast<size_t>(frames));
        mixer.mix(out.data(), frames);
        std::vector<double> left;
        for (int i = 0; i < frames; ++i)
            left.push_back(out[2 * static_cast<size_t>(i)]);
        return left;
    };
    // Played once: 0.1 s at the mixer's rate, then silence.
    buffer->play(false);
    const auto once = leftOf(4410 + 100);
    EXPECT_GT(std::abs(once[4400]) + std::abs(once[4401]) + std::abs(once[4402]), 0.05);
    for (size_t i = 4410; i < once.size(); ++i)
        ASSERT_EQ(once[i], 0.0) << i;
    uint32_t status = 1;
    buffer->status(status);
    EXPECT_EQ(status, 0u);

    // Looped: ten times round, the mirror 40 dB down or more.
    buffer->play(true);
    const auto looped = leftOf(44100);
    const auto bins = audiotest::binPowers(looped);
    const double toneBand = audiotest::bandPower(bins, 44100, 2200, 2500);
    EXPECT_LT(audiotest::decibels(audiotest::bandPower(bins, 44100, 3100, 22050) / toneBand), -40);
    EXPECT_LT(audiotest::decibels(audiotest::bandPower(bins, 44100, 0, 2100) / toneBand), -40);
    // The tone itself, within the 8-bit steps, through every seam as well.
    double worst = 0;
    for (size_t i = 0; i < looped.size(); ++i)
        worst = std::max(worst, std::abs(looped[i] - 90 / 128.0 * std::sin(2 * pi * 2350 * i / 44100.0)));
    EXPECT_LT(worst, 0.03);
}

// A loop sounds exactly as its period written out again and again, seams and
// all, also where the rates' ratio is not a whole number; a one-shot ends
// after its last source frame.
TEST_F(ResamplingMixerTest, ALoopPlaysAsItsPeriodWrittenOutAgainAndAgain)
{
    for (uint32_t rate : {11025u, 8000u, 6000u, 48000u}) {
        SCOPED_TRACE(rate);
        format.samplesPerSec = rate;
        std::vector<uint8_t> period(rate / 10 + 3);
        uint32_t seed = 12345;
        for (auto& sample : period) {
            seed = seed * 1664525 + 1013904223;
            sample = static_cast<uint8_t>(64 + (seed >> 25));
        }
        std::vector<uint8_t> thrice;
        for (int k = 0; k < 3; ++k)
            thrice.insert(thrice.end(), period.begin(), period.end());
        SoundBuffer* loop =
            output->createBuffer(platform::StaticBufferFlags, static_cast<uint32_t>(period.size()), format);
        SoundBuffer* once =
            output->createBuffer(platform::StaticBufferFlags, static_cast<uint32_t>(thrice.size()), format);
        loop->write(period.data(), period.size());
        once->write(thrice.data(), thrice.size());

        const size_t frames = 3 * 4410 + 500;
        auto play = [&](SoundBuffer* buffer, bool looping) {
            buffer->play(looping);
            std::vector<float> out(2 * frames);
            mixer.mix(out.data(), static_cast<int>(frames));
            buffer->stop();
            return out;
        };
        const auto looped = play(loop, true);
        const auto written = play(once, false);
        // Past the one-shot's start and before its end, where it has neighbours on both sides.
        const size_t from = 200, to = static_cast<size_t>(std::floor(thrice.size() * 44100.0 / rate)) - 200;
        for (size_t i = from; i < to; ++i)
            ASSERT_FLOAT_EQ(looped[2 * i], written[2 * i]) << i;
        const size_t end = (thrice.size() * 44100 + rate - 1) / rate;
        for (size_t i = end; i < frames; ++i)
            ASSERT_EQ(written[2 * i], 0.0f) << i;
        EXPECT_NE(written[2 * (end - 2)], 0.0f);
    }
}

// Plays a signal given sample by sample, the same on both sides.
class SignalSource final : public platform::MixerSource {
public:
    explicit SignalSource(std::vector<float> signal) : signal_(std::move(signal)) {}
    void mixInto(float* out, int frames) override
    {
        for (int i = 0; i < frames && at_ < signal_.size(); ++i, ++at_) {
            out[2 * i] += signal_[at_];
            out[2 * i + 1] += signal_[at_];
        }
    }

private:
    std::vector<float> signal_;
    size_t at_ = 0;
};

std::vector<float> tone(double seconds, double frequency, double amplitude, double from = 0, double to = 1e9)
{
    const double pi = 3.14159265358979323846;
    std::vector<float> signal(static_cast<size_t>(seconds * 44100));
    for (size_t i = 0; i < signal.size(); ++i) {
        const double t = static_cast<double>(i) / 44100;
        signal[i] = t >= from && t < to ? static_cast<float>(amplitude * std::sin(2 * pi * frequency * t)) : 0.0f;
    }
    return signal;
}

// The left side of what the mixer makes of `sources` over their length.
std::vector<float> mixed(const std::vector<std::vector<float>>& sources)
{
    platform::AudioMixer mixer{44100};
    std::vector<std::unique_ptr<SignalSource>> playing;
    for (const auto& signal : sources) {
        playing.push_back(std::make_unique<SignalSource>(signal));
        mixer.addSource(playing.back().get());
    }
    std::vector<float> left, block(2 * 512);
    while (left.size() < sources[0].size()) {
        mixer.mix(block.data(), 512);
        for (size_t i = 0; i < block.size(); i += 2)
            left.push_back(block[i]);
    }
    left.resize(sources[0].size());
    return left;
}

// A bed of 0.5 with a burst of 0.8 over it from 0.1 to 0.3 s: a sum of 1.3.
TEST(MixerLimiterTest, ASumThatWouldClipComesOutWithinFullScaleInItsOwnShape)
{
    const auto bed = tone(1.6, 150, 0.5);
    const auto burst = tone(1.6, 1000, 0.8, 0.1, 0.3);
    const auto out = mixed({bed, burst});
    const size_t start = 4410, end = 13230;

    // Untouched until the sum first passes the threshold.
    for (size_t i = 0; i < start; ++i)
        ASSERT_EQ(out[i], bed[i]) << i;
    // Within full scale, yet loud; no crest is cut into a plateau.
    float loudest = 0;
    for (size_t i = start; i < out.size(); ++i) {
        ASSERT_LT(std::abs(out[i]), 1.0f) << i;
        loudest = std::max(loudest, std::abs(out[i]));
        if (std::abs(out[i]) > platform::AudioMixer::LimiterThreshold) {
            ASSERT_NE(out[i], out[i - 1]) << "flat top at " << i;
        }
    }
    EXPECT_GT(loudest, 0.95f);
    // The gain comes back within tens of milliseconds of the burst's end and
    // is unity in the end: the bed passes as it is again.
    for (size_t i = end + 11025; i < end + 13230; ++i)
        ASSERT_NEAR(out[i], bed[i], 0.01) << i;
    for (size_t i = end + 44100; i < out.size(); ++i)
        ASSERT_EQ(out[i], bed[i]) << i;
}

TEST(MixerLimiterTest, ASumWithinTheThresholdPassesUnchanged)
{
    const auto low = tone(0.5, 110, 0.45), high = tone(0.5, 440, 0.45);
    const auto out = mixed({low, high});
    float loudest = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i], low[i] + high[i]) << i;
        loudest = std::max(loudest, std::abs(out[i]));
    }
    EXPECT_GT(loudest, 0.85f);
}

TEST_F(OfflineMixerTest, OnlyPlayableFormatsMakeBuffers)
{
    platform::WaveFormat format;
    format.samplesPerSec = 8000;
    format.formatTag = 2; // ADPCM
    EXPECT_EQ(output->createBuffer(platform::StaticBufferFlags, 100, format), nullptr);
    format.formatTag = 1;
    EXPECT_EQ(output->createBuffer(platform::StaticBufferFlags, 0, format), nullptr);
    // Rates from a damaged header: the highest read as a negative number once.
    for (uint32_t rate : {0u, 99u, 200001u, 0xFFFD401Fu}) {
        format.samplesPerSec = rate;
        EXPECT_EQ(output->createBuffer(platform::StaticBufferFlags, 100, format), nullptr) << rate;
    }
    for (uint32_t rate : {100u, 200000u}) {
        format.samplesPerSec = rate;
        EXPECT_NE(output->createBuffer(platform::StaticBufferFlags, 100, format), nullptr) << rate;
    }
}

TEST_F(OfflineMixerTest, TheFallbackRefusesRatesNoBufferTakes)
{
    using namespace audiotest;
    for (uint32_t rate : {99u, 0xFFFD401Fu}) {
        platform::registerResource(platform::ResourceType::Wave, 913, simpleWave(std::vector<uint8_t>(800, 192), rate));
        system.playSound(913, false);
        EXPECT_FLOAT_EQ(mix(10)[0], 0.0f) << rate;
        platform::unregisterResource(platform::ResourceType::Wave, 913);
    }
}

TEST_F(OfflineMixerTest, TheFallbackPlaysOneSoundAtATime)
{
    using namespace audiotest;
    platform::registerResource(platform::ResourceType::Wave, 910, simpleWave(std::vector<uint8_t>(800, 192)));
    // Shaped like the goal sound: an odd data chunk and a chunk after it without the pad byte.
    platform::registerResource(platform::ResourceType::Wave, 911,
                               riff({{"fmt ", formatContent(8000)},
                                     {"data", std::vector<uint8_t>(801, 64), false},
                                     {"LIST", {'I', 'N', 'F', 'O'}}}));
    system.playSound(910, false);
    EXPECT_NEAR(mix(10)[0], 0.5f, 0.02);
    system.playSound(911, false);
    auto out = mix(700);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], -0.5f, 0.02) << i;
    system.stopSound();
    EXPECT_FLOAT_EQ(mix(1)[0], 0.0f);

    // Looping goes on past the end; a resource that does not exist silences the player.
    system.playSound(910, true);
    EXPECT_NEAR(mix(1000)[1998], 0.5f, 0.02);
    system.playSound(912, false);
    EXPECT_FLOAT_EQ(mix(1)[0], 0.0f);
    platform::unregisterResource(platform::ResourceType::Wave, 910);
    platform::unregisterResource(platform::ResourceType::Wave, 911);
}

TEST_F(OfflineMixerTest, ReleasingTheDeviceTakesItsBuffersOffTheMixer)
{
    bufferOf({255, 255, 255, 255})->play(true);
    EXPECT_GT(mix(1)[0], 0.9f);
    output.reset();
    EXPECT_FLOAT_EQ(mix(1)[0], 0.0f);
}

// With SDL's dummy driver (set for every test) the device opens and its
// callback mixes; a machine where even that fails runs silent.
TEST(SdlAudioDevice, OpensAndMixesTheEffectsOnItsOwnThread)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0); // unless the run chose a driver
    const bool opened = platform::installSdlAudio();
    if (!opened) {
        audio::soundDevice.create();
        EXPECT_FALSE(audio::soundDevice.isAvailable());
        GTEST_SKIP() << "no audio device here, not even the dummy one";
    }
    platform::AudioMixer* mixer = platform::sdlAudioMixer();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->sampleRate(), 44100);

    platform::registerResource(platform::ResourceType::Wave, 920,
                               audiotest::simpleWave(std::vector<uint8_t>(4000, 200)));
    audio::soundDevice.create();
    ASSERT_TRUE(audio::soundDevice.isAvailable());
    audio::SoundEffect effect;
    ASSERT_TRUE(effect.load(920));
    effect.play();

    // The callback runs by itself and plays the half second through.
    auto frames = [&] {
        platform::MixerLock hold(*mixer);
        return mixer->framesMixed();
    };
    const uint64_t start = frames();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (frames() < start + 44100 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(frames(), start + 44100);
    effect.play(); // the first copy has finished: it starts again
    audio::soundDevice.release();
    platform::closeSdlAudio();
    platform::unregisterResource(platform::ResourceType::Wave, 920);
}

} // namespace
