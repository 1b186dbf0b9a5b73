#include "platform/fluidsynth/fluidsynth_midi.h"

#include "platform/audio_mixer.h"
#include "platform/fluidsynth/soundfont_subset.h"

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

// Every channel as a new synthesizer has it, but with no program selected:
// programs are what makes the synthesizer load samples, and the song selects
// its own. What one song set must not reach the next: a channel left mono
// remembers its held notes, and a note-off there replays the one before it,
// which crashes the synthesizer on a channel with no program.
void resetChannels(fluid_synth_t* synth)
{
    fluid_synth_reset_basic_channel(synth, -1);
    fluid_synth_set_basic_channel(synth, 0, FLUID_CHANNEL_MODE_OMNION_POLY, 0);
    for (int channel = 0; channel < 16; ++channel) {
        fluid_synth_all_sounds_off(synth, channel);
        fluid_synth_cc(synth, channel, 121, 0); // reset all controllers, legato among them
        // What that reset leaves alone.
        fluid_synth_cc(synth, channel, 0, 0); // bank
        fluid_synth_cc(synth, channel, 32, 0);
        fluid_synth_cc(synth, channel, 7, 100); // volume
        fluid_synth_cc(synth, channel, 10, 64); // pan
        fluid_synth_cc(synth, channel, 8, 64);  // balance
        for (int sound = 70; sound <= 79; ++sound)
            fluid_synth_cc(synth, channel, sound, 64);
        for (int effect = 91; effect <= 95; ++effect)
            fluid_synth_cc(synth, channel, effect, 0);
        fluid_synth_pitch_wheel_sens(synth, channel, 2);
        // A poly note-off of the channel's last note forgets the held notes;
        // which note was last is not told, so every key is released.
        for (int key = 0; key < 128; ++key)
            fluid_synth_noteoff(synth, channel, key);
        fluid_synth_unset_program(synth, channel);
    }
}

namespace {

// The synthesizer's file callbacks name no context, so the subset being
// loaded is found by the loading thread and the name it was given.
struct SubsetFile {
    const SoundFontSubset* subset;
    uint64_t position = 0;
};
thread_local const SoundFontSubset* subsetBeingLoaded = nullptr;
thread_local std::string subsetName;

void* openSubset(const char* name)
{
    if (!subsetBeingLoaded || subsetName != name)
        return nullptr;
    return new SubsetFile{subsetBeingLoaded};
}

int readSubset(void* buffer, fluid_long_long_t count, void* handle)
{
    auto* file = static_cast<SubsetFile*>(handle);
    if (count < 0 || !file->subset->read(file->position, buffer, static_cast<uint64_t>(count)))
        return FLUID_FAILED;
    file->position += static_cast<uint64_t>(count);
    return FLUID_OK;
}

int seekSubset(void* handle, fluid_long_long_t offset, int origin)
{
    auto* file = static_cast<SubsetFile*>(handle);
    const auto size = static_cast<fluid_long_long_t>(file->subset->size());
    const fluid_long_long_t base = origin == SEEK_SET   ? 0
                                   : origin == SEEK_CUR ? static_cast<fluid_long_long_t>(file->position)
                                                        : size;
    if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END)
        return FLUID_FAILED;
    if (offset < -base || offset > size - base)
        return FLUID_FAILED;
    file->position = static_cast<uint64_t>(base + offset);
    return FLUID_OK;
}

fluid_long_long_t tellSubset(void* handle)
{
    return static_cast<fluid_long_long_t>(static_cast<SubsetFile*>(handle)->position);
}

int closeSubset(void* handle)
{
    delete static_cast<SubsetFile*>(handle);
    return FLUID_OK;
}

// Loads only what the song plays, with every sample at once: the subset is
// small, and a later read would come from the mixing thread. False when the
// font cannot be cut down, or the cut does not load.
bool loadSubset(fluid_synth_t* synth, fluid_settings_t* settings, const std::string& soundFont,
                const std::vector<SoundFontNote>& notes, uint64_t& sampleBytes)
{
    static std::atomic<int> loads{0};
    const SoundFontSubset subset(soundFont, notes);
    if (!subset.ok())
        return false;
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
    if (!loader)
        return false;
    fluid_sfloader_set_callbacks(loader, openSubset, readSubset, seekSubset, tellSubset, closeSubset);
    // The loader belongs to the synthesizer from here on.
    fluid_synth_add_sfloader(synth, loader);
    // A name of its own each time: the synthesizer shares sample data between
    // fonts loaded under the same name.
    subsetName = "puckvale subset " + std::to_string(loads.fetch_add(1)) + " of " + soundFont;
    subsetBeingLoaded = &subset;
    int dynamic = 0;
    fluid_settings_getint(settings, "synth.dynamic-sample-loading", &dynamic);
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 0);
    const bool loaded = fluid_synth_sfload(synth, subsetName.c_str(), 0) != FLUID_FAILED;
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", dynamic);
    subsetBeingLoaded = nullptr;
    if (loaded)
        sampleBytes = subset.sampleBytes();
    return loaded;
}

} // namespace

class FluidSynthStream final : public MidiStream, public MixerSource {
public:
    FluidSynthStream(FluidSynthMidiSystem& system, MidiCallback callback, void* instance)
        : system_(system), mixer_(*system.mixer_), synth_(system.synth_), callback_(callback), instance_(instance)
    {
        if (fluid_synth_t* synth = synth_.load())
            resetChannels(synth);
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
            if (fluid_synth_t* synth = synth_.load())
                for (int channel = 0; channel < 16; ++channel)
                    fluid_synth_cc(synth, channel, 123, 0); // all notes off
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
        if (fluid_synth_t* synth = synth_.load()) {
            MixerLock hold(mixer_);
            resetChannels(synth);
        }
        closed_ = true;
        system_.streamOpen_ = false;
        return MidiNoError;
    }

    void mixInto(float* out, int frames) override
    {
        // Until the soundfont is there the song waits at its start; paused and
        // with every voice ended there is nothing to hear.
        if (!synth_ || (paused_ && fluid_synth_get_active_voice_count(synth_) == 0))
            return;
        system_.framesRendered_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
        if (system_.synthRate_ == mixer_.sampleRate())
            renderAtSynthRate(out, frames);
        else
            renderAtHalfRate(out, frames);
        const int voices = fluid_synth_get_active_voice_count(synth_);
        if (voices > system_.peakVoices_.load(std::memory_order_relaxed))
            system_.peakVoices_.store(voices, std::memory_order_relaxed);
    }

private:
    // The synthesizer runs at half the mixer's rate; each of its frames gives
    // two, the first halfway from the frame before. An odd count leaves the
    // second for the next call.
    void renderAtHalfRate(float* out, int frames)
    {
        while (frames > 0) {
            if (carried_) {
                out[0] += carry_[0];
                out[1] += carry_[1];
                out += 2;
                --frames;
                carried_ = false;
                continue;
            }
            const int synthFrames = std::min<int>((frames + 1) / 2, static_cast<int>(halfRate_.size() / 2));
            std::fill(halfRate_.begin(), halfRate_.begin() + 2 * synthFrames, 0.0f);
            renderAtSynthRate(halfRate_.data(), synthFrames);
            for (int i = 0; i < synthFrames; ++i) {
                const float left = halfRate_[2 * i], right = halfRate_[2 * i + 1];
                out[0] += 0.5f * (previous_[0] + left);
                out[1] += 0.5f * (previous_[1] + right);
                out += 2;
                previous_ = {left, right};
                if (--frames == 0) {
                    carry_ = {left, right};
                    carried_ = true;
                    break;
                }
                out[0] += left;
                out[1] += right;
                out += 2;
                --frames;
            }
        }
    }

    // Adds `frames` frames at the synthesizer's rate, dispatching the events due.
    void renderAtSynthRate(float* out, int frames)
    {
        int completions = 0;
        while (frames > 0) {
            int chunk = std::min<int>(frames, static_cast<int>(left_.size()));
            if (!paused_) {
                // Everything due now, within bounds: a song of no length cannot
                // spin, and a burst of thousands of events at one moment is
                // spread over the next chunks instead of holding up the device.
                int sent = 0;
                while (queued_ && completions < 64 && sent < MaxEventsPerChunk) {
                    if (!waiting_)
                        startWaiting();
                    if (samplesToEvent_ >= 1.0)
                        break;
                    ++sent;
                    if (dispatchCurrent())
                        ++completions;
                }
                // Bounded as a double: a long gap does not fit an int.
                if (queued_ && waiting_ && samplesToEvent_ >= 1.0)
                    chunk = static_cast<int>(std::min<double>(chunk, std::ceil(samplesToEvent_ - 1e-9)));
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

    // Far more than a chord of every channel; a song's own bursts never reach it.
    static constexpr int MaxEventsPerChunk = 128;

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
        samplesToEvent_ += ticks * tempo_ / division * system_.synthRate_ / 1e6;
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
            // A channel the song gave no program plays the General MIDI default.
            if (data2 && !fluid_synth_get_channel_preset(synth_, channel))
                fluid_synth_program_change(synth_, channel, 0);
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
            programChange(channel, data1);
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

    // A program the soundfont cannot serve, not even by the synthesizer's
    // fallbacks, keeps the channel's instrument: a channel that loses it while
    // playing mono would crash the synthesizer on its next note-off.
    void programChange(int channel, int program)
    {
        fluid_preset_t* kept = fluid_synth_get_channel_preset(synth_, channel);
        // Read now: the preset may be freed once no channel holds it.
        const int font = kept ? fluid_sfont_get_id(fluid_preset_get_sfont(kept)) : 0;
        const int bank = kept ? fluid_preset_get_banknum(kept) : 0;
        const int number = kept ? fluid_preset_get_num(kept) : 0;
        fluid_synth_program_change(synth_, channel, program);
        if (kept && !fluid_synth_get_channel_preset(synth_, channel))
            fluid_synth_program_select(synth_, channel, font, bank, number);
    }

    FluidSynthMidiSystem& system_;
    AudioMixer& mixer_;
    // Null while the soundfont loads; set once, by the loader.
    const std::atomic<fluid_synth_t*>& synth_;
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
    // Mixing thread only: the half-rate frames and the one the upsampling holds over.
    std::array<float, 512> halfRate_{};
    std::array<float, 2> previous_{};
    std::array<float, 2> carry_{};
    bool carried_ = false;
};

FluidSynthMidiSystem::FluidSynthMidiSystem(AudioMixer* mixer, const std::string& soundFont, bool reportFailure,
                                           std::vector<SoundFontNote> songNotes, SampleLoading loading)
    : mixer_(mixer), songNotes_(std::move(songNotes)), sampleLoading_(loading)
{
    if (!mixer_)
        failure_ = "no audio device";
    else if (soundFont.empty())
        failure_ = "no General MIDI soundfont";
    if (!failure_.empty()) {
        failed_ = true;
        return;
    }
    // The song has little above 10 kHz: a mixer at CD rate gets it rendered at
    // half that and doubled, which halves the synthesizer's work.
    const int rate = mixer_->sampleRate();
    synthRate_ = rate >= 32000 && rate % 2 == 0 ? rate / 2 : rate;
    loading_ = true;
    loader_ = std::thread(&FluidSynthMidiSystem::load, this, soundFont, reportFailure);
}

FluidSynthMidiSystem::~FluidSynthMidiSystem()
{
    if (loader_.joinable())
        loader_.join();
}

void FluidSynthMidiSystem::load(std::string soundFont, bool reportFailure)
{
    auto synth = std::make_unique<Synth>();
    synth->settings = new_fluid_settings();
    if (fluid_settings_t* settings = synth->settings) {
        fluid_settings_setnum(settings, "synth.sample-rate", synthRate_);
        fluid_settings_setnum(settings, "synth.gain", songGain(soundFont));
        // Every call comes with the mixer locked or from its callback.
        fluid_settings_setint(settings, "synth.threadsafe-api", 0);
        // A thread pool costs more than it saves on a few dozen voices.
        fluid_settings_setint(settings, "synth.cpu-cores", 1);
        fluid_settings_setint(settings, "synth.polyphony", Polyphony);
        // The song asks for reverb; nothing in it sends to the chorus.
        fluid_settings_setint(settings, "synth.chorus.active", 0);
        // Only the samples of the programs the song selects are read, and
        // they need not be pinned in memory.
        fluid_settings_setint(settings, "synth.dynamic-sample-loading",
                              sampleLoading_ == SampleLoading::SelectedPrograms);
        fluid_settings_setint(settings, "synth.lock-memory", 0);
        synth->synth = new_fluid_synth(settings);
    }
    // Linear interpolation: at this rate the finer kinds are not worth their cost.
    if (synth->synth)
        fluid_synth_set_interp_method(synth->synth, -1, FLUID_INTERP_LINEAR);
    if (!synth->synth)
        failure_ = "the synthesizer cannot start";
    // Without selecting the default programs: each would load its samples.
    else if (!loadSubset(synth->synth, synth->settings, soundFont, songNotes_, subsetSampleBytes_) &&
             fluid_synth_sfload(synth->synth, soundFont.c_str(), 0) == FLUID_FAILED)
        failure_ = "the soundfont " + soundFont + " does not load";
    if (failure_.empty()) {
        owned_ = std::move(synth);
        synth_.store(owned_->synth, std::memory_order_release);
    } else {
        failed_.store(true, std::memory_order_release);
        if (reportFailure)
            std::fprintf(stderr, "puckvale: %s; the music is off\n", failure_.c_str());
    }
    std::vector<SoundFontNote>().swap(songNotes_);
    std::lock_guard<std::mutex> hold(loadLock_);
    loading_ = false;
    loadEnded_.notify_all();
}

bool FluidSynthMidiSystem::waitUntilLoaded()
{
    std::unique_lock<std::mutex> hold(loadLock_);
    loadEnded_.wait(hold, [this] { return !loading_; });
    return ready();
}

std::unique_ptr<MidiStream> FluidSynthMidiSystem::openStream(MidiCallback callback, void* instance, uint32_t& result)
{
    if (failed_.load(std::memory_order_acquire)) {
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

std::string chosenSoundFont()
{
    const char* chosen = std::getenv("PUCKVALE_SOUNDFONT");
    return chosen && *chosen ? std::string(chosen) : findSoundFont();
}

namespace {

FluidSynthMidiSystem* installed = nullptr;

} // namespace

bool installFluidSynthMidi(const std::vector<SoundFontNote>& songNotes)
{
    static bool canPlay = false;
    if (!installed) {
        // The synthesizer's own messages would be many lines; ours is one.
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
        const std::string soundFont = chosenSoundFont();
        // Without the device SDL has said why already.
        installed = new FluidSynthMidiSystem(audioMixer(), soundFont, audioMixer() != nullptr, songNotes);
        if (audioMixer() && soundFont.empty())
            std::fprintf(stderr, "puckvale: no General MIDI soundfont in /usr/share/sounds/sf2/; the music is off\n");
        canPlay = audioMixer() && !soundFont.empty();
        // A load still running when the program ends must not outlive the library.
        std::atexit([] { installed->waitUntilLoaded(); });
    }
    setMidiSystem(installed);
    return canPlay;
}

bool waitForFluidSynthMidi()
{
    return installed && installed->waitUntilLoaded();
}

} // namespace platform
