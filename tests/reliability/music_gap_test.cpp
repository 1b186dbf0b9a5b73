// A song whose events lie further apart than an int counts samples must
// still play: the note before the gap sounds and the mixer keeps returning.
#include "audio/music_player.h"
#include "platform/audio_mixer.h"
#include "platform/fluidsynth/fluidsynth_midi.h"

#include <cmath>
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

} // namespace
