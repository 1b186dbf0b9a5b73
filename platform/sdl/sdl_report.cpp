/*
 * Reports the audio backend for the start-up line: the current SDL driver, or that no audio device
 * opened.
 */
#include "platform/sdl/sdl_report.h"

#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

namespace platform {

std::string sdlAudioDescription()
{
    if (!sdlAudioMixer())
        return "off (no audio device)";
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::string("SDL2 (") + (driver ? driver : "unknown driver") + ")";
}

} // namespace platform
