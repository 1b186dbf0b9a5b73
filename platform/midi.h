// A MIDI stream in the terms of the multimedia library's midiStream
// functions: opened paused on the MIDI mapper, it plays the buffers of timed
// events queued to it, one after the other, and reports each buffer played.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// MMRESULT values the stream answers with.
enum : uint32_t { MidiNoError = 0, MidiError = 1, MidiAllocated = 4, MidiInvalidHandle = 5, MidiNotPrepared = 65 };

// A stream event without parameters (MIDIEVENT): ticks since the previous
// event, stream id 0, and the event word (MEVT_SHORTMSG or MEVT_TEMPO in the
// top byte).
struct MidiEvent {
    uint32_t delta = 0;
    uint32_t streamId = 0;
    uint32_t event = 0;
};
static_assert(sizeof(MidiEvent) == 12);

enum : uint32_t { MidiShortMessage = 0x00, MidiTempo = 0x01 }; // event word >> 24

// A buffer of events (MIDIHDR): lengths in bytes, 12 per event.
struct MidiHeader {
    const MidiEvent* events = nullptr;
    uint32_t bufferLength = 0;
    uint32_t bytesRecorded = 0;
    uint32_t flags = 0;
};
enum : uint32_t { MidiHeaderDone = 0x1, MidiHeaderPrepared = 0x2, MidiHeaderInQueue = 0x4 };

// The report sent when a queued buffer has been played (MOM_DONE).
enum : uint32_t { MidiBufferDone = 0x3C9 };
// Called from the stream's own thread, possibly while the opener is inside
// one of the stream's operations.
using MidiCallback = void (*)(uint32_t message, void* instance);

class MidiStream {
public:
    virtual ~MidiStream() = default;
    // MIDIPROP_SET | MIDIPROP_TIMEDIV.
    virtual uint32_t setTimeDivision(uint32_t division) = 0;
    virtual uint32_t prepareHeader(MidiHeader& header) = 0;
    virtual uint32_t unprepareHeader(MidiHeader& header) = 0;
    // Queues a prepared buffer after those already queued.
    virtual uint32_t out(MidiHeader& header) = 0;
    // Starts or resumes a paused stream.
    virtual uint32_t restart() = 0;
    // Stops playing, silences the notes and hands back the queued buffers.
    virtual uint32_t stop() = 0;
    // After closing, the stream answers every operation with MidiInvalidHandle
    // and reports nothing more.
    virtual uint32_t close() = 0;
};

class MidiSystem {
public:
    virtual ~MidiSystem() = default;
    // midiStreamOpen on the MIDI mapper with a callback function; the stream
    // starts paused. Null and the failure in `result` when it cannot be opened.
    virtual std::unique_ptr<MidiStream> openStream(MidiCallback callback, void* instance, uint32_t& result) = 0;
};

// The process-wide MIDI system; a headless one unless a backend installs another.
MidiSystem& midiSystem();
void setMidiSystem(MidiSystem* system);

} // namespace platform
