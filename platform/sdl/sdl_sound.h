// The sound buffers and the fallback player over the audio mixer. A buffer
// keeps its samples at their own rate and resamples them to the device's as
// they play, with the volume and pan of DirectSound; its duplicates share the
// sample memory.
#pragma once

#include "platform/audio_mixer.h"
#include "platform/sdl/resample.h"
#include "platform/sound.h"

#include <map>
#include <memory>
#include <vector>

namespace platform {

// The memory a buffer and its duplicates share: what was written, as 16-bit
// samples at the buffer's own rate, which the mixer reads as it plays them.
struct BufferSamples {
    std::vector<int16_t> written;
};

class SdlSoundBuffer final : public SoundBuffer {
public:
    SdlSoundBuffer(AudioMixer& mixer, std::shared_ptr<BufferSamples> memory, const WaveFormat& format);

    bool status(uint32_t& flags) override;
    bool play(bool looping) override;
    bool stop() override;
    bool setVolume(int32_t volume) override;
    bool setPan(int32_t pan) override;
    bool restore() override { return true; } // the memory is never lost here
    bool write(const uint8_t* samples, size_t count) override;

    // Audio thread.
    void mixInto(float* out, int frames);

    const std::shared_ptr<BufferSamples>& memory() const { return memory_; }
    const WaveFormat& format() const { return format_; }

private:
    void updateGains();

    AudioMixer& mixer_;
    std::shared_ptr<BufferSamples> memory_;
    const WaveFormat format_;
    const std::shared_ptr<const RateConverter> converter_;
    int32_t volume_ = VolumeMax;
    int32_t pan_ = PanCenter;
    // Read by the audio thread; written with the mixer locked.
    bool playing_ = false;
    bool looping_ = false;
    RateConverter::Position position_;
    float gainLeft_ = 1, gainRight_ = 1;
};

class SdlSoundOutput final : public SoundOutput, public MixerSource {
public:
    explicit SdlSoundOutput(AudioMixer& mixer);
    ~SdlSoundOutput() override;

    bool setCooperativeLevel() override { return true; }
    SoundBuffer* createBuffer(uint32_t flags, uint32_t bytes, const WaveFormat& format) override;
    SoundBuffer* duplicateBuffer(SoundBuffer* original) override;

    void mixInto(float* out, int frames) override;

private:
    SoundBuffer* adopt(std::unique_ptr<SdlSoundBuffer> buffer);

    AudioMixer& mixer_;
    std::vector<std::unique_ptr<SdlSoundBuffer>> owned_;
    std::vector<SdlSoundBuffer*> voices_; // what the callback walks
};

// PlaySound: one resource at a time, converted to the mixer's format on
// first use and kept.
class SdlFallbackPlayer final : public MixerSource {
public:
    explicit SdlFallbackPlayer(AudioMixer& mixer);
    ~SdlFallbackPlayer() override;
    void play(int resourceId, bool looping);
    void stop();
    void mixInto(float* out, int frames) override;

private:
    const std::vector<float>* clip(int resourceId, bool looping);

    AudioMixer& mixer_;
    // Mono at the mixer's rate, by resource; a loop under -id - 1, converted as one.
    std::map<int, std::vector<float>> clips_;
    const std::vector<float>* sounding_ = nullptr;
    size_t position_ = 0;
    bool looping_ = false;
};

class SdlSoundSystem final : public SoundSystem {
public:
    // Without a mixer there is no device: no output opens, PlaySound is silent.
    explicit SdlSoundSystem(AudioMixer* mixer);
    std::unique_ptr<SoundOutput> createOutput() override;
    void playSound(int resourceId, bool looping) override;
    void stopSound() override;

private:
    AudioMixer* mixer_;
    std::unique_ptr<SdlFallbackPlayer> fallback_;
};

} // namespace platform
