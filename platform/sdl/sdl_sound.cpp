#include "platform/sdl/sdl_sound.h"

#include "platform/resources.h"
#include "platform/sdl/resample.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {
namespace {

// SDL allocates a chunk's declared length before it reads it; a chunk that
// claims more bytes than the resource holds would ask for gigabytes.
bool chunksFitResource(const uint8_t* data, size_t size)
{
    if (size < 12)
        return false;
    auto le32 = [](const uint8_t* p) {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    };
    // After the samples only the chunks SDL reads count: the goal sound's
    // last chunk even lacks the pad byte before it.
    bool samplesSeen = false;
    for (uint64_t at = 12; at + 8 <= size;) {
        const uint64_t length = le32(data + at + 4);
        const bool read = std::memcmp(data + at, "fmt ", 4) == 0 || std::memcmp(data + at, "fact", 4) == 0;
        if (at + 8 + length > size)
            return samplesSeen && !read;
        samplesSeen = samplesSeen || std::memcmp(data + at, "data", 4) == 0;
        at += 8 + length + (length & 1);
    }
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
    return format.formatTag == 1 && (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) && playableRate(format.samplesPerSec);
}

uint32_t bytesPerFrame(const WaveFormat& format)
{
    return format.channels * format.bitsPerSample / 8u;
}

// Hundredths of a decibel to a factor.
float gainOf(int32_t centibels)
{
    if (centibels <= VolumeMin)
        return 0.0f;
    return static_cast<float>(std::pow(10.0, std::min(centibels, 0) / 2000.0));
}

// Whole frames of 8- or 16-bit PCM as interleaved floats in [-1, 1).
std::vector<float> floatsOf(const std::vector<uint8_t>& bytes, const WaveFormat& format)
{
    const size_t frames = bytes.size() / bytesPerFrame(format);
    std::vector<float> out(frames * format.channels);
    for (size_t i = 0; i < out.size(); ++i) {
        if (format.bitsPerSample == 8) {
            out[i] = (bytes[i] - 128) / 128.0f;
        } else {
            const uint8_t* s = bytes.data() + 2 * i;
            out[i] = static_cast<int16_t>(s[0] | s[1] << 8) / 32768.0f;
        }
    }
    return out;
}

// Half the memory of floats, and finer than the 8- or 16-bit source.
std::vector<int16_t> sixteenBitsOf(const std::vector<float>& samples)
{
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i] * 32768.0f, -32768.0f, 32767.0f)));
    return out;
}

} // namespace

SdlSoundBuffer::SdlSoundBuffer(AudioMixer& mixer, std::shared_ptr<BufferSamples> memory, const WaveFormat& format)
    : mixer_(mixer), memory_(std::move(memory)), format_(format)
{
}

LoopEnds LoopEnds::of(const std::vector<int16_t>& looped, const std::vector<int16_t>& once)
{
    const size_t common = std::min(looped.size(), once.size());
    size_t bestStart = 0, bestLength = 0;
    for (size_t i = 0; i < common;) {
        if (looped[i] != once[i]) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < common && looped[i] == once[i])
            ++i;
        if (i - start > bestLength) {
            bestStart = start;
            bestLength = i - start;
        }
    }
    LoopEnds ends;
    ends.length = looped.size();
    ends.head.assign(looped.begin(), looped.begin() + static_cast<std::ptrdiff_t>(bestStart));
    ends.tailStart = bestStart + bestLength;
    ends.tail.assign(looped.begin() + static_cast<std::ptrdiff_t>(ends.tailStart), looped.end());
    return ends;
}

void SdlSoundBuffer::convertWritten(AudioMixer& mixer, BufferSamples& memory, const WaveFormat& format)
{
    const std::vector<float> frames = floatsOf(memory.written, format);
    const int rate = static_cast<int>(format.samplesPerSec);
    std::vector<int16_t> once = sixteenBitsOf(resampleFrames(frames, format.channels, rate, mixer.sampleRate(), false));
    LoopEnds loop =
        LoopEnds::of(sixteenBitsOf(resampleFrames(frames, format.channels, rate, mixer.sampleRate(), true)), once);
    MixerLock hold(mixer);
    memory.once.swap(once);
    std::swap(memory.loop, loop);
}

bool SdlSoundBuffer::status(uint32_t& flags)
{
    MixerLock hold(mixer_);
    flags = 0;
    if (playing_)
        flags |= BufferPlaying | (looping_ ? uint32_t{BufferLooping} : 0u);
    return true;
}

bool SdlSoundBuffer::play(bool looping)
{
    finishConversion();
    // Never written: it plays its silence, made only now, since the game
    // writes every buffer before it plays it.
    if (memory_->once.empty() && memory_->frames > 0) {
        std::vector<int16_t> silence(memory_->frames * format_.channels, 0);
        LoopEnds loop;
        loop.tailStart = loop.length = silence.size();
        MixerLock hold(mixer_);
        memory_->once.swap(silence);
        std::swap(memory_->loop, loop);
    }
    MixerLock hold(mixer_);
    playing_ = (looping ? memory_->loop.length : memory_->once.size()) > 0;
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
    float left = gain * gainOf(pan_ > 0 ? -pan_ : 0);
    float right = gain * gainOf(pan_ < 0 ? pan_ : 0);
    MixerLock hold(mixer_);
    gainLeft_ = left;
    gainRight_ = right;
}

// The conversion runs before the lock is taken: the callback waits only for the swap.
bool SdlSoundBuffer::write(const uint8_t* samples, size_t count)
{
    finishConversion(); // it reads what is written here
    std::memcpy(memory_->written.data(), samples, std::min(count, memory_->written.size()));
    BufferSamples* memory = memory_.get();
    // One conversion at a time, in the order written, at a low priority: the
    // window's thread keeps the other core while the sounds are converted.
    static std::shared_future<void> previous;
    previous = std::async(std::launch::async, [&mixer = mixer_, memory, format = format_, before = previous] {
                   setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
                   if (before.valid())
                       before.wait();
                   convertWritten(mixer, *memory, format);
               }).share();
    memory->conversion = previous;
    return true;
}

void SdlSoundBuffer::finishConversion()
{
    if (memory_->conversion.valid())
        memory_->conversion.wait();
}

void SdlSoundBuffer::mixInto(float* out, int frames)
{
    if (!playing_)
        return;
    const std::vector<int16_t>& once = memory_->once;
    const LoopEnds& loop = memory_->loop;
    const size_t channels = format_.channels;
    const size_t length = (looping_ ? loop.length : once.size()) / channels;
    const float left = gainLeft_ / 32768.0f, right = gainRight_ / 32768.0f;
    for (int i = 0; i < frames; ++i) {
        if (position_ >= length) { // the loop and the one-shot differ in length by a frame
            position_ = 0;
            if (length == 0)
                return;
        }
        const size_t first = position_ * channels, last = first + channels - 1;
        out[2 * i] += (looping_ ? loop.at(first, once) : once[first]) * left;
        out[2 * i + 1] += (looping_ ? loop.at(last, once) : once[last]) * right;
        if (++position_ == length) {
            position_ = 0;
            if (!looping_) {
                // Played to its end: back at the beginning, at rest.
                playing_ = false;
                return;
            }
        }
    }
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
    std::vector<SdlSoundBuffer*> next = voices_;
    next.push_back(buffer.get());
    {
        MixerLock hold(mixer_);
        voices_.swap(next);
    }
    owned_.push_back(std::move(buffer));
    return owned_.back().get();
}

SoundBuffer* SdlSoundOutput::createBuffer(uint32_t, uint32_t bytes, const WaveFormat& format)
{
    if (!playableFormat(format) || bytes < bytesPerFrame(format))
        return nullptr;
    auto memory = std::make_shared<BufferSamples>();
    memory->written.assign(bytes, uint8_t(format.bitsPerSample == 8 ? 128 : 0));
    // Silence at any rate is silence: only its length needs working out.
    const size_t frames = bytes / bytesPerFrame(format);
    memory->frames = static_cast<size_t>(
        std::lround(static_cast<double>(frames) * mixer_.sampleRate() / static_cast<double>(format.samplesPerSec)));
    return adopt(std::make_unique<SdlSoundBuffer>(mixer_, std::move(memory), format));
}

SoundBuffer* SdlSoundOutput::duplicateBuffer(SoundBuffer* original)
{
    auto* source = dynamic_cast<SdlSoundBuffer*>(original);
    if (!source)
        return nullptr;
    return adopt(std::make_unique<SdlSoundBuffer>(mixer_, source->memory(), source->format()));
}

void SdlSoundOutput::mixInto(float* out, int frames)
{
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
    const int key = looping ? -resourceId - 1 : resourceId;
    auto known = clips_.find(key);
    if (known != clips_.end())
        return &known->second;

    ResourceBytes bytes = findResource(ResourceType::Wave, resourceId);
    if (!bytes || !chunksFitResource(bytes.data, bytes.size))
        return nullptr;
    SDL_AudioSpec waveFormat;
    Uint8* samples = nullptr;
    Uint32 length = 0;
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
    std::vector<float> mono;
    // A WAVE without samples has nothing to convert (and no buffer to copy from).
    if (length > 0 && SDL_BuildAudioCVT(&convert, waveFormat.format, waveFormat.channels, waveFormat.freq, AUDIO_F32SYS,
                                        1, waveFormat.freq) >= 0) {
        std::vector<Uint8> work(size_t(length) * static_cast<size_t>(convert.len_mult));
        std::memcpy(work.data(), samples, length);
        convert.buf = work.data();
        convert.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&convert) == 0) {
            mono.resize(static_cast<size_t>(convert.len_cvt) / sizeof(float));
            if (!mono.empty())
                std::memcpy(mono.data(), work.data(), mono.size() * sizeof(float));
        }
    }
    SDL_FreeWAV(samples);
    mono = resampleFrames(mono, 1, waveFormat.freq, mixer_.sampleRate(), looping);
    if (mono.empty())
        return nullptr;
    return &clips_.emplace(key, std::move(mono)).first->second;
}

void SdlFallbackPlayer::play(int resourceId, bool looping)
{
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
    for (int i = 0; i < frames && sounding_; ++i) {
        float sample = (*sounding_)[position_];
        out[2 * i] += sample;
        out[2 * i + 1] += sample;
        if (++position_ == sounding_->size()) {
            position_ = 0;
            if (!looping_)
                sounding_ = nullptr;
        }
    }
}

SdlSoundSystem::SdlSoundSystem(AudioMixer* mixer) : mixer_(mixer)
{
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
