/*
 * Builds a Standard MIDI File of format 1 from a Song. The first track is a conductor track
 * holding the title, a 4/4 time signature and the tempo, and each song track follows as its own
 * track. Each event is gathered as a TimedBytes with its tick and a rank. trackChunk sorts the
 * events, writes the time gaps between them as variable-length deltas and drops repeated status
 * bytes. Every track gets an end-of-track event no earlier than the song's length, so all tracks
 * end together.
 */
#include "tools/audiogen/song.h"

#include <algorithm>

namespace audiogen {
namespace {

// The order field breaks ties between events at the same tick; the sort is stable, so events with
// equal tick and order keep the order they were added in.
struct TimedBytes {
    uint32_t tick;
    int order; // at equal ticks: meta, set-up, note-offs, note-ons
    std::vector<uint8_t> bytes;
};

// Writes the most significant 7-bit group first and sets the top bit on every group but the last.
// For example, 200 splits into groups 0x48 and 0x01 and is written as 0x81 0x48. Five groups hold
// 35 bits, which covers any uint32_t.
void putVarLen(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value);
    while (count--)
        out.push_back(static_cast<uint8_t>(groups[count] | (count ? 0x80 : 0)));
}

// Big-endian: writes the low `bytes` bytes of value, most significant first.
void putBig(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> meta(uint8_t type, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> bytes{0xFF, type};
    putVarLen(bytes, static_cast<uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

std::vector<uint8_t> text(const std::string& s)
{
    return {s.begin(), s.end()};
}

std::vector<uint8_t> trackChunk(std::vector<TimedBytes> events, uint32_t end)
{
    std::stable_sort(events.begin(), events.end(), [](const TimedBytes& a, const TimedBytes& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    // The end event goes at song end or at the last sorted event's tick, whichever is later, so a
    // delta can never go negative. An empty list ends at `end`.
    events.push_back({std::max(end, events.empty() ? 0 : events.back().tick), 9, meta(0x2F, {})});

    std::vector<uint8_t> body;
    uint32_t now = 0;
    uint8_t running = 0;
    for (const auto& event : events) {
        putVarLen(body, event.tick - now);
        now = event.tick;
        const uint8_t status = event.bytes[0];
        const bool channelMessage = status < 0xF0;
        // Running status: a channel message repeating the previous one's status leaves it out.
        size_t skip = channelMessage && status == running ? 1 : 0;
        body.insert(body.end(), event.bytes.begin() + static_cast<long>(skip), event.bytes.end());
        // A meta event clears the running status, so the next channel message writes its status
        // byte in full.
        running = channelMessage ? status : 0;
    }
    std::vector<uint8_t> chunk{'M', 'T', 'r', 'k'};
    putBig(chunk, static_cast<uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

} // namespace

std::vector<uint8_t> writeMidiFile(const Song& song)
{
    std::vector<uint8_t> file{'M', 'T', 'h', 'd'};
    // A header body of 6 bytes, format 1, one more track than the song has (the conductor), and
    // division as ticks per quarter.
    putBig(file, 6, 4);
    putBig(file, 1, 2);
    putBig(file, static_cast<uint32_t>(song.tracks.size() + 1), 2);
    putBig(file, song.division, 2);

    std::vector<TimedBytes> conductor;
    conductor.push_back({0, 0, meta(0x03, text(song.title))});
    conductor.push_back({0, 1, meta(0x58, {4, 2, 24, 8})});
    // The tempo is written as three big-endian bytes, the low 24 bits of song.tempo.
    conductor.push_back({0, 2,
                         meta(0x51, {static_cast<uint8_t>(song.tempo >> 16), static_cast<uint8_t>(song.tempo >> 8),
                                     static_cast<uint8_t>(song.tempo)})});
    auto chunk = trackChunk(conductor, song.length);
    file.insert(file.end(), chunk.begin(), chunk.end());

    for (const auto& track : song.tracks) {
        std::vector<TimedBytes> events;
        const auto ch = static_cast<uint8_t>(track.channel);
        events.push_back({0, 0, meta(0x03, text(track.name))});
        // Tracks that share a channel without setting it skip the program change and the volume,
        // pan and reverb controllers.
        if (track.setsChannel) {
            events.push_back({0, 1, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(track.program)}});
            const int controls[][2] = {{7, track.volume}, {10, track.pan}, {91, track.reverb}};
            for (const auto& c : controls)
                events.push_back(
                    {0, 2, {static_cast<uint8_t>(0xB0 | ch), static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1])}});
        }
        for (const auto& c : track.controls)
            events.push_back(
                {c.tick,
                 2,
                 {static_cast<uint8_t>(0xB0 | ch), static_cast<uint8_t>(c.controller), static_cast<uint8_t>(c.value)}});
        for (const auto& note : track.notes) {
            const auto key = static_cast<uint8_t>(note.key);
            // Note-ons rank after note-offs at equal ticks, so a note ending where the same key
            // starts again is released before it sounds again.
            events.push_back(
                {note.start, 4, {static_cast<uint8_t>(0x90 | ch), key, static_cast<uint8_t>(note.velocity)}});
            events.push_back({note.start + note.length, 3, {static_cast<uint8_t>(0x80 | ch), key, 64}});
        }
        chunk = trackChunk(std::move(events), song.length);
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

} // namespace audiogen
