// The MIDI stream played by FluidSynth with the system's General MIDI
// soundfont, rendered into the audio device's mixer: the stream times its
// events by their ticks, the time division and the tempo events, and reports
// each buffer played from the mixing thread.
#pragma once

#include "platform/fluidsynth/soundfont_subset.h"
#include "platform/midi.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct _fluid_synth_t; // fluid_synth_t

namespace platform {

class AudioMixer;

// The soundfont to use: default-GM.sf2, else TimGM6mb.sf2, in `directory`;
// empty when neither is there.
std::string findSoundFont(const std::string& directory = "/usr/share/sounds/sf2/");

// The synthesizer is set up for one game song, not a studio: one core, half
// the mixer's sample rate, linear interpolation, reverb but no chorus, a
// modest polyphony, and only the samples the song's programs use: with the
// song's notes, only the zones they reach (the whole font when it cannot be
// cut down).
// The soundfont loads on a thread of its own so that nobody waits for it; a
// stream opened meanwhile stays silent and starts its song once it is there.
class FluidSynthMidiSystem final : public MidiSystem {
public:
    // At its fullest the song sounds 109 voices with TimGM6mb and 103 with
    // FluidR3 GM; every voice costs about 10 KB, sounding or not.
    static constexpr int Polyphony = 112;

    // How much of a whole font's sample data is read: the programs the song
    // selects, as they are selected, or every sample at once (as the song's
    // cut of a font is always read).
    enum class SampleLoading { SelectedPrograms, Everything };

    // Without a mixer or a soundfont no stream opens; with both, the
    // soundfont starts loading, and a load that fails says why in one line
    // on stderr when `reportFailure`.
    FluidSynthMidiSystem(AudioMixer* mixer, const std::string& soundFont, bool reportFailure = false,
                         std::vector<SoundFontNote> songNotes = {},
                         SampleLoading loading = SampleLoading::SelectedPrograms);
    ~FluidSynthMidiSystem() override;

    // Fails only when the soundfont is already known to be missing or bad.
    std::unique_ptr<MidiStream> openStream(MidiCallback callback, void* instance, uint32_t& result) override;

    // Whether the synthesizer has its soundfont now; never waits.
    bool ready() const { return synth_.load(std::memory_order_acquire) != nullptr; }
    // Waits for the soundfont's load to end; then ready() and failure() hold their final answer.
    bool waitUntilLoaded();
    const std::string& failure() const { return failure_; }
    // Frames the synthesizer has rendered into the mixer, over all streams.
    uint64_t framesRendered() const { return framesRendered_.load(std::memory_order_relaxed); }
    // The most voices that sounded at once so far; beyond Polyphony notes would be cut.
    int peakVoices() const { return peakVoices_.load(std::memory_order_relaxed); }
    // The synthesizer's own sample rate.
    int synthRate() const { return synthRate_; }
    // Bytes of sample data loaded from the song's cut of the soundfont; 0
    // when the whole font was loaded. Final once the load has ended.
    uint64_t subsetSampleBytes() const { return subsetSampleBytes_; }

    struct Synth;

private:
    friend class FluidSynthStream;
    void load(std::string soundFont, bool reportFailure);

    std::unique_ptr<Synth> owned_;
    std::atomic<_fluid_synth_t*> synth_{nullptr};
    std::atomic<bool> failed_{false};
    std::atomic<uint64_t> framesRendered_{0};
    std::atomic<int> peakVoices_{0};
    int synthRate_ = 0;
    AudioMixer* mixer_;
    std::string failure_;            // written by the loader before it ends
    uint64_t subsetSampleBytes_ = 0; // likewise
    std::vector<SoundFontNote> songNotes_;
    const SampleLoading sampleLoading_;
    bool streamOpen_ = false;
    std::mutex loadLock_;
    std::condition_variable loadEnded_;
    bool loading_ = false;
    std::thread loader_;
};

// The song's A-weighted level over a whole turn, in dB of full scale: 3 dB
// over the crowd, its loudest chorus a decibel under the effects.
inline constexpr double SongLevel = -28.05;
// FluidSynth's gain for the song with `soundFont`. The soundfonts looked for
// play it at different loudness; each has the gain that brings the song to
// SongLevel, and any other soundfont has FluidR3's.
double songGain(const std::string& soundFont);

// The soundfont the program uses: PUCKVALE_SOUNDFONT when set, else findSoundFont().
std::string chosenSoundFont();

// Waits for the soundfont of installFluidSynthMidi() to load; whether the music can play.
bool waitForFluidSynthMidi();

// Makes FluidSynth the process-wide MIDI system, over the mixer of
// installSdlAudio() (call that first) and chosenSoundFont(), which loads in
// the background, cut down to `songNotes` when they are given. Without the
// device or the soundfont, or when the soundfont does not load, no music
// plays and one line on stderr says why; returns false when that is known at
// once.
bool installFluidSynthMidi(const std::vector<SoundFontNote>& songNotes = {});

} // namespace platform
