/*
 * Checks the generated sound effects and the generated anthem. Each effect wave is parsed into
 * unsigned 8-bit samples, scaled to -1..1 and measured with the band helpers for length, clipping,
 * loudness and spectrum, and its raw RIFF bytes are walked for chunk layout. The anthem is written
 * as a MIDI file and loaded into MusicPlayer, whose events are folded into absolute-tick notes and
 * expression levels for checks on tempo, instruments, harmony, timing and variety. SongAsset
 * installs a headless MIDI system around each song test.
 */
#include "audio/music_player.h"
#include "audio/sound_effect.h"
#include "platform/headless/headless_midi.h"
#include "tests/audio/frequency_bands.h"
#include "tools/audiogen/dsp.h"
#include "tools/audiogen/effects.h"
#include "tools/audiogen/song.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Little-endian, the byte order of RIFF sizes.
uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The samples are unsigned with 128 at rest, so 0 maps to -1.0, 128 to 0 and 255 to 127/128.
std::vector<double> signalOf(const audio::WaveChunks& chunks)
{
    std::vector<double> signal;
    for (uint32_t i = 0; i < chunks.sampleBytes; ++i)
        signal.push_back((chunks.samples[i] - 128) / 128.0);
    return signal;
}

// What the generator wrote, as signals at their rates.
struct EffectSignal {
    std::vector<double> signal;
    double rate = 0;
};

EffectSignal effectSignal(int id)
{
    // Results are cached per id for the whole run and returned as copies. A wave that fails to
    // parse is cached as an empty signal with rate 0.
    static std::map<int, EffectSignal> made;
    auto known = made.find(id);
    if (known != made.end())
        return known->second;
    const auto wave = audiogen::effectWave(id);
    audio::WaveChunks chunks;
    EffectSignal effect;
    if (audio::findWaveChunks(wave.data(), wave.size(), chunks)) {
        effect.signal = signalOf(chunks);
        effect.rate = chunks.format.samplesPerSec;
    }
    return made[id] = effect;
}

// How loud a stretch is heard, in dB: its A-weighted mean square.
double heardLevel(const EffectSignal& effect, size_t begin, size_t count)
{
    // Powers of count samples from begin, A-weighted at the effect's rate and turned into
    // decibels. The tests only compare these levels with each other.
    return audiotest::decibels(
        audiotest::aWeightedPower(audiotest::binPowers(effect.signal, begin, count), effect.rate));
}

// How loud a one-shot is heard: a sound-level meter's maximum with "fast" time.
double loudestHeardLevel(const EffectSignal& effect)
{
    return audiotest::decibels(audiotest::fastMaximumPower(effect.signal, effect.rate));
}

// Format tag 1 (PCM), mono and 8-bit, at 6000 Hz for 363 and 370 and 8000 Hz otherwise. 362 lasts
// 2-5 s and the others 0.15-2 s, which is 1200 to 16000 samples at 8000 Hz.
TEST(SoundEffectAssets, AreMono8BitWavesAtTheirRatesWithoutClipping)
{
    for (int id : audiogen::effectIds) {
        SCOPED_TRACE(id);
        const auto wave = audiogen::effectWave(id);
        audio::WaveChunks chunks;
        ASSERT_TRUE(audio::findWaveChunks(wave.data(), wave.size(), chunks));
        EXPECT_EQ(chunks.format.formatTag, 1);
        EXPECT_EQ(chunks.format.channels, 1);
        EXPECT_EQ(chunks.format.bitsPerSample, 8);
        EXPECT_EQ(chunks.format.samplesPerSec, id == 363 || id == 370 ? 6000u : 8000u);
        const double seconds = chunks.sampleBytes / static_cast<double>(chunks.format.samplesPerSec);
        if (id == 362) {
            EXPECT_GE(seconds, 2.0);
            EXPECT_LE(seconds, 5.0);
        } else {
            EXPECT_GE(seconds, 0.15);
            EXPECT_LE(seconds, 2.0);
        }
        const uint8_t* end = chunks.samples + chunks.sampleBytes;
        // Any sample at 0 or 255 counts as clipped.
        EXPECT_EQ(std::count(chunks.samples, end, 0) + std::count(chunks.samples, end, 255), 0) << "clipped";
        const auto signal = signalOf(chunks);
        if (id != 362) {
            // One-shots start and end at rest: no click, and no silent tail
            // that would keep a copy busy.
            EXPECT_LT(std::abs(signal.front()), 0.02);
            EXPECT_LT(std::abs(signal.back()), 0.02);
            size_t quietTail = 0;
            // Counts back from the end while the sample is within 1.5 of 128 (127, 128 or 129).
            // The limit is 200 samples, 25 ms, at 8000 Hz.
            while (quietTail < signal.size() && std::abs(signal[signal.size() - 1 - quietTail]) < 1.5 / 128)
                ++quietTail;
            EXPECT_LT(quietTail, chunks.format.samplesPerSec / 40) << "silent tail";
        }
    }
}

// Every one-shot is heard as loud as the others; the crowd 6 to 8 dB under them.
TEST(SoundEffectAssets, LoudnessTable)
{
    // Each one-shot must be within 3 dB of the mean of the decibel values; crowd 362 is left out.
    std::map<int, double> heard;
    double sum = 0;
    for (int id : audiogen::effectIds) {
        if (id == 362)
            continue;
        heard[id] = loudestHeardLevel(effectSignal(id));
        sum += heard[id];
    }
    const double mean = sum / static_cast<double>(heard.size());
    for (auto [id, level] : heard)
        EXPECT_NEAR(level, mean, 3.0) << id;
    // The crowd as it is heard looping: each of its samples alike.
    const EffectSignal crowd = effectSignal(362);
    // The crowd is measured with loopPower rather than a peak, and must sit 6 to 8 dB under the
    // one-shots' mean.
    const double crowdLevel = audiotest::decibels(audiotest::loopPower(crowd.signal, crowd.rate));
    EXPECT_GE(mean - crowdLevel, 6.0);
    EXPECT_LE(mean - crowdLevel, 8.0);
}

TEST(SoundEffectAssets, TheCrowdSwellsSlowlyOverALowRumble)
{
    const EffectSignal crowd = effectSignal(362);
    // Quarter-second windows, 2000 samples at 8000 Hz; a partial last window is skipped. Their
    // heard levels must span at least 4 dB.
    const auto quarter = static_cast<size_t>(crowd.rate / 4);
    double quietest = 0, loudest = -200;
    for (size_t begin = 0; begin + quarter <= crowd.signal.size(); begin += quarter) {
        const double level = heardLevel(crowd, begin, quarter);
        quietest = std::min(quietest, level);
        loudest = std::max(loudest, level);
    }
    EXPECT_GE(loudest - quietest, 4.0);
    const auto bins = audiotest::binPowers(crowd.signal);
    const double all = audiotest::bandPower(bins, crowd.rate, 0, crowd.rate / 2);
    // Over 15% of the power up to half the rate must lie in 30-140 Hz.
    EXPECT_GT(audiotest::bandPower(bins, crowd.rate, 30, 140) / all, 0.15);
}

TEST(SoundEffectAssets, EachEffectSoundsLikeItsEvent)
{
    // The boards: mostly a slap above 200 Hz, not a thud below 150 Hz.
    const EffectSignal bump = effectSignal(364);
    auto bins = audiotest::binPowers(bump.signal, 0, bump.signal.size());
    double all = audiotest::bandPower(bins, bump.rate, 0, bump.rate / 2);
    // Under half of the power below 150 Hz and over a quarter in 200-800 Hz.
    EXPECT_LT(audiotest::bandPower(bins, bump.rate, 0, 150) / all, 0.5);
    EXPECT_GT(audiotest::bandPower(bins, bump.rate, 200, 800) / all, 0.25);

    // The shot cracks the moment it is triggered.
    const EffectSignal shot = effectSignal(366);
    const auto loudestSample = std::max_element(shot.signal.begin(), shot.signal.end(),
                                                [](double a, double b) { return std::abs(a) < std::abs(b); });
    // The index of the largest magnitude divided by the rate gives its time; 5 ms is 40 samples at
    // 8000 Hz.
    EXPECT_LT(static_cast<double>(loudestSample - shot.signal.begin()) / shot.rate, 0.005);

    // The chime rings on D major's triad: its three strongest peaks are D, F sharp or A.
    const EffectSignal chime = effectSignal(365);
    bins = audiotest::binPowers(chime.signal);
    std::vector<std::pair<double, double>> peaks; // power, frequency
    // A peak is a bin above its left neighbour and not below its right, with bins 0 and 1 skipped.
    // Bin k is k * rate / 2 / bins.size() Hz: at 8000 Hz and 4096 bins, bin 300 is about 293 Hz.
    for (size_t k = 2; k + 1 < bins.size(); ++k)
        if (bins[k] > bins[k - 1] && bins[k] >= bins[k + 1])
            peaks.push_back({bins[k], static_cast<double>(k) * chime.rate / 2 / static_cast<double>(bins.size())});
    std::sort(peaks.rbegin(), peaks.rend());
    ASSERT_GE(peaks.size(), 3u);
    for (size_t p = 0; p < 3; ++p) {
        // MIDI note number with 440 Hz as 69: D5 at about 587 Hz is 74, pitch class 2. The note
        // must be within 0.3 of an equal-tempered note.
        const double semitones = 12 * std::log2(peaks[p].second / 440.0) + 69;
        const int pitchClass = static_cast<int>(std::lround(semitones)) % 12;
        EXPECT_LT(std::abs(semitones - std::round(semitones)), 0.3) << peaks[p].second;
        EXPECT_TRUE(pitchClass == 2 || pitchClass == 6 || pitchClass == 9) << peaks[p].second << " Hz";
    }

    // The goal: the cheering carries on after the horn, nearly as loud.
    const EffectSignal goal = effectSignal(363);
    // Seconds become sample indexes at 6000 Hz, so at(1.1) is 6600. The 0.8 s from 1.1 s may be at
    // most 4.5 dB quieter than the 0.8 s from 0.2 s.
    const auto at = [&](double seconds) { return static_cast<size_t>(seconds * goal.rate); };
    EXPECT_GT(heardLevel(goal, at(1.1), at(0.8)), heardLevel(goal, at(0.2), at(0.8)) - 4.5);
}

TEST(SoundEffectAssets, GoalAndCrowdHaveAnOddDataChunkFollowedByAnUnpaddedChunk)
{
    for (int id : audiogen::effectIds) {
        const auto wave = audiogen::effectWave(id);
        // The RIFF size equals the file length minus its 8-byte header.
        EXPECT_EQ(le32(wave.data() + 4), wave.size() - 8) << id;
        // Starts past "RIFF", its size and the form type, then skips each chunk's 8-byte header
        // plus its stated size until "data".
        size_t data = 12;
        while (std::memcmp(wave.data() + data, "data", 4) != 0)
            data += 8 + le32(wave.data() + data + 4);
        const uint32_t size = le32(wave.data() + data + 4);
        const size_t after = data + 8 + size;
        // For 362 and 363 the data size is odd and "LIST" starts at data + 8 + size, with no pad
        // byte between, and 4 bytes must remain there.
        if (id == 362 || id == 363) {
            EXPECT_EQ(size % 2, 1u) << id;
            ASSERT_LT(after + 4, wave.size()) << id;
            EXPECT_EQ(std::memcmp(wave.data() + after, "LIST", 4), 0) << id;
        } else {
            // Other effects end at the data chunk, plus one pad byte when its size is odd.
            EXPECT_EQ(after + size % 2, wave.size()) << id;
        }
    }
}

TEST(SoundEffectAssets, TheCrowdLoopsWithoutAClick)
{
    const auto wave = audiogen::effectWave(362);
    audio::WaveChunks chunks;
    ASSERT_TRUE(audio::findWaveChunks(wave.data(), wave.size(), chunks));
    const auto signal = signalOf(chunks);
    std::vector<double> steps;
    for (size_t i = 1; i < signal.size(); ++i)
        steps.push_back(std::abs(signal[i] - signal[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The 95th-percentile step between neighbouring samples; the jump from the last sample back to
    // the first may be no larger.
    const double typical = steps[steps.size() * 95 / 100];
    EXPECT_LE(std::abs(signal.front() - signal.back()), typical);
    // And it never falls silent within the loop.
    const size_t tenth = chunks.format.samplesPerSec / 10;
    for (size_t start = 0; start + tenth <= signal.size(); start += tenth) {
        double sum = 0;
        for (size_t i = start; i < start + tenth; ++i)
            sum += signal[i] * signal[i];
        EXPECT_GT(std::sqrt(sum / tenth), 0.01) << "at sample " << start;
    }
}

TEST(SoundEffectAssets, AreTheSameOnEveryRun)
{
    // Two generations must give identical bytes.
    for (int id : audiogen::effectIds)
        EXPECT_EQ(audiogen::effectWave(id), audiogen::effectWave(id)) << id;
    EXPECT_EQ(audiogen::writeMidiFile(audiogen::composeAnthem()), audiogen::writeMidiFile(audiogen::composeAnthem()));
}

class SongAsset : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The headless system is a fixture member, so TearDown clears it before the fixture is
        // destroyed.
        platform::setMidiSystem(&midi);
        song = audiogen::writeMidiFile(audiogen::composeAnthem());
    }
    void TearDown() override { platform::setMidiSystem(nullptr); }

    platform::HeadlessMidiSystem midi;
    std::vector<uint8_t> song;
};

TEST_F(SongAsset, IsAFormat1FileOf14TracksAt384TicksAQuarter)
{
    // The header: "MThd", a 4-byte length, then 16-bit format, track count and division, all
    // big-endian. Bytes 9 and 11 are the low bytes, and 12-13 form the division.
    ASSERT_GE(song.size(), 14u);
    EXPECT_EQ(std::memcmp(song.data(), "MThd", 4), 0);
    EXPECT_EQ(song[9], 1);   // format 1
    EXPECT_EQ(song[11], 14); // tracks
    EXPECT_EQ(song[12] << 8 | song[13], 384);
}

TEST_F(SongAsset, HasOneTempoAndLastsAboutThreeAndAHalfMinutesOfWholeBars)
{
    audio::MusicPlayer player(song.data(), song.size());
    ASSERT_EQ(player.state(), audio::MusicPlayer::Loaded);
    uint64_t ticks = 0;
    int tempos = 0;
    for (const auto& e : player.events()) {
        ticks += e.delta;
        // The top byte holds the event type and the low 24 bits its data. 416652 microseconds per
        // quarter is 144 beats a minute.
        if (e.event >> 24 == platform::MidiTempo) {
            ++tempos;
            EXPECT_EQ(e.event & 0xFFFFFF, 416652u);
            EXPECT_EQ(ticks, 0u);
        }
    }
    EXPECT_EQ(tempos, 1);
    // The last event closes the last bar, so the loop comes back on the beat.
    EXPECT_EQ(ticks % (4 * 384), 0u);
    // 120 bars are 184320 ticks; 184320 / 384 quarters at 0.416652 s each is about 200 s.
    const double seconds = ticks * 416652.0 / 384 / 1e6;
    EXPECT_GT(seconds, 195);
    EXPECT_LT(seconds, 235);
    EXPECT_GT(player.buffers().size(), 1u);
}

TEST_F(SongAsset, IsABandWithDrumsOnChannel10AndNoNoteHangsOverTheLoop)
{
    audio::MusicPlayer player(song.data(), song.size());
    std::set<int> programs, channelsWithNotes;
    // Net note-ons per channel and key; a note-off or zero-velocity note-on subtracts one, so
    // every count must end at zero.
    std::map<int, int> sounding; // channel * 128 + key -> notes on
    std::map<int, int> notesPerChannel;
    for (const auto& e : player.events()) {
        if (e.event >> 24 != platform::MidiShortMessage)
            continue;
        // The low byte is the status, then the first and second data bytes. For a program change
        // the first byte is the program.
        const int status = e.event & 0xFF, key = e.event >> 8 & 0x7F, velocity = e.event >> 16 & 0x7F;
        const int channel = status & 0x0F;
        if ((status & 0xF0) == 0xC0)
            programs.insert(key);
        if ((status & 0xF0) == 0x90 && velocity > 0) {
            ++sounding[channel * 128 + key];
            ++notesPerChannel[channel];
        } else if ((status & 0xF0) == 0x80 || (status & 0xF0) == 0x90) {
            --sounding[channel * 128 + key];
        }
    }
    for (auto [note, count] : sounding)
        EXPECT_EQ(count, 0) << "channel " << note / 128 + 1 << " key " << note % 128;
    // Index 9 is MIDI channel 10.
    EXPECT_GT(notesPerChannel[9], 1000); // the drum kit
    EXPECT_GE(notesPerChannel.size(), 10u);
    // Zero-based General MIDI programs: 16-18 are organs, 33-34 fingered and picked bass.
    EXPECT_TRUE(programs.count(16) || programs.count(17) || programs.count(18)) << "an organ leads";
    EXPECT_TRUE(programs.count(33) || programs.count(34)) << "a bass";
}

// The song's notes as the player holds them: absolute ticks, per channel.
struct PlayedNote {
    uint64_t start, end;
    int channel, key, velocity;
};

struct PlayedSong {
    std::vector<PlayedNote> notes;
    std::vector<std::pair<uint64_t, int>> expression[16]; // tick, value
};

// Pairs each note-on with the next off of its channel and key. A repeated note-on overwrites the
// open one, and notes never closed are dropped. Controller 11 is kept as expression.
PlayedSong playedSong(const audio::MusicPlayer& player)
{
    PlayedSong song;
    std::map<int, std::pair<uint64_t, int>> sounding; // channel * 128 + key -> start, velocity
    uint64_t now = 0;
    for (const auto& e : player.events()) {
        now += e.delta;
        if (e.event >> 24 != platform::MidiShortMessage)
            continue;
        const int status = e.event & 0xF0, channel = e.event & 0x0F, data1 = e.event >> 8 & 0x7F,
                  data2 = e.event >> 16 & 0x7F;
        if (status == 0xB0 && data1 == 11)
            song.expression[channel].push_back({now, data2});
        if (status == 0x90 && data2 > 0) {
            sounding[channel * 128 + data1] = {now, data2};
        } else if (status == 0x80 || status == 0x90) {
            auto on = sounding.find(channel * 128 + data1);
            if (on != sounding.end()) {
                song.notes.push_back({on->second.first, now, channel, data1, on->second.second});
                sounding.erase(on);
            }
        }
    }
    return song;
}

// The tune (organ, its layer), its trumpet harmony and the glockenspiel
// against the chords (organ chords, bass, guitar, brass, strings).
TEST_F(SongAsset, NoChordToneRubsASemitoneAgainstTheTuneForLongerThanAnEighth)
{
    audio::MusicPlayer player(song.data(), song.size());
    const PlayedSong played = playedSong(player);
    // Zero-based channels: the tune is 0, 5, 7 and 11, and the chords are 1, 2, 3, 4 and 6.
    const std::set<int> tune{0, 5, 7, 11}, chords{1, 2, 3, 4, 6};
    int clashes = 0, held = 0;
    for (const auto& t : played.notes) {
        if (!tune.count(t.channel))
            continue;
        for (const auto& c : played.notes) {
            // A non-negative interval modulo 12: keys 61 and 60 give 1, keys 60 and 61 give 11, a
            // semitone in any octave.
            const int apart = ((t.key - c.key) % 12 + 12) % 12;
            if (!chords.count(c.channel) || (apart != 1 && apart != 11))
                continue;
            const uint64_t from = std::max(t.start, c.start), to = std::min(t.end, c.end);
            if (to <= from)
                continue;
            ++clashes;
            // 192 ticks is an eighth. Shorter overlaps only raise the recorded clash count.
            if (to - from > 384 / 2) {
                ++held;
                ADD_FAILURE() << "channel " << t.channel + 1 << " key " << t.key << " against channel " << c.channel + 1
                              << " key " << c.key << " in bar " << from / (4 * 384) + 1;
            }
        }
    }
    RecordProperty("short_semitone_clashes", clashes);
    EXPECT_EQ(held, 0);
}

TEST_F(SongAsset, IsPlayedWithTimingVelocityAndDynamics)
{
    audio::MusicPlayer player(song.data(), song.size());
    const PlayedSong played = playedSong(player);
    size_t offGrid = 0;
    std::set<int> tuneVelocities;
    for (const auto& n : played.notes) {
        // Distance to the nearest multiple of 96 ticks (a sixteenth): start 100 gives 4 and start
        // 190 gives 2.
        const uint64_t fromGrid = std::min(n.start % 96, 96 - n.start % 96);
        offGrid += fromGrid != 0;
        EXPECT_LE(fromGrid, 12u) << "a note far off the beat at tick " << n.start;
        if (n.channel == 0)
            tuneVelocities.insert(n.velocity);
    }
    // More than half the notes are off the grid, none by more than 12 ticks, and the tune has at
    // least 12 velocities.
    EXPECT_GT(offGrid, played.notes.size() / 2);
    EXPECT_GE(tuneVelocities.size(), 12u);

    // Every channel that plays follows the dynamics; the loudest only in the last chorus (bars 105 to 120).
    const uint64_t barTicks = 4 * 384;
    for (int channel : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
        const auto& levels = played.expression[channel];
        ASSERT_GE(levels.size(), 9u) << "channel " << channel + 1;
        int loudest = 0;
        for (auto [tick, value] : levels)
            loudest = std::max(loudest, value);
        for (auto [tick, value] : levels)
            if (value == loudest) {
                // Every point at the top value must lie in ticks 159744 to 184319, bars 105 to
                // 120.
                EXPECT_GE(tick, 104 * barTicks);
                EXPECT_LT(tick, 120 * barTicks);
            }
    }
}

TEST_F(SongAsset, VariesItsFillsAndItsPhraseOpenings)
{
    audio::MusicPlayer player(song.data(), song.size());
    const PlayedSong played = playedSong(player);
    const uint64_t barTicks = 4 * 384;
    // Fills: the toms and snare of the second half of a bar with at least six hits.
    std::map<uint64_t, std::vector<std::pair<uint64_t, int>>> secondHalves;
    const std::set<int> fillDrums{38, 41, 43, 45, 47, 48, 50};
    for (const auto& n : played.notes)
        if (n.channel == 9 && fillDrums.count(n.key) && n.start % barTicks >= barTicks / 2)
            secondHalves[n.start / barTicks].push_back({n.start % barTicks, n.key});
    std::set<std::vector<std::pair<uint64_t, int>>> fills;
    for (auto& [bar, hits] : secondHalves) {
        std::sort(hits.begin(), hits.end());
        // A fill is a bar with six or more such hits; equal fills collapse in the set, so three
        // different patterns are needed.
        if (hits.size() >= 6)
            fills.insert(hits);
    }
    EXPECT_GE(fills.size(), 3u);

    // Phrases of four bars: no opening figure (the steps between the tune's
    // first four notes) begins more than a quarter of them.
    std::map<uint64_t, std::vector<std::pair<uint64_t, int>>> phrases;
    for (const auto& n : played.notes)
        if (n.channel == 0)
            phrases[n.start / (4 * barTicks)].push_back({n.start, n.key});
    std::map<std::vector<int>, int> openings;
    for (auto& [index, notes] : phrases) {
        std::sort(notes.begin(), notes.end());
        std::vector<int> figure;
        for (size_t i = 1; i < 4 && i < notes.size(); ++i)
            figure.push_back(notes[i].second - notes[0].second);
        ++openings[figure];
    }
    // 128 bars make 32 phrases; with at most 8 per figure, at least four different openings are
    // needed.
    EXPECT_EQ(phrases.size(), 32u);
    for (const auto& [figure, count] : openings)
        EXPECT_LE(count, 8) << "an opening figure used " << count << " times";
}

} // namespace
