// MIDI files: the parser, the buffers it cuts, and the song played through
// the FluidSynth stream for a few blocks (when a soundfont is installed).
#include "audio/music_player.h"
#include "platform/audio_mixer.h"
#include "platform/fluidsynth/fluidsynth_midi.h"
#include "platform/headless/headless_midi.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

struct Synth {
    platform::AudioMixer mixer{22050};
    platform::FluidSynthMidiSystem system{&mixer, platform::findSoundFont()};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Synth* synth = new Synth; // kept for the whole run: loading a soundfont is slow
    static platform::HeadlessMidiSystem headless;

    platform::setMidiSystem(&headless);
    {
        audio::MusicPlayer player(data, size);
        player.play();
        player.stop();
        player.play();
    }
    if (synth->system.ready()) {
        platform::setMidiSystem(&synth->system);
        audio::MusicPlayer player(data, size);
        player.play();
        std::vector<float> out(2 * 256);
        for (int block = 0; block < 4; ++block)
            synth->mixer.mix(out.data(), 256);
        player.stop();
    }
    platform::setMidiSystem(nullptr);
    return 0;
}
