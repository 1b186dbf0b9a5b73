#include "audio/music_player.h"
#include "platform/audio_mixer.h"
#include "platform/fluidsynth/fluidsynth_midi.h"
#include "tests/audio/frequency_bands.h"
#include "tests/audio/song_time.h"
#include "tests/audio/tiny_soundfont.h"
#include "tools/audiogen/song.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// Passes everything to the real stream and notes, in mixed frames, when each
// buffer was reported played.
class TimedReports final : public platform::MidiSystem {
public:
    TimedReports(platform::MidiSystem& real, platform::AudioMixer& mixer) : real_(real), mixer_(mixer) {}

    std::unique_ptr<platform::MidiStream> openStream(platform::MidiCallback callback, void* instance,
                                                     uint32_t& result) override
    {
        callback_ = callback;
        instance_ = instance;
        return real_.openStream(&TimedReports::report, this, result);
    }

    std::vector<uint64_t> reportedAt;

private:
    static void report(uint32_t message, void* self)
    {
        auto* me = static_cast<TimedReports*>(self);
        me->reportedAt.push_back(me->mixer_.framesMixed());
        me->callback_(message, me->instance_);
    }

    platform::MidiSystem& real_;
    platform::AudioMixer& mixer_;
    platform::MidiCallback callback_ = nullptr;
    void* instance_ = nullptr;
};

// A format 0 file of one track at 96 ticks a beat: `events` with their
// deltas, then the track's end (which adds no time of its own).
std::vector<uint8_t> oneTrack(std::vector<uint8_t> events)
{
    events.insert(events.end(), {0xFF, 0x2F, 0x00});
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
    const uint32_t length = static_cast<uint32_t>(events.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(static_cast<uint8_t>(length >> shift));
    file.insert(file.end(), events.begin(), events.end());
    return file;
}

class FluidSynthRender : public ::testing::Test {
protected:
    static constexpr int rate = 44100;
    static constexpr int block = 1024;

    void SetUp() override
    {
        if (platform::findSoundFont().empty())
            GTEST_SKIP() << "no General MIDI soundfont under /usr/share/sounds/sf2/";
        ASSERT_TRUE(synth.waitUntilLoaded()) << synth.failure();
        platform::setMidiSystem(&timed);
        song = audiogen::writeMidiFile(audiogen::composeAnthem());
    }
    void TearDown() override { platform::setMidiSystem(nullptr); }

    // Root mean square of each second rendered, over `seconds` seconds.
    std::vector<double> render(int seconds, double* peak = nullptr)
    {
        std::vector<double> perSecond;
        std::vector<float> out(2 * block);
        double sum = 0;
        int frames = 0;
        while (static_cast<int>(perSecond.size()) < seconds) {
            mixer.mix(out.data(), block);
            for (float x : out) {
                sum += double(x) * x;
                if (peak)
                    *peak = std::max(*peak, std::abs(double(x)));
            }
            frames += block;
            if (frames >= rate) {
                perSecond.push_back(std::sqrt(sum / (2.0 * frames)));
                sum = 0;
                frames = 0;
            }
        }
        return perSecond;
    }

    platform::AudioMixer mixer{rate};
    platform::FluidSynthMidiSystem synth{&mixer, platform::findSoundFont()};
    TimedReports timed{synth, mixer};
    std::vector<uint8_t> song;
};

TEST_F(FluidSynthRender, TheSongSoundsFromStartToEndAndLoops)
{
    audio::MusicPlayer player(song.data(), song.size());
    ASSERT_EQ(player.state(), audio::MusicPlayer::Loaded);
    const double songSeconds = audiotest::songSeconds(player);

    // Paused until played.
    EXPECT_LT(render(1)[0], 1e-4);
    const uint64_t startFrame = mixer.framesMixed();
    player.play();
    double peak = 0;
    const auto loudness = render(static_cast<int>(songSeconds) + 6, &peak);

    // Every buffer was reported, and the last one exactly when the song's time was up.
    const size_t buffers = player.buffers().size();
    ASSERT_GE(timed.reportedAt.size(), buffers);
    const double lastReport = double(timed.reportedAt[buffers - 1] - startFrame) / rate;
    EXPECT_NEAR(lastReport, songSeconds, 0.05);

    // Not silent anywhere, the loop included, and never so loud that the
    // mixer's limiter would turn it down, even alone.
    for (size_t s = 0; s < loudness.size(); ++s)
        EXPECT_GT(loudness[s], 0.01) << "second " << s;
    double total = 0;
    for (double l : loudness)
        total += l * l;
    EXPECT_GT(std::sqrt(total / loudness.size()), 0.05);
    EXPECT_LT(peak, platform::AudioMixer::LimiterThreshold);
    // No note was cut short for want of a voice.
    EXPECT_LT(synth.peakVoices(), platform::FluidSynthMidiSystem::Polyphony);
}

// The synthesizer runs at half the device's rate; how the device cuts its
// blocks, odd sizes included, must not change a sample.
TEST_F(FluidSynthRender, BlockSizesDoNotChangeTheSound)
{
    ASSERT_EQ(synth.synthRate(), rate / 2);
    platform::AudioMixer otherMixer{rate};
    platform::FluidSynthMidiSystem other{&otherMixer, platform::findSoundFont()};
    ASSERT_TRUE(other.waitUntilLoaded());
    std::vector<float> even, odd;
    {
        audio::MusicPlayer player(song.data(), song.size());
        player.play();
        std::vector<float> out(2 * block);
        for (int i = 0; i < 2 * rate / block; ++i) {
            mixer.mix(out.data(), block);
            even.insert(even.end(), out.begin(), out.end());
        }
    }
    platform::setMidiSystem(&other);
    {
        audio::MusicPlayer player(song.data(), song.size());
        player.play();
        const int sizes[] = {1, 37, 512, 101, 2, 999};
        std::vector<float> out(2 * 1024);
        for (size_t k = 0; odd.size() < even.size(); ++k) {
            const int frames = sizes[k % 6];
            otherMixer.mix(out.data(), frames);
            odd.insert(odd.end(), out.begin(), out.begin() + 2 * frames);
        }
    }
    odd.resize(even.size());
    double loud = 0, largestDifference = 0;
    for (size_t i = 0; i < even.size(); ++i) {
        loud = std::max(loud, std::abs(double(even[i])));
        largestDifference = std::max(largestDifference, std::abs(double(even[i]) - odd[i]));
    }
    EXPECT_GT(loud, 0.05);
    EXPECT_LT(largestDifference, 1e-6);
}

TEST_F(FluidSynthRender, StopSilencesAndPlayStartsAgain)
{
    audio::MusicPlayer player(song.data(), song.size());
    player.play();
    EXPECT_GT(render(3)[2], 0.01);
    player.stop();
    EXPECT_EQ(player.state(), audio::MusicPlayer::Stopped);
    EXPECT_LT(render(3)[2], 1e-3); // the releases have died away
    player.play();
    EXPECT_EQ(player.state(), audio::MusicPlayer::Playing);
    EXPECT_GT(render(2)[1], 0.01);
}

TEST_F(FluidSynthRender, NothingIsRenderedWhileTheMusicIsPausedOrOff)
{
    audio::MusicPlayer player(song.data(), song.size());
    render(1); // loaded: the stream is open and paused
    EXPECT_EQ(synth.framesRendered(), 0u);
    player.play();
    render(2);
    EXPECT_GE(synth.framesRendered(), 2u * rate);
    player.stop();
    const uint64_t atStop = synth.framesRendered();
    render(2);
    EXPECT_EQ(synth.framesRendered(), atStop);
}

// The synthesizer works on the mixing thread alone: no pool of worker threads
// appears while it renders, and the soundfont's loader is gone once loaded.
TEST_F(FluidSynthRender, RendersWithoutThreadsOfItsOwn)
{
    auto threadCount = [] {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
            ++count;
        return count;
    };
    const size_t before = threadCount();
    audio::MusicPlayer player(song.data(), song.size());
    player.play();
    render(3);
    EXPECT_LE(threadCount(), before);
}

// The song as loud as it must be under the crowd and the effects with each
// soundfont the program looks for: the A-weighted level of one whole turn,
// read in Hann windows a quarter apart, which weigh every sample alike; and
// every note sounds, with a voice of its own.
TEST(FluidSynthLevel, TheSongIsAtItsLevelAndHasItsVoicesWithEachSoundfont)
{
    const auto song = audiogen::writeMidiFile(audiogen::composeAnthem());
    constexpr int rate = 44100, block = 1024;
    constexpr size_t window = 32768;
    int played = 0;
    for (const char* name : {"FluidR3_GM.sf2", "TimGM6mb.sf2"}) {
        const std::string font = std::string("/usr/share/sounds/sf2/") + name;
        if (!std::filesystem::is_regular_file(font))
            continue;
        ++played;
        platform::AudioMixer mixer{rate};
        platform::FluidSynthMidiSystem synth{&mixer, font};
        ASSERT_TRUE(synth.waitUntilLoaded()) << synth.failure();
        platform::setMidiSystem(&synth);
        std::vector<double> heard;
        {
            audio::MusicPlayer player(song.data(), song.size());
            const auto frames = static_cast<size_t>(audiotest::songSeconds(player) * rate);
            player.play();
            std::vector<float> out(2 * block);
            while (heard.size() < frames) {
                mixer.mix(out.data(), block);
                for (int i = 0; i < block; ++i)
                    heard.push_back((double(out[2 * i]) + out[2 * i + 1]) / 2);
            }
            heard.resize(frames);
        }
        platform::setMidiSystem(nullptr);
        double sum = 0;
        int windows = 0;
        for (size_t begin = 0; begin + window <= heard.size(); begin += window / 4, ++windows)
            sum += audiotest::aWeightedPower(audiotest::binPowers(heard, begin, window), rate);
        EXPECT_NEAR(audiotest::decibels(sum / windows), platform::SongLevel, 0.1) << name;
        // Nor was a note cut short for want of a voice.
        EXPECT_LT(synth.peakVoices(), platform::FluidSynthMidiSystem::Polyphony) << name;
    }
    if (!played)
        GTEST_SKIP() << "neither soundfont under /usr/share/sounds/sf2/";
}

// default-GM.sf2 is a link: the gain is the one of the soundfont it names.
TEST(FluidSynthLevel, ALinkedSoundfontHasTheGainOfTheFileItNames)
{
    const std::string tim = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    if (!std::filesystem::is_regular_file(tim))
        GTEST_SKIP() << "no " << tim;
    const auto folder = std::filesystem::temp_directory_path() / ("puckvale-sf2-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto link = folder / "default-GM.sf2";
    std::filesystem::create_symlink(tim, link);
    EXPECT_EQ(platform::songGain(link.string()), platform::songGain(tim));
    EXPECT_NE(platform::songGain(link.string()), platform::songGain((folder / "other.sf2").string()));
    std::filesystem::remove_all(folder);
}

TEST(FluidSynthMidi, AStreamOpenedWhileTheSoundfontLoadsStartsItsSongOnceLoaded)
{
    const std::string font = platform::findSoundFont();
    if (font.empty())
        GTEST_SKIP() << "no General MIDI soundfont under /usr/share/sounds/sf2/";
    constexpr int rate = 44100, block = 1024;
    platform::AudioMixer mixer{rate};
    platform::FluidSynthMidiSystem synth{&mixer, font};
    platform::setMidiSystem(&synth);
    const auto song = audiogen::writeMidiFile(audiogen::composeAnthem());
    {
        // Opened at once, as the game does at start-up.
        audio::MusicPlayer player(song.data(), song.size());
        ASSERT_EQ(player.state(), audio::MusicPlayer::Loaded);
        player.play();
        std::vector<float> out(2 * block);
        // While the soundfont is not there, the song does not advance.
        for (int i = 0; i < 200 && !synth.ready(); ++i) {
            mixer.mix(out.data(), block);
            if (!synth.ready()) {
                EXPECT_EQ(synth.framesRendered(), 0u);
            }
        }
        ASSERT_TRUE(synth.waitUntilLoaded()) << synth.failure();
        const uint64_t startedAt = mixer.framesMixed();
        double sum = 0;
        while (mixer.framesMixed() - startedAt < 3u * rate) {
            mixer.mix(out.data(), block);
            for (float x : out)
                sum += double(x) * x;
        }
        EXPECT_GT(std::sqrt(sum / (2.0 * 3 * rate)), 0.01) << "the song plays once the soundfont is there";
    }
    platform::setMidiSystem(nullptr);
}

TEST_F(FluidSynthRender, ChannelsWithoutAProgramPlayTheDefaultOne)
{
    // One track: middle C on channel 1 and a bass drum on channel 10, held a
    // second, with no program change anywhere.
    const std::vector<uint8_t> bare = {
        'M',  'T',  'h',  'd', 0,    0,    0,    6,   0, 0,    0,    1,    0,   96, // format 0, one track
        'M',  'T',  'r',  'k', 0,    0,    0,    21,                                //
        0x00, 0x90, 60,   100, 0x00, 0x99, 36,   100,                               // both on at once
        0x81, 0x40, 0x80, 60,  0,    0x00, 0x89, 36,  0, 0x00, 0xFF, 0x2F, 0x00     // off after 192 ticks
    };
    audio::MusicPlayer player(bare.data(), bare.size());
    ASSERT_EQ(player.state(), audio::MusicPlayer::Loaded);
    player.play();
    EXPECT_GT(render(1)[0], 0.01);
}

// Channel modes belong to the song that set them. One that leaves channel 1
// mono with two notes held must not make the next song's note-off replay the
// first of them, on a channel that has no program yet.
TEST_F(FluidSynthRender, ASongsChannelModesEndWithIt)
{
    // Held 2 s: a track's length ends at its last event, so one closes it.
    const auto held =
        oneTrack({0x00, 0xB0, 126, 0, 0x00, 0x90, 60, 100, 0x00, 0x90, 62, 100, 0x83, 0x00, 0xB1, 7, 100});
    const auto release = oneTrack({0x00, 0x80, 62, 0});
    for (const auto* file : {&held, &release}) {
        audio::MusicPlayer player(file->data(), file->size());
        ASSERT_EQ(player.state(), audio::MusicPlayer::Loaded);
        player.play();
        render(1);
    }
}

TEST_F(FluidSynthRender, OneStreamAtATime)
{
    audio::MusicPlayer first(song.data(), song.size());
    audio::MusicPlayer second(song.data(), song.size());
    EXPECT_EQ(first.state(), audio::MusicPlayer::Loaded);
    EXPECT_EQ(second.state(), audio::MusicPlayer::Failed);
}

// A soundfont with one program and no piano to fall back on. Changing a
// legato channel to a program it lacks must leave the channel its instrument:
// without one, the note-off that replays the held note crashes the synthesizer.
TEST(FluidSynthMidi, AProgramTheFontCannotServeKeepsTheChannelsInstrument)
{
    using T = audiotest::TinySoundFont;
    T font;
    font.samples = {{"tone"}};
    font.instruments = {{"tone", 0, 0, {{{{54, 1, 0}, T::sample(0)}}}}}; // looped for as long as it is held
    font.presets = {{"Lead", 5, 0, {{{T::instrument(0)}}}}};
    const std::string path =
        (std::filesystem::temp_directory_path() / ("one-program-" + std::to_string(getpid()) + ".sf2")).string();
    const auto bytes = font.bytes();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    constexpr int rate = 44100, block = 1024;
    platform::AudioMixer mixer{rate};
    platform::FluidSynthMidiSystem synth{&mixer, path, false};
    ASSERT_TRUE(synth.waitUntilLoaded()) << synth.failure();
    platform::setMidiSystem(&synth);
    {
        const auto file = oneTrack({0x00, 0xB0, 68,   127, // legato on
                                    0x00, 0xC0, 5,    0x00, 0x90, 60,   100,
                                    0x00, 0x90, 62,   100,  0x00, 0xC0, 7, // no such program, and no piano either
                                    0x00, 0x80, 62,   0,                   // 60 sounds again, legato
                                    0x81, 0x40, 0xB1, 7,    100}); // held two beats, to an event that closes them
        audio::MusicPlayer player(file.data(), file.size());
        ASSERT_EQ(player.state(), audio::MusicPlayer::Loaded);
        player.play();
        std::vector<float> out(2 * block);
        double sum = 0;
        for (int i = 0; i < 20; ++i) {
            mixer.mix(out.data(), block);
            for (float x : out)
                sum += double(x) * x;
        }
        EXPECT_GT(sum, 0.0) << "the held note plays on the channel's instrument";
    }
    platform::setMidiSystem(nullptr);
    std::filesystem::remove(path);
}

TEST(FluidSynthMidi, WithoutADeviceOrSoundfontNoStreamOpens)
{
    platform::AudioMixer mixer{44100};
    for (const auto& [device, font] :
         {std::pair<platform::AudioMixer*, std::string>{nullptr, platform::findSoundFont()},
          {&mixer, ""},
          {&mixer, "/nonexistent/font.sf2"}}) {
        platform::FluidSynthMidiSystem synth(device, font);
        EXPECT_FALSE(synth.waitUntilLoaded());
        EXPECT_FALSE(synth.failure().empty());
        uint32_t result = 0;
        EXPECT_EQ(synth.openStream(nullptr, nullptr, result), nullptr);
        EXPECT_NE(result, platform::MidiNoError);
    }
    EXPECT_EQ(platform::findSoundFont("/nonexistent"), "");
}

} // namespace
