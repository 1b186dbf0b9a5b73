// What SDL runs on, in words, for the program's start-up line.
#pragma once

#include <string>

namespace platform {

// "SDL2 (<driver>)" with the audio device open, "off (no audio device)" without.
std::string sdlAudioDescription();

} // namespace platform
