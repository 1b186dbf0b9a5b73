// The sound buffers and the fallback player over the audio mixer. A buffer
// plays its samples at their own rate, resampled to the device's, with the
// volume and pan of DirectSound; its duplicates share the sample memory.
// Each write converts the samples to the mixer's rate once, in the
// background, so that playing only reads and start-up does not wait.
#pragma once

#include "platform/audio_mixer.h"
#include "platform/sound.h"

#include <future>
#include <map>
#include <vector>

namespace platform {

// The memory a buffer and its duplicates share.
// The loop of a buffer differs from its one-shot only near its ends, where
// the resampler sees the other end instead of silence: only those are kept.
struct LoopEnds {
    std::vector<int16_t> head; // the loop's first samples
    std::vector<int16_t> tail; // its samples from tailStart on
    size_t tailStart = 0;      // between the two, the one-shot's samples
    size_t length = 0;         // the loop's samples in all

    // Splits `looped` at the longest stretch it shares with `once`.
    static LoopEnds of(const std::vector<int16_t>& looped, const std::vector<int16_t>& once);
    int16_t at(size_t index, const std::vector<int16_t>& once) const
    {
        if (index < head.size())
            return head[index];
        return index < tailStart ? once[index] : tail[index - tailStart];
    }
};

struct BufferSamples {
    std::vector<uint8_t> written; // in the buffer's own format
    // Interleaved 16-bit frames at the mixer's rate, read by the audio thread
    // and replaced with the mixer locked: played once, and played as a loop.
    // Empty until the first write is converted.
    std::vector<int16_t> once;
    LoopEnds loop;
    // Frames at the mixer's rate of what the buffer holds, written or not.
    size_t frames = 0;
    // The conversion of the last write, on a thread of its own; the game
    // thread waits for it only where it needs the result.
    std::shared_future<void> conversion;

    BufferSamples() = default;
    BufferSamples(const BufferSamples&) = delete;
    BufferSamples& operator=(const BufferSamples&) = delete;
    ~BufferSamples()
    {
        if (conversion.valid())
            conversion.wait();
    }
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

    // Converts the written samples to the mixer's rate, once and as a loop.
    static void convertWritten(AudioMixer& mixer, BufferSamples& memory, const WaveFormat& format);

private:
    void updateGains();
    void finishConversion();

    AudioMixer& mixer_;
    std::shared_ptr<BufferSamples> memory_;
    const WaveFormat format_;
    int32_t volume_ = VolumeMax;
    int32_t pan_ = PanCenter;
    // Read by the audio thread; written with the mixer locked.
    bool playing_ = false;
    bool looping_ = false;
    size_t position_ = 0; // in frames at the mixer's rate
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
