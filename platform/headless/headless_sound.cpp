/*
 * HeadlessSoundSystem hands out outputs and tracks the open ones in open_, and each output removes
 * itself when destroyed. Outputs own the buffers they create or duplicate, and a duplicate shares
 * its original's sample memory. Buffers only keep flags and counters for tests to read, while
 * playToEnd and loseMemory stand for what a device does by itself. The fallback player just
 * remembers the last resource asked for.
 */
#include "platform/headless/headless_sound.h"

#include <algorithm>
#include <cstring>

namespace platform {

HeadlessSoundBuffer::HeadlessSoundBuffer(std::shared_ptr<std::vector<uint8_t>> sampleMemory,
                                         const WaveFormat& waveFormat, bool isDuplicate)
    : memory(std::move(sampleMemory)), format(waveFormat), duplicate(isDuplicate)
{
}

bool HeadlessSoundBuffer::status(uint32_t& flags)
{
    flags = 0;
    if (playing)
        flags |= BufferPlaying;
    // Looping is reported only while the buffer plays, so a stopped buffer that was looping
    // reports no flags.
    if (playing && looping)
        flags |= BufferLooping;
    if (lost)
        flags |= BufferLost;
    return true;
}

bool HeadlessSoundBuffer::play(bool loop)
{
    if (lost)
        return false;
    // Calling play on a buffer that is already playing only changes looping and does not count.
    if (!playing)
        ++plays;
    playing = true;
    looping = loop;
    return true;
}

bool HeadlessSoundBuffer::stop()
{
    playing = false;
    return true;
}

bool HeadlessSoundBuffer::setVolume(int32_t value)
{
    volume = value;
    return true;
}

bool HeadlessSoundBuffer::setPan(int32_t value)
{
    pan = value;
    return true;
}

bool HeadlessSoundBuffer::restore()
{
    if (failRestore)
        return false;
    lost = false;
    ++restores;
    return true;
}

bool HeadlessSoundBuffer::write(const uint8_t* samples, size_t count)
{
    if (lost)
        return false;
    // At most the buffer's size is copied: count 100 on a 64-byte buffer writes the first 64 bytes
    // and drops the rest. Because memory is shared, duplicates see the new samples too.
    std::memcpy(memory->data(), samples, std::min(count, memory->size()));
    ++writes;
    return true;
}

void HeadlessSoundBuffer::playToEnd()
{
    if (!looping)
        playing = false;
}

void HeadlessSoundBuffer::loseMemory()
{
    lost = true;
    playing = false;
}

HeadlessSoundOutput::HeadlessSoundOutput(HeadlessSoundSystem& system) : system_(system) {}

HeadlessSoundOutput::~HeadlessSoundOutput()
{
    auto& open = system_.open_;
    // Once this output is off the open list, output() answers with an earlier output that is still
    // open, or null.
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    ++system_.outputsReleased;
}

bool HeadlessSoundOutput::setCooperativeLevel()
{
    cooperativeLevelSet = system_.acceptCooperativeLevel;
    return cooperativeLevelSet;
}

SoundBuffer* HeadlessSoundOutput::createBuffer(uint32_t flags, uint32_t bytes, const WaveFormat& format)
{
    createFlags.push_back(flags);
    // The flags are logged before the failure check, so a refused create still shows in
    // createFlags.
    if (system_.failCreateBuffer || bytes == 0)
        return nullptr;
    auto memory = std::make_shared<std::vector<uint8_t>>(bytes, uint8_t{0});
    buffers.push_back(std::make_unique<HeadlessSoundBuffer>(std::move(memory), format, false));
    return buffers.back().get();
}

SoundBuffer* HeadlessSoundOutput::duplicateBuffer(SoundBuffer* original)
{
    auto* source = dynamic_cast<HeadlessSoundBuffer*>(original);
    if (!source || system_.failDuplicate)
        return nullptr;
    buffers.push_back(std::make_unique<HeadlessSoundBuffer>(source->memory, source->format, true));
    return buffers.back().get();
}

std::unique_ptr<SoundOutput> HeadlessSoundSystem::createOutput()
{
    if (!deviceAvailable)
        return nullptr;
    auto output = std::make_unique<HeadlessSoundOutput>(*this);
    open_.push_back(output.get());
    ++outputsCreated;
    return output;
}

void HeadlessSoundSystem::playSound(int resourceId, bool looping)
{
    playSoundCalls.push_back({resourceId, looping});
    soundingResource = resourceId;
    soundingLoops = looping;
}

void HeadlessSoundSystem::stopSound()
{
    // stopSound is logged as resource 0, not looping.
    playSoundCalls.push_back({0, false});
    soundingResource = 0;
    soundingLoops = false;
}

} // namespace platform
