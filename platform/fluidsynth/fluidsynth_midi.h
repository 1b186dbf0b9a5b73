// The MIDI stream played by FluidSynth with the system's General MIDI
// soundfont, rendered into the audio device's mixer: the stream times its
// events by their ticks, the time division and the tempo events, and reports
// each buffer played from the mixing thread.
#pragma once

#include "platform/midi.h"

#include <memory>
#include <string>

namespace platform {

class AudioMixer;

// The soundfont to use: default-GM.sf2, else TimGM6mb.sf2, in `directory`;
// empty when neither is there.
std::string findSoundFont(const std::string& directory = "/usr/share/sounds/sf2/");

class FluidSynthMidiSystem final : public MidiSystem {
public:
    // Without a mixer or with a soundfont that does not load, no stream
    // opens; failure() says why.
    FluidSynthMidiSystem(AudioMixer* mixer, const std::string& soundFont);
    ~FluidSynthMidiSystem() override;

    std::unique_ptr<MidiStream> openStream(MidiCallback callback, void* instance, uint32_t& result) override;

    bool ready() const;
    const std::string& failure() const { return failure_; }

    struct Synth;

private:
    friend class FluidSynthStream;
    std::unique_ptr<Synth> synth_;
    AudioMixer* mixer_;
    std::string failure_;
    bool streamOpen_ = false;
};

// Makes FluidSynth the process-wide MIDI system, over the mixer of
// installSdlAudio() (call that first) and the system soundfont. Without the
// device or the soundfont no stream opens, the music stays off and one line
// on stderr says why; returns false then.
bool installFluidSynthMidi();

} // namespace platform
