#include "platform/audio_mixer.h"

#include <algorithm>

namespace platform {

void AudioMixer::mix(float* out, int frames)
{
    std::fill(out, out + 2 * frames, 0.0f);
    for (MixerSource* source : sources_)
        source->mixInto(out, frames);
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    framesMixed_ += static_cast<uint64_t>(frames);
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
