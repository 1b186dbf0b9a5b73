// The one mixer behind the audio device: its callback adds up the sources
// (effect buffers, the fallback player, the MIDI synthesizer) into stereo
// float frames. The callback never waits on the game thread; the game thread
// makes its changes between lock() and unlock(), which hold the callback off
// only for that moment. Without a device (offline) the owner calls mix() itself.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class MixerSource {
public:
    virtual ~MixerSource() = default;
    // Adds `frames` interleaved stereo frames into `out`. Runs on the audio thread.
    virtual void mixInto(float* out, int frames) = 0;
};

class AudioMixer {
public:
    explicit AudioMixer(int sampleRate) : sampleRate_(sampleRate) {}
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int sampleRate() const { return sampleRate_; }

    // The audio callback's work: `frames` stereo frames, clipped to [-1, 1].
    void mix(float* out, int frames);
    // Frames mixed so far, read on the mixing thread or with the lock held.
    uint64_t framesMixed() const { return framesMixed_; }

    void addSource(MixerSource* source);
    void removeSource(MixerSource* source);

    // From now on lock() holds off the callback of this SDL audio device; 0: offline.
    void attachDevice(uint32_t device) { device_ = device; }
    uint32_t device() const { return device_; }
    void lock();
    void unlock();

private:
    const int sampleRate_;
    uint32_t device_ = 0;
    std::vector<MixerSource*> sources_;
    uint64_t framesMixed_ = 0;
};

// Holds the mixer's lock for a scope.
class MixerLock {
public:
    explicit MixerLock(AudioMixer& mixer) : mixer_(mixer) { mixer_.lock(); }
    ~MixerLock() { mixer_.unlock(); }
    MixerLock(const MixerLock&) = delete;
    MixerLock& operator=(const MixerLock&) = delete;

private:
    AudioMixer& mixer_;
};

// Converts interleaved frames from one rate to another with a band-limited
// (windowed sinc) resampler, so that nothing above the lower rate's Nyquist
// frequency mirrors into the result. A periodic signal is converted as one
// period of an endless loop: its last frame leads into its first.
std::vector<float> resampleFrames(const std::vector<float>& frames, int channels, int fromRate, int toRate,
                                  bool periodic);

} // namespace platform
