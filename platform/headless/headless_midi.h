// A MIDI stream that plays nothing: it records every call, keeps the queue of
// buffers, and reports a buffer played when a test says so (from any thread).
// Like the real stream, stopping hands the queued buffers back with the done
// report, and closing waits for a report in progress.
#pragma once

#include "platform/midi.h"

#include <deque>
#include <mutex>
#include <vector>

namespace platform {

class HeadlessMidiSystem;

enum class MidiCall { Open, TimeDivision, Prepare, Unprepare, Out, Restart, Stop, Close };

struct MidiCallRecord {
    MidiCall call;
    int stream = 0;                    // 1 for the first stream opened, and so on
    const MidiEvent* events = nullptr; // Prepare, Unprepare, Out: the header's events
    uint32_t value = 0;                // TimeDivision: the division; Prepare, Unprepare, Out: bytes
    uint32_t result = MidiNoError;
};

class HeadlessMidiStream final : public MidiStream {
public:
    HeadlessMidiStream(HeadlessMidiSystem& system, int number, MidiCallback callback, void* instance);
    ~HeadlessMidiStream() override;

    uint32_t setTimeDivision(uint32_t division) override;
    uint32_t prepareHeader(MidiHeader& header) override;
    uint32_t unprepareHeader(MidiHeader& header) override;
    uint32_t out(MidiHeader& header) override;
    uint32_t restart() override;
    uint32_t stop() override;
    uint32_t close() override;

    // Reports the oldest queued buffer as played; false when none is queued
    // or the stream is paused or closed.
    bool finishBuffer();

    int number() const { return number_; }

private:
    uint32_t record(MidiCall call, const MidiHeader* header, uint32_t value, uint32_t result);
    void report(MidiHeader* header);

    HeadlessMidiSystem& system_;
    const int number_;
    MidiCallback callback_;
    void* instance_;
    std::deque<MidiHeader*> queue_;
    bool paused_ = true;
    bool closed_ = false;
    bool stopping_ = false;
};

class HeadlessMidiSystem final : public MidiSystem {
public:
    std::unique_ptr<MidiStream> openStream(MidiCallback callback, void* instance, uint32_t& result) override;

    // Drives the open stream: reports its oldest queued buffer as played.
    bool finishBuffer();
    HeadlessMidiStream* stream() { return open_; }

    // What the machine offers.
    bool failOpen = false;
    int failPrepareAt = -1; // the n-th prepare (0-based, counted over all streams) fails
    int failOutAt = -1;     // the n-th queuing fails

    // Everything asked, in order.
    std::vector<MidiCallRecord> calls;
    int reports = 0;
    // Faults of the caller that a real stream would not survive.
    int outWhileStopping = 0;
    int callsAfterClose = 0;
    int unpreparedOuts = 0;

    std::vector<MidiCallRecord> callsOf(MidiCall kind) const;
    std::vector<MidiCall> sequence() const;

private:
    friend class HeadlessMidiStream;
    std::recursive_mutex lock_; // held while a report runs, like the real stream's own
    HeadlessMidiStream* open_ = nullptr;
    int streams_ = 0;
    int prepares_ = 0;
    int outs_ = 0;
};

} // namespace platform
