#include "platform/sdl/sdl_audio.h"

#include "platform/sdl/sdl_sound.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// Process-wide and never destroyed: global objects release their buffers at
// exit and still need the mixer then.
AudioMixer* mixer = nullptr;
SdlSoundSystem* system = nullptr;
SDL_AudioDeviceID device = 0;

void SDLCALL audioCallback(void* userdata, Uint8* stream, int length)
{
    static_cast<AudioMixer*>(userdata)->mix(reinterpret_cast<float*>(stream),
                                            length / static_cast<int>(2 * sizeof(float)));
}

bool openDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "puckvale: no audio (%s); sound effects and music are silent\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = audioCallback;
    auto* candidate = new AudioMixer(wanted.freq);
    wanted.userdata = candidate;
    SDL_AudioSpec obtained{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        std::fprintf(stderr, "puckvale: no audio device (%s); sound effects and music are silent\n",
                     SDL_GetError());
        delete candidate;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    candidate->attachDevice(device);
    mixer = candidate;
    SDL_PauseAudioDevice(device, 0);
    std::atexit(closeSdlAudio);
    return true;
}

} // namespace

bool installSdlAudio()
{
    if (!system) {
        openDevice();
        system = new SdlSoundSystem(mixer);
    }
    setSoundSystem(system);
    return mixer != nullptr;
}

AudioMixer* sdlAudioMixer() { return mixer; }

void closeSdlAudio()
{
    if (!device)
        return;
    SDL_CloseAudioDevice(device);
    mixer->attachDevice(0);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace platform
