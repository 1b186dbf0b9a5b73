/*
 * Imitates, in memory, an output stream of the system MIDI device, logging every call into the
 * system's calls list with the result it returned. The system holds at most one open stream;
 * opening another fails with MidiAllocated until the first is closed or destroyed. Headers given
 * to out are queued, and finishBuffer or stop reports them done through the stream's callback in
 * order. Tests inject failures with failOpen and the prepare and out counters. Every method takes
 * the system's recursive lock, so a callback may call back into the stream.
 */
#include "platform/headless/headless_midi.h"

namespace platform {

using Guard = std::lock_guard<std::recursive_mutex>;

HeadlessMidiStream::HeadlessMidiStream(HeadlessMidiSystem& system, int number, MidiCallback callback, void* instance)
    : system_(system), number_(number), callback_(callback), instance_(instance)
{
}

HeadlessMidiStream::~HeadlessMidiStream()
{
    Guard guard(system_.lock_);
    // Frees the system's single slot even when the stream is dropped without close.
    if (system_.open_ == this)
        system_.open_ = nullptr;
}

uint32_t HeadlessMidiStream::record(MidiCall call, const MidiHeader* header, uint32_t value, uint32_t result)
{
    // After close, every call is still logged, but it returns MidiInvalidHandle whatever result
    // was passed in.
    if (closed_) {
        ++system_.callsAfterClose;
        result = MidiInvalidHandle;
    }
    system_.calls.push_back({call, number_, header ? header->events : nullptr, value, result});
    return result;
}

uint32_t HeadlessMidiStream::setTimeDivision(uint32_t division)
{
    Guard guard(system_.lock_);
    return record(MidiCall::TimeDivision, nullptr, division, MidiNoError);
}

uint32_t HeadlessMidiStream::prepareHeader(MidiHeader& header)
{
    Guard guard(system_.lock_);
    // The count runs across all streams from zero: with failPrepareAt 2, the third prepare fails
    // and the header stays unprepared.
    bool fail = system_.prepares_++ == system_.failPrepareAt;
    uint32_t result = record(MidiCall::Prepare, &header, header.bufferLength, fail ? MidiError : MidiNoError);
    if (result == MidiNoError)
        header.flags |= MidiHeaderPrepared;
    return result;
}

uint32_t HeadlessMidiStream::unprepareHeader(MidiHeader& header)
{
    Guard guard(system_.lock_);
    uint32_t result = record(MidiCall::Unprepare, &header, header.bufferLength, MidiNoError);
    if (result == MidiNoError)
        header.flags &= ~MidiHeaderPrepared;
    return result;
}

uint32_t HeadlessMidiStream::out(MidiHeader& header)
{
    Guard guard(system_.lock_);
    if (stopping_)
        ++system_.outWhileStopping;
    uint32_t result = MidiNoError;
    if (!(header.flags & MidiHeaderPrepared)) {
        ++system_.unpreparedOuts;
        result = MidiNotPrepared;
    }
    // An injected failure replaces MidiNotPrepared. Either way the header is not queued and its
    // flags are left alone.
    if (system_.outs_++ == system_.failOutAt)
        result = MidiError;
    result = record(MidiCall::Out, &header, header.bytesRecorded, result);
    if (result == MidiNoError) {
        header.flags = (header.flags & ~MidiHeaderDone) | MidiHeaderInQueue;
        queue_.push_back(&header);
    }
    return result;
}

uint32_t HeadlessMidiStream::restart()
{
    Guard guard(system_.lock_);
    uint32_t result = record(MidiCall::Restart, nullptr, 0, MidiNoError);
    if (result == MidiNoError)
        paused_ = false;
    return result;
}

uint32_t HeadlessMidiStream::stop()
{
    Guard guard(system_.lock_);
    uint32_t result = record(MidiCall::Stop, nullptr, 0, MidiNoError);
    if (result != MidiNoError)
        return result;
    // Stays paused until restart, so finishBuffer reports nothing after a stop.
    paused_ = true;
    stopping_ = true;
    // Every queued header is reported at once, in order, through the callback. An out() made by
    // the callback meanwhile is counted in outWhileStopping, and its header is also reported
    // before stop returns.
    while (!queue_.empty()) {
        MidiHeader* header = queue_.front();
        queue_.pop_front();
        report(header);
    }
    stopping_ = false;
    return result;
}

uint32_t HeadlessMidiStream::close()
{
    Guard guard(system_.lock_);
    uint32_t result = record(MidiCall::Close, nullptr, 0, MidiNoError);
    closed_ = true;
    // Queued headers are dropped without being reported done.
    queue_.clear();
    if (system_.open_ == this)
        system_.open_ = nullptr;
    return result;
}

void HeadlessMidiStream::report(MidiHeader* header)
{
    header->flags = (header->flags & ~MidiHeaderInQueue) | MidiHeaderDone;
    ++system_.reports;
    if (callback_)
        callback_(MidiBufferDone, instance_);
}

bool HeadlessMidiStream::finishBuffer()
{
    Guard guard(system_.lock_);
    if (closed_ || paused_ || queue_.empty())
        return false;
    MidiHeader* header = queue_.front();
    queue_.pop_front();
    report(header);
    return true;
}

std::unique_ptr<MidiStream> HeadlessMidiSystem::openStream(MidiCallback callback, void* instance, uint32_t& result)
{
    Guard guard(lock_);
    // A refused open is still logged, with stream number 0.
    if (failOpen || open_) {
        result = failOpen ? MidiError : MidiAllocated;
        calls.push_back({MidiCall::Open, 0, nullptr, 0, result});
        return nullptr;
    }
    // Stream numbers count up from 1 across every successful open.
    auto stream = std::make_unique<HeadlessMidiStream>(*this, ++streams_, callback, instance);
    open_ = stream.get();
    result = MidiNoError;
    calls.push_back({MidiCall::Open, open_->number(), nullptr, 0, result});
    return stream;
}

bool HeadlessMidiSystem::finishBuffer()
{
    Guard guard(lock_);
    return open_ && open_->finishBuffer();
}

std::vector<MidiCallRecord> HeadlessMidiSystem::callsOf(MidiCall kind) const
{
    std::vector<MidiCallRecord> found;
    for (const auto& c : calls)
        if (c.call == kind)
            found.push_back(c);
    return found;
}

std::vector<MidiCall> HeadlessMidiSystem::sequence() const
{
    std::vector<MidiCall> kinds;
    for (const auto& c : calls)
        kinds.push_back(c.call);
    return kinds;
}

} // namespace platform
