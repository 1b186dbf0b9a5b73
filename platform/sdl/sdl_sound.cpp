/*
 * Plays sound buffers and PlaySound resources by adding them into the audio mixer's stereo float
 * output. An SdlSoundOutput registers with the mixer as a source, owns each buffer it creates or
 * duplicates, and on each mixer callback walks its voice list so every playing buffer adds its
 * resampled, gain-scaled frames. Buffers take 8- or 16-bit PCM in write(), keep it as 16-bit
 * samples in memory shared with their duplicates, and resample to the mixer's rate while playing.
 * SdlFallbackPlayer loads a WAVE resource through SDL once, converts it to mono floats at the
 * mixer's rate, caches it and sounds one clip at a time. Members the audio thread reads are
 * written by the other methods under MixerLock.
 */
#include "platform/sdl/sdl_sound.h"

#include "platform/resources.h"
#include "platform/sdl/resample.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// SDL allocates a chunk's declared length before it reads it; a chunk that
// claims more bytes than the resource holds would ask for gigabytes.
bool chunksFitResource(const uint8_t* data, size_t size)
{
    // Fewer than 12 bytes cannot hold the RIFF header and WAVE tag that the walk skips.
    if (size < 12)
        return false;
    auto le32 = [](const uint8_t* p) {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    };
    // After the samples only the chunks SDL reads count: the goal sound's
    // last chunk even lacks the pad byte before it.
    bool samplesSeen = false;
    // Each chunk has an 8-byte header: a four-letter id, then a little-endian length. The 64-bit
    // offset keeps at + 8 + length from wrapping for any 32-bit length.
    for (uint64_t at = 12; at + 8 <= size;) {
        const uint64_t length = le32(data + at + 4);
        const bool read = std::memcmp(data + at, "fmt ", 4) == 0 || std::memcmp(data + at, "fact", 4) == 0;
        // A chunk running past the end passes only after the samples and only if SDL would not
        // read it. A truncated 'data' chunk itself fails, because samplesSeen is set only after
        // this check.
        if (at + 8 + length > size)
            return samplesSeen && !read;
        samplesSeen = samplesSeen || std::memcmp(data + at, "data", 4) == 0;
        // Chunks are padded to even lengths, so a 5-byte chunk at offset 12 moves the walk to 12 +
        // 8 + 5 + 1 = 26.
        at += 8 + length + (length & 1);
    }
    // Fewer than 8 bytes left cannot start another chunk, so every chunk header found lay inside
    // the resource.
    return true;
}

// The rates a sound buffer takes; outside them a conversion's lengths would
// overflow (a rate read from a damaged header can be anything).
constexpr uint32_t LowestRate = 100;
constexpr uint32_t HighestRate = 200000;

bool playableRate(int64_t rate)
{
    return rate >= LowestRate && rate <= HighestRate;
}

bool playableFormat(const WaveFormat& format)
{
    // Only uncompressed PCM (tag 1), mono or stereo, 8 or 16 bits, at a playable rate; anything
    // else makes createBuffer return null.
    return format.formatTag == 1 && (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) && playableRate(format.samplesPerSec);
}

uint32_t bytesPerFrame(const WaveFormat& format)
{
    // Stereo 16-bit: 2 * 16 / 8 = 4 bytes per frame.
    return format.channels * format.bitsPerSample / 8u;
}

// Hundredths of a decibel to a factor.
float gainOf(int32_t centibels)
{
    // At or below -10000 the factor is exactly 0, not the 10^-5 the formula would give. Positive
    // values are clamped to 0, which gives factor 1.
    if (centibels <= VolumeMin)
        return 0.0f;
    // For example, -600 gives 10^(-0.3), about 0.5.
    return static_cast<float>(std::pow(10.0, std::min(centibels, 0) / 2000.0));
}

} // namespace

// The converter is fixed here from the buffer's rate and the mixer's rate. createBuffer has
// already checked the rate with playableFormat, and a duplicate reuses a checked format.
SdlSoundBuffer::SdlSoundBuffer(AudioMixer& mixer, std::shared_ptr<BufferSamples> memory, const WaveFormat& format)
    : mixer_(mixer), memory_(std::move(memory)), format_(format),
      converter_(RateConverter::between(static_cast<int>(format.samplesPerSec), mixer.sampleRate()))
{
}

bool SdlSoundBuffer::status(uint32_t& flags)
{
    MixerLock hold(mixer_);
    flags = 0;
    // BufferLooping is reported only together with BufferPlaying.
    if (playing_)
        flags |= BufferPlaying | (looping_ ? uint32_t{BufferLooping} : 0u);
    return true;
}

bool SdlSoundBuffer::play(bool looping)
{
    MixerLock hold(mixer_);
    // The position is left alone, so a stopped buffer resumes where it stopped; mixInto rewinds
    // one that ran to its end.
    playing_ = true;
    looping_ = looping;
    return true;
}

bool SdlSoundBuffer::stop()
{
    MixerLock hold(mixer_);
    playing_ = false;
    return true;
}

bool SdlSoundBuffer::setVolume(int32_t volume)
{
    volume_ = volume;
    updateGains();
    return true;
}

bool SdlSoundBuffer::setPan(int32_t pan)
{
    pan_ = pan;
    updateGains();
    return true;
}

void SdlSoundBuffer::updateGains()
{
    float gain = gainOf(volume_);
    // Pan attenuates only the far side. Pan 2000 leaves the right at the volume gain and scales
    // the left by gainOf(-2000) = 0.1.
    float left = gain * gainOf(pan_ > 0 ? -pan_ : 0);
    float right = gain * gainOf(pan_ < 0 ? pan_ : 0);
    // Both gains are computed first and stored together under the lock, so no mixed frame pairs an
    // old left gain with a new right gain.
    MixerLock hold(mixer_);
    gainLeft_ = left;
    gainRight_ = right;
}

bool SdlSoundBuffer::write(const uint8_t* samples, size_t count)
{
    std::vector<int16_t>& written = memory_->written;
    MixerLock hold(mixer_);
    if (format_.bitsPerSample == 8) {
        // 8-bit PCM is unsigned around 128: byte 0 becomes -32768 and byte 255 becomes 32512.
        // Copying stops at the shorter of the input and the buffer, and the rest keeps its old
        // samples.
        for (size_t i = 0; i < std::min(count, written.size()); ++i)
            written[i] = static_cast<int16_t>((samples[i] - 128) * 256);
    } else {
        // 16-bit samples are little-endian byte pairs, and an odd trailing byte is ignored.
        for (size_t i = 0; i < std::min(count / 2, written.size()); ++i)
            written[i] = static_cast<int16_t>(samples[2 * i] | samples[2 * i + 1] << 8);
    }
    return true;
}

void SdlSoundBuffer::mixInto(float* out, int frames)
{
    if (!playing_)
        return;
    // Copies the members that the loop reads: written through `out`, they
    // would be read again for every frame.
    const int16_t* samples = memory_->written.data();
    const int channels = format_.channels;
    // Length is in frames, and interleaved stereo holds two samples per frame.
    const size_t length = memory_->written.size() / format_.channels;
    const RateConverter& converter = *converter_;
    const bool looping = looping_;
    const float gainLeft = gainLeft_, gainRight = gainRight_;
    RateConverter::Position at = position_;
    for (int i = 0; i < frames; ++i) {
        const float left = converter.sampleAt(samples, length, channels, 0, at, looping);
        const float right = channels == 1 ? left : converter.sampleAt(samples, length, channels, 1, at, looping);
        out[2 * i] += left * gainLeft;
        out[2 * i + 1] += right * gainRight;
        // When advance reports running off the end, a loop keeps the overshoot by taking the frame
        // modulo the length instead of restarting at 0.
        if (!converter.advance(at, length)) {
            if (looping) {
                at.frame %= length;
            } else {
                // Played to its end: back at the beginning, at rest.
                at = {};
                playing_ = false;
                break;
            }
        }
    }
    position_ = at;
}

SdlSoundOutput::SdlSoundOutput(AudioMixer& mixer) : mixer_(mixer)
{
    mixer_.addSource(this);
}

SdlSoundOutput::~SdlSoundOutput()
{
    mixer_.removeSource(this);
}

SoundBuffer* SdlSoundOutput::adopt(std::unique_ptr<SdlSoundBuffer> buffer)
{
    // The grown list is built outside the lock and only swapped in under it, so the audio thread's
    // walk never waits on the allocation.
    std::vector<SdlSoundBuffer*> next = voices_;
    next.push_back(buffer.get());
    {
        MixerLock hold(mixer_);
        voices_.swap(next);
    }
    // The output owns every buffer, and the returned pointer lives as long as the output.
    owned_.push_back(std::move(buffer));
    return owned_.back().get();
}

SoundBuffer* SdlSoundOutput::createBuffer(uint32_t, uint32_t bytes, const WaveFormat& format)
{
    // A buffer smaller than one frame is refused. Larger sizes are rounded down to whole frames:
    // 1001 bytes of 16-bit stereo give 250 frames, 500 samples.
    if (!playableFormat(format) || bytes < bytesPerFrame(format))
        return nullptr;
    auto memory = std::make_shared<BufferSamples>();
    // Silence until written.
    memory->written.assign(bytes / bytesPerFrame(format) * format.channels, 0);
    return adopt(std::make_unique<SdlSoundBuffer>(mixer_, std::move(memory), format));
}

SoundBuffer* SdlSoundOutput::duplicateBuffer(SoundBuffer* original)
{
    // Only this backend's buffers can be duplicated; null or another kind gives null. The copy
    // shares the sample memory but has its own position, volume and pan.
    auto* source = dynamic_cast<SdlSoundBuffer*>(original);
    if (!source)
        return nullptr;
    return adopt(std::make_unique<SdlSoundBuffer>(mixer_, source->memory(), source->format()));
}

void SdlSoundOutput::mixInto(float* out, int frames)
{
    // Runs on the audio thread; adopt swaps voices_ only under the mixer lock.
    for (SdlSoundBuffer* voice : voices_)
        voice->mixInto(out, frames);
}

SdlFallbackPlayer::SdlFallbackPlayer(AudioMixer& mixer) : mixer_(mixer)
{
    mixer_.addSource(this);
}

SdlFallbackPlayer::~SdlFallbackPlayer()
{
    mixer_.removeSource(this);
}

const std::vector<float>* SdlFallbackPlayer::clip(int resourceId, bool looping)
{
    // Looping and one-shot versions are converted differently, so they are cached apart: -id - 1
    // maps resource 5 to -6 and resource 0 to -1.
    const int key = looping ? -resourceId - 1 : resourceId;
    auto known = clips_.find(key);
    if (known != clips_.end())
        return &known->second;

    ResourceBytes bytes = findResource(ResourceType::Wave, resourceId);
    // Resources whose chunk lengths overrun the bytes are refused before SDL allocates from them.
    if (!bytes || !chunksFitResource(bytes.data, bytes.size))
        return nullptr;
    SDL_AudioSpec waveFormat;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // Passing 1 to SDL_LoadWAV_RW makes it close the RWops, whether it succeeds or fails.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data, static_cast<int>(bytes.size));
    if (!source || !SDL_LoadWAV_RW(source, 1, &waveFormat, &samples, &length))
        return nullptr;
    if (!playableRate(waveFormat.freq)) {
        SDL_FreeWAV(samples);
        return nullptr;
    }
    // SDL converts the format and the channels; the rate goes through the
    // mixer's band-limited resampler.
    SDL_AudioCVT convert;
    std::vector<int16_t> mono;
    // A WAVE without samples has nothing to convert (and no buffer to copy from).
    if (length > 0 && SDL_BuildAudioCVT(&convert, waveFormat.format, waveFormat.channels, waveFormat.freq, AUDIO_S16SYS,
                                        1, waveFormat.freq) >= 0) {
        std::vector<Uint8> work(size_t(length) * static_cast<size_t>(convert.len_mult));
        std::memcpy(work.data(), samples, length);
        convert.buf = work.data();
        convert.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&convert) == 0) {
            // If building or converting fails, mono stays empty.
            mono.resize(static_cast<size_t>(convert.len_cvt) / sizeof(int16_t));
            if (!mono.empty())
                std::memcpy(mono.data(), work.data(), mono.size() * sizeof(int16_t));
        }
    }
    SDL_FreeWAV(samples);
    std::vector<float> clip = RateConverter::between(waveFormat.freq, mixer_.sampleRate())->convert(mono, looping);
    // Empty results are not cached, so a failing resource is tried again on each play.
    if (clip.empty())
        return nullptr;
    // Map elements never move, so sounding_ may keep this pointer while later clips are added.
    return &clips_.emplace(key, std::move(clip)).first->second;
}

void SdlFallbackPlayer::play(int resourceId, bool looping)
{
    // Loading happens before locking, so the audio thread never waits on decoding. A failed load
    // yields null, and play then silences the player.
    const std::vector<float>* next = clip(resourceId, looping);
    MixerLock hold(mixer_);
    sounding_ = next;
    position_ = 0;
    looping_ = looping;
}

void SdlFallbackPlayer::stop()
{
    MixerLock hold(mixer_);
    sounding_ = nullptr;
}

void SdlFallbackPlayer::mixInto(float* out, int frames)
{
    // Stops once a one-shot clip ends. Each mono sample goes unscaled to both sides.
    for (int i = 0; i < frames && sounding_; ++i) {
        float sample = (*sounding_)[position_];
        out[2 * i] += sample;
        out[2 * i + 1] += sample;
        // With a 3-sample clip at position 2, the increment reaches 3 and the position wraps to 0.
        // A one-shot clip then clears sounding_.
        if (++position_ == sounding_->size()) {
            position_ = 0;
            if (!looping_)
                sounding_ = nullptr;
        }
    }
}

SdlSoundSystem::SdlSoundSystem(AudioMixer* mixer) : mixer_(mixer)
{
    // Without a mixer there is no fallback player, so playSound and stopSound do nothing.
    if (mixer_)
        fallback_ = std::make_unique<SdlFallbackPlayer>(*mixer_);
}

std::unique_ptr<SoundOutput> SdlSoundSystem::createOutput()
{
    if (!mixer_)
        return nullptr;
    return std::make_unique<SdlSoundOutput>(*mixer_);
}

void SdlSoundSystem::playSound(int resourceId, bool looping)
{
    if (fallback_)
        fallback_->play(resourceId, looping);
}

void SdlSoundSystem::stopSound()
{
    if (fallback_)
        fallback_->stop();
}

} // namespace platform
