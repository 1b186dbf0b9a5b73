#include "platform/sdl/sdl_audio.h"

#include "platform/sdl/sdl_sound.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

// Process-wide and never destroyed: global objects release their buffers at
// exit and still need the mixer then.
AudioMixer* mixer = nullptr;
SdlSoundSystem* system = nullptr;
SDL_AudioDeviceID device = 0;

class SdlDeviceLock final : public AudioDeviceLock {
public:
    void lock() override { SDL_LockAudioDevice(device); }
    void unlock() override { SDL_UnlockAudioDevice(device); }
};
SdlDeviceLock deviceLock;

void SDLCALL audioCallback(void* userdata, Uint8* stream, int length)
{
    static_cast<AudioMixer*>(userdata)->mix(reinterpret_cast<float*>(stream),
                                            length / static_cast<int>(2 * sizeof(float)));
}

// The sound library below SDL prints lines of its own while it probes a
// machine without a sound card; the one line that says why is ours.
class QuietStderr {
public:
    QuietStderr()
    {
#if defined(__unix__)
        std::fflush(stderr);
        saved_ = dup(2);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 2);
            close(null);
        }
#endif
    }
    ~QuietStderr()
    {
#if defined(__unix__)
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

bool openDevice()
{
    int initialised;
    {
        QuietStderr quiet;
        // SDL would turn SIGINT and SIGTERM into quit events that nobody
        // reads; the program must stop on them as any other does.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
    }
    if (initialised != 0) {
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
    {
        QuietStderr quiet;
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    }
    if (device == 0) {
        std::fprintf(stderr, "puckvale: no audio device (%s); sound effects and music are silent\n", SDL_GetError());
        delete candidate;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    candidate->attachDevice(&deviceLock);
    mixer = candidate;
    setAudioMixer(mixer);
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

AudioMixer* sdlAudioMixer()
{
    return mixer;
}

void closeSdlAudio()
{
    if (!device)
        return;
    SDL_CloseAudioDevice(device);
    mixer->attachDevice(nullptr);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace platform
