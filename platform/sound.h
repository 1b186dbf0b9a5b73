// Sound output in DirectSound's terms: a device that hands out static sample
// buffers and duplicates of them sharing the same sample memory, and the
// system's one-sound-at-a-time player (PlaySound) as the fallback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// The "fmt " chunk's fixed part, as the buffer description takes it.
struct WaveFormat {
    uint16_t formatTag = 1; // 1: PCM
    uint16_t channels = 1;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 1;
    uint16_t bitsPerSample = 8;
};

// Status bits of a buffer (DSBSTATUS_*).
enum : uint32_t { BufferPlaying = 0x1, BufferLost = 0x2, BufferLooping = 0x4 };

// Flags of a buffer description (DSBCAPS_*): static, frequency, pan and
// volume control, accurate play position.
enum : uint32_t { StaticBufferFlags = 0x000100E2 };

// Volume in hundredths of a decibel (0 full, -10000 silence) and pan from
// -10000 (left only) to 10000 (right only), as DirectSound has them.
enum : int32_t { VolumeMax = 0, VolumeMin = -10000, PanLeft = -10000, PanCenter = 0, PanRight = 10000 };

class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;
    // False when the status cannot be read.
    virtual bool status(uint32_t& flags) = 0;
    // Starts from the current play position, or goes on if already playing.
    // A buffer that has played to its end is back at its beginning.
    virtual bool play(bool looping) = 0;
    // Stops; the play position stays where it is.
    virtual bool stop() = 0;
    virtual bool setVolume(int32_t volume) = 0;
    virtual bool setPan(int32_t pan) = 0;
    // Gives lost sample memory back; its content must then be written again.
    virtual bool restore() = 0;
    // Lock, copy and unlock of the whole buffer from offset 0.
    virtual bool write(const uint8_t* samples, size_t count) = 0;
};

// An open device (IDirectSound). Buffers belong to it: releasing the device
// (destroying this object) frees every buffer made from it.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // The exclusive cooperative level for the window in the foreground.
    virtual bool setCooperativeLevel() = 0;
    // A secondary buffer of `bytes` bytes in the given format; null on failure.
    virtual SoundBuffer* createBuffer(uint32_t flags, uint32_t bytes, const WaveFormat& format) = 0;
    // A buffer sharing the sample memory of `original`; null on failure
    // (also when `original` is null).
    virtual SoundBuffer* duplicateBuffer(SoundBuffer* original) = 0;
};

class SoundSystem {
public:
    virtual ~SoundSystem() = default;
    // DirectSoundCreate on the default device; null when there is none.
    virtual std::unique_ptr<SoundOutput> createOutput() = 0;
    // PlaySound of a WAVE resource of the program, asynchronous: whatever
    // this player was sounding stops.
    virtual void playSound(int resourceId, bool looping) = 0;
    // PlaySound with no sound: stops whatever it is playing.
    virtual void stopSound() = 0;
};

// The process-wide sound system; a headless one unless a backend installs another.
SoundSystem& soundSystem();
void setSoundSystem(SoundSystem* system);

} // namespace platform
