// WAVE resources: the RIFF walk, the device's buffers made from what it
// found, the one-at-a-time player's conversion, and mixing both.
#include "audio/sound_device.h"
#include "audio/sound_effect.h"
#include "platform/audio_mixer.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_sound.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static platform::AudioMixer mixer{44100};
    // A fresh system each time: its one-at-a-time player keeps the clips it
    // converted by resource id.
    platform::SdlSoundSystem sound{&mixer};
    platform::setSoundSystem(&sound);
    constexpr int WaveId = 30001;

    audio::WaveChunks chunks;
    const bool found = audio::findWaveChunks(data, size, chunks);

    platform::registerResource(platform::ResourceType::Wave, WaveId, std::vector<uint8_t>(data, data + size));
    std::vector<float> out(2 * 512);
    audio::soundDevice.create();
    // A resource the device takes no buffer from ends the program by design
    // (the game's own are compiled in); only playable ones go on to an effect.
    platform::SoundBuffer* probe = found ? audio::soundDevice.output()->createBuffer(platform::StaticBufferFlags,
                                                                                     chunks.sampleBytes, chunks.format)
                                         : nullptr;
    if (probe && probe->write(chunks.samples, chunks.sampleBytes)) {
        audio::SoundEffect effect;
        if (effect.load(WaveId)) {
            effect.play();
            effect.play();
            mixer.mix(out.data(), 512);
            effect.looping = true;
            effect.play();
            mixer.mix(out.data(), 512);
            effect.stop();
        }
    }
    audio::soundDevice.release();
    sound.playSound(WaveId, false);
    mixer.mix(out.data(), 512);
    sound.stopSound();
    platform::setSoundSystem(nullptr);
    platform::unregisterResource(platform::ResourceType::Wave, WaveId);
    return 0;
}
