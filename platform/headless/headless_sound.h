// Sound output that exists only in memory: tests read which buffers play,
// loop or were stopped, what the fallback player was asked for, and drive
// what a real device does on its own (a buffer playing to its end, memory
// being lost).
#pragma once

#include "platform/sound.h"

#include <vector>

namespace platform {

class HeadlessSoundSystem;

class HeadlessSoundBuffer final : public SoundBuffer {
public:
    HeadlessSoundBuffer(std::shared_ptr<std::vector<uint8_t>> memory, const WaveFormat& format, bool duplicate);

    bool status(uint32_t& flags) override;
    bool play(bool looping) override;
    bool stop() override;
    bool setVolume(int32_t value) override;
    bool setPan(int32_t value) override;
    bool restore() override;
    bool write(const uint8_t* samples, size_t count) override;

    // What the device does by itself.
    void playToEnd();
    void loseMemory();

    std::shared_ptr<std::vector<uint8_t>> memory; // shared with the duplicates
    WaveFormat format;
    bool duplicate = false;
    bool playing = false;
    bool looping = false;
    bool lost = false;
    bool failRestore = false;
    int32_t volume = VolumeMax;
    int32_t pan = PanCenter;
    int plays = 0; // play() calls that started the buffer from rest
    int restores = 0;
    int writes = 0;
};

class HeadlessSoundOutput final : public SoundOutput {
public:
    explicit HeadlessSoundOutput(HeadlessSoundSystem& system);
    ~HeadlessSoundOutput() override;

    bool setCooperativeLevel() override;
    SoundBuffer* createBuffer(uint32_t flags, uint32_t bytes, const WaveFormat& format) override;
    SoundBuffer* duplicateBuffer(SoundBuffer* original) override;

    std::vector<std::unique_ptr<HeadlessSoundBuffer>> buffers; // in the order made
    std::vector<uint32_t> createFlags;
    bool cooperativeLevelSet = false;

private:
    HeadlessSoundSystem& system_;
};

class HeadlessSoundSystem final : public SoundSystem {
public:
    std::unique_ptr<SoundOutput> createOutput() override;
    void playSound(int resourceId, bool looping) override;
    void stopSound() override;

    // The device that is open now, or null.
    HeadlessSoundOutput* output() { return open_.empty() ? nullptr : open_.back(); }

    // What the machine offers.
    bool deviceAvailable = true;
    bool acceptCooperativeLevel = true;
    bool failCreateBuffer = false;
    bool failDuplicate = false;

    // What was asked for.
    int outputsCreated = 0;
    int outputsReleased = 0;
    struct PlaySoundCall {
        int resourceId = 0; // 0: the call without a sound
        bool looping = false;
    };
    std::vector<PlaySoundCall> playSoundCalls;
    // The fallback player sounds one resource at a time; 0 when silent.
    int soundingResource = 0;
    bool soundingLoops = false;

private:
    friend class HeadlessSoundOutput;
    std::vector<HeadlessSoundOutput*> open_;
};

} // namespace platform
