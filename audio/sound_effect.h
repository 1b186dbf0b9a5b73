// A sound effect from a WAVE resource of the program. On the sound device it
// owns three buffers: the primary one, which carries a loop, and two
// duplicates sharing its samples, which take the one-shots in turn so that a
// quickly repeated effect sounds in up to two overlapping copies. Without the
// device it goes through the system's one-at-a-time player.
#pragma once

#include "platform/sound.h"
#include "resources/resource_ids.h"

#include <cstddef>
#include <cstdint>

namespace audio {

// The parts of a RIFF WAVE that a buffer is made from.
struct WaveChunks {
    platform::WaveFormat format;
    const uint8_t* samples = nullptr;
    uint32_t sampleBytes = 0;
};

// Walks the chunks until the first "fmt " (at least 14 bytes) and the first
// "data" chunk are both known; the chunks after them are never read. False
// when the data is no RIFF WAVE or one of the two is missing.
bool findWaveChunks(const uint8_t* data, size_t size, WaveChunks& chunks);

class SoundEffect {
public:
    ~SoundEffect();

    // True when the WAVE resource exists. Makes the device's buffers when the
    // sound device is available; a buffer that cannot be duplicated is fatal.
    bool load(int resourceId);
    void play();
    void stop();
    // Forgets the buffers without releasing them: they belong to the device.
    void unload();

    bool isLoaded() const { return loaded_; }
    bool isFromResource() const { return fromResource_; }
    int resource() const { return resource_; }

    int32_t volume = platform::VolumeMax; // all three buffers, hundredths of a decibel
    int32_t pan = platform::PanCenter;    // the primary buffer
    bool looping = false;

private:
    platform::SoundBuffer* createPrimaryBuffer(platform::SoundOutput& device);
    bool fillPrimaryBuffer();

    int resource_ = 0;
    uint32_t nextCopy_ = 0;
    bool deviceAvailable_ = false;
    bool loaded_ = false;
    bool fromResource_ = false;
    platform::SoundBuffer* buffers_[3] = {}; // primary, first and second duplicate
};

// The game's effects by their WAVE resource (resources/resource_ids.h).
using EffectResource = resources::SoundId;
using enum resources::SoundId;
inline constexpr const int (&effectResources)[10] = resources::soundIds;

// One global effect for each of them, in the same order.
extern SoundEffect soundEffects[10];
// The global effect of one of the resources above.
SoundEffect& soundEffect(EffectResource resource);

} // namespace audio
