/*
 * Checks which notes a song's events reach (notesPlayed) and SoundFontSubset, which cuts an SF2
 * file down to the presets, instruments and samples those notes can sound. It also checks that a
 * FluidSynth render from the cut matches a render from the whole font. Small fonts are built with
 * TinySoundFont and written to a temporary file for each process. The cut is read back through
 * read() and walked chunk by chunk, as a synthesizer would read it. The render test runs only for
 * the system fonts that are installed.
 */
#include "audio/music_player.h"
#include "platform/audio_mixer.h"
#include "platform/fluidsynth/fluidsynth_midi.h"
#include "platform/fluidsynth/soundfont_subset.h"
#include "tests/audio/song_time.h"
#include "tests/audio/tiny_soundfont.h"
#include "tools/audiogen/song.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using audiotest::TinySoundFont;
using platform::SoundFontNote;

// Packs status | data1 << 8 | data2 << 16 with zero timing fields, matching the player's word
// layout.
platform::MidiEvent shortMessage(uint8_t status, uint8_t data1, uint8_t data2 = 0)
{
    return {0, 0, uint32_t(status) | uint32_t(data1) << 8 | uint32_t(data2) << 16};
}

TEST(SoundFontNotes, EachChannelsNotesOnEveryProgramItTakes)
{
    const std::vector<platform::MidiEvent> events = {
        shortMessage(0xC0, 5),       // channel 1: program 5
        shortMessage(0x90, 60, 100), //
        shortMessage(0x90, 60, 100), // again: listed once
        shortMessage(0x90, 61, 0),   // a note-off in disguise
        shortMessage(0xC0, 7),       // later program 7: the repeat plays the first notes on it
        shortMessage(0x99, 36, 90),  // drum channel, no program yet
        shortMessage(0x91, 50, 40),  // channel 2 before any program
        shortMessage(0xB1, 7, 100),  // volume: no bank
        {0, 0, platform::MidiTempo << 24 | 500000},
    };
    // Each note is (bank, program, key, velocity), listed sorted and without duplicates. Channel 2
    // has no program change, so it counts as program 0. The drum channel 0x99 counts as bank 128.
    const std::vector<SoundFontNote> expected = {{0, 0, 50, 40}, {0, 5, 60, 100}, {0, 7, 60, 100}, {128, 0, 36, 90}};
    EXPECT_EQ(platform::notesPlayed(events), expected);

    // Bank selects are left to the whole font.
    for (uint8_t controller : {0, 32}) {
        auto withBank = events;
        withBank.push_back(shortMessage(0xB3, controller, 1));
        // A bank select on controller 0 or 32 gives an empty list. An empty list means the font
        // must be used whole.
        EXPECT_TRUE(platform::notesPlayed(withBank).empty()) << int(controller);
    }
}

// The subset read back through read(), as the synthesizer reads it.
struct ParsedSubset {
    std::vector<std::string> presets, instruments, samples;
    // Sample points are 16-bit values read from the smpl chunk.
    std::vector<std::vector<uint16_t>> samplePoints; // each kept sample's points, its start to its end
};

std::string name(const uint8_t* record)
{
    // An SF2 name takes at most 20 bytes and ends at the first NUL.
    return std::string(reinterpret_cast<const char*>(record), strnlen(reinterpret_cast<const char*>(record), 20));
}

uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

ParsedSubset parse(const platform::SoundFontSubset& subset)
{
    std::vector<uint8_t> file(subset.size());
    EXPECT_TRUE(subset.read(0, file.data(), file.size()));
    // The RIFF size field plus its 8-byte header must equal the number of bytes read.
    EXPECT_EQ(le32(&file[4]) + 8, file.size());
    ParsedSubset parsed;
    const uint8_t* smpl = nullptr;
    // The chunks at the top and inside the lists, as a flat walk.
    for (size_t at = 12; at + 8 <= file.size();) {
        const std::string id(reinterpret_cast<const char*>(&file[at]), 4);
        const uint32_t size = le32(&file[at + 4]);
        if (id == "LIST") {
            at += 12;
            continue;
        }
        const uint8_t* data = &file[at + 8];
        if (id == "smpl")
            smpl = data;
        // phdr, inst and shdr records are 38, 22 and 46 bytes long. The r + 1 bound leaves out the
        // terminal record at the end of each list.
        for (uint32_t r = 0; id == "phdr" && r + 1 < size / 38; ++r)
            parsed.presets.push_back(name(data + 38 * r));
        for (uint32_t r = 0; id == "inst" && r + 1 < size / 22; ++r)
            parsed.instruments.push_back(name(data + 22 * r));
        for (uint32_t r = 0; id == "shdr" && r + 1 < size / 46; ++r) {
            const uint8_t* record = data + 46 * r;
            parsed.samples.push_back(name(record));
            std::vector<uint16_t> points;
            // The shdr start and end fields sit at record offsets 20 and 24. Reading them uses
            // smpl, which the walk has already passed in the sample data list.
            for (uint32_t p = le32(record + 20); p < le32(record + 24); ++p)
                points.push_back(static_cast<uint16_t>(smpl[2 * p] | smpl[2 * p + 1] << 8));
            parsed.samplePoints.push_back(points);
        }
        // Chunks of odd length carry a pad byte, so "b" of 7 bytes advances 8 + 7 + 1.
        at += 8 + size + (size & 1);
    }
    return parsed;
}

class SoundFontSubsetFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        using T = TinySoundFont;
        font.samples = {{"low"}, {"high"}, {"soft"}, {"kick"}, {"kit0 snare"}, {"piano"}, {"unused"}};
        font.instruments = {
            // A global zone, then two key ranges.
            {"split", 0, 0, {{{T::pan(10)}}, {{T::keys(0, 59), T::sample(0)}}, {{T::keys(60, 127), T::sample(1)}}}},
            // Velocity layers.
            {"layers", 0, 0, {{{T::velocities(0, 63), T::sample(2)}}, {{T::velocities(64, 127), T::sample(1)}}}},
            {"kick", 0, 0, {{{T::sample(3)}}}},
            {"snare", 0, 0, {{{T::sample(4)}}}},
            {"piano", 0, 0, {{{T::sample(5)}}}},
            {"unused", 0, 0, {{{T::sample(6)}}}},
        };
        // Presets are given as name, program, bank and zones. Bank 128 holds the kits.
        font.presets = {
            {"Piano", 0, 0, {{{T::instrument(4)}}}},
            {"Lead", 5, 0, {{{T::keys(0, 71), T::instrument(0)}}, {{T::keys(72, 127), T::instrument(5)}}}},
            {"Pad", 6, 0, {{{T::instrument(1)}}}},
            {"Detuned lead", 5, 8, {{{T::instrument(5)}}}},
            {"Standard kit", 0, 128, {{{T::instrument(3)}}}},
            {"Rock kit", 16, 128, {{{T::instrument(2)}}}},
        };
    }
    std::string write(const TinySoundFont& f)
    {
        const auto bytes = f.bytes();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    void TearDown() override { std::filesystem::remove(path); }

    TinySoundFont font;
    // Including the process id keeps test processes that run at the same time off each other's
    // file.
    std::string path =
        (std::filesystem::temp_directory_path() / ("tiny-" + std::to_string(getpid()) + ".sf2")).string();
};

TEST_F(SoundFontSubsetFile, KeepsWhatTheNotesReachWithTheSynthesizersFallbacks)
{
    struct Case {
        const char* what;
        std::vector<SoundFontNote> notes;
        std::vector<std::string> presets, instruments, samples;
    };
    const std::vector<Case> cases = {
        {"one key range of a split", {{0, 5, 40, 100}}, {"Lead"}, {"split"}, {"low"}},
        {"both key ranges", {{0, 5, 40, 100}, {0, 5, 65, 100}}, {"Lead"}, {"split"}, {"low", "high"}},
        {"a preset zone out of reach", {{0, 5, 71, 100}}, {"Lead"}, {"split"}, {"high"}},
        {"a soft note on velocity layers", {{0, 6, 60, 30}}, {"Pad"}, {"layers"}, {"soft"}},
        {"a program the font lacks falls back to bank 0", {{0, 9, 60, 100}}, {"Piano"}, {"piano"}, {"piano"}},
        {"a kit the font lacks falls back to kit 0", {{128, 25, 38, 100}}, {"Standard kit"}, {"snare"}, {"kit0 snare"}},
        {"an existing kit", {{128, 16, 36, 100}}, {"Rock kit"}, {"kick"}, {"kick"}},
    };
    for (const Case& c : cases) {
        const platform::SoundFontSubset subset(write(font), c.notes);
        ASSERT_TRUE(subset.ok()) << c.what;
        const ParsedSubset parsed = parse(subset);
        EXPECT_EQ(parsed.presets, c.presets) << c.what;
        EXPECT_EQ(parsed.instruments, c.instruments) << c.what;
        EXPECT_EQ(parsed.samples, c.samples) << c.what;
        // Every kept sample brought its own points, and only those.
        for (size_t s = 0; s < parsed.samples.size(); ++s) {
            size_t original = 0;
            // Finds the original index of the kept sample by name.
            while (font.samples[original].name != parsed.samples[s])
                ++original;
            ASSERT_EQ(parsed.samplePoints[s].size(), font.samples[original].points) << c.what;
            for (size_t p = 0; p < parsed.samplePoints[s].size(); ++p)
                ASSERT_EQ(parsed.samplePoints[s][p], 1000 * (original + 1) + p) << c.what << " " << parsed.samples[s];
        }
        // Every case drops at least one sample, so the cut always has fewer sample bytes than the
        // whole font.
        EXPECT_LT(subset.sampleBytes(), subset.wholeSampleBytes()) << c.what;
    }
}

TEST_F(SoundFontSubsetFile, RefusesWhatItCannotCopyFaithfully)
{
    const std::vector<SoundFontNote> notes = {{0, 5, 40, 100}};
    // The unspoilt font is accepted first, so each refusal below comes from its one change.
    ASSERT_TRUE(platform::SoundFontSubset(write(font), notes).ok());

    struct Case {
        const char* what;
        void (*spoil)(TinySoundFont&);
    };
    const std::vector<Case> cases = {
        {"24-bit samples", [](TinySoundFont& f) { f.with24BitSamples = true; }},
        {"a ROM sample", [](TinySoundFont& f) { f.samples[0].type = 0x8001; }},
        {"a compressed sample", [](TinySoundFont& f) { f.samples[0].type = 0x11; }},
        {"a loop before the sample", [](TinySoundFont& f) { f.samples[0].loopStartShift = -5; }},
        {"an instrument past the list",
         [](TinySoundFont& f) { f.presets[1].zones[0].generators[1] = TinySoundFont::instrument(40); }},
        {"a sample past the list",
         [](TinySoundFont& f) { f.instruments[0].zones[1].generators[1] = TinySoundFont::sample(40); }},
    };
    for (const Case& c : cases) {
        TinySoundFont spoilt = font;
        c.spoil(spoilt);
        EXPECT_FALSE(platform::SoundFontSubset(write(spoilt), notes).ok()) << c.what;
    }

    // A file cut short anywhere is refused, never read past its end.
    const auto whole = font.bytes();
    // Lengths cover an empty file, part of the RIFF header, the middle and one byte short.
    for (size_t length : {size_t(0), size_t(11), size_t(40), whole.size() / 2, whole.size() - 1}) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(whole.data()), length);
        EXPECT_FALSE(platform::SoundFontSubset(path, notes).ok()) << length;
    }
    EXPECT_FALSE(platform::SoundFontSubset(path + ".missing", notes).ok());
    // An empty note list makes no subset.
    EXPECT_FALSE(platform::SoundFontSubset(write(font), {}).ok());
}

// The song rendered from its cut of each installed font sounds exactly as
// from the whole font read at once, through the loop.
TEST(SoundFontSubsetRender, TheSongSoundsTheSameFromItsCutOfEachInstalledFont)
{
    const std::vector<uint8_t> song = audiogen::writeMidiFile(audiogen::composeAnthem());
    uint32_t division = 0;
    // readSongEvents fills division; only the events are needed here.
    const auto notes = platform::notesPlayed(audio::readSongEvents(song.data(), song.size(), division));
    ASSERT_FALSE(notes.empty());
    int fonts = 0;
    for (const char* font : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
        if (!std::filesystem::exists(font))
            continue;
        ++fonts;
        constexpr int rate = 44100, block = 1000;
        platform::AudioMixer wholeMixer{rate}, cutMixer{rate};
        // One after the other, as the program makes its one synthesizer: two
        // set up at once in one process did not always render alike.
        platform::FluidSynthMidiSystem whole{
            &wholeMixer, font, false, {}, platform::FluidSynthMidiSystem::SampleLoading::Everything};
        ASSERT_TRUE(whole.waitUntilLoaded()) << font;
        platform::FluidSynthMidiSystem cut{&cutMixer, font, false, notes};
        ASSERT_TRUE(cut.waitUntilLoaded()) << font;
        EXPECT_EQ(whole.subsetSampleBytes(), 0u);
        EXPECT_GT(cut.subsetSampleBytes(), 0u) << font;

        // The MIDI system is switched before each constructor, so each player drives its own
        // synthesizer.
        platform::setMidiSystem(&whole);
        audio::MusicPlayer wholePlayer(song.data(), song.size());
        platform::setMidiSystem(&cut);
        audio::MusicPlayer cutPlayer(song.data(), song.size());
        platform::setMidiSystem(nullptr);
        wholePlayer.play();
        cutPlayer.play();
        // Song length plus 20 seconds of tail, in blocks of 1000 frames; a 60-second song gives 80
        // * 44100 / 1000 = 3528 blocks.
        const int blocks = static_cast<int>((audiotest::songSeconds(wholePlayer) + 20) * rate / block);
        // Each mix fills 2 * block floats for block frames.
        std::vector<float> a(2 * block), b(2 * block);
        double power = 0, differences = 0;
        for (int i = 0; i < blocks; ++i) {
            wholeMixer.mix(a.data(), block);
            cutMixer.mix(b.data(), block);
            for (int s = 0; s < 2 * block; ++s) {
                power += double(a[s]) * a[s];
                differences += std::abs(double(a[s]) - b[s]);
            }
        }
        EXPECT_GT(power, 0.0) << font;
        // The two renders must match exactly, and the non-zero power shows the whole font actually
        // sounded.
        EXPECT_EQ(differences, 0.0) << font;
        wholePlayer.stop();
        cutPlayer.stop();
    }
    // Skipped, rather than passed, when neither font file exists.
    if (!fonts)
        GTEST_SKIP() << "no soundfont installed";
}

} // namespace
