/*
 * Checks that MusicPlayer reads a format 1 MIDI file into one list of merged, delta-timed events,
 * cuts that list into stream buffers, and drives the headless MIDI system through open, prepare,
 * queue, restart, stop and close. Songs are built byte by byte with track, smf and songOf. The
 * fixture installs the headless MIDI system before each test and removes it after, so every call
 * the player makes is recorded in midi.calls. Each test then compares the player's events, buffers
 * and state, and that call record. One test runs finishBuffer on a second thread while play and
 * stop alternate.
 */
#include "audio/music_player.h"
#include "platform/headless/headless_midi.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using audio::MusicPlayer;
using platform::MidiCall;

namespace {

using Bytes = std::vector<uint8_t>;

// A zero delta followed by the End of Track meta event, whose length is zero.
const Bytes endOfTrack{0x00, 0xFF, 0x2F, 0x00};

// Passing end = false leaves the track unterminated, for files that must stop short.
Bytes track(Bytes events, bool end = true)
{
    if (end)
        events.insert(events.end(), endOfTrack.begin(), endOfTrack.end());
    return events;
}

// A format 1 file of the given track bodies.
Bytes smf(const std::vector<Bytes>& tracks, uint16_t division = 384)
{
    // Chunk id, a header length of 6, and format 1; the track count and the division follow
    // big-endian, so 384 becomes 0x01, 0x80.
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    file.push_back(static_cast<uint8_t>(tracks.size() >> 8));
    file.push_back(static_cast<uint8_t>(tracks.size()));
    file.push_back(static_cast<uint8_t>(division >> 8));
    file.push_back(static_cast<uint8_t>(division));
    for (const auto& t : tracks) {
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        // Big-endian 4-byte chunk length: a 14-byte body gives 00 00 00 0E.
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back(static_cast<uint8_t>(t.size() >> shift));
        file.insert(file.end(), t.begin(), t.end());
    }
    return file;
}

// A conductor track with the tempo, then one track of `notes` note-ons a tick apart, in running status.
Bytes songOf(size_t notes)
{
    // The conductor track holds only the tempo meta event, so the player gets one extra event
    // ahead of the notes.
    Bytes conductor = track({0x00, 0xFF, 0x51, 0x03, 0x06, 0x5B, 0x8C});
    Bytes body{0x00, 0x90, 0x3C, 0x40};
    for (size_t i = 1; i < notes; ++i)
        body.insert(body.end(), {0x01, 0x3C, static_cast<uint8_t>(i % 2 ? 0 : 0x40)});
    return smf({conductor, track(body)});
}

class MusicPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setMidiSystem(&midi); }
    void TearDown() override { platform::setMidiSystem(nullptr); }

    std::unique_ptr<MusicPlayer> playerOf(const Bytes& song)
    {
        return std::make_unique<MusicPlayer>(song.data(), song.size());
    }

    platform::HeadlessMidiSystem midi;
};

// Collects the packed message word of each event, in the player's order.
std::vector<uint32_t> words(const MusicPlayer& player)
{
    std::vector<uint32_t> out;
    for (const auto& e : player.events())
        out.push_back(e.event);
    return out;
}

// Collects each event's delta, which is the gap in ticks to the event before it.
std::vector<uint32_t> deltas(const MusicPlayer& player)
{
    std::vector<uint32_t> out;
    for (const auto& e : player.events())
        out.push_back(e.delta);
    return out;
}

TEST_F(MusicPlayerTest, ReadsChannelMessagesMetaAndSystemEvents)
{
    const Bytes song = smf({track({
        0x00, 0xEF, 0x12, 0x34,                         // pitch bend on channel 16: two data bytes
        0x10, 0x56, 0x78,                               // running status
        0x00, 0xC3, 0x05,                               // program change: one data byte
        0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7,             // system exclusive, skipped
        0x00, 0xF8,                                     // clock, ignored
        0x81, 0x00, 0xFF, 0x51, 0x03, 0x06, 0x5B, 0x8C, // tempo, after a two-byte delta
        0x00, 0xFF, 0x03, 0x02, 'h',  'i',              // track name, skipped
        0x00, 0x80, 0x3C, 0x40,
    })});
    auto player = playerOf(song);
    EXPECT_EQ(player->state(), MusicPlayer::Loaded);
    // Short messages pack status | data1 << 8 | data2 << 16, so EF 12 34 gives 0x3412EF. The tempo
    // keeps its three bytes under a top byte of 0x01. System exclusive, the clock and the track
    // name produce no event.
    EXPECT_EQ(words(*player), (std::vector<uint32_t>{0x3412EF, 0x7856EF, 0x05C3, 0x01065B8C, 0x403C80}));
    // The delta bytes 0x81 0x00 decode as 1 * 128 + 0 = 128.
    EXPECT_EQ(deltas(*player), (std::vector<uint32_t>{0, 0x10, 0, 128, 0}));
    EXPECT_EQ(player->timeDivision(), 384u);
}

TEST_F(MusicPlayerTest, UndefinedStatusEndsTheTrack)
{
    // The first track holds a note-on, the undefined status 0xF9, then a note-off that is never
    // reached; the second track holds one note-on.
    const Bytes song =
        smf({track({0x00, 0x90, 0x3C, 0x40, 0x00, 0xF9, 0x00, 0x80, 0x3C, 0x40}), track({0x00, 0x91, 0x40, 0x40})});
    auto player = playerOf(song);
    // The first track stopped at 0xF9; the second track was looked for right after it.
    EXPECT_EQ(words(*player), (std::vector<uint32_t>{0x403C90}));
}

TEST_F(MusicPlayerTest, TracksMergeByTimeKeepingTrackOrderAtEqualTicks)
{
    // Absolute ticks: D at 5, then A, B and C at 10, then E at 100. Ties go to the earlier track,
    // and events within one track keep their order.
    const Bytes song = smf({
        track({0x0A, 0x90, 0x01, 0x40, 0x00, 0x90, 0x02, 0x40}), // A, B at 10
        track({0x05, 0x91, 0x03, 0x40, 0x05, 0x91, 0x04, 0x40}), // D at 5, C at 10
        track({}),                                               // only End of Track
        track({0x64, 0x92, 0x05, 0x40}),                         // E at 100: End of Track reset the time
    });
    auto player = playerOf(song);
    EXPECT_EQ(words(*player), (std::vector<uint32_t>{0x400391, 0x400190, 0x400290, 0x400491, 0x400592}));
    // The deltas come from those absolute times: 5, 10 - 5 = 5, 0, 0, then 100 - 10 = 90.
    EXPECT_EQ(deltas(*player), (std::vector<uint32_t>{5, 5, 0, 0, 90}));
}

TEST_F(MusicPlayerTest, TheFirstEventKeepsItsAbsoluteTime)
{
    // The delta bytes 0x83 0x00 decode as 3 * 128 = 384. The first event's delta counts from tick
    // zero.
    auto player = playerOf(smf({track({0x83, 0x00, 0x90, 0x3C, 0x40})}));
    ASSERT_EQ(player->events().size(), 1u);
    EXPECT_EQ(player->events()[0].delta, 384u);
}

TEST_F(MusicPlayerTest, ATruncatedSongKeepsWhatCameBeforeTheCut)
{
    Bytes song = smf({track({0x00, 0x90, 0x3C, 0x40, 0x10, 0x3E, 0x40, 0x10, 0x40, 0x40})});
    // The chunk length still says 14 bytes, but the cut leaves only the third event's delta byte.
    // The player must stop at the real end of the data.
    song.resize(song.size() - 6); // cuts the last event and End of Track
    auto player = playerOf(song);
    EXPECT_EQ(words(*player), (std::vector<uint32_t>{0x403C90, 0x403E90}));
}

TEST_F(MusicPlayerTest, NoEventsFailsWithoutOpeningTheStream)
{
    // These inputs give no events: a track holding only End of Track, a two-byte file, and data
    // bytes with no status to run on.
    for (const Bytes& song : {smf({track({})}), Bytes{'M', 'T'}, smf({track({0x00, 0x3C, 0x40})})}) {
        auto player = playerOf(song);
        EXPECT_EQ(player->state(), MusicPlayer::Failed);
        player->play();
        player->stop();
        EXPECT_EQ(player->state(), MusicPlayer::Failed);
    }
    // A failed load never opens a stream, and play and stop on a failed player make no MIDI call.
    EXPECT_TRUE(midi.calls.empty());
}

TEST_F(MusicPlayerTest, TheSongIsCutIntoBuffersOf5100Events)
{
    auto player = playerOf(songOf(13252));
    // 13252 notes plus the tempo make 13253 events, which split into 5100 + 5100 + 3053.
    ASSERT_EQ(player->events().size(), 13253u);
    const auto& buffers = player->buffers();
    ASSERT_EQ(buffers.size(), 3u);
    const uint32_t expected[] = {5100, 5100, 3053};
    const platform::MidiEvent* next = player->events().data();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(buffers[i].events, next) << i;
        // Each event takes 12 bytes in a buffer, so a full buffer is 61200 bytes.
        EXPECT_EQ(buffers[i].bufferLength, expected[i] * 12) << i;
        EXPECT_EQ(buffers[i].bytesRecorded, expected[i] * 12) << i;
        next += expected[i];
    }
    EXPECT_EQ(next, player->events().data() + player->events().size());

    // Loaded: every buffer prepared, the first queued, the stream paused.
    using C = MidiCall;
    // Loading opens the stream, sets the division, prepares all three buffers and queues only the
    // first one, without restarting the stream.
    EXPECT_EQ(midi.sequence(), (std::vector<C>{C::Open, C::TimeDivision, C::Prepare, C::Prepare, C::Prepare, C::Out}));
    EXPECT_EQ(midi.calls[1].value, 384u);
    EXPECT_EQ(midi.calls[5].events, buffers[0].events);
    EXPECT_EQ(player->nextBuffer(), 1u);
    // Before play, the headless system has no queued buffer it can report as done.
    EXPECT_FALSE(midi.finishBuffer());

    // Playing: each done report queues the next buffer, and after the last the first.
    player->play();
    // Four done reports queue buffers 1, 2, 0 and 1: after the last buffer the index wraps to the
    // first.
    const platform::MidiEvent* queued[4];
    for (auto& q : queued) {
        ASSERT_TRUE(midi.finishBuffer());
        q = midi.calls.back().events;
    }
    EXPECT_EQ(queued[0], buffers[1].events);
    EXPECT_EQ(queued[1], buffers[2].events);
    EXPECT_EQ(queued[2], buffers[0].events);
    EXPECT_EQ(queued[3], buffers[1].events);
}

TEST_F(MusicPlayerTest, ASongOfOneBufferLoopsOnIt)
{
    // 5099 notes plus the tempo make exactly 5100 events, which is one full buffer. The next index
    // then wraps straight back to 0.
    auto player = playerOf(songOf(5099));
    ASSERT_EQ(player->buffers().size(), 1u);
    EXPECT_EQ(player->nextBuffer(), 0u);
    player->play();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(midi.finishBuffer());
        EXPECT_EQ(midi.calls.back().call, MidiCall::Out);
        EXPECT_EQ(midi.calls.back().events, player->buffers()[0].events);
    }
}

TEST_F(MusicPlayerTest, PlayAndStopFollowTheStateMachine)
{
    auto player = playerOf(songOf(12000));
    using C = MidiCall;
    // Stopping a player that was never started changes nothing and calls nothing.
    player->stop(); // loaded: nothing
    EXPECT_EQ(player->state(), MusicPlayer::Loaded);

    player->play();
    EXPECT_EQ(player->state(), MusicPlayer::Playing);
    EXPECT_EQ(midi.calls.back().call, C::Restart);
    midi.finishBuffer(); // into the second buffer

    const size_t before = midi.calls.size();
    // Calling play while already playing must make no call, because it runs every frame.
    player->play(); // every frame while playing: nothing
    EXPECT_EQ(midi.calls.size(), before);

    midi.calls.clear();
    player->stop();
    EXPECT_EQ(player->state(), MusicPlayer::Stopped);
    // Stopping unprepares all three buffers before closing the stream.
    EXPECT_EQ(midi.sequence(), (std::vector<C>{C::Stop, C::Unprepare, C::Unprepare, C::Unprepare, C::Close}));
    player->stop(); // every frame while stopped: nothing
    EXPECT_EQ(midi.calls.size(), 5u);

    // Playing again opens a new stream and starts from the beginning, not where it stopped.
    midi.calls.clear();
    player->play();
    EXPECT_EQ(player->state(), MusicPlayer::Playing);
    // A new play after a stop repeats the whole load sequence, then restarts. The second stream
    // gets id 2, and the position is back at buffer 0.
    EXPECT_EQ(midi.sequence(),
              (std::vector<C>{C::Open, C::TimeDivision, C::Prepare, C::Prepare, C::Prepare, C::Out, C::Restart}));
    EXPECT_EQ(midi.calls[0].stream, 2);
    EXPECT_EQ(midi.calls[5].events, player->buffers()[0].events);
    EXPECT_EQ(player->nextBuffer(), 1u);
    EXPECT_EQ(midi.callsAfterClose, 0);
}

TEST_F(MusicPlayerTest, NoBufferIsQueuedOnAStreamBeingStopped)
{
    // Stopping hands the queued buffer back with a done report, on the stopping thread.
    auto player = playerOf(songOf(12000));
    player->play();
    player->stop();
    // The headless stop sends back the queued buffer with a done report. The player must ignore
    // that report rather than queue another buffer.
    EXPECT_GE(midi.reports, 1);
    EXPECT_EQ(midi.outWhileStopping, 0);
    EXPECT_EQ(midi.callsAfterClose, 0);
}

TEST_F(MusicPlayerTest, ReportsFromTheStreamThreadRaceNoStopOrClose)
{
    auto player = playerOf(songOf(12000));
    std::atomic<bool> running{true};
    std::thread stream([&] {
        while (running)
            midi.finishBuffer();
    });
    // 300 play and stop cycles, each against a thread that finishes buffers nonstop. No buffer may
    // be queued while stopping, after the close, or once unprepared.
    for (int i = 0; i < 300; ++i) {
        player->play();
        std::this_thread::yield();
        player->stop();
    }
    running = false;
    stream.join();
    EXPECT_EQ(player->state(), MusicPlayer::Stopped);
    EXPECT_EQ(midi.outWhileStopping, 0);
    EXPECT_EQ(midi.callsAfterClose, 0);
    EXPECT_EQ(midi.unpreparedOuts, 0);
}

TEST_F(MusicPlayerTest, FailuresLeaveTheMusicOff)
{
    using C = MidiCall;
    midi.failOpen = true;
    // When the open fails, the player is Failed from the start.
    auto noDevice = playerOf(songOf(10));
    EXPECT_EQ(noDevice->state(), MusicPlayer::Failed);
    midi.failOpen = false;

    midi.failPrepareAt = 0;
    auto unprepared = playerOf(songOf(10));
    EXPECT_EQ(unprepared->state(), MusicPlayer::Failed);
    // A prepare that fails still closes the stream that was already opened.
    EXPECT_EQ(midi.calls.back().call, C::Close);
    midi.failPrepareAt = -1;

    // A restart whose queuing fails closes the stream: nothing plays unseen while failed.
    auto player = playerOf(songOf(10));
    player->play();
    player->stop();
    // Sets the failing Out to the next one, which is the queue of buffer 0 during the reload that
    // the following play does.
    midi.failOutAt = static_cast<int>(midi.callsOf(C::Out).size());
    player->play();
    EXPECT_EQ(player->state(), MusicPlayer::Failed);
    EXPECT_EQ(midi.calls.back().call, C::Close);
    // Only the first play restarted the stream; the failed reload never reaches a restart.
    EXPECT_EQ(midi.callsOf(C::Restart).size(), 1u);
    EXPECT_EQ(midi.stream(), nullptr);
}

TEST_F(MusicPlayerTest, DestroyingALoadedPlayerClosesItsStream)
{
    auto player = playerOf(songOf(10));
    ASSERT_NE(midi.stream(), nullptr);
    // Destroying a player that was loaded but never played closes its stream, so the next player
    // can open the device.
    player.reset();
    EXPECT_EQ(midi.stream(), nullptr);
    EXPECT_EQ(midi.calls.back().call, MidiCall::Close);
    // The device is free for the next game's player.
    auto next = playerOf(songOf(10));
    EXPECT_EQ(next->state(), MusicPlayer::Loaded);
}

} // namespace
