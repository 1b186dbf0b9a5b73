// The one mixer behind the audio device: its callback adds up the sources
// (effect buffers, the fallback player, the MIDI synthesizer) into stereo
// float frames. The callback never waits on the game thread; the game thread
// makes its changes between lock() and unlock(), which hold the callback off
// only for that moment. Without a device (offline) the owner calls mix() itself.
// No audio library here: the device's backend lends the lock, and every
// backend that makes sound (SDL's effects, FluidSynth's music) feeds this.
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

// What the audio device lends the mixer: holding its callback off.
class AudioDeviceLock {
public:
    virtual ~AudioDeviceLock() = default;
    virtual void lock() = 0;
    virtual void unlock() = 0;
};

class AudioMixer {
public:
    explicit AudioMixer(int sampleRate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int sampleRate() const { return sampleRate_; }

    // The audio callback's work: `frames` stereo frames, the sources' sum
    // brought within [-1, 1] by a limiter. While the sum stays within
    // LimiterThreshold the limiter lets every sample through as it is; a
    // louder frame turns the gain down at once, just far enough that it comes
    // out on a soft knee between the threshold and full scale, and the gain
    // comes back with a time constant of LimiterRelease seconds.
    void mix(float* out, int frames);
    static constexpr float LimiterThreshold = 0.9f;
    static constexpr double LimiterRelease = 0.05;
    // Frames mixed so far, read on the mixing thread or with the lock held.
    uint64_t framesMixed() const { return framesMixed_; }

    void addSource(MixerSource* source);
    void removeSource(MixerSource* source);

    // From now on lock() holds off the callback of this device; null: offline.
    void attachDevice(AudioDeviceLock* device) { device_ = device; }
    void lock();
    void unlock();

private:
    const int sampleRate_;
    AudioDeviceLock* device_ = nullptr;
    std::vector<MixerSource*> sources_;
    uint64_t framesMixed_ = 0;
    void limit(float* out, int frames);
    const double releaseStep_;
    double limiterGain_ = 1.0;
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

// The mixer of the open audio device, null without one. The device's backend
// sets it; the sound and music backends feed it.
AudioMixer* audioMixer();
void setAudioMixer(AudioMixer* mixer);

} // namespace platform
