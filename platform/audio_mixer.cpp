#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

AudioMixer::AudioMixer(int sampleRate)
    : sampleRate_(sampleRate), releaseStep_(1 - std::exp(-1 / (LimiterRelease * std::max(sampleRate, 1))))
{
}

void AudioMixer::mix(float* out, int frames)
{
    std::fill(out, out + 2 * frames, 0.0f);
    for (MixerSource* source : sources_)
        source->mixInto(out, frames);
    limit(out, frames);
    framesMixed_ += static_cast<uint64_t>(frames);
}

// Both channels share one gain, so that the picture stays where it is. A
// frame over the threshold sets the gain at once (nothing is delayed to see it
// coming); the frames after it keep their shape, scaled a little less each
// time, rather than being clipped flat. Back within a hundred-thousandth of
// unity the gain is unity again, and samples pass unchanged.
void AudioMixer::limit(float* out, int frames)
{
    constexpr double knee = 1.0 - LimiterThreshold;
    double gain = limiterGain_;
    for (float* frame = out; frame < out + 2 * frames; frame += 2) {
        const double peak = std::max(std::abs(frame[0]), std::abs(frame[1]));
        if (peak > LimiterThreshold)
            gain = std::min(gain, (LimiterThreshold + knee * std::tanh((peak - LimiterThreshold) / knee)) / peak);
        if (gain == 1.0)
            continue;
        for (int side = 0; side < 2; ++side)
            frame[side] = std::clamp(static_cast<float>(frame[side] * gain), -1.0f, 1.0f);
        gain += (1.0 - gain) * releaseStep_;
        if (gain > 1.0 - 1e-5)
            gain = 1.0;
    }
    limiterGain_ = gain;
}

// The list is swapped whole under the lock, so the callback waits for no allocation.
void AudioMixer::addSource(MixerSource* source)
{
    std::vector<MixerSource*> next = sources_;
    next.push_back(source);
    MixerLock hold(*this);
    sources_.swap(next);
}

void AudioMixer::removeSource(MixerSource* source)
{
    std::vector<MixerSource*> next = sources_;
    next.erase(std::remove(next.begin(), next.end(), source), next.end());
    MixerLock hold(*this);
    sources_.swap(next);
}

void AudioMixer::lock()
{
    if (device_)
        device_->lock();
}

void AudioMixer::unlock()
{
    if (device_)
        device_->unlock();
}

namespace {
AudioMixer* processMixer = nullptr;
}

AudioMixer* audioMixer()
{
    return processMixer;
}

void setAudioMixer(AudioMixer* mixer)
{
    processMixer = mixer;
}

} // namespace platform
