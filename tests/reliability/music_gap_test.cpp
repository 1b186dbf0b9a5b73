// Songs the stream must not depend on being kind: events further apart than
// an int counts samples, and thousands of events due at one moment.
#include "audio/music_player.h"
#include "platform/audio_mixer.h"
#include "platform/fluidsynth/fluidsynth_midi.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Note on, a gap of `gap` ticks as a variable-length number, note off, end.
std::vector<uint8_t> songWithGap(std::vector<uint8_t> gap)
{
    std::vector<uint8_t> track = {0x00, 0x90, 0x3c, 0x40};
    track.insert(track.end(), gap.begin(), gap.end());
    for (uint8_t b : {0x80, 0x3c, 0x00, 0x00, 0xff, 0x2f, 0x00})
        track.push_back(b);
    std::vector<uint8_t> file = {'M', 'T', 'h',  'd', 0,   0,   0,   6, 0, 0, 0,
                                 1,   0,   0x60, 'M', 'T', 'r', 'k', 0, 0, 0, static_cast<uint8_t>(track.size())};
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

TEST(MusicGap, TheNoteBeforeAVeryLongGapSounds)
{
    if (platform::findSoundFont().empty())
        GTEST_SKIP() << "no General MIDI soundfont";
    const int rate = 44100, block = 1024;
    // 10 485 760 ticks is more samples than an int holds; 96 ticks is the control.
    for (const auto& gap : {std::vector<uint8_t>{0x85, 0x80, 0x80, 0x00}, std::vector<uint8_t>{0x60}}) {
        SCOPED_TRACE(gap.size());
        std::vector<uint8_t> song = songWithGap(gap);
        if (gap.size() == 4) {
            ASSERT_EQ(song.size(), 37u);
        }
        platform::AudioMixer mixer{rate};
        platform::FluidSynthMidiSystem synth{&mixer, platform::findSoundFont()};
        ASSERT_TRUE(synth.waitUntilLoaded()) << synth.failure();
        platform::setMidiSystem(&synth);
        {
            audio::MusicPlayer player(song.data(), song.size());
            ASSERT_EQ(player.state(), audio::MusicPlayer::Loaded);
            player.play();
            std::vector<float> out(2 * block);
            double sum = 0;
            const int blocks = rate / 4 / block; // a quarter of a second
            for (int i = 0; i < blocks; ++i) {
                std::fill(out.begin(), out.end(), 0.0f);
                mixer.mix(out.data(), block);
                for (float x : out)
                    sum += double(x) * x;
            }
            EXPECT_GT(std::sqrt(sum / (2.0 * blocks * block)), 0.01);
        }
        platform::setMidiSystem(nullptr);
    }
}

// Two thousand note events due at once: each block sends some of them and
// returns, and the whole buffer is played within a few blocks.
TEST(MusicBurst, EventsDueAtOnceAreSpreadOverBlocksAndAllPlayed)
{
    if (platform::findSoundFont().empty())
        GTEST_SKIP() << "no General MIDI soundfont";
    platform::AudioMixer mixer{22050};
    platform::FluidSynthMidiSystem synth{&mixer, platform::findSoundFont()};
    ASSERT_TRUE(synth.waitUntilLoaded()) << synth.failure();

    std::vector<platform::MidiEvent> events(2000);
    for (size_t i = 0; i < events.size(); ++i) {
        const uint32_t key = 36 + i / 2 % 48;
        events[i].event = (i % 2 ? 0x80u : 0x90u) | key << 8 | 100u << 16;
    }
    platform::MidiHeader header;
    header.events = events.data();
    header.bufferLength = header.bytesRecorded = static_cast<uint32_t>(events.size() * sizeof(platform::MidiEvent));
    int done = 0;
    uint32_t result = 0;
    auto stream = synth.openStream(
        [](uint32_t message, void* count) {
            if (message == platform::MidiBufferDone)
                ++*static_cast<int*>(count);
        },
        &done, result);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(stream->prepareHeader(header), platform::MidiNoError);
    ASSERT_EQ(stream->out(header), platform::MidiNoError);
    ASSERT_EQ(stream->restart(), platform::MidiNoError);

    std::vector<float> out(2 * 256);
    mixer.mix(out.data(), 256);
    EXPECT_EQ(done, 0) << "every event sent in the first block";
    for (int block = 0; block < 64 && done == 0; ++block)
        mixer.mix(out.data(), 256);
    EXPECT_EQ(done, 1);
    stream->stop();
    stream->close();
}

} // namespace
