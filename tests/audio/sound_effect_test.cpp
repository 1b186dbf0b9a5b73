/*
 * Checks RIFF wave parsing through findWaveChunks and the behaviour of SoundEffect on a headless
 * sound system. A loaded effect has a primary buffer and two duplicates that share its sample
 * memory. One-shots alternate between the duplicates, while loops use the primary. The tests also
 * cover volume and pan, muting, restoring lost memory, and the fallback that plays the resource
 * when no device can be used. SetUp installs the headless system, unmutes the global soundDevice
 * and registers wave 900; TearDown releases the device and unregisters 900 and 901. load() creates
 * the device before loading, and loading needs a device to exist.
 */
#include "audio/sound_device.h"
#include "audio/sound_effect.h"
#include "platform/headless/headless_sound.h"
#include "platform/headless/headless_window.h"
#include "platform/resources.h"
#include "tests/audio/wave_fixtures.h"

#include <cstdio>
#include <gtest/gtest.h>

using namespace audiotest;
using platform::HeadlessSoundBuffer;

namespace {

// Nine unsigned 8-bit mono samples; in the plain case the data chunk is 9 bytes.
const std::vector<uint8_t> someSamples{128, 160, 200, 160, 128, 96, 56, 96, 128};

class SoundEffectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setSoundSystem(&sound);
        audio::soundDevice.muted = false;
        platform::registerResource(platform::ResourceType::Wave, 900, simpleWave(someSamples));
    }
    void TearDown() override
    {
        audio::soundDevice.release();
        platform::setSoundSystem(nullptr);
        for (int id : {900, 901})
            platform::unregisterResource(platform::ResourceType::Wave, id);
    }

    // The effect loaded on a freshly created device.
    void load(audio::SoundEffect& effect, int id = 900)
    {
        audio::soundDevice.create();
        ASSERT_TRUE(effect.load(id));
    }
    // Buffers in creation order: 0 is the primary, 1 and 2 are its duplicates. at() throws if the
    // buffer was never made.
    HeadlessSoundBuffer& buffer(int index) { return *sound.output()->buffers.at(static_cast<size_t>(index)); }

    platform::HeadlessSoundSystem sound;
};

TEST(WaveChunks, WalkStopsOnceFormatAndDataAreKnown)
{
    const std::vector<uint8_t> odd{10, 20, 30};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool found;
        uint32_t sampleBytes;
    };
    // An odd "data" chunk followed by a chunk without its pad byte: walking on would
    // misread the next chunk's header one byte late.
    const auto unpadded = riff({{"fmt ", formatContent(6000)}, {"data", odd, false}, {"LIST", {'I', 'N', 'F', 'O'}}});
    // A format chunk of 14 bytes is the smallest accepted; 13 fails. Both fmt and data must be
    // present, in either order.
    const Case cases[] = {
        {"plain", simpleWave(someSamples), true, 9},
        {"odd data, next chunk unpadded", unpadded, true, 3},
        {"data before fmt, padded", riff({{"data", odd}, {"fmt ", formatContent(8000)}}), true, 3},
        {"fmt of 14 bytes", riff({{"fmt ", formatContent(8000, 14)}, {"data", odd}}), true, 3},
        {"fmt of 13 bytes", riff({{"fmt ", formatContent(8000, 13)}, {"data", odd}}), false, 0},
        {"no data", riff({{"fmt ", formatContent(8000)}, {"LIST", {'I', 'N', 'F', 'O'}}}), false, 0},
        {"no fmt", riff({{"data", odd}}), false, 0},
        {"not WAVE",
         [] {
             auto b = simpleWave({1, 2});
             // Byte 8 starts the form type after "RIFF" and the 4-byte size, so changing it means
             // the file is no longer a WAVE.
             b[8] = 'A';
             return b;
         }(),
         false, 0},
        {"data runs past the end",
         [&] {
             auto b = simpleWave(someSamples);
             // Dropping 4 bytes leaves the data chunk claiming more sample bytes than the file
             // holds.
             b.resize(b.size() - 4);
             return b;
         }(),
         false, 0},
    };
    for (const auto& c : cases) {
        audio::WaveChunks chunks;
        EXPECT_EQ(audio::findWaveChunks(c.bytes.data(), c.bytes.size(), chunks), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(chunks.sampleBytes, c.sampleBytes) << c.what;
            EXPECT_EQ(chunks.format.bitsPerSample, 8) << c.what;
            EXPECT_EQ(chunks.format.channels, 1) << c.what;
        }
    }
    audio::WaveChunks chunks;
    ASSERT_TRUE(audio::findWaveChunks(unpadded.data(), unpadded.size(), chunks));
    EXPECT_EQ(std::vector<uint8_t>(chunks.samples, chunks.samples + 3), odd);
    // The samples and the 6000 Hz rate come from the unpadded file, so parsing stopped before the
    // misaligned LIST chunk.
    EXPECT_EQ(chunks.format.samplesPerSec, 6000u);
}

TEST_F(SoundEffectTest, LoadMakesAPrimaryBufferAndTwoDuplicatesSharingItsSamples)
{
    audio::SoundEffect effect;
    load(effect);
    auto* device = sound.output();
    ASSERT_EQ(device->buffers.size(), 3u);
    // The device receives exactly one create call, and its flag word is checked as it stands.
    EXPECT_EQ(device->createFlags, std::vector<uint32_t>{0x000100E2});
    EXPECT_FALSE(buffer(0).duplicate);
    EXPECT_EQ(*buffer(0).memory, someSamples);
    EXPECT_EQ(buffer(0).format.samplesPerSec, 8000u);
    // Pointer equality: the duplicates alias the primary's sample storage rather than holding
    // copies.
    EXPECT_EQ(buffer(1).memory, buffer(0).memory);
    EXPECT_EQ(buffer(2).memory, buffer(0).memory);
    EXPECT_TRUE(effect.isLoaded());
}

TEST_F(SoundEffectTest, MissingResourceLeavesTheEffectSilent)
{
    audio::SoundEffect effect;
    audio::soundDevice.create();
    // 901 is not registered here, so the load fails and the effect makes no buffer.
    EXPECT_FALSE(effect.load(901));
    EXPECT_FALSE(effect.isLoaded());
    EXPECT_FALSE(effect.isFromResource());
    // Playing or stopping an effect that is not loaded reaches neither the device nor the
    // fallback.
    effect.play();
    effect.stop();
    EXPECT_TRUE(sound.output()->buffers.empty());
    EXPECT_TRUE(sound.playSoundCalls.empty());
}

TEST_F(SoundEffectTest, OneShotsAlternateBetweenTheTwoCopies)
{
    audio::SoundEffect effect;
    load(effect);
    effect.play();
    // The first two triggers go to duplicate 1, then duplicate 2; the primary is never used for a
    // one-shot.
    effect.play();
    EXPECT_TRUE(buffer(1).playing);
    EXPECT_TRUE(buffer(2).playing);
    // The third trigger falls on the first copy, still playing: nothing new is heard.
    effect.play();
    EXPECT_EQ(buffer(1).plays, 1);
    EXPECT_EQ(buffer(2).plays, 1);
    EXPECT_EQ(buffer(0).plays, 0);
    EXPECT_FALSE(buffer(1).looping);

    // Once the second copy has finished, the fourth trigger starts it again.
    buffer(2).playToEnd();
    effect.play();
    // The fourth trigger falls on duplicate 2, which is now idle, so it plays again.
    EXPECT_EQ(buffer(2).plays, 2);
    EXPECT_EQ(buffer(1).plays, 1);
}

TEST_F(SoundEffectTest, ALoopRunsOnThePrimaryBufferAndIsNotStartedTwice)
{
    audio::SoundEffect effect;
    load(effect);
    effect.looping = true;
    effect.play();
    // The second play sees the loop already running on the primary and does not start it again, so
    // plays stays at 1.
    effect.play();
    EXPECT_TRUE(buffer(0).playing);
    EXPECT_TRUE(buffer(0).looping);
    EXPECT_EQ(buffer(0).plays, 1);
    EXPECT_FALSE(buffer(1).playing);
    EXPECT_FALSE(buffer(2).playing);

    // Stop halts all three buffers, and a later play starts the loop again.
    effect.stop();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(buffer(i).playing);
    effect.play();
    EXPECT_EQ(buffer(0).plays, 2);
}

TEST_F(SoundEffectTest, VolumeGoesToAllThreeBuffersAndPanToThePrimary)
{
    audio::SoundEffect effect;
    load(effect);
    effect.volume = -600;
    effect.pan = 2500;
    effect.play();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(buffer(i).volume, -600);
    // Pan goes only to the primary; the duplicates stay at the centre.
    EXPECT_EQ(buffer(0).pan, 2500);
    EXPECT_EQ(buffer(1).pan, platform::PanCenter);
}

TEST_F(SoundEffectTest, MutedPlaysNothingOnTheDeviceOrTheFallback)
{
    audio::SoundEffect effect;
    load(effect);
    // Muting is checked at play time through the global soundDevice, not at load time.
    audio::soundDevice.muted = true;
    effect.play();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(buffer(i).playing);

    // With no device the effect loads for the fallback, which the mute also silences.
    sound.deviceAvailable = false;
    audio::SoundEffect fallback;
    load(fallback);
    fallback.play();
    EXPECT_TRUE(sound.playSoundCalls.empty());
    audio::soundDevice.muted = false;
    fallback.play();
    EXPECT_EQ(sound.playSoundCalls.size(), 1u);
}

TEST_F(SoundEffectTest, LostMemoryIsRestoredAndRefilledBeforePlaying)
{
    audio::SoundEffect effect;
    load(effect);
    // Losing one duplicate's memory makes play restore all three buffers. The primary, zeroed
    // here, is refilled with the resource's samples.
    buffer(2).loseMemory();
    buffer(0).memory->assign(someSamples.size(), 0);
    effect.play();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(buffer(i).restores, 1) << i;
    EXPECT_EQ(*buffer(0).memory, someSamples);
    EXPECT_TRUE(buffer(1).playing);

    // A restore that fails stops the restoring there; playing goes on regardless.
    buffer(0).loseMemory();
    // The primary fails to restore, so duplicate 1 is not restored after it. The trigger still
    // reaches duplicate 2 in turn.
    buffer(0).failRestore = true;
    effect.play();
    EXPECT_EQ(buffer(1).restores, 1);
    EXPECT_TRUE(buffer(2).playing);
}

TEST_F(SoundEffectTest, WithoutADeviceTheFallbackPlaysTheResource)
{
    sound.deviceAvailable = false;
    audio::SoundEffect ambience, goal;
    load(ambience);
    platform::registerResource(platform::ResourceType::Wave, 901, simpleWave(someSamples));
    // Registered only now, after SetUp, so the fallback has a second resource id to play.
    ASSERT_TRUE(goal.load(901));
    EXPECT_FALSE(audio::soundDevice.isAvailable());

    ambience.looping = true;
    ambience.play();
    goal.play();
    ASSERT_EQ(sound.playSoundCalls.size(), 2u);
    EXPECT_EQ(sound.playSoundCalls[0].resourceId, 900);
    EXPECT_TRUE(sound.playSoundCalls[0].looping);
    EXPECT_EQ(sound.playSoundCalls[1].resourceId, 901);
    EXPECT_FALSE(sound.playSoundCalls[1].looping);
    // One sound at a time: the goal cut the ambience off.
    EXPECT_EQ(sound.soundingResource, 901);

    ambience.stop();
    // Stopping the ambience clears what is sounding, even though the goal had replaced it.
    EXPECT_EQ(sound.soundingResource, 0);
}

TEST_F(SoundEffectTest, ARefusedCooperativeLevelKeepsTheDeviceOpenButUnused)
{
    // The device object is still created, but every sound goes through the fallback.
    sound.acceptCooperativeLevel = false;
    audio::SoundEffect effect;
    load(effect);
    EXPECT_FALSE(audio::soundDevice.isAvailable());
    ASSERT_NE(sound.output(), nullptr);
    EXPECT_TRUE(sound.output()->buffers.empty());
    effect.play();
    EXPECT_EQ(sound.playSoundCalls.size(), 1u);
}

TEST_F(SoundEffectTest, ARestartReleasesTheOldDeviceAndItsBuffers)
{
    audio::SoundEffect effect;
    load(effect);
    load(effect);
    // The second create releases the first output; the effect then makes its three buffers on the
    // new output.
    EXPECT_EQ(sound.outputsCreated, 2);
    EXPECT_EQ(sound.outputsReleased, 1);
    EXPECT_EQ(sound.output()->buffers.size(), 3u);
    effect.play();
    EXPECT_TRUE(buffer(1).playing);
}

// A window system whose message box goes to stderr, where the death test reads it.
class PrintingWindowSystem final : public platform::WindowSystem {
public:
    // Creates headless windows; only the message box differs from a plain setup.
    std::unique_ptr<platform::Window> createWindow() override { return std::make_unique<platform::HeadlessWindow>(); }
    void messageBox(const std::string& text, const std::string& caption) override
    {
        // Prints "[caption] text", the form that the death test regex matches.
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    }
};

TEST_F(SoundEffectTest, ABufferThatCannotBeMadeOrDuplicatedEndsTheProgram)
{
    PrintingWindowSystem windows;
    platform::setWindowSystem(&windows);
    const std::vector<uint8_t> odd{10, 20, 30};
    // One wave has a 13-byte format chunk and the other has no data chunk. The test expects both
    // to end the program with the same error text.
    const std::vector<std::vector<uint8_t>> broken{
        riff({{"fmt ", formatContent(8000, 13)}, {"data", odd}}),
        riff({{"fmt ", formatContent(8000)}}),
    };
    for (const auto& bytes : broken) {
        platform::registerResource(platform::ResourceType::Wave, 901, bytes);
        audio::SoundEffect effect;
        audio::soundDevice.create();
        // EXPECT_EXIT runs the load in a child process, which must exit with code 0 after the
        // message box.
        EXPECT_EXIT(effect.load(901), ::testing::ExitedWithCode(0), "\\[DirectSound\\] Error Duplicating SoundBuffer");
    }
    // A wave that is valid in itself still ends the program when the duplication fails.
    sound.failDuplicate = true;
    audio::SoundEffect effect;
    audio::soundDevice.create();
    EXPECT_EXIT(effect.load(900), ::testing::ExitedWithCode(0), "\\[DirectSound\\] Error Duplicating SoundBuffer");
    platform::setWindowSystem(nullptr);

    // Without the device the same resources load for the fallback.
    sound.deviceAvailable = false;
    audio::soundDevice.create();
    // 901 is still the wave registered last in the loop, the one with no data chunk. Without the
    // device it loads anyway.
    EXPECT_TRUE(effect.load(901));
}

} // namespace
