#include "platform/fluidsynth/fluidsynth_midi.h"

#include "platform/sdl/audio_mixer.h"
#include "platform/sdl/sdl_audio.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fluidsynth.h>

namespace platform {

struct FluidSynthMidiSystem::Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    ~Synth()
    {
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
};

std::string findSoundFont(const std::string& directory)
{
    for (const char* name : {"default-GM.sf2", "TimGM6mb.sf2"}) {
        std::filesystem::path path = std::filesystem::path(directory) / name;
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error))
            return path.string();
    }
    return {};
}

class FluidSynthStream final : public MidiStream, public MixerSource {
public:
    FluidSynthStream(FluidSynthMidiSystem& system, MidiCallback callback, void* instance)
        : system_(system), mixer_(*system.mixer_), synth_(system.synth_->synth), callback_(callback),
          instance_(instance)
    {
        fluid_synth_system_reset(synth_);
        mixer_.addSource(this);
    }

    ~FluidSynthStream() override { close(); }

    uint32_t setTimeDivision(uint32_t division) override
    {
        if (closed_)
            return MidiInvalidHandle;
        MixerLock hold(mixer_);
        division_ = division & 0xFFFF;
        return MidiNoError;
    }

    uint32_t prepareHeader(MidiHeader& header) override
    {
        if (closed_)
            return MidiInvalidHandle;
        if ((!header.events && header.bytesRecorded) || header.bytesRecorded > header.bufferLength ||
            header.bytesRecorded % sizeof(MidiEvent))
            return MidiError;
        header.flags |= MidiHeaderPrepared;
        return MidiNoError;
    }

    uint32_t unprepareHeader(MidiHeader& header) override
    {
        if (closed_)
            return MidiInvalidHandle;
        if (header.flags & MidiHeaderInQueue)
            return MidiError;
        header.flags &= ~MidiHeaderPrepared;
        return MidiNoError;
    }

    uint32_t out(MidiHeader& header) override
    {
        if (closed_)
            return MidiInvalidHandle;
        if (!(header.flags & MidiHeaderPrepared))
            return MidiNotPrepared;
        MixerLock hold(mixer_);
        if (queued_ == queue_.size())
            return MidiError;
        header.flags = (header.flags & ~MidiHeaderDone) | MidiHeaderInQueue;
        queue_[(first_ + queued_) % queue_.size()] = &header;
        ++queued_;
        return MidiNoError;
    }

    uint32_t restart() override
    {
        if (closed_)
            return MidiInvalidHandle;
        MixerLock hold(mixer_);
        paused_ = false;
        return MidiNoError;
    }

    uint32_t stop() override
    {
        if (closed_)
            return MidiInvalidHandle;
        std::array<MidiHeader*, 16> returned{};
        size_t count = 0;
        {
            MixerLock hold(mixer_);
            paused_ = true;
            for (int channel = 0; channel < 16; ++channel)
                fluid_synth_cc(synth_, channel, 123, 0); // all notes off
            while (queued_) {
                returned[count++] = queue_[first_];
                first_ = (first_ + 1) % queue_.size();
                --queued_;
            }
            eventIndex_ = 0;
            waiting_ = false;
            samplesToEvent_ = 0;
        }
        for (size_t i = 0; i < count; ++i)
            handBack(*returned[i]);
        return MidiNoError;
    }

    uint32_t close() override
    {
        if (closed_)
            return MidiInvalidHandle;
        stop();
        mixer_.removeSource(this);
        {
            MixerLock hold(mixer_);
            fluid_synth_system_reset(synth_);
        }
        closed_ = true;
        system_.streamOpen_ = false;
        return MidiNoError;
    }

    void mixInto(float* out, int frames) override
    {
        int completions = 0;
        while (frames > 0) {
            int chunk = std::min<int>(frames, static_cast<int>(left_.size()));
            if (!paused_) {
                // Everything due now, with a bound so that a song of no length cannot spin.
                while (queued_ && completions < 64) {
                    if (!waiting_)
                        startWaiting();
                    if (samplesToEvent_ >= 1.0)
                        break;
                    if (dispatchCurrent())
                        ++completions;
                }
                if (queued_ && waiting_ && samplesToEvent_ >= 1.0)
                    chunk = std::min(chunk, static_cast<int>(std::ceil(samplesToEvent_ - 1e-9)));
            }
            fluid_synth_write_float(synth_, chunk, left_.data(), 0, 1, right_.data(), 0, 1);
            for (int i = 0; i < chunk; ++i) {
                out[2 * i] += left_[i];
                out[2 * i + 1] += right_[i];
            }
            if (!paused_ && waiting_)
                samplesToEvent_ -= chunk;
            out += 2 * chunk;
            frames -= chunk;
        }
    }

private:
    const MidiHeader& current() const { return *queue_[first_]; }
    uint32_t eventsIn(const MidiHeader& header) const
    {
        return header.bytesRecorded / static_cast<uint32_t>(sizeof(MidiEvent));
    }

    // The current event's delta, in samples at the tempo now in force.
    void startWaiting()
    {
        waiting_ = true;
        const MidiHeader& header = current();
        if (eventIndex_ >= eventsIn(header))
            return;
        const double ticks = header.events[eventIndex_].delta;
        const double division = division_ ? division_ : 96;
        samplesToEvent_ += ticks * tempo_ / division * mixer_.sampleRate() / 1e6;
    }

    // Sends the current event to the synthesizer; true when that finished the buffer.
    bool dispatchCurrent()
    {
        MidiHeader& header = *queue_[first_];
        if (eventIndex_ < eventsIn(header))
            send(header.events[eventIndex_++].event);
        waiting_ = false;
        if (eventIndex_ < eventsIn(header))
            return false;
        first_ = (first_ + 1) % queue_.size();
        --queued_;
        eventIndex_ = 0;
        handBack(header);
        return true;
    }

    void handBack(MidiHeader& header)
    {
        header.flags = (header.flags & ~MidiHeaderInQueue) | MidiHeaderDone;
        if (callback_)
            callback_(MidiBufferDone, instance_);
    }

    void send(uint32_t word)
    {
        const uint32_t type = word >> 24 & 0x3F;
        if (type == MidiTempo) {
            tempo_ = word & 0xFFFFFF;
            return;
        }
        if (type != MidiShortMessage)
            return;
        const int status = word & 0xFF;
        const int channel = status & 0x0F;
        const int data1 = word >> 8 & 0x7F;
        const int data2 = word >> 16 & 0x7F;
        switch (status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(synth_, channel, data1);
            break;
        case 0x90:
            if (data2)
                fluid_synth_noteon(synth_, channel, data1, data2);
            else
                fluid_synth_noteoff(synth_, channel, data1);
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth_, channel, data1, data2);
            break;
        case 0xB0:
            fluid_synth_cc(synth_, channel, data1, data2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth_, channel, data1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth_, channel, data1);
            break;
        case 0xE0:
            fluid_synth_pitch_bend(synth_, channel, data1 | data2 << 7);
            break;
        default:
            break;
        }
    }

    FluidSynthMidiSystem& system_;
    AudioMixer& mixer_;
    fluid_synth_t* synth_;
    const MidiCallback callback_;
    void* const instance_;
    bool closed_ = false; // game thread only

    // Read by the mixing thread; changed by the game thread with the mixer locked.
    std::array<MidiHeader*, 16> queue_{};
    size_t first_ = 0;
    size_t queued_ = 0;
    uint32_t eventIndex_ = 0;
    bool paused_ = true;
    bool waiting_ = false;      // samplesToEvent_ counts down to the current event
    double samplesToEvent_ = 0; // keeps the fraction, so the timing does not drift
    uint32_t division_ = 96;
    uint32_t tempo_ = 500000; // microseconds per quarter note until a tempo event
    std::array<float, 256> left_{};
    std::array<float, 256> right_{};
};

FluidSynthMidiSystem::FluidSynthMidiSystem(AudioMixer* mixer, const std::string& soundFont) : mixer_(mixer)
{
    if (!mixer_) {
        failure_ = "no audio device";
        return;
    }
    if (soundFont.empty()) {
        failure_ = "no General MIDI soundfont";
        return;
    }
    auto synth = std::make_unique<Synth>();
    synth->settings = new_fluid_settings();
    if (synth->settings) {
        fluid_settings_setnum(synth->settings, "synth.sample-rate", mixer_->sampleRate());
        fluid_settings_setnum(synth->settings, "synth.gain", 0.5);
        // Every call comes with the mixer locked or from its callback.
        fluid_settings_setint(synth->settings, "synth.threadsafe-api", 0);
        synth->synth = new_fluid_synth(synth->settings);
    }
    if (!synth->synth) {
        failure_ = "the synthesizer cannot start";
        return;
    }
    if (fluid_synth_sfload(synth->synth, soundFont.c_str(), 1) == FLUID_FAILED) {
        failure_ = "the soundfont " + soundFont + " does not load";
        return;
    }
    synth_ = std::move(synth);
}

FluidSynthMidiSystem::~FluidSynthMidiSystem() = default;

bool FluidSynthMidiSystem::ready() const
{
    return synth_ != nullptr;
}

std::unique_ptr<MidiStream> FluidSynthMidiSystem::openStream(MidiCallback callback, void* instance, uint32_t& result)
{
    if (!ready()) {
        result = MidiError;
        return nullptr;
    }
    if (streamOpen_) {
        result = MidiAllocated;
        return nullptr;
    }
    streamOpen_ = true;
    result = MidiNoError;
    return std::make_unique<FluidSynthStream>(*this, callback, instance);
}

bool installFluidSynthMidi()
{
    static FluidSynthMidiSystem* system = nullptr;
    if (!system) {
        // The synthesizer's own messages would be many lines; ours is one.
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
        // The player's choice (the command line sets the variable) before the system's.
        const char* chosen = std::getenv("PUCKVALE_SOUNDFONT");
        const std::string soundFont = chosen && *chosen ? std::string(chosen) : findSoundFont();
        system = new FluidSynthMidiSystem(sdlAudioMixer(), soundFont);
        // Without the device SDL has said why already.
        if (sdlAudioMixer() && soundFont.empty())
            std::fprintf(stderr, "puckvale: no General MIDI soundfont in /usr/share/sounds/sf2/; the music is off\n");
        else if (sdlAudioMixer() && !system->ready())
            std::fprintf(stderr, "puckvale: %s; the music is off\n", system->failure().c_str());
    }
    setMidiSystem(system);
    return system->ready();
}

} // namespace platform
