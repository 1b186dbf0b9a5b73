/*
 * Loads WAVE resources into sound effects and plays them through the global sound device, or
 * through the system's player when no device is available. findWaveChunks locates the format and
 * sample chunks inside the RIFF data, and createPrimaryBuffer builds the device buffer from them.
 * load records whether the device was available at load time and makes the primary buffer plus two
 * duplicates. play first checks all three buffers, restores them and rewrites the samples if any
 * was lost, then starts either a loop on the primary or a one-shot on the duplicates in turn.
 * soundEffects matches effectResources slot for slot.
 */
#include "audio/sound_effect.h"

#include "audio/sound_device.h"
#include "platform/resources.h"
#include "platform/window.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

namespace audio {

SoundEffect soundEffects[10];

// Linear search; a resource not in the table falls back to the first effect.
SoundEffect& soundEffect(EffectResource resource)
{
    for (size_t i = 0; i < std::size(effectResources); ++i) {
        if (effectResources[i] == resource)
            return soundEffects[i];
    }
    return soundEffects[0];
}

namespace {

// RIFF stores integers little-endian; the caller must ensure four readable bytes.
uint32_t readLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t readLe16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Reads the format fields at offsets 0, 2, 4, 8, 12 and 14. For the 14-byte form, a block of 4
// bytes over 2 channels gives 16 bits; zero channels give 0 rather than dividing by zero.
platform::WaveFormat formatFrom(const uint8_t* content, uint32_t size)
{
    platform::WaveFormat format;
    format.formatTag = readLe16(content);
    format.channels = readLe16(content + 2);
    format.samplesPerSec = readLe32(content + 4);
    format.avgBytesPerSec = readLe32(content + 8);
    format.blockAlign = readLe16(content + 12);
    // The 14-byte form leaves the sample size to be read off the block size.
    if (size >= 16)
        format.bitsPerSample = readLe16(content + 14);
    else
        format.bitsPerSample = format.channels ? static_cast<uint16_t>(format.blockAlign * 8 / format.channels) : 0;
    return format;
}

} // namespace

bool findWaveChunks(const uint8_t* data, size_t size, WaveChunks& chunks)
{
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    // The RIFF size decides where the chunks end, but never past the resource.
    uint64_t end = std::min<uint64_t>(8 + uint64_t(readLe32(data + 4)), size);
    // 64-bit positions keep position + 8 + chunkSize from wrapping when a chunk size is near 2^32.
    uint64_t position = 12;
    bool haveFormat = false;
    bool haveData = false;
    while (position + 8 <= end) {
        const uint8_t* header = data + position;
        uint32_t chunkSize = readLe32(header + 4);
        const uint8_t* content = header + 8;
        // A chunk that overruns the end fails the whole parse, even if the chunk is one that is
        // not wanted.
        if (position + 8 + chunkSize > end)
            return false;
        if (!haveFormat && std::memcmp(header, "fmt ", 4) == 0) {
            if (chunkSize < 14)
                return false;
            chunks.format = formatFrom(content, chunkSize);
            haveFormat = true;
        } else if (!haveData && std::memcmp(header, "data", 4) == 0) {
            chunks.samples = content;
            chunks.sampleBytes = chunkSize;
            haveData = true;
        }
        if (haveFormat && haveData)
            return true;
        // Chunks are padded to an even length, so a 7-byte chunk advances the position by 8 + 7 +
        // 1 = 16.
        position += 8 + uint64_t(chunkSize) + (chunkSize & 1);
    }
    return false;
}

SoundEffect::~SoundEffect()
{
    unload();
}

bool SoundEffect::load(int resourceId)
{
    // Device availability is taken once at load; a device created later takes effect only on the
    // next load.
    deviceAvailable_ = soundDevice.isAvailable();
    if (!platform::findResource(platform::ResourceType::Wave, resourceId)) {
        // resource_ keeps its previous value here, but with loaded_ cleared, play and stop do
        // nothing.
        unload();
        fromResource_ = false;
        return false;
    }
    unload();
    fromResource_ = true;
    resource_ = resourceId;

    if (deviceAvailable_) {
        platform::SoundOutput& device = *soundDevice.output();
        buffers_[0] = createPrimaryBuffer(device);
        buffers_[1] = device.duplicateBuffer(buffers_[0]);
        // A second duplicate is tried only if the first worked; either one missing ends the
        // program after the message.
        buffers_[2] = buffers_[1] ? device.duplicateBuffer(buffers_[0]) : nullptr;
        if (!buffers_[1] || !buffers_[2]) {
            platform::showMessageBox("Error Duplicating SoundBuffer", "DirectSound");
            std::exit(0);
        }
    }
    // Set without a device too, in which case play goes through the system player.
    loaded_ = true;
    return true;
}

platform::SoundBuffer* SoundEffect::createPrimaryBuffer(platform::SoundOutput& device)
{
    // Looks the resource up again by resource_, so load must set resource_ before calling this.
    platform::ResourceBytes bytes = platform::findResource(platform::ResourceType::Wave, resource_);
    WaveChunks chunks;
    if (!findWaveChunks(bytes.data, bytes.size, chunks))
        return nullptr;
    platform::SoundBuffer* buffer = device.createBuffer(platform::StaticBufferFlags, chunks.sampleBytes, chunks.format);
    if (!buffer)
        return nullptr;
    // A buffer that cannot be filled is left to the device, which frees it on release.
    if (!buffer->write(chunks.samples, chunks.sampleBytes))
        return nullptr;
    return buffer;
}

bool SoundEffect::fillPrimaryBuffer()
{
    platform::ResourceBytes bytes = platform::findResource(platform::ResourceType::Wave, resource_);
    WaveChunks chunks;
    // Used after a loss; a single write to the primary refills the samples that the duplicates
    // share.
    return findWaveChunks(bytes.data, bytes.size, chunks) && buffers_[0]->write(chunks.samples, chunks.sampleBytes);
}

void SoundEffect::play()
{
    if (!loaded_ || soundDevice.muted)
        return;
    if (!deviceAvailable_) {
        platform::soundSystem().playSound(resource_, looping);
        return;
    }

    // A buffer whose status cannot be read counts as 0: neither playing nor lost.
    uint32_t status[3] = {};
    bool lost = false;
    for (int i = 0; i < 3; ++i) {
        if (!buffers_[i]->status(status[i]))
            status[i] = 0;
        lost = lost || (status[i] & platform::BufferLost);
    }
    // A loss in any of the three restores all of them, stopping at the first restore that fails.
    // The refill's result is not checked.
    if (lost) {
        for (auto* buffer : buffers_) {
            if (!buffer->restore())
                break;
        }
        fillPrimaryBuffer();
    }
    // A running loop is not started twice.
    if (status[0] & platform::BufferPlaying)
        return;

    // Pan goes only to the primary buffer, while volume is set on all three.
    buffers_[0]->setPan(pan);
    for (auto* buffer : buffers_)
        buffer->setVolume(volume);
    // One-shots alternate between the duplicates: nextCopy_ 0 plays buffer 1, then 1 plays buffer
    // 2, then back to 1. nextCopy_ also advances when a loop starts.
    if (looping)
        buffers_[0]->play(true);
    else
        buffers_[1 + nextCopy_]->play(false);
    nextCopy_ = (nextCopy_ + 1) % 2;
}

void SoundEffect::stop()
{
    if (!loaded_)
        return;
    if (deviceAvailable_) {
        for (auto* buffer : buffers_)
            buffer->stop();
    } else {
        platform::soundSystem().stopSound();
    }
}

void SoundEffect::unload()
{
    // The pointers are only cleared; loaded_ false turns play and stop into no-ops.
    for (auto*& buffer : buffers_)
        buffer = nullptr;
    loaded_ = false;
}

} // namespace audio
