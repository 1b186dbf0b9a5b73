// The game's music: a standard MIDI file converted once into one time-ordered
// list of stream events, cut into buffers that the stream's done report
// queues one after the other, back to the first after the last, so that the
// song repeats until it is stopped.
#pragma once

#include "platform/midi.h"
#include "platform/resources.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace audio {

// A standard MIDI file's events merged over its tracks in time order, each
// with its time since the one before, and the file's time division. Empty
// when the bytes hold no event.
std::vector<platform::MidiEvent> readSongEvents(const uint8_t* song, size_t size, uint32_t& timeDivision);

class MusicPlayer {
public:
    enum State : int32_t { Created = 0, Loaded = 1, Failed = 2, Stopped = 3, Playing = 4 };
    static constexpr uint32_t eventsPerBuffer = 5100;

    // Loads the song at once; the outcome is only kept in the state. The
    // bytes are not referred to afterwards.
    MusicPlayer(const uint8_t* song, size_t size);
    explicit MusicPlayer(platform::ResourceBytes song) : MusicPlayer(song.data, song.size) {}
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // From loaded: resumes the paused stream. From stopped: opens the stream
    // again and starts the song from its beginning. Otherwise nothing.
    void play();
    // When playing: stops and closes the stream. Otherwise nothing.
    void stop();

    State state() const { return state_; }
    const std::vector<platform::MidiEvent>& events() const { return events_; }
    const std::vector<platform::MidiHeader>& buffers() const { return headers_; }
    uint32_t nextBuffer() const { return nextBuffer_; }
    uint32_t timeDivision() const { return timeDivision_; }

private:
    bool load(const uint8_t* song, size_t size);

    // Opens the stream with the remembered time division; false when it cannot be opened.
    bool openStream();
    // Prepares every buffer and queues the first; false at the first failure.
    bool queueSong();
    void closeStream();
    static void onBufferDone(uint32_t message, void* instance);

    uint32_t nextBuffer_ = 0;
    std::vector<platform::MidiHeader> headers_;
    std::vector<platform::MidiEvent> events_;
    std::unique_ptr<platform::MidiStream> stream_;
    State state_ = Created;
    uint32_t timeDivision_ = 0;

    // A done report queues a buffer only while the stream takes buffers; the
    // game thread clears this and waits out a report in progress before it
    // stops or closes the stream.
    std::atomic<bool> streamTakesBuffers_{false};
    std::atomic<int> reportsInProgress_{0};
};

} // namespace audio
