/*
 * Turns a standard MIDI file into one time-ordered list of stream events and plays it by cycling
 * fixed-size buffers through a platform MIDI stream. readSongEvents walks each track with a Reader
 * that flags exhaustion instead of reading past the end, while SongParser keeps the absolute time
 * and running status; the merged events are then stable-sorted and turned into deltas.
 * MusicPlayer::load cuts events_ into headers that point into it, opens the stream and queues only
 * the first buffer. onBufferDone then queues each following buffer, wrapping to the first.
 * closeStream clears streamTakesBuffers_ and waits for reportsInProgress_ to reach zero before it
 * stops and closes the stream.
 */
#include "audio/music_player.h"

#include <algorithm>
#include <thread>

namespace audio {

namespace {

// Bounded cursor over the song bytes: a short read sets exhausted, returning 0 from take or moving
// to end in skip, so callers can do several reads and test exhausted once afterwards.
struct Reader {
    const uint8_t* position;
    const uint8_t* end;
    bool exhausted = false;

    bool has(size_t count) const { return static_cast<size_t>(end - position) >= count; }
    // Callers must have checked has(1) first; peek itself does no bounds check.
    uint8_t peek() const { return *position; }
    uint8_t take()
    {
        if (!has(1)) {
            exhausted = true;
            return 0;
        }
        return *position++;
    }
    void skip(uint32_t count)
    {
        if (!has(count)) {
            exhausted = true;
            position = end;
            return;
        }
        position += count;
    }
};

// An event with its absolute tick time; its delta field is filled in only after sorting.
struct TimedEvent {
    uint32_t time;
    platform::MidiEvent event;
};

// The running time and status, shared by all tracks.
struct SongParser {
    // Events of all tracks in the order they were read, each track's times counted from that
    // track's start.
    std::vector<TimedEvent> parsed;
    // Absolute tick within the current track; the end-of-track meta event resets it to 0 for the
    // next track.
    uint32_t time = 0;
    uint8_t runningStatus = 0;

    static uint32_t readVarLen(Reader& reader);
    bool parseEvent(Reader& reader);
};

// Reads big-endian groups of 7 bits, where a set high bit means another byte follows: 0x81 0x00
// gives 1, then (1 << 7) | 0 = 128. At the end of data it returns what it has so far.
uint32_t SongParser::readVarLen(Reader& reader)
{
    uint32_t value = 0;
    for (;;) {
        uint8_t byte = reader.take();
        if (reader.exhausted)
            return value;
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80))
            return value;
    }
}

bool SongParser::parseEvent(Reader& reader)
{
    // The delta precedes the status byte, so it is added first, even for events that end up not
    // appended.
    time += readVarLen(reader);
    if (!reader.has(1))
        return false;
    // A data byte in the status position means the previous status is reused, and that byte is
    // left in place to be read as data.
    if (reader.peek() & 0x80)
        runningStatus = reader.take();
    const uint8_t status = runningStatus;
    // Still below 0x80 only when no status byte has been seen yet.
    if (status < 0x80)
        return false;
    // Channel messages are grouped by their upper nibble and system messages kept whole: 0x93
    // becomes 0x90, while 0xFF stays 0xFF.
    const uint8_t kind = status < 0xF0 ? status & 0xF0 : status;

    // Packs status, data1 and data2 into the low three bytes: a note-on 0x90 with 60 and 100 gives
    // 0x643C90, stamped with the current time.
    auto append = [this](uint32_t word) { parsed.push_back({time, {0, 0, word}}); };
    switch (kind) {
    case 0x80:
    case 0x90:
    case 0xA0:
    case 0xB0:
    case 0xE0: {
        uint32_t data1 = reader.take();
        uint32_t data2 = reader.take();
        if (reader.exhausted)
            return false;
        append(status | data1 << 8 | data2 << 16);
        return true;
    }
    case 0xC0:
    case 0xD0: {
        uint32_t data1 = reader.take();
        if (reader.exhausted)
            return false;
        append(status | data1 << 8);
        return true;
    }
    case 0xF0:
    case 0xF1:
    case 0xF2:
    case 0xF3:
    case 0xF4:
    case 0xF5:
    case 0xF6:
    case 0xF7:
        // Each of these is read as a variable-length count followed by that many bytes, which are
        // skipped without producing an event.
        reader.skip(readVarLen(reader));
        return !reader.exhausted;
    case 0xF8:
    case 0xFA:
    case 0xFB:
    case 0xFC:
    case 0xFE:
        // Single-byte real-time messages: nothing follows them and no event is appended.
        return true;
    case 0xFF: {
        uint8_t type = reader.take();
        uint32_t length = readVarLen(reader);
        if (reader.exhausted)
            return false;
        // End of track: false ends this track's loop, and the reset time starts the next track at
        // tick 0.
        if (type == 0x2F) {
            time = 0;
            return false;
        }
        // A tempo meta event carries three bytes, appended with platform::MidiTempo in the top
        // byte. The bytes are read in place, and skip(length) below moves past them.
        if (type == 0x51) {
            if (!reader.has(3))
                return false;
            const uint8_t* tempo = reader.position;
            append(platform::MidiTempo << 24 | uint32_t(tempo[0]) << 16 | uint32_t(tempo[1]) << 8 | tempo[2]);
        }
        reader.skip(length);
        return !reader.exhausted;
    }
    // Any other status stops the current track.
    default: // 0xF9, 0xFD
        return false;
    }
}

} // namespace

std::vector<platform::MidiEvent> readSongEvents(const uint8_t* song, size_t size, uint32_t& timeDivision)
{
    SongParser parser;
    timeDivision = 0;
    // Bytes 10–11 hold the track count and 12–13 the division, both big-endian. The header chunk's
    // name is not checked.
    if (song && size >= 14) {
        const uint32_t tracks = uint32_t(song[10]) << 8 | song[11];
        timeDivision = uint32_t(song[12]) << 8 | song[13];
        Reader reader{song + 14, song + size};
        for (uint32_t track = 0; track < tracks && !reader.exhausted; ++track) {
            // Because the chunk length is ignored, each next track begins wherever the parser
            // stopped in the previous one.
            reader.skip(8); // chunk name and length; the length is not used
            while (!reader.exhausted && parser.parseEvent(reader)) {
            }
        }
    }

    // Being stable keeps equal-time events in file order, so the earlier track's events come first
    // at a shared tick.
    std::stable_sort(parser.parsed.begin(), parser.parsed.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; });
    std::vector<platform::MidiEvent> events;
    events.reserve(parser.parsed.size());
    uint32_t previous = 0;
    for (const auto& timed : parser.parsed) {
        platform::MidiEvent event = timed.event;
        // Absolute times 0, 96, 96, 192 become deltas 0, 96, 0, 96.
        event.delta = timed.time - previous; // the first keeps its absolute time
        previous = timed.time;
        events.push_back(event);
    }
    return events;
}

MusicPlayer::MusicPlayer(const uint8_t* song, size_t size)
{
    load(song, size);
}

MusicPlayer::~MusicPlayer()
{
    // A loaded player holds its stream open and paused as much as a playing one.
    closeStream();
}

bool MusicPlayer::load(const uint8_t* song, size_t size)
{
    state_ = Loaded;
    events_ = readSongEvents(song, size, timeDivision_);
    if (events_.empty()) {
        state_ = Failed;
        return false;
    }

    // Example: 12000 events give headers of 5100, 5100 and 1800 events. The headers point into
    // events_, so events_ must not be resized while they are in use.
    for (size_t first = 0; first < events_.size(); first += eventsPerBuffer) {
        const auto count = static_cast<uint32_t>(std::min<size_t>(eventsPerBuffer, events_.size() - first));
        platform::MidiHeader header;
        header.events = events_.data() + first;
        header.bufferLength = header.bytesRecorded = count * sizeof(platform::MidiEvent);
        headers_.push_back(header);
    }

    if (!openStream() || !queueSong()) {
        closeStream();
        state_ = Failed;
        return false;
    }
    return true;
}

bool MusicPlayer::openStream()
{
    uint32_t result = platform::MidiNoError;
    // The stream's done reports call onBufferDone with this player, so the player must outlive the
    // open stream; the destructor's closeStream ensures that.
    stream_ = platform::midiSystem().openStream(&MusicPlayer::onBufferDone, this, result);
    if (!stream_)
        return false;
    stream_->setTimeDivision(timeDivision_);
    return true;
}

bool MusicPlayer::queueSong()
{
    // Every header is prepared but only the first is queued; the done reports queue the rest in
    // turn.
    for (auto& header : headers_) {
        if (stream_->prepareHeader(header) != platform::MidiNoError)
            return false;
    }
    if (stream_->out(headers_[0]) != platform::MidiNoError)
        return false;
    // With a single buffer, nextBuffer_ stays 0, so that buffer is queued again after itself.
    nextBuffer_ = headers_.size() > 1 ? 1 : 0;
    streamTakesBuffers_ = true;
    return true;
}

void MusicPlayer::closeStream()
{
    // Cleared before waiting, so a report that starts afterwards queues nothing. The wait then
    // lets any report already inside onBufferDone finish before the stream is stopped and reset.
    streamTakesBuffers_ = false;
    while (reportsInProgress_.load() != 0)
        std::this_thread::yield();
    if (!stream_)
        return;
    stream_->stop();
    for (auto& header : headers_)
        stream_->unprepareHeader(header);
    stream_->close();
    stream_.reset();
}

// A stop closes the stream, so playing again reopens it and queues from buffer 0, restarting the
// song from its beginning.
void MusicPlayer::play()
{
    if (state_ == Loaded) {
        stream_->restart();
        state_ = Playing;
    } else if (state_ == Stopped) {
        state_ = Playing;
        // A stream that cannot be set up again must not play on unseen.
        if (!openStream() || !queueSong()) {
            closeStream();
            state_ = Failed;
            return;
        }
        stream_->restart();
    }
}

void MusicPlayer::stop()
{
    if (state_ != Playing)
        return;
    closeStream();
    state_ = Stopped;
}

void MusicPlayer::onBufferDone(uint32_t message, void* instance)
{
    if (message != platform::MidiBufferDone)
        return;
    auto* player = static_cast<MusicPlayer*>(instance);
    // The counter brackets every use of the stream, which is what closeStream waits on.
    ++player->reportsInProgress_;
    if (player->streamTakesBuffers_) {
        player->stream_->out(player->headers_[player->nextBuffer_]);
        // With three buffers, after the first the reports queue 1, 2, 0, 1, … so the song repeats.
        if (++player->nextBuffer_ >= player->headers_.size())
            player->nextBuffer_ = 0;
    }
    --player->reportsInProgress_;
}

} // namespace audio
